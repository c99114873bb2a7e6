#pragma once

#include "TRVHostInterface.h"

#include <QJsonObject>
#include <QString>

// A host function window: the feature in use.
class TRV_HOST_INTERFACE ITRVUserLogFunction
{
public:
    virtual ~ITRVUserLogFunction() = default;        // slot 1 (placeholder)
    virtual void reservedFunctionSlot2() {}          // slot 2, never called
    virtual QJsonObject functionData() = 0;          // the feature's state
    virtual QString functionName() = 0;              // plugin registry key
};
