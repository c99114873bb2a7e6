#include "TRVUserInputTracker.h"

#include <QAction>
#include <QEvent>
#include <QInputEvent>
#include <QObject>
#include <QWidget>

const QObject *TRVUserInputTracker::notePress(QObject *obj, QEvent *event)
{
    const int type = static_cast<int>(event->type());
    switch (type) {
    case QEvent::Shortcut:
        // The shortcut map took the key press: it went to the shortcut's
        // owner, and the key's release lands on the focus widget.
        m_keyPressTarget = obj;
        m_nextStage = nullptr;
        return obj;
    case QEvent::MouseButtonRelease:
        // A press is passed on to parents before its release arrives.
        m_nextStage = nullptr;
        return nullptr;
    case QEvent::KeyRelease:
        m_nextStage = nullptr;
        noteKeyRelease(obj, event);
        return nullptr;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        break;
    default:
        return nullptr;
    }
    // The window stage comes first; the widget stage tells the control.
    if (!obj->isWidgetType())
        return nullptr;
    QWidget *widget = static_cast<QWidget *>(obj);
    const ulong timestamp = static_cast<QInputEvent *>(event)->timestamp();
    const bool passedOn = obj == m_nextStage && type == m_pressType && timestamp == m_pressTimestamp;
    // Qt passes an unaccepted press to the parent widget, up to a window.
    m_nextStage = widget->isWindow() ? nullptr : widget->parentWidget();
    m_pressType = type;
    m_pressTimestamp = timestamp;
    if (passedOn)
        return nullptr;
    if (type == QEvent::KeyPress)
        m_keyPressTarget = obj;
    return obj;
}

void TRVUserInputTracker::noteKeyRelease(QObject *obj, QEvent *event)
{
    if (!obj->isWidgetType())
        return;   // the window stage
    QWidget *widget = static_cast<QWidget *>(obj);
    const ulong timestamp = static_cast<QInputEvent *>(event)->timestamp();
    const bool passedOn = m_countingRelease && obj == m_releaseNextStage
        && timestamp == m_releaseTimestamp;
    m_countingRelease = (passedOn || obj == m_keyPressTarget) ? obj : nullptr;
    m_releaseNextStage = (m_countingRelease && !widget->isWindow()) ? widget->parentWidget() : nullptr;
    m_releaseTimestamp = timestamp;
}

bool TRVUserInputTracker::isWithin(const QObject *target, const QObject *control)
{
    if (!target || !control)
        return false;
    for (const QObject *object = target; object; object = object->parent()) {
        if (object == control)
            return true;
    }
    if (control->isWidgetType()) {
        // Qt refuses focus proxy loops, so the chain ends.
        for (const QWidget *proxy = static_cast<const QWidget *>(control)->focusProxy(); proxy;
             proxy = proxy->focusProxy()) {
            if (proxy == target)
                return true;
        }
    }
    // A shortcut goes to the action; the action belongs to the widgets that
    // show it, as a menu item belongs to its menu.
    if (const QAction *action = qobject_cast<const QAction *>(target)) {
        if (control->isWidgetType()
            && static_cast<const QWidget *>(control)->actions().contains(const_cast<QAction *>(action)))
            return true;
    }
    return false;
}

bool TRVUserInputTracker::isWidgetWindowClass(const QMetaObject *metaObject)
{
    // QWidgetWindow is private to Qt: known by its class name, compared once.
    static const QMetaObject *widgetWindowClass = nullptr;
    if (metaObject == widgetWindowClass)
        return true;
    if (!widgetWindowClass && qstrcmp(metaObject->className(), "QWidgetWindow") == 0) {
        widgetWindowClass = metaObject;
        return true;
    }
    return false;
}
