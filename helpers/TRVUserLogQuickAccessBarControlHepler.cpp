#include "TRVUserLogQuickAccessBarControlHepler.h"

#include "ITRVProjectFormControl.h"

TRVUserLogQuickAccessBarControlHepler::TRVUserLogQuickAccessBarControlHepler(TRVOperationChain *chain)
    : TRVUserLogHostReportedControlHelper(chain, hostInterface<ITRVProjectFormControl>(),
                                          {5567, 5569})
{
}
