#include "TRVControlManager.h"

#include "ITRVUserActionCurWid.h"
#include "ITRVUserLogFunction.h"
#include "TRVControlHelperList.h"
#include "TRVSignalDispatch.h"
#include "TRVSignalHookManager.h"
#include "TRVUserLogBaseControlHelper.h"
#include "TRVUserLogDataManager.h"
#include "TRVUserLogLogging.h"

#include <QCoreApplication>
#include <QEvent>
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
    // Off for good: the settings' lookup belongs to the service that ends.
    m_chain->setDeliveryWatcher(nullptr);
    m_frustration.configure(TRVFrustrationSettings());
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

    const QList<TRVUserLogBaseControlHelper *> fixed = TRVControlHelperList::createFixedHelpers(m_chain);
    for (TRVUserLogBaseControlHelper *helper : fixed)
        helper->setUserInput(&m_userInput);
    m_helpers.append(fixed);
    return TRVSignalDispatch::install();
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
            m_chain->setCurrentWorkWindow(obj, window);
        else if (ITRVUserLogFunction *function = dynamic_cast<ITRVUserLogFunction *>(obj))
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

    if (Q_UNLIKELY(m_applicationEventGeneration != TRVControlHelperList::generation()))
        refreshApplicationEventTypes();
    if (!someHelperTakes(type))
        return false;
    if (TRVUserInputTracker::isInputType(type))
        onUserInput(obj, event);
    else if (type == QEvent::MouseButtonDblClick && m_frustration.watchesPresses())
        m_frustration.onUserInput(obj, event, nullptr);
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
    if (Q_UNLIKELY(m_frustration.watchesPresses()))
        m_frustration.onUserInput(obj, event, target);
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
        m_chain->closeInnermostBurst(QDateTime::currentDateTime());
    }

    if (ITRVUserActionCurWid *window = dynamic_cast<ITRVUserActionCurWid *>(obj))
        m_chain->setCurrentWorkWindow(obj, window);
}

bool TRVControlManager::endsRunningActions(QObject *obj)
{
    const QWidget *widget = static_cast<QWidget *>(obj);
    if (qobject_cast<const QProgressBar *>(obj) || obj->findChild<QProgressBar *>())
        return false;
    return widget->height() * widget->width() >= 100;
}
