#include "TRVUserLogTabBarControlHelper.h"

#include <QEvent>
#include <QTabBar>

TRVUserLogTabBarControlHelper::TRVUserLogTabBarControlHelper(TRVControlManager *manager)
    : TRVUserLogBaseControlHelper(manager)
{
    takeApplicationEvents({});
    claimWatchedSignal(&QTabBar::staticMetaObject, "currentChanged(int)");
}

bool TRVUserLogTabBarControlHelper::isMatchWidget(QObject *obj)
{
    return qobject_cast<QTabBar *>(obj) != nullptr;
}

QString TRVUserLogTabBarControlHelper::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(hint)
    auto *tabBar = qobject_cast<QTabBar *>(control);
    return tabBar ? tabBar->tabText(tabBar->currentIndex()) : QString();
}

bool TRVUserLogTabBarControlHelper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A tab bar switches on the press, so the press is the trigger.
        m_triggerKind = QStringLiteral("MouseTrigger");
        break;
    case QEvent::KeyRelease:
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    default:
        return false;
    }
    setTrigger(watched, m_triggerKind);
    return false;
}
