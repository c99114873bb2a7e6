#pragma once

#include "TRVCaptureExclusion.h"
#include "TRVOperationChain.h"
#include "TRVUserInputTracker.h"
#include "TRVUserLogRecord.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <limits>
class TRVUserLogBaseControlHelper;

// Opens an action record when a claimed signal follows a matching trigger
// input and closes it when the signal's dispatch returns.
class TRVUserLogDataManager : public QObject
{
    Q_OBJECT
public:
    TRVUserLogDataManager(TRVOperationChain *chain, TRVUserLogBaseControlHelper *helper);
    ~TRVUserLogDataManager() override;

    // Pops the last record's step and forgets the record.
    virtual void endLastAction();
    // Whether this data manager takes part in signals of that class. Base: all.
    virtual bool acceptsSignal(const QMetaObject *metaObject);
    // Base: the owning helper's rule.
    virtual bool isTriggerOf(QObject *trigger, QObject *sender);

    // Remembers the control that received a trigger input, and when. Called
    // at every input the helpers act on: no connection is made, and the time
    // is kept as a clock reading, turned into a QDateTime only when a record
    // takes it.
    void setTrigger(QObject *control, const QString &kind);
    // Before a claimed signal: opens a record when the pending trigger caused
    // it, and consumes the trigger in every case.
    void beginAction(QObject *sender, bool *recorded, const QVariant &hint);
    // After a claimed signal: closes and queues the last record if one was
    // opened for this emission.
    void endAction(QObject *sender, bool recorded);
    // A modal window was shown: the last open record's timing ends now.
    void closeOpenAction();
    // The user pressed target: a pending trigger elsewhere is stale, since
    // what its control does after this input is not the user's doing.
    void dropTriggerUnlessWithin(const QObject *target);
    // Whether a trigger is pending (cheap: the guard's test alone).
    bool hasPendingTrigger() const { return !m_trigger.isNull(); }

    QObject *trigger() const { return liveTrigger(); }
    QString triggerKind() const { return m_triggerKind; }
    // When the last trigger input on a control happened (also after it was
    // consumed); null before the first.
    QDateTime triggerTime() const;
    const QList<TRVUserLogRecord> &records() const { return m_records; }
    TRVOperationChain *chain() const { return m_chain; }
    TRVUserLogBaseControlHelper *helper() const { return m_helper; }

protected:
    QList<TRVUserLogRecord> &mutableRecords() { return m_records; }

    // What setTrigger takes from an input on control: control itself, or
    // null (a marked part, capture off, a window), with the clock reading;
    // false for a widget window's stage, which takes nothing.
    static bool screenTrigger(QObject *&control, TRVOperationChain *chain, qint64 *msecs)
    {
        // An input inside a part the host keeps out of capture is no trigger,
        // and it still replaces the pending one: a later signal is not taken for
        // the effect of an earlier input. While capture is off nothing is taken.
        // A platform window is no data manager's trigger: it emits no claimed
        // signal and is no dialog's descendant.
        if (control && control->isWindowType()) {
            // A widget window's stage of an input: Qt hands the input on at once
            // to a widget of that window, whose stage replaces the trigger.
            if (TRVUserInputTracker::isWidgetWindow(control))
                return false;
            control = nullptr;
        }
        if (control
            && ((chain && !chain->isCapturing())
                || (chain ? chain->isExcludedNow(control) : TRVCaptureExclusion::isExcluded(control))))
            control = nullptr;
        // The time matters only with a control (a record takes it from there).
        *msecs = 0;
        if (control)
            *msecs = chain ? chain->inputMSecs() : QDateTime::currentMSecsSinceEpoch();
        return true;
    }

private:
    friend class TRVUserLogBaseControlHelper;
    // setTrigger's work once the helper has checked the control against the
    // capture marks and read the clock (once for all its data managers). The
    // same control or kind again (every click on one button, every key in one
    // field) leaves the guard and the text as they are.
    // Without a control only the kind is kept: the time counts only for a
    // control a record is made from.
    void takeTrigger(QObject *control, const QString &kind, qint64 msecs)
    {
        if (m_trigger.data() != control)
            replaceTrigger(control);
        if (!m_triggerKind.isSharedWith(kind))
            m_triggerKind = kind;
        if (control)
            m_triggerMSecs = msecs;
    }
    // The trigger, or null once it is being destroyed: a widget counts as
    // gone from its destroyed() signal on (while its children are deleted),
    // as when a destroyed() connection cleared it.
    QObject *liveTrigger() const;
    void clearTrigger();
    // Inputs alternate between a few controls (a release on a control, then
    // on the parent it passes the release to): the last one kept as a spare
    // guard is taken back by a swap, without making a new guard.
    void replaceTrigger(QObject *control)
    {
        if (control && m_spareTrigger.data() == control) {
            m_trigger.swap(m_spareTrigger);
        } else {
            m_spareTrigger.swap(m_trigger);
            m_trigger = control;
        }
    }

    // Guarded: null once the control is destroyed.
    QPointer<QObject> m_trigger;
    QPointer<QObject> m_spareTrigger;   // the trigger before, no longer pending
    QString m_triggerKind;
    QList<TRVUserLogRecord> m_records;
    TRVOperationChain *m_chain = nullptr;
    TRVUserLogBaseControlHelper *m_helper = nullptr;
    // Milliseconds since the epoch of the last trigger input; noTime before.
    static constexpr qint64 noTime = std::numeric_limits<qint64>::min();
    qint64 m_triggerMSecs = noTime;
};
