/*
 * Decides which button, if any, a key event activates. activatedButton filters by event type, then
 * by key, and for a dialog leaves the choice to defaultButton.
 */
#include "TRVActivationKeys.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

bool TRVActivationKeys::isReturnKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QObject *TRVActivationKeys::activatedButton(QObject *obj, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return nullptr;
    // Only key presses and releases get this far, which makes the cast valid.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (type == QEvent::KeyRelease)
        return key == Qt::Key_Space && qobject_cast<QAbstractButton *>(obj) ? obj : nullptr;
    if (!isReturnKey(key))
        return nullptr;
    if (qobject_cast<QAbstractButton *>(obj))
        return obj;
    if (auto *dialog = qobject_cast<QDialog *>(obj))
        return defaultButton(dialog);
    return nullptr;
}

QPushButton *TRVActivationKeys::defaultButton(QDialog *dialog)
{
    // The same search as QDialog's own handling of the key.
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        // The first visible default button settles the search: if it is disabled the result is
        // null, and no later button is tried.
        if (button->isDefault() && button->isVisible())
            return button->isEnabled() ? button : nullptr;
    }
    return nullptr;
}
