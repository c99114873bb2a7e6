#include "TRVFrustrationDetector.h"

#include "TRVCaptureExclusion.h"
#include "TRVControlLocator.h"
#include "TRVControlManager.h"
#include "TRVFunctionDataPluginRegistry.h"
#include "TRVQtCompat.h"
#include "TRVUserLogBaseControlHelper.h"
#include "TRVWatchedObjects.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QWidget>

namespace {

const QString kTrigger = QStringLiteral("fnTrigger");
const QString kMouseTrigger = QStringLiteral("MouseTrigger");

// A press the user made with the button that clicks.
bool isUserClick(const QEvent *event)
{
    return event->spontaneous()
        && static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

quint64 stampOf(const QMouseEvent *event)
{
    return quint64(event->timestamp());
}

} // namespace

TRVFrustrationDetector::TRVFrustrationDetector(TRVControlManager *manager)
    : QObject(nullptr), m_manager(manager)
{
    m_quietTimer.setSingleShot(true);
    m_quietTimer.setInterval(burstWindowMs);
    connect(&m_quietTimer, &QTimer::timeout, this, &TRVFrustrationDetector::endBurst);
}

TRVFrustrationDetector::~TRVFrustrationDetector() = default;

void TRVFrustrationDetector::configure(const TRVFrustrationSettings &settings)
{
    reset();
    m_settings = settings;
}

void TRVFrustrationDetector::reset()
{
    m_quietTimer.stop();
    m_deadTarget = nullptr;
    m_burst = Burst();
    m_lastPressTarget = nullptr;
    m_doubleClickNextStage = nullptr;
}

QWidget *TRVFrustrationDetector::controlOf(QWidget *target, bool *onView)
{
    *onView = false;
    if (TRVWatchedObjects::count(target) > 0) {
        *onView = qobject_cast<QAbstractItemView *>(target) != nullptr;
        return target;
    }
    // The mouse lands on a view's viewport; the view is the control.
    auto *view = qobject_cast<QAbstractItemView *>(target->parentWidget());
    if (view && view->viewport() == target && TRVWatchedObjects::count(view) > 0) {
        *onView = true;
        return view;
    }
    return nullptr;
}

void TRVFrustrationDetector::onPress(const QObject *pressTarget, QEvent *event)
{
    if (!isUserClick(event) || !pressTarget->isWidgetType())
        return;
    auto *target = static_cast<QWidget *>(const_cast<QObject *>(pressTarget));
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    if (target == m_lastPressTarget && stampOf(mouse) == m_lastPressStamp)
        return;   // the same press again, as a double click
    m_lastPressTarget = target;
    m_lastPressStamp = stampOf(mouse);
    bool onView = false;
    QWidget *control = controlOf(target, &onView);
    if (m_settings.deadClicks) {
        m_deadTarget = nullptr;
        if (control && !control->isEnabled()) {
            m_deadTarget = target;
            m_deadPressTime = QDateTime::currentDateTime();
        }
    }
    // Last: ending a burst delivers a record, and the log sink runs.
    if (m_settings.rageClicks)
        notePress(target, control, onView, mouse);
}

void TRVFrustrationDetector::onDoubleClick(QObject *obj, QEvent *event)
{
    // Its stages as a press's: the window, the widget, then the parents
    // while nobody accepts it. Only the first widget stage is a press.
    if (!obj->isWidgetType())
        return;
    auto *widget = static_cast<QWidget *>(obj);
    const quint64 stamp = stampOf(static_cast<QMouseEvent *>(event));
    const bool passedOn = obj == m_doubleClickNextStage && stamp == m_doubleClickStamp;
    m_doubleClickNextStage = widget->isWindow() ? nullptr : widget->parentWidget();
    m_doubleClickStamp = stamp;
    if (!passedOn)
        onPress(obj, event);
}

void TRVFrustrationDetector::onRelease(QObject *obj, QEvent *event)
{
    // The first widget stage of the release ends the press; the window
    // stage comes before it, the parents' stages after.
    if (!m_deadTarget || !obj->isWidgetType())
        return;
    const QObject *pressed = m_deadTarget;
    m_deadTarget = nullptr;
    if (obj != pressed || !isUserClick(event))
        return;
    auto *target = static_cast<QWidget *>(obj);
    if (!target->rect().contains(TRVQtCompat::mouseLocalPos(static_cast<QMouseEvent *>(event))))
        return;   // released elsewhere: no click was refused
    bool onView = false;
    QWidget *control = controlOf(target, &onView);
    if (!control || control->isEnabled())
        return;
    TRVUserLogRecord record;
    if (!makeRecord(control, TRVFrustrationSettings::DeadClick, record))
        return;
    record.data.insert(QStringLiteral("fnControlState"), QStringLiteral("disabled"));
    record.beginTime = m_deadPressTime;
    record.triggerTime = m_deadPressTime;
    record.endTime = QDateTime::currentDateTime();
    record.returnTime = record.endTime;
    record.endFixed = true;
    deliver(record);
}

bool TRVFrustrationDetector::continuesBurst(const QWidget *target, quint64 stamp,
                                            const QPoint &pos) const
{
    if (m_burst.presses == 0 || target != m_burst.target || stamp < m_burst.lastStamp
        || stamp - m_burst.lastStamp > quint64(burstWindowMs))
        return false;
    if (!m_burst.onView)
        return true;
    const QPoint offset = pos - m_burst.firstPos;
    return offset.x() * offset.x() + offset.y() * offset.y() <= viewDistancePx * viewDistancePx;
}

void TRVFrustrationDetector::notePress(QWidget *target, QWidget *control, bool onView,
                                       const QMouseEvent *event)
{
    const quint64 stamp = stampOf(event);
    const QPoint pos = TRVQtCompat::mouseGlobalPos(event);
    if (!continuesBurst(target, stamp, pos)) {
        if (m_burst.presses > 0)
            endBurst();
        if (!control)
            return;
        m_burst.target = target;
        m_burst.onView = onView;
        m_burst.firstPos = pos;
        m_burst.firstStamp = stamp;
        m_burst.lastStamp = stamp;
        m_burst.presses = 1;
        return;
    }
    ++m_burst.presses;
    const bool becameRage = !m_burst.rage && m_burst.presses >= ragePresses
        && stamp - m_burst.secondLastStamp <= quint64(burstWindowMs);
    m_burst.secondLastStamp = m_burst.lastStamp;
    m_burst.lastStamp = stamp;
    if (becameRage) {
        m_burst.rage = true;
        becomeRage(control);
    }
    if (m_burst.pending)
        m_quietTimer.start();
}

void TRVFrustrationDetector::becomeRage(QWidget *control)
{
    if (!control || !makeRecord(control, TRVFrustrationSettings::RageClick, m_burst.record))
        return;   // not listed: the burst runs on without a record
    // Event times count from an origin of the window system's; the wall
    // clock is read once, here, and the burst's times are placed from it.
    m_burst.anchorTime = QDateTime::currentDateTime();
    m_burst.anchorStamp = m_burst.lastStamp;
    m_burst.record.beginTime =
        m_burst.anchorTime.addMSecs(-qint64(m_burst.anchorStamp - m_burst.firstStamp));
    m_burst.record.triggerTime = m_burst.record.beginTime;
    m_burst.pending = true;
}

void TRVFrustrationDetector::endBurst()
{
    m_quietTimer.stop();
    Burst burst = m_burst;
    m_burst = Burst();
    if (!burst.pending)
        return;
    TRVUserLogRecord &record = burst.record;
    record.endTime = burst.anchorTime.addMSecs(qint64(burst.lastStamp - burst.anchorStamp));
    record.returnTime = record.endTime;
    record.endFixed = true;
    record.data.insert(QStringLiteral("fnPressCount"), burst.presses);
    deliver(record);
}

bool TRVFrustrationDetector::makeRecord(QWidget *control, TRVFrustrationSettings::Kind kind,
                                        TRVUserLogRecord &record) const
{
    TRVUserLogBaseControlHelper *helper = nullptr;
    for (TRVUserLogBaseControlHelper *candidate : m_manager->helpers()) {
        if (candidate->isWatched(control)) {
            helper = candidate;
            break;
        }
    }
    if (!helper || TRVCaptureExclusion::isExcluded(control) || !m_settings.configFor)
        return false;
    // Named as the control's own record would be: its step in the chain of
    // the actions in progress (a dialog's control after the command that
    // opened it), as the plugins leave it.
    TRVUserLogRecord made;
    made.widget = control;
    made.data.insert(kTrigger, kMouseTrigger);
    made.stepLocation = helper->controlLocation(control, QVariant());
    QStringList steps = m_manager->operationChain();
    steps.append(made.stepLocation);
    made.location = TRVControlLocator::chainLocation(steps);
    made.rawLocation = made.location;
    TRVFunctionDataPluginRegistry::instance().dispatch(m_manager->chain()->functionObject(), made);
    made.location += TRVFrustrationSettings::suffix(kind);
    made.rawLocation += TRVFrustrationSettings::suffix(kind);
    if (m_settings.configFor(made.location).isEmpty())
        return false;
    made.data.insert(kTrigger, kMouseTrigger);
    record = made;
    return true;
}

void TRVFrustrationDetector::onDelivered(const TRVUserLogRecord &record)
{
    if (!record.dispatched)
        return;
    // The duration the record was delivered with: the time in a modal
    // dialog the command opened is not in it.
    const qint64 duration = record.beginTime.msecsTo(record.endTime);
    if (duration <= m_settings.lowestSlowThresholdMs || !m_settings.configFor)
        return;
    const QString suffix = TRVFrustrationSettings::suffix(TRVFrustrationSettings::SlowCommand);
    const QString url = record.location + suffix;
    const QString config = m_settings.configFor(url);
    if (config.isEmpty() || duration <= TRVFrustrationSettings::slowThresholdMs(config))
        return;
    TRVUserLogRecord slow = record;
    slow.location = url;
    slow.rawLocation = record.rawLocation + suffix;
    slow.dispatched = false;
    deliver(slow);
}

void TRVFrustrationDetector::deliver(const TRVUserLogRecord &record)
{
    m_manager->chain()->deliver(record);
}
