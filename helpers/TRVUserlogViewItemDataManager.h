#pragma once

#include "TRVUserLogTreeViewDataManager.h"

// Records a change of the current item. The signal comes from the view's
// selection model while the input landed on the view.
class TRVUserlogViewItemDataManager : public TRVUserLogTreeViewDataManager
{
    Q_OBJECT
public:
    using TRVUserLogTreeViewDataManager::TRVUserLogTreeViewDataManager;

    // The trigger is the sender, or a view whose selection model is the sender.
    bool isTriggerOf(QObject *trigger, QObject *sender) override;
};
