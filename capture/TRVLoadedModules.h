#pragma once

#include <QtGlobal>

// Shared objects unloaded so far in the process. Once one is gone, a class
// of a library loaded afterwards may sit at an address that a class of the
// unloaded one had, so whatever was remembered per class address is stale.
namespace TRVLoadedModules {

// Grows with every unload; 0 where the platform does not count them.
quint64 unloadCount();

} // namespace TRVLoadedModules
