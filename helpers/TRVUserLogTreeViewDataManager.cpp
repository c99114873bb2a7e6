/*
 * Writes a state into the newest open record, so the action must have begun before the call.
 */
#include "TRVUserLogTreeViewDataManager.h"

#include <QJsonValue>

void TRVUserLogTreeViewDataManager::setLastActionState(QObject *sender, bool state)
{
    QList<TRVUserLogRecord> &openRecords = mutableRecords();
    if (openRecords.isEmpty())
        return;
    TRVUserLogRecord &last = openRecords.last();
    // The newest record may belong to another control.
    if (isTriggerOf(last.widget.data(), sender))
        last.data.insert(QStringLiteral("fnControlState"), state);
}
