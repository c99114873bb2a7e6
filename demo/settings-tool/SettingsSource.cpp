/*
 * Loads a settings file entirely in the constructor, in the order existence, opening, decoding,
 * parsing, and keeps each outcome in a member for the accessors. A missing or unreadable file ends
 * it early with empty text; parseErrorPosition() later turns the parser's byte offset into a line
 * and column.
 */
#include "SettingsSource.h"

#include "SettingsQtCompat.h"

#include <QFile>

SettingsSource::SettingsSource(const QString &path)
{
    m_parseError.error = QJsonParseError::NoError;
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_status = Unreadable;
        return;
    }
    m_status = Readable;
    const QByteArray bytes = file.readAll();

    bool hadInvalid = false;
    m_text = SettingsQtCompat::decodeUtf8(bytes, &hadInvalid);
    if (hadInvalid) {
        const int replaced = m_text.indexOf(QChar(QChar::ReplacementCharacter));
        m_invalidLine = replaced < 0 ? 1 : QStringView(m_text).left(replaced).count(QLatin1Char('\n')) + 1;
    }
    // Parses the decoded text and not the raw bytes, so error offsets fit m_text.
    m_document = QJsonDocument::fromJson(m_text.toUtf8(), &m_parseError);
}

QString SettingsSource::parseErrorPosition() const
{
    // The parser counts bytes of the UTF-8 text; lines and columns count
    // characters.
    const QByteArray utf8 = m_text.toUtf8();
    const QByteArray before = utf8.left(m_parseError.offset);
    const int line = before.count('\n') + 1;
    const int lineStart = before.lastIndexOf('\n') + 1;
    const int column = QString::fromUtf8(before.mid(lineStart)).size() + 1;
    return QStringLiteral("%1:%2").arg(line).arg(column);
}
