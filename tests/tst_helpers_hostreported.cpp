// Actions the host's own controls report with begin and end events, through
// the installed library.

#include "HelperTestSession.h"
#include "TestReportingControls.h"
#include "TestWorkWindow.h"
#include "ZXRYNVTableView.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Drives controls with numbered QEvents, the way the host's own grids, trees and forms announce an
// action, and checks which records come out. Each test opens a HelperTestSession for the urls it
// expects, puts controls in a Desk, shows it, and then sends a begin event and its end event,
// whose type is one higher. The caption has to be on the control before the begin and the state
// before the end. Urls are built from the frame name, the control's class name and the caption.
const QString kFrame = QStringLiteral("Test|Frame");

// The window is declared before the layout because members are built in that order and the layout
// takes the window's address as parent. The window then owns the layout and the widgets added to
// it, so they go when the Desk leaves scope.
struct Desk
{
    Desk() : window(kFrame), layout(new QVBoxLayout(&window)) { window.resize(400, 300); }

    // Returns the same pointer with its own type, so a control can be created, handed to the
    // window and kept in one line.
    template <class W>
    W *add(W *widget)
    {
        layout->addWidget(widget);
        return widget;
    }

    // False if the window is not exposed before Qt's timeout. Callers wrap it in QVERIFY, so a
    // test stops there instead of sending events to a window that never appeared.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    TestWorkWindow window;
    QVBoxLayout *layout;
};

// Delivery is synchronous, so the event can live on the stack and its handling is over when this
// returns. The types used here lie above QEvent::User (1000), clear of Qt's own events.
void send(QObject *control, int type)
{
    QEvent event(static_cast<QEvent::Type>(type));
    QCoreApplication::sendEvent(control, &event);
}

// The grid has no parent yet; the caller must pass it to Desk::add, which gives it an owner.
// Column indexes in the tests count from 0, so 2 is the last title.
ZXRYNVTableView *newGrid()
{
    auto *grid = new ZXRYNVTableView;
    grid->setColumns({QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("数量")});
    return grid;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs a slot ending in _data first,
// to supply the rows for its namesake. Tests share no state, as each builds its own session and
// Desk.
class tst_HelpersHostReported : public QObject
{
    Q_OBJECT

private slots:
    void captionAtBeginStateAtEnd();
    void gridColumnName_data();
    void gridColumnName();
    void endFromAnotherControlIsIgnored();
    void repeatedBeginIsIgnored();
    void eventTypesPerInterface_data();
    void eventTypesPerInterface();
    void hiddenControlIsNotHeard();
    void nestedInARunningAction();
};

// Caption and state are both changed between begin and end, so the record shows when each was
// read: the action name stays "edit" from the begin, while the state is the later "3-2-x-abc". Its
// second field, 2, picks the third column title.
void tst_HelpersHostReported::captionAtBeginStateAtEnd()
{
    const QString url = QStringLiteral("Test|Frame--ZXRYNVTableView-edit");
    HelperTestSession session({url});
    Desk desk;
    ZXRYNVTableView *grid = desk.add(newGrid());
    QVERIFY(desk.show());

    grid->setCaption(QStringLiteral("edit"));
    grid->setState(QStringLiteral("begin state"));
    send(grid, 5541);
    grid->setCaption(QStringLiteral("changed"));
    grid->setState(QStringLiteral("3-2-x-abc"));
    send(grid, 5542);

    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    QCOMPARE(record.value(QStringLiteral("fnControlState")).toString(), QStringLiteral("3-2-x-abc"));
    QCOMPARE(record.value(QStringLiteral("fnColName")).toString(), QStringLiteral("数量"));
    QCOMPARE(record.value(QStringLiteral("actionName")).toString(), QStringLiteral("edit"));
    // Host-reported actions have no trigger kind.
    QVERIFY(!record.contains(QStringLiteral("fnTrigger")));
}

void tst_HelpersHostReported::gridColumnName_data()
{
    QTest::addColumn<bool>("hostGridClass");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QJsonValue>("columnName");   // undefined: no "fnColName"

    // QJsonObject::value() gives Undefined for a missing key, so this compares equal only when
    // "fnColName" is absent. A default QJsonValue would be Null and would not match.
    const QJsonValue none(QJsonValue::Undefined);
    QTest::newRow("cell edit") << true << "edit" << "3-2-x-abc" << QJsonValue(QStringLiteral("数量"));
    QTest::newRow("check-cell toggle") << true << "setBoolEditValue" << "0-1-1" << QJsonValue(QStringLiteral("名称"));
    QTest::newRow("two fields") << true << "edit" << "3-2" << none;
    // A second field that is not a number is expected to count as column 0, hence the first title.
    QTest::newRow("column not a number") << true << "edit" << "3-x-abc" << QJsonValue(QStringLiteral("序号"));
    // Index 9 is past the three columns: the key is still present, but with an empty string,
    // unlike the rows that expect no key.
    QTest::newRow("column beyond the grid") << true << "edit" << "3-9-abc" << QJsonValue(QString());
    QTest::newRow("empty state") << true << "edit" << "" << none;
    QTest::newRow("other operation") << true << "paste" << "3-2-x" << none;
    QTest::newRow("other grid class") << false << "edit" << "3-2-x-abc" << none;
}

void tst_HelpersHostReported::gridColumnName()
{
    QFETCH(bool, hostGridClass);
    QFETCH(QString, caption);
    QFETCH(QString, state);
    QFETCH(QJsonValue, columnName);

    const QString url = QStringLiteral("Test|Frame--%1-%2")
                            .arg(hostGridClass ? QStringLiteral("ZXRYNVTableView") : QStringLiteral("TestGrid"),
                                 caption);
    HelperTestSession session({url});
    Desk desk;
    TestGrid *grid = hostGridClass ? desk.add(newGrid()) : desk.add(new TestGrid);
    // Sets the titles on the plain TestGrid too, so a missing column name in its row comes from
    // the class and not from a grid without titles.
    grid->setColumns({QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("数量")});
    QVERIFY(desk.show());

    grid->sendAction(5543, caption, state);

    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    QCOMPARE(record.value(QStringLiteral("fnColName")), columnName);
    // An empty state text leaves the state key out.
    QCOMPARE(record.contains(QStringLiteral("fnControlState")), !state.isEmpty());
}

// The end type 5546 matches the open begin 5545, but the sender differs. It must neither give a
// record nor close the first grid's action, which the same grid's own end then completes.
void tst_HelpersHostReported::endFromAnotherControlIsIgnored()
{
    const QString urlA = QStringLiteral("Test|Frame--ZXRYNVTableView-edit");
    const QString urlB = QStringLiteral("Test|Frame--ZXRYNVTableView-insert");
    HelperTestSession session({urlA, urlB});
    Desk desk;
    ZXRYNVTableView *a = desk.add(newGrid());
    ZXRYNVTableView *b = desk.add(newGrid());
    QVERIFY(desk.show());

    a->setCaption(QStringLiteral("edit"));
    send(a, 5545);
    b->setCaption(QStringLiteral("insert"));
    send(b, 5546);   // b never began
    QCOMPARE(session.emittedUrls(), QStringList());

    a->setState(QStringLiteral("1-0-x"));
    send(a, 5546);
    QCOMPARE(session.urls(), QStringList{urlA});
}

// Begins are not counted: the second one opens nothing, the first end closes the action, and the
// second end has no effect, leaving one url.
void tst_HelpersHostReported::repeatedBeginIsIgnored()
{
    const QString url = QStringLiteral("Test|Frame--ZXRYNVTableView-edit");
    HelperTestSession session({url});
    Desk desk;
    ZXRYNVTableView *grid = desk.add(newGrid());
    QVERIFY(desk.show());

    grid->setCaption(QStringLiteral("edit"));
    send(grid, 5549);
    send(grid, 5549);
    send(grid, 5550);
    send(grid, 5550);   // nothing open any more

    QCOMPARE(session.emittedUrls(), QStringList{url});
}

// Each row gives a control kind, a begin type and the number of records expected. A control
// offering both grid and tree reports counts once for each side that knows the type: 5547 belongs
// to both and gives 2, while 5563 (tree) and 5541 (grid) give 1.
void tst_HelpersHostReported::eventTypesPerInterface_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("beginType");
    QTest::addColumn<int>("records");

    QTest::newRow("grid 5541") << "grid" << 5541 << 1;
    QTest::newRow("grid 5559") << "grid" << 5559 << 1;
    QTest::newRow("grid 5573") << "grid" << 5573 << 1;
    QTest::newRow("grid 5563 (tree only)") << "grid" << 5563 << 0;
    QTest::newRow("grid 5561 (unused)") << "grid" << 5561 << 0;
    QTest::newRow("tree 5547") << "tree" << 5547 << 1;
    QTest::newRow("tree 5563") << "tree" << 5563 << 1;
    QTest::newRow("tree 5541 (grid only)") << "tree" << 5541 << 0;
    QTest::newRow("tree 5565 (unused)") << "tree" << 5565 << 0;
    QTest::newRow("grid and tree 5547") << "both" << 5547 << 2;
    QTest::newRow("grid and tree 5563") << "both" << 5563 << 1;
    QTest::newRow("grid and tree 5541") << "both" << 5541 << 1;
    QTest::newRow("project form 5567") << "project" << 5567 << 1;
    QTest::newRow("project form 5569") << "project" << 5569 << 1;
    QTest::newRow("project form 5571 (main form)") << "project" << 5571 << 0;
    QTest::newRow("main form 5571") << "main" << 5571 << 1;
    QTest::newRow("main form 5539 (custom)") << "main" << 5539 << 0;
    QTest::newRow("custom 5539") << "custom" << 5539 << 1;
    QTest::newRow("custom 5541 (grid)") << "custom" << 5541 << 0;
}

void tst_HelpersHostReported::eventTypesPerInterface()
{
    QFETCH(QString, kind);
    QFETCH(int, beginType);
    QFETCH(int, records);

    Desk desk;
    QWidget *control = nullptr;
    if (kind == QLatin1String("grid"))
        control = desk.add(new TestGrid);
    else if (kind == QLatin1String("both"))
        control = desk.add(new TestGridTree);
    else if (kind == QLatin1String("tree"))
        control = desk.add(new TestTreeControl);
    else if (kind == QLatin1String("project"))
        control = desk.add(new TestProjectFormControl);
    else if (kind == QLatin1String("main"))
        control = desk.add(new TestMainFormControl);
    else
        control = desk.add(new TestCustomControl);
    // The class name comes from the meta-object, so one pattern serves all the kinds. This is why
    // the control is created before the session here.
    const QString url = QStringLiteral("Test|Frame--%1-run")
                            .arg(QString::fromLatin1(control->metaObject()->className()));
    HelperTestSession session({url});
    QVERIFY(desk.show());

    // Whatever is not a TestGrid is cast to TestReportingWidget without a check, so a kind added
    // above must derive from one of the two.
    if (auto *grid = qobject_cast<TestGrid *>(control))
        grid->sendAction(beginType, QStringLiteral("run"), QStringLiteral("done"));
    else
        static_cast<TestReportingWidget *>(control)->sendAction(beginType, QStringLiteral("run"),
                                                                QStringLiteral("done"));

    // Comparing the total as well as the count for this url shows that nothing was emitted under
    // another url.
    QCOMPARE(session.emittedUrls().size(), records);
    QCOMPARE(session.count(url), records);
    if (records > 0)
        QCOMPARE(session.record(url).value(QStringLiteral("fnControlState")).toString(),
                 QStringLiteral("done"));
}

void tst_HelpersHostReported::hiddenControlIsNotHeard()
{
    const QString url = QStringLiteral("Test|Frame--ZXRYNVTableView-edit");
    HelperTestSession session({url});
    Desk desk;
    ZXRYNVTableView *grid = desk.add(newGrid());
    QVERIFY(desk.show());

    // The same action is sent hidden and then shown, so visibility is the only difference between
    // no record and one.
    grid->hide();
    grid->sendAction(5541, QStringLiteral("edit"), QStringLiteral("1-1-x"));
    QCOMPARE(session.emittedUrls(), QStringList());

    grid->show();
    grid->sendAction(5541, QStringLiteral("edit"), QStringLiteral("1-1-x"));
    QCOMPARE(session.urls(), QStringList{url});
}

void tst_HelpersHostReported::nestedInARunningAction()
{
    // A host action reported while a click is handled joins that click's
    // chain and is delivered before it, when the click ends.
    const QString click = QStringLiteral("Test|Frame--QPushButton-计算");
    const QString edit = click + QStringLiteral("--ZXRYNVTableView-edit");
    HelperTestSession session({click, edit});
    Desk desk;
    ZXRYNVTableView *grid = desk.add(newGrid());
    auto *button = desk.add(new QPushButton(QStringLiteral("计算")));
    // The slot runs directly inside the click, so the grid's action starts and ends while the
    // click is still open. State "2-1-x" names column 1, the second title.
    connect(button, &QPushButton::clicked, grid, [grid] {
        grid->sendAction(5541, QStringLiteral("edit"), QStringLiteral("2-1-x"));
    });
    QVERIFY(desk.show());

    QTest::mouseClick(button, Qt::LeftButton);

    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(session.urls(), (QStringList{edit, click}));
    QCOMPARE(session.record(edit).value(QStringLiteral("fnColName")).toString(), QStringLiteral("名称"));
}

// The test class is declared in a .cpp file, so the moc output has to be included here, after the
// class, for its meta-object to be built.
QTEST_MAIN(tst_HelpersHostReported)
#include "tst_helpers_hostreported.moc"
