#pragma once

#include "TRVHostInterface.h"

#include <QString>

// The host's log sink. The library calls only its first virtual operation,
// once per delivered record, and never deletes it.
class TRV_HOST_INTERFACE ITRVUserLogSink
{
public:
    virtual void writeLog(const QString &url, const QString &text) = 0;

protected:
    ~ITRVUserLogSink() = default;
};
