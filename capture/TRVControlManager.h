#pragma once

#include "TRVCaptureExclusion.h"
#include "TRVControlLocator.h"
#include "TRVUserInputTracker.h"
#include "TRVUserLogRecord.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class ITRVUserActionCurWid;
class ITRVUserLogFunction;
class TRVUserLogBaseControlHelper;

// Hub of the capture engine: the application event filter, the control
// helpers, the signal hook, the current work window and function object, the
// operation chain and the pending records.
class TRVControlManager : public QObject
{
    Q_OBJECT
    // The steps of the actions in progress, outermost first; read by the
    // project's trace writer at exit, through the meta-object system.
    Q_PROPERTY(QStringList operationChain READ operationChain)
public:
    explicit TRVControlManager(QObject *parent = nullptr);
    // Removes the hook and the event filter, then deletes this manager's
    // helpers. Records not yet delivered are dropped.
    ~TRVControlManager() override;

    // Stops capture at once: removes the signal hook and the event filter
    // and takes the helpers out of the process-wide list, but keeps them.
    // For an owner that cannot delete the manager yet; the destructor does
    // the same first, once.
    void shutDown();
    // Whether a finished record is being handed out. The receivers run host
    // code (the log sink) while this manager's frames are on the stack.
    bool isDelivering() const { return m_deliveryDepth > 0; }

    // Capture on or off (the service's setEnabled). Off: no input is taken
    // as a trigger, no record is made or delivered and nothing is printed;
    // the watched widgets and the work window are still followed, so that
    // capture goes on where it was once switched on again. Either switch
    // drops the pending triggers: capture starts from the next input.
    void setCapturing(bool capturing);
    bool isCapturing() const { return m_capturing; }

    // Installs the event filter, creates the helpers, fills the container
    // list and installs the signal hook; returns whether the hook is in.
    bool setUp();
    // Appends a helper after the fixed ones; the manager owns it.
    void addHelper(TRVUserLogBaseControlHelper *helper);

    // The application-wide filter. Never consumes an event. Events of a type
    // that neither this manager nor any of its helpers acts on leave after
    // one table test.
    bool eventFilter(QObject *obj, QEvent *event) override;
    // A helper joined or left the process-wide list or changed its claims:
    // every manager's event table is rebuilt at its next event.
    static void helpersChanged();

    // A copy of the last window data read from the current work window.
    QJsonObject currentWindowData() const;
    // Delivery-time enrichment by the current function object's plugin.
    void dispatchLogData(const QString &location, QJsonObject &json);

    // Step location of a control with the given caption.
    QString controlLocation(QObject *control, const QString &caption) const;
    // The chain location of the actions in progress.
    QString chainLocation() const;

    // The action queue: an action pushes its step when it begins, queues its
    // record and pops its step when it ends.
    void pushStep(const QString &step);
    void queueAction(TRVUserLogRecord record);
    void popStep(const QString &step);
    // The run of latest records caused by the same input ends at time.
    static void closeBurst(QList<TRVUserLogRecord> &records, const QDateTime &time);

    // Milliseconds since the epoch for a trigger taken now: while the helpers
    // act on one input event, the clock is read once for all of them.
    qint64 inputMSecs()
    {
        if (!m_dispatchingInput)
            return QDateTime::currentMSecsSinceEpoch();
        if (!m_inputTimeRead) {
            m_inputMSecs = QDateTime::currentMSecsSinceEpoch();
            m_inputTimeRead = true;
        }
        return m_inputMSecs;
    }

    // Whether control carries the capture mark (TRVCaptureExclusion). While
    // the helpers act on one input event, the answer for the object they all
    // take as trigger is found once.
    bool isExcludedNow(const QObject *control)
    {
        if (!m_dispatchingInput)
            return TRVCaptureExclusion::isExcluded(control);
        if (control != m_exclusionObject) {
            m_exclusionAnswer = TRVCaptureExclusion::isExcluded(control);
            m_exclusionObject = control;
        }
        return m_exclusionAnswer;
    }

    // A helper's data managers may hold a trigger now / the helper goes.
    void notePendingTriggers(TRVUserLogBaseControlHelper *helper) { m_pendingHelpers.append(helper); }
    void forgetPendingTriggers(TRVUserLogBaseControlHelper *helper) { m_pendingHelpers.removeAll(helper); }

    // The user's presses as seen so far (for the helpers' key releases).
    const TRVUserInputTracker &userInput() const { return m_userInput; }

    ITRVUserActionCurWid *currentWorkWindow() const;
    ITRVUserLogFunction *functionObject() const;
    const QList<TRVContainerEntry> &containerList() const { return m_containerList; }
    const QStringList &operationChain() const { return m_operationChain; }
    const QMap<int, QList<TRVUserLogRecord>> &pendingRecords() const { return m_pendingRecords; }
    const QList<TRVUserLogBaseControlHelper *> &helpers() const { return m_helpers; }

signals:
    void sendUserActionLog(const QDateTime &beginTime, const QDateTime &endTime,
                           const QString &url, const QJsonObject &json);

public slots:
    void doDestroyedCurWid(QObject *obj);
    void doFunctionCurWid(QObject *obj);

private:
    bool filterEvent(QObject *obj, QEvent *event);
    void filterInput(QObject *obj, QEvent *event);
    void dispatchToHelpers(QObject *obj, QEvent *event, int type);
    void fillContainerList();
    void onShow(QObject *obj);
    static bool endsRunningActions(QObject *obj);
    void setCurrentWorkWindow(QObject *obj, ITRVUserActionCurWid *window);
    void setFunctionObject(QObject *obj, ITRVUserLogFunction *function);
    void deliver(const TRVUserLogRecord &record);
    void onUserInput(QObject *obj, QEvent *event)
    {
        if (const QObject *target = m_userInput.notePress(obj, event))
            dropStaleTriggers(target);
    }
    void dropStaleTriggers(const QObject *target);

    // The host windows are held with their QObject so that connections and
    // comparisons use the complete object; the guard backs up the slots.
    ITRVUserActionCurWid *m_curWid = nullptr;
    QPointer<QObject> m_curWidObject;
    QList<TRVContainerEntry> m_containerList;
    QStringList m_operationChain;
    QMap<int, QList<TRVUserLogRecord>> m_pendingRecords;
    QJsonObject m_cachedWindowData;
    ITRVUserLogFunction *m_function = nullptr;
    QPointer<QObject> m_functionObject;

    // This manager's helpers, also in the process-wide helper list.
    QList<TRVUserLogBaseControlHelper *> m_helpers;
    bool m_filterInstalled = false;
    bool m_shutDown = false;
    bool m_capturing = true;
    // Inside the helpers' onApplicationEvent for one event; its clock reading.
    bool m_dispatchingInput = false;
    bool m_inputTimeRead = false;
    qint64 m_inputMSecs = 0;
    int m_dispatchDepth = 0;   // helpers acting on events, nested
    // The helpers whose data managers may hold a trigger, each once.
    QVector<TRVUserLogBaseControlHelper *> m_pendingHelpers;
    const QObject *m_exclusionObject = nullptr;   // asked in this dispatch
    bool m_exclusionAnswer = false;
    int m_deliveryDepth = 0;
    TRVUserInputTracker m_userInput;

    // The event types some helper's onApplicationEvent acts on (below 256,
    // and whether any higher one), rebuilt when the helpers change.
    void refreshApplicationEventTypes();
    bool someHelperTakes(int type) const
    {
        if (type < 0 || type >= 256)
            return m_highApplicationEventTypes;
        return m_applicationEventTypes[type / 64] & (quint64(1) << (type % 64));
    }
    quint64 m_applicationEventTypes[4] = {};
    bool m_highApplicationEventTypes = false;
    // For each type below 256, the helpers that act on it, in the helpers'
    // order; the last entry: the helpers that act on some higher type.
    QVector<TRVUserLogBaseControlHelper *> m_helpersByType[257];
    quint64 m_applicationEventGeneration = ~quint64(0);

    // One byte for every event type (QEvent keeps its type in 16 bits):
    // non-zero when this manager or one of its helpers acts on the type. The
    // filter's first and usually only test, a single load. All set while
    // stale, so that the next event of any type reaches the refresh.
    static constexpr int eventTypeCount = 65536;
    // The byte of an input type (press, release, key, shortcut) some helper
    // takes, once the table is up to date: the filter's lean input path.
    static constexpr quint8 inputRoute = 2;
    void markEventTypesStale();
    void fillEventTypes();
    quint8 m_filteredEventTypes[eventTypeCount];
};
