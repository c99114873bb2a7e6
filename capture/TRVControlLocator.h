#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QLayout;
class QObject;

// One entry of the container list: the pattern looked for in a class path
// and the container name it gives.
using TRVContainerEntry = QPair<QString, QString>;

// The rules that turn a control into readable location text: the class path,
// the container of a control, the caption by layout neighbour, the step
// location and the chain location of nested steps.
class TRVControlLocator
{
public:
    // Class names of the object and its ancestors, root first, joined by "|".
    static QString classPath(const QObject *object);
    // The class name of the form, dialog or pane that holds the control,
    // often empty. classPath is the control's class path.
    static QString container(const QString &classPath, QObject *control,
                             const QList<TRVContainerEntry> &containerList);
    // The class of the form a title frame decorates, from its direct child widgets.
    static QString titleContentClass(QObject *frame);
    // The text of the label or button laid out just before the widget.
    static QString labelFor(QLayout *layout, QObject *widget);
    // "frame path-container-widget class-caption", trimmed.
    static QString stepLocation(const QString &framePath, const QString &container,
                                const QString &widgetClass, const QString &caption);
    // The steps of nested actions joined into one text, outermost first.
    static QString chainLocation(const QStringList &steps);

    static const QStringList &titleClasses();
    static const QStringList &paneNames();
};
