#pragma once

// Keeps the module that holds the library's code mapped until the process
// ends. Once a callback set of ours is registered with Qt, an emission that
// began before an unload goes on calling into it, and Qt keeps the set it
// last had registered: unmapping the code would leave Qt reading freed
// memory. On ELF platforms the link does it (-z nodelete); on Windows the
// module is pinned at run time, the first time the hook goes in.
namespace TRVModulePin {

// Idempotent; false, with a line on userlog.error, when the system refused.
bool pinLibraryModule();

} // namespace TRVModulePin
