/*
 * Selects the Qt 5 or Qt 6 call at compile time through QT_VERSION, keeping no state.
 */
#include "TRVQtCompat.h"

#include <QAction>
#include <QTextStream>
#include <QWidget>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#  include <QStringConverter>
#endif

namespace TRVQtCompat {

// Call this before the first read, as loadSettings does; text already decoded stays as it is.
void setUtf8(QTextStream &stream)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    stream.setEncoding(QStringConverter::Utf8);
#else
    stream.setCodec("UTF-8");
#endif
}

QList<QWidget *> associatedWidgets(const QAction *action)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QList<QWidget *> widgets;
    const QList<QObject *> objects = action->associatedObjects();
    for (QObject *object : objects) {
        // The cast gives null for associated objects that are not widgets, so those are skipped.
        if (auto *widget = qobject_cast<QWidget *>(object))
            widgets.append(widget);
    }
    return widgets;
#else
    return action->associatedWidgets();
#endif
}

} // namespace TRVQtCompat
