#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Historical data reuse dialog: its many close and confirm paths log as fixed
// locations, and its statistics go into the outgoing log record.
class TRVReuseHistoricalDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVReuseHistoricalDataFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};
