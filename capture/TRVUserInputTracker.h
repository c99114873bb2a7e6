#pragma once

#include <QObject>
#include <QtGlobal>

class QEvent;

// Follows the user's presses (mouse button, key, shortcut) as the
// application filter sees them, so that triggers can be judged against the
// user's next input. A press passes the filter once per stage: the window,
// then the widget it goes to, then that widget's parents while nobody
// accepts it. Only the first widget stage is the control the user pressed.
// Pointers here are compared, never followed: they may outlive the object.
class TRVUserInputTracker
{
public:
    // Whether events of this type concern the tracker.
    static bool isInputType(int type)
    {
        return type == 2 || type == 3 || type == 6 || type == 7 || type == 117;
    }

    // Notes a user input event. Returns the control a new press goes to, or
    // null: a release, a window stage, a press passed on to a parent.
    const QObject *notePress(QObject *obj, QEvent *event);

    // Whether a key release on obj ends a key press that went to obj (or is
    // that release passed on to obj's parents). The release of a key pressed
    // elsewhere (Tab moved the focus, Return closed a popup or a dialog, a
    // shortcut took the press) is no input on obj.
    bool releaseEndsPressOn(const QObject *obj) const { return obj && obj == m_countingRelease; }

    // Whether target is control, one of its descendants, inside a popup that
    // belongs to it (a combo box's list, a completer: popups are children of
    // the control that opened them), or the widget control hands its focus
    // to (a spin box for its line edit). Walks up from target.
    static bool isWithin(const QObject *target, const QObject *control);

    // Whether obj is the platform window of a widget window (Qt's
    // QWidgetWindow): the first stage of an input, which Qt hands on at once
    // to a widget of that window.
    static bool isWidgetWindow(const QObject *obj)
    {
        return obj && obj->isWindowType() && isWidgetWindowClass(obj->metaObject());
    }

private:
    static bool isWidgetWindowClass(const QMetaObject *metaObject);
    void noteKeyRelease(QObject *obj, QEvent *event);

    int m_pressType = 0;
    ulong m_pressTimestamp = 0;
    const QObject *m_nextStage = nullptr;        // where the current press goes when passed on
    const QObject *m_keyPressTarget = nullptr;   // the control the last key press went to
    ulong m_releaseTimestamp = 0;
    const QObject *m_releaseNextStage = nullptr;  // where a counting release goes when passed on
    const QObject *m_countingRelease = nullptr;   // the stage of a counting release being delivered
};
