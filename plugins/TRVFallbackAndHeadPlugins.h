#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Runs for every action whose container field is empty: controls that sit
// directly in a module of the main window (grid context menus, grid cell
// edits, module tool buttons). Classifies where and how a command was given
// and collapses locations that differ only by a user-chosen name. Its tables
// stay empty and it never consults the alias table.
class TRVObjectFunctionNameIsNULLDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    void collectData(TRVUserLogRecord &record) override;
    void adjustLocation(TRVUserLogRecord &record) override;

private:
    static void collectGridCellText(TRVUserLogRecord &record);
    static void collectNewItemEntry(TRVUserLogRecord &record);
    static void collapseMacroItem(QString &location);
    static void collapseNewItem(QString &location);
    static void collapseLockButton(QString &location);
};

// First plugin for every location whose frame path begins with "Job|".
class TRVHeadJobDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    void collectData(TRVUserLogRecord &record) override;
    void adjustLocation(TRVUserLogRecord &record) override;
};

// First plugin for every location whose frame path begins with "Report|":
// tells commands of the dock tree from those of the report frame itself.
class TRVHeadReportFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    void collectData(TRVUserLogRecord &record) override;
};
