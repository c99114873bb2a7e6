#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Plugins of the settlement-type sibling product. Its two work spaces are
// mapped onto the host's own locations (or onto the ordinary work space) by
// aliases, so that one function key entry covers them all.

// Bill grid: filter menu and colour filter options.
class HZNBQGridFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    HZNBQGridFunctionPlugin();
};

// Measure grid: completion inputs, filter menu and colour filter options.
class HZNMeasureFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    HZNMeasureFunctionPlugin();
};

// Resource summary grid: display options of the ribbon menu.
class HZNResSumGridFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    HZNResSumGridFunctionPlugin();
};

// Price-difference adjustment grids: which view loaded prices in bulk.
class HZNJsonParserGridFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    HZNJsonParserGridFunctionPlugin();
    void collectData(TRVUserLogRecord &record) override;
};

// Import of bill items into a bid: every item kind logs as one import.
class HZNImportTRVFileFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    HZNImportTRVFileFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// New settlement period dialog. The ribbon plugin has generalised its
// location already; this plugin neither adds data nor renames.
class HZNNewPeriodPlugin : public TRVBaseFunctionDataPlugin
{
public:
    HZNNewPeriodPlugin();
    void collectData(TRVUserLogRecord &record) override;
    void adjustLocation(TRVUserLogRecord &record) override;
};
