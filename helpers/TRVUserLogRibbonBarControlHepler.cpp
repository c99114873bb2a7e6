#include "TRVUserLogRibbonBarControlHepler.h"

#include "IPMXMainFormControl.h"

TRVUserLogRibbonBarControlHepler::TRVUserLogRibbonBarControlHepler(TRVOperationChain *chain)
    : TRVUserLogHostReportedControlHelper(chain, hostInterface<IPMXMainFormControl>(),
                                          {5571})
{
}
