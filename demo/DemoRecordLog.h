#pragma once

#include "ITRVUserLogSink.h"

#include <QFile>
#include <QMutex>
#include <QString>
#include <QStringList>

class ActionTimeline;

// The demo's log sink and bookkeeping. It prints every record the library
// hands over, and counts the actions the library captured: the library writes
// one "userlog.delivery" debug line for every action it finishes, delivered
// or not, so a message handler on that category sees them all without any
// access to the library's internals. Named actions that the host reports
// itself (finishAction) produce no such line; the host counts those.
class DemoRecordLog : public ITRVUserLogSink
{
public:
    DemoRecordLog();
    virtual ~DemoRecordLog();

    // Also writes each record as one JSON line {"url":…,"record":{…}}.
    bool setRecordsFile(const QString &path);
    // Library debug lines other than the delivery line go to stderr only then.
    void setVerbose(bool verbose) { m_verbose = verbose; }
    // Tells the trace of the session which actions were delivered.
    void setTimeline(ActionTimeline *timeline) { m_timeline = timeline; }

    void installMessageHandler();
    void removeMessageHandler();

    void writeLog(const QString &url, const QString &text) override;
    void countNamedAction(const QString &name);

    int captured() const;
    int delivered() const;
    // Captured urls that no settings entry answered, in capture order.
    QStringList dropped() const;

private:
    static void handleMessage(QtMsgType type, const QMessageLogContext &context,
                              const QString &message);
    void countDeliveryLine(const QString &message);

    static DemoRecordLog *s_instance;
    static QtMessageHandler s_previousHandler;

    mutable QMutex m_mutex;
    QStringList m_captured;
    QStringList m_delivered;
    QFile m_recordsFile;
    bool m_verbose = false;
    ActionTimeline *m_timeline = nullptr;
};
