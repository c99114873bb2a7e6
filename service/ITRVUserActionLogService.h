#pragma once

// Public interface of the user-action log library. A host includes this
// header, loads the library, resolves getUserActionLogService and talks to the
// returned service only through this interface.

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class ITRVProjectDatabase;

class ITRVUserActionLogService
{
public:
    // Destroys the whole service: capture stops, pending records are dropped.
    virtual ~ITRVUserActionLogService() = default;

    virtual void init(const QString &settingsFile) = 0;
    virtual void startAction(const QString &name) = 0;
    virtual void finishAction(const QString &name, QJsonObject data) = 0;
    virtual void setUserInfo(const QString &account, const QString &userId,
                             const QString &clientKey) = 0;
    virtual void setKeyInfo(const QString &keyNumber, const QString &hardwareId) = 0;
    // The service owns the database it holds and deletes it when replaced.
    virtual void setProjectDatabase(ITRVProjectDatabase *database) = 0;
    virtual void setCommonValue(const QString &key, const QString &value) = 0;
    // Adds "actionName", "trigertime" and "duration" to data in place.
    virtual void recordAction(const QDateTime &beginTime, const QDateTime &endTime,
                              const QString &url, QJsonObject &data) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setLocalLogFile(const QString &path) = 0;
    virtual void setRecordLevel(int level) = 0;
    virtual void setProductList(const QStringList &items) = 0;
};

// The library's only export. logSink points to the host's log sink object
// (an ITRVUserLogSink); an empty name gives null.
extern "C" {
#if defined(_WIN32)
#  if defined(TRV_USERLOG_BUILDING_LIBRARY)
__declspec(dllexport)
#  else
__declspec(dllimport)
#  endif
#else
__attribute__((visibility("default")))
#endif
ITRVUserActionLogService *getUserActionLogService(void *logSink, QString name);
}

// The type a host resolves the export as.
using TRVGetUserActionLogServiceFunction = ITRVUserActionLogService *(*)(void *, QString);
