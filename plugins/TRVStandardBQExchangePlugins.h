#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Standard bill work space ("StandardBQData"): its statistics go into the log
// record, and the ways of closing its dialogs log as one location each.
class TRVStandardBQDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVStandardBQDataFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Guide dialog of a new standard bill: records its "don't show again" box.
class TRVStandardBQNewGuideFormDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVStandardBQNewGuideFormDataFunctionPlugin();
    void collectData(TRVUserLogRecord &record) override;
};

// Extract dialog of the standard bill: a toggled check cell logs its column.
class TRVStandardBQExtractFormDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVStandardBQExtractFormDataFunctionPlugin();
    void collectData(TRVUserLogRecord &record) override;
};

// Export in the cost data exchange standard, wherever it was started.
class TRVStandardXMLMOHURDDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVStandardXMLMOHURDDataFunctionPlugin();
    void adjustLocation(TRVUserLogRecord &record) override;
};

// Update of the tender document: pure data.
class TRVUpdateOwnerEbiddingDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    TRVUpdateOwnerEbiddingDataFunctionPlugin();
};
