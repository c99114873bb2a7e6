#pragma once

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

class ITRVUserActionCurWid;
class ITRVUserLogFunction;
class TRVFrustrationDetector;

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
};
