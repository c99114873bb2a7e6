#include "TRVCaptureExclusion.h"

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <QtCore/private/qobject_p.h>

const char *TRVCaptureExclusion::propertyName()
{
    return "userlogIgnore";
}

bool TRVCaptureExclusion::isExcluded(const QObject *obj)
{
    for (const QObject *o = obj; o;) {
        // Nearly every object has no dynamic property at all, and so no
        // extra data: one load answers for it.
        if (QObjectPrivate::get(const_cast<QObject *>(o))->extraData && isMarked(o))
            return true;
        o = o->isWindowType() ? outerOf(o) : o->parent();
    }
    return false;
}

bool TRVCaptureExclusion::isMarked(const QObject *obj)
{
    // Nearly every object has no dynamic property at all, and so no extra
    // data: one load answers for it.
    if (!QObjectPrivate::get(const_cast<QObject *>(obj))->extraData)
        return false;
    // The list of dynamic property names is shared, not copied: the value is
    // read only when the name is set.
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
