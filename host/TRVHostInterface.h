#pragma once

// Host interface classes are shared between the host and this library. Their
// run-time type information must stay visible so that a dynamic_cast from a
// host QObject finds the interface across the library boundary, even though
// the library itself is built with hidden visibility.
#if defined(_WIN32)
#  define TRV_HOST_INTERFACE
#else
#  define TRV_HOST_INTERFACE __attribute__((visibility("default")))
#endif

// Slot layout of the host interfaces
// ----------------------------------
// Every interface lists its virtual operations in the host's slot order.
// Operations the library never calls are kept as placeholders so that the
// operations it does call sit in the slot the host expects. Where the host's
// first slot is unknown, the virtual destructor stands in for it: with MSVC
// (the host's compiler) a virtual destructor takes exactly one slot, so the
// indexes line up with the host's tables. With the Itanium ABI used on Linux
// the destructor takes two slots; host and library are then built from these
// same headers with the same compiler, so both sides still agree.
