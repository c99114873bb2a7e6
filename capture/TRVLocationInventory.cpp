#include "TRVLocationInventory.h"

#include "TRVCaptureExclusion.h"
#include "TRVControlLocator.h"
#include "TRVControlManager.h"
#include "TRVOperationChain.h"
#include "TRVFunctionDataPluginRegistry.h"
#include "TRVQtCompat.h"
#include "TRVUserLogButtonControlHepler.h"
#include "TRVUserLogComboBoxControlHelper.h"
#include "TRVUserLogDialogControlHelper.h"
#include "TRVUserLogHostReportedControlHelper.h"
#include "TRVUserLogRecord.h"
#include "TRVUserLogSystemControlHepler.h"
#include "TRVUserLogTabBarControlHelper.h"
#include "TRVUserLogViewItemControlHelper.h"
#include "TRVUserlogActionControlHelper.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QWidgetAction>
#include <QWindow>

#include <QtCore/private/qmetaobject_p.h>
#include <QtCore/private/qobject_p.h>

namespace {

template <class Helper>
Helper *findHelper(const QList<TRVUserLogBaseControlHelper *> &helpers)
{
    for (TRVUserLogBaseControlHelper *helper : helpers) {
        if (auto *found = dynamic_cast<Helper *>(helper))
            return found;
    }
    return nullptr;
}

// Whether anything listens to the button's clicks.
bool clickIsHeard(const QAbstractButton *button)
{
    static const int clicked =
        QMetaObjectPrivate::signalIndex(QMetaMethod::fromSignal(&QAbstractButton::clicked));
    return QObjectPrivate::get(const_cast<QAbstractButton *>(button))->isSignalConnected(uint(clicked));
}

// A button whose click ends its dialog with acceptance (or rejection): its
// role in a button box, or, outside one, the dialog's default button when
// the program listens to its clicks (what it does then cannot be seen).
bool endsDialog(QAbstractButton *button, bool accept)
{
    if (auto *box = qobject_cast<QDialogButtonBox *>(button->parentWidget())) {
        const QDialogButtonBox::ButtonRole role = box->buttonRole(button);
        return accept ? role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole
                      : role == QDialogButtonBox::RejectRole || role == QDialogButtonBox::NoRole;
    }
    auto *push = qobject_cast<QPushButton *>(button);
    return accept && push && push->isDefault() && clickIsHeard(push);
}

// A tool button that only opens its menu is never clicked itself.
bool onlyOpensMenu(const QToolButton *button)
{
    const QAction *action = button->defaultAction();
    return button->popupMode() == QToolButton::InstantPopup
        && (button->menu() || (action && action->menu()));
}

QVariant actionHint(QAction *action)
{
    return QVariant::fromValue(action);
}

} // namespace

TRVLocationInventory::TRVLocationInventory(TRVControlManager *manager)
    : QObject(manager), m_manager(manager)
{
    setObjectName(QString::fromLatin1(objectNameText()));
}

bool TRVLocationInventory::isSettled() const
{
    const QWidget *modal = QApplication::activeModalWidget();
    return !modal || !QApplication::activeWindow() || modal->isActiveWindow();
}

bool TRVLocationInventory::reachable(const QObject *object) const
{
    if (!m_scope)
        return true;
    // Up through parents across window boundaries: a dialog's menus and
    // popups are windows of their own inside it.
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == m_scope)
            return true;
    }
    return false;
}

void TRVLocationInventory::add(QObject *control, const QStringList &steps)
{
    if (!control || steps.isEmpty() || TRVCaptureExclusion::isExcluded(control))
        return;
    // The record's location as queueAction gives it: the chain with the
    // action's own step on top, then the plugins' rewrite.
    const QString location = TRVControlLocator::chainLocation(m_chain + steps);
    ITRVUserLogFunction *function = m_manager->chain()->functionObject();
    const QString key = location + QLatin1Char('\n')
        + QString::number(reinterpret_cast<quintptr>(control), 16) + QLatin1Char('\n')
        + QString::number(reinterpret_cast<quintptr>(function), 16);
    auto known = m_rewritten.constFind(key);
    QString url;
    if (known != m_rewritten.constEnd()) {
        url = known.value();
    } else {
        TRVUserLogRecord record;
        record.widget = control;
        record.stepLocation = steps.last();
        record.location = location;
        record.rawLocation = location;
        TRVFunctionDataPluginRegistry::instance().dispatch(function, record);
        url = record.location;
        if (m_rewritten.size() > 20000)
            m_rewritten.clear();
        m_rewritten.insert(key, url);
    }
    if (!m_seen.contains(url)) {
        m_seen.insert(url, m_result.size());
        m_result.append(url);
    }
}

QStringList TRVLocationInventory::locations()
{
    m_result.clear();
    m_seen.clear();
    m_chain = m_manager->operationChain();
    m_scope = nullptr;
    if (!m_chain.isEmpty()) {
        // Actions are in progress while a nested event loop runs: a modal
        // window's or a popup's, and only its controls can be used now.
        m_scope = QApplication::activeModalWidget();
        if (!m_scope)
            m_scope = QApplication::activePopupWidget();
        if (!m_scope)
            return m_result;
    }

    const QList<TRVUserLogBaseControlHelper *> &helpers = m_manager->helpers();
    auto *buttons = findHelper<TRVUserLogButtonControlHepler>(helpers);
    auto *actions = findHelper<TRVUserlogActionControlHelper>(helpers);
    auto *dialogs = findHelper<TRVUserLogDialogControlHelper>(helpers);
    auto *system = findHelper<TRVUserLogSystemControlHepler>(helpers);

    for (TRVUserLogBaseControlHelper *helper : helpers) {
        if (helper == actions)
            continue;   // actions are not watched: every menu is looked at below
        const QList<QObject *> watched = helper->watchedWidgets();
        for (QObject *control : watched) {
            if (!reachable(control))
                continue;
            if (auto *tabBar = qobject_cast<QTabBar *>(control);
                tabBar && dynamic_cast<TRVUserLogTabBarControlHelper *>(helper)) {
                for (int i = 0; i < tabBar->count(); ++i)
                    add(tabBar, {helper->controlLocation(tabBar, QVariant(i))});
            } else if (dynamic_cast<TRVUserLogViewItemControlHelper *>(helper)) {
                add(control, {helper->controlLocation(control, QVariant())});
                add(control, {helper->controlLocation(control, QStringLiteral("DoubleClicked"))});
                if (qobject_cast<QTreeView *>(control)) {
                    add(control, {helper->controlLocation(control, QStringLiteral("Expanded"))});
                    add(control, {helper->controlLocation(control, QStringLiteral("Collapsed"))});
                }
            } else if (helper == dialogs || helper == system) {
                // Below, with the buttons that end the dialog.
            } else if (dynamic_cast<TRVUserLogHostReportedControlHelper *>(helper)) {
                add(control, {helper->controlLocation(control, QStringLiteral("logCtrl"))});
            } else if (auto *toolButton = qobject_cast<QToolButton *>(control);
                       helper == buttons && toolButton && onlyOpensMenu(toolButton)) {
                // Pressing it opens the menu; the menu's actions are listed.
            } else {
                add(control, {helper->controlLocation(control, QVariant())});
                // A combo box's list closed with Escape, once it exists.
                if (auto *combo = qobject_cast<QComboBox *>(control);
                    combo && system && dynamic_cast<TRVUserLogComboBoxControlHelper *>(helper)) {
                    for (QObject *child : combo->children()) {
                        if (qstrcmp(child->metaObject()->className(), "QComboBoxPrivateContainer") == 0)
                            add(child, {system->controlLocation(child, QStringLiteral("DialogEscClose"))});
                    }
                }
            }
        }
    }

    // Dialogs: accepted through each button that accepts; the standard file
    // and colour dialogs' own Accepted and Rejected; Escape closes.
    if (dialogs) {
        const QList<QObject *> watched = dialogs->watchedWidgets();
        for (QObject *object : watched) {
            auto *dialog = qobject_cast<QDialog *>(object);
            if (!dialog || !reachable(dialog))
                continue;
            const bool standard = system && system->isWatched(dialog);
            const QList<QAbstractButton *> children = dialog->findChildren<QAbstractButton *>();
            for (QAbstractButton *button : children) {
                if (button->window() != dialog || !buttons || !buttons->isWatched(button))
                    continue;
                const QString click = buttons->controlLocation(button, QVariant());
                if (endsDialog(button, true)) {
                    QStringList steps{click, dialogs->controlLocation(button, QVariant())};
                    add(button, steps);
                    if (standard) {
                        steps.append(system->controlLocation(dialog, QStringLiteral("Accepted")));
                        add(dialog, steps);
                    }
                } else if (standard && endsDialog(button, false)) {
                    add(dialog, {click, system->controlLocation(dialog, QStringLiteral("Rejected"))});
                }
            }
            if (system) {
                // Ended without a button: Return in a file name, a double
                // click on a file, Escape, the window's close.
                if (standard) {
                    add(dialog, {system->controlLocation(dialog, QStringLiteral("Accepted"))});
                    add(dialog, {system->controlLocation(dialog, QStringLiteral("Rejected"))});
                }
                QObject *closer = TRVUserLogSystemControlHepler::closerOf(dialog);
                add(closer, {system->controlLocation(closer, QStringLiteral("DialogEscClose"))});
            }
        }
    }

    // Windows closed through the window system.
    if (system) {
        const QWidgetList topLevels = QApplication::topLevelWidgets();
        for (QWidget *widget : topLevels) {
            const Qt::WindowType type = widget->windowType();
            if (!widget->isVisible() || !widget->windowHandle() || !reachable(widget)
                || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool))
                continue;
            QWindow *window = widget->windowHandle();
            add(window, {system->controlLocation(window, QStringLiteral("WinClose"))});
        }
    }

    // Every action of every menu (opened or not), tool button and menu bar,
    // and the shortcut of every action that has one.
    if (actions) {
        QList<QAction *> withShortcut;
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget *widget : widgets) {
            if (!reachable(widget))
                continue;
            if (auto *menu = qobject_cast<QMenu *>(widget)) {
                const QList<QAction *> items = menu->actions();
                for (QAction *action : items) {
                    if (action->isSeparator() || action->menu() || qobject_cast<QWidgetAction *>(action)
                        || TRVCaptureExclusion::isExcluded(action))
                        continue;
                    add(menu, {actions->controlLocation(menu, actionHint(action))});
                }
            } else if (auto *toolButton = qobject_cast<QToolButton *>(widget)) {
                QAction *action = toolButton->defaultAction();
                if (action && !action->isSeparator() && !onlyOpensMenu(toolButton)
                    && !TRVCaptureExclusion::isExcluded(action))
                    add(toolButton, {actions->controlLocation(toolButton, actionHint(action))});
            } else if (auto *menuBar = qobject_cast<QMenuBar *>(widget)) {
                // A command right on the bar: the release names no action.
                const QList<QAction *> items = menuBar->actions();
                for (QAction *action : items) {
                    if (!action->isSeparator() && !action->menu()) {
                        add(menuBar, {actions->controlLocation(menuBar, actionHint(nullptr))});
                        break;
                    }
                }
            }
            const QList<QAction *> own = widget->actions();
            for (QAction *action : own) {
                if (!action->shortcuts().isEmpty() && !action->isSeparator() && !action->menu()
                    && !withShortcut.contains(action))
                    withShortcut.append(action);
            }
        }
        // A shortcut reaches the action; the library names the widget the
        // action was added to last.
        for (QAction *action : qAsConst(withShortcut)) {
            const QList<QWidget *> shownBy = TRVQtCompat::associatedWidgets(action);
            if (shownBy.isEmpty() || TRVCaptureExclusion::isExcluded(action))
                continue;
            QWidget *last = shownBy.last();
            add(last, {actions->controlLocation(last, actionHint(action))});
        }
    }
    return m_result;
}
