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

void TRVUserLogSpinBoxDataManager::noteUserChange(QObject *spinBox, const QString &kind)
{
    m_changed = spinBox;
    m_changedKind = kind;
}

void TRVUserLogSpinBoxDataManager::keepNotedChange()
{
    if (m_changed && !isTriggerOf(trigger(), m_changed.data()))
        setTrigger(m_changed.data(), m_changedKind);
}

void TRVUserLogSpinBoxDataManager::takeUserChange(QObject *sender)
{
    if (!m_changed || m_changed.data() != sender)
        return;
    m_changed = nullptr;
    // The pending trigger still inside the spin box is the user's last
    // input on it: it stays. A stale one (or none) gives way to the change.
    if (!isTriggerOf(trigger(), sender))
        setTrigger(sender, m_changedKind);
}
