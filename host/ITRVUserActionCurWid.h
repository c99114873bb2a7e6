#pragma once

#include "TRVHostInterface.h"

#include <QJsonObject>
#include <QString>

// A host work window: where the user is working.
class TRV_HOST_INTERFACE ITRVUserActionCurWid
{
public:
    virtual ~ITRVUserActionCurWid() = default;       // slot 1 (placeholder)
    virtual QString framePath() = 0;                 // frame names joined by "|"
    virtual QJsonObject windowData() = 0;            // context data of the window
};
