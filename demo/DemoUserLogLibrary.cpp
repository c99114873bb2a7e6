/*
 * Finds the library's factory function in the first usable candidate and keeps its address for
 * createService. A successful load has to come first, as createService returns null without that
 * address. The cast is unchecked, so the Create type must match the exported function's signature.
 */
#include "DemoUserLogLibrary.h"

#include "ITRVUserActionLogService.h"
#include "ITRVUserLogSink.h"

#include <QCoreApplication>
#include <QFileInfo>

QStringList DemoUserLogLibrary::defaultCandidates()
{
    const QString here = QCoreApplication::applicationDirPath();
#if defined(Q_OS_WIN)
    // Installed, the DLL sits beside the program in bin/.
    return {here + QStringLiteral("/TRVUserActionLog.dll"),
            QStringLiteral(USERLOG_BUILD_LIBRARY_PATH)};
#else
    return {here + QStringLiteral("/libTRVUserActionLog.so"),
            here + QStringLiteral("/../lib/libTRVUserActionLog.so"),
            QStringLiteral(USERLOG_BUILD_LIBRARY_PATH)};
#endif
}

bool DemoUserLogLibrary::load(const QStringList &candidates)
{
    QStringList errors;
    for (const QString &candidate : candidates) {
        if (!QFileInfo::exists(candidate)) {
            errors.append(candidate + QStringLiteral(": no such file"));
            continue;
        }
        m_library.setFileName(candidate);
        // resolve loads the file if needed, so a file that will not load and one without the
        // export both give null and move on.
        m_create = reinterpret_cast<Create>(m_library.resolve("getUserActionLogService"));
        if (m_create)
            return true;
        errors.append(m_library.errorString());
    }
    // An empty candidate list also fails, but with an empty error text.
    m_error = errors.join(QStringLiteral("; "));
    return false;
}

ITRVUserActionLogService *DemoUserLogLibrary::createService(ITRVUserLogSink *sink,
                                                            const QString &name)
{
    // The library stores the sink as an untyped pointer and calls it as the
    // host's log sink class.
    return m_create ? m_create(static_cast<void *>(sink), name) : nullptr;
}
