#pragma once

#include "TRVUserLogHostReportedControlHelper.h"

// Ribbon commands reported by the host's main form (IPMXMainFormControl).
class TRVUserLogRibbonBarControlHepler : public TRVUserLogHostReportedControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogRibbonBarControlHepler(TRVOperationChain *chain);
};
