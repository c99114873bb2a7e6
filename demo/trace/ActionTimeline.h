#pragma once

#include "TraceEventWriter.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QObject>
#include <QPointer>
#include <QString>

class ITRVUserActionLogService;

// Puts a session's actions on a timeline (a Trace Event Format file). It
// listens to what the library reports for every finished action, configured
// or not: the control manager's sendUserActionLog signal, with the action's
// begin and end times, its url and its data. Whether the action was
// delivered comes from the log sink: the service turns the same emission
// into a record and hands it to the sink before this timeline's slot runs
// (slots run in the order they were connected, and the service connects in
// init), so a record delivered for the url just before is this action's.
//
// Two tracks: the actions the library captured, and the named actions the
// host times itself. An action's own end comes before its signal returns
// when it opens a modal dialog (the time in the dialog is not the action's),
// so the actions taken in that dialog lie after it. For such an action the
// captured track also gets a span "<name> (dispatch)" from its begin until
// its signal returned, which holds them: the library delivers the outermost
// action of one input last, at once when its signal returns, after the
// records nested in it.
class ActionTimeline : public QObject
{
    Q_OBJECT
public:
    explicit ActionTimeline(QObject *parent = nullptr);
    ~ActionTimeline() override;

    // Creates the trace file; processName names the process in the viewer.
    bool open(const QString &path, const QString &processName);
    QString errorString() const { return m_error; }
    QString fileName() const { return m_writer.fileName(); }

    // Listens to the service's captured actions; call it after init.
    bool attach(ITRVUserActionLogService *service);

    // From the log sink, for every record it receives.
    void recordDelivered(const QString &url, const QString &json);

    // Around the host's startAction / finishAction; end is taken before
    // finishAction is called, and this is called after it returns.
    void namedActionStarted(const QString &name, const QDateTime &begin);
    void namedActionFinished(const QString &name, const QDateTime &end);

    // Writes the actions still open with what is known of them and ends the
    // file. Call it before the service is deleted.
    void close();

    // The text after the url's last "-" or "|", as records name actions.
    static QString actionName(const QString &url);

private slots:
    void onActionFinished(const QDateTime &beginTime, const QDateTime &endTime,
                          const QString &url, const QJsonObject &data);

private:
    struct Finished
    {
        QString url;
        QDateTime begin;
        QDateTime end;
        QDateTime reached;   // when it reached this timeline
        bool outermost;      // no action in progress at that moment
        QJsonObject args;
    };
    // The actions delivered together are written once control is back in
    // the event loop, when the last of them is known to be the outermost.
    void writeRun();
    // The record delivered for url since the last action was written, if any.
    QJsonObject takeDeliveredRecord(const QString &url, bool *delivered);
    // url, delivery and the record, for the action about to be written.
    QJsonObject deliveryArgs(const QString &url);
    void writeUnclosed();

    TraceEventWriter m_writer;
    QString m_error;
    QPointer<QObject> m_controlManager;
    int m_pid = 0;
    bool m_hasDelivered = false;
    QString m_deliveredUrl;
    QString m_deliveredJson;
    QMap<QString, QDateTime> m_namedStarts;
    QList<Finished> m_run;
    bool m_runScheduled = false;
    // Begin and end of the captured actions written since the last outermost one.
    QList<QPair<QDateTime, QDateTime>> m_sinceOutermost;
};
