#pragma once

#include "TRVFrustrationSettings.h"
#include "TRVUserLogRecord.h"

#include <QDateTime>
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QTimer>

class QMouseEvent;
class QWidget;
class TRVControlManager;

// Makes the records that tell where users get stuck, for the kinds the
// settings switch on:
//   dead click   the left button pressed and released on a watched control
//                that is disabled: Qt passes such a press on to the parent,
//                the application filter sees it first;
//   rage click   three presses or more within one second on one watched
//                control (on a view, within 16 pixels of the first), one
//                record per burst, when the burst ends;
//   slow         a record of a signal's dispatch whose duration, as
//                delivered, exceeds its threshold.
// Only spontaneous input counts (what the window system delivers), not the
// events a program sends itself. The manager calls in only while a kind is
// on; nothing here allocates until a record is being made.
class TRVFrustrationDetector : public QObject
{
    Q_OBJECT
public:
    explicit TRVFrustrationDetector(TRVControlManager *manager);
    ~TRVFrustrationDetector() override;

    void configure(const TRVFrustrationSettings &settings);
    const TRVFrustrationSettings &settings() const { return m_settings; }
    // Whether the mouse presses and releases concern this detector.
    bool watchesPresses() const { return m_settings.deadClicks || m_settings.rageClicks; }
    bool watchesDeliveries() const { return m_settings.slowCommands; }

    // User input at the application filter, at every stage. pressTarget is
    // the widget a new press goes to (its first widget stage), else null.
    void onUserInput(QObject *obj, QEvent *event, const QObject *pressTarget)
    {
        if (event->type() == QEvent::MouseButtonPress) {
            if (pressTarget)
                onPress(pressTarget, event);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            onRelease(obj, event);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            onDoubleClick(obj, event);
        }
    }
    // A record has just been delivered.
    void onDelivered(const TRVUserLogRecord &record);
    // Capture stops: the press in progress and an open burst are forgotten.
    void reset();

    // A burst goes on while each press follows the one before within this
    // time; it is a rage click once three presses fall within it. It ends at
    // a press elsewhere or later, or when this time passes without a press.
    static constexpr int burstWindowMs = 1000;
    static constexpr int ragePresses = 3;
    // On a view: the distance from the burst's first press.
    static constexpr int viewDistancePx = 16;

private slots:
    void endBurst();

private:
    struct Burst
    {
        const QObject *target = nullptr;   // where the presses go; compared only
        bool onView = false;
        QPoint firstPos;                   // screen coordinates
        quint64 firstStamp = 0;            // the presses' event times, milliseconds
        quint64 secondLastStamp = 0;
        quint64 lastStamp = 0;
        int presses = 0;
        bool rage = false;                 // three presses within the window seen
        bool pending = false;              // rage and configured: delivered at its end
        QDateTime anchorTime;              // the wall clock at the stamp below
        quint64 anchorStamp = 0;
        TRVUserLogRecord record;
    };

    void onPress(const QObject *pressTarget, QEvent *event);
    void onRelease(QObject *obj, QEvent *event);
    // A widget gets the second press of a double click as this event only.
    void onDoubleClick(QObject *obj, QEvent *event);
    void notePress(QWidget *target, QWidget *control, bool onView, const QMouseEvent *event);
    bool continuesBurst(const QWidget *target, quint64 stamp, const QPoint &pos) const;
    void becomeRage(QWidget *control);
    // The watched control a press on target is meant for: target itself, or
    // the view whose viewport it is. Null when no helper watches either.
    static QWidget *controlOf(QWidget *target, bool *onView);
    // A record of the control, its url the control's location followed by
    // the kind's suffix: false when no helper watches the control, the host
    // keeps it out of capture, or the settings do not list that url.
    bool makeRecord(QWidget *control, TRVFrustrationSettings::Kind kind,
                    TRVUserLogRecord &record) const;
    void deliver(const TRVUserLogRecord &record);

    TRVControlManager *m_manager;
    TRVFrustrationSettings m_settings;
    // A press on a disabled control, until its release: where it went
    // (compared only) and when.
    const QObject *m_deadTarget = nullptr;
    QDateTime m_deadPressTime;
    Burst m_burst;
    // The last press counted, to count the press of a double click once,
    // and where a double click goes when the widget passes it on.
    const QObject *m_lastPressTarget = nullptr;
    quint64 m_lastPressStamp = 0;
    const QObject *m_doubleClickNextStage = nullptr;
    quint64 m_doubleClickStamp = 0;
    // Runs only while a rage burst that the settings list is open.
    QTimer m_quietTimer;
};
