/*
 * Compares a settings file with an inventory in both directions by asking, for each inventory url,
 * which settings key answers it. The keys that come back are collected in a set; settings entries
 * outside that set are the ones without a url, and urls that got no key are the unconfigured ones.
 * Both files must hold a JSON object before any lookup starts. The scanner's line numbers serve
 * the messages only and have no part in the matching.
 */
#include "SettingsDiff.h"

#include "SettingsFileScanner.h"
#include "SettingsKeyLookup.h"
#include "SettingsSource.h"
#include "TRVUserActionLog.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>

namespace {

// The source has already read the file; path is only for the message. Text that failed to parse
// leaves a document that is no object, so it ends in the second message.
bool readObject(const QString &path, const SettingsSource &source, QTextStream &out)
{
    if (source.status() != SettingsSource::Readable) {
        out << "userlog-settings: cannot read " << path << Qt::endl;
        return false;
    }
    if (!source.document().isObject()) {
        out << "userlog-settings: " << path << " is not a JSON object" << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int SettingsDiff::run()
{
    const SettingsSource settingsSource(m_settingsPath);
    const SettingsSource inventorySource(m_inventoryPath);
    if (!readObject(m_settingsPath, settingsSource, m_out)
        || !readObject(m_inventoryPath, inventorySource, m_out))
        return 2;

    // The library's lookup on a copy whose texts name their keys; every
    // entry counts, an empty one too.
    const QJsonObject settings = settingsSource.document().object();
    TRVUserActionLog store(nullptr);
    store.loadSettings(m_settingsPath);
    const SettingsKeyLookup keys(settings, store, SettingsKeyLookup::EveryEntry);
    if (!keys.isValid()) {
        m_out << "userlog-settings: cannot write a scratch file" << Qt::endl;
        return 2;
    }

    // A set, since one "%" entry can answer many urls and must count once.
    QSet<QString> answering;
    QStringList unconfigured;
    const QStringList urls = inventorySource.document().object().keys();
    for (const QString &url : urls) {
        const QString key = keys.keyFor(url);
        if (!key.isEmpty())
            answering.insert(key);
        else
            unconfigured.append(url);
        // The records of dead clicks, rage clicks and slow commands of the
        // url's control are looked up under the url with their suffix.
        for (const char *suffix : {"-DeadClick", "-RageClick", "-Slow"}) {
            // For "A-B" this asks for "A-B-DeadClick", "A-B-RageClick" and "A-B-Slow". A miss is
            // not reported: only the plain url decides whether the control is unconfigured.
            const QString derived = keys.keyFor(url + QLatin1String(suffix));
            if (!derived.isEmpty())
                answering.insert(derived);
        }
    }

    // If a key stands twice in the text, the later line replaces the earlier one. A key the
    // scanner did not reach gives 0, which is no valid line, and the message then names the file
    // alone.
    QHash<QString, int> lines;
    for (const SettingsFileScanner::Member &member : SettingsFileScanner::scan(settingsSource.text()))
        lines.insert(member.key, member.line);
    const auto where = [&](const QString &key) {
        const int line = lines.value(key);
        return line > 0 ? m_settingsPath + QLatin1Char(':') + QString::number(line)
                        : m_settingsPath;
    };

    // The "-" in the key decides the list: "%--QCheckBox-X" goes to missing and makes the exit
    // code 1, while "OpenProject|" goes to unseen and leaves it alone.
    QStringList missing;
    QStringList unseen;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
        if (answering.contains(it.key()))
            continue;
        (it.key().contains(QLatin1Char('-')) ? missing : unseen).append(it.key());
    }

    m_out << "configured, but no url of the inventory (" << missing.size() << "):" << Qt::endl;
    for (const QString &key : qAsConst(missing))
        m_out << "  " << where(key) << ": \"" << key << "\"" << Qt::endl;
    if (!unseen.isEmpty()) {
        m_out << "configured named actions and frame paths, which no inventory lists ("
              << unseen.size() << "):" << Qt::endl;
        for (const QString &key : qAsConst(unseen))
            m_out << "  " << where(key) << ": \"" << key << "\"" << Qt::endl;
    }
    m_out << "in the inventory, not configured (" << unconfigured.size() << "):" << Qt::endl;
    for (const QString &url : qAsConst(unconfigured))
        m_out << "  " << url << Qt::endl;
    // The entry count includes entries reached only through a suffix; the url count covers plain
    // urls only.
    m_out << m_settingsPath << ": " << settings.size() << " entries, " << answering.size()
          << " answer urls of the inventory; " << m_inventoryPath << ": " << urls.size()
          << " urls, " << (urls.size() - unconfigured.size()) << " configured" << Qt::endl;
    return missing.isEmpty() ? 0 : 1;
}
