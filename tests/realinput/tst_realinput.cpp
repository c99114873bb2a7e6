// Real input through a real X server, one program per case: the records the
// library captured are compared whole, in order, with what the user did.
// Every case ends by closing the program's window through the window
// manager and waiting for the program to end, so nothing can still arrive.

#include "RealInputRecords.h"
#include "RealInputSession.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// Qt's example programs run with a library of their own Qt only; Debian 12
// packages them for Qt 5 alone, so a Qt 6 build runs the suite's own hosts.
#define SKIP_WITHOUT_QT_EXAMPLES() \
    do { \
        if (QT_VERSION_MAJOR != 5) \
            QSKIP("Qt's example programs are packaged for Qt 5 only"); \
    } while (false)

namespace {

// A failed check returns from the function it stands in, so the message with the session's failure
// and the program's output has to be built here. It needs a local variable or parameter named
// session in scope. A failure inside finish() or another helper returns only from that helper,
// which is why helper calls come last in a case.
#define STEP(expr) \
    QVERIFY2((expr), qPrintable(session.failure() + QStringLiteral("\n--- output\n") + session.output()))

// The path comes in as a compile definition, so the host that was built with the suite is the one
// launched.
const QString kHost = QStringLiteral(USERLOG_REALINPUT_HOST);
const QString kHostTitle = QStringLiteral("Real input host");

using RealInputRecords::action;
using RealInputRecords::compareRecords;
using RealInputRecords::settingsFor;

} // namespace

class tst_RealInput : public QObject
{
    Q_OBJECT
private slots:
    void hostStaleTriggers();
    void hostWindowClose();
    void hostComboBoxPopup();
    void hostActivationKeys();
    void hostTreeKeys();
    void hostFirstKeys();
    void hostRadioAndSliderKeys();
    void hostWheel();
    void hostEditableCombo();
    void hostItemViews();
    void hostWhereUsersGetStuck();
    void preloadOrder();
    void calculatorDisplay();
    void applicationRefusedClose();
    void slidersComboPopup();
    void textEditCaptions();
    void galleryTabsAndKeys();
    void lineEditsFirstKeys();
    void tabDialogKeys();
    void groupBoxRadioArrows();
    void standardDialogsInputItem();
    void dirViewItems();
    void slidersKeysAndWheel();

private:
    void finish(RealInputSession &session, const QStringList &expected);
    void finishDiscarding(RealInputSession &session, const QStringList &expected,
                          const QString &button = QStringLiteral("Discard"));
};

// Closes the active window with Alt+F4, waits for the end, compares.
void tst_RealInput::finish(RealInputSession &session, const QStringList &expected)
{
    // The close goes to whatever window is active, so a case must have its main window active
    // again, with no dialog or popup open, before it calls this.
    STEP(session.closeActiveWindow());
    // The captured actions and records are read only after the program has ended, since the window
    // close is itself one of the expected entries.
    STEP(session.waitForExit());
    // A crash while closing fails here even if everything was captured before it.
    QCOMPARE(session.exitStatus(), QProcess::NormalExit);
    // This text in the program's output fails the case even when the captured actions are right.
    QVERIFY2(!session.output().contains(QStringLiteral("QMainWindowLayout::count")),
             qPrintable(session.output()));
    const QStringList captured = session.captured();
    // Comparing string lists reports only the first difference, so the full captured list is
    // printed beforehand.
    if (captured != expected)
        qWarning().noquote() << "captured:\n" << captured.join(QLatin1Char('\n'));
    QCOMPARE(captured, expected);
    // Reached only when the captured actions match, so a failure in here concerns the delivered
    // records: their added fields, their order or their number.
    compareRecords(session, expected);
}

// The same for a program that asks about unsaved changes: "Discard".
void tst_RealInput::finishDiscarding(RealInputSession &session, const QStringList &expected,
                                     const QString &button)
{
    STEP(session.closeActiveWindow());
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("QMessageBox");
    }));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), button));
    STEP(session.waitForExit());
    QVERIFY2(!session.output().contains(QStringLiteral("QMainWindowLayout::count")),
             qPrintable(session.output()));
    const QStringList captured = session.captured();
    if (captured != expected)
        qWarning().noquote() << "captured:\n" << captured.join(QLatin1Char('\n'));
    QCOMPARE(captured, expected);
    compareRecords(session, expected);
}

void tst_RealInput::hostStaleTriggers()
{
    // What is absent matters as much as what is listed: the case makes six clicks but expects four
    // entries, and any additional one fails the comparison.
    const QStringList expected{
        action(QStringLiteral("--QPushButton-Add one"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QSpinBox-Count"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QLineEdit-"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(kHost, settingsFor(expected)));
    STEP(session.waitForActiveWindow(kHostTitle));
    // The program fills the read-only display after "Add one": a click into
    // the display before it does not make that change the user's.
    STEP(session.clickNamed(QStringLiteral("display")));
    // The expected list starts with this button, so the click into the display before it must
    // leave no entry of its own.
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("Add one")));
    // A spin box edited and finished with Return, then left by a click: one
    // record. Tab into the next spin box and out again without an edit: none.
    STEP(session.clickNamed(QStringLiteral("count")));
    // Ctrl+A selects the old value so that 5 replaces it instead of being added to it. Return
    // finishes the edit, and losing the focus at the next click finishes it again in Qt, yet only
    // one spin box entry is expected.
    STEP(session.key(QStringLiteral("ctrl+a 5 Return")));
    // Here the click serves to take the focus from the spin box. It passes no 8 as
    // hostActivationKeys does to hit the box itself, and no check box entry is expected from it.
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QCheckBox"), QStringLiteral("Include tax")));
    STEP(session.clickNamed(QStringLiteral("count")));
    STEP(session.key(QStringLiteral("Tab Tab")));
    STEP(session.clickNamed(QStringLiteral("display")));
    finish(session, expected);
}

void tst_RealInput::hostWindowClose()
{
    // One record for each typed character (the first one's press is its
    // trigger too).
    const QStringList expected{
        action(QStringLiteral("--QTextEdit-"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTextEdit-"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTextEdit-"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMessageBox-DialogEscClose"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMessageBox-DialogEscClose"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QPushButton-&No"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(kHost, settingsFor(expected)));
    STEP(session.waitForActiveWindow(kHostTitle));
    // Typed notes: the caption lookup runs in the main window's layout.
    STEP(session.clickNamed(QStringLiteral("notes")));
    STEP(session.type(QStringLiteral("abc")));
    // Two closes refused with Escape to "Save changes?", then one accepted.
    for (int refused = 0; refused < 2; ++refused) {
        STEP(session.closeActiveWindow());
        STEP(session.waitForState([](const QJsonObject &state) {
            return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("QMessageBox");
        }));
        STEP(session.key(QStringLiteral("Escape")));
        STEP(session.waitForState([](const QJsonObject &state) {
            return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("HostWindow");
        }));
    }
    STEP(session.closeActiveWindow());
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("QMessageBox");
    }));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("&No")));
    STEP(session.waitForExit());
    const QStringList captured = session.captured();
    if (captured != expected)
        qWarning().noquote() << "captured:\n" << captured.join(QLatin1Char('\n'));
    QCOMPARE(captured, expected);
    compareRecords(session, expected);
}

void tst_RealInput::hostComboBoxPopup()
{
    // A combo box reports its choice as index and text, so "1:foot" is the second item. The Escape
    // on the open popup gives an entry for the popup's container, not one for the combo box.
    const QStringList expected{
        action(QStringLiteral("--QComboBox-Unit"),
               QStringLiteral(R"({"fnControlState":"1:foot","fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QComboBox-Unit"),
               QStringLiteral(R"({"fnControlState":"2:inch","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QComboBoxPrivateContainer-DialogEscClose"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(kHost, settingsFor(expected)));
    STEP(session.waitForActiveWindow(kHostTitle));
    // By mouse: open the popup, click an item.
    STEP(session.clickNamed(QStringLiteral("unit")));
    STEP(session.clickOn(QStringLiteral("item"), QString(), QStringLiteral("foot")));
    // Waits until the combo box itself shows the chosen text, so the next click opens the popup
    // again and does not meet one that is still closing. An empty result from the wait fails the
    // step.
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("unit")
            && e.value(QStringLiteral("text")) == QLatin1String("foot");
    }).size() > 0);
    // By keys in the open popup: Down, Return.
    STEP(session.clickNamed(QStringLiteral("unit")));
    // The keys must not be sent before the popup lists its items. It opens on the current item,
    // index 1, so one Down reaches "inch" at index 2, which matches the expected "2:inch".
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")) == QLatin1String("item")
            && e.value(QStringLiteral("text")) == QLatin1String("inch");
    }).size() > 0);
    STEP(session.key(QStringLiteral("Down Return")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("unit")
            && e.value(QStringLiteral("text")) == QLatin1String("inch");
    }).size() > 0);
    // Opened and closed with Escape, then a click elsewhere: nothing.
    STEP(session.clickNamed(QStringLiteral("unit")));
    // A non-empty "popup" in the state means that one is open; Escape sent earlier would go to the
    // main window.
    STEP(session.waitForState([](const QJsonObject &state) {
        return !state.value(QStringLiteral("popup")).toString().isEmpty();
    }));
    STEP(session.key(QStringLiteral("Escape")));
    STEP(session.clickNamed(QStringLiteral("display")));
    finish(session, expected);
}

void tst_RealInput::hostActivationKeys()
{
    const QStringList expected{
        action(QStringLiteral("--QCheckBox-Include tax"),
               QStringLiteral(R"({"fnControlState":2,"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QCheckBox-Include tax"),
               QStringLiteral(R"({"fnControlState":0,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTabBar-&Tree"),
               QStringLiteral(R"({"fnTrigger":"ShortcutTrigger"})")),
        // The focus left the hidden Inputs page for the Tree page's Find
        // field, so the tree has no current item: the click on Bill makes
        // it current and selects it.
        action(QStringLiteral("--QTreeWidget-Selected"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTabBar-&Inputs"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form--QPushButton-OK--QPushButton-accepted"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form--QLineEdit-Name"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form--QLineEdit-Name"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form--QPushButton-OK"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&Open form"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(kHost, settingsFor(expected)));
    STEP(session.waitForActiveWindow(kHostTitle));
    // Space on a focused check box, after a click on its box.
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QCheckBox"), QStringLiteral("Include tax"), 8));
    STEP(session.key(QStringLiteral("space")));
    // A tab by its mnemonic, back with Ctrl+Tab.
    STEP(session.key(QStringLiteral("alt+t")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("tree");
    }).size() > 0);
    STEP(session.clickOn(QStringLiteral("item"), QString(), QStringLiteral("Bill")));
    STEP(session.key(QStringLiteral("ctrl+Tab")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("display");
    }).size() > 0);
    // A menu command by keys; in its dialog, Return on the default button.
    STEP(session.key(QStringLiteral("alt+f")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")) == QLatin1String("action")
            && e.value(QStringLiteral("text")) == QLatin1String("&Open form");
    }).size() > 0);
    STEP(session.key(QStringLiteral("Down Up Return")));
    STEP(session.waitForActiveWindow(QStringLiteral("Batch form")));
    STEP(session.type(QStringLiteral("xy")));
    STEP(session.key(QStringLiteral("Return")));
    STEP(session.waitForActiveWindow(kHostTitle));
    finish(session, expected);
}

void tst_RealInput::hostTreeKeys()
{
    // The four keys map to the four middle entries in turn: Right expands with true, Down and the
    // first Left each select, and the second Left collapses with false. The first selection comes
    // from the mouse click.
    const QStringList expected{
        action(QStringLiteral("--QTabBar-&Tree"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Selected"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Expanded"),
               QStringLiteral(R"({"fnControlState":true,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Selected"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Selected"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Collapsed"),
               QStringLiteral(R"({"fnControlState":false,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTabBar-&Inputs"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(kHost, settingsFor(expected)));
    STEP(session.waitForActiveWindow(kHostTitle));
    STEP(session.clickOn(QStringLiteral("tab"), QString(), QStringLiteral("&Tree")));
    STEP(session.clickOn(QStringLiteral("item"), QString(), QStringLiteral("Bill")));
    // Right expands, Down moves to the first child, Left goes back to the
    // node, Left again collapses it.
    STEP(session.key(QStringLiteral("Right")));
    // The child has to be visible before Down is pressed, or there would be no row below the node
    // to move into.
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("text")) == QLatin1String("Bill 1");
    }).size() > 0);
    STEP(session.key(QStringLiteral("Down Left Left")));
    STEP(session.clickOn(QStringLiteral("tab"), QString(), QStringLiteral("&Inputs")));
    finish(session, expected);
}

// Keys act on their press: the first key into a control that has the focus
// (no key released on it before) is recorded, and typing after a click into
// a line edit is the keys' change, not the click's.
void tst_RealInput::hostFirstKeys()
{
    const QStringList expected{
        action(QStringLiteral("--QTextEdit-"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QComboBox-Level"),
               QStringLiteral(R"({"fnControlState":"2:high","fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QComboBox-Level"),
               QStringLiteral(R"({"fnControlState":"1:mid","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QLineEdit-Note"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QLineEdit-Note"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QPushButton-&No"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(kHost, settingsFor(expected)));
    STEP(session.waitForActiveWindow(kHostTitle));
    // The notes editor has the focus from the start: one typed character.
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("focus")).toString() == QLatin1String("QTextEdit");
    }));
    STEP(session.type(QStringLiteral("x")));
    // A combo box chosen in its popup keeps the focus: Up on it.
    STEP(session.clickNamed(QStringLiteral("level")));
    STEP(session.clickOn(QStringLiteral("item"), QString(), QStringLiteral("high")));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("popup")).toString().isEmpty();
    }));
    STEP(session.key(QStringLiteral("Up")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("level")
            && e.value(QStringLiteral("text")) == QLatin1String("mid");
    }).size() > 0);
    // Clicked into, then typed.
    STEP(session.clickNamed(QStringLiteral("note")));
    STEP(session.type(QStringLiteral("ab")));
    finishDiscarding(session, expected, QStringLiteral("&No"));
}

// Radio buttons moved with the arrow keys, a slider moved with its keys.
void tst_RealInput::hostRadioAndSliderKeys()
{
    const QStringList expected{
        action(QStringLiteral("--QRadioButton-&Round"),
               QStringLiteral(R"({"fnControlState":"&Round","fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QRadioButton-&Square"),
               QStringLiteral(R"({"fnControlState":"&Square","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QRadioButton-F&lat"),
               QStringLiteral(R"({"fnControlState":"F&lat","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QRadioButton-&Square"),
               QStringLiteral(R"({"fnControlState":"&Square","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QSlider-Size"),
               QStringLiteral(R"({"SliderValue":15,"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QSlider-Size"),
               QStringLiteral(R"({"SliderValue":16,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QSlider-Size"),
               QStringLiteral(R"({"SliderValue":11,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QSlider-Size"),
               QStringLiteral(R"({"SliderValue":20,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QSlider-Size"),
               QStringLiteral(R"({"SliderValue":0,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(kHost, settingsFor(expected)));
    STEP(session.waitForActiveWindow(kHostTitle));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QRadioButton"), QStringLiteral("&Round"), 8));
    STEP(session.key(QStringLiteral("Down Down Up")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("text")) == QLatin1String("&Square")
            && e.value(QStringLiteral("focus")).toBool();
    }).size() > 0);
    // A click near the slider's right end: a page up, and the focus.
    const QJsonObject size = session.named(QStringLiteral("size"));
    STEP(session.click(size, size.value(QStringLiteral("w")).toInt() - 4));
    STEP(session.key(QStringLiteral("Right Next End Home")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("size") && e.value(QStringLiteral("focus")).toBool();
    }).size() > 0);
    finish(session, expected);
}

// The wheel over a closed combo box, a slider and a spin box; the spin box's
// edit is the user's when its editing finishes later, also after a press on
// a control that took no focus.
void tst_RealInput::hostWheel()
{
    const QStringList expected{
        action(QStringLiteral("--QComboBox-Level"),
               QStringLiteral(R"({"fnControlState":"1:mid","fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QSlider-Size"),
               QStringLiteral(R"({"SliderValue":13,"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QSpinBox-Copies"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTabBar-&Tree"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QSpinBox-Copies"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(kHost, settingsFor(expected)));
    STEP(session.waitForActiveWindow(kHostTitle));
    STEP(session.wheel(session.named(QStringLiteral("level")), 1, false));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("level")
            && e.value(QStringLiteral("text")) == QLatin1String("mid");
    }).size() > 0);
    STEP(session.wheel(session.named(QStringLiteral("size")), 1, true));
    // Two turns over the spin box (it takes the focus), then into the note:
    // the spin box's editing finishes.
    STEP(session.wheel(session.named(QStringLiteral("copies")), 2, true));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("focus")).toString() == QLatin1String("QSpinBox");
    }));
    STEP(session.clickNamed(QStringLiteral("note")));
    // Into its text, Up; a tab (which takes no focus) clicked; then the note.
    const QJsonObject copies = session.named(QStringLiteral("copies"));
    STEP(session.click(copies, 10));
    STEP(session.key(QStringLiteral("Up")));
    STEP(session.clickOn(QStringLiteral("tab"), QString(), QStringLiteral("&Tree")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("name")) == QLatin1String("tree");
    }).size() > 0);
    STEP(session.clickNamed(QStringLiteral("note")));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("focus")).toString() == QLatin1String("QLineEdit");
    }));
    finish(session, expected);
}

// Typed into an editable combo box: the records of a line edit there.
void tst_RealInput::hostEditableCombo()
{
    const QStringList expected{
        action(QStringLiteral("--QLineEdit-Colour"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QLineEdit-Colour"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QLineEdit-Colour"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(kHost, settingsFor(expected)));
    STEP(session.waitForActiveWindow(kHostTitle));
    const QJsonObject colour = session.named(QStringLiteral("colour"));
    STEP(session.click(colour, 12));
    STEP(session.key(QStringLiteral("End")));
    STEP(session.type(QStringLiteral("ish")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QLineEdit")
            && e.value(QStringLiteral("focus")).toBool() && e.value(QStringLiteral("window")) == kHostTitle;
    }).size() > 0);
    finish(session, expected);
}

// Item views: a click on the current item that is not selected (Tab into
// the tree made the first item current), a double-click that expands.
void tst_RealInput::hostItemViews()
{
    const QStringList expected{
        action(QStringLiteral("--QTabBar-&Tree"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Selected"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Selected"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTreeWidget-DoubleClicked"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTreeWidget-Expanded"),
               QStringLiteral(R"({"fnControlState":true,"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(kHost, settingsFor(expected)));
    STEP(session.waitForActiveWindow(kHostTitle));
    STEP(session.clickOn(QStringLiteral("tab"), QString(), QStringLiteral("&Tree")));
    STEP(session.clickNamed(QStringLiteral("find")));
    STEP(session.key(QStringLiteral("Tab")));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("focus")).toString() == QLatin1String("QTreeWidget");
    }));
    STEP(session.clickOn(QStringLiteral("item"), QString(), QStringLiteral("Bill")));
    STEP(session.doubleClick(session.entry(QStringLiteral("item"), QString(), QStringLiteral("Measures"))));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("text")) == QLatin1String("Measures 1");
    }).size() > 0);
    finish(session, expected);
}

// A disabled button clicked, bursts of clicks on a button and on a list
// item, a command that keeps the program busy for 1.2 s.
void tst_RealInput::hostWhereUsersGetStuck()
{
    const QString rage = QStringLiteral("--QPushButton-Add one-RageClick");
    const QString listRage = QStringLiteral("--QListWidget-Selected-RageClick");
    const QString doubleClicked = QStringLiteral("--QListWidget-DoubleClicked");
    const QString click = QStringLiteral(R"({"fnTrigger":"MouseTrigger"})");
    const QStringList expected{
        action(QStringLiteral("--QPushButton-Export-DeadClick"),
               QStringLiteral(R"({"fnControlState":"disabled","fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QPushButton-Add one"), click),
        action(QStringLiteral("--QPushButton-Add one"), click),
        action(QStringLiteral("--QPushButton-Add one"), click),
        action(QStringLiteral("--QPushButton-Add one"), click),
        action(rage, QStringLiteral(R"({"fnPressCount":4,"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QListWidget-Selected"), click),
        action(listRage, QStringLiteral(R"({"fnPressCount":4,"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QPushButton-Recalculate"), click),
        action(QStringLiteral("--QPushButton-Recalculate-Slow"), click),
        action(QStringLiteral("--QWidgetWindow-WinClose"), QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(kHost, settingsFor(expected)));
    STEP(session.waitForActiveWindow(kHostTitle));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("Export")));
    STEP(session.clickRepeatedly(QStringLiteral("widget"), QStringLiteral("QPushButton"),
                                 QStringLiteral("Add one"), 4, 100));
    // The burst's record comes once a second has passed without a press.
    STEP(session.waitForCaptured([&](const QStringList &captured) {
        return !captured.filter(rage).isEmpty();
    }));
    STEP(session.clickRepeatedly(QStringLiteral("item"), QStringLiteral("QListWidget"),
                                 QStringLiteral("Material"), 4, 100));
    STEP(session.waitForCaptured([&](const QStringList &captured) {
        return !captured.filter(listRage).isEmpty();
    }));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("Recalculate")));
    STEP(session.waitForCaptured([](const QStringList &captured) {
        return !captured.filter(QStringLiteral("Recalculate-Slow")).isEmpty();
    }));
    STEP(session.closeActiveWindow());
    STEP(session.waitForExit());
    QCOMPARE(session.exitStatus(), QProcess::NormalExit);
    // How many of the list's presses form double clicks is the window
    // system's timing; the library records each, and only they vary.
    QStringList captured = session.captured();
    const int doubleClicks = captured.removeAll(action(doubleClicked, click));
    QVERIFY(doubleClicks <= 2);
    if (captured != expected)
        qWarning().noquote() << "captured:\n" << captured.join(QLatin1Char('\n'));
    QCOMPARE(captured, expected);
    compareRecords(session, expected);
}

// userlog-run keeps the caller's LD_PRELOAD first: a sanitizer runtime
// must be the first library a program loads.
void tst_RealInput::preloadOrder()
{
    // Needs no display and no session: it runs the script alone and reads back the variable that
    // the started command sees.
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set only in the environment handed to the child, so the test process and the other cases are
    // not affected.
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral("/first/caller.so"));
    env.insert(QStringLiteral("USERLOG_BUILD_DIR"), QStringLiteral(USERLOG_BUILD_DIR));
    // Not a Qt program, so nothing is loaded and the variable stays visible;
    // the loader only warns about the caller's made-up entry.
    run.setProcessEnvironment(env);
    // The variable is expanded by the inner shell, after the script has set it; everything behind
    // the double dash is the command to run.
    run.start(QStringLiteral(USERLOG_SOURCE_DIR "/scripts/userlog-run"),
              {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
               QStringLiteral("echo \"$LD_PRELOAD\"")});
    // Also fails when the script could not be started at all, not only after thirty seconds.
    QVERIFY(run.waitForFinished(30000));
    // Only standard output is read, so the loader's warning on standard error does not mix with
    // the list. Trimming drops the newline that echo adds.
    const QStringList entries = QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed()
                                    .split(QLatin1Char(':'));
    // Exactly two entries are allowed: a stray colon would add an empty third one. Checking the
    // count first also keeps the index 1 below in range.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0), QStringLiteral("/first/caller.so"));
    QVERIFY(entries.at(1).endsWith(QStringLiteral("libuserlog-preload.so")));
}

// calculator: the program sets its read-only display after every button.
void tst_RealInput::calculatorDisplay()
{
    // The skip returns from the case, so it stands before the session and no display is started
    // for a program that is not installed.
    SKIP_WITHOUT_QT_EXAMPLES();
    // Five buttons and the close make six entries. The click into the display between "1" and "3"
    // has none, and neither do the changes the program makes to that display.
    const QStringList expected{
        action(QStringLiteral("--Button-1"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--Button-3"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--Button-+"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--Button-2"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--Button-="),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(RealInputSession::exampleProgram(QStringLiteral("widgets/widgets/calculator/calculator")),
                        settingsFor(expected)));
    STEP(session.waitForActiveWindow(QStringLiteral("Calculator")));
    // The buttons are found by the example's own class name, "Button", which is also the class
    // part of the expected urls.
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("Button"), QStringLiteral("1")));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QLineEdit"), QString()));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("Button"), QStringLiteral("3")));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("Button"), QStringLiteral("+")));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("Button"), QStringLiteral("2")));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("Button"), QStringLiteral("=")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QLineEdit");
    }).size() > 0);
    finish(session, expected);
}

// mainwindows/application: "The document has been modified" refused twice
// with Escape; the close counts once, when the window goes. A command from
// the Help menu by keys, its message box accepted with Return.
void tst_RealInput::applicationRefusedClose()
{
    SKIP_WITHOUT_QT_EXAMPLES();
    // The About box is nested in its menu command and so arrives innermost first. The later boxes
    // belong to no command, so their entries have no prefix.
    const QStringList expected{
        action(QStringLiteral("--QMenu-QAction-&About--QPushButton-OK--QPushButton-accepted"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&About--QPushButton-OK"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-&About"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMessageBox-DialogEscClose"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QMessageBox-DialogEscClose"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QPushButton-Discard"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(RealInputSession::exampleProgram(QStringLiteral("widgets/mainwindows/application/application")),
                        settingsFor(expected)));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("MainWindow");
    }));
    STEP(session.key(QStringLiteral("alt+h")));
    // Waiting for the menu's entry ensures that Return selects the command and does not go to the
    // main window.
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")) == QLatin1String("action")
            && e.value(QStringLiteral("text")) == QLatin1String("&About");
    }).size() > 0);
    STEP(session.key(QStringLiteral("Return")));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("QMessageBox");
    }));
    STEP(session.key(QStringLiteral("Return")));
    // The text area can take the click only after the message box has closed and the main window
    // is active again.
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("MainWindow");
    }));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QPlainTextEdit"), QString()));
    // The typed text makes the document modified, so every close that follows asks first. No entry
    // for the text area itself is expected.
    STEP(session.type(QStringLiteral("text")));
    // As in hostWindowClose, each round waits for the box before Escape and for the main window
    // before the next close.
    for (int refused = 0; refused < 2; ++refused) {
        STEP(session.closeActiveWindow());
        STEP(session.waitForState([](const QJsonObject &state) {
            return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("QMessageBox");
        }));
        STEP(session.key(QStringLiteral("Escape")));
        STEP(session.waitForState([](const QJsonObject &state) {
            return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("MainWindow");
        }));
    }
    STEP(session.closeActiveWindow());
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("QMessageBox");
    }));
    // Ends the third close. The two refused ones have left only their Escape entries, so the
    // window close is expected once, after this button.
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("Discard")));
    STEP(session.waitForExit());
    const QStringList captured = session.captured();
    if (captured != expected)
        qWarning().noquote() << "captured:\n" << captured.join(QLatin1Char('\n'));
    QCOMPARE(captured, expected);
    compareRecords(session, expected);
}

// widgets/sliders: its orientation combo box chosen from the popup by mouse
// and by keys.
void tst_RealInput::slidersComboPopup()
{
    SKIP_WITHOUT_QT_EXAMPLES();
    // The expected urls name the combo box by the text "Inverted key bindings", while the clicks
    // below find it by the item it currently shows.
    const QStringList expected{
        action(QStringLiteral("--QComboBox-Inverted key bindings"),
               QStringLiteral(R"({"fnControlState":"1:Vertical slider-like widgets","fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QComboBox-Inverted key bindings"),
               QStringLiteral(R"({"fnControlState":"0:Horizontal slider-like widgets","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(RealInputSession::exampleProgram(QStringLiteral("widgets/widgets/sliders/sliders")),
                        settingsFor(expected)));
    STEP(session.waitForActiveWindow(QStringLiteral("Sliders")));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QComboBox"), QStringLiteral("Horizontal slider-like widgets")));
    STEP(session.clickOn(QStringLiteral("item"), QString(), QStringLiteral("Vertical slider-like widgets")));
    // Finding the combo box under its new text requires that the first choice has taken effect.
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QComboBox"), QStringLiteral("Vertical slider-like widgets")));
    STEP(session.waitForState([](const QJsonObject &state) {
        return !state.value(QStringLiteral("popup")).toString().isEmpty();
    }));
    // One Up moves from index 1 to index 0, which gives the expected "0:Horizontal slider-like
    // widgets".
    STEP(session.key(QStringLiteral("Up Return")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QComboBox")
            && e.value(QStringLiteral("text")) == QLatin1String("Horizontal slider-like widgets");
    }).size() > 0);
    finish(session, expected);
}

// richtext/textedit: a text edit that is a main window's central widget,
// and its tool bar that the program updates from the cursor.
void tst_RealInput::textEditCaptions()
{
    SKIP_WITHOUT_QT_EXAMPLES();
    // One click on Bold gives two entries: the action inside the tool button first, then the
    // button. They are different urls, "&Bold" and "Bold", so each has its own code, 7002 and 7003
    // after the text edit's 7001.
    const QStringList expected{
        action(QStringLiteral("--QTextEdit-"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTextEdit-"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTextEdit-"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QToolButton-QAction-&Bold"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QToolButton-Bold"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QPushButton-Discard"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(RealInputSession::exampleProgram(QStringLiteral("widgets/richtext/textedit/textedit")),
                        settingsFor(expected)));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("TextEdit");
    }));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QTextEdit"), QString()));
    // Empties the document the example opens with, so that only the typed text is left; the
    // deletion is an edit by keys like the typing.
    STEP(session.key(QStringLiteral("ctrl+a Delete")));
    STEP(session.type(QStringLiteral("abc")));
    // Into the text, then Bold: the program updates its tool bar's combo
    // boxes from the cursor; none of that is the user's change.
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QTextEdit"), QString()));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QToolButton"), QStringLiteral("Bold")));
    // The document has been changed, so the close brings up the question that finish() would not
    // answer.
    finishDiscarding(session, expected);
}

// widgets/gallery: tabs by mnemonic and Ctrl+Tab, a check box by Space.
void tst_RealInput::galleryTabsAndKeys()
{
    SKIP_WITHOUT_QT_EXAMPLES();
    // Opening the tool button's menu by mouse has no entry; only the command chosen in it does,
    // with the key as its trigger.
    const QStringList expected{
        action(QStringLiteral("--QTabBar-T&able"),
               QStringLiteral(R"({"fnTrigger":"ShortcutTrigger"})")),
        action(QStringLiteral("--QMenu-QAction-Option"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QCheckBox-Tri-state check box"),
               QStringLiteral(R"({"fnControlState":2,"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QCheckBox-Tri-state check box"),
               QStringLiteral(R"({"fnControlState":0,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(RealInputSession::exampleProgram(QStringLiteral("widgets/gallery/gallery")),
                        settingsFor(expected)));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("WidgetGallery");
    }));
    STEP(session.key(QStringLiteral("alt+a")));
    // The table belongs to the page behind "T&able", so seeing it shows that Alt+A has switched
    // the tab.
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QTableWidget");
    }).size() > 0);
    // The tool button's menu, chosen with keys.
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QToolButton"), QStringLiteral("Menu Button")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("kind")) == QLatin1String("action")
            && e.value(QStringLiteral("text")) == QLatin1String("Option");
    }).size() > 0);
    STEP(session.key(QStringLiteral("Down Return")));
    // The next click must wait until the menu has closed, because a click outside an open popup is
    // spent on closing it.
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("popup")).toString().isEmpty();
    }));
    // A tri-state box steps through 0, 1 and 2 and then wraps. Reaching 2 by this click means it
    // stood at 1, and the Space after it wraps to 0.
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QCheckBox"), QStringLiteral("Tri-state check box"), 8));
    STEP(session.key(QStringLiteral("space")));
    finish(session, expected);
}

// widgets/lineedits: the "Echo" combo box has the focus from the start;
// its line edit clicked into and typed into.
void tst_RealInput::lineEditsFirstKeys()
{
    SKIP_WITHOUT_QT_EXAMPLES();
    const QStringList expected{
        action(QStringLiteral("--QComboBox-Mode:"),
               QStringLiteral(R"({"fnControlState":"1:Password","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QComboBox-Mode:"),
               QStringLiteral(R"({"fnControlState":"0:Normal","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QLineEdit-"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QLineEdit-"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(RealInputSession::exampleProgram(QStringLiteral("widgets/widgets/lineedits/lineedits")),
                        settingsFor(expected)));
    STEP(session.waitForActiveWindow(QStringLiteral("Line Edits")));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("focus")).toString() == QLatin1String("QComboBox");
    }));
    STEP(session.key(QStringLiteral("Down")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("text")) == QLatin1String("Password");
    }).size() > 0);
    STEP(session.key(QStringLiteral("Up")));
    // The echo line edit: the first line edit from the top left.
    const auto isLineEdit = [](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QLineEdit");
    };
    STEP(session.waitFor(isLineEdit).size() > 0);
    QList<QJsonObject> edits = session.entries(isLineEdit);
    std::sort(edits.begin(), edits.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const int ay = a.value(QStringLiteral("y")).toInt(), by = b.value(QStringLiteral("y")).toInt();
        return ay != by ? ay < by : a.value(QStringLiteral("x")).toInt() < b.value(QStringLiteral("x")).toInt();
    });
    STEP(session.click(edits.first()));
    STEP(session.type(QStringLiteral("ab")));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("focus")).toString() == QLatin1String("QLineEdit");
    }));
    finish(session, expected);
}

// dialogs/tabdialog: its tab bar has the focus from the start.
void tst_RealInput::tabDialogKeys()
{
    SKIP_WITHOUT_QT_EXAMPLES();
    const QStringList expected{
        action(QStringLiteral("--QTabBar-Permissions"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTabBar-Applications"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QTabBar-Permissions"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(RealInputSession::exampleProgram(QStringLiteral("widgets/dialogs/tabdialog/tabdialog")),
                        settingsFor(expected), {QStringLiteral(USERLOG_REALINPUT_DIR)}));
    STEP(session.waitForActiveWindow(QStringLiteral("Tab Dialog")));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("focus")).toString() == QLatin1String("QTabBar");
    }));
    STEP(session.key(QStringLiteral("Right Right Left")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QCheckBox")
            && e.value(QStringLiteral("text")) == QLatin1String("Readable");
    }).size() > 0);
    finish(session, expected);
}

// widgets/groupbox: the checked radio button has the focus from the start;
// the arrows move the check through its group.
void tst_RealInput::groupBoxRadioArrows()
{
    SKIP_WITHOUT_QT_EXAMPLES();
    const QStringList expected{
        action(QStringLiteral("--QRadioButton-R&adio button 2"),
               QStringLiteral(R"({"fnControlState":"R&adio button 2","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QRadioButton-Ra&dio button 3"),
               QStringLiteral(R"({"fnControlState":"Ra&dio button 3","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QRadioButton-R&adio button 2"),
               QStringLiteral(R"({"fnControlState":"R&adio button 2","fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(RealInputSession::exampleProgram(QStringLiteral("widgets/widgets/groupbox/groupbox")),
                        settingsFor(expected)));
    STEP(session.waitForActiveWindow(QStringLiteral("Group Boxes")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("text")) == QLatin1String("&Radio button 1") && e.value(QStringLiteral("focus")).toBool();
    }).size() > 0);
    STEP(session.key(QStringLiteral("Down Down Up")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("text")) == QLatin1String("R&adio button 2") && e.value(QStringLiteral("focus")).toBool();
    }).size() > 0);
    finish(session, expected);
}

// dialogs/standarddialogs: QInputDialog::getItem's combo box has the focus
// when the dialog opens; Down on it, Return accepts.
void tst_RealInput::standardDialogsInputItem()
{
    SKIP_WITHOUT_QT_EXAMPLES();
    const QString button = QStringLiteral("--QPushButton-QInputDialog::getIte&m()");
    // Records nested two deep are delivered when their parent (OK) ends,
    // the others when the outermost (the button) ends.
    const QStringList expected{
        action(button + QStringLiteral("--QPushButton-OK--QPushButton-accepted"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(button + QStringLiteral("--QComboBox-Season:"),
               QStringLiteral(R"({"fnControlState":"1:Summer","fnTrigger":"KeyTrigger"})")),
        action(button + QStringLiteral("--QComboBox-Season:"),
               QStringLiteral(R"({"fnControlState":"2:Fall","fnTrigger":"KeyTrigger"})")),
        action(button + QStringLiteral("--QPushButton-OK"),
               QStringLiteral(R"({"fnTrigger":"KeyTrigger"})")),
        action(button, QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(RealInputSession::exampleProgram(QStringLiteral("widgets/dialogs/standarddialogs/standarddialogs")),
                        settingsFor(expected)));
    STEP(session.waitForActiveWindow(QStringLiteral("Standard Dialogs")));
    STEP(session.clickOn(QStringLiteral("widget"), QStringLiteral("QPushButton"), QStringLiteral("QInputDialog::getIte&m()")));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("activeClass")).toString() == QLatin1String("QInputDialog")
            && state.value(QStringLiteral("focus")).toString() == QLatin1String("QComboBox");
    }));
    STEP(session.key(QStringLiteral("Down Down")));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QComboBox") && e.value(QStringLiteral("text")) == QLatin1String("Fall");
    }).size() > 0);
    STEP(session.key(QStringLiteral("Return")));
    STEP(session.waitForActiveWindow(QStringLiteral("Standard Dialogs")));
    finish(session, expected);
}

// itemviews/dirview over a folder of its own: a folder double-clicked
// (selected, double-clicked, expanded); deselected with Ctrl and clicked
// again while it is the current item.
void tst_RealInput::dirViewItems()
{
    SKIP_WITHOUT_QT_EXAMPLES();
    const QStringList expected{
        action(QStringLiteral("--QTreeView-Selected"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTreeView-DoubleClicked"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTreeView-Expanded"),
               QStringLiteral(R"({"fnControlState":true,"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTreeView-Selected"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QTreeView-Selected"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char *path : {"alpha/one", "alpha/two", "beta/three"})
        QVERIFY(QDir(folder.path()).mkpath(QString::fromLatin1(path)));
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(RealInputSession::exampleProgram(QStringLiteral("widgets/itemviews/dirview/dirview")),
                        settingsFor(expected), {QStringLiteral("-c"), QStringLiteral("-w"), folder.path()}));
    STEP(session.waitForActiveWindow(QStringLiteral("Dir View")));
    STEP(session.doubleClick(session.entry(QStringLiteral("item"), QString(), QStringLiteral("alpha"))));
    STEP(session.waitFor([](const QJsonObject &e) {
        return e.value(QStringLiteral("text")) == QLatin1String("one");
    }).size() > 0);
    STEP(session.clickWith(QStringLiteral("ctrl"), session.entry(QStringLiteral("item"), QString(), QStringLiteral("alpha"))));
    STEP(session.clickOn(QStringLiteral("item"), QString(), QStringLiteral("alpha")));
    finish(session, expected);
}

// widgets/sliders: the horizontal slider by a click, its keys and the
// wheel (the program moves the other sliders with it: not the user's); the
// "Current value" spin box by the wheel (the program moves the sliders), its
// edit finished as the window closes.
void tst_RealInput::slidersKeysAndWheel()
{
    SKIP_WITHOUT_QT_EXAMPLES();
    const QStringList expected{
        action(QStringLiteral("--QSlider-"),
               QStringLiteral(R"({"SliderValue":15,"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QSlider-"),
               QStringLiteral(R"({"SliderValue":16,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QSlider-"),
               QStringLiteral(R"({"SliderValue":6,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QSlider-"),
               QStringLiteral(R"({"SliderValue":20,"fnTrigger":"KeyTrigger"})")),
        action(QStringLiteral("--QSlider-"),
               QStringLiteral(R"({"SliderValue":17,"fnTrigger":"MouseTrigger"})")),
        // Its editing finishes as the window closes.
        action(QStringLiteral("--QSpinBox-Current value:"),
               QStringLiteral(R"({"fnTrigger":"MouseTrigger"})")),
        action(QStringLiteral("--QWidgetWindow-WinClose"),
               QStringLiteral(R"({})")),
    };
    RealInputSession session;
    STEP(session.startDisplay());
    STEP(session.launch(RealInputSession::exampleProgram(QStringLiteral("widgets/widgets/sliders/sliders")),
                        settingsFor(expected)));
    STEP(session.waitForActiveWindow(QStringLiteral("Sliders")));
    const auto isSlider = [](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QSlider");
    };
    STEP(session.waitFor(isSlider).size() > 0);
    QList<QJsonObject> sliders = session.entries(isSlider);
    std::sort(sliders.begin(), sliders.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("w")).toInt() > b.value(QStringLiteral("w")).toInt();
    });
    const QJsonObject slider = sliders.first();
    STEP(session.click(slider, slider.value(QStringLiteral("w")).toInt() - 4));
    STEP(session.key(QStringLiteral("Right Next End")));
    STEP(session.wheel(slider, 1, false));
    // The topmost spin box, "Current value".
    QList<QJsonObject> spinBoxes = session.entries([](const QJsonObject &e) {
        return e.value(QStringLiteral("class")) == QLatin1String("QSpinBox");
    });
    QVERIFY(!spinBoxes.isEmpty());
    std::sort(spinBoxes.begin(), spinBoxes.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("y")).toInt() < b.value(QStringLiteral("y")).toInt();
    });
    STEP(session.wheel(spinBoxes.first(), 2, true));
    STEP(session.waitForState([](const QJsonObject &state) {
        return state.value(QStringLiteral("focus")).toString() == QLatin1String("QSpinBox");
    }));
    finish(session, expected);
}

// The test process needs no GUI application or display of its own, because the windows belong to
// the programs it launches. The moc include below is required since the class with Q_OBJECT is
// defined in a source file.
QTEST_GUILESS_MAIN(tst_RealInput)
#include "tst_realinput.moc"
