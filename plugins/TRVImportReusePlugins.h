#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Plugins of the features that bring data into a project: Excel import,
// unit or project import, automatic reuse, extraction of priced data and
// the quantity update from the quantity-takeoff product. Their dialogs are
// long multi-step forms, so many steps are rewritten into short symbolic
// locations that stay the same whatever chain led there.

// Excel import into bills, resource summaries and material lists.
class TRVImportExcelFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVImportExcelFunctionPlugin();
    void collectData(TRVUserLogRecord &record) override;
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Import of unit or project files into a bid.
class TRVImportTRVFileFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVImportTRVFileFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
    void collectFunctionData(ITRVUserLogFunction *function, TRVUserLogRecord &record) override;
};

// Automatic reuse of priced items of other projects.
class TRVAutoReuseDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVAutoReuseDataFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Extraction of already priced data.
class TRVExtractAlreadyDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVExtractAlreadyDataFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Quantity update from the quantity-takeoff product.
class TRVKMVUpdateQtyFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVKMVUpdateQtyFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};
