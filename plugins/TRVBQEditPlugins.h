#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Plugins of the bulk editing dialogs of bills, norm items and resources.
// Almost pure data: each lists which settings its dialog reports for its
// confirm and option buttons. Where a dialog is opened from several modules
// the frame path is replaced by "%" first, so one pattern covers them all.

// Forcing a composite unit rate.
class TRVAdjustBQRateFormDataFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVAdjustBQRateFormDataFunctionPlguin();
};

// Registered for the bill grid frame; adds nothing.
class TRVBaseBQGridFunctionPlugin : public TRVBaseFunctionDataPlugin
{
};

// Batch renaming of the bid structure.
class TRVBatchModifyBidStructureNameFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVBatchModifyBidStructureNameFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Batch removal of items with quantity 0.
class TRVBatchRemoveBlankItemFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVBatchRemoveBlankItemFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Batch removal of norm items.
class TRVBatchRemoveNormItemFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVBatchRemoveNormItemFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Batch replacement: settings go into the delivered log record.
class TRVBatchReplaceFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVBatchReplaceFunctionPlugin();
};

// A new norm item.
class TRVNewNormItemFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVNewNormItemFunctionPlugin();
};

// Linking norm items.
class TRVNormLinkFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVNormLinkFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Forced budget prices of resources.
class TRVForceResItemBudgetRatePlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVForceResItemBudgetRatePlugin();
};

// Fee files of the day-work list.
class TRVDayWorkGrossRateFilesDataFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVDayWorkGrossRateFilesDataFunctionPlguin();
};

// A new extra expense from the dock tree.
class TRVNewExtraExpenseFormDataFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVNewExtraExpenseFormDataFunctionPlguin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// The grid colour scheme.
class TRVColorCfgFormDataFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVColorCfgFormDataFunctionPlguin();
    void adjustLocation(TRVUserLogRecord &record) override;
};
