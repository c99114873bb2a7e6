/*
 * Decodes UTF-8 through the interface that the Qt version at build time offers, and reports
 * invalid input through *hadInvalid.
 */
#include "SettingsQtCompat.h"

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#  include <QStringDecoder>
#else
#  include <QTextCodec>
#endif

namespace SettingsQtCompat {

QString decodeUtf8(const QByteArray &bytes, bool *hadInvalid)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QStringDecoder decoder(QStringConverter::Utf8);
    // decode() returns a lazy object; converting it to QString runs the decoding, which hasError()
    // depends on.
    const QString text = decoder.decode(bytes);
    *hadInvalid = decoder.hasError();
    return text;
#else
    QTextCodec::ConverterState state;
    const QString text =
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    *hadInvalid = state.invalidChars > 0;
    return text;
#endif
}

} // namespace SettingsQtCompat
