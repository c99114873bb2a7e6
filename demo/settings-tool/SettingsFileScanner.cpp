#include "SettingsFileScanner.h"

QList<SettingsFileScanner::Member> SettingsFileScanner::scan(const QString &text)
{
    SettingsFileScanner scanner(text);
    return scanner.members();
}

QList<SettingsFileScanner::Member> SettingsFileScanner::members()
{
    QList<Member> result;
    skipSpace();
    if (m_pos >= m_text.size() || m_text.at(m_pos) != QLatin1Char('{'))
        return result;
    ++m_pos;
    while (true) {
        skipSpace();
        if (m_pos >= m_text.size() || m_text.at(m_pos) == QLatin1Char('}'))
            return result;
        Member member;
        member.line = m_line;
        if (!readString(&member.key))
            return result;
        skipSpace();
        if (m_pos >= m_text.size() || m_text.at(m_pos) != QLatin1Char(':'))
            return result;
        ++m_pos;
        skipSpace();
        if (!skipValue(&member.type))
            return result;
        result.append(member);
        skipSpace();
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char(','))
            ++m_pos;
        else
            return result;
    }
}

void SettingsFileScanner::skipSpace()
{
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('\n'))
            ++m_line;
        else if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
            return;
        ++m_pos;
    }
}

bool SettingsFileScanner::readString(QString *out)
{
    if (m_pos >= m_text.size() || m_text.at(m_pos) != QLatin1Char('"'))
        return false;
    ++m_pos;
    QString value;
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos++);
        if (c == QLatin1Char('"')) {
            if (out)
                *out = value;
            return true;
        }
        if (c != QLatin1Char('\\')) {
            value.append(c);
            continue;
        }
        if (m_pos >= m_text.size())
            return false;
        const QChar escaped = m_text.at(m_pos++);
        switch (escaped.unicode()) {
        case 'b': value.append(QLatin1Char('\b')); break;
        case 'f': value.append(QLatin1Char('\f')); break;
        case 'n': value.append(QLatin1Char('\n')); break;
        case 'r': value.append(QLatin1Char('\r')); break;
        case 't': value.append(QLatin1Char('\t')); break;
        case 'u': {
            if (m_pos + 4 > m_text.size())
                return false;
            bool ok = false;
            const ushort code = m_text.mid(m_pos, 4).toUShort(&ok, 16);
            if (!ok)
                return false;
            m_pos += 4;
            // Surrogate pairs arrive as two escapes; appending both units
            // rebuilds the character.
            value.append(QChar(code));
            break;
        }
        default: value.append(escaped); break;
        }
    }
    return false;
}

bool SettingsFileScanner::skipValue(QJsonValue::Type *type)
{
    if (m_pos >= m_text.size())
        return false;
    const QChar c = m_text.at(m_pos);
    if (c == QLatin1Char('"')) {
        *type = QJsonValue::String;
        return readString(nullptr);
    }
    if (c != QLatin1Char('{') && c != QLatin1Char('['))
        return skipLiteral(type);

    *type = c == QLatin1Char('{') ? QJsonValue::Object : QJsonValue::Array;
    // Nested containers: only their extent matters.
    int depth = 0;
    while (m_pos < m_text.size()) {
        const QChar d = m_text.at(m_pos);
        if (d == QLatin1Char('"')) {
            if (!readString(nullptr))
                return false;
            continue;
        }
        if (d == QLatin1Char('\n'))
            ++m_line;
        else if (d == QLatin1Char('{') || d == QLatin1Char('['))
            ++depth;
        else if (d == QLatin1Char('}') || d == QLatin1Char(']'))
            --depth;
        ++m_pos;
        if (depth == 0)
            return true;
    }
    return false;
}

bool SettingsFileScanner::skipLiteral(QJsonValue::Type *type)
{
    const int start = m_pos;
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char(',') || c == QLatin1Char('}') || c.isSpace())
            break;
        ++m_pos;
    }
    const QStringView literal = QStringView(m_text).mid(start, m_pos - start);
    if (literal == QLatin1String("true") || literal == QLatin1String("false"))
        *type = QJsonValue::Bool;
    else if (literal == QLatin1String("null"))
        *type = QJsonValue::Null;
    else if (!literal.isEmpty())
        *type = QJsonValue::Double;
    else
        return false;
    return true;
}
