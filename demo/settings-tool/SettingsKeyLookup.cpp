/*
 * Finds the key behind an answer by writing a scratch settings file in which each counted text is
 * a marker plus its own key, then letting a second store load it and do the lookup.
 */
#include "SettingsKeyLookup.h"

#include "TRVUserActionLog.h"

#include <QFile>
#include <QJsonDocument>

namespace {

// Marks a configuration text that stands for the key behind it.
const QChar keyMarker(0x1);

} // namespace

SettingsKeyLookup::SettingsKeyLookup(const QJsonObject &settings, const TRVUserActionLog &store,
                                     Entries entries)
{
    QJsonObject named;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
        // EveryEntry decides this alone; store is asked only for EntriesWithText.
        const bool counts = entries == EveryEntry
            || !store.PMXUserActionLogService::configValue(it.key()).isEmpty();
        named.insert(it.key(), counts ? keyMarker + it.key() : QString());
    }
    const QString path = m_scratch.filePath(QStringLiteral("named.json"));
    QFile file(path);
    if (!m_scratch.isValid() || !file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(named).toJson()) < 0)
        return;
    // Closed first, so that the buffered bytes are on disk when loadSettings reads the path. An
    // earlier return leaves m_named null, which isValid() reports.
    file.close();
    m_named = std::make_unique<TRVUserActionLog>(nullptr);
    m_named->loadSettings(path);
}

SettingsKeyLookup::~SettingsKeyLookup() = default;

QString SettingsKeyLookup::keyFor(const QString &url) const
{
    if (!m_named)
        return QString();
    const QString answer = m_named->configValue(url);
    return answer.startsWith(keyMarker) ? answer.mid(1) : QString();
}
