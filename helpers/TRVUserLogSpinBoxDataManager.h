#pragma once

#include "TRVUserLogDataManager.h"

// Records a spin box's editingFinished(). The input before it often lands on
// the spin box's inner line edit, so a trigger inside the spin box counts too;
// the record then names the line edit as its widget.
class TRVUserLogSpinBoxDataManager : public TRVUserLogDataManager
{
    Q_OBJECT
public:
    using TRVUserLogDataManager::TRVUserLogDataManager;

    // Only signals declared by QAbstractSpinBox.
    bool acceptsSignal(const QMetaObject *metaObject) override;
    // The helper's rule, or a trigger inside the spin box that emits.
    bool isTriggerOf(QObject *trigger, QObject *sender) override;

    // The user changed the spin box's value (a key, the wheel, an arrow):
    // its editing, whenever it finishes, is the user's edit.
    void noteUserChange(QObject *spinBox, const QString &kind);
    // As a spin box loses the focus (and finishes its editing): a change the
    // user made to it is the trigger again, also after a press elsewhere
    // made the pending trigger stale.
    void keepUserChange()
    {
        // Nothing noted, nothing to do.
        if (Q_LIKELY(!m_changed))
            return;
        keepNotedChange();
    }
    // Before the spin box's editingFinished(): the change is taken, and is
    // the trigger when nothing inside the spin box is.
    void takeUserChange(QObject *sender);

private:
    void keepNotedChange();

    QPointer<QObject> m_changed;
    QString m_changedKind;
};
