#pragma once

#include <QObject>

// The cast that reaches a host interface from a QObject. dynamic_cast reads
// the object's type information through its virtual table; a class compiled
// without it (-fno-rtti, common in plugins and some Qt builds) has none, and
// the cast would fault. Such a class cannot carry a host interface that a
// cast could find anyway, so it answers null without casting.
namespace TRVHostCast {

// Whether the object's dynamic type has type information to cast with.
bool hasTypeInformation(const QObject *object);

template <class Interface>
Interface *hostInterface(QObject *object)
{
    return object && hasTypeInformation(object) ? dynamic_cast<Interface *>(object) : nullptr;
}

} // namespace TRVHostCast
