#pragma once

#include "TRVUserLogHostReportedControlHelper.h"

// Actions of the host's other custom controls (IPMXCustomControl).
class TRVUserLogCustomControlHelper : public TRVUserLogHostReportedControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogCustomControlHelper(TRVOperationChain *chain);
};
