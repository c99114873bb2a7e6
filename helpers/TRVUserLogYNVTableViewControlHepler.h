#pragma once

#include "TRVUserLogHostReportedControlHelper.h"

// Cell edits and commands of the host's grid views (IPMXYNVTableViewControl).
class TRVUserLogYNVTableViewControlHepler : public TRVUserLogHostReportedControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogYNVTableViewControlHepler(TRVOperationChain *chain);

    // Adds the name of the edited column to a cell edit of the host grid.
    void logAction(const TRVUserLogRecord &record) override;
};
