#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Plugins of the two cost adjustment dialogs (造价系数调整, 指定造价调整)
// and of the material lock dialog (锁定材料) that both can open. They drop
// the dialog class step, which differs between the unit-project and the
// bid-section variant of a dialog, replace the frame path with "%" and copy
// the dialogs' options from the function data.

// Cost factor adjustment ("FactorAdjustCostForm"); also gives the lock
// dialog's category buttons one caption.
class TRVFactorAdjustCostFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVFactorAdjustCostFunctionPlguin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Adjustment to a specified cost ("ReverseAdjustCostForm").
class TRVReverseAdjustCostFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVReverseAdjustCostFunctionPlguin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// The material lock dialog opened from either adjustment ("GlobalLockResItemForm").
class TRVGlobalLockResItemFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVGlobalLockResItemFunctionPlguin();
    void adjustLocation(TRVUserLogRecord &record) override;
};
