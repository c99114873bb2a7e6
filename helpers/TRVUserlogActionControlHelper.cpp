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
    : TRVUserLogBaseControlHelper(chain),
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
    case QEvent::MouseButtonRelease:
        m_triggerKind = QStringLiteral("MouseTrigger");
        if (auto *menu = qobject_cast<QMenu *>(obj))
            m_currentAction = menu->actionAt(static_cast<QMouseEvent *>(event)->pos());
        else if (auto *toolButton = qobject_cast<QToolButton *>(obj))
            m_currentAction = toolButton->defaultAction();
        else
            m_currentAction = nullptr;
        break;
    case QEvent::KeyPress: {
        // Return and Enter trigger a menu's active item.
        auto *menu = qobject_cast<QMenu *>(obj);
        if (!menu || !TRVActivationKeys::isReturnKey(static_cast<QKeyEvent *>(event)->key())
            || !menu->activeAction())
            return;
        m_triggerKind = QStringLiteral("KeyTrigger");
        m_currentAction = menu->activeAction();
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
    Q_UNUSED(hint)
    if (!m_currentAction) {
        TRVUserLogLogging::error(QStringLiteral("当前 action 为空"));
        return QStringLiteral("QAction");
    }
    return QStringLiteral("%1-%2").arg(QStringLiteral("QAction"), m_currentAction->text());
}
