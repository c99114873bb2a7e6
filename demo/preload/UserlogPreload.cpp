// Brings the user-action log library into an unmodified Qt Widgets program.
// On Linux it is preloaded with LD_PRELOAD (scripts/userlog-run does it); on
// Windows userlog-run.exe loads userlog-preload.dll into the program before
// its main() runs. Either way this library registers a start-up function
// that Qt calls while the program constructs its application object; the
// function loads the library, gives it a log sink that writes JSON lines,
// and initialises it with a settings file (UserlogStart.h: the environment
// it reads).

#include "UserlogStart.h"

#include <QCoreApplication>

#if defined(Q_OS_WIN)
#  include <qt_windows.h>
#  include <string>
#endif

namespace {

#if defined(Q_OS_WIN)
// TRVUserActionLog.dll beside this DLL.
QString libraryBesideThisModule()
{
    HMODULE self = nullptr;
    wchar_t path[MAX_PATH * 4];
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&libraryBesideThisModule), &self))
        return QStringLiteral("TRVUserActionLog.dll");
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH * 4);
    QString folder = QString::fromWCharArray(path, int(length));
    folder.truncate(folder.lastIndexOf(QLatin1Char('\\')) + 1);
    return folder + QStringLiteral("TRVUserActionLog.dll");
}

// userlog-run.exe waits on this event to tell a program that ended before
// it made its application object from one that made it.
void tellLauncher()
{
    const std::wstring name = L"Local\\userlog-run-" + std::to_wstring(GetCurrentProcessId());
    if (HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str())) {
        SetEvent(event);
        CloseHandle(event);
    }
}
#endif

void startUserLog()
{
#if defined(Q_OS_WIN)
    tellLauncher();
    startUserLogFromEnvironment(libraryBesideThisModule(), "userlog-preload");
#else
    // Programs started by this one should not get the preload too.
    qunsetenv("LD_PRELOAD");
    startUserLogFromEnvironment(QStringLiteral(USERLOG_BUILD_LIBRARY_PATH), "userlog-preload");
#endif
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startUserLog)
