#include "TRVUserLogDataManager.h"

#include "TRVCaptureExclusion.h"
#include "TRVOperationChain.h"
#include "TRVUserLogBaseControlHelper.h"
#include "TRVUserLogLogging.h"
#include "TRVUserInputTracker.h"

#include <QJsonValue>

#include <QtCore/private/qobject_p.h>

TRVUserLogDataManager::TRVUserLogDataManager(TRVOperationChain *chain,
                                             TRVUserLogBaseControlHelper *helper)
    : QObject(nullptr), m_chain(chain), m_helper(helper)
{
}

TRVUserLogDataManager::~TRVUserLogDataManager() = default;

void TRVUserLogDataManager::endLastAction()
{
    if (m_records.isEmpty())
        return;
    if (m_chain)
        m_chain->popStep(m_records.last().stepLocation);
    m_records.removeLast();
}

bool TRVUserLogDataManager::acceptsSignal(const QMetaObject *metaObject)
{
    Q_UNUSED(metaObject)
    return true;
}

bool TRVUserLogDataManager::isTriggerOf(QObject *trigger, QObject *sender)
{
    return m_helper && m_helper->isTriggerOf(trigger, sender);
}

void TRVUserLogDataManager::setTrigger(QObject *control, const QString &kind)
{
    qint64 now = 0;
    if (!screenTrigger(control, m_chain, &now))
        return;
    if (control && m_helper)
        m_helper->notePendingTrigger();
    takeTrigger(control, kind, now);
}

QDateTime TRVUserLogDataManager::triggerTime() const
{
    // The instant of that reading. In UTC, which costs no time-zone lookup:
    // a trigger time is only compared with other times (closeBurst), never
    // written into a record.
    return m_triggerMSecs == noTime ? QDateTime()
                                    : QDateTime::fromMSecsSinceEpoch(m_triggerMSecs, Qt::UTC);
}

QObject *TRVUserLogDataManager::liveTrigger() const
{
    QObject *trigger = m_trigger.data();
    // A widget emits destroyed() in QWidget's destructor, then deletes its
    // children; the guard is cleared only in QObject's destructor after it.
    if (trigger && Q_UNLIKELY(QObjectPrivate::get(trigger)->isDeletingChildren))
        return nullptr;
    return trigger;
}

void TRVUserLogDataManager::clearTrigger()
{
    replaceTrigger(nullptr);
    m_triggerKind.clear();
}

void TRVUserLogDataManager::beginAction(QObject *sender, bool *recorded, const QVariant &hint)
{
    // Asked again here: the mark may have been set since the input, and the
    // sender (an action, a selection model) may belong to a marked part.
    QObject *trigger = liveTrigger();
    if (isTriggerOf(trigger, sender) && !TRVCaptureExclusion::isExcluded(trigger)
        && !TRVCaptureExclusion::isExcluded(sender)) {
        TRVUserLogRecord record;
        record.widget = trigger;
        record.endFixed = false;
        record.dispatched = true;
        record.beginTime = QDateTime::currentDateTime();
        record.triggerTime = triggerTime();
        record.endTime = record.beginTime;
        record.data.insert(QStringLiteral("fnTrigger"), m_triggerKind);
        record.stepLocation = m_helper ? m_helper->controlLocation(trigger, hint) : QString();
        TRVUserLogLogging::trace(QStringLiteral("beforeControlSignal"), record.stepLocation);
        if (m_chain)
            m_chain->pushStep(record.stepLocation);
        m_records.append(record);
        if (recorded)
            *recorded = true;
    }
    // Consumed by the first claimed signal this data manager accepts, matched
    // or not.
    clearTrigger();
}

void TRVUserLogDataManager::endAction(QObject *sender, bool recorded)
{
    Q_UNUSED(sender)
    if (m_records.isEmpty() || !recorded)
        return;
    TRVUserLogRecord record = m_records.last();
    TRVUserLogLogging::trace(QStringLiteral("afterControlSignal"), record.stepLocation);
    const QDateTime now = QDateTime::currentDateTime();
    if (!record.endFixed)
        record.endTime = now;
    record.returnTime = now;
    if (m_helper)
        m_helper->logAction(record);
    endLastAction();
}

void TRVUserLogDataManager::closeOpenAction()
{
    if (m_records.isEmpty() || m_records.last().endFixed)
        return;
    TRVUserLogRecord &record = m_records.last();
    TRVUserLogLogging::trace(QStringLiteral("doOverCurUserLog"), record.stepLocation);
    record.endFixed = true;
    record.endTime = QDateTime::currentDateTime();
}

void TRVUserLogDataManager::dropTriggerUnlessWithin(const QObject *target)
{
    QObject *trigger = liveTrigger();
    if (!trigger || TRVUserInputTracker::isWithin(target, trigger))
        return;
    clearTrigger();
}
