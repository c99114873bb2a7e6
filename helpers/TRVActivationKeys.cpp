#include "TRVActivationKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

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

QAction *TRVActivationKeys::menuAction(QMenu *menu, const QKeyEvent *event)
{
    if (!menu || !event)
        return nullptr;
    QAction *chosen = nullptr;
    const int key = event->key();
    if (isReturnKey(key)
        || (key == Qt::Key_Space && menu->style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, menu))) {
        chosen = menu->activeAction();
    } else {
        // QMenu::keyPressEvent: a single character, no modifier but Alt or
        // Shift, and no keyboard search by the style; the one item of the
        // menu with that mnemonic is triggered, several are only visited.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (event->text().size() != 1
            || (modifiers != Qt::NoModifier && modifiers != Qt::AltModifier && modifiers != Qt::ShiftModifier)
            || (modifiers == Qt::NoModifier
                && menu->style()->styleHint(QStyle::SH_Menu_KeyboardSearch, nullptr, menu)))
            return nullptr;
        const int wanted = event->text().at(0).toUpper().unicode();
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            if (menu->actionGeometry(action).isNull())
                continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
            if (mnemonic.isEmpty())
                continue;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
            const int first = mnemonic[0].toCombined();
#else
            const int first = mnemonic[0];
#endif
            if ((first & 0xffff) == wanted) {
                if (chosen)
                    return nullptr;
                chosen = action;
            }
        }
    }
    if (!chosen || chosen->menu() || !chosen->isEnabled() || chosen->isSeparator())
        return nullptr;
    return chosen;
}
