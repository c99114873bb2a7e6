#pragma once

#include <QList>

class QAction;
class QMouseEvent;
class QPoint;
class QTextStream;
class QWidget;

// The few calls whose Qt 5.15 and Qt 6 forms differ, each behind one
// function, so the rest of the library reads the same on both.
namespace TRVQtCompat {

// Reads the stream as UTF-8, dropping a leading byte-order mark; invalid
// bytes become U+FFFD.
void setUtf8(QTextStream &stream);

// The widgets an action was added to, in the order it was added to them.
// (Qt 6 keeps them among the action's associated objects.)
QList<QWidget *> associatedWidgets(const QAction *action);

// Where a mouse event happened, in the receiver's and in screen coordinates.
QPoint mouseLocalPos(const QMouseEvent *event);
QPoint mouseGlobalPos(const QMouseEvent *event);

} // namespace TRVQtCompat
