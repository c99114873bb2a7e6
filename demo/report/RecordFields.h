#pragma once

#include <QJsonObject>
#include <QString>

// What the report reads from one record. The feature is what the settings
// named the location ("fnname (fncode)", either alone) and otherwise its
// url; a local log file's record has no url, so an unnamed one is known by
// its action name only. Dialog outcomes come from the ends the library
// records: a dialog accepted ("accepted", the standard dialogs' "Accepted"),
// a standard dialog rejected, a dialog closed with Escape, a dialog's
// window closed by the window system.
class RecordFields
{
public:
    RecordFields(const QString &url, const QJsonObject &record);

    QString feature;
    QString fncode;
    QString fnname;
    QString actionName;
    QString trigger;
    QString user;
    QString triggerTime;
    QString day;
    int hour = -1;
    qint64 durationMs = -1;
    QString dialog;     // set with outcome
    QString outcome;    // "accepted", "rejected", "Escape", "window closed" or empty

private:
    void readOutcome(const QString &url);
    static QString withoutLastStep(const QString &url);
    static QString withoutButtonStep(const QString &url, const QString &container);
};
