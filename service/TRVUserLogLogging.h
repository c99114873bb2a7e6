#pragma once

#include <QLoggingCategory>
#include <QString>

// Debug output of the library. Each kind of line has its own category so a
// host can switch it with QT_LOGGING_RULES, e.g. "userlog.trace=false".
Q_DECLARE_LOGGING_CATEGORY(lcUserLogError)     // "userlog.error"
Q_DECLARE_LOGGING_CATEGORY(lcUserLogTrace)     // "userlog.trace"
Q_DECLARE_LOGGING_CATEGORY(lcUserLogDelivery)  // "userlog.delivery"

namespace TRVUserLogLogging {

// One line: "TRVUserLogError:" followed by the text.
void error(const QString &text);

// A trace line of the record life cycle, e.g. "beforeControlSignal" + step.
void trace(const QString &tag, const QString &text);

// The per-delivery line "Userlog: url:%1 data:%2"; on Windows it also goes
// to the debugger output.
void delivery(const QString &line);

} // namespace TRVUserLogLogging
