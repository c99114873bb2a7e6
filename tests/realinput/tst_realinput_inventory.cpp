// The inventory of two of Qt's example programs under real input: a sample
// of its urls is used through the X server, and the library captures
// exactly those urls, each of which the inventory listed before it was used
// (a menu never opened, a tool bar, a tab, a message box opened from the
// menu and listed while it is open).

#include "RealInputSession.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

// QVERIFY2 returns from the enclosing function on failure, so STEP belongs directly in a void test
// function, not in a helper that returns a value, and it needs a local named session in scope. The
// failure text is the session's own reason followed by its output.
#define STEP(expr) \
    QVERIFY2((expr), qPrintable(session.failure() + QStringLiteral("\n--- output\n") + session.output()))

// A file that is not there yet, or that holds incomplete JSON, gives an empty object. The caller
// then sees every url as absent and simply tries again.
QJsonObject readInventory(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Waits until the inventory the program keeps writing lists every url.
bool waitForInventory(const QString &path, const QStringList &urls, QString *missing)
{
    // 600 tries with a 50 ms wait give the program about 30 seconds, plus the time spent reading.
    for (int tries = 0; tries < 600; ++tries) {
        // The file is read afresh on each try, and all urls must be present in the same reading;
        // finds from earlier readings are not added up.
        const QJsonObject inventory = readInventory(path);
        QStringList absent;
        for (const QString &url : urls) {
            if (!inventory.contains(url))
                absent.append(url);
        }
        if (absent.isEmpty())
            return true;
        *missing = absent.join(QLatin1Char('\n'));
        // After a timeout, missing holds the urls absent from the last reading, one per line,
        // ready for the failure message.
        QTest::qWait(50);
    }
    return false;
}

// Returns the urls sorted but keeps duplicates, so a url captured twice makes the comparison with
// the expected list fail.
QStringList capturedUrls(const RealInputSession &session)
{
    QStringList urls;
    // Cuts each line at its last " {": "--QToolButton-New {...}" becomes "--QToolButton-New". A
    // line without that mark is kept whole, since left(-1) returns the full string.
    for (const QString &line : session.captured())
        urls.append(line.left(line.lastIndexOf(QStringLiteral(" {"))));
    urls.sort();
    return urls;
}

// Starts an example program with --inventory and waits for its window.
bool start(RealInputSession &session, const QString &program, const QString &windowClass,
           const QString &inventory)
{
    // The option has to be added before launch, and the && chain stops at the first step that
    // fails, leaving its reason for STEP to report.
    session.addRunOptions({QStringLiteral("--inventory"), inventory});
    return session.startDisplay()
        && session.launch(RealInputSession::exampleProgram(program), QByteArray("{}"))
        && session.waitForState([&](const QJsonObject &state) {
               return state.value(QStringLiteral("activeClass")).toString() == windowClass;
           });
}

} // namespace

class tst_RealInputInventory : public QObject
{
    Q_OBJECT
private slots:
    void applicationMenusAndToolBar();
    void galleryControls();
};

void tst_RealInputInventory::applicationMenusAndToolBar()
{
    if (QT_VERSION_MAJOR != 5)
        QSKIP("Qt's example programs are packaged for Qt 5 only");
    // Declared before session, so it is destroyed after it and the directory outlasts the session
    // that was given a path inside it.
    QTemporaryDir dir;
    const QString inventory = dir.filePath(QStringLiteral("inventory.json"));
    RealInputSession session;
    STEP(start(session, QStringLiteral("widgets/mainwindows/application/application"),
               QStringLiteral("MainWindow"), inventory));
    QString missing;
    // The Help menu has not been opened yet.
    const QStringList before{QStringLiteral("--QToolButton-QAction-&New"), QStringLiteral("--QToolButton-New"),
                             QStringLiteral("--QMenu-QAction-&About"), QStringLiteral("--QWidgetWindow-WinClose")};
    QVERIFY2(waitForInventory(inventory, before, &missing), qPrintable(missing));

    // This one click accounts for two expected urls, the button's own and that of the QAction
    // behind it.
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QToolButton"), QStringLiteral("New")));
    // Opens the menu so that the &About action can be clicked; the key press itself adds no url to
    // the expected list.
    STEP(session.key(QStringLiteral("alt+h")));
    STEP(session.clickOn(QStringLiteral("action"), QStringLiteral("QAction"), QStringLiteral("&About")));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("QMessageBox");
    }));
    // Listed while the box is open, under the command that opened it.
    const QStringList inBox{QStringLiteral("--QMenu-QAction-&About--QPushButton-OK"),
                            QStringLiteral("--QMenu-QAction-&About--QPushButton-OK--QPushButton-accepted")};
    QVERIFY2(waitForInventory(inventory, inBox, &missing), qPrintable(missing));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("OK")));
    // closeActiveWindow depends on which window is active, so the main window must be active again
    // before it is called.
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("MainWindow");
    }));
    STEP(session.closeActiveWindow());
    STEP(session.waitForExit());

    // The four urls of before and the two of inBox make six. Both sides are sorted because the
    // comparison is about which urls were captured, not their order.
    QStringList expected = before + inBox;
    expected.sort();
    QCOMPARE(capturedUrls(session), expected);
}

void tst_RealInputInventory::galleryControls()
{
    if (QT_VERSION_MAJOR != 5)
        QSKIP("Qt's example programs are packaged for Qt 5 only");
    QTemporaryDir dir;
    const QString inventory = dir.filePath(QStringLiteral("inventory.json"));
    RealInputSession session;
    STEP(start(session, QStringLiteral("widgets/gallery/gallery"), QStringLiteral("WidgetGallery"), inventory));
    const QStringList sample{QStringLiteral("--QRadioButton-Radio button 2"),
                             QStringLiteral("--QCheckBox-Tri-state check box"),
                             QStringLiteral("--QTabBar-&Icon Mode List"),
                             QStringLiteral("--QToolButton-Tool Button"),
                             QStringLiteral("--QWidgetWindow-WinClose")};
    QString missing;
    // All five urls must be listed before the first click, so none can appear in the inventory
    // merely because it was used.
    QVERIFY2(waitForInventory(inventory, sample, &missing), qPrintable(missing));

    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QRadioButton"), QStringLiteral("Radio button 2")));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QCheckBox"), QStringLiteral("Tri-state check box"), 8));
    STEP(session.clickOn(QStringLiteral("tab"), QStringLiteral("QTabBar"), QStringLiteral("&Icon Mode List")));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QToolButton"), QStringLiteral("Tool Button")));
    STEP(session.closeActiveWindow());
    STEP(session.waitForExit());

    // Four clicks and the window close match the five sample urls one to one; an extra, missing or
    // repeated capture fails the test.
    QStringList expected = sample;
    expected.sort();
    QCOMPARE(capturedUrls(session), expected);
}

QTEST_MAIN(tst_RealInputInventory)
#include "tst_realinput_inventory.moc"
