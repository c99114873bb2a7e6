#pragma once

#include "TRVUserLogRecord.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

#include <initializer_list>

class QEvent;
class TRVUserInputTracker;
class TRVOperationChain;
class TRVUserLogDataManager;

// A signal as Qt's dispatch names it: the meta-object of the class that
// declares it and the signal's index among that class's own signals.
using TRVSignalId = QPair<const QMetaObject *, int>;

// Base of the control helpers. A control helper knows one kind of control:
// which shown widgets it watches, which inputs are triggers, which signals
// are actions and how the control is captioned. Signal-based records live in
// its data managers; host-reported records in its own host action list.
class TRVUserLogBaseControlHelper : public QObject
{
    Q_OBJECT
public:
    // The helper starts with one plain data manager (records a claimed
    // signal whose sender is the trigger, as isTriggerOf says), unless a
    // helper whose rule never matches asks for none.
    explicit TRVUserLogBaseControlHelper(TRVOperationChain *chain, bool plainDataManager = true);
    ~TRVUserLogBaseControlHelper() override;

    // Whether a widget being shown is to be watched. Base: false.
    virtual bool isMatchWidget(QObject *obj);
    // Watches obj (once) with this helper as its event filter.
    virtual void addWatchedWidget(QObject *obj);
    // Stops watching obj and removes this helper's event filter from it.
    virtual void removeWatchedWidget(QObject *obj);
    // Step location of the control with this helper's caption for it.
    virtual QString controlLocation(QObject *control, const QVariant &hint);
    // A modal window was shown: fix the end time of every open record.
    virtual void finishCurrentActions();
    // Hands a finished record to the action queue.
    virtual void logAction(const TRVUserLogRecord &record);
    // Every event of the application. Base: nothing.
    virtual void onApplicationEvent(QObject *obj, QEvent *event);
    // Whether this helper claims the emission. Contract with the signal hook:
    // an override may narrow the base rule but must answer false for every
    // signal that is not in claimedSignals(); the hook only asks the helpers
    // that claim the emitted signal.
    virtual bool matchesSignal(QObject *sender, const QMetaObject *metaObject, int index);
    // Before the slots of a claimed emission run.
    virtual void beforeSignal(QObject *sender, const QMetaObject *metaObject, int index,
                              void **argv, bool *recorded);
    // After the slots have returned. The sender may have been destroyed by
    // the slots: compare it, never dereference it. When the slots destroyed
    // it, this runs at the next emission seen at the same depth (or when an
    // enclosing emission ends), with a null sender and null argv.
    virtual void afterSignal(QObject *sender, const QMetaObject *metaObject, int index,
                             void **argv, bool *recorded);
    // Whether the input on trigger caused the signal of sender. Base: same object.
    virtual bool isTriggerOf(QObject *trigger, QObject *sender);
    virtual QString controlCaption(QObject *control, const QVariant &hint);
    virtual QString controlState(QObject *control);

    // Passes a trigger input to every data manager.
    void setTrigger(QObject *control, const QString &kind);
    // False when no data manager of this helper holds a trigger; true when
    // one may (set with a trigger, cleared when the control manager finds
    // none left).
    bool mayHavePendingTrigger() const { return m_mayHavePendingTrigger; }
    void notePendingTrigger()
    {
        if (!m_mayHavePendingTrigger) {
            m_mayHavePendingTrigger = true;
            notePendingTriggerToManager();
        }
    }
    void notePendingTriggersChecked(bool anyLeft) { m_mayHavePendingTrigger = anyLeft; }
    // The pair of host-reported actions (begin and end events of a control).
    void beginHostAction(QObject *control);
    void endHostAction(QObject *control);

    // Whether onApplicationEvent acts on events of this type: the control
    // manager calls it only for those.
    bool takesApplicationEvent(int type) const
    {
        if (type < 0 || type >= 256)
            return m_highApplicationEvents;
        return m_applicationEvents[type / 64] & (quint64(1) << (type % 64));
    }
    // Whether the signal was claimed with claimWatchedSignal.
    bool claimsForWatchedSendersOnly(const TRVSignalId &id) const
    {
        return m_watchedOnlySignals.contains(id);
    }

    // The chain this helper writes its actions into.
    TRVOperationChain *chain() const { return m_chain; }
    // The presses seen so far, kept by whoever feeds this helper its events
    // (the control manager); without one the plain release rule applies.
    void setUserInput(const TRVUserInputTracker *input) { m_userInput = input; }
    const QList<TRVSignalId> &claimedSignals() const { return m_signals; }
    const QList<QObject *> &watchedWidgets() const { return m_watchedWidgets; }
    bool isWatched(QObject *obj) const { return m_watchedSet.contains(obj); }
    const QList<TRVUserLogDataManager *> &dataManagers() const { return m_dataManagers; }
    const QList<TRVUserLogRecord> &hostActions() const { return m_hostActions; }

protected:
    // Claims a signal by its declaring meta-object and local signal index.
    void claimSignal(const QMetaObject *metaObject, int localIndex);
    // Claims a signal by its normalised signature, e.g. "clicked(bool)"; the
    // signal must be declared by metaObject itself, not by a base class.
    void claimSignal(const QMetaObject *metaObject, const char *signature);
    // Appends a data manager after the existing ones; the helper owns it.
    void addDataManager(TRVUserLogDataManager *dataManager);
    // Declares the event types onApplicationEvent acts on (none: an empty
    // list). Every event of the application passes the control manager, so
    // it skips the helpers that would do nothing with it. A helper that
    // declares nothing is given every event.
    void takeApplicationEvents(std::initializer_list<int> types);
    // Claims a signal by signature, as claimSignal, for watched senders
    // only: a promise that matchesSignal answers false for it whenever the
    // sender is not watched by this helper, as the base rule does. The
    // signal hook then turns away senders no helper watches without asking.
    void claimWatchedSignal(const QMetaObject *metaObject, const char *signature);

    // Watched list maintenance for overrides of add/removeWatchedWidget that
    // do not install an event filter. A destroyed widget leaves the list.
    void appendWatched(QObject *obj);
    void removeWatched(QObject *obj);

    // Whether a key release on obj is an input on obj: its key was pressed
    // on obj too (not on the control Tab left, a popup or a shortcut).
    bool isReleaseOfOwnPress(const QObject *obj) const;

    // Scratch: subclasses store the kind of the input they just saw here.
    QString m_triggerKind;

private slots:
    void doWatchedWidgetDestroyed(QObject *obj);

private:
    void notePendingTriggerToManager();

private:
    QList<QObject *> m_watchedWidgets;
    QSet<QObject *> m_watchedSet;   // the same widgets, for the per-emission check
    QList<TRVUserLogRecord> m_hostActions;
    TRVOperationChain *m_chain = nullptr;
    const TRVUserInputTracker *m_userInput = nullptr;
    QList<TRVSignalId> m_signals;
    QList<TRVUserLogDataManager *> m_dataManagers;
    // Event types below 256 that onApplicationEvent acts on, and whether it
    // acts on any higher one; all until declared.
    quint64 m_applicationEvents[4] = {~quint64(0), ~quint64(0), ~quint64(0), ~quint64(0)};
    bool m_highApplicationEvents = true;
    bool m_mayHavePendingTrigger = false;
    QList<TRVSignalId> m_watchedOnlySignals;   // claimed for watched senders only
};
