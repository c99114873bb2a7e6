#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Plugins of the resource (人材机) summary's dialogs: batch conversion, the
// resource finder, the selection of resources from the summary and the
// automatic linking of tender materials. Mostly tables of the function data
// values that belong to each dialog step.

// Batch conversion of resources ("TRVResBatchConvForm"): generalised
// locations, the dialog's settings and the category typed into its grid.
class TRVResBatchConvDataFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVResBatchConvDataFunctionPlguin();
    void adjustLocation(TRVUserLogRecord &record) override;
    void collectFunctionData(ITRVUserLogFunction *function, TRVUserLogRecord &record) override;
};

// The resource finder ("TRVResourceFinderForm"): its filters go into the
// delivered log record, in all three editing modules.
class TRVResourceFinderFormDataFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVResourceFinderFormDataFunctionPlguin();
};

// Selection of resources from the summary into a material list
// ("SelectFromResSummary").
class TRVSelectFromResSummaryFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVSelectFromResSummaryFunctionPlugin();
};

// Automatic linking of tender materials; the host reports the function as
// "ProvisionalMateria".
class TRVProvisionalMaterialFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVProvisionalMaterialFunctionPlugin();
};
