#include "SettingsCheck.h"

#include "SettingsFileScanner.h"
#include "SettingsSource.h"
#include "TRVFrustrationSettings.h"
#include "TRVUserActionLog.h"

#include <QHash>
#include <QJsonObject>

namespace {

QString typeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Null: return QStringLiteral("null");
    default: return QStringLiteral("a string");
    }
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

void SettingsCheck::error(const QString &where, const QString &text)
{
    m_out << m_path << where << ": error: " << text << Qt::endl;
}

void SettingsCheck::warning(int line, const QString &key, const QString &text)
{
    ++m_warnings;
    m_out << m_path << ':' << line << ": warning: " << quoted(key) << ": " << text << Qt::endl;
}

int SettingsCheck::run()
{
    const SettingsSource source(m_path);
    const QString nothing = QStringLiteral("the library delivers no record with this file");
    switch (source.status()) {
    case SettingsSource::Missing:
        error(QString(), QStringLiteral("no such file: ") + nothing);
        return 1;
    case SettingsSource::Unreadable:
        error(QString(), QStringLiteral("cannot be opened for reading: ") + nothing);
        return 1;
    case SettingsSource::Readable:
        break;
    }
    if (source.parseError().error != QJsonParseError::NoError) {
        error(QLatin1Char(':') + source.parseErrorPosition(),
              QStringLiteral("not valid JSON (%1): the library reads it as empty settings; %2")
                  .arg(source.parseError().errorString(), nothing));
        return 1;
    }
    if (!source.document().isObject()) {
        error(QString(), QStringLiteral("the top level is %1, not an object: the library reads it "
                                        "as empty settings; %2")
                             .arg(source.document().isArray() ? QStringLiteral("an array")
                                                              : QStringLiteral("not an object"),
                                  nothing));
        return 1;
    }
    if (source.firstInvalidUtf8Line() > 0) {
        ++m_warnings;
        m_out << m_path << ':' << source.firstInvalidUtf8Line()
              << ": warning: bytes that are not UTF-8, read as U+FFFD: a key holding them "
                 "matches no location"
              << Qt::endl;
    }

    // The library's own store tells what text each key gives.
    TRVUserActionLog store(nullptr);
    store.loadSettings(m_path);

    const QList<SettingsFileScanner::Member> members = SettingsFileScanner::scan(source.text());
    QHash<QString, int> lastIndex;
    for (int i = 0; i < members.size(); ++i) {
        const auto earlier = lastIndex.constFind(members.at(i).key);
        if (earlier != lastIndex.constEnd()) {
            warning(members.at(earlier.value()).line, members.at(i).key,
                    QStringLiteral("appears again on line %1; only the last one counts")
                        .arg(members.at(i).line));
        }
        lastIndex.insert(members.at(i).key, i);
    }

    int serving = 0;
    TRVFrustrationSettings frustration;
    const QJsonObject settings = source.document().object();
    for (auto key = settings.constBegin(); key != settings.constEnd(); ++key) {
        const auto index = lastIndex.constFind(key.key());
        const int line = index == lastIndex.constEnd() ? 0 : members.at(index.value()).line;
        const QString config = store.PMXUserActionLogService::configValue(key.key());
        const QJsonValue::Type type = key.value().type();

        if (type != QJsonValue::String) {
            warning(line, key.key(),
                    config.isEmpty()
                        ? QStringLiteral("the value is %1, not a string: the library reads it as "
                                         "empty text and drops this location's records")
                              .arg(typeName(type))
                        : QStringLiteral("the value is %1, not a string: the library reads it as %2")
                              .arg(typeName(type), quoted(config)));
        } else if (config.isEmpty()) {
            warning(line, key.key(),
                    QStringLiteral("empty configuration text: this location's records are dropped"));
        }
        if (config.isEmpty())
            continue;
        ++serving;
        checkPairs(line, key.key(), config);
        checkFrustrationEntry(line, key.key(), config);
        frustration.addEntry(key.key(), config);
    }

    m_out << m_path << ": " << settings.size() << (settings.size() == 1 ? " entry, " : " entries, ")
          << serving << " with configuration text, " << m_warnings
          << (m_warnings == 1 ? " warning" : " warnings") << Qt::endl;
    if (frustration.any()) {
        QStringList kinds;
        if (frustration.deadClicks)
            kinds << QStringLiteral("dead clicks");
        if (frustration.rageClicks)
            kinds << QStringLiteral("rage clicks");
        if (frustration.slowCommands)
            kinds << QStringLiteral("slow commands (from %1 ms)").arg(frustration.lowestSlowThresholdMs);
        m_out << m_path << ": records of " << kinds.join(QStringLiteral(", ")) << " are on" << Qt::endl;
    }
    if (serving == 0) {
        error(QString(), QStringLiteral("no entry has configuration text: ") + nothing);
        return 1;
    }
    return 0;
}

void SettingsCheck::checkFrustrationEntry(int line, const QString &key, const QString &config)
{
    using Settings = TRVFrustrationSettings;
    const Settings::Kind kind = Settings::kindOf(key);
    const QString field = Settings::thresholdField();
    const bool hasThreshold = !Settings::thresholdText(config).isNull();
    if (kind != Settings::SlowCommand) {
        if (hasThreshold) {
            warning(line, key, QStringLiteral("%1 sets a threshold only in a \"-Slow\" entry; "
                                              "here it is a field of the record and nothing more")
                                   .arg(quoted(field)));
        }
        return;
    }
    const QString base = key.left(key.size() - Settings::suffix(kind).size());
    if (Settings::kindOf(base) != Settings::NoKind) {
        warning(line, key, QStringLiteral("the library makes no slow record of a dead or rage "
                                          "click's record: this entry answers nothing"));
    }
    bool valid = true;
    Settings::slowThresholdMs(config, &valid);
    if (!valid) {
        warning(line, key, QStringLiteral("%1 is %2, not a whole number of milliseconds: the "
                                          "library uses %3")
                               .arg(quoted(field), quoted(Settings::thresholdText(config)))
                               .arg(Settings::defaultSlowThresholdMs));
    }
}

void SettingsCheck::checkPairs(int line, const QString &key, const QString &config)
{
    bool anyPair = false;
    const int warningsBefore = m_warnings;
    const QStringList parts = config.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        // Empty parts, such as after a trailing ";", are harmless.
        if (part.trimmed().isEmpty())
            continue;
        const QStringList pieces = part.split(QLatin1Char('='));
        if (pieces.size() == 1) {
            warning(line, key, QStringLiteral("part %1 has no \"=\" and is ignored").arg(quoted(part)));
            continue;
        }
        if (pieces.size() > 2) {
            warning(line, key,
                    QStringLiteral("part %1 has more than one \"=\" and is ignored").arg(quoted(part)));
            continue;
        }
        anyPair = true;
        QString field = pieces.at(0);
        if (field.contains(QLatin1Char(' '))) {
            field.remove(QLatin1Char(' '));
            warning(line, key, QStringLiteral("field name %1 holds spaces; the record gets %2")
                                   .arg(quoted(pieces.at(0)), quoted(field)));
        }
        if (field.isEmpty())
            warning(line, key, QStringLiteral("part %1 has an empty field name").arg(quoted(part)));
    }
    // A text whose every part was reported already needs no summary line.
    if (!anyPair && m_warnings == warningsBefore) {
        warning(line, key, QStringLiteral("no key=value pair: records are delivered, but with no "
                                          "fields from the settings"));
    }
}
