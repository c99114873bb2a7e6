#include "TRVUserLogDialogDataManager.h"

bool TRVUserLogDialogDataManager::isTriggerOf(QObject *trigger, QObject *sender)
{
    if (!trigger || !sender)
        return false;
    // The dialog itself (a release on its own area, its default button's key
    // reaching it): the plain rule, which this data manager also serves.
    if (trigger == sender)
        return true;
    // Walking up from the trigger finds the same answer as a recursive child
    // search of the dialog, without building the list of its descendants.
    for (QObject *ancestor = trigger->parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor == sender)
            return true;
    }
    return false;
}
