#pragma once

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TRVUserActionLog;

// Which entry of a settings file answers a url, by the library's own lookup
// (exact, frame-path and "%" forms): the lookup is run on a copy of the
// settings whose texts name their own keys. Presence and emptiness, all the
// lookup decides on, stay as they were unless every entry is to count.
class SettingsKeyLookup
{
public:
    enum Entries { EntriesWithText, EveryEntry };

    // store reads the original file (it tells which entries have text).
    SettingsKeyLookup(const QJsonObject &settings, const TRVUserActionLog &store, Entries entries);
    ~SettingsKeyLookup();

    bool isValid() const { return m_named != nullptr; }
    // The key of the entry that answers url, or empty.
    QString keyFor(const QString &url) const;

private:
    QTemporaryDir m_scratch;
    std::unique_ptr<TRVUserActionLog> m_named;
};
