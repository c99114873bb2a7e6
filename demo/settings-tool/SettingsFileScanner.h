#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

// Where the members of a settings file's top-level object stand in the text.
// Qt's JSON parser gives values but no positions; messages for the people who
// write these files need line numbers, so this walks the text once more. It
// is only used on text that Qt's parser accepted, and stops quietly at
// anything unexpected.
class SettingsFileScanner
{
public:
    struct Member
    {
        QString key;
        int line = 0;                               // 1-based line of the key
        QJsonValue::Type type = QJsonValue::Undefined;
    };

    static QList<Member> scan(const QString &text);

private:
    explicit SettingsFileScanner(const QString &text) : m_text(text) {}

    QList<Member> members();
    void skipSpace();
    bool readString(QString *out);
    bool skipValue(QJsonValue::Type *type);
    bool skipLiteral(QJsonValue::Type *type);

    const QString &m_text;
    int m_pos = 0;
    int m_line = 1;
};
