/*
 * Turns finished user actions into trace events. Captured actions arrive through the control
 * manager's signal, are paired at once with the last record the sink passed in, queue up in a
 * batch, and are written by a zero-delay timer; named actions skip the queue and are written when
 * they finish. Both paths draw on the same one-record slot, so a record has to be handed over
 * before the action it belongs to. Open the file first, attach to an initialised service, and
 * close while that service still exists, because closing asks the control manager what is still in
 * progress.
 */
#include "ActionTimeline.h"

#include "ITRVUserActionLogService.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <utility>

namespace {

// Used as thread ids in the trace, which is what puts the two kinds of action on separate rows.
enum Track { capturedTrack = 1, namedTrack = 2 };

const QString kUrl = QStringLiteral("url");
const QString kTrigger = QStringLiteral("trigger");
const QString kDelivery = QStringLiteral("delivery");
const QString kRecord = QStringLiteral("record");

// Epoch milliseconds scaled up, so 1500 ms becomes 1500000 and the last three digits are always
// zero.
qint64 microseconds(const QDateTime &time)
{
    return time.toMSecsSinceEpoch() * 1000;
}

} // namespace

ActionTimeline::ActionTimeline(QObject *parent)
    : QObject(parent), m_pid(int(QCoreApplication::applicationPid()))
{
}

ActionTimeline::~ActionTimeline()
{
    close();
}

bool ActionTimeline::open(const QString &path, const QString &processName)
{
    if (!m_writer.open(path)) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, m_writer.errorString());
        return false;
    }
    m_writer.writeProcessName(m_pid, processName);
    m_writer.writeThreadName(m_pid, capturedTrack, QStringLiteral("user actions"), 1);
    m_writer.writeThreadName(m_pid, namedTrack, QStringLiteral("named actions"), 2);
    return true;
}

// A null service fails the cast and ends in the "not a QObject" error.
bool ActionTimeline::attach(ITRVUserActionLogService *service)
{
    // The service is a QObject behind its interface; the control manager is
    // reached by name through the meta-object system, as the library exports
    // nothing else.
    QObject *object = dynamic_cast<QObject *>(service);
    QObject *manager = object ? object->property("controlManager").value<QObject *>() : nullptr;
    if (!manager) {
        m_error = object ? QStringLiteral("the service has no control manager (call init first)")
                         : QStringLiteral("the service is not a QObject");
        return false;
    }
    // String-based connect, since only a plain QObject is known here. The signatures are matched
    // at run time, so a mismatch shows up as a false result, not as a build error.
    const bool connected = connect(
        manager, SIGNAL(sendUserActionLog(QDateTime,QDateTime,QString,QJsonObject)),
        this, SLOT(onActionFinished(QDateTime,QDateTime,QString,QJsonObject)));
    if (!connected) {
        m_error = QStringLiteral("the control manager reports no finished actions");
        return false;
    }
    m_controlManager = manager;
    return true;
}

// Holds one record only: a second delivery before an action claims the first replaces it.
void ActionTimeline::recordDelivered(const QString &url, const QString &json)
{
    m_hasDelivered = true;
    m_deliveredUrl = url;
    m_deliveredJson = json;
}

QJsonObject ActionTimeline::takeDeliveredRecord(const QString &url, bool *delivered)
{
    *delivered = m_hasDelivered && m_deliveredUrl == url;
    const QJsonObject record = *delivered
        ? QJsonDocument::fromJson(m_deliveredJson.toUtf8()).object()
        : QJsonObject();
    // Emptied even when the url did not match, so a leftover record can't be credited to a later
    // action with the same url.
    m_hasDelivered = false;
    m_deliveredUrl.clear();
    m_deliveredJson.clear();
    return record;
}

void ActionTimeline::onActionFinished(const QDateTime &beginTime, const QDateTime &endTime,
                                      const QString &url, const QJsonObject &data)
{
    if (!m_writer.isOpen())
        return;
    // Claimed now and not in writeRun, because by then another delivery may have overwritten the
    // slot.
    QJsonObject args = deliveryArgs(url);
    args.insert(kTrigger, data.value(QStringLiteral("fnTrigger")).toString());
    const bool outermost = !m_controlManager
        || m_controlManager->property("operationChain").toStringList().isEmpty();
    m_run.append({url, beginTime, endTime, QDateTime::currentDateTime(), outermost, args});
    if (!m_runScheduled) {
        m_runScheduled = true;
        QTimer::singleShot(0, this, &ActionTimeline::writeRun);
    }
}

void ActionTimeline::writeRun()
{
    m_runScheduled = false;
    // The batch is emptied before writing. A timer still pending after writeUnclosed has called
    // this directly then finds nothing and returns.
    const QList<Finished> run = std::exchange(m_run, {});
    for (const Finished &action : run) {
        m_writer.writeComplete(m_pid, capturedTrack, actionName(action.url),
                               microseconds(action.begin),
                               microseconds(action.end) - microseconds(action.begin), action.args);
        m_sinceOutermost.append({action.begin, action.end});
    }
    // While an outer action is still in progress, its nested actions stay in m_sinceOutermost for
    // a later run to examine.
    if (run.isEmpty() || !run.last().outermost)
        return;

    // The outermost action's span, when actions nested in it lie outside
    // its own begin and end.
    const Finished &outer = run.last();
    QDateTime spanEnd = outer.reached;
    bool holdsOthers = false;
    for (const auto &times : qAsConst(m_sinceOutermost)) {
        // Example in ms: outer runs 1000 to 1200 and arrives at 2000, a nested action runs 1500 to
        // 1800. The nested one ends after 1200, so the span covers 1000 to 2000. The outer
        // action's own entry never passes, as its end is not later than itself.
        if (times.first >= outer.begin && times.second > outer.end) {
            holdsOthers = true;
            spanEnd = qMax(spanEnd, times.second);
        }
    }
    m_sinceOutermost.clear();
    if (!holdsOthers)
        return;
    m_writer.writeComplete(
        m_pid, capturedTrack, actionName(outer.url) + QStringLiteral(" (dispatch)"),
        microseconds(outer.begin), microseconds(spanEnd) - microseconds(outer.begin),
        QJsonObject{{kUrl, outer.url},
                    {QStringLiteral("span"),
                     QStringLiteral("from the action's begin until its signal returned, with the "
                                    "actions nested in it; the action's own end came when it "
                                    "showed a modal window")}});
}

void ActionTimeline::namedActionStarted(const QString &name, const QDateTime &begin)
{
    // Starting a name again before it finishes replaces the earlier begin time.
    m_namedStarts.insert(name, begin);
}

void ActionTimeline::namedActionFinished(const QString &name, const QDateTime &end)
{
    // Like the library: a finish without a start is no action.
    const auto start = m_namedStarts.find(name);
    if (start == m_namedStarts.end())
        return;
    // Copied out before the erase, which invalidates the iterator.
    const QDateTime begin = start.value();
    m_namedStarts.erase(start);
    QJsonObject args = deliveryArgs(name);
    args.insert(kTrigger, QStringLiteral("startAction/finishAction"));
    m_writer.writeComplete(m_pid, namedTrack, name, microseconds(begin),
                           microseconds(end) - microseconds(begin), args);
}

QJsonObject ActionTimeline::deliveryArgs(const QString &url)
{
    bool delivered = false;
    const QJsonObject record = takeDeliveredRecord(url, &delivered);
    QJsonObject args{{kUrl, url},
                     {kDelivery, delivered ? QStringLiteral("delivered")
                                           : QStringLiteral("dropped as unconfigured")}};
    if (delivered)
        args.insert(kRecord, record);
    return args;
}

void ActionTimeline::writeUnclosed()
{
    // Queued actions must go out now: their timer would fire after the file is closed, when the
    // writer ignores events.
    writeRun();
    const QDateTime now = QDateTime::currentDateTime();
    for (auto it = m_namedStarts.constBegin(); it != m_namedStarts.constEnd(); ++it) {
        m_writer.writeComplete(
            m_pid, namedTrack, it.key(), microseconds(it.value()),
            microseconds(now) - microseconds(it.value()),
            QJsonObject{{kUrl, it.key()},
                        {kTrigger, QStringLiteral("startAction/finishAction")},
                        {kDelivery, QStringLiteral("unclosed: not finished at exit")}});
    }
    m_namedStarts.clear();

    // Captured actions still in progress: the library keeps their begin
    // times to itself, so they are marked at the moment of exit.
    const QStringList open = m_controlManager
        ? m_controlManager->property("operationChain").toStringList()
        : QStringList();
    for (const QString &step : open) {
        // The zero length is raised to 1 microsecond by the writer.
        m_writer.writeComplete(
            m_pid, capturedTrack, actionName(step), microseconds(now), 0,
            QJsonObject{{kUrl, step},
                        {kDelivery, QStringLiteral("unclosed: in progress at exit, "
                                                   "begin time not known")}});
    }
}

void ActionTimeline::close()
{
    // Makes a second call harmless, such as the destructor's after an explicit close.
    if (!m_writer.isOpen())
        return;
    writeUnclosed();
    m_writer.close();
    if (m_controlManager)
        disconnect(m_controlManager, nullptr, this, nullptr);
    m_controlManager = nullptr;
}

QString ActionTimeline::actionName(const QString &url)
{
    // For "--QPushButton-Save" the last separator is at 13, giving "Save". With no separator both
    // searches return -1, so the whole url is kept.
    const int separator = qMax(url.lastIndexOf(QLatin1Char('-')), url.lastIndexOf(QLatin1Char('|')));
    return url.mid(separator + 1);
}
