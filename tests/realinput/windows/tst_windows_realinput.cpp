// The Windows real-input tier: the host's own platform. Each case drives a
// Windows Qt program under Wine (Qt's "windows" platform plugin: input as
// window messages, not X11 events) on its own Xvfb and openbox with the same
// xdotool input as the Linux tier, and compares every delivery line and every
// record whole. The programs: the suite's host (Windows build, loading the
// library itself as the host does) and Qt's example programs cross-built
// unchanged, started by userlog-run.exe.
//
// Cases taken from the Linux tier (tst_realinput) keep its expected records
// where Qt behaves the same on both platforms; where Windows differs, the
// expected records are what a user of the Windows program did, and the case
// says what differs and why. Cases of this tier alone run on Linux too (row
// "linux": xcb, Debian's Qt examples, scripts/userlog-run), so the records of
// both platforms stand side by side; USERLOG_REALINPUT_PLATFORMS=windows runs
// only the Windows rows, =all also the Linux rows of the cases taken from the
// Linux tier, =linux only the Linux rows. Every case prints its records.

#include "../RealInputRecords.h"
#include "../RealInputSession.h"
#include "WineSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

namespace {

// The value of the "platform" column that rows() fills. Every case fetches it and passes it on to
// newSession() and the launch helpers, which have to agree on it.
enum class Platform { Linux, Windows };

// QVERIFY2 returns from the enclosing function when the step fails, so STEP fits only functions
// that return void and have a variable named session in scope. Inside a helper it leaves the
// helper alone: the calling case goes on unless it asks QTest::currentTestFailed(). The message
// carries the session's failure text and the program's output.
#define STEP(expr) \
    QVERIFY2((expr), qPrintable(session->failure() + QStringLiteral("\n--- output\n") + session->output()))

using RealInputRecords::action;
using RealInputRecords::compareRecords;
using RealInputRecords::settingsFor;

// An absent activeClass reads as an empty string, so a state without an active window matches none
// of the class names the cases pass in.
bool isState(const QJsonObject &state, const QString &activeClass)
{
    return state.value(QStringLiteral("activeClass")).toString() == activeClass;
}

} // namespace

// Needed for addColumn<Platform>() and QFETCH to carry the enum in a QVariant. The macro
// specialises a Qt template, so it stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Platform)

class tst_WindowsRealInput : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before any _data function, so rows() can rely on m_platforms being set.
    void initTestCase();

    // From the Linux tier.
    void hostStaleTriggers_data() { rows(true); }
    void hostStaleTriggers();
    void hostWindowClose_data() { rows(true); }
    void hostWindowClose();
    void hostComboBoxPopup_data() { rows(true); }
    void hostComboBoxPopup();
    void hostActivationKeys_data() { rows(true); }
    void hostActivationKeys();
    void hostTreeKeys_data() { rows(true); }
    void hostTreeKeys();
    void calculatorDisplay_data() { rows(true); }
    void calculatorDisplay();
    void applicationRefusedClose_data() { rows(true); }
    void applicationRefusedClose();
    void slidersComboPopup_data() { rows(true); }
    void slidersComboPopup();
    void textEditCaptions_data() { rows(true); }
    void textEditCaptions();
    void galleryTabsAndKeys_data() { rows(true); }
    void galleryTabsAndKeys();

    // This tier's own.
    void hostButtonKeys_data() { rows(false); }
    void hostButtonKeys();
    void hostClosedComboBox_data() { rows(false); }
    void hostClosedComboBox();
    void hostMinimise_data() { rows(false); }
    void hostMinimise();
    void hostMenuByMouse_data() { rows(false); }
    void hostMenuByMouse();
    void standardDialogsFile_data() { rows(false); }
    void standardDialogsFile();
    void standardDialogsColor_data() { rows(false); }
    void standardDialogsColor();

private:
    // True for a case that the Linux tier has too, false for a case of this tier alone. It decides
    // whether the default setting adds a "linux" row.
    void rows(bool fromLinuxTier);
    // The caller owns the session. It is a local of the case, so it is destroyed, and with it a
    // Windows session's program and Wine server, even when a STEP returns early.
    std::unique_ptr<RealInputSession> newSession(Platform platform);
    bool launchHost(RealInputSession *session, Platform platform, const QByteArray &settings);
    bool launchExample(RealInputSession *session, Platform platform, const QString &relative,
                       const QByteArray &settings);
    // Compares without closing anything, for cases that end the program themselves by answering a
    // question.
    void compare(RealInputSession *session, const QStringList &expected);
    // Alt+F4, then Escape to the program's question: the close refused.
    void refuseClose(RealInputSession *session, const QString &windowClass);
    // The usual end of a case: closes the active window, waits for the program to end and then
    // calls compare(). It expects the program's main window to be active and to close without a
    // question.
    void finish(RealInputSession *session, const QStringList &expected);

    // Filled once in initTestCase() and handed to each WineSession that newSession() makes.
    WineSession::Setup m_setup;
    QString m_platforms;
};

void tst_WindowsRealInput::initTestCase()
{
    // The default "both" applies when the variable is unset. A value that is set is kept as it is,
    // and rows() compares it with "linux", "all" and "both".
    m_platforms = qEnvironmentVariable("USERLOG_REALINPUT_PLATFORMS", QStringLiteral("both"));
    m_setup = WineSession::Setup::fromEnvironment();
    // A run of Linux rows alone needs no Windows build, so a missing one fails the run only for
    // the other settings. A failure here makes Qt Test skip the cases, so the cause is reported
    // once and not by each case.
    if (m_platforms != QLatin1String("linux"))
        QVERIFY2(m_setup.missing.isEmpty(),
                 qPrintable(QStringLiteral("the Windows side is missing: %1; run make windows-realinput")
                                .arg(m_setup.missing)));
}

void tst_WindowsRealInput::rows(bool fromLinuxTier)
{
    // With "both", hostStaleTriggers (true) gets the row "windows", while hostMinimise (false)
    // gets "windows" and "linux". With "all" each of them gets both rows, and with "linux" each
    // gets the Linux row alone. Any other value, "windows" included, leaves only the Windows row.
    QTest::addColumn<Platform>("platform");
    if (m_platforms != QLatin1String("linux"))
        QTest::newRow("windows") << Platform::Windows;
    // A case of the Linux tier runs there already, in make test.
    if (m_platforms == QLatin1String("all") || m_platforms == QLatin1String("linux")
        || (m_platforms == QLatin1String("both") && !fromLinuxTier))
        QTest::newRow("linux") << Platform::Linux;
}

std::unique_ptr<RealInputSession> tst_WindowsRealInput::newSession(Platform platform)
{
    // The static type returned is the base class for both platforms. The launch helpers cast back
    // to WineSession on the strength of the same platform value, so a session made for one
    // platform must not be launched with the other.
    if (platform == Platform::Windows)
        return std::make_unique<WineSession>(m_setup);
    return std::make_unique<RealInputSession>();
}

bool tst_WindowsRealInput::launchHost(RealInputSession *session, Platform platform, const QByteArray &settings)
{
    // The cast is unchecked and holds because newSession() made a WineSession for this platform.
    // WineSession's launchHost() knows the host's path itself, whereas launch() on Linux is given
    // it.
    if (platform == Platform::Windows)
        return static_cast<WineSession *>(session)->launchHost(settings);
    return session->launch(QStringLiteral(USERLOG_REALINPUT_HOST), settings);
}

bool tst_WindowsRealInput::launchExample(RealInputSession *session, Platform platform, const QString &relative,
                                         const QByteArray &settings)
{
    // The same relative name serves both platforms: WineSession appends it to the folder of the
    // cross-built examples and adds ".exe", while exampleProgram() turns it into the Linux
    // program.
    if (platform == Platform::Windows)
        return static_cast<WineSession *>(session)->launchExample(relative, settings);
    return session->launch(RealInputSession::exampleProgram(relative), settings);
}

void tst_WindowsRealInput::compare(RealInputSession *session, const QStringList &given)
{
    // @DIR@: the session's folder as the program names it in a file URL.
    QFETCH(Platform, platform);
    QStringList expected = given;
    expected.replaceInStrings(QStringLiteral("@DIR@"), platform == Platform::Windows
                                  ? QStringLiteral("/Z:") + session->folder() : session->folder());
    // Taken once and logged before the comparison, so the log shows the whole list even when
    // QCOMPARE fails and returns.
    const QStringList captured = session->captured();
    // The list of every case and its records, in the log.
    qInfo().noquote() << QStringLiteral("%1 captured:\n    %2")
                             .arg(QString::fromLatin1(QTest::currentDataTag()),
                                  captured.join(QStringLiteral("\n    ")));
    // compareRecords() is reached only when this list matches, since QCOMPARE returns from the
    // function on a difference. Both checks are given the list with @DIR@ already replaced.
    QCOMPARE(captured, expected);
    compareRecords(*session, expected);
}

void tst_WindowsRealInput::finish(RealInputSession *session, const QStringList &expected)
{
    // The steps build on each other: the exit status and the complete output are there only after
    // waitForExit(). A case whose program asks before closing cannot end here, because nothing
    // would answer the question and the wait for the exit would fail.
    STEP(session->closeActiveWindow());
    STEP(session->waitForExit());
    // Tells a normal end from a crash. The exit code itself is not compared.
    QCOMPARE(session->exitStatus(), QProcess::NormalExit);
    // The program's output must not mention QMainWindowLayout::count. The whole output is printed
    // when it does.
    QVERIFY2(!session->output().contains(QStringLiteral("QMainWindowLayout::count")),
             qPrintable(session->output()));
    compare(session, expected);
}

// The title that the host cases wait for after the launch and after each dialog, and by which
// hostMinimise brings the window back.
const QString kHostTitle = QStringLiteral("Real input host");

void tst_WindowsRealInput::refuseClose(RealInputSession *session, const QString &windowClass)
{
    // The message box has to be active before Escape is sent, or the key would go to the window
    // behind it. The second wait makes sure that the window is active again, so a caller can
    // repeat the close at once. A failed step returns from here only, so callers check
    // QTest::currentTestFailed() before they go on.
    STEP(session->closeActiveWindow());
    STEP(session->waitForState([](const QJsonObject &s) { return isState(s, QStringLiteral("QMessageBox")); }));
    STEP(session->key(QStringLiteral("Escape")));
    STEP(session->waitForState([&](const QJsonObject &s) { return isState(s, windowClass); }));
}

// ---- From the Linux tier ---------------------------------------------------

void tst_WindowsRealInput::hostStaleTriggers()
{
    QFETCH(Platform, platform);
    // The inputs outnumber the records. The list has one button record, one spin box record for
    // the whole of "ctrl+a 5 Return", one line edit record and the close. Each carries the trigger
    // of the input that caused it, so a trigger left over from an earlier input would show up as a
    // wrong fnTrigger.
    const QStringList expected{
        action(QStringLiteral("--QPushButton-Add one"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QSpinBox-Count"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QLineEdit-"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchHost(session.get(), platform, settingsFor(expected)));
    STEP(session->waitForActiveWindow(kHostTitle));
    STEP(session->clickNamed(QStringLiteral("display")));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("Add one")));
    STEP(session->clickNamed(QStringLiteral("count")));
    STEP(session->key(QStringLiteral("ctrl+a 5 Return")));
    // This click passes no fourth argument and the list has no QCheckBox record. The cases that
    // expect the box to change state pass 8.
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QCheckBox"), QStringLiteral("Include tax")));
    // Back in the spin box the two Tabs move the focus on without an edit, and the list has no
    // second QSpinBox record for this visit.
    STEP(session->clickNamed(QStringLiteral("count")));
    STEP(session->key(QStringLiteral("Tab Tab")));
    STEP(session->clickNamed(QStringLiteral("display")));
    finish(session.get(), expected);
}

void tst_WindowsRealInput::hostWindowClose()
{
    QFETCH(Platform, platform);
    // The three letters of "abc" give three QTextEdit records, and each refused close gives a
    // DialogEscClose. A refused close leaves no WinClose: the one at the end belongs to the close
    // answered with "&No".
    const QStringList expected{
        action(QStringLiteral("--QTextEdit-"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTextEdit-"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTextEdit-"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMessageBox-DialogEscClose"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMessageBox-DialogEscClose"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QPushButton-&No"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchHost(session.get(), platform, settingsFor(expected)));
    STEP(session->waitForActiveWindow(kHostTitle));
    // The typed text is what makes the host ask on closing. This is why the case closes the window
    // by hand and calls compare() in place of finish().
    STEP(session->clickNamed(QStringLiteral("notes")));
    STEP(session->type(QStringLiteral("abc")));
    // Two closes by Alt+F4 refused with Escape to "Save changes?", then one
    // accepted.
    for (int refused = 0; refused < 2 && !QTest::currentTestFailed(); ++refused)
        refuseClose(session.get(), QStringLiteral("HostWindow"));
    STEP(session->closeActiveWindow());
    STEP(session->waitForState([](const QJsonObject &s) { return isState(s, QStringLiteral("QMessageBox")); }));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("&No")));
    // Clicking "&No" lets the pending close go through, so the program ends without a further
    // close request.
    STEP(session->waitForExit());
    compare(session.get(), expected);
}

void tst_WindowsRealInput::hostComboBoxPopup()
{
    QFETCH(Platform, platform);
    // The control state is "index:text" of the new choice. The popup is opened three times but
    // gives two QComboBox records: the third time Escape closes it with the choice unchanged,
    // which is recorded against the popup's container.
    const QStringList expected{
        action(QStringLiteral("--QComboBox-Unit"),
               QStringLiteral(R"({"fnControlState":"1:foot","fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QComboBox-Unit"),
               QStringLiteral(R"({"fnControlState":"2:inch","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QComboBoxPrivateContainer-DialogEscClose"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchHost(session.get(), platform, settingsFor(expected)));
    STEP(session->waitForActiveWindow(kHostTitle));
    STEP(session->clickNamed(QStringLiteral("unit")));
    STEP(session->clickOn(QStringLiteral("item"), QString(), QStringLiteral("foot")));
    // The click on "foot" closes the popup. Waiting until the combo box itself shows the new text
    // keeps the next click from landing while the popup is still going away.
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("unit")
            && e.value(QStringLiteral("text")) == QLatin1String("foot");
    }).size() > 0);
    STEP(session->clickNamed(QStringLiteral("unit")));
    // The popup has to list its items before keys are sent. It opens on the current choice, so
    // Down moves from index 1, "foot", to index 2, "inch", and Return accepts it.
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")) == QLatin1String("item")
            && e.value(QStringLiteral("text")) == QLatin1String("inch");
    }).size() > 0);
    STEP(session->key(QStringLiteral("Down Return")));
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("unit")
            && e.value(QStringLiteral("text")) == QLatin1String("inch");
    }).size() > 0);
    STEP(session->clickNamed(QStringLiteral("unit")));
    // The combo box already shows "inch", so its text cannot tell that the popup is open again.
    // The popup entry of the state can, and without this wait Escape could reach the main window.
    STEP(session->waitForState([](const QJsonObject &s) {
        return !s.value(QStringLiteral("popup")).toString().isEmpty();
    }));
    STEP(session->key(QStringLiteral("Escape")));
    STEP(session->clickNamed(QStringLiteral("display")));
    finish(session.get(), expected);
}

void tst_WindowsRealInput::hostActivationKeys()
{
    QFETCH(Platform, platform);
    // The list is not in the order of the inputs where actions nest. What happens in the form
    // carries the menu action's name as a prefix and comes before the record of "&Open form"
    // itself, and the acceptance, one level deeper under OK, comes before the two Name edits that
    // were typed earlier.
    const QStringList expected{
        action(QStringLiteral("--QCheckBox-Include tax"),
               QStringLiteral(R"({"fnControlState":2,"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QCheckBox-Include tax"),
               QStringLiteral(R"({"fnControlState":0,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTabBar-&Tree"), QStringLiteral(R"({"fnTrigger":"ShortcutTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Selected"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTabBar-&Inputs"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form--QPushButton-OK--QPushButton-accepted"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form--QLineEdit-Name"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form--QLineEdit-Name"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form--QPushButton-OK"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchHost(session.get(), platform, settingsFor(expected)));
    STEP(session->waitForActiveWindow(kHostTitle));
    // The click checks the box, giving state 2 (Qt::Checked), and leaves the focus on it, so the
    // Space that follows unchecks it and gives state 0 with a KeyTrigger.
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QCheckBox"), QStringLiteral("Include tax"), 8));
    STEP(session->key(QStringLiteral("space")));
    // Alt+T is the mnemonic of "&Tree", so this tab change is expected as a ShortcutTrigger. The
    // change back by Ctrl+Tab is handled as a key by the tab widget and is expected as a
    // KeyTrigger.
    STEP(session->key(QStringLiteral("alt+t")));
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("tree");
    }).size() > 0);
    STEP(session->clickOn(QStringLiteral("item"), QString(), QStringLiteral("Bill")));
    STEP(session->key(QStringLiteral("ctrl+Tab")));
    // The field "display" serves as the sign that the "&Inputs" page is showing again. The menu is
    // opened only after that.
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("display");
    }).size() > 0);
    STEP(session->key(QStringLiteral("alt+f")));
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")) == QLatin1String("action")
            && e.value(QStringLiteral("text")) == QLatin1String("&Open form");
    }).size() > 0);
    // Down and Up cancel out, so Return triggers "&Open form". The moves of the highlight have no
    // records of their own in the list.
    STEP(session->key(QStringLiteral("Down Up Return")));
    STEP(session->waitForActiveWindow(QStringLiteral("Batch form")));
    // Two letters make two Name records. Return in the line edit then clicks the form's OK button,
    // so the click and the acceptance both carry a KeyTrigger.
    STEP(session->type(QStringLiteral("xy")));
    STEP(session->key(QStringLiteral("Return")));
    STEP(session->waitForActiveWindow(kHostTitle));
    finish(session.get(), expected);
}

void tst_WindowsRealInput::hostTreeKeys()
{
    QFETCH(Platform, platform);
    // The keys map one to one onto the records. Right expands "Bill" (state true), Down selects
    // its child, the first Left goes back up to "Bill" and the second Left collapses it (state
    // false). Both moves are recorded as Selected, between the Expanded and the Collapsed record.
    const QStringList expected{
        action(QStringLiteral("--QTabBar-&Tree"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Selected"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Expanded"),
               QStringLiteral(R"({"fnControlState":true,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Selected"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Selected"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Collapsed"),
               QStringLiteral(R"({"fnControlState":false,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTabBar-&Inputs"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchHost(session.get(), platform, settingsFor(expected)));
    STEP(session->waitForActiveWindow(kHostTitle));
    STEP(session->clickOn(QStringLiteral("tab"), QString(), QStringLiteral("&Tree")));
    STEP(session->clickOn(QStringLiteral("item"), QString(), QStringLiteral("Bill")));
    STEP(session->key(QStringLiteral("Right")));
    // "Bill 1" becomes visible when "Bill" is expanded. Down sent before that could move to
    // another item than the child.
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("text")) == QLatin1String("Bill 1");
    }).size() > 0);
    // Left on an item without children selects its parent, and Left on an expanded item collapses
    // it, so the same key gives two different records here.
    STEP(session->key(QStringLiteral("Down Left Left")));
    STEP(session->clickOn(QStringLiteral("tab"), QString(), QStringLiteral("&Inputs")));
    finish(session.get(), expected);
}

void tst_WindowsRealInput::calculatorDisplay()
{
    QFETCH(Platform, platform);
    // Each button click gives one record with the button's text, and "Button" is the example's own
    // class name. The click on the display between "1" and "3" has no record in the list, nor do
    // the changes of the display's text that the buttons cause.
    const QStringList expected{
        action(QStringLiteral("--Button-1"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--Button-3"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--Button-+"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--Button-2"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--Button-="), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchExample(session.get(), platform, QStringLiteral("widgets/widgets/calculator/calculator"),
                       settingsFor(expected)));
    STEP(session->waitForActiveWindow(QStringLiteral("Calculator")));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("Button"), QStringLiteral("1")));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QLineEdit"), QString()));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("Button"), QStringLiteral("3")));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("Button"), QStringLiteral("+")));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("Button"), QStringLiteral("2")));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("Button"), QStringLiteral("=")));
    // The program is still answering at this point: the probe lists the display before finish()
    // closes the window.
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QLineEdit");
    }).size() > 0);
    finish(session.get(), expected);
}

void tst_WindowsRealInput::applicationRefusedClose()
{
    QFETCH(Platform, platform);
    // The About box is opened and accepted by keys, and its three records run from the innermost
    // outwards: the acceptance, the click on OK, the menu action. The text typed into the
    // QPlainTextEdit has no record in the list, unlike the QTextEdit of the host.
    const QStringList expected{
        action(QStringLiteral("--QMenu-QAction-&About--QPushButton-OK--QPushButton-accepted"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&About--QPushButton-OK"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&About"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMessageBox-DialogEscClose"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMessageBox-DialogEscClose"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QPushButton-Discard"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchExample(session.get(), platform, QStringLiteral("widgets/mainwindows/application/application"),
                       settingsFor(expected)));
    STEP(session->waitForState([](const QJsonObject &s) { return isState(s, QStringLiteral("MainWindow")); }));
    STEP(session->key(QStringLiteral("alt+h")));
    // Alt+H opens the menu, and Return is sent only once "&About" is listed, so that the key
    // reaches the menu and not the editor.
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")) == QLatin1String("action")
            && e.value(QStringLiteral("text")) == QLatin1String("&About");
    }).size() > 0);
    STEP(session->key(QStringLiteral("Return")));
    STEP(session->waitForState([](const QJsonObject &s) { return isState(s, QStringLiteral("QMessageBox")); }));
    STEP(session->key(QStringLiteral("Return")));
    STEP(session->waitForState([](const QJsonObject &s) { return isState(s, QStringLiteral("MainWindow")); }));
    // Any text makes the document modified, so that closing asks a question. The loop below needs
    // that question twice and the last close needs it once more.
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QPlainTextEdit"), QString()));
    STEP(session->type(QStringLiteral("text")));
    for (int refused = 0; refused < 2 && !QTest::currentTestFailed(); ++refused)
        refuseClose(session.get(), QStringLiteral("MainWindow"));
    // The third close is answered with Discard, which lets the window go. The box is closed by a
    // mouse click here, so it adds no third DialogEscClose.
    STEP(session->closeActiveWindow());
    STEP(session->waitForState([](const QJsonObject &s) { return isState(s, QStringLiteral("QMessageBox")); }));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("Discard")));
    STEP(session->waitForExit());
    compare(session.get(), expected);
}

void tst_WindowsRealInput::slidersComboPopup()
{
    QFETCH(Platform, platform);
    // The records name the combo box by its caption, "Inverted key bindings", while clickOn()
    // finds it by the text it shows at that moment. The caption stays the same and the text
    // changes with each choice.
    const QStringList expected{
        action(QStringLiteral("--QComboBox-Inverted key bindings"),
               QStringLiteral(R"({"fnControlState":"1:Vertical slider-like widgets","fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QComboBox-Inverted key bindings"),
               QStringLiteral(R"({"fnControlState":"0:Horizontal slider-like widgets","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchExample(session.get(), platform, QStringLiteral("widgets/widgets/sliders/sliders"),
                       settingsFor(expected)));
    STEP(session->waitForActiveWindow(QStringLiteral("Sliders")));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QComboBox"),
                          QStringLiteral("Horizontal slider-like widgets")));
    STEP(session->clickOn(QStringLiteral("item"), QString(), QStringLiteral("Vertical slider-like widgets")));
    // The same combo box as before, now found by its new text, so this step also depends on the
    // choice of "Vertical slider-like widgets" having taken effect.
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QComboBox"),
                          QStringLiteral("Vertical slider-like widgets")));
    STEP(session->waitForState([](const QJsonObject &s) {
        return !s.value(QStringLiteral("popup")).toString().isEmpty();
    }));
    // The popup opens on index 1, so Up goes to index 0 and Return accepts "Horizontal slider-like
    // widgets". This is the state "0:..." with a KeyTrigger in the second record.
    STEP(session->key(QStringLiteral("Up Return")));
    // Requiring the class QComboBox as well as the text keeps an item of the popup with the same
    // text from satisfying the wait.
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QComboBox")
            && e.value(QStringLiteral("text")) == QLatin1String("Horizontal slider-like widgets");
    }).size() > 0);
    finish(session.get(), expected);
}

void tst_WindowsRealInput::textEditCaptions()
{
    QFETCH(Platform, platform);
    const QString key = QStringLiteral(R"({"fnTrigger":"KeyTrigger"})");
    const QString mouse = QStringLiteral(R"({"fnTrigger":"MouseTrigger"})");
    // One click on the Bold button is expected as two records: the action first, with its text
    // "&Bold", then the button with the caption "Bold". The three QTextEdit records are as many as
    // "abc" gives in hostWindowClose, so clearing the sample text beforehand adds none to the
    // list.
    const QStringList expected{
        action(QStringLiteral("--QTextEdit-"), key),
        action(QStringLiteral("--QTextEdit-"), key),
        action(QStringLiteral("--QTextEdit-"), key),
        action(QStringLiteral("--QToolButton-QAction-&Bold"), mouse),
        action(QStringLiteral("--QToolButton-Bold"), mouse),
        action(QStringLiteral("--QPushButton-Discard"), mouse),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchExample(session.get(), platform, QStringLiteral("widgets/richtext/textedit/textedit"),
                       settingsFor(expected)));
    STEP(session->waitForState([](const QJsonObject &s) { return isState(s, QStringLiteral("TextEdit")); }));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QTextEdit"), QString()));
    // The example opens with a document of its own. Selecting and deleting it leaves an empty
    // editor for the letters that follow.
    STEP(session->key(QStringLiteral("ctrl+a Delete")));
    STEP(session->type(QStringLiteral("abc")));
    // A plain click into the editor between typing and Bold. It changes no text and has no record
    // in the list.
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QTextEdit"), QString()));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QToolButton"), QStringLiteral("Bold")));
    // "The document has been modified": Discard.
    STEP(session->closeActiveWindow());
    STEP(session->waitForState([](const QJsonObject &s) { return isState(s, QStringLiteral("QMessageBox")); }));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("Discard")));
    STEP(session->waitForExit());
    compare(session.get(), expected);
}

void tst_WindowsRealInput::galleryTabsAndKeys()
{
    QFETCH(Platform, platform);
    // The tab is changed by the mnemonic of "T&able" and the menu entry is chosen by keys. Opening
    // the menu with the mouse has no record in the list.
    const QStringList expected{
        action(QStringLiteral("--QTabBar-T&able"), QStringLiteral(R"({"fnTrigger":"ShortcutTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-Option"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QCheckBox-Tri-state check box"),
               QStringLiteral(R"({"fnControlState":2,"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QCheckBox-Tri-state check box"),
               QStringLiteral(R"({"fnControlState":0,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchExample(session.get(), platform, QStringLiteral("widgets/gallery/gallery"), settingsFor(expected)));
    STEP(session->waitForState([](const QJsonObject &s) { return isState(s, QStringLiteral("WidgetGallery")); }));
    STEP(session->key(QStringLiteral("alt+a")));
    // The table is on the page that Alt+A brings up, so its appearance shows that the tab has
    // changed.
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QTableWidget");
    }).size() > 0);
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QToolButton"), QStringLiteral("Menu Button")));
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")) == QLatin1String("action")
            && e.value(QStringLiteral("text")) == QLatin1String("Option");
    }).size() > 0);
    STEP(session->key(QStringLiteral("Down Return")));
    // While a popup is open, a click elsewhere goes to closing it. The check box is clicked only
    // after the state names no popup.
    STEP(session->waitForState([](const QJsonObject &s) {
        return s.value(QStringLiteral("popup")).toString().isEmpty();
    }));
    // A tri-state box steps through 0, 1, 2 and back to 0. The click is expected to give 2, so the
    // box stands at 1, partially checked, before it, and the Space that follows wraps round to 0.
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QCheckBox"),
                          QStringLiteral("Tri-state check box"), 8));
    STEP(session->key(QStringLiteral("space")));
    finish(session.get(), expected);
}

// ---- This tier's own -----------------------------------------------------------

// A push button by Space (its release) and Return: in a main window Return
// does nothing to a button; in a dialog it clicks the focused button.
void tst_WindowsRealInput::hostButtonKeys()
{
    QFETCH(Platform, platform);
    // Three inputs go to "Add one" but two records are expected, one for the mouse and one for
    // Space. In the dialog the click on Cancel carries the name of the menu action that opened it
    // and comes before that action's own record.
    const QStringList expected{
        action(QStringLiteral("--QPushButton-Add one"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QPushButton-Add one"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form--QPushButton-Cancel"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchHost(session.get(), platform, settingsFor(expected)));
    STEP(session->waitForActiveWindow(kHostTitle));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("Add one")));
    STEP(session->key(QStringLiteral("space Return")));
    // The dialog: Name, Replace, OK, Cancel; Cancel by Tab and Return.
    STEP(session->key(QStringLiteral("alt+f")));
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")) == QLatin1String("action")
            && e.value(QStringLiteral("text")) == QLatin1String("&Open form");
    }).size() > 0);
    // The letter is the mnemonic of "&Open form" in the open menu. The record is expected with a
    // KeyTrigger, not the ShortcutTrigger that Alt plus a letter gives on a tab bar.
    STEP(session->key(QStringLiteral("o")));
    STEP(session->waitForActiveWindow(QStringLiteral("Batch form")));
    STEP(session->key(QStringLiteral("Tab Tab Tab")));
    // OK and Cancel are both of class QPushButton, so this wait shows that the Tabs have arrived
    // at the buttons. Which of the two has the focus is settled by the Cancel record in the
    // expected list.
    STEP(session->waitForState([](const QJsonObject &s) {
        return s.value(QStringLiteral("focus")).toString() == QLatin1String("QPushButton");
    }));
    // Return clicks the focused Cancel here, whereas in hostActivationKeys, with the focus in the
    // Name field, it clicks OK.
    STEP(session->key(QStringLiteral("Return")));
    STEP(session->waitForActiveWindow(kHostTitle));
    finish(session.get(), expected);
}

// A closed combo box changed by keys and by the mouse wheel; the wheel turn
// Qt acts on is a mouse input of its own.

void tst_WindowsRealInput::hostClosedComboBox()
{
    QFETCH(Platform, platform);
    // The popup stays closed throughout, so each step is a change of its own: two Downs go from
    // index 0 to "1:foot" and "2:inch", and the wheel goes back to "1:foot". That last state is
    // the same as after the first Down and differs only in the trigger.
    const QStringList expected{
        action(QStringLiteral("--QCheckBox-Include tax"),
               QStringLiteral(R"({"fnControlState":2,"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QComboBox-Unit"),
               QStringLiteral(R"({"fnControlState":"1:foot","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QComboBox-Unit"),
               QStringLiteral(R"({"fnControlState":"2:inch","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QComboBox-Unit"),
               QStringLiteral(R"({"fnControlState":"1:foot","fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchHost(session.get(), platform, settingsFor(expected)));
    STEP(session->waitForActiveWindow(kHostTitle));
    // The check box below it, then back to the combo box with Shift+Tab,
    // Down twice.
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QCheckBox"), QStringLiteral("Include tax"), 8));
    // The combo box gets the focus by a key because clicking it would open its popup. The wait
    // that follows checks the focus itself, as the keys would otherwise act on the check box.
    STEP(session->key(QStringLiteral("shift+Tab")));
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("unit") && e.value(QStringLiteral("focus")).toBool();
    }).size() > 0);
    STEP(session->key(QStringLiteral("Down Down")));
    // Both Downs have taken effect once "inch" shows. Turning the wheel earlier could start from
    // "foot" and give another record.
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("unit")
            && e.value(QStringLiteral("text")) == QLatin1String("inch");
    }).size() > 0);
    // The wheel, one notch towards the user: back to "foot".
    const QJsonObject unit = session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("unit");
    });
    STEP(session->wheel(unit, -1));
    // The text "foot" also appeared briefly between the two Downs, but "inch" has been seen since,
    // so this time it can only come from the wheel.
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("unit")
            && e.value(QStringLiteral("text")) == QLatin1String("foot");
    }).size() > 0);
    finish(session.get(), expected);
}

// A refused close, then the window minimised and brought back: no close.
void tst_WindowsRealInput::hostMinimise()
{
    QFETCH(Platform, platform);
    // The list goes straight from the refused close to the click on "&No". A record for minimising
    // or restoring the window, or a WinClose before the end, would make the comparison fail.
    const QStringList expected{
        action(QStringLiteral("--QTextEdit-"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTextEdit-"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTextEdit-"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMessageBox-DialogEscClose"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QPushButton-&No"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchHost(session.get(), platform, settingsFor(expected)));
    STEP(session->waitForActiveWindow(kHostTitle));
    STEP(session->clickNamed(QStringLiteral("notes")));
    STEP(session->type(QStringLiteral("abc")));
    refuseClose(session.get(), QStringLiteral("HostWindow"));
    // refuseClose() returns to here even when one of its steps failed. Without this check the case
    // would go on to minimise whatever window is active.
    if (QTest::currentTestFailed())
        return;
    STEP(session->minimizeActiveWindow());
    // An empty "active" means that no window of the program is active any more, so the minimising
    // has taken effect before the window is brought back.
    STEP(session->waitForState([](const QJsonObject &s) { return s.value(QStringLiteral("active")).toString().isEmpty(); }));
    STEP(session->restoreWindow(kHostTitle));
    STEP(session->waitForActiveWindow(kHostTitle));
    // The text is still modified after the restore, so the host asks again, and the click on "&No"
    // ends it.
    STEP(session->closeActiveWindow());
    STEP(session->waitForState([](const QJsonObject &s) { return isState(s, QStringLiteral("QMessageBox")); }));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("&No")));
    STEP(session->waitForExit());
    compare(session.get(), expected);
}

// A menu command by mouse; its dialog closed by Escape.
void tst_WindowsRealInput::hostMenuByMouse()
{
    QFETCH(Platform, platform);
    // The form is closed by a key, so its record has a KeyTrigger, while the menu action that
    // opened it keeps the MouseTrigger of its click. The form's record comes first and carries the
    // action's name as its prefix.
    const QStringList expected{
        action(QStringLiteral("--QMenu-QAction-&Open form--TRVResBatchConvForm-DialogEscClose"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchHost(session.get(), platform, settingsFor(expected)));
    STEP(session->waitForActiveWindow(kHostTitle));
    // The menu bar is clicked near its left end, 12 in, where the first menu stands. Without the
    // offset the click would go to the default place in the bar and could miss the menu.
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QMenuBar"), QString(), 12));
    STEP(session->clickOn(QStringLiteral("action"), QString(), QStringLiteral("&Open form")));
    STEP(session->waitForActiveWindow(QStringLiteral("Batch form")));
    STEP(session->key(QStringLiteral("Escape")));
    STEP(session->waitForActiveWindow(kHostTitle));
    finish(session.get(), expected);
}

// dialogs/standarddialogs: the file dialog, a file typed and accepted with
// Return, then the dialog cancelled with Escape. On Windows it is the
// system's own dialog (Qt's windows platform shows IFileOpenDialog; under
// Wine, Wine's comdlg32 item dialog); on Linux without a platform theme,
// Qt's own widget dialog.
void tst_WindowsRealInput::standardDialogsFile()
{
    // The dialog is opened twice, so the record of the button occurs twice, each time after the
    // records of the dialog it opened. The acceptance carries the chosen file as its control state
    // and no trigger.
    QFETCH(Platform, platform);
    const QString open = QStringLiteral("--QPushButton-QFileDialog::get&OpenFileName()");
    QStringList expected{
        action(QStringLiteral("--QToolBoxButton-File Dialogs"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(open + QStringLiteral("--QFileDialog-Accepted"),
               QStringLiteral("{\"fnControlState\":\"file://@DIR@/chosen.txt\"}")),
        action(open, QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(open + QStringLiteral("--QFileDialog-DialogEscClose"), QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(open + QStringLiteral("--QFileDialog-Rejected"), QStringLiteral(R"({})")),
        action(open, QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    // Index 3 of the seven common records is the DialogEscClose, so Windows expects six. On Linux
    // the edit of the name field is inserted at index 1, before the acceptance, which makes eight.
    // The branches exclude each other, so neither index is shifted by the other change.
    if (platform == Platform::Windows) {
        // Windows differs: the Escape that closes the system dialog is a key
        // of a window that is none of Qt's; the library sees only the
        // dialog's rejection (Qt's file dialog object, never shown itself,
        // emits rejected()), not the key. The accepted file's URL names the
        // Windows path (Z: is this machine's root under Wine).
        expected.removeAt(3);
    } else {
        // Qt's own dialog: the name's first typed character is a key's change
        // of its line edit; the rest go to the completer's list (see README).
        expected.insert(1, action(open + QStringLiteral("--QLineEdit-File &name:"),
                                  QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")));
    }
    auto session = newSession(platform);
    STEP(session->startDisplay());
    // The file is made in the session's folder before the program starts. It has to exist because
    // an open dialog accepts only an existing file, and it is closed at once so that its content
    // is written.
    QFile chosen(session->folder() + QStringLiteral("/chosen.txt"));
    QVERIFY(chosen.open(QIODevice::WriteOnly) && chosen.write("a file to choose\n") > 0);
    chosen.close();
    STEP(launchExample(session.get(), platform, QStringLiteral("widgets/dialogs/standarddialogs/standarddialogs"),
                       settingsFor(expected)));
    STEP(session->waitForActiveWindow(QStringLiteral("Standard Dialogs")));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QToolBoxButton"), QStringLiteral("File Dialogs")));
    // The first pass types the name and accepts, the second cancels. Both start from the same
    // button, so the main window has to be active again at the end of each pass.
    for (int pass = 0; pass < 2; ++pass) {
        STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"),
                              QStringLiteral("QFileDialog::get&OpenFileName()")));
        // Measures the time until the dialog is active, for the log alone. No step depends on the
        // value.
        QElapsedTimer shown;
        shown.start();
        // The dialog on Windows is not a window of Qt's, so this case asks the system for the
        // active window and not the program's state. The title has no "&", unlike the text of the
        // button clicked just before.
        STEP(session->waitForSystemActiveWindow(QStringLiteral("QFileDialog::getOpenFileName()")));
        qInfo().noquote() << QStringLiteral("the file dialog is active after %1 ms").arg(shown.elapsed());
        if (pass == 0) {
            STEP(session->type(QStringLiteral("chosen.txt")));
            STEP(session->key(QStringLiteral("Return")));
        } else {
            STEP(session->key(QStringLiteral("Escape")));
        }
        STEP(session->waitForActiveWindow(QStringLiteral("Standard Dialogs")));
        // Under Wine the window manager's focus stays with the system dialog
        // that went (Windows itself activates the owner): the window is
        // brought back by the window manager, as a user clicks its title.
        STEP(session->restoreWindow(QStringLiteral("Standard Dialogs")));
    }
    // The example shows the chosen path in a label. It still ends in "chosen.txt" after the second
    // pass, which shows that the first pass chose the file and that cancelling did not clear it.
    STEP(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QLabel")
            && e.value(QStringLiteral("text")).toString().endsWith(QLatin1String("chosen.txt"));
    }).size() > 0);
    finish(session.get(), expected);
}

// dialogs/standarddialogs: the colour dialog (Qt's own widget dialog on
// both platforms: Qt 5's windows platform offers no system colour dialog),
// a colour typed into its HTML field and accepted with Return, then the
// dialog closed with Escape.
void tst_WindowsRealInput::standardDialogsColor()
{
    // No branch on the platform is needed: unlike in standardDialogsFile, the dialog is Qt's own
    // in both rows, so Escape is seen as a key and gives a DialogEscClose before the rejection on
    // Windows too.
    QFETCH(Platform, platform);
    const QString get = QStringLiteral("--QPushButton-QColorDialog::get&Color()");
    const QString ok = get + QStringLiteral("--QPushButton-OK");
    const QString html = get + QStringLiteral("--QLineEdit-&HTML:");
    const QString key = QStringLiteral(R"({"fnTrigger":"KeyTrigger"})");
    // Return in the HTML field clicks the default OK: the acceptance nests in
    // that click. Each of the seven typed characters is an edit of its own.
    QStringList expected{
        action(QStringLiteral("--QToolBoxButton-Color Dialog"), QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(ok + QStringLiteral("--QPushButton-accepted--QColorDialog-Accepted"),
               QStringLiteral(R"({"fnControlState":"#ff0000"})")),
        action(ok + QStringLiteral("--QPushButton-accepted"), key),
        action(html, key), action(html, key), action(html, key), action(html, key),
        action(html, key), action(html, key), action(html, key),
        action(ok, key),
        action(get, QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(get + QStringLiteral("--QColorDialog-DialogEscClose"), key),
        action(get + QStringLiteral("--QColorDialog-Rejected"), QStringLiteral(R"({})")),
        action(get, QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    auto session = newSession(platform);
    STEP(session->startDisplay());
    STEP(launchExample(session.get(), platform, QStringLiteral("widgets/dialogs/standarddialogs/standarddialogs"),
                       settingsFor(expected)));
    STEP(session->waitForActiveWindow(QStringLiteral("Standard Dialogs")));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QToolBoxButton"), QStringLiteral("Color Dialog")));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"),
                          QStringLiteral("QColorDialog::get&Color()")));
    STEP(session->waitForActiveWindow(QStringLiteral("Select Color")));
    // The HTML field: the one line edit of the dialog that is no spin box's.
    STEP(session->click(session->waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("window")) == QLatin1String("Select Color")
            && e.value(QStringLiteral("class")) == QLatin1String("QLineEdit")
            && e.value(QStringLiteral("name")).toString().isEmpty();
    })));
    // Selecting the old value lets the first typed character replace it. The seven characters of
    // "#ff0000" then give the seven records, and the accepted colour comes back as "#ff0000".
    STEP(session->key(QStringLiteral("ctrl+a")));
    STEP(session->type(QStringLiteral("#ff0000")));
    STEP(session->key(QStringLiteral("Return")));
    STEP(session->waitForActiveWindow(QStringLiteral("Standard Dialogs")));
    STEP(session->clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"),
                          QStringLiteral("QColorDialog::get&Color()")));
    STEP(session->waitForActiveWindow(QStringLiteral("Select Color")));
    // The second dialog is left unchanged, so it adds only the DialogEscClose, the rejection
    // without a trigger and the click on its button.
    STEP(session->key(QStringLiteral("Escape")));
    STEP(session->waitForActiveWindow(QStringLiteral("Standard Dialogs")));
    finish(session.get(), expected);
}

// The test itself runs on a QCoreApplication and needs no display of its own. Each session starts
// the display that its program is shown on.
QTEST_GUILESS_MAIN(tst_WindowsRealInput)
#include "tst_windows_realinput.moc"
