/*
 * Accepts a trigger when it is a widget whose own action list contains the sending QAction.
 */
#include "TRVUserLogActionDataManager.h"

#include <QAction>
#include <QWidget>

bool TRVUserLogActionDataManager::isTriggerOf(QObject *trigger, QObject *sender)
{
    auto *widget = qobject_cast<QWidget *>(trigger);
    auto *action = qobject_cast<QAction *>(sender);
    return widget && action && widget->actions().contains(action);
}
