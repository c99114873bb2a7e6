#pragma once

#include "TRVUserLogHostReportedControlHelper.h"

// Quick-access commands reported by the host's project form (ITRVProjectFormControl).
class TRVUserLogQuickAccessBarControlHepler : public TRVUserLogHostReportedControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogQuickAccessBarControlHepler(TRVOperationChain *chain);
};
