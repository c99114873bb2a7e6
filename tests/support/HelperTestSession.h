#pragma once

#include "TestLogSink.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TRVControlManager;
class TRVUserActionLog;

// The library installed as a host installs it: a service with a log sink,
// initialised with a settings file that lists the locations to deliver.
// Every location listed gets the configuration "UserLogCostType=<location>"
// unless a text of its own is given, so a record shows which entry matched.
class HelperTestSession
{
public:
    // What the control manager emitted, before the service looked it up.
    struct Emitted
    {
        QDateTime begin;
        QDateTime end;
        QString url;
        QJsonObject data;
    };

    explicit HelperTestSession(const QStringList &locations,
                               const QJsonObject &extraSettings = QJsonObject());
    ~HelperTestSession();
    HelperTestSession(const HelperTestSession &) = delete;
    HelperTestSession &operator=(const HelperTestSession &) = delete;

    TRVUserActionLog *service() const { return m_service; }
    TRVControlManager *manager() const;

    // The urls the log sink received, in order.
    QStringList urls() const;
    // The record of the sink's call with that url; empty when there is none.
    QJsonObject record(const QString &url) const;
    int count(const QString &url) const;

    // Urls of every emission of the control manager, configured or not.
    QStringList emittedUrls() const;
    // Emissions of the control manager with that url (delivered or not).
    QList<Emitted> emittedFor(const QString &url) const;

    TestLogSink sink;
    QList<Emitted> emitted;

private:
    QTemporaryDir m_dir;
    TRVUserActionLog *m_service = nullptr;
};
