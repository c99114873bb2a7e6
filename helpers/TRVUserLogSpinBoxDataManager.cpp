#include "TRVUserLogSpinBoxDataManager.h"

#include <QAbstractSpinBox>

bool TRVUserLogSpinBoxDataManager::acceptsSignal(const QMetaObject *metaObject)
{
    return metaObject == &QAbstractSpinBox::staticMetaObject;
}

bool TRVUserLogSpinBoxDataManager::isTriggerOf(QObject *trigger, QObject *sender)
{
    if (TRVUserLogDataManager::isTriggerOf(trigger, sender))
        return true;
    if (!trigger || !qobject_cast<QAbstractSpinBox *>(sender))
        return false;
    // A descendant of the spin box: walking up from the trigger finds the
    // same objects as a recursive child search of the spin box, without one.
    for (QObject *ancestor = trigger->parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor == sender)
            return true;
    }
    return false;
}
