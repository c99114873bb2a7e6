#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// A find dialog of the test host, for trying the preload in a program that
// does not know the library: a search text, two options, a More button that
// shows further options, and Escape to close.
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent = nullptr);

    // Window coordinates of where a script clicks the controls, one
    // "name x y" line each.
    QString clickTargets() const;

private:
    QCheckBox *m_matchCase = nullptr;
    QPushButton *m_more = nullptr;
};
