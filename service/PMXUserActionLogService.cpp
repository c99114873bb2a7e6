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

void PMXUserActionLogService::loadSettings(const QString &path)
{
    QString text;
    if (QFile::exists(path)) {
        QFile file(path);
        // Unreadable: keep what we have rather than wiping a good configuration.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        QTextStream stream(&file);
        // Also strips a leading byte-order mark; invalid bytes become U+FFFD.
        TRVQtCompat::setUtf8(stream);
        text = stream.readAll();
    }
    // Anything that is not a JSON object counts as an empty one.
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    m_settings = object.toVariantHash();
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
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        record.insert(it.key(), convertValue(it.key(), it.value()));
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
