#pragma once

#include "TRVCaptureExclusion.h"
#include "TRVControlLocator.h"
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
class TRVFrustrationDetector;
class TRVUserLogBaseControlHelper;

// The actions in progress and what names them: the steps of the running
// actions (outermost first), the records queued at each level until their
// outermost action ends, the current work window and function object that
// locations and plugin data come from, and the hand-over of finished
// records. Helpers and data managers are handed this chain and write into
// it; the control manager owns it and only tells it about windows. Data
// flows one way: input -> helper -> chain -> delivery.
class TRVOperationChain : public QObject
{
    Q_OBJECT
public:
    explicit TRVOperationChain(QObject *parent = nullptr);

    // An action pushes its step when it begins, queues its record and pops
    // its step when it ends; nested records are delivered innermost first
    // when their enclosing action ends.
    void pushStep(const QString &step);
    void queueAction(TRVUserLogRecord record);
    void popStep(const QString &step);
    // The run of latest records caused by the same input ends at time.
    static void closeBurst(QList<TRVUserLogRecord> &records, const QDateTime &time);
    // A modal window opened above the running actions: the records of the
    // innermost level stop their clocks now.
    void closeInnermostBurst(const QDateTime &time);

    // Step location of a control with the given caption.
    QString controlLocation(QObject *control, const QString &caption) const;
    // The chain location of the actions in progress.
    QString chainLocation() const;

    // The host's current work window and function object, as the control
    // manager sees them activated, shown, left and destroyed.
    void setCurrentWorkWindow(QObject *obj, ITRVUserActionCurWid *window);
    void leaveWorkWindow(QObject *obj);
    void refreshWindowData();
    void setFunctionObject(QObject *obj, ITRVUserLogFunction *function);
    ITRVUserActionCurWid *currentWorkWindow() const;
    ITRVUserLogFunction *functionObject() const;
    // A copy of the last window data read from the current work window.
    QJsonObject currentWindowData() const { return m_cachedWindowData; }
    // Delivery-time enrichment by the current function object's plugin.
    void dispatchLogData(const QString &location, QJsonObject &json);

    // Hands out a record made whole elsewhere (a dead or rage click's, a
    // slow command's) at once, without queueing it.
    void deliver(const TRVUserLogRecord &record);
    // Told of every record once it has been handed out; null: nobody.
    void setDeliveryWatcher(TRVFrustrationDetector *watcher) { m_deliveryWatcher = watcher; }

    // Whether a finished record is being handed out. The receivers run host
    // code (the log sink) while capture frames are on the stack.
    bool isDelivering() const { return m_deliveryDepth > 0; }

    // Capture on or off (the service's setEnabled, through the control
    // manager). Off: the queue still drains, but no plugin reads a record,
    // none is delivered and no line is printed.
    void setCapturing(bool capturing) { m_capturing = capturing; }
    bool isCapturing() const { return m_capturing; }

    // The helpers act on one input event between these two calls (the
    // control manager makes them): the triggers they take share one clock
    // reading and one test of the capture mark. Nested events have their
    // own; end takes the state the matching begin returned.
    bool beginInputDispatch(const QObject *receiver, int type, ulong timestamp)
    {
        const bool outer = m_dispatchingInput;
        m_dispatchingInput = true;
        // A mouse press or release that the receiver's child left to it: Qt
        // passes a copy with the same type and window-system time to the
        // parent widget, and its stage shares the child's clock reading.
        const bool passedOn = m_inputTimeRead && type == m_inputType && timestamp == m_inputStamp
            && receiver && receiver == m_inputNextStage;
        if (!passedOn)
            m_inputTimeRead = false;
        m_inputType = type;
        m_inputStamp = timestamp;
        m_inputNextStage = receiver && receiver->isWidgetType() ? receiver->parent() : nullptr;
        m_exclusionObject = nullptr;
        return outer;
    }
    // Whether some helper is acting on an input event (a delivery inside it
    // counts as well).
    bool isDispatchingInput() const { return m_dispatchingInput || m_deliveryDepth > 0; }
    void endInputDispatch(bool outer)
    {
        m_dispatchingInput = outer;
        m_exclusionObject = nullptr;
    }
    // Milliseconds since the epoch for a trigger taken now.
    qint64 inputMSecs()
    {
        if (!sharesInputState())
            return QDateTime::currentMSecsSinceEpoch();
        if (!m_inputTimeRead) {
            m_inputMSecs = QDateTime::currentMSecsSinceEpoch();
            m_inputTimeRead = true;
        }
        return m_inputMSecs;
    }
    // Whether control carries the capture mark (TRVCaptureExclusion).
    bool isExcludedNow(const QObject *control)
    {
        if (!sharesInputState())
            return TRVCaptureExclusion::isExcluded(control);
        if (control != m_exclusionObject) {
            m_exclusionAnswer = TRVCaptureExclusion::isExcluded(control);
            m_exclusionObject = control;
        }
        return m_exclusionAnswer;
    }

    // The helpers whose data managers may hold a trigger, each once: a new
    // press asks only them whether their trigger went stale.
    void notePendingTriggers(TRVUserLogBaseControlHelper *helper) { m_pendingHelpers.append(helper); }
    void forgetPendingTriggers(TRVUserLogBaseControlHelper *helper) { m_pendingHelpers.removeAll(helper); }
    QVector<TRVUserLogBaseControlHelper *> &pendingHelpers() { return m_pendingHelpers; }

    const QList<TRVContainerEntry> &containerList() const { return m_containerList; }
    const QStringList &operationChain() const { return m_operationChain; }
    const QMap<int, QList<TRVUserLogRecord>> &pendingRecords() const { return m_pendingRecords; }

signals:
    void sendUserActionLog(const QDateTime &beginTime, const QDateTime &endTime,
                           const QString &url, const QJsonObject &json);

private slots:
    void doDestroyedCurWid(QObject *obj);
    void doFunctionCurWid(QObject *obj);

private:
    void fillContainerList();
    // Not while a record is handed out: the receivers are host code, which
    // may run an event loop whose inputs are others.
    // (deliver() clears the dispatch flag while the receivers run.)
    bool sharesInputState() const { return m_dispatchingInput; }

    // The host windows are held with their QObject so that connections and
    // comparisons use the complete object; the guard backs up the slots.
    QPointer<QObject> m_curWidObject;
    QPointer<QObject> m_functionObject;
    QJsonObject m_cachedWindowData;
    QList<TRVContainerEntry> m_containerList;
    QStringList m_operationChain;
    QMap<int, QList<TRVUserLogRecord>> m_pendingRecords;
    int m_deliveryDepth = 0;
    TRVFrustrationDetector *m_deliveryWatcher = nullptr;
    bool m_capturing = true;
    bool m_dispatchingInput = false;
    bool m_inputTimeRead = false;
    qint64 m_inputMSecs = 0;
    // The mouse event whose stage read the clock last, and where Qt passes
    // it on when its receiver leaves it.
    int m_inputType = 0;
    ulong m_inputStamp = 0;
    const QObject *m_inputNextStage = nullptr;
    const QObject *m_exclusionObject = nullptr;
    bool m_exclusionAnswer = false;
    QVector<TRVUserLogBaseControlHelper *> m_pendingHelpers;
};
