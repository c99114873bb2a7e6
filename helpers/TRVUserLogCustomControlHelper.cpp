/*
 * Ties the shared handling of host-reported actions to the IPMXCustomControl interface;
 * construction is all it adds.
 */
#include "TRVUserLogCustomControlHelper.h"

#include "IPMXCustomControl.h"

TRVUserLogCustomControlHelper::TRVUserLogCustomControlHelper(TRVControlManager *manager)
    : TRVUserLogHostReportedControlHelper(manager, hostInterface<IPMXCustomControl>(),
                                          {5539})
{
}
