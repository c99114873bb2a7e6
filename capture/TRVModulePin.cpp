#include "TRVModulePin.h"

#include "TRVUserLogLogging.h"

#include <QString>

#if defined(Q_OS_WIN)
#  include <qt_windows.h>
#endif

namespace TRVModulePin {

#if defined(Q_OS_WIN) && !defined(USERLOG_NO_MODULE_PIN)

bool pinLibraryModule()
{
    static bool pinned = false;
    if (pinned)
        return true;
    // The module that holds this very function: the DLL when the library is
    // loaded by a host, the program itself when the code is linked in.
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN;
    if (!GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(&pinLibraryModule), &module)) {
        TRVUserLogLogging::error(QStringLiteral("cannot pin the library module (error %1)")
                                     .arg(GetLastError()));
        return false;
    }
    pinned = true;
    return true;
}

#else

bool pinLibraryModule()
{
    // ELF: linked with -z nodelete. USERLOG_NO_MODULE_PIN (a test build
    // only) leaves the Windows module unpinned.
    return true;
}

#endif

} // namespace TRVModulePin
