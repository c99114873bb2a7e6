#include "TRVUserLogCustomControlHelper.h"

#include "IPMXCustomControl.h"

TRVUserLogCustomControlHelper::TRVUserLogCustomControlHelper(TRVOperationChain *chain)
    : TRVUserLogHostReportedControlHelper(chain, hostInterface<IPMXCustomControl>(),
                                          {5539})
{
}
