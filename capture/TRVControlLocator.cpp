#include "TRVControlLocator.h"

#include "TRVUserLogLogging.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QObject>
#include <QWidget>

#include <climits>

namespace {

const QString &titleBarClass()
{
    static const QString name = QStringLiteral("TRVCustomTitleBar");
    return name;
}

QString className(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

// Each name with the "|" that follows it inside a class path, made once.
QStringList withBar(const QStringList &names)
{
    QStringList result;
    for (const QString &name : names)
        result.append(name + QLatin1Char('|'));
    return result;
}

// Rule 1: the class path runs through a title frame.
bool titleFrameContainer(const QString &classPath, QObject *control, QString *result)
{
    const QStringList &titles = TRVControlLocator::titleClasses();
    static const QStringList titlesInPath = withBar(titles);
    bool applies = false;
    for (const QString &title : titlesInPath) {
        if (classPath.contains(title)) {
            applies = true;
            break;
        }
    }
    if (!applies)
        return false;

    const QStringList parts = classPath.split(QLatin1Char('|'));
    int innermost = -1;
    for (const QString &title : titles)
        innermost = qMax(innermost, parts.lastIndexOf(title));
    const int m = innermost + 1;
    if (m >= parts.size()) {
        result->clear();
        return true;
    }
    if (parts.at(m) == titleBarClass()) {
        // The control sits in the frame's title bar: name the frame's form.
        QObject *frame = control;
        for (int step = 0; frame && step < parts.size() - m; ++step)
            frame = frame->parent();
        *result = frame ? TRVControlLocator::titleContentClass(frame) : QString();
        return true;
    }
    *result = parts.at(m);
    return true;
}

// Rule 4: the class after the innermost pane of each pane name.
QString paneContainer(const QString &classPath)
{
    QString result;
    static const QStringList panesInPath = withBar(TRVControlLocator::paneNames());
    for (int p = 0; p < panesInPath.size(); ++p) {
        const QString &pane = TRVControlLocator::paneNames().at(p);
        if (!classPath.contains(panesInPath.at(p)))
            continue;
        const QStringList parts = classPath.split(QLatin1Char('|'));
        for (int i = parts.size() - 1; i >= 0; --i) {
            if (i != parts.size() - 1 && parts.at(i).contains(pane)) {
                result = parts.at(i + 1);
                break;
            }
        }
    }
    return result;
}

} // namespace

const QStringList &TRVControlLocator::titleClasses()
{
    static const QStringList names = {
        QStringLiteral("TRVCustomTitleFrame"),
        QStringLiteral("TRVCustomTitleDialog"),
        QStringLiteral("TRVCustomTitleDialogWithOutShadow"),
        QStringLiteral("TRVCustomTitleFrameWithOutShadow"),
    };
    return names;
}

const QStringList &TRVControlLocator::paneNames()
{
    static const QStringList names = {
        QStringLiteral("SlaveGroupFrame"),
        QStringLiteral("TRVIndexInfoSlaveFrame"),
        QStringLiteral("TRVIndexWorkspaceFrame"),
        QStringLiteral("TRVSummaryGroupFrame"),
        QStringLiteral("TRVResSumGridFrame"),
    };
    return names;
}

QString TRVControlLocator::classPath(const QObject *object)
{
    QStringList names;
    for (const QObject *o = object; o; o = o->parent())
        names.prepend(className(o));
    return names.join(QLatin1Char('|'));
}

QString TRVControlLocator::container(const QString &classPath, QObject *control,
                                     const QList<TRVContainerEntry> &containerList)
{
    QString result;
    if (titleFrameContainer(classPath, control, &result))
        return result;

    // Rule 2: the control is a title frame without a parent.
    if (control && titleClasses().contains(classPath))
        return titleContentClass(control);

    // Rule 3: the first container list entry whose pattern occurs.
    for (const TRVContainerEntry &entry : containerList) {
        if (classPath.contains(entry.first))
            return entry.second;
    }

    return paneContainer(classPath);
}

QString TRVControlLocator::titleContentClass(QObject *frame)
{
    if (!frame)
        return QString();
    QList<QObject *> children;
    for (QObject *child : frame->children()) {
        if (child->isWidgetType())
            children.append(child);
    }
    for (int i = children.size() - 1; i >= 0; --i) {
        const QString name = className(children.at(i));
        TRVUserLogLogging::trace(QStringLiteral("titleFrameChild"), name);
        if (!name.startsWith(QLatin1Char('Q')))
            return name;
    }
    // Every child is a Qt class (or there is none): the last child names it.
    return children.isEmpty() ? QString() : className(children.last());
}

QString TRVControlLocator::labelFor(QLayout *layout, QObject *widget)
{
    if (!layout)
        return QString();
    // A main window's layout has no item count (count() prints a warning
    // and answers 0) but lists its items through itemAt up to a null one.
    const bool countless = layout->inherits("QMainWindowLayout");
    const int count = countless ? INT_MAX : layout->count();
    for (int i = 0; i < count; ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (!item) {
            if (countless)
                break;
            continue;
        }
        if (widget && item->widget() == widget) {
            if (i == 0)
                return QString();
            QLayoutItem *previous = layout->itemAt(i - 1);
            QWidget *neighbour = previous ? previous->widget() : nullptr;
            if (const QLabel *label = qobject_cast<const QLabel *>(neighbour))
                return label->text();
            if (const QAbstractButton *button = qobject_cast<const QAbstractButton *>(neighbour))
                return button->text();
            return QString();
        }
        if (QLayout *nested = item->layout()) {
            const QString text = labelFor(nested, widget);
            if (!text.isEmpty())
                return text;
        }
    }
    return QString();
}

QString TRVControlLocator::stepLocation(const QString &framePath, const QString &container,
                                        const QString &widgetClass, const QString &caption)
{
    // All four fields in one substitution pass: a field that itself holds a
    // "%2"-like marker (a caption or a host frame path) must not swallow the
    // fields after it, as chained single-argument substitutions would.
    return QStringLiteral("%1-%2-%3-%4")
        .arg(framePath, container, widgetClass, caption)
        .trimmed();
}

QString TRVControlLocator::chainLocation(const QStringList &steps)
{
    if (steps.isEmpty())
        return QString();
    const QString &first = steps.first();
    const QString head = first.left(first.indexOf(QLatin1Char('-')));
    QString chain = first;
    for (int i = 1; i < steps.size(); ++i) {
        QString step = steps.at(i);
        if (head.isEmpty()) {
            // No frame path: only the empty frame path field goes, not every
            // "-" of the step.
            if (step.startsWith(QLatin1Char('-')))
                step.remove(0, 1);
        } else {
            step.remove(head + QLatin1Char('-'));
        }
        chain += QLatin1Char('-') + step;
    }
    return chain;
}
