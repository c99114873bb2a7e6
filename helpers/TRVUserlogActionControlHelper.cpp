#include "TRVUserlogActionControlHelper.h"

#include "TRVActivationKeys.h"
#include "TRVUserLogActionDataManager.h"
#include "TRVUserLogLogging.h"
#include "TRVQtCompat.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

TRVUserlogActionControlHelper::TRVUserlogActionControlHelper(TRVOperationChain *chain)
    // No plain data manager: this helper's rule (isTriggerOf) never matches,
    // so it would take every release as a trigger and never record.
    : TRVUserLogBaseControlHelper(chain, false),
      m_actionManager(new TRVUserLogActionDataManager(chain, this))
{
    takeApplicationEvents({QEvent::MouseButtonRelease, QEvent::Shortcut, QEvent::KeyPress});
    addDataManager(m_actionManager);
    claimSignal(&QAction::staticMetaObject, "triggered(bool)");
}

bool TRVUserlogActionControlHelper::matchesSignal(QObject *sender, const QMetaObject *metaObject,
                                                  int index)
{
    Q_UNUSED(sender)
    // A signal declared by QAction comes from a QAction.
    return metaObject == &QAction::staticMetaObject
        && claimedSignals().contains(qMakePair(metaObject, index));
}

void TRVUserlogActionControlHelper::onApplicationEvent(QObject *obj, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        // Every release in the application comes here, mostly on widgets
        // that show no action: the kind's text and the null guard are kept
        // as they are when they already hold what they would be set to.
        static const QString mouseTrigger = QStringLiteral("MouseTrigger");
        if (!m_triggerKind.isSharedWith(mouseTrigger))
            m_triggerKind = mouseTrigger;
        QAction *action = nullptr;
        // The class the last release found to be neither a menu nor a tool
        // button: most releases land on the same few classes.
        static const QMetaObject *neitherClass = nullptr;
        if (obj->isWidgetType() && obj->metaObject() != neitherClass) {
            if (auto *menu = qobject_cast<QMenu *>(obj))
                action = menu->actionAt(static_cast<QMouseEvent *>(event)->pos());
            else if (auto *toolButton = qobject_cast<QToolButton *>(obj))
                action = toolButton->defaultAction();
            else
                neitherClass = obj->metaObject();
        }
        if (action || m_currentAction)
            m_currentAction = action;
        break;
    }
    case QEvent::KeyPress: {
        // Return and Enter trigger a menu's active item, a letter the item
        // whose mnemonic it is (Alt+F, then O for "&Open").
        QAction *chosen = TRVActivationKeys::menuAction(qobject_cast<QMenu *>(obj),
                                                        static_cast<QKeyEvent *>(event));
        if (!chosen)
            return;
        m_triggerKind = QStringLiteral("KeyTrigger");
        m_currentAction = chosen;
        break;
    }
    case QEvent::Shortcut: {
        m_triggerKind = QStringLiteral("ShortcutTrigger");
        auto *action = qobject_cast<QAction *>(obj);
        m_currentAction = action;
        // The shortcut reaches the action itself; the widget it belongs to
        // is the last one the action was added to.
        if (action) {
            const QList<QWidget *> widgets = TRVQtCompat::associatedWidgets(action);
            if (!widgets.isEmpty())
                obj = widgets.last();
        }
        break;
    }
    default:
        return;
    }
    setTrigger(obj, m_triggerKind);
}

bool TRVUserlogActionControlHelper::isTriggerOf(QObject *trigger, QObject *sender)
{
    Q_UNUSED(trigger)
    Q_UNUSED(sender)
    return false;
}

QString TRVUserlogActionControlHelper::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(control)
    // The location inventory names an action of its choice (a QAction* hint,
    // null for none); a record names the one the last input concerned.
    const bool named = hint.userType() == qMetaTypeId<QAction *>();
    const QAction *action = named ? hint.value<QAction *>() : m_currentAction.data();
    if (!action) {
        if (!named)
            TRVUserLogLogging::error(QStringLiteral("当前 action 为空"));
        return QStringLiteral("QAction");
    }
    return QStringLiteral("%1-%2").arg(QStringLiteral("QAction"), action->text());
}
