/*
 * Writes text either straight to a Windows console as UTF-16 or, everywhere else, through the C
 * stream as UTF-8 bytes.
 */
#include "ConsoleText.h"

#if defined(Q_OS_WIN)
#  include <qt_windows.h>
#  include <io.h>
#endif

namespace ConsoleText {

namespace {

#if defined(Q_OS_WIN)
// The console behind stream, or null when it goes to a file or a pipe.
HANDLE consoleOf(std::FILE *stream)
{
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    if (handle == -1)
        return nullptr;
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console handle, which is what sorts out files and pipes.
    return GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode)
        ? reinterpret_cast<HANDLE>(handle) : nullptr;
}
#endif

} // namespace

void write(std::FILE *stream, const QString &text)
{
#if defined(Q_OS_WIN)
    if (HANDLE console = consoleOf(stream)) {
        // WriteConsoleW bypasses the stream's buffer, so bytes still buffered must go out first to
        // keep the order.
        std::fflush(stream);
        const QString lines = QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        DWORD written = 0;
        WriteConsoleW(console, lines.utf16(), DWORD(lines.size()), &written, nullptr);
        return;
    }
#endif
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace ConsoleText
