#include "TRVControlManager.h"

#include "ITRVUserActionCurWid.h"
#include "ITRVUserLogFunction.h"
#include "TRVControlHelperList.h"
#include "TRVFunctionDataPluginRegistry.h"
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

void TRVControlManager::setCapturing(bool capturing)
{
    if (capturing == m_capturing)
        return;
    m_capturing = capturing;
    // No input seen before the switch is taken after it.
    for (TRVUserLogBaseControlHelper *helper : qAsConst(m_helpers)) {
        for (TRVUserLogDataManager *dataManager : helper->dataManagers())
            dataManager->dropTriggerUnlessWithin(nullptr);
        helper->notePendingTriggersChecked(false);
    }
    m_pendingHelpers.clear();
    m_userInput = TRVUserInputTracker();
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
    for (int type = 0; type < eventTypeCount; ++type) {
        if (!someHelperTakes(type))
            m_filteredEventTypes[type] = 0;
        else
            m_filteredEventTypes[type] = TRVUserInputTracker::isInputType(type) ? inputRoute : 1;
    }
    for (int type : managerEventTypes)
        m_filteredEventTypes[type] = 1;
}

void TRVControlManager::refreshApplicationEventTypes()
{
    for (quint64 &word : m_applicationEventTypes)
        word = 0;
    m_highApplicationEventTypes = false;
    for (QVector<TRVUserLogBaseControlHelper *> &takers : m_helpersByType)
        takers.clear();
    for (TRVUserLogBaseControlHelper *helper : qAsConst(m_helpers)) {
        for (int type = 0; type < 256; ++type) {
            if (helper->takesApplicationEvent(type)) {
                m_applicationEventTypes[type / 64] |= quint64(1) << (type % 64);
                m_helpersByType[type].append(helper);
            }
        }
        if (helper->takesApplicationEvent(256)) {
            m_highApplicationEventTypes = true;
            m_helpersByType[256].append(helper);
        }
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
    // here: one table byte, no call, no copy. Inputs a helper takes have a
    // lean path of their own.
    const quint8 route = m_filteredEventTypes[static_cast<quint16>(event->type())];
    if (Q_LIKELY(!route))
        return false;
    if (route == inputRoute) {
        filterInput(obj, event);
        return false;
    }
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

    // Not while helpers are acting on an event: the lists they are walked
    // from stay as they are until the outermost event is done.
    if (Q_UNLIKELY(m_applicationEventGeneration != TRVControlHelperList::generation())
        && m_dispatchDepth == 0)
        refreshApplicationEventTypes();
    if (!someHelperTakes(type))
        return false;
    if (TRVUserInputTracker::isInputType(type))
        filterInput(obj, event);
    else if (m_capturing)
        dispatchToHelpers(obj, event, type);
    return false;
}

// A press, release, key or shortcut that some helper takes.
void TRVControlManager::filterInput(QObject *obj, QEvent *event)
{
    // It reaches a widget window first; Qt hands it on at once to a widget
    // of that window, where the helpers and the tracker see it. At the
    // window's stage they would do nothing that the widget's stage does not
    // do again.
    if (!m_capturing || TRVUserInputTracker::isWidgetWindow(obj))
        return;
    onUserInput(obj, event);
    dispatchToHelpers(obj, event, static_cast<int>(event->type()));
}

void TRVControlManager::dispatchToHelpers(QObject *obj, QEvent *event, int type)
{
    // Only the helpers that act on the type, from a list that is not rebuilt
    // while any helper acts (see filterEvent).
    const QVector<TRVUserLogBaseControlHelper *> &takers = m_helpersByType[type >= 0 && type < 256 ? type : 256];
    // One clock reading and one mark test for every trigger the helpers take
    // from this event. A nested event has its own; after it, this one's are
    // made again (host code may have run in between).
    const bool outerDispatching = m_dispatchingInput;
    m_dispatchingInput = true;
    m_inputTimeRead = false;
    m_exclusionObject = nullptr;
    ++m_dispatchDepth;
    if (type >= 0 && type < 256) {
        // The list of a type below 256 holds only the helpers that take it.
        for (TRVUserLogBaseControlHelper *helper : takers)
            helper->onApplicationEvent(obj, event);
    } else {
        for (TRVUserLogBaseControlHelper *helper : takers) {
            if (helper->takesApplicationEvent(type))
                helper->onApplicationEvent(obj, event);
        }
    }
    --m_dispatchDepth;
    m_dispatchingInput = outerDispatching;
    m_inputTimeRead = false;
    m_exclusionObject = nullptr;
}

// Before the helpers see the input: a press on another control makes every
// pending trigger stale, and the helpers may then set this press's own.
void TRVControlManager::dropStaleTriggers(const QObject *target)
{
    // Only the helpers that may hold one; those left without any leave the
    // list. Dropping sets no trigger, so the list does not grow meanwhile.
    int kept = 0;
    for (int i = 0; i < m_pendingHelpers.size(); ++i) {
        TRVUserLogBaseControlHelper *helper = m_pendingHelpers.at(i);
        bool anyLeft = false;
        for (TRVUserLogDataManager *dataManager : helper->dataManagers()) {
            if (dataManager->hasPendingTrigger()) {
                dataManager->dropTriggerUnlessWithin(target);
                anyLeft = anyLeft || dataManager->hasPendingTrigger();
            }
        }
        helper->notePendingTriggersChecked(anyLeft);
        if (anyLeft)
            m_pendingHelpers[kept++] = helper;
    }
    m_pendingHelpers.resize(kept);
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
    // Capture switched off while the record was on its way: it is dropped.
    if (!m_capturing)
        return;
    if (TRVUserLogLogging::deliveryLineWanted())
        TRVUserLogLogging::delivery(
            QStringLiteral("Userlog: url:%1 data:%2")
                .arg(record.location,
                     QString::fromUtf8(QJsonDocument(record.data).toJson(QJsonDocument::Compact))));
    // The receivers run host code, which may run an event loop: the inputs
    // it sees are not the one being dispatched, so none takes its time.
    const bool dispatching = m_dispatchingInput;
    m_dispatchingInput = false;
    ++m_deliveryDepth;
    emit sendUserActionLog(record.beginTime, record.endTime, record.location, record.data);
    --m_deliveryDepth;
    m_dispatchingInput = dispatching;
    // Host code may have set or cleared a mark, and time went on.
    m_inputTimeRead = false;
    m_exclusionObject = nullptr;
}
