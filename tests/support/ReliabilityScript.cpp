/*
 * Drives a work window through a repeating cycle of mouse clicks and states which urls each click
 * must deliver. The constructor builds the controls, show must make the window active before steps
 * are performed, and perform clicks one control and returns the matching expectation. Step numbers
 * may grow without limit, as they are reduced modulo the cycle length. The location strings, the
 * step enum and the switches over it describe the same cycle and must be changed together.
 */
#include "ReliabilityScript.h"

#include "TRVCustomTitleDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QString kSave = QStringLiteral("Test|Frame--QPushButton-保存");
const QString kTabBill = QStringLiteral("Test|Frame--QTabBar-定额");
const QString kTabList = QStringLiteral("Test|Frame--QTabBar-清单");
const QString kCheck = QStringLiteral("Test|Frame--QCheckBox-含税");
const QString kCopy = QStringLiteral("Test|Frame--QToolButton-QAction-复制");
const QString kSettings = QStringLiteral("Test|Frame--QPushButton-设置");
// Nested locations extend the location of the control that opened the dialog. These strings are
// initialised from top to bottom, so kSettings must stay above kOk, and kOk above kAccepted.
const QString kOk = kSettings + QStringLiteral("-TRVReliabilityNoteForm-QPushButton-确定");
const QString kAccepted = kOk + QStringLiteral("-TRVReliabilityNoteForm-QPushButton-accepted");
const QString kGhost = QStringLiteral("Test|Frame--QPushButton-幽灵");

// The order matters: the tab bar starts on tab 0, so TabBill and then TabList each change the
// current tab, and Uncheck undoes Check. A cycle thus ends in the state it began in. StepCount
// must stay last, since its value, 8, is the cycle length.
enum Step { Save, TabBill, Check, Refresh, Copy, TabList, Uncheck, Dialog, StepCount };

template <class W>
W *addRow(QVBoxLayout *layout, W *widget)
{
    // The stretch takes up the spare width. Adding the row to the window's layout also makes the
    // window the widget's parent, so the window deletes it.
    auto *row = new QHBoxLayout;
    row->addWidget(widget);
    row->addStretch();
    layout->addLayout(row);
    return widget;
}

} // namespace

TRVReliabilityNoteForm::TRVReliabilityNoteForm(QWidget *parent)
    : QWidget(parent), ok(new QPushButton(QStringLiteral("确定"), this))
{
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ok);
}

ReliabilityScript::ReliabilityScript()
    : m_window(QStringLiteral("Test|Frame"))
{
    auto *layout = new QVBoxLayout(&m_window);
    m_save = addRow(layout, new QPushButton(QStringLiteral("保存")));
    m_refresh = addRow(layout, new QPushButton(QStringLiteral("刷新")));
    m_check = addRow(layout, new QCheckBox(QStringLiteral("含税")));
    m_tabs = addRow(layout, new QTabBar);
    m_tabs->addTab(QStringLiteral("清单"));
    m_tabs->addTab(QStringLiteral("定额"));
    m_copy = new QAction(QStringLiteral("复制"), &m_window);
    m_copyButton = addRow(layout, new QToolButton);
    // The button takes its text from the action and triggers it when clicked.
    m_copyButton->setDefaultAction(m_copy);
    m_settings = addRow(layout, new QPushButton(QStringLiteral("设置")));
    m_ghost = addRow(layout, new QPushButton(QStringLiteral("幽灵")));
    connect(m_settings, &QPushButton::clicked, this, &ReliabilityScript::openDialog);
    m_window.resize(400, 360);
}

ReliabilityScript::~ReliabilityScript() = default;

bool ReliabilityScript::show()
{
    m_window.show();
    m_window.activateWindow();
    return QTest::qWaitForWindowActive(&m_window);
}

QStringList ReliabilityScript::configuredLocations()
{
    return {kSave, kTabBill, kTabList, kCheck, kCopy, kSettings, kOk, kAccepted, kGhost};
}

int ReliabilityScript::stepsPerCycle()
{
    return StepCount;
}

int ReliabilityScript::inputsOf(int step)
{
    // Step 15 gives 15 % 8 = 7, the dialog step: one click opens the dialog and one presses OK.
    return step % StepCount == Dialog ? 2 : 1;
}

QStringList ReliabilityScript::expectedUrls(int step)
{
    switch (step % StepCount) {
    case Save:
        return {kSave};
    case TabBill:
        return {kTabBill};
    case Check:
    case Uncheck:
        return {kCheck};
    case Copy:
        return {kCopy};
    case TabList:
        return {kTabList};
    case Dialog:
        // The acceptance nests in the OK click, which nests in the command.
        return {kAccepted, kOk, kSettings};
    // Refresh lands here: its click is performed, but no record may arrive for it.
    default:
        return {};
    }
}

QStringList ReliabilityScript::perform(int step)
{
    switch (step % StepCount) {
    case Save:
        QTest::mouseClick(m_save, Qt::LeftButton);
        break;
    case TabBill:
        QTest::mouseClick(m_tabs, Qt::LeftButton, {}, m_tabs->tabRect(1).center());
        break;
    case Check:
    case Uncheck:
        // On the indicator: a check box takes clicks on its indicator and text only.
        QTest::mouseClick(m_check, Qt::LeftButton, {}, QPoint(6, m_check->height() / 2));
        break;
    case Refresh:
        QTest::mouseClick(m_refresh, Qt::LeftButton);
        break;
    case Copy:
        QTest::mouseClick(m_copyButton, Qt::LeftButton);
        break;
    case TabList:
        QTest::mouseClick(m_tabs, Qt::LeftButton, {}, m_tabs->tabRect(0).center());
        break;
    case Dialog:
        // Returns only after the dialog has closed, because the click runs openDialog and its
        // event loop; both clicks are done by then.
        QTest::mouseClick(m_settings, Qt::LeftButton);
        break;
    default:
        break;
    }
    return expectedUrls(step);
}

void ReliabilityScript::openDialog()
{
    TRVCustomTitleDialog dialog(&m_window);
    auto *form = new TRVReliabilityNoteForm;
    dialog.setForm(form);
    // This connection is what ends exec below once OK is clicked.
    connect(form->ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QPushButton *ok = form->ok;
    // Runs inside the dialog's own event loop, once it is shown.
    QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    // Blocks until the dialog closes, so the timer has to be set beforehand; without its click
    // nothing in the script would end this loop.
    dialog.exec();
}
