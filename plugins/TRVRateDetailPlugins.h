#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Template manager of the unit-price composition, opened from the ribbon:
// its table copies the dialog's answers, nothing else is added.
class TRVManageRateDetailGridFrameDataFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVManageRateDetailGridFrameDataFunctionPlguin();
    void collectData(TRVUserLogRecord &record) override;
};

// Confirmation of a modified rate detail: which bill view it was applied in.
class TRVRateDetailModifyConfirmFormDataFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVRateDetailModifyConfirmFormDataFunctionPlguin();
    void collectData(TRVUserLogRecord &record) override;
};

// Context menu of the rate detail view: which bill view applied a composition.
class TRVViewRateDetailGridFrameDataFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    void collectData(TRVUserLogRecord &record) override;
};
