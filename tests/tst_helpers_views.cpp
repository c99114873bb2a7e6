// Item views and actions through the installed library: the input lands on
// a viewport, a menu or a button while the signal comes from a selection
// model, a tree view or a QAction.

#include "HelperTestSession.h"
#include "PMXBaseMenu.h"
#include "TestWorkWindow.h"

#include <QAction>
#include <QListView>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Sends synthetic mouse and key input to list views, trees, menus, tool buttons and actions, then
// compares the URLs the session collected with an exact, ordered list. A test first creates its
// HelperTestSession with the URLs of interest, then a Desk with models and controls, shows the
// window, and only then sends input, because item positions depend on the shown layout. The
// expected URLs start with the same text as kFrame, so the two must change together. emittedUrls()
// can also hold URLs the session was not given, while urls() leaves those out.
const QString kFrame = QStringLiteral("Test|Frame");

// The current work window with its controls laid out in a column.
struct Desk
{
    // The layout belongs to the window, and a control added to it becomes the window's child, so
    // the tests never delete the views they create with new.
    Desk() : window(kFrame), layout(new QVBoxLayout(&window)) { window.resize(400, 400); }

    // Returns false if the window does not become active in time, so callers wrap it in QVERIFY.
    // Shortcuts need the active window, and clicks need final item positions.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Must stay declared before layout: members are initialised in this order, and the layout's
    // constructor takes the window's address.
    TestWorkWindow window;
    QVBoxLayout *layout;
};

// The point is in viewport coordinates, so it has to be sent to view->viewport(), not to the view.
// Only top-level rows can be addressed, since the index is built without a parent.
QPoint rowCenter(QAbstractItemView *view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

// Where the expand mark of a top-level tree node is drawn.
QPoint expandMark(QTreeView *tree, const QModelIndex &index)
{
    // A top-level item's rectangle starts to the right of its indentation, and the mark sits in
    // the middle of that gap. With an indentation of 20 and a left edge at 20, x is 20 - 10 = 10.
    const QRect rect = tree->visualRect(index);
    return QPoint(rect.left() - tree->indentation() / 2, rect.center().y());
}

} // namespace

// QtTest runs the private slots in the order they are declared. They share no members; each builds
// its own session and window, so one test's records cannot leak into the next.
class tst_HelpersViews : public QObject
{
    Q_OBJECT

private slots:
    void listRowClick();
    void treeNodeExpandedAndCollapsedByItsMark();
    void doubleClick();
    void clickOnCurrentUnselectedItem();
    void doubleClickExpandsTreeNode();
    void unwatchedViewSelectionIsNotRecorded();
    void menuItemChosenWithTheMouse();
    void toolButtonDefaultAction();
    void actionShortcut();
    void actionWithoutWidgetOrByCodeIsNotRecorded();
};

void tst_HelpersViews::listRowClick()
{
    const QString url = QStringLiteral("Test|Frame--QListView-Selected");
    HelperTestSession session({url});
    Desk desk;
    QStringListModel model({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    auto *list = new QListView;
    list->setModel(&model);
    desk.layout->addWidget(list);
    QVERIFY(desk.show());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 1));

    QCOMPARE(list->currentIndex().row(), 1);
    // The click moves the current item and also changes the selection. Comparing the whole list,
    // not just looking for the URL, proves that the two changes give one record.
    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(),
             QStringLiteral("MouseTrigger"));
}

void tst_HelpersViews::treeNodeExpandedAndCollapsedByItsMark()
{
    const QString expanded = QStringLiteral("Test|Frame--QTreeView-Expanded");
    const QString collapsed = QStringLiteral("Test|Frame--QTreeView-Collapsed");
    // The Selected URL is listed although none is expected: a record for it would then show up in
    // urls() and fail the comparison below.
    HelperTestSession session({expanded, collapsed, QStringLiteral("Test|Frame--QTreeView-Selected")});
    Desk desk;
    QStandardItemModel model;
    auto *node = new QStandardItem(QStringLiteral("分部"));
    node->appendRow(new QStandardItem(QStringLiteral("子目")));
    model.appendRow(node);
    model.appendRow(new QStandardItem(QStringLiteral("措施")));
    auto *tree = new QTreeView;
    tree->setModel(&model);
    desk.layout->addWidget(tree);
    QVERIFY(desk.show());
    const QModelIndex index = model.index(0, 0);

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, expandMark(tree, index));
    QVERIFY(tree->isExpanded(index));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, expandMark(tree, index));
    QVERIFY(!tree->isExpanded(index));

    // A click on the mark changes no selection.
    QCOMPARE(session.urls(), (QStringList{expanded, collapsed}));
    // QJsonValue compares type as well as value, so a record without the key yields an undefined
    // value and fails here, even in the check against false.
    QCOMPARE(session.record(expanded).value(QStringLiteral("fnControlState")), QJsonValue(true));
    QCOMPARE(session.record(collapsed).value(QStringLiteral("fnControlState")), QJsonValue(false));
}

void tst_HelpersViews::doubleClick()
{
    const QString url = QStringLiteral("Test|Frame--QListView-DoubleClicked");
    HelperTestSession session({url});
    Desk desk;
    QStringListModel model({QStringLiteral("甲"), QStringLiteral("乙")});
    auto *list = new QListView;
    // String list items are editable, so without this the double-click would also open an editor
    // on the row.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(&model);
    desk.layout->addWidget(list);
    QVERIFY(desk.show());

    int doubleClicks = 0;
    connect(list, &QListView::doubleClicked, this, [&doubleClicks] { ++doubleClicks; });
    const QPoint pos = rowCenter(list, 1);
    // The view accepts a double-click only on the item that was pressed last and treats any other
    // as a plain press, so this click on the same point has to come first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, pos);

    QCOMPARE(doubleClicks, 1);
    // The first click selected row 1 too, but the session was not given a Selected URL, so urls()
    // holds the double-click alone.
    QCOMPARE(session.urls(), QStringList{url});
    QVERIFY(!session.record(url).contains(QStringLiteral("fnControlState")));
}

// The current item without a selection (the focus frame only, as after
// Tab into the view or Ctrl+click): a click selects it, which changes no
// current item, only the selection.
void tst_HelpersViews::clickOnCurrentUnselectedItem()
{
    const QString url = QStringLiteral("Test|Frame--QListView-Selected");
    HelperTestSession session({url});
    Desk desk;
    QStringListModel model({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    auto *list = new QListView;
    list->setModel(&model);
    desk.layout->addWidget(list);
    QVERIFY(desk.show());
    // NoUpdate moves the current item and leaves the selection empty. The click on row 1 below
    // therefore changes the selection without a change of current item.
    list->selectionModel()->setCurrentIndex(model.index(1, 0), QItemSelectionModel::NoUpdate);
    QVERIFY(!list->selectionModel()->isSelected(model.index(1, 0)));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 1));
    QVERIFY(list->selectionModel()->isSelected(model.index(1, 0)));
    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(),
             QStringLiteral("MouseTrigger"));

    // A click on another item changes both: still one record for it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 2));
    // The URL names the view and not the row, so the second click adds the same URL again: two
    // clicks, two equal entries.
    QCOMPARE(session.urls(), (QStringList{url, url}));
    // The host's own selection change: nothing.
    list->selectionModel()->select(model.index(0, 0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(session.urls().size(), 2);
}

// A double-click on a collapsed node with children expands it: the
// double-click is the trigger of the expansion too.
void tst_HelpersViews::doubleClickExpandsTreeNode()
{
    const QString selected = QStringLiteral("Test|Frame--QTreeView-Selected");
    const QString doubleClicked = QStringLiteral("Test|Frame--QTreeView-DoubleClicked");
    const QString expanded = QStringLiteral("Test|Frame--QTreeView-Expanded");
    const QString collapsed = QStringLiteral("Test|Frame--QTreeView-Collapsed");
    HelperTestSession session({selected, doubleClicked, expanded, collapsed});
    Desk desk;
    QStandardItemModel model;
    auto *node = new QStandardItem(QStringLiteral("分部"));
    // An editable item would answer the double-click with an editor, and the tree would then not
    // expand the node.
    node->setEditable(false);
    node->appendRow(new QStandardItem(QStringLiteral("子目")));
    model.appendRow(node);
    auto *leaf = new QStandardItem(QStringLiteral("措施"));
    leaf->setEditable(false);
    model.appendRow(leaf);
    auto *tree = new QTreeView;
    tree->setModel(&model);
    desk.layout->addWidget(tree);
    QVERIFY(desk.show());
    const QModelIndex index = model.index(0, 0);

    // The centre of the item, away from the expand mark, so a single click here only selects. The
    // top row does not move when its children appear, so the point stays valid for both rounds.
    const QPoint pos = tree->visualRect(index).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, pos);
    QVERIFY(tree->isExpanded(index));
    // The order matters: the single click selects, then the view emits doubleClicked before it
    // expands the node.
    QCOMPARE(session.urls(), (QStringList{selected, doubleClicked, expanded}));
    QCOMPARE(session.record(expanded).value(QStringLiteral("fnTrigger")).toString(),
             QStringLiteral("MouseTrigger"));
    QCOMPARE(session.record(expanded).value(QStringLiteral("fnControlState")), QJsonValue(true));

    // Again: it collapses.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, pos);
    QVERIFY(!tree->isExpanded(index));
    // The node is still selected from the first round, so the single click adds no Selected record
    // and the list grows from three entries to five.
    QCOMPARE(session.urls(), (QStringList{selected, doubleClicked, expanded, doubleClicked, collapsed}));

    // A leaf has nothing to expand: the double-click leaves no trigger
    // behind for the host's own expansion after it.
    const QPoint leafPos = tree->visualRect(model.index(1, 0)).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, leafPos);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, leafPos);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, leafPos);
    tree->expand(index);
    // The leaf adds two entries, making seven. The expand() call before this really opens the
    // node, yet no second Expanded entry follows.
    QCOMPARE(session.urls(), (QStringList{selected, doubleClicked, expanded, doubleClicked, collapsed,
                                          selected, doubleClicked}));
}

void tst_HelpersViews::unwatchedViewSelectionIsNotRecorded()
{
    const QString watched = QStringLiteral("Test|Frame--QListView-Selected");
    HelperTestSession session({watched});
    Desk desk;
    QStringListModel model({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    auto *shown = new QListView;
    shown->setModel(&model);
    desk.layout->addWidget(shown);
    // It has no parent and is never placed in the layout, so desk.show() does not show it. It
    // shares the model but keeps its own selection model.
    QListView neverShown;
    neverShown.setModel(&model);
    neverShown.resize(200, 200);
    QVERIFY(desk.show());

    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, rowCenter(shown, 1));
    QCOMPARE(session.emittedUrls(), QStringList{watched});

    // Hidden: no longer watched. Never shown: never watched. Both selection
    // changes are claimed, and neither is recorded.
    shown->hide();
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, rowCenter(shown, 2));
    QTest::mouseClick(neverShown.viewport(), Qt::LeftButton, {}, rowCenter(&neverShown, 2));
    // These two checks prove that the clicks did move both current items, so the unchanged URL
    // list below is not just the result of input that missed.
    QCOMPARE(shown->currentIndex().row(), 2);
    QCOMPARE(neverShown.currentIndex().row(), 2);
    QCOMPARE(session.emittedUrls(), QStringList{watched});
}

void tst_HelpersViews::menuItemChosenWithTheMouse()
{
    const QString url = QStringLiteral("Test|Frame--PMXBaseMenu-QAction-查询");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.show());
    PMXBaseMenu menu(&desk.window);
    menu.addAction(QStringLiteral("插入"));
    QAction *query = menu.addAction(QStringLiteral("查询"));
    int triggered = 0;
    connect(query, &QAction::triggered, this, [&triggered] { ++triggered; });
    // popup() returns at once, unlike exec(), so the test can go on to click. The wait that
    // follows lets the menu be laid out before its action geometry is read.
    menu.popup(desk.window.mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(query).center());

    QCOMPARE(triggered, 1);
    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(),
             QStringLiteral("MouseTrigger"));
    QCOMPARE(session.record(url).value(QStringLiteral("actionName")).toString(), QStringLiteral("查询"));
}

void tst_HelpersViews::toolButtonDefaultAction()
{
    const QString url = QStringLiteral("Test|Frame--QToolButton-QAction-复制");
    HelperTestSession session({url});
    Desk desk;
    QAction copy(QStringLiteral("复制"));
    auto *button = new QToolButton;
    button->setDefaultAction(&copy);
    desk.layout->addWidget(button);
    QVERIFY(desk.show());

    QTest::mouseClick(button, Qt::LeftButton);

    // The button's own click is an action of the button helper as well.
    QVERIFY(session.emittedUrls().contains(QStringLiteral("Test|Frame--QToolButton-复制")));
    // One click gives two records, one for the button and one for its action. Only the action's
    // URL was given to the session, so urls() shows that one alone.
    QCOMPARE(session.urls(), QStringList{url});
}

void tst_HelpersViews::actionShortcut()
{
    // The shortcut reaches the action; the record's widget is the last
    // widget the action was added to, here the work window.
    const QString url = QStringLiteral("Test|Frame--TestWorkWindow-QAction-保存");
    HelperTestSession session({url});
    Desk desk;
    PMXBaseMenu menu(&desk.window);
    QAction save(QStringLiteral("保存"));
    save.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The order of these two calls decides the expected URL: with the window added last the record
    // names TestWorkWindow, and swapped it would name the menu.
    menu.addAction(&save);
    desk.window.addAction(&save);
    int triggered = 0;
    connect(&save, &QAction::triggered, this, [&triggered] { ++triggered; });
    QVERIFY(desk.show());

    QTest::keyClick(&desk.window, Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(triggered, 1);
    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(),
             QStringLiteral("ShortcutTrigger"));
}

void tst_HelpersViews::actionWithoutWidgetOrByCodeIsNotRecorded()
{
    HelperTestSession session({QStringLiteral("Test|Frame--PMXBaseMenu-QAction-删除"),
                               QStringLiteral("Test|Frame--QAction-QAction-打印")});
    Desk desk;
    QVERIFY(desk.show());
    PMXBaseMenu menu(&desk.window);
    QAction *remove = menu.addAction(QStringLiteral("删除"));
    // The window is only the parent of this action. Without addAction() it is not one of the
    // action's widgets, so the action has none.
    QAction print(QStringLiteral("打印"), &desk.window);
    print.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    int triggered = 0;
    connect(remove, &QAction::triggered, this, [&triggered] { ++triggered; });
    connect(&print, &QAction::triggered, this, [&triggered] { ++triggered; });

    // By the host's code, with no input before it.
    remove->trigger();
    // A shortcut event for an action that no widget shows.
    QShortcutEvent shortcut(print.shortcut(), 0);
    // Sent straight to the action, since a real key press would find no widget that carries the
    // shortcut. QAction answers the event by triggering itself.
    QCoreApplication::sendEvent(&print, &shortcut);

    // One trigger from each action, so both signals fired and the empty list below means they were
    // left unrecorded.
    QCOMPARE(triggered, 2);
    QCOMPARE(session.emittedUrls(), QStringList());
}

// Creates the QApplication that widgets need before any test runs. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_HelpersViews)
#include "tst_helpers_views.moc"
