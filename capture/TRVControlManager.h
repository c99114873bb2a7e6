#pragma once

#include "TRVFrustrationDetector.h"
#include "TRVOperationChain.h"
#include "TRVUserInputTracker.h"

#include <QList>
#include <QObject>
#include <QStringList>

class TRVUserLogBaseControlHelper;

// Entry point of the capture engine: the application event filter, the
// control helpers and the signal hook. It owns the operation chain that the
// helpers write their actions into and tells it which work window and
// function object are current; it never takes records from the helpers.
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
    bool isDelivering() const { return m_chain->isDelivering(); }

    // Capture on or off (the service's setEnabled). Off: no input is taken
    // as a trigger, no record is made or delivered and nothing is printed;
    // the watched widgets and the work window are still followed, so that
    // capture goes on where it was once switched on again. Either switch
    // drops the pending triggers: capture starts from the next input.
    void setCapturing(bool capturing);
    bool isCapturing() const { return m_chain->isCapturing(); }

    // Installs the event filter, creates the helpers and installs the
    // signal hook; returns whether the hook is in.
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

    // The actions in progress, their queued records and their delivery.
    TRVOperationChain *chain() const { return m_chain; }
    const QStringList &operationChain() const { return m_chain->operationChain(); }
    // Switches on the records of dead clicks, rage clicks and slow commands
    // that the settings list; off until then.
    void setFrustrationSettings(const TRVFrustrationSettings &settings);
    const TRVFrustrationDetector &frustrationDetector() const { return m_frustration; }
    // The user's presses as seen so far (for the helpers' key releases).
    const TRVUserInputTracker &userInput() const { return m_userInput; }
    const QList<TRVUserLogBaseControlHelper *> &helpers() const { return m_helpers; }

signals:
    // Every record the chain delivers, passed on as it is.
    void sendUserActionLog(const QDateTime &beginTime, const QDateTime &endTime,
                           const QString &url, const QJsonObject &json);

private:
    bool filterEvent(QObject *obj, QEvent *event);
    void filterInput(QObject *obj, QEvent *event);
    void dispatchToHelpers(QObject *obj, QEvent *event, int type);
    void dropStaleTriggers(const QObject *target);
    void onShow(QObject *obj);
    static bool endsRunningActions(QObject *obj);

    TRVOperationChain *m_chain = nullptr;

    // This manager's helpers, also in the process-wide helper list.
    QList<TRVUserLogBaseControlHelper *> m_helpers;
    bool m_filterInstalled = false;
    bool m_shutDown = false;
    TRVUserInputTracker m_userInput;
    TRVFrustrationDetector m_frustration{this};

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
