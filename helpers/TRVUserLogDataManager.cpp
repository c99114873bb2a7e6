#include "TRVUserLogDataManager.h"

#include "TRVCaptureExclusion.h"
#include "TRVOperationChain.h"
#include "TRVUserLogBaseControlHelper.h"
#include "TRVUserLogLogging.h"
#include "TRVUserInputTracker.h"

#include <QJsonValue>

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
    // An input inside a part the host keeps out of capture is no trigger,
    // and it still replaces the pending one: a later signal is not taken for
    // the effect of an earlier input.
    if (TRVCaptureExclusion::isExcluded(control))
        control = nullptr;
    if (m_trigger)
        disconnect(m_trigger.data(), SIGNAL(destroyed(QObject*)),
                   this, SLOT(doClearTriggerControl(QObject*)));
    m_trigger = control;
    // A consumed trigger keeps its connection (it also guards the record made
    // from it), so a control that triggers again must not be connected twice.
    if (control)
        connect(control, SIGNAL(destroyed(QObject*)), this, SLOT(doClearTriggerControl(QObject*)),
                Qt::UniqueConnection);
    m_triggerKind = kind;
    m_triggerTime = QDateTime::currentDateTime();
}

void TRVUserLogDataManager::beginAction(QObject *sender, bool *recorded, const QVariant &hint)
{
    // Asked again here: the mark may have been set since the input, and the
    // sender (an action, a selection model) may belong to a marked part.
    if (isTriggerOf(m_trigger.data(), sender) && !TRVCaptureExclusion::isExcluded(m_trigger.data())
        && !TRVCaptureExclusion::isExcluded(sender)) {
        TRVUserLogRecord record;
        record.widget = m_trigger.data();
        record.endFixed = false;
        record.dispatched = true;
        record.beginTime = QDateTime::currentDateTime();
        record.triggerTime = m_triggerTime;
        record.endTime = record.beginTime;
        record.data.insert(QStringLiteral("fnTrigger"), m_triggerKind);
        record.stepLocation = m_helper ? m_helper->controlLocation(m_trigger.data(), hint) : QString();
        TRVUserLogLogging::trace(QStringLiteral("beforeControlSignal"), record.stepLocation);
        if (m_chain)
            m_chain->pushStep(record.stepLocation);
        m_records.append(record);
        if (recorded)
            *recorded = true;
    }
    // Consumed by the first claimed signal this data manager accepts, matched
    // or not. The destroyed() connection stays: it also guards the record.
    m_trigger = nullptr;
    m_triggerKind.clear();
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
    if (!m_trigger || TRVUserInputTracker::isWithin(target, m_trigger.data()))
        return;
    // As when consumed: the destroyed() connection stays.
    m_trigger = nullptr;
    m_triggerKind.clear();
}

void TRVUserLogDataManager::doClearTriggerControl(QObject *obj)
{
    // Reached from destroyed(QObject*): obj must only be compared.
    if (!m_records.isEmpty() && m_records.last().widget == obj)
        m_records.last().widget = nullptr;
    if (m_trigger == obj)
        m_trigger = nullptr;
}
