#include "TRVUserLogDialogDataManager.h"

bool TRVUserLogDialogDataManager::isTriggerOf(QObject *trigger, QObject *sender)
{
    if (!trigger || !sender)
        return false;
    // Walking up from the trigger finds the same answer as a recursive child
    // search of the dialog, without building the list of its descendants.
    for (QObject *ancestor = trigger->parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor == sender)
            return true;
    }
    return false;
}
