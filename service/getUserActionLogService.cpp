#include "ITRVUserActionLogService.h"
#include "TRVUserActionLog.h"

extern "C" ITRVUserActionLogService *getUserActionLogService(void *logSink, QString name)
{
    // Only the emptiness of the name matters; the host passes its product name.
    if (name.isEmpty())
        return nullptr;
    return new TRVUserActionLog(static_cast<ITRVUserLogSink *>(logSink));
}
