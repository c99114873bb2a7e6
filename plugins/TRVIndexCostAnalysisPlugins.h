#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Plugins of the analysis views: the engineering index workspace, the cost
// analysis grid and the fee-rate grid. For a grid edit they read the text
// of neighbouring cells of the edited row from the host's table view, so a
// record says which row was edited.

// The index workspace and the index info module (one instance per key).
class TRVIndexWorkspaceFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVIndexWorkspaceFunctionPlguin();
    void adjustLocation(TRVUserLogRecord &record) override;

private:
    static void collectGridCells(TRVUserLogRecord &record);
};

// The cost analysis grid of bids and single projects.
class TRVCostAnalysisGridFrameFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVCostAnalysisGridFrameFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// The fee-rate grid of the fee settings.
class TRVCostRatiosGridFrameFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVCostRatiosGridFrameFunctionPlugin();
    void collectData(TRVUserLogRecord &record) override;
    void adjustLocation(TRVUserLogRecord &record) override;
};
