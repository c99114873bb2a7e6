#include "TRVHostCast.h"

namespace TRVHostCast {

bool hasTypeInformation(const QObject *object)
{
#if defined(_MSC_VER)
    // MSVC keeps the complete object locator in front of the table; a
    // class built with /GR- has none there to test.
    Q_UNUSED(object)
    return true;
#else
    // Itanium C++ ABI (GCC, Clang, MinGW): every virtual table of an object,
    // also the one of a base at a non-zero offset, has the complete type's
    // type_info pointer in the slot just before its first function. A class
    // compiled without type information has null there.
    const void *const *table = *reinterpret_cast<const void *const *const *>(object);
    return table[-1] != nullptr;
#endif
}

} // namespace TRVHostCast
