#pragma once

class QAction;
class QDialog;
class QEvent;
class QKeyEvent;
class QMenu;
class QObject;
class QPushButton;

// The keys with which Qt activates a button: Space on its release, Return
// and Enter on their press, on a focused push button or, passed on to a
// dialog, on the dialog's default button.
class TRVActivationKeys
{
public:
    static bool isReturnKey(int key);
    // The button that this key event of obj activates, or null.
    static QObject *activatedButton(QObject *obj, QEvent *event);
    // The push button QDialog clicks for Return and Enter: the first
    // visible default one.
    static QPushButton *defaultButton(QDialog *dialog);
    // The action an open menu triggers for this key press, as QMenu decides:
    // Return and Enter (and Space where the style says so) the active item; a
    // letter the one item whose mnemonic it is, when no other item of the
    // menu has the same one. Null for any other key, an item that opens a
    // submenu, and a disabled item.
    static QAction *menuAction(QMenu *menu, const QKeyEvent *event);
};
