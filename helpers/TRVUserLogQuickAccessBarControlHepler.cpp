/*
 * Supplies the project form's interface and begin types 5567 and 5569; thus 5568 and 5570 end
 * actions.
 */
#include "TRVUserLogQuickAccessBarControlHepler.h"

#include "ITRVProjectFormControl.h"

TRVUserLogQuickAccessBarControlHepler::TRVUserLogQuickAccessBarControlHepler(TRVControlManager *manager)
    : TRVUserLogHostReportedControlHelper(manager, hostInterface<ITRVProjectFormControl>(),
                                          {5567, 5569})
{
}
