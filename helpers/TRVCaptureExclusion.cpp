#include "TRVCaptureExclusion.h"

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <QWindow>

const char *TRVCaptureExclusion::propertyName()
{
    return "userlogIgnore";
}

bool TRVCaptureExclusion::isExcluded(const QObject *obj)
{
    for (const QObject *o = obj; o; o = outerOf(o)) {
        if (isMarked(o))
            return true;
    }
    return false;
}

bool TRVCaptureExclusion::isMarked(const QObject *obj)
{
    // The list of dynamic property names is shared, not copied, and empty
    // for nearly every object: the value is read only when the name is set.
    const QList<QByteArray> names = obj->dynamicPropertyNames();
    for (const QByteArray &name : names) {
        if (name == propertyName())
            return obj->property(propertyName()).toBool();
    }
    return false;
}

// The next object out: a widget's parent (a dialog's is its owner), and for
// the platform window of a widget the widget itself, since that window has no
// parent of its own.
const QObject *TRVCaptureExclusion::outerOf(const QObject *obj)
{
    if (obj->isWindowType()) {
        const QWindow *window = static_cast<const QWindow *>(obj);
        // winId() would create a window that has no platform window yet.
        if (window->handle()) {
            QWidget *widget = QWidget::find(window->winId());
            if (widget && widget->windowHandle() == window)
                return widget;
        }
    }
    return obj->parent();
}
