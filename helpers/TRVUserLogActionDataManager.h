#pragma once

#include "TRVUserLogDataManager.h"

// Records a triggered QAction when the input landed on a widget that shows
// the action: a menu, a tool button, a ribbon button or a window with the
// action's shortcut.
class TRVUserLogActionDataManager : public TRVUserLogDataManager
{
    Q_OBJECT
public:
    using TRVUserLogDataManager::TRVUserLogDataManager;

    // The trigger is a widget among whose actions the sender is.
    bool isTriggerOf(QObject *trigger, QObject *sender) override;
};
