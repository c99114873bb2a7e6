#include "TRVUserLogLogging.h"

#if defined(Q_OS_WIN)
#  include <qt_windows.h>
#endif

Q_LOGGING_CATEGORY(lcUserLogError, "userlog.error", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUserLogTrace, "userlog.trace", QtDebugMsg)
Q_LOGGING_CATEGORY(lcUserLogDelivery, "userlog.delivery", QtDebugMsg)

namespace TRVUserLogLogging {

void error(const QString &text)
{
    qCWarning(lcUserLogError).noquote() << QStringLiteral("TRVUserLogError:") + text;
}

void trace(const QString &tag, const QString &text)
{
    qCDebug(lcUserLogTrace).noquote() << tag << text;
}

void delivery(const QString &line)
{
#if defined(Q_OS_WIN)
    // The cast fits because wchar_t is 16 bits wide on Windows, like QString's units.
    OutputDebugStringW(reinterpret_cast<const wchar_t *>(line.utf16()));
#endif
    qCDebug(lcUserLogDelivery).noquote() << line;
}

} // namespace TRVUserLogLogging
