#pragma once

#include <QPoint>
#include <QString>

class QWidget;

// Synthesised user input for the scripted session. Events enter at the
// window-system interface, exactly where the platform plugin puts real input,
// so they are spontaneous and take Qt's whole path: popup routing, focus on
// click, double-click detection, key propagation and shortcuts, and every
// application event filter on the way.
namespace DemoInput {

void mousePress(QWidget *widget, const QPoint &pos);
void mouseRelease(QWidget *widget, const QPoint &pos);
// Press and release at pos; the widget's centre when pos is null.
void mouseClick(QWidget *widget, QPoint pos = QPoint());
// count clicks at pos, one every gapMs by the input's time stamps.
void mouseBurst(QWidget *widget, const QPoint &pos, int count, int gapMs);

// Press and release of one key in the window that has the keyboard focus.
void keyClick(int key, const QString &text = QString());
// One key click per character.
void typeText(const QString &text);

// What the window system sends when the user clicks a window's close button.
void closeWindow(QWidget *window);

} // namespace DemoInput
