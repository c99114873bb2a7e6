#pragma once

#include "TRVHostInterface.h"

#include <QString>

// The host's project form (quick-access commands).
// The control reports its actions with a pair of custom events; caption and
// state describe the action.
class TRV_HOST_INTERFACE ITRVProjectFormControl
{
public:
    virtual ~ITRVProjectFormControl() = default;        // slot 1 (placeholder)
    virtual QString logCaption() = 0;               // such as "edit"
    virtual QString logState() = 0;                 // state text at end time
};
