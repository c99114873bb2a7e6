#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Plugins of the bill (清单) views and of the fee summary: the
// SpecAndWorkScope pane, the over-height efficiency dialog (超高降效), and the
// fee summary's dialogs for a new trade summary and the calculation style.

// The SpecAndWorkScope pane under the bill and the measure
// views ("TRVSpecAndWorkScopeFrame"): says which view a pane command came
// from and generalises the pane's combo box.
class TRVSpecAndWorkScopeFrameFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVSpecAndWorkScopeFrameFunctionPlugin();
    void collectData(TRVUserLogRecord &record) override;
    void adjustLocation(TRVUserLogRecord &record) override;
};

// The over-height efficiency dialog ("TRVOverHighGridFrame"): its locations
// get the frame path "OverHigh", and a grid edit records the row's name.
class TRVOverHighGridFrameDataFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVOverHighGridFrameDataFunctionPlguin();
    void collectData(TRVUserLogRecord &record) override;
    void adjustLocation(TRVUserLogRecord &record) override;
};

// The fee summary's dialogs ("TRVSummaryGroupFrame"); pure data.
class TRVSummaryGroupFrameDataFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVSummaryGroupFrameDataFunctionPlguin();
};
