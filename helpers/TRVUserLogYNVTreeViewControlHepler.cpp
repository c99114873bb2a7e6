#include "TRVUserLogYNVTreeViewControlHepler.h"

#include "IPMXYNVTreeViewControl.h"

TRVUserLogYNVTreeViewControlHepler::TRVUserLogYNVTreeViewControlHepler(TRVOperationChain *chain)
    : TRVUserLogHostReportedControlHelper(chain, hostInterface<IPMXYNVTreeViewControl>(),
                                          {5547, 5563})
{
}
