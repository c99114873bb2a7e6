#include "TRVControlManager.h"

#include "ITRVUserActionCurWid.h"
#include "ITRVUserLogFunction.h"
#include "TRVControlHelperList.h"
#include "TRVFunctionDataPluginRegistry.h"
#include "TRVLocationInventory.h"
#include "TRVSignalDispatch.h"
#include "TRVSignalHookManager.h"
#include "TRVUserLogBaseControlHelper.h"
#include "TRVUserLogDataManager.h"
#include "TRVUserLogLogging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QProgressBar>
#include <QWidget>

#include <cstring>

namespace {

// Host events about the current work window.
constexpr int workWindowLeftEvent = 9000;
constexpr int windowDataChangedEvent = 9001;

// The types the manager itself acts on, whatever its helpers take.
constexpr int managerEventTypes[] = {QEvent::Show, QEvent::Hide, QEvent::WindowActivate,
                                     workWindowLeftEvent, windowDataChangedEvent};

// Live managers, told when the helpers' event types may have changed. GUI
// thread only, like the managers.
QList<TRVControlManager *> &liveManagers()
{
    static QList<TRVControlManager *> managers;
    return managers;
}

} // namespace

TRVControlManager::TRVControlManager(QObject *parent)
    : QObject(parent)
{
    m_operationChain.clear();
    markEventTypesStale();
    liveManagers().append(this);
}

TRVControlManager::~TRVControlManager()
{
    liveManagers().removeAll(this);
    shutDown();
    const QList<TRVUserLogBaseControlHelper *> helpers = m_helpers;
    m_helpers.clear();
    qDeleteAll(helpers);
}

void TRVControlManager::shutDown()
{
    // Once only: by the time a deferred deletion runs, the hook may belong
    // to the manager of a new service.
    if (m_shutDown)
        return;
    m_shutDown = true;
    TRVSignalHookManager::instance().uninstallAll();
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_filterInstalled = false;
    for (TRVUserLogBaseControlHelper *helper : qAsConst(m_helpers))
        TRVControlHelperList::remove(helper);
}

bool TRVControlManager::setUp()
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        m_filterInstalled = true;
    } else {
        TRVUserLogLogging::error(QStringLiteral("no application object: events are not watched"));
    }

    m_helpers.append(TRVControlHelperList::createFixedHelpers(this));
    fillContainerList();
    // Asked for by the settings author's tools only (a child, by name).
    new TRVLocationInventory(this);
    return TRVSignalDispatch::install();
}

void TRVControlManager::addHelper(TRVUserLogBaseControlHelper *helper)
{
    if (!helper || m_helpers.contains(helper))
        return;
    m_helpers.append(helper);
    m_applicationEventGeneration = ~quint64(0);
    markEventTypesStale();
    TRVControlHelperList::append(helper);
}

void TRVControlManager::helpersChanged()
{
    for (TRVControlManager *manager : qAsConst(liveManagers()))
        manager->markEventTypesStale();
}

void TRVControlManager::markEventTypesStale()
{
    std::memset(m_filteredEventTypes, 1, sizeof m_filteredEventTypes);
}

void TRVControlManager::fillEventTypes()
{
    for (int type = 0; type < eventTypeCount; ++type)
        m_filteredEventTypes[type] = someHelperTakes(type) ? 1 : 0;
    for (int type : managerEventTypes)
        m_filteredEventTypes[type] = 1;
}

void TRVControlManager::refreshApplicationEventTypes()
{
    for (quint64 &word : m_applicationEventTypes)
        word = 0;
    m_highApplicationEventTypes = false;
    for (TRVUserLogBaseControlHelper *helper : qAsConst(m_helpers)) {
        for (int type = 0; type < 256; ++type) {
            if (helper->takesApplicationEvent(type))
                m_applicationEventTypes[type / 64] |= quint64(1) << (type % 64);
        }
        if (helper->takesApplicationEvent(256))
            m_highApplicationEventTypes = true;
    }
    m_applicationEventGeneration = TRVControlHelperList::generation();
    fillEventTypes();
}

void TRVControlManager::fillContainerList()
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

bool TRVControlManager::eventFilter(QObject *obj, QEvent *event)
{
    // Most events (paints, moves, timers, the host's own) concern nobody
    // here: one table byte, no call, no copy.
    if (Q_LIKELY(!m_filteredEventTypes[static_cast<quint16>(event->type())]))
        return false;
    return filterEvent(obj, event);
}

bool TRVControlManager::filterEvent(QObject *obj, QEvent *event)
{
    const int type = static_cast<int>(event->type());
    switch (type) {
    case QEvent::Show:
        onShow(obj);
        break;
    case QEvent::Hide: {
        // A const copy shares the list; iterating a non-const one would
        // copy it on every Hide.
        const QList<TRVUserLogBaseControlHelper *> helpers = m_helpers;
        for (TRVUserLogBaseControlHelper *helper : helpers)
            helper->removeWatchedWidget(obj);
        break;
    }
    case QEvent::WindowActivate:
        if (ITRVUserActionCurWid *window = dynamic_cast<ITRVUserActionCurWid *>(obj))
            setCurrentWorkWindow(obj, window);
        else if (ITRVUserLogFunction *function = dynamic_cast<ITRVUserLogFunction *>(obj))
            setFunctionObject(obj, function);
        break;
    case workWindowLeftEvent:
        if (m_curWidObject && obj == m_curWidObject.data()) {
            disconnect(obj, SIGNAL(destroyed(QObject*)), this, SLOT(doDestroyedCurWid(QObject*)));
            m_curWid = nullptr;
            m_curWidObject = nullptr;
        }
        break;
    case windowDataChangedEvent:
        if (ITRVUserActionCurWid *window = currentWorkWindow())
            m_cachedWindowData = window->windowData();
        break;
    default:
        break;
    }

    if (Q_UNLIKELY(m_applicationEventGeneration != TRVControlHelperList::generation()))
        refreshApplicationEventTypes();
    if (!someHelperTakes(type))
        return false;
    if (TRVUserInputTracker::isInputType(type))
        onUserInput(obj, event);
    const QList<TRVUserLogBaseControlHelper *> helpers = m_helpers;
    for (TRVUserLogBaseControlHelper *helper : helpers) {
        if (helper->takesApplicationEvent(type))
            helper->onApplicationEvent(obj, event);
    }
    return false;
}

// Before the helpers see the input: a press on another control makes every
// pending trigger stale, and the helpers may then set this press's own.
void TRVControlManager::onUserInput(QObject *obj, QEvent *event)
{
    const QObject *target = m_userInput.notePress(obj, event);
    if (!target)
        return;
    for (TRVUserLogBaseControlHelper *helper : qAsConst(m_helpers)) {
        for (TRVUserLogDataManager *dataManager : helper->dataManagers())
            dataManager->dropTriggerUnlessWithin(target);
    }
}

void TRVControlManager::onShow(QObject *obj)
{
    const QList<TRVUserLogBaseControlHelper *> helpers = m_helpers;
    for (TRVUserLogBaseControlHelper *helper : helpers) {
        if (helper->isMatchWidget(obj))
            helper->addWatchedWidget(obj);
    }

    const QWidget *widget = obj->isWidgetType() ? static_cast<QWidget *>(obj) : nullptr;
    if (widget && widget->windowModality() != Qt::NonModal) {
        // Progress windows and tiny windows do not end the running actions,
        // nor do they become the current work window.
        if (!endsRunningActions(obj))
            return;
        for (TRVUserLogBaseControlHelper *helper : helpers)
            helper->finishCurrentActions();
        if (!m_operationChain.isEmpty()) {
            const int above = m_operationChain.size();
            auto level = m_pendingRecords.find(above);
            if (level != m_pendingRecords.end() && !level->isEmpty())
                closeBurst(*level, QDateTime::currentDateTime());
        }
    }

    if (ITRVUserActionCurWid *window = dynamic_cast<ITRVUserActionCurWid *>(obj))
        setCurrentWorkWindow(obj, window);
}

bool TRVControlManager::endsRunningActions(QObject *obj)
{
    const QWidget *widget = static_cast<QWidget *>(obj);
    if (qobject_cast<const QProgressBar *>(obj) || obj->findChild<QProgressBar *>())
        return false;
    return widget->height() * widget->width() >= 100;
}

void TRVControlManager::setCurrentWorkWindow(QObject *obj, ITRVUserActionCurWid *window)
{
    if (obj != m_curWidObject.data()) {
        if (m_curWidObject)
            disconnect(m_curWidObject.data(), SIGNAL(destroyed(QObject*)),
                       this, SLOT(doDestroyedCurWid(QObject*)));
        m_curWid = window;
        m_curWidObject = obj;
        connect(obj, SIGNAL(destroyed(QObject*)), this, SLOT(doDestroyedCurWid(QObject*)));
    }
    m_cachedWindowData = window->windowData();
}

void TRVControlManager::setFunctionObject(QObject *obj, ITRVUserLogFunction *function)
{
    if (m_functionObject && obj == m_functionObject.data())
        return;
    if (m_functionObject)
        disconnect(m_functionObject.data(), SIGNAL(destroyed(QObject*)),
                   this, SLOT(doFunctionCurWid(QObject*)));
    m_function = function;
    m_functionObject = obj;
    connect(obj, SIGNAL(destroyed(QObject*)), this, SLOT(doFunctionCurWid(QObject*)));
}

void TRVControlManager::doDestroyedCurWid(QObject *obj)
{
    Q_UNUSED(obj)
    m_curWid = nullptr;
    m_curWidObject = nullptr;
}

void TRVControlManager::doFunctionCurWid(QObject *obj)
{
    Q_UNUSED(obj)
    m_function = nullptr;
    m_functionObject = nullptr;
}

// Both casts are made again at every use. A host window that is being
// destroyed keeps its QObject (and the guard) alive through ~QWidget, which
// still hides the window and moves the focus, so editors emit signals; by
// then the window's interface part is gone and calling it would be a call
// into a destroyed object. Its dynamic type is QWidget at that point, so the
// cast answers null.
ITRVUserActionCurWid *TRVControlManager::currentWorkWindow() const
{
    return m_curWidObject ? dynamic_cast<ITRVUserActionCurWid *>(m_curWidObject.data()) : nullptr;
}

ITRVUserLogFunction *TRVControlManager::functionObject() const
{
    return m_functionObject ? dynamic_cast<ITRVUserLogFunction *>(m_functionObject.data()) : nullptr;
}

QJsonObject TRVControlManager::currentWindowData() const
{
    return m_cachedWindowData;
}

void TRVControlManager::dispatchLogData(const QString &location, QJsonObject &json)
{
    TRVFunctionDataPluginRegistry::instance().dispatchLogData(functionObject(), location, json);
}

QString TRVControlManager::controlLocation(QObject *control, const QString &caption) const
{
    const QString classPath = TRVControlLocator::classPath(control);
    const QString container = TRVControlLocator::container(classPath, control, m_containerList);
    const QString widgetClass = control ? QString::fromLatin1(control->metaObject()->className())
                                        : QString();
    ITRVUserActionCurWid *window = currentWorkWindow();
    const QString framePath = window ? window->framePath() : QString();
    return TRVControlLocator::stepLocation(framePath, container, widgetClass, caption);
}

QString TRVControlManager::chainLocation() const
{
    return TRVControlLocator::chainLocation(m_operationChain);
}

void TRVControlManager::pushStep(const QString &step)
{
    const int level = m_operationChain.size();
    if (!m_pendingRecords.contains(level))
        m_pendingRecords.insert(level, QList<TRVUserLogRecord>());
    m_operationChain.append(step);
}

void TRVControlManager::queueAction(TRVUserLogRecord record)
{
    record.location = chainLocation();
    record.rawLocation = record.location;
    TRVFunctionDataPluginRegistry::instance().dispatch(functionObject(), record);
    if (m_operationChain.isEmpty()) {
        // Queued without a step of its own: no pop will ever deliver it.
        TRVUserLogLogging::error(QStringLiteral("queueAction without a step: %1").arg(record.stepLocation));
        deliver(record);
        return;
    }
    m_pendingRecords[m_operationChain.size() - 1].append(record);
}

void TRVControlManager::popStep(const QString &step)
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

void TRVControlManager::closeBurst(QList<TRVUserLogRecord> &records, const QDateTime &time)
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

void TRVControlManager::deliver(const TRVUserLogRecord &record)
{
    TRVUserLogLogging::delivery(
        QStringLiteral("Userlog: url:%1 data:%2")
            .arg(record.location,
                 QString::fromUtf8(QJsonDocument(record.data).toJson(QJsonDocument::Compact))));
    ++m_deliveryDepth;
    emit sendUserActionLog(record.beginTime, record.endTime, record.location, record.data);
    --m_deliveryDepth;
}
