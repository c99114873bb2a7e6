#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

// One action from its beginning to its delivery. A value type, copied freely.
struct TRVUserLogRecord
{
    // The control that received the triggering input, or the control, dialog
    // or window that reported the action. Guarded: copies held by enclosing
    // actions or by the pending queue become null when the object dies.
    QPointer<QObject> widget;
    bool endFixed = false;       // end time fixed before the signal returned
    bool dispatched = false;     // opened for a signal's dispatch, not reported or made at once
    QDateTime beginTime;
    QDateTime endTime;
    QDateTime returnTime;        // when the action's signal dispatch returned
    QDateTime triggerTime;       // when the causing user input happened
    QJsonObject data;
    QString stepLocation;        // the action's own control
    QString location;            // chain location, set when queued
    QString rawLocation;         // location before the plugins generalised it
};
