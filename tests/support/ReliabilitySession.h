#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ITRVUserLogSink;
class TRVControlManager;
class TRVUserActionLog;

// The library installed as a host installs it, with a log sink of the test's
// own. The settings file lists the given locations, each with the text
// "UserLogCostType=<location>" unless extraSettings has one for it.
class ReliabilitySession
{
public:
    ReliabilitySession(ITRVUserLogSink *sink, const QStringList &locations,
                       const QJsonObject &extraSettings = QJsonObject());
    // Deletes the service unless the test has deleted it already.
    ~ReliabilitySession();
    ReliabilitySession(const ReliabilitySession &) = delete;
    ReliabilitySession &operator=(const ReliabilitySession &) = delete;

    // Null once the service has been deleted, by whoever deleted it.
    TRVUserActionLog *service() const;
    TRVControlManager *manager() const;
    QString settingsPath() const { return m_settingsPath; }

    // Whether nothing is left in flight: no step on the chain, no record
    // waiting on any level, no emission frame open.
    bool idle() const;

private:
    QTemporaryDir m_dir;
    QString m_settingsPath;
    QPointer<TRVUserActionLog> m_service;
};
