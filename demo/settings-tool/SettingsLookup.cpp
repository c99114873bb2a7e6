/*
 * Explains one url in steps, each resting on the one before: the store gives the configuration
 * text, a marked copy of the settings gives the key behind it, the scanner gives that key's line,
 * and a record built from the text gives the fields. An url without text ends the run early with
 * 1, before any scratch copy is made. The output is written as the steps go, so a later failure
 * leaves the earlier lines in it.
 */
#include "SettingsLookup.h"

#include "SettingsFileScanner.h"
#include "SettingsKeyLookup.h"
#include "SettingsSource.h"
#include "TRVFrustrationDetector.h"
#include "TRVFrustrationSettings.h"
#include "TRVUserActionLog.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The form of the lookup in which key answered url.
QString formOf(const QString &url, const QString &key)
{
    if (key == url)
        return QStringLiteral("exact");
    // Reached only when key and url differ. A url without "-" cannot have matched through the "%"
    // form, so the frame path is what was matched; the trailing "|" tells its two variants apart.
    if (!url.contains(QLatin1Char('-'))) {
        return key.endsWith(QLatin1Char('|'))
            ? QStringLiteral("frame-path form with a trailing \"|\"")
            : QStringLiteral("frame-path form");
    }
    return QStringLiteral("\"%\" form: any frame path before the first \"-\"");
}

} // namespace

void SettingsLookup::describeFrustrationRecord(const QString &config)
{
    using Settings = TRVFrustrationSettings;
    const Settings::Kind kind = Settings::kindOf(m_url);
    if (kind == Settings::NoKind)
        return;
    // Cuts the suffix by length, which holds because kindOf recognised it: with "-Slow",
    // "A-B-Slow" gives "A-B".
    const QString base = m_url.left(m_url.size() - Settings::suffix(kind).size());
    m_out << "record:   ";
    switch (kind) {
    case Settings::DeadClick:
        m_out << "a dead click: the left button pressed and released on the control at " << base
              << " while it is disabled";
        break;
    case Settings::RageClick:
        m_out << "a rage click: " << TRVFrustrationDetector::ragePresses
              << " presses or more within " << TRVFrustrationDetector::burstWindowMs
              << " ms on the control at " << base << ", once per burst";
        break;
    // NoKind has already returned, so this is the slow command. Only here does the configuration
    // text matter, as it sets the threshold; a new kind would need its own case.
    default:
        m_out << "a slow command: " << base << " when its duration passes "
              << Settings::slowThresholdMs(config) << " ms";
        break;
    }
    m_out << Qt::endl;
}

int SettingsLookup::run()
{
    const SettingsSource source(m_path);
    if (source.status() != SettingsSource::Readable) {
        m_out << "userlog-settings: cannot read " << m_path << Qt::endl;
        return 2;
    }

    TRVUserActionLog store(nullptr);
    store.loadSettings(m_path);
    const QString config = store.configValue(m_url);
    m_out << "url:      " << m_url << Qt::endl;
    // An entry with empty text ends here just like no entry at all, which is why the key lookup
    // below counts only entries with text.
    if (config.isEmpty()) {
        m_out << "answer:   none: no entry with configuration text answers this url, so its "
                 "records are dropped (run \"userlog-settings check\" for entries the library "
                 "ignores)"
              << Qt::endl;
        return 1;
    }

    // Which key: the library's lookup on a copy whose texts name their keys.
    const SettingsKeyLookup keys(source.document().object(), store, SettingsKeyLookup::EntriesWithText);
    if (!keys.isValid()) {
        m_out << "userlog-settings: cannot write a scratch file" << Qt::endl;
        return 2;
    }
    const QString key = keys.keyFor(m_url);

    // There is no break, so the last member with this key gives the line; 0 means none was found
    // and no line is printed.
    int line = 0;
    for (const SettingsFileScanner::Member &member : SettingsFileScanner::scan(source.text())) {
        if (member.key == key)
            line = member.line;
    }
    m_out << "answer:   \"" << key << "\" (" << formOf(m_url, key) << ")";
    if (line > 0)
        m_out << ", line " << line;
    m_out << Qt::endl;
    m_out << "config:   " << config << Qt::endl;
    describeFrustrationRecord(config);

    // The fields: the record the library builds for this url, less what
    // every record starts with.
    const QJsonObject base = store.baseRecord();
    const QJsonObject record = store.buildRecord(m_url, config, QJsonObject());
    QStringList fields;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        // A key absent from base gives an Undefined value there, so added fields differ and are
        // listed, as are base fields the settings changed. A field set to the value base already
        // has is left out.
        if (base.value(it.key()) != it.value()) {
            // A one-element array serialises any value as JSON text.
            const QByteArray json =
                QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Compact);
            // Drops the array's brackets: [3102] is six bytes, and mid(1, 4) leaves 3102. Strings
            // keep their quotes.
            fields.append(it.key() + QStringLiteral(" = ")
                          + QString::fromUtf8(json.mid(1, json.size() - 2)));
        }
    }
    if (fields.isEmpty()) {
        m_out << "fields:   none (the record is delivered with no fields from the settings)"
              << Qt::endl;
    }
    for (int i = 0; i < fields.size(); ++i)
        m_out << (i == 0 ? "fields:   " : "          ") << fields.at(i) << Qt::endl;
    return 0;
}
