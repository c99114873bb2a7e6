#pragma once

#include <QByteArray>
#include <QString>

// The settings tool's calls whose Qt 5.15 and Qt 6 forms differ.
namespace SettingsQtCompat {

// Decodes UTF-8 as the library reads settings: a leading byte-order mark
// dropped, bytes that are not UTF-8 replaced by U+FFFD; *hadInvalid tells
// whether any were.
QString decodeUtf8(const QByteArray &bytes, bool *hadInvalid);

} // namespace SettingsQtCompat
