#include "TRVLoadedModules.h"

#if defined(__GLIBC__) || defined(__linux__)
#  include <link.h>
#  include <cstddef>
#endif

namespace TRVLoadedModules {

#if defined(__GLIBC__)

namespace {

int readUnloads(struct dl_phdr_info *info, size_t size, void *data)
{
    // The counters are the process's, the same in every object's entry:
    // the first entry is enough.
    if (size >= offsetof(struct dl_phdr_info, dlpi_subs) + sizeof info->dlpi_subs)
        *static_cast<quint64 *>(data) = info->dlpi_subs;
    return 1;
}

} // namespace

quint64 unloadCount()
{
    quint64 unloads = 0;
    dl_iterate_phdr(readUnloads, &unloads);
    return unloads;
}

#else

quint64 unloadCount()
{
    return 0;
}

#endif

} // namespace TRVLoadedModules
