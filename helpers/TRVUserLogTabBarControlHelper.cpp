#include "TRVUserLogTabBarControlHelper.h"

#include "TRVValueInput.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

TRVUserLogTabBarControlHelper::TRVUserLogTabBarControlHelper(TRVOperationChain *chain)
    : TRVUserLogBaseControlHelper(chain)
{
    takeApplicationEvents({QEvent::KeyPress});
    claimWatchedSignal(&QTabBar::staticMetaObject, "currentChanged(int)");
}

bool TRVUserLogTabBarControlHelper::isMatchWidget(QObject *obj)
{
    return qobject_cast<QTabBar *>(obj) != nullptr;
}

QString TRVUserLogTabBarControlHelper::controlCaption(QObject *control, const QVariant &hint)
{
    // The current tab; the location inventory names a tab by an int hint.
    auto *tabBar = qobject_cast<QTabBar *>(control);
    if (!tabBar)
        return QString();
    const int index = hint.userType() == QMetaType::Int ? hint.toInt() : tabBar->currentIndex();
    return tabBar->tabText(index);
}

// Ctrl+Tab and Ctrl+Shift+Tab passed on to a tab widget switch its tab bar.
void TRVUserLogTabBarControlHelper::onApplicationEvent(QObject *obj, QEvent *event)
{
    auto *tabWidget = qobject_cast<QTabWidget *>(obj);
    if (!tabWidget || event->type() != QEvent::KeyPress)
        return;
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        || !(key->modifiers() & Qt::ControlModifier))
        return;
    // The tab widget's own bar is a direct child (tabBar() is protected).
    QTabBar *tabBar = tabWidget->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!tabBar || !isWatched(tabBar))
        return;
    m_triggerKind = QStringLiteral("KeyTrigger");
    setTrigger(tabBar, m_triggerKind);
}

bool TRVUserLogTabBarControlHelper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A tab bar switches on the press, so the press is the trigger.
        m_triggerKind = QStringLiteral("MouseTrigger");
        break;
    case QEvent::Shortcut:
        // A tab's mnemonic reaches the tab bar as a shortcut.
        m_triggerKind = QStringLiteral("ShortcutTrigger");
        break;
    case QEvent::KeyPress:
        // Left and Right switch a focused tab bar on their press.
        if (!TRVValueInput::movesTabBar(static_cast<QKeyEvent *>(event)))
            return false;
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    case QEvent::KeyRelease:
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    case QEvent::Wheel:
        if (!TRVValueInput::wheelTurnsTabBar())
            return false;
        m_triggerKind = QStringLiteral("MouseTrigger");
        break;
    default:
        return false;
    }
    setTrigger(watched, m_triggerKind);
    return false;
}
