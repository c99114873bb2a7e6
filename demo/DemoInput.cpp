#include "DemoInput.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace DemoInput {

namespace {

using Sync = QWindowSystemInterface::SynchronousDelivery;

// Input time stamps. Each click starts well after the last one, so two
// clicks of consecutive steps are never taken for a double click.
ulong nextTimestamp(ulong step = 1000)
{
    static ulong clock = 1000;
    clock += step;
    return clock;
}

void sendMouse(QWidget *widget, const QPoint &pos, QEvent::Type type, Qt::MouseButtons buttons,
               ulong step = 1000)
{
    QWidget *window = widget->window();
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    const QPointF local = widget->mapTo(window, pos);
    const QPointF global = widget->mapToGlobal(pos);
    QWindowSystemInterface::handleMouseEvent<Sync>(handle, nextTimestamp(step), local, global,
                                                   buttons, Qt::LeftButton, type);
}

QWindow *keyboardWindow()
{
    if (QWindow *focus = QGuiApplication::focusWindow())
        return focus;
    QWidget *active = QApplication::activeWindow();
    return active ? active->windowHandle() : nullptr;
}

void sendKey(QEvent::Type type, int key, const QString &text)
{
    if (QWindow *window = keyboardWindow())
        QWindowSystemInterface::handleKeyEvent<Sync>(window, type, key, Qt::NoModifier, text);
}

} // namespace

void mousePress(QWidget *widget, const QPoint &pos)
{
    sendMouse(widget, pos, QEvent::MouseButtonPress, Qt::LeftButton);
}

void mouseRelease(QWidget *widget, const QPoint &pos)
{
    sendMouse(widget, pos, QEvent::MouseButtonRelease, Qt::NoButton);
}

void mouseClick(QWidget *widget, QPoint pos)
{
    if (pos.isNull())
        pos = widget->rect().center();
    // What the press starts may delete the widget.
    QPointer<QWidget> guard(widget);
    mousePress(widget, pos);
    if (guard)
        mouseRelease(widget, pos);
}

void mouseBurst(QWidget *widget, const QPoint &pos, int count, int gapMs)
{
    QPointer<QWidget> guard(widget);
    for (int i = 0; i < count && guard; ++i) {
        // The first press well after the last input, the rest gapMs apart;
        // each release 20 ms after its press.
        sendMouse(widget, pos, QEvent::MouseButtonPress, Qt::LeftButton, i == 0 ? 1000 : gapMs - 20);
        if (guard)
            sendMouse(widget, pos, QEvent::MouseButtonRelease, Qt::NoButton, 20);
    }
}

void keyClick(int key, const QString &text)
{
    sendKey(QEvent::KeyPress, key, text);
    sendKey(QEvent::KeyRelease, key, text);
}

void typeText(const QString &text)
{
    for (const QChar c : text) {
        // Printable ASCII keys have the code of their upper-case character.
        const ushort code = c.toUpper().unicode();
        keyClick(code > 0x20 && code < 0x7f ? int(code) : int(Qt::Key_unknown), QString(c));
    }
}

void closeWindow(QWidget *window)
{
    if (QWindow *handle = window->windowHandle())
        QWindowSystemInterface::handleCloseEvent<Sync>(handle);
}

} // namespace DemoInput
