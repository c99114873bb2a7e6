#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Plugins of the report module.

// The report frame: exports, batch printing, report schemes and the report
// tree's dialogs. Most locations lose their frame path, so one pattern
// covers the unit-project and the bid-section report views.
class TRVReportFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVReportFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// The cloud report manager: pure data, its aliases make both report views
// and both ways of closing the manager log alike.
class RNFECloudReportFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    RNFECloudReportFunctionPlugin();
};
