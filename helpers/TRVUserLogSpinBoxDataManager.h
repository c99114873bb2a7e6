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
};
