/*
 * Supplies the main form's interface and begin type 5571, so 5572 ends the action.
 */
#include "TRVUserLogRibbonBarControlHepler.h"

#include "IPMXMainFormControl.h"

TRVUserLogRibbonBarControlHepler::TRVUserLogRibbonBarControlHepler(TRVControlManager *manager)
    : TRVUserLogHostReportedControlHelper(manager, hostInterface<IPMXMainFormControl>(),
                                          {5571})
{
}
