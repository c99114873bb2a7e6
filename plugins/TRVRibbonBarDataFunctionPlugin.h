#pragma once

#include "TRVBaseFunctionDataPlugin.h"

// Plugin of every command whose container field is the ribbon bar. Adds the
// bill view, toolbar and project-level keys read from the location, and
// rewrites the locations of a set of commands so that the same command is
// comparable across projects, sections and dialogs. Its tables stay empty;
// it keeps no state between records.
class TRVRibbonBarDataFunctionPlugin : public TRVBaseFunctionDataPlugin
{
public:
    // Reads the location before this plugin rewrites it.
    void collectData(TRVUserLogRecord &record) override;
    // Does not consult the alias table.
    void adjustLocation(TRVUserLogRecord &record) override;

private:
    void generaliseUpdateTender(TRVUserLogRecord &record);
};
