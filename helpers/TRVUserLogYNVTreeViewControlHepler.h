#pragma once

#include "TRVUserLogHostReportedControlHelper.h"

// Edits and commands of the host's tree views (IPMXYNVTreeViewControl).
class TRVUserLogYNVTreeViewControlHepler : public TRVUserLogHostReportedControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogYNVTreeViewControlHepler(TRVOperationChain *chain);
};
