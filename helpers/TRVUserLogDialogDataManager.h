#pragma once

#include "TRVUserLogDataManager.h"

// Records a dialog's acceptance when the input that caused it landed inside
// the dialog, usually on its OK button.
class TRVUserLogDialogDataManager : public TRVUserLogDataManager
{
    Q_OBJECT
public:
    using TRVUserLogDataManager::TRVUserLogDataManager;

    // The trigger is a descendant of the dialog that emits.
    bool isTriggerOf(QObject *trigger, QObject *sender) override;
};
