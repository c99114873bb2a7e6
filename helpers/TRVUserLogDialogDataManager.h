#pragma once

#include "TRVUserLogDataManager.h"

// Records a dialog's acceptance when the input that caused it landed on the
// dialog or inside it, usually on its OK button.
class TRVUserLogDialogDataManager : public TRVUserLogDataManager
{
    Q_OBJECT
public:
    using TRVUserLogDataManager::TRVUserLogDataManager;

    // The trigger is the dialog that emits or one of its descendants.
    bool isTriggerOf(QObject *trigger, QObject *sender) override;
};
