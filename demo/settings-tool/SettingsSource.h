#pragma once

#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>

// A settings file read the way the library reads it: UTF-8 text (a leading
// byte-order mark dropped, bytes that are not UTF-8 replaced), then parsed as
// JSON. Keeps what the library does not tell: whether the file was there,
// where a parse error sits, whether bytes were replaced.
class SettingsSource
{
public:
    enum Status { Readable, Missing, Unreadable };

    explicit SettingsSource(const QString &path);

    Status status() const { return m_status; }
    const QString &text() const { return m_text; }
    const QJsonDocument &document() const { return m_document; }
    const QJsonParseError &parseError() const { return m_parseError; }
    // "line:column" of the parse error.
    QString parseErrorPosition() const;
    // 1-based line of the first replaced byte, 0 when the file is clean UTF-8.
    int firstInvalidUtf8Line() const { return m_invalidLine; }

private:
    Status m_status = Missing;
    QString m_text;
    QJsonDocument m_document;
    QJsonParseError m_parseError{};
    int m_invalidLine = 0;
};
