#pragma once

#include "TestWorkWindow.h"

#include <QObject>
#include <QStringList>
#include <QWidget>

class QAction;
class QCheckBox;
class QPushButton;
class QTabBar;
class QToolButton;

// The form of the script's dialog: one OK button that accepts the dialog.
class TRVReliabilityNoteForm : public QWidget
{
    Q_OBJECT
public:
    explicit TRVReliabilityNoteForm(QWidget *parent = nullptr);

    QPushButton *ok;
};

// A user's session in the test host, as a fixed cycle of inputs on a work
// window ("Test|Frame") with a control of each common kind: buttons, a check
// box, a tab bar, a tool button with its action, and a button that opens a
// modal decorated dialog whose OK button is then clicked. Every step knows
// the urls it must deliver, in delivery order, so a long run can check each
// record as it arrives.
class ReliabilityScript : public QObject
{
    Q_OBJECT
public:
    ReliabilityScript();
    ~ReliabilityScript() override;

    // Shows and activates the work window; false when it did not become active.
    bool show();

    // The locations the script's settings list. "刷新" and the tool button's
    // own click are deliberately left out: their records must be dropped.
    static QStringList configuredLocations();
    static int stepsPerCycle();
    // User inputs made by a step (the dialog step clicks twice).
    static int inputsOf(int step);

    // The urls step number step (taken modulo the cycle) delivers, in order.
    static QStringList expectedUrls(int step);
    // Performs the step and returns expectedUrls(step).
    QStringList perform(int step);

    TestWorkWindow &window() { return m_window; }
    // Configured buttons the script never clicks or clicks itself; workers may
    // emit their signals from other threads.
    QPushButton *saveButton() const { return m_save; }
    QPushButton *ghostButton() const { return m_ghost; }

private:
    void openDialog();

    TestWorkWindow m_window;
    QPushButton *m_save;
    QPushButton *m_refresh;
    QPushButton *m_settings;
    QPushButton *m_ghost;
    QCheckBox *m_check;
    QTabBar *m_tabs;
    QToolButton *m_copyButton;
    QAction *m_copy;
};
