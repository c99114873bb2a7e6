#pragma once

#include <QLoggingCategory>
#include <QString>

// Output of the library. Each kind of line has its own category so a host
// can switch it with QT_LOGGING_RULES, e.g. "userlog.trace=false". Errors are
// warnings (on unless switched off: "*.debug=false" keeps them); trace and
// delivery lines are debug messages.
Q_DECLARE_LOGGING_CATEGORY(lcUserLogError)     // "userlog.error", warnings
Q_DECLARE_LOGGING_CATEGORY(lcUserLogTrace)     // "userlog.trace", debug
Q_DECLARE_LOGGING_CATEGORY(lcUserLogDelivery)  // "userlog.delivery", debug

namespace TRVUserLogLogging {

// One line: "TRVUserLogError:" followed by the text.
void error(const QString &text);

// A trace line of the record life cycle, e.g. "beforeControlSignal" + step.
void trace(const QString &tag, const QString &text);
// Whether trace lines are printed: a caller whose text costs work to build
// builds it only then.
inline bool traceEnabled() { return lcUserLogTrace().isDebugEnabled(); }

// The per-delivery line "Userlog: url:%1 data:%2"; on Windows it also goes
// to the debugger output.
void delivery(const QString &line);
// Whether delivery() would show a line anywhere: its category is on, or
// (Windows) the debugger output takes it in any case.
inline bool deliveryLineWanted()
{
#if defined(Q_OS_WIN)
    return true;
#else
    return lcUserLogDelivery().isDebugEnabled();
#endif
}

} // namespace TRVUserLogLogging
