#include "TRVUserLogBaseControlHelper.h"

#include "TRVCaptureExclusion.h"
#include "TRVControlHelperList.h"
#include "TRVOperationChain.h"
#include "TRVUserInputTracker.h"
#include "TRVUserLogDataManager.h"
#include "TRVUserInputTracker.h"
#include "TRVUserLogLogging.h"
#include "TRVWatchedObjects.h"

#include <QJsonDocument>
#include <QMetaMethod>

namespace {

QString timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

} // namespace

TRVUserLogBaseControlHelper::TRVUserLogBaseControlHelper(TRVOperationChain *chain,
                                                         bool plainDataManager)
    : QObject(nullptr), m_chain(chain)
{
    if (plainDataManager)
        m_dataManagers.append(new TRVUserLogDataManager(chain, this));
}

TRVUserLogBaseControlHelper::~TRVUserLogBaseControlHelper()
{
    if (m_chain)
        m_chain->forgetPendingTriggers(this);
    for (QObject *obj : qAsConst(m_watchedWidgets)) {
        obj->removeEventFilter(this);
        TRVWatchedObjects::remove(obj);
    }
    qDeleteAll(m_dataManagers);
    m_dataManagers.clear();
}

bool TRVUserLogBaseControlHelper::isMatchWidget(QObject *obj)
{
    Q_UNUSED(obj)
    return false;
}

void TRVUserLogBaseControlHelper::addWatchedWidget(QObject *obj)
{
    if (!obj || isWatched(obj))
        return;
    appendWatched(obj);
    obj->installEventFilter(this);
}

void TRVUserLogBaseControlHelper::removeWatchedWidget(QObject *obj)
{
    if (!obj || !isWatched(obj))
        return;
    obj->removeEventFilter(this);
    removeWatched(obj);
}

QString TRVUserLogBaseControlHelper::controlLocation(QObject *control, const QVariant &hint)
{
    const QString caption = controlCaption(control, hint);
    return m_chain ? m_chain->controlLocation(control, caption) : QString();
}

void TRVUserLogBaseControlHelper::finishCurrentActions()
{
    for (TRVUserLogDataManager *dataManager : qAsConst(m_dataManagers))
        dataManager->closeOpenAction();
}

void TRVUserLogBaseControlHelper::logAction(const TRVUserLogRecord &record)
{
    // Queued even when capture was switched off while the action ran: the
    // records nested in it leave the queue with it (and are dropped).
    if (m_chain)
        m_chain->queueAction(record);
    // The line's texts (three times, the data as JSON) are made only when it
    // is printed.
    if (TRVUserLogLogging::traceEnabled() && (!m_chain || m_chain->isCapturing()))
        TRVUserLogLogging::trace(
            QStringLiteral("logAction"),
            QStringLiteral("begin:%1 end:%2 return:%3 data:%4")
                .arg(timeText(record.beginTime), timeText(record.endTime), timeText(record.returnTime),
                     QString::fromUtf8(QJsonDocument(record.data).toJson(QJsonDocument::Compact))));
}

void TRVUserLogBaseControlHelper::onApplicationEvent(QObject *obj, QEvent *event)
{
    Q_UNUSED(obj)
    Q_UNUSED(event)
}

bool TRVUserLogBaseControlHelper::matchesSignal(QObject *sender, const QMetaObject *metaObject,
                                                int index)
{
    // index counts from the first signal of metaObject itself, the way claimSignal stores its
    // pairs; the same index under another class is no match.
    return isWatched(sender) && m_signals.contains(qMakePair(metaObject, index));
}

void TRVUserLogBaseControlHelper::beforeSignal(QObject *sender, const QMetaObject *metaObject,
                                               int index, void **argv, bool *recorded)
{
    Q_UNUSED(index)
    Q_UNUSED(argv)
    for (TRVUserLogDataManager *dataManager : qAsConst(m_dataManagers)) {
        if (dataManager->acceptsSignal(metaObject))
            dataManager->beginAction(sender, recorded, QVariant());
    }
}

// A null recorded counts as not recorded. The data managers are chosen by the same acceptsSignal
// test as in beforeSignal, so that a begun action also gets its end.
void TRVUserLogBaseControlHelper::afterSignal(QObject *sender, const QMetaObject *metaObject,
                                              int index, void **argv, bool *recorded)
{
    Q_UNUSED(index)
    Q_UNUSED(argv)
    const bool wasRecorded = recorded && *recorded;
    for (TRVUserLogDataManager *dataManager : qAsConst(m_dataManagers)) {
        if (dataManager->acceptsSignal(metaObject))
            dataManager->endAction(sender, wasRecorded);
    }
}

bool TRVUserLogBaseControlHelper::isTriggerOf(QObject *trigger, QObject *sender)
{
    return trigger == sender;
}

QString TRVUserLogBaseControlHelper::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(control)
    Q_UNUSED(hint)
    return QString();
}

QString TRVUserLogBaseControlHelper::controlState(QObject *control)
{
    Q_UNUSED(control)
    return QString();
}

void TRVUserLogBaseControlHelper::setTrigger(QObject *control, const QString &kind)
{
    // What each data manager's setTrigger does, with the mark checked and the
    // clock read once for all of them.
    qint64 now = 0;
    if (!TRVUserLogDataManager::screenTrigger(control, m_chain, &now))
        return;
    if (control)
        notePendingTrigger();
    for (TRVUserLogDataManager *dataManager : qAsConst(m_dataManagers))
        dataManager->takeTrigger(control, kind, now);
}

void TRVUserLogBaseControlHelper::beginHostAction(QObject *control)
{
    // Not even its caption is read. Its end event then finds no record.
    if (TRVCaptureExclusion::isExcluded(control) || (m_chain && !m_chain->isCapturing()))
        return;
    const QString location = controlLocation(control, QVariant(QStringLiteral("logCtrl")));
    for (const TRVUserLogRecord &open : qAsConst(m_hostActions)) {
        // A repeated begin of the same action is ignored.
        if (open.widget == control && open.stepLocation == location && !open.endFixed)
            return;
    }
    TRVUserLogRecord record;
    record.widget = control;
    record.stepLocation = location;
    record.beginTime = QDateTime::currentDateTime();
    record.triggerTime = record.beginTime;
    record.endFixed = false;
    m_hostActions.append(record);
}

void TRVUserLogBaseControlHelper::endHostAction(QObject *control)
{
    if (m_hostActions.isEmpty() || !control || m_hostActions.last().widget != control)
        return;
    TRVUserLogRecord &record = m_hostActions.last();
    record.endTime = QDateTime::currentDateTime();
    record.returnTime = record.endTime;
    record.endFixed = true;
    const QString state = controlState(control);
    if (!state.isEmpty())
        record.data.insert(QStringLiteral("fnControlState"), state);

    // Copies: logAction may re-enter and change the host action list.
    const QString step = record.stepLocation;
    const TRVUserLogRecord finished = record;
    m_hostActions.removeLast();
    if (m_chain)
        m_chain->pushStep(step);
    logAction(finished);
    if (m_chain)
        m_chain->popStep(step);
}

void TRVUserLogBaseControlHelper::notePendingTriggerToManager()
{
    if (m_chain)
        m_chain->notePendingTriggers(this);
}

bool TRVUserLogBaseControlHelper::isReleaseOfOwnPress(const QObject *obj) const
{
    // When nobody follows the presses, keep the plain rule.
    return !m_userInput || m_userInput->releaseEndsPressOn(obj);
}

void TRVUserLogBaseControlHelper::claimSignal(const QMetaObject *metaObject, int localIndex)
{
    if (!metaObject || localIndex < 0) {
        TRVUserLogLogging::error(QStringLiteral("invalid signal claim"));
        return;
    }
    const TRVSignalId id(metaObject, localIndex);
    // A repeated claim changes nothing, so claimsChanged is not called for it.
    if (m_signals.contains(id))
        return;
    m_signals.append(id);
    TRVControlHelperList::claimsChanged();
}

void TRVUserLogBaseControlHelper::claimSignal(const QMetaObject *metaObject, const char *signature)
{
    // moc numbers a class's own signals first among its own methods, so the
    // local signal index is the method index relative to the method offset.
    if (!metaObject || !signature) {
        TRVUserLogLogging::error(QStringLiteral("invalid signal claim"));
        return;
    }
    const int methodIndex = metaObject->indexOfSignal(signature);
    // indexOfSignal also searches the base classes and gives -1 when it finds nothing. An
    // inherited signal has an index below methodOffset, so this one test turns away both cases.
    if (methodIndex < metaObject->methodOffset()) {
        TRVUserLogLogging::error(QStringLiteral("no signal %1 declared by %2")
                                     .arg(QString::fromLatin1(signature),
                                          QString::fromLatin1(metaObject->className())));
        return;
    }
    // With a method offset of 5 and a method index of 7, the local index is 2.
    claimSignal(metaObject, methodIndex - metaObject->methodOffset());
}

void TRVUserLogBaseControlHelper::addDataManager(TRVUserLogDataManager *dataManager)
{
    // A data manager listed twice would be deleted twice by the destructor.
    if (dataManager && !m_dataManagers.contains(dataManager))
        m_dataManagers.append(dataManager);
}

void TRVUserLogBaseControlHelper::takeApplicationEvents(std::initializer_list<int> types)
{
    // A new call replaces the earlier selection instead of adding to it.
    for (quint64 &word : m_applicationEvents)
        word = 0;
    m_highApplicationEvents = false;
    for (int type : types) {
        // Types below 256 have one bit each in 64-bit words: type 70 sets bit 6 of word 1. Other
        // types, such as 1000, share a single flag that does not tell them apart.
        if (type >= 0 && type < 256)
            m_applicationEvents[type / 64] |= quint64(1) << (type % 64);
        else
            m_highApplicationEvents = true;
    }
    TRVControlHelperList::claimsChanged();
}

void TRVUserLogBaseControlHelper::claimWatchedSignal(const QMetaObject *metaObject,
                                                     const char *signature)
{
    claimSignal(metaObject, signature);   // reports a signal that cannot be claimed
    if (!metaObject || !signature)
        return;
    // claimSignal does not return whether it succeeded, so its checks are repeated before the pair
    // is stored.
    const int methodIndex = metaObject->indexOfSignal(signature);
    if (methodIndex < metaObject->methodOffset())
        return;
    const TRVSignalId id(metaObject, methodIndex - metaObject->methodOffset());
    if (m_watchedOnlySignals.contains(id))
        return;
    m_watchedOnlySignals.append(id);
    // Any announcement made by claimSignal came before the pair was in m_watchedOnlySignals, so
    // another one is needed.
    TRVControlHelperList::claimsChanged();
}

void TRVUserLogBaseControlHelper::appendWatched(QObject *obj)
{
    if (!obj || m_watchedSet.contains(obj))
        return;
    m_watchedWidgets.append(obj);
    m_watchedSet.insert(obj);
    TRVWatchedObjects::add(obj);
    connect(obj, SIGNAL(destroyed(QObject*)), this, SLOT(doWatchedWidgetDestroyed(QObject*)));
}

void TRVUserLogBaseControlHelper::removeWatched(QObject *obj)
{
    if (!obj || !m_watchedSet.remove(obj))
        return;
    TRVWatchedObjects::remove(obj);
    m_watchedWidgets.removeOne(obj);
    disconnect(obj, SIGNAL(destroyed(QObject*)), this, SLOT(doWatchedWidgetDestroyed(QObject*)));
}

void TRVUserLogBaseControlHelper::doWatchedWidgetDestroyed(QObject *obj)
{
    // A widget destroyed while shown gets no Hide event; forget it so that a
    // later object at the same address is not taken for it.
    if (m_watchedSet.remove(obj))
        TRVWatchedObjects::remove(obj);
    // obj is already in its destructor, so it is only compared as an address here and its event
    // filter is left alone.
    m_watchedWidgets.removeOne(obj);
}
