#pragma once

#include "TRVBQEditPlugins.h"
#include "TRVBaseFunctionDataPlugin.h"

// Plugins of the contract and settlement sibling product: whether an action
// concerned items inside or outside the contract, where a function was
// started, and uniform locations for several of its dialogs.

// Price-difference adjustment grids of the contract-internal items.
class WYTJsonParserGridFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    WYTJsonParserGridFunctionPlugin();
    void collectData(TRVUserLogRecord &record) override;
};

// Bid-level resource summary: its five module views share one location form.
class WYTBidHTNResSumModuleFrameFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    WYTBidHTNResSumModuleFrameFunctionPlugin();
    void collectData(TRVUserLogRecord &record) override;
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Adjust-base frame of the contract-external items.
class WYTHTWAdjustBaseFramePlugin : public TRVBaseFunctionDataPlugin
{
public:
    void collectData(TRVUserLogRecord &record) override;
};

// Risk scope dialog of the contract-external items: pure data.
class WYTHTWRiskScopeFramePlugin : public TRVBaseFunctionDataPlugin
{
public:
    WYTHTWRiskScopeFramePlugin();
};

// Bill grid of the contract-internal items.
class WYTHTNBQGridFunctionPlugin : public TRVBaseBQGridFunctionPlugin
{
public:
    WYTHTNBQGridFunctionPlugin();
    void collectData(TRVUserLogRecord &record) override;
};

// Bill grid of the contract-external items.
class WYTHTWBQGridFunctionPlugin : public TRVBaseBQGridFunctionPlugin
{
public:
    WYTHTWBQGridFunctionPlugin();
    void collectData(TRVUserLogRecord &record) override;
};

// Measure grid of the contract-external items.
class WYTHTWMeasureGridFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    WYTHTWMeasureGridFunctionPlugin();
    void collectData(TRVUserLogRecord &record) override;
};

// The three contract item dialogs log without the frame path they were
// opened from.
class WYTHTWRelationContractDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    void adjustLocation(TRVUserLogRecord &record) override;
};

class WYTHTWReuseHistoricalDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    void adjustLocation(TRVUserLogRecord &record) override;
};

class WYTHTWShowContractDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Project owner dialog: its outcomes log as symbolic locations.
class WYTPrjOwnerFormFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    void adjustLocation(TRVUserLogRecord &record) override;
};
