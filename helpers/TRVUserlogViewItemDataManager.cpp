#include "TRVUserlogViewItemDataManager.h"

#include <QAbstractItemView>

bool TRVUserlogViewItemDataManager::isTriggerOf(QObject *trigger, QObject *sender)
{
    if (!trigger)
        return false;
    if (trigger == sender)
        return true;
    auto *view = qobject_cast<QAbstractItemView *>(trigger);
    return view && view->selectionModel() == sender;
}
