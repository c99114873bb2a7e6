// Menu commands chosen with the keyboard in an open menu, through the
// installed library: a real menu shown offscreen, real key events, and the
// records the host's log sink receives.

#include "HelperTestSession.h"
#include "TestWorkWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QString kKey = QStringLiteral("KeyTrigger");

// A work window with a menu bar: "&File" holds "&Open", "&Export" with a
// submenu, "E&xit" disabled, "&Print" and "&Preview" (one mnemonic for two).
class MenuWindow
{
public:
    MenuWindow() : window(QStringLiteral("Test|Frame"))
    {
        auto *layout = new QVBoxLayout(&window);
        bar = new QMenuBar;
        layout->setMenuBar(bar);
        file = bar->addMenu(QStringLiteral("&File"));
        open = file->addAction(QStringLiteral("&Open"));
        QMenu *exportMenu = file->addMenu(QStringLiteral("&Export"));
        exportMenu->addAction(QStringLiteral("As &text"));
        exitAction = file->addAction(QStringLiteral("E&xit"));
        exitAction->setEnabled(false);
        file->addAction(QStringLiteral("&Print"));
        file->addAction(QStringLiteral("&Preview"));
        window.resize(320, 200);
    }

    bool showMenu()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        file->popup(window.mapToGlobal(QPoint(10, 30)));
        return QTest::qWaitForWindowExposed(file);
    }

    TestWorkWindow window;
    QMenuBar *bar = nullptr;
    QMenu *file = nullptr;
    QAction *open = nullptr;
    QAction *exitAction = nullptr;
};

} // namespace

class tst_HelpersMenus : public QObject
{
    Q_OBJECT

private slots:
    void itemByItsMnemonic_data();
    void itemByItsMnemonic();
    void keysThatTriggerNothing_data();
    void keysThatTriggerNothing();
};

// A letter in an open menu triggers the one item whose mnemonic it is, as
// Return does on the active item: a key trigger, named after the item.
void tst_HelpersMenus::itemByItsMnemonic_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("o") << int(Qt::Key_O) << int(Qt::NoModifier);
    QTest::newRow("Shift+O") << int(Qt::Key_O) << int(Qt::ShiftModifier);
    QTest::newRow("Alt+O") << int(Qt::Key_O) << int(Qt::AltModifier);
}

void tst_HelpersMenus::itemByItsMnemonic()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const QString url = QStringLiteral("Test|Frame--QMenu-QAction-&Open");
    HelperTestSession session({url});
    MenuWindow menus;
    int triggered = 0;
    connect(menus.open, &QAction::triggered, this, [&triggered] { ++triggered; });
    QVERIFY(menus.showMenu());
    QTest::keyClick(menus.file, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(triggered, 1);
    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(), kKey);
}

// Keys that trigger no item leave no trigger behind: the item the program
// then triggers itself is not the user's.
void tst_HelpersMenus::keysThatTriggerNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("a mnemonic of two items") << int(Qt::Key_P);
    QTest::newRow("a submenu's mnemonic") << int(Qt::Key_E);
    QTest::newRow("a disabled item's mnemonic") << int(Qt::Key_X);
    QTest::newRow("no item's mnemonic") << int(Qt::Key_Z);
}

void tst_HelpersMenus::keysThatTriggerNothing()
{
    QFETCH(int, key);
    const QString url = QStringLiteral("Test|Frame--QMenu-QAction-&Open");
    HelperTestSession session({url});
    MenuWindow menus;
    QVERIFY(menus.showMenu());
    QTest::keyClick(menus.file, Qt::Key(key));
    QTest::qWait(50);
    menus.open->trigger();
    QCOMPARE(session.emittedUrls(), QStringList{});
}

QTEST_MAIN(tst_HelpersMenus)
#include "tst_helpers_menus.moc"
