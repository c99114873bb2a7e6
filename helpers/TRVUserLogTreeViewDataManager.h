#pragma once

#include "TRVUserLogDataManager.h"

// Records the expansion, collapse and double click of an item view's items.
class TRVUserLogTreeViewDataManager : public TRVUserLogDataManager
{
    Q_OBJECT
public:
    using TRVUserLogDataManager::TRVUserLogDataManager;

    // Stores the new expansion state in the last open record when that
    // record belongs to the view that emitted.
    void setLastActionState(QObject *sender, bool state);
};
