#include "TRVOperationChain.h"

#include "ITRVUserActionCurWid.h"
#include "ITRVUserLogFunction.h"
#include "TRVFrustrationDetector.h"
#include "TRVFunctionDataPluginRegistry.h"
#include "TRVUserLogLogging.h"

#include <QJsonDocument>

TRVOperationChain::TRVOperationChain(QObject *parent)
    : QObject(parent)
{
    fillContainerList();
}

void TRVOperationChain::fillContainerList()
{
    // Enclosed patterns match a class strictly inside the class path; bare
    // ones match anywhere, also inside a longer class name.
    static const char *const enclosed[] = {
        "TRVNewJobWizardForm",
        "TRVCustomNewBidWizardForm",
        "TRVNewProjWizardFrame",
        "Qtitan::RibbonBar",
        "Qtitan::RibbonStatusBar",
        "TRVUnifiedQssDockTreeWidget",
        "TRVSaveFileDialog",
        "TRVQssDockTreeWidget",
        "TRVOptionDialog",
        "TRVQueryForm",
        "HZNJobSelectFromTRVDlg",
        "HZNPeriodSelectDlg",
    };
    static const char *const bare[] = {
        "TRVOpenFileDialog",
        "TRVStandardBQNewGuideForm",
        "TRVStandardBQWorkSpaceFrame",
        "TRVStandardBQApplyResultForm",
        "TRVGrosssRateCostRatiosGridFrame",
        "TRVCostRatiosGridFrame",
    };
    m_containerList.clear();
    for (const char *name : enclosed) {
        const QString container = QString::fromLatin1(name);
        m_containerList.append(qMakePair(QStringLiteral("|%1|").arg(container), container));
    }
    for (const char *name : bare) {
        const QString container = QString::fromLatin1(name);
        m_containerList.append(qMakePair(QStringLiteral("%1").arg(container), container));
    }
}

void TRVOperationChain::setCurrentWorkWindow(QObject *obj, ITRVUserActionCurWid *window)
{
    if (obj != m_curWidObject.data()) {
        if (m_curWidObject)
            disconnect(m_curWidObject.data(), SIGNAL(destroyed(QObject*)),
                       this, SLOT(doDestroyedCurWid(QObject*)));
        m_curWidObject = obj;
        connect(obj, SIGNAL(destroyed(QObject*)), this, SLOT(doDestroyedCurWid(QObject*)));
    }
    m_cachedWindowData = window->windowData();
}

void TRVOperationChain::leaveWorkWindow(QObject *obj)
{
    if (!m_curWidObject || obj != m_curWidObject.data())
        return;
    disconnect(obj, SIGNAL(destroyed(QObject*)), this, SLOT(doDestroyedCurWid(QObject*)));
    m_curWidObject = nullptr;
}

void TRVOperationChain::refreshWindowData()
{
    if (ITRVUserActionCurWid *window = currentWorkWindow())
        m_cachedWindowData = window->windowData();
}

void TRVOperationChain::setFunctionObject(QObject *obj, ITRVUserLogFunction *function)
{
    Q_UNUSED(function)
    if (m_functionObject && obj == m_functionObject.data())
        return;
    if (m_functionObject)
        disconnect(m_functionObject.data(), SIGNAL(destroyed(QObject*)),
                   this, SLOT(doFunctionCurWid(QObject*)));
    m_functionObject = obj;
    connect(obj, SIGNAL(destroyed(QObject*)), this, SLOT(doFunctionCurWid(QObject*)));
}

void TRVOperationChain::doDestroyedCurWid(QObject *obj)
{
    Q_UNUSED(obj)
    m_curWidObject = nullptr;
}

void TRVOperationChain::doFunctionCurWid(QObject *obj)
{
    Q_UNUSED(obj)
    m_functionObject = nullptr;
}

// Both casts are made again at every use. A host window that is being
// destroyed keeps its QObject (and the guard) alive through ~QWidget, which
// still hides the window and moves the focus, so editors emit signals; by
// then the window's interface part is gone and calling it would be a call
// into a destroyed object. Its dynamic type is QWidget at that point, so the
// cast answers null.
ITRVUserActionCurWid *TRVOperationChain::currentWorkWindow() const
{
    return m_curWidObject ? dynamic_cast<ITRVUserActionCurWid *>(m_curWidObject.data()) : nullptr;
}

ITRVUserLogFunction *TRVOperationChain::functionObject() const
{
    return m_functionObject ? dynamic_cast<ITRVUserLogFunction *>(m_functionObject.data()) : nullptr;
}

void TRVOperationChain::dispatchLogData(const QString &location, QJsonObject &json)
{
    TRVFunctionDataPluginRegistry::instance().dispatchLogData(functionObject(), location, json);
}

QString TRVOperationChain::controlLocation(QObject *control, const QString &caption) const
{
    const QString classPath = TRVControlLocator::classPath(control);
    const QString container = TRVControlLocator::container(classPath, control, m_containerList);
    const QString widgetClass = control ? QString::fromLatin1(control->metaObject()->className())
                                        : QString();
    ITRVUserActionCurWid *window = currentWorkWindow();
    const QString framePath = window ? window->framePath() : QString();
    return TRVControlLocator::stepLocation(framePath, container, widgetClass, caption);
}

QString TRVOperationChain::chainLocation() const
{
    return TRVControlLocator::chainLocation(m_operationChain);
}

void TRVOperationChain::pushStep(const QString &step)
{
    const int level = m_operationChain.size();
    if (!m_pendingRecords.contains(level))
        m_pendingRecords.insert(level, QList<TRVUserLogRecord>());
    m_operationChain.append(step);
}

void TRVOperationChain::queueAction(TRVUserLogRecord record)
{
    record.location = chainLocation();
    record.rawLocation = record.location;
    // With capture off the record only keeps the queue in step: no plugin
    // reads it, and delivery drops it.
    if (m_capturing)
        TRVFunctionDataPluginRegistry::instance().dispatch(functionObject(), record);
    if (m_operationChain.isEmpty()) {
        if (!m_capturing)
            return;
        // Queued without a step of its own: no pop will ever deliver it.
        TRVUserLogLogging::error(QStringLiteral("queueAction without a step: %1").arg(record.stepLocation));
        deliver(record);
        return;
    }
    m_pendingRecords[m_operationChain.size() - 1].append(record);
}

void TRVOperationChain::popStep(const QString &step)
{
    const int n = m_operationChain.size();
    if (n == 0 || m_operationChain.last() != step) {
        TRVUserLogLogging::error(QStringLiteral("删除url:%1,在path中不存在!").arg(step));
        return;
    }
    m_operationChain.removeLast();

    // Records nested in the finished action: they end with its return.
    auto nested = m_pendingRecords.find(n);
    auto parent = m_pendingRecords.find(n - 1);
    if (nested != m_pendingRecords.end() && !nested->isEmpty()
        && parent != m_pendingRecords.end() && !parent->isEmpty()) {
        const QDateTime parentReturn = parent->last().returnTime;
        // Taken out before delivery: a receiver may queue new records.
        QList<TRVUserLogRecord> records;
        records.swap(*nested);
        closeBurst(records, parentReturn);
        for (const TRVUserLogRecord &record : qAsConst(records))
            deliver(record);
    }

    if (m_operationChain.isEmpty()) {
        auto outermost = m_pendingRecords.find(0);
        if (outermost != m_pendingRecords.end() && !outermost->isEmpty()) {
            const TRVUserLogRecord record = outermost->last();
            outermost->clear();
            deliver(record);
        }
    }
}

void TRVOperationChain::closeBurst(QList<TRVUserLogRecord> &records, const QDateTime &time)
{
    if (records.isEmpty())
        return;
    records.last().endTime = time;
    const QDateTime trigger = records.last().triggerTime;
    for (int i = records.size() - 2; i >= 0; --i) {
        TRVUserLogRecord &record = records[i];
        // Stop at the first record of an earlier input.
        if (record.triggerTime.msecsTo(trigger) > 1)
            break;
        record.endTime = time;
    }
}

void TRVOperationChain::closeInnermostBurst(const QDateTime &time)
{
    if (m_operationChain.isEmpty())
        return;
    auto level = m_pendingRecords.find(m_operationChain.size());
    if (level != m_pendingRecords.end() && !level->isEmpty())
        closeBurst(*level, time);
}

void TRVOperationChain::deliver(const TRVUserLogRecord &record)
{
    // Capture switched off while the record was on its way: it is dropped.
    if (!m_capturing)
        return;
    if (TRVUserLogLogging::deliveryLineWanted())
        TRVUserLogLogging::delivery(
            QStringLiteral("Userlog: url:%1 data:%2")
                .arg(record.location,
                     QString::fromUtf8(QJsonDocument(record.data).toJson(QJsonDocument::Compact))));
    // The receivers are host code, which may run an event loop whose inputs
    // are others: no trigger taken meanwhile shares this input's state.
    const bool dispatching = m_dispatchingInput;
    m_dispatchingInput = false;
    ++m_deliveryDepth;
    emit sendUserActionLog(record.beginTime, record.endTime, record.location, record.data);
    --m_deliveryDepth;
    m_dispatchingInput = dispatching;
    // Host code ran: the next trigger reads the clock and the mark again.
    m_inputTimeRead = false;
    m_exclusionObject = nullptr;
    // Cleared when a receiver ends the capture (a log sink that deletes the
    // service).
    if (Q_UNLIKELY(m_deliveryWatcher))
        m_deliveryWatcher->onDelivered(record);
}
