#include "TRVControlManager.h"
#include "TRVHostCast.h"

#include "ITRVUserActionCurWid.h"
#include "ITRVUserLogFunction.h"
#include "TRVControlHelperList.h"
#include "TRVLocationInventory.h"
#include "TRVSignalDispatch.h"
#include "TRVSignalHookManager.h"
#include "TRVUserLogBaseControlHelper.h"
#include "TRVUserLogDataManager.h"
#include "TRVUserLogLogging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>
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
// thread only, like the managers. Never destroyed, like every static the
// event and emission paths read: see ProcessEnd.
QList<TRVControlManager *> &liveManagers()
{
    static auto *managers = new QList<TRVControlManager *>;
    return *managers;
}

// Set when this library's static objects start to go.
bool processEnding = false;

// The manager whose setUp installed the signal hook, until its shutDown.
TRVControlManager *hookOwner = nullptr;

// A host that leaves without deleting the service (exit() from a slot or a
// timer, a return from main) has its own static objects destroyed after this
// library's, and their destructors may still emit signals and send events.
// Constructed when the library is loaded, this object goes after every
// static the library made later and before the host's: from then on the
// library stands aside, so no emission or event reaches a helper whose
// statics are gone. (The library is never unloaded before the process ends.)
struct ProcessEnd
{
    ~ProcessEnd()
    {
        processEnding = true;
        TRVSignalDispatch::standAside();
        for (TRVControlManager *manager : qAsConst(liveManagers()))
            manager->standAside();
    }
} processEnd;

} // namespace

TRVControlManager::TRVControlManager(QObject *parent)
    : QObject(parent)
    , m_chain(new TRVOperationChain(this))
{
    // Signal to signal: the chain's receivers are the manager's.
    connect(m_chain, &TRVOperationChain::sendUserActionLog, this,
            &TRVControlManager::sendUserActionLog);
    markEventTypesStale();
    liveManagers().append(this);
}

TRVControlManager::~TRVControlManager()
{
    // Leaves the list first, because the removals in shutDown call helpersChanged, which walks it.
    liveManagers().removeAll(this);
    shutDown();
    // m_helpers is empty before the first helper is deleted, so nothing that comes back to the
    // manager meanwhile meets a deleted one.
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
    // The hook of a newer manager stays (a host may delete the old service
    // after creating the new one).
    if (!hookOwner || hookOwner == this) {
        hookOwner = nullptr;
        TRVSignalHookManager::instance().uninstallAll();
    }
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_filterInstalled = false;
    // Off for good: the settings' lookup belongs to the service that ends.
    m_chain->setDeliveryWatcher(nullptr);
    m_frustration.configure(TRVFrustrationSettings());
    for (TRVUserLogBaseControlHelper *helper : qAsConst(m_helpers))
        TRVControlHelperList::remove(helper);
}

bool TRVControlManager::setUp()
{
    // The newest service captures, whichever order the host creates and
    // deletes services in: an older one still alive stops now; its owner
    // deletes it when it likes.
    if (hookOwner && hookOwner != this)
        hookOwner->shutDown();
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        m_filterInstalled = true;
    } else {
        TRVUserLogLogging::error(QStringLiteral("no application object: events are not watched"));
    }

    const QList<TRVUserLogBaseControlHelper *> fixed = TRVControlHelperList::createFixedHelpers(m_chain);
    for (TRVUserLogBaseControlHelper *helper : fixed)
        helper->setUserInput(&m_userInput);
    m_helpers.append(fixed);
    // Asked for by the settings author's tools only (a child, by name).
    new TRVLocationInventory(this);
    const bool installed = TRVSignalDispatch::install();
    if (installed)
        hookOwner = this;
    return installed;
}

void TRVControlManager::addHelper(TRVUserLogBaseControlHelper *helper)
{
    if (!helper || m_helpers.contains(helper))
        return;
    helper->setUserInput(&m_userInput);
    m_helpers.append(helper);
    m_applicationEventGeneration = ~quint64(0);
    markEventTypesStale();
    TRVControlHelperList::append(helper);
}

void TRVControlManager::setCapturing(bool capturing)
{
    if (capturing == isCapturing())
        return;
    m_chain->setCapturing(capturing);
    // No input seen before the switch is taken after it.
    for (TRVUserLogBaseControlHelper *helper : qAsConst(m_helpers)) {
        for (TRVUserLogDataManager *dataManager : helper->dataManagers())
            dataManager->dropTriggerUnlessWithin(nullptr);
        helper->notePendingTriggersChecked(false);
    }
    m_chain->pendingHelpers().clear();
    m_userInput = TRVUserInputTracker();
    m_frustration.reset();
}

void TRVControlManager::setFrustrationSettings(const TRVFrustrationSettings &settings)
{
    m_frustration.configure(settings);
    m_chain->setDeliveryWatcher(m_frustration.watchesDeliveries() ? &m_frustration : nullptr);
    // The presses must reach the filter's input step, whatever the helpers take.
    m_applicationEventGeneration = ~quint64(0);
    markEventTypesStale();
}

void TRVControlManager::helpersChanged()
{
    for (TRVControlManager *manager : qAsConst(liveManagers()))
        manager->markEventTypesStale();
}

void TRVControlManager::markEventTypesStale()
{
    std::memset(m_filteredEventTypes, processEnding ? 0 : 1, sizeof m_filteredEventTypes);
}

void TRVControlManager::standAside()
{
    // The filter's first test turns every event away.
    std::memset(m_filteredEventTypes, 0, sizeof m_filteredEventTypes);
}

void TRVControlManager::fillEventTypes()
{
    if (processEnding) {
        standAside();
        return;
    }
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
    if (m_frustration.watchesPresses()) {
        for (int type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                         QEvent::MouseButtonDblClick})
            m_applicationEventTypes[type / 64] |= quint64(1) << (type % 64);
    }
    m_applicationEventGeneration = TRVControlHelperList::generation();
    fillEventTypes();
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
        // A control is shown before the user can reach it: one of a class
        // from a library loaded since an unload must not meet an answer
        // that was learnt for an unloaded class at its address.
        TRVSignalDispatch::checkUnloadedModules();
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
        if (ITRVUserActionCurWid *window = TRVHostCast::hostInterface<ITRVUserActionCurWid>(obj))
            m_chain->setCurrentWorkWindow(obj, window);
        else if (ITRVUserLogFunction *function = TRVHostCast::hostInterface<ITRVUserLogFunction>(obj))
            m_chain->setFunctionObject(obj, function);
        break;
    case workWindowLeftEvent:
        m_chain->leaveWorkWindow(obj);
        break;
    case windowDataChangedEvent:
        m_chain->refreshWindowData();
        break;
    default:
        break;
    }

    // Not while helpers are acting on an event: the lists they are walked
    // from stay as they are until the outermost event is done.
    if (Q_UNLIKELY(m_applicationEventGeneration != TRVControlHelperList::generation())
        && !m_chain->isDispatchingInput())
        refreshApplicationEventTypes();
    if (!someHelperTakes(type))
        return false;
    if (TRVUserInputTracker::isInputType(type)) {
        filterInput(obj, event);
        return false;
    }
    if (!isCapturing())
        return false;
    if (type == QEvent::MouseButtonDblClick && m_frustration.watchesPresses())
        m_frustration.onUserInput(obj, event, nullptr);
    dispatchToHelpers(obj, event, type);
    return false;
}

// A press, release, key or shortcut that some helper takes.
void TRVControlManager::filterInput(QObject *obj, QEvent *event)
{
    // It reaches a widget window first; Qt hands it on at once to a widget
    // of that window, where the helpers, the tracker and the detector see
    // it. At the window's stage they would do nothing that the widget's
    // stage does not do again.
    // Whatever emission is still open below this point of the stack lost
    // its end (its slot threw, or deleted its sender): this input must not
    // be named inside it. Closed at the window's stage, the shallowest, and
    // at the first widget an input reaches (an input sent to a widget has
    // no window stage); the stages Qt passes it on to need nothing more.
    if (TRVUserInputTracker::isWidgetWindow(obj) || !isCapturing()) {
        TRVSignalDispatch::closeLostFrames();
        return;
    }
    // A press or key reaches only a control that was shown, and its Show
    // checked for unloaded libraries; a shortcut may trigger an action of a
    // newly loaded plugin that was never shown. Checked before it may set a
    // trigger, and only for shortcuts: the check walks the loader's list.
    if (event->type() == QEvent::Shortcut)
        TRVSignalDispatch::checkUnloadedModules();
    const QObject *target = m_userInput.notePress(obj, event);
    if (target) {
        TRVSignalDispatch::closeLostFrames();
        if (hookOwner == this && Q_UNLIKELY(TRVSignalHookManager::hookNeedsCheck()))
            TRVSignalHookManager::instance().checkHook();
    }
    if (Q_UNLIKELY(m_frustration.watchesPresses()))
        m_frustration.onUserInput(obj, event, target);
    if (target)
        dropStaleTriggers(target);
    dispatchToHelpers(obj, event, static_cast<int>(event->type()));
}

void TRVControlManager::dispatchToHelpers(QObject *obj, QEvent *event, int type)
{
    // Only the helpers that act on the type, from a list that is not rebuilt
    // while any helper acts (see filterEvent).
    const QVector<TRVUserLogBaseControlHelper *> &takers = m_helpersByType[type >= 0 && type < 256 ? type : 256];
    // Mouse presses and releases carry the window system's time, shared by
    // the copies Qt passes on to parent widgets; other events count as new.
    // Only a widget's event of those types is a QMouseEvent for certain (Qt's
    // own widget code casts it so); a plain object may get any QEvent.
    const bool mouse = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
        && obj->isWidgetType();
    const bool outer = m_chain->beginInputDispatch(
        mouse ? obj : nullptr, type, mouse ? static_cast<QInputEvent *>(event)->timestamp() : 0);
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
    m_chain->endInputDispatch(outer);
}

// Before the helpers see a new press: a press on another control makes
// every pending trigger stale, and the helpers may then set this press's
// own. Only the helpers that may hold one are asked; those left without any
// leave the list (dropping sets no trigger, so it does not grow meanwhile).
void TRVControlManager::dropStaleTriggers(const QObject *target)
{
    QVector<TRVUserLogBaseControlHelper *> &pending = m_chain->pendingHelpers();
    int kept = 0;
    for (int i = 0; i < pending.size(); ++i) {
        TRVUserLogBaseControlHelper *helper = pending.at(i);
        bool anyLeft = false;
        for (TRVUserLogDataManager *dataManager : helper->dataManagers()) {
            if (dataManager->hasPendingTrigger()) {
                dataManager->dropTriggerUnlessWithin(target);
                anyLeft = anyLeft || dataManager->hasPendingTrigger();
            }
        }
        helper->notePendingTriggersChecked(anyLeft);
        if (anyLeft)
            pending[kept++] = helper;
    }
    if (kept != pending.size())
        pending.resize(kept);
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
        m_chain->closeInnermostBurst(QDateTime::currentDateTime());
    }

    if (ITRVUserActionCurWid *window = TRVHostCast::hostInterface<ITRVUserActionCurWid>(obj))
        m_chain->setCurrentWorkWindow(obj, window);
}

// The caller has checked that obj is a widget, which the static_cast relies on. findChild searches
// the whole tree, so a deeply nested progress bar counts too. The limit is an area: 10 by 10
// passes, 9 by 11 gives 99 and does not.
bool TRVControlManager::endsRunningActions(QObject *obj)
{
    const QWidget *widget = static_cast<QWidget *>(obj);
    if (qobject_cast<const QProgressBar *>(obj) || obj->findChild<QProgressBar *>())
        return false;
    return widget->height() * widget->width() >= 100;
}
