#pragma once

#include <QString>
#include <QTextStream>

// userlog-settings check FILE: reports, line by line, what the library would
// silently ignore in a settings file, and whether the file can serve at all.
class SettingsCheck
{
public:
    SettingsCheck(const QString &path, QTextStream &out) : m_path(path), m_out(out) {}

    // 0 when the library can deliver records with this file, 1 when not.
    int run();

private:
    void error(const QString &where, const QString &text);
    void warning(int line, const QString &key, const QString &text);
    void checkPairs(int line, const QString &key, const QString &config);
    // The entries that switch on dead clicks, rage clicks and slow commands.
    void checkFrustrationEntry(int line, const QString &key, const QString &config);

    QString m_path;
    QTextStream &m_out;
    int m_warnings = 0;
};
