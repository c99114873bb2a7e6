#pragma once

#include "ITRVUserActionLogService.h"
#include "PMXUserActionLogService.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

class ITRVProjectDatabase;
class ITRVUserLogSink;
class TRVControlManager;

// The service behind ITRVUserActionLogService. It owns the control manager
// that captures user actions, receives each finished action through
// onControlLogAction and turns it into a log record enriched with the user,
// product and project context the host hands in.
class TRVUserActionLog : public PMXUserActionLogService, public ITRVUserActionLogService
{
    Q_OBJECT
    // For the project's own tools (the trace writer): the control manager,
    // whose sendUserActionLog signal reports every finished action with its
    // begin and end times, delivered or not. Read through the meta-object
    // system only, so the exported interface stays as it is. Null until init.
    Q_PROPERTY(QObject *controlManager READ controlManagerObject)
public:
    explicit TRVUserActionLog(ITRVUserLogSink *logSink);
    ~TRVUserActionLog() override;

    // ITRVUserActionLogService
    void init(const QString &settingsFile) override;
    void startAction(const QString &name) override;
    void finishAction(const QString &name, QJsonObject data) override;
    void setUserInfo(const QString &account, const QString &userId,
                     const QString &clientKey) override;
    void setKeyInfo(const QString &keyNumber, const QString &hardwareId) override;
    void setProjectDatabase(ITRVProjectDatabase *database) override;
    void setCommonValue(const QString &key, const QString &value) override;
    void recordAction(const QDateTime &beginTime, const QDateTime &endTime,
                      const QString &url, QJsonObject &data) override;
    void setEnabled(bool enabled) override;
    void setLocalLogFile(const QString &path) override;
    void setRecordLevel(int level) override;
    void setProductList(const QStringList &items) override;

    // PMXUserActionLogService
    QString configValue(const QString &key) const override;
    QJsonObject buildRecord(const QString &url, const QString &config,
                            const QJsonObject &data) override;
    QJsonObject baseRecord() override;
    QJsonValue convertValue(const QString &key, QJsonValue value) override;
    void recordBuilt(const QString &url, const QJsonObject &record) override;

    // Null until init.
    TRVControlManager *controlManager() const { return m_controlManager; }
    QObject *controlManagerObject() const;

public slots:
    void onControlLogAction(const QDateTime &beginTime, const QDateTime &endTime,
                            const QString &url, QJsonObject json);

private:
    void configureFrustrationRecords();
    QString applyPcodeRule(const QString &key, const QString &text) const;
    void refreshProjectFields();

    TRVControlManager *m_controlManager = nullptr;
    ITRVProjectDatabase *m_projectDatabase = nullptr;
    QJsonObject m_commonFields;
    bool m_enabled = true;
    QHash<QString, int> m_projectEventCodes;
    QMap<QString, QDateTime> m_actionStarts;
    QString m_localLogFile;
    bool m_recordingPermitted = true;
    // Undefined for the host until setProductList; zero here.
    int m_trvProductId = 0;
    int m_mvyProductId = 0;
    int m_wytProductId = 0;
    int m_rkfProductId = 0;
};
