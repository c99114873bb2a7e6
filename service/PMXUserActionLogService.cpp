#include "PMXUserActionLogService.h"

#include "ITRVUserLogSink.h"
#include "TRVQtCompat.h"
#include "TRVUserLogLogging.h"

#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

PMXUserActionLogService::PMXUserActionLogService(ITRVUserLogSink *logSink)
    : QObject(nullptr), m_logSink(logSink)
{
}

PMXUserActionLogService::~PMXUserActionLogService()
{
    m_logSink = nullptr;
}

QString PMXUserActionLogService::loadSettings(const QString &path)
{
    const QString nothing = QStringLiteral("the library delivers no record with this file");
    QString text;
    QString problem;
    if (QFile::exists(path)) {
        QFile file(path);
        // Unreadable: keep what we have rather than wiping a good configuration.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QStringLiteral("cannot be opened for reading: ") + nothing;
        QTextStream stream(&file);
        // Also strips a leading byte-order mark; invalid bytes become U+FFFD.
        TRVQtCompat::setUtf8(stream);
        text = stream.readAll();
    } else {
        problem = path.isEmpty() ? QStringLiteral("no settings file given: ") + nothing
                                 : QStringLiteral("no such file: ") + nothing;
    }
    // Anything that is not a JSON object counts as an empty one.
    const QByteArray utf8 = text.toUtf8();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &parseError);
    m_settings = document.object().toVariantHash();
    if (!problem.isEmpty())
        return problem;
    if (parseError.error != QJsonParseError::NoError) {
        // Where, as the settings tool counts: lines, and characters in the line.
        const QByteArray before = utf8.left(parseError.offset);
        const int lineStart = before.lastIndexOf('\n') + 1;
        return QStringLiteral("%1:%2: not valid JSON (%3): the library reads it as empty settings; %4")
            .arg(before.count('\n') + 1)
            .arg(QString::fromUtf8(before.mid(lineStart)).size() + 1)
            .arg(parseError.errorString(), nothing);
    }
    if (!document.isObject())
        return QStringLiteral("the top level is %1, not an object: the library reads it as empty "
                              "settings; %2")
            .arg(document.isArray() ? QStringLiteral("an array") : QStringLiteral("not an object"),
                 nothing);
    for (auto it = m_settings.constBegin(); it != m_settings.constEnd(); ++it) {
        if (!it.value().toString().isEmpty())
            return QString();
    }
    return QStringLiteral("no entry has configuration text: ") + nothing;
}

QString PMXUserActionLogService::configValue(const QString &key) const
{
    // Non-string values give their QVariant text: a number its decimal form,
    // an array or object nothing.
    return m_settings.value(key).toString();
}

bool PMXUserActionLogService::hasSetting(const QString &key) const
{
    return m_settings.contains(key);
}

QStringList PMXUserActionLogService::settingKeys() const
{
    return m_settings.keys();
}

QJsonObject PMXUserActionLogService::buildRecord(const QString &url, const QString &config,
                                                 const QJsonObject &data)
{
    Q_UNUSED(url)
    Q_UNUSED(config)
    QJsonObject record = baseRecord();
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        // The key's text is made from the object's storage at each call of
        // key(): once is enough.
        const QString key = it.key();
        record.insert(key, convertValue(key, it.value()));
    }
    return record;
}

QJsonObject PMXUserActionLogService::baseRecord()
{
    return QJsonObject();
}

QJsonValue PMXUserActionLogService::convertValue(const QString &key, QJsonValue value)
{
    Q_UNUSED(key)
    return value;
}

void PMXUserActionLogService::recordBuilt(const QString &url, const QJsonObject &record)
{
    Q_UNUSED(url)
    Q_UNUSED(record)
}

void PMXUserActionLogService::deliverLog(const QString &url, const QJsonObject &data)
{
    const QString config = configValue(url);
    // Only configured locations are logged; the rest are dropped quietly.
    if (config.isEmpty())
        return;
    const QJsonObject record = buildRecord(url, config, data);
    const QString text = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
    recordBuilt(url, record);
    if (!m_logSink) {
        TRVUserLogLogging::error(QStringLiteral("no log sink, record not delivered: ") + url);
        return;
    }
    m_logSink->writeLog(url, text);
}
