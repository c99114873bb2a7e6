/*
 * Plays a fixed list of user steps against the main window. The constructor fills the list once;
 * start arms a timer, and from then on runNext polls a step's precondition until it holds,
 * advances, arms the next timer and runs the step. Widgets are looked up inside the step lambdas,
 * at the moment of use, since menus and dialogs come and go. Many steps rely on the focus, page or
 * window left by the one before, so reordering them means revisiting their ready tests.
 */
#include "DemoSession.h"

#include "DemoInput.h"
#include "PMXBaseMenu.h"
#include "QtitanRibbonButton.h"
#include "TRVCustomTitleDialog.h"
#include "TRVMainForm.h"
#include "TRVProjectOptionForm.h"
#include "TRVResBatchConvForm.h"
#include "ZXRYNVTableView.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// How long a step may wait for its precondition.
constexpr int readyPollMs = 10;
// Counted in polls, not by a clock: runNext adds readyPollMs for every failed test, so 1000
// failures make 10000, which still passes, and the 1001st stalls the session.
constexpr int readyTimeoutMs = 10000;

// Searches the active modal window's descendants, since the dialog only wraps the form. Null when
// no window is modal or the modal one holds no such form, so a ready test can tell dialogs apart.
template <class Form>
Form *modalForm()
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? modal->findChild<Form *>() : nullptr;
}

// A check box reacts to clicks on its box and its text only, which need not
// include the centre of a stretched check box.
QPoint clickPoint(QCheckBox *box)
{
    // initFrom copies the widget's rectangle, font and state but not its text, which the style
    // needs to measure the click area.
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).center();
}

bool focusIsIn(const QWidget *window)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == window;
}

bool noModal()
{
    return QApplication::activeModalWidget() == nullptr;
}

} // namespace

DemoSession::DemoSession(TRVMainForm *window, const QString &priceFile,
                         NamedActionReporter reportAction, QObject *parent)
    : QObject(parent), m_window(window), m_priceFile(priceFile),
      m_reportAction(std::move(reportAction))
{
    buildSteps();
}

void DemoSession::start()
{
    m_next = 0;
    QTimer::singleShot(m_delay, this, &DemoSession::runNext);
}

void DemoSession::addStep(const QString &title, std::function<bool()> ready,
                          std::function<void()> act)
{
    m_steps.append(Step{title, std::move(ready), std::move(act)});
}

void DemoSession::runNext()
{
    if (m_next >= m_steps.size()) {
        emit finished();
        return;
    }
    // The reference stays valid while act runs further steps in a nested event loop: the list does
    // not change after the constructor.
    const Step &step = m_steps.at(m_next);
    if (!step.ready()) {
        m_waited += readyPollMs;
        if (m_waited > readyTimeoutMs) {
            QWidget *modal = QApplication::activeModalWidget();
            QWidget *active = QApplication::activeWindow();
            emit stalled(QStringLiteral("%1 (modal window: %2, active window: %3)")
                             .arg(step.title,
                                  modal ? QString::fromLatin1(modal->metaObject()->className())
                                        : QStringLiteral("none"),
                                  active ? QString::fromLatin1(active->metaObject()->className())
                                         : QStringLiteral("none")));
            return;
        }
        QTimer::singleShot(readyPollMs, this, &DemoSession::runNext);
        return;
    }
    m_waited = 0;
    // Moved on before act, which may lead to runNext again from a nested loop. The menu click at
    // index 2 sets m_next to 3, then sits in the dialog's exec while steps 3 and 4 tick the box
    // and press OK. Advanced afterwards, the nested call would pick the menu click again.
    ++m_next;
    std::printf("\n== %s\n", step.title.toUtf8().constData());
    std::fflush(stdout);
    // Armed first: the step may not return until a dialog it opens is closed.
    QTimer::singleShot(m_delay, this, &DemoSession::runNext);
    step.act();
}

void DemoSession::buildSteps()
{
    TRVMainForm *w = m_window;
    // The offscreen platform has no window manager to hand the activation
    // back to the main window when a dialog closes; do what one would.
    const auto mainReady = [w] {
        if (!noModal() || !w->isVisible())
            return false;
        if (!w->isActiveWindow())
            w->activateWindow();
        // Asked again because activation may take effect later; a following poll then finds it
        // active.
        return w->isActiveWindow();
    };

    addStep(QStringLiteral("the project is open: finishAction(\"OpenProject\")"), mainReady,
            [this] {
                m_reportAction(QStringLiteral("OpenProject"),
                               QJsonObject{{QStringLiteral("pcode"), QStringLiteral("10005")}});
            });

    // The road of one action: ribbon menu, dialog, OK.
    addStep(QStringLiteral("ribbon: press 换算 (its menu opens)"), mainReady, [w] {
        // The press alone opens the menu, as the button uses InstantPopup. The call returns only
        // after the menu has closed, so the next step runs inside it.
        DemoInput::mousePress(w->conversionButton(), w->conversionButton()->rect().center());
    });
    addStep(QStringLiteral("menu: click 批量换算 (the TRVResBatchConvForm dialog opens)"),
            [w] { return w->conversionMenu()->isVisible(); },
            [w] {
                PMXBaseMenu *menu = w->conversionMenu();
                DemoInput::mouseClick(
                    menu, menu->actionGeometry(w->batchConversionAction()).center());
            });
    addStep(QStringLiteral("dialog: tick 替换人材机"),
            [] { return modalForm<TRVResBatchConvForm>() != nullptr; },
            [] {
                // Looked up anew in each step: the dialog lives on the stack of
                // openBatchConversion, so its form exists only during that call.
                QCheckBox *box = modalForm<TRVResBatchConvForm>()->replaceBox();
                DemoInput::mouseClick(box, clickPoint(box));
            });
    addStep(QStringLiteral("dialog: click 确定"),
            [] { return modalForm<TRVResBatchConvForm>() != nullptr; },
            [] { DemoInput::mouseClick(modalForm<TRVResBatchConvForm>()->okButton()); });

    // Besides ticking the box, the click gives it the keyboard focus that the Tab step waits for.
    addStep(QStringLiteral("check box: tick 显示子目"), mainReady,
            [w] { DemoInput::mouseClick(w->showItemsBox(), clickPoint(w->showItemsBox())); });
    addStep(QStringLiteral("keyboard: Tab to 计价方式"),
            [w, mainReady] { return mainReady() && QApplication::focusWidget() == w->showItemsBox(); },
            [] { DemoInput::keyClick(Qt::Key_Tab); });
    addStep(QStringLiteral("combo box: Down selects 定额计价"),
            [w] { return QApplication::focusWidget() == w->pricingCombo(); },
            [] { DemoInput::keyClick(Qt::Key_Down); });

    addStep(QStringLiteral("tab bar: click 人材机汇总"), mainReady, [w] {
        // Index 2 is the third page added by TRVMainForm; it holds the list and grid used next.
        QTabBar *tabs = w->moduleTabs();
        DemoInput::mouseClick(tabs, tabs->tabRect(2).center());
    });
    addStep(QStringLiteral("list: select 材料"), [w] { return w->categoryList()->isVisible(); },
            [w] {
                QListWidget *list = w->categoryList();
                // Item rectangles are in viewport coordinates, so the viewport is clicked, not the
                // list itself.
                const QRect rect = list->visualItemRect(list->item(1));
                DemoInput::mouseClick(list->viewport(), rect.center());
            });

    addStep(QStringLiteral("grid: click the 市场价 cell of 水泥 42.5"),
            [w] { return w->resourceGrid()->isVisible(); },
            [w] {
                ZXRYNVTableView *grid = w->resourceGrid();
                const QRect rect = grid->visualRect(grid->model()->index(1, 3));
                DemoInput::mouseClick(grid->viewport(), rect.center());
            });
    addStep(QStringLiteral("grid: type 0.52 and Return"),
            [w] { return QApplication::focusWidget() == w->resourceGrid(); },
            [] {
                DemoInput::typeText(QStringLiteral("0.52"));
                DemoInput::keyClick(Qt::Key_Return);
            });

    // Where the user gets stuck: a disabled button, a burst of clicks on a
    // list, a command that keeps the window busy.
    addStep(QStringLiteral("button: click 导出报表, which is disabled (a dead click)"), mainReady,
            [w] { DemoInput::mouseClick(w->exportReportButton()); });
    // Shared by two steps that run after buildSteps has returned: the burst step starts it and the
    // next one reads it, so their order matters.
    auto burstClock = std::make_shared<QElapsedTimer>();
    addStep(QStringLiteral("list: click 材料 four times within half a second (a rage click)"),
            mainReady, [w, burstClock] {
                QListWidget *list = w->categoryList();
                const QRect rect = list->visualItemRect(list->item(1));
                // By time stamps the presses fall at 0, 120, 240 and 360 ms, each release 20 ms
                // later. The events are sent without real waiting, so the pause afterwards is
                // measured by burstClock.
                DemoInput::mouseBurst(list->viewport(), rect.center(), 4, 120);
                burstClock->start();
            });
    // The burst's record comes once a second has passed without a press.
    addStep(QStringLiteral("button: click 重新计算 (it keeps the window busy for 1.2 s)"),
            [mainReady, burstClock] { return burstClock->elapsed() > 1300 && mainReady(); },
            [w] { DemoInput::mouseClick(w->recalculateButton()); });

    addStep(QStringLiteral("button: click 导入市场价 (a file dialog opens)"), mainReady,
            [w] { DemoInput::mouseClick(w->importPriceButton()); });
    addStep(QStringLiteral("file dialog: type the file name and Return"),
            [] {
                // Keys go where the focus is: wait until the dialog has it.
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                // Works because importPriceFile asks for Qt's own dialog: a native one would hold
                // no Qt focus widget.
                return dialog && dialog->isVisible() && focusIsIn(dialog);
            },
            [this] {
                // The path must name an existing file: otherwise Qt puts up a warning box, the
                // main window never becomes free, and the session stalls.
                DemoInput::typeText(m_priceFile);
                DemoInput::keyClick(Qt::Key_Return);
            });

    addStep(QStringLiteral("button: click 工程选项 (a decorated dialog opens)"), mainReady,
            [w] { DemoInput::mouseClick(w->optionsButton()); });
    addStep(QStringLiteral("dialog: press Escape"),
            [] {
                // The form test comes first and guarantees a modal window. Without the focus test,
                // Escape could go to another window.
                return modalForm<TRVProjectOptionForm>() != nullptr
                    && focusIsIn(QApplication::activeModalWidget());
            },
            [] { DemoInput::keyClick(Qt::Key_Escape); });

    // Has to stay last, since mainReady needs a visible main window.
    addStep(QStringLiteral("window: close the main window"), mainReady,
            [w] { DemoInput::closeWindow(w); });
}
