#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Plugins of the installation-cost dialogs. The same dialog is reached from
// the ribbon button "安装费用" and from the ribbon menu item "记取安装费用",
// and often through a chain of other dialogs; the plugins give each dialog
// step one location and say, in "SourceLocation", which dialog opened the
// shared ones.

// Global settings dialog: one location whichever module opened it.
class TRVAddiCostGlobalSettingFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Advanced options of the global settings.
class TRVAddiCostAdvancedSettingFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVAddiCostAdvancedSettingFunctionPlguin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Rule editors (system, custom, calculation scope) and the two dialogs they
// share: the calculation-scope settings and the rule query.
class TRVAddiCostRuleFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVAddiCostRuleFunctionPlguin();
    void adjustLocation(TRVUserLogRecord &record) override;
    void collectFunctionData(ITRVUserLogFunction *function, TRVUserLogRecord &record) override;
};

// Location settings, opened from several rule editors.
class TRVAddiCostLocationSettingFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVAddiCostLocationSettingFunctionPlguin();
    void adjustLocation(TRVUserLogRecord &record) override;
    void collectFunctionData(ITRVUserLogFunction *function, TRVUserLogRecord &record) override;
};

// New custom rule dialog: one location whichever module opened it.
class TRVNewCustomAddiCostRuleFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    void adjustLocation(TRVUserLogRecord &record) override;
};

// The question whether bill items must be created.
class TRVQueryAddiCostNeedCreateBQItemFunctionPlguin : public TRVBaseFunctionDataPlugin
{
public:
    TRVQueryAddiCostNeedCreateBQItemFunctionPlguin();
    void adjustLocation(TRVUserLogRecord &record) override;
};
