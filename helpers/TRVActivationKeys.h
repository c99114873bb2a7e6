#pragma once

class QDialog;
class QEvent;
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
};
