#include "TRVUserLogYNVTreeViewControlHepler.h"

#include "IPMXYNVTreeViewControl.h"

TRVUserLogYNVTreeViewControlHepler::TRVUserLogYNVTreeViewControlHepler(TRVControlManager *manager)
    : TRVUserLogHostReportedControlHelper(manager, hostInterface<IPMXYNVTreeViewControl>(),
                                          {5547, 5563})
{
}
