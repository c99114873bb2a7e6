#pragma once

#include <QString>
#include <QTextStream>

// userlog-settings lookup FILE URL: which settings entry answers a location,
// in which of the lookup's forms, and which fields it puts into the record.
// Both answers come from the library itself: the entry from its lookup run on
// a copy of the settings whose texts name their own keys, the fields from its
// record assembly.
class SettingsLookup
{
public:
    SettingsLookup(const QString &path, const QString &url, QTextStream &out)
        : m_path(path), m_url(url), m_out(out) {}

    // 0 when an entry answers the url, 1 when its records would be dropped,
    // 2 when the file cannot be read as settings.
    int run();

private:
    // What a dead-click, rage-click or slow-command url's record is.
    void describeFrustrationRecord(const QString &config);

    QString m_path;
    QString m_url;
    QTextStream &m_out;
};
