#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class ITRVUserLogSink;

// Base of the service: the settings read from the host's settings file, the
// host's log sink, and the pipeline that turns one action into one delivered
// record (look up the configuration, build the JSON object, let the subclass
// see it, hand it to the sink). Every step is virtual so the service can
// refine it.
class PMXUserActionLogService : public QObject
{
    Q_OBJECT
public:
    explicit PMXUserActionLogService(ITRVUserLogSink *logSink);
    ~PMXUserActionLogService() override;

    // Replaces the settings from a UTF-8 JSON file. A missing file or one that
    // is not a JSON object gives empty settings; a file that exists but cannot
    // be opened leaves the settings as they were. Returns what is wrong with
    // the file when the library can deliver nothing with it, in the words of
    // `userlog-settings check` (its first error), or an empty text.
    QString loadSettings(const QString &path);

    // Looks up the configuration of url and, when there is one, builds the
    // record and hands it to the log sink as compact JSON.
    void deliverLog(const QString &url, const QJsonObject &data);

    // Configuration text stored under exactly this key; empty when absent.
    virtual QString configValue(const QString &key) const;
    virtual QJsonObject buildRecord(const QString &url, const QString &config,
                                    const QJsonObject &data);
    virtual QJsonObject baseRecord();
    virtual QJsonValue convertValue(const QString &key, QJsonValue value);
    // Last look at every finished record before it goes to the log sink.
    virtual void recordBuilt(const QString &url, const QJsonObject &record);

protected:
    // Whether the settings have this key at all, whatever its value.
    bool hasSetting(const QString &key) const;
    QStringList settingKeys() const;

private:
    QHash<QString, QVariant> m_settings;
    ITRVUserLogSink *m_logSink;
};
