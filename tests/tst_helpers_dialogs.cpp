// How windows end, through the installed library: dialogs accepted, the
// standard file and colour dialogs, Escape in decorated dialogs and closed
// top-level windows.

#include "HelperTestSession.h"
#include "TRVCustomTitleDialog.h"
#include "TestWorkWindow.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <QTimer>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

// The form a decorated test dialog shows; its OK button accepts the dialog.
class TRVTestNoteForm : public QWidget
{
    Q_OBJECT
public:
    explicit TRVTestNoteForm(QWidget *parent = nullptr)
        : QWidget(parent), ok(new QPushButton(QStringLiteral("确定"), this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this] {
            static_cast<QDialog *>(window())->accept();
        });
    }

    QPushButton *ok;
};

// A dialog that takes Escape without closing at once, as a host dialog that
// asks before it closes does.
class TestDeferredCloseDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            event->accept();
        else
            QDialog::keyPressEvent(event);
    }
};

namespace {

const QString kFrame = QStringLiteral("Test|Frame");

// The current work window every test runs in.
struct Desk
{
    Desk() : window(kFrame)
    {
        window.resize(400, 300);
        window.show();
    }
    bool ready() { return QTest::qWaitForWindowExposed(&window); }

    TestWorkWindow window;
};

bool showAndWait(QWidget *widget)
{
    widget->show();
    widget->activateWindow();
    return QTest::qWaitForWindowExposed(widget);
}

// The platform's close request, as the window manager sends it: it goes to
// the window first. (Qt 6 treats QWindow::close() from code like
// QWidget::close(), which is no user's close.)
void closeAsTheWindowManager(QWidget *widget)
{
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        widget->windowHandle());
}

} // namespace

class tst_HelpersDialogs : public QObject
{
    Q_OBJECT

private slots:
    void refusedCloseIsNoAction();
    void minimizedAfterRefusedCloseIsNoAction();
    void closeAnsweredThenHidden_data();
    void closeAnsweredThenHidden();
    void dialogAcceptedByItsButton();
    void dialogAcceptedByCodeAfterOutsideClick();
    void dialogAcceptedAfterAKeyInside_data();
    void dialogAcceptedAfterAKeyInside();
    void fileDialogAcceptedWithFile();
    void fileDialogAcceptedWithoutSelection();
    void fileDialogShownTwiceGivesOneRecord();
    void colorDialogAcceptedOnRed();
    void colorDialogRejectedWithEscape();
    void escapeInDecoratedDialog();
    void escapeInDecoratedDialogWithoutCloseButton();
    void escapeThenClickBeforeHide_data();
    void escapeThenClickBeforeHide();
    void closingTopLevelWindow();
};

void tst_HelpersDialogs::dialogAcceptedByItsButton()
{
    const QString click = QStringLiteral("Test|Frame-TRVTestNoteForm-QPushButton-确定");
    const QString accepted = click + QStringLiteral("-TRVTestNoteForm-QPushButton-accepted");
    HelperTestSession session({click, accepted});
    Desk desk;
    QVERIFY(desk.ready());
    TRVCustomTitleDialog dialog(&desk.window);
    auto *form = new TRVTestNoteForm;
    dialog.setForm(form);
    QVERIFY(showAndWait(&dialog));

    QTest::mouseClick(form->ok, Qt::LeftButton);

    // The acceptance nests in the click and is delivered first.
    QCOMPARE(session.urls(), (QStringList{accepted, click}));
    QCOMPARE(session.record(accepted).value(QStringLiteral("fnTrigger")).toString(),
             QStringLiteral("MouseTrigger"));
    QCOMPARE(session.record(accepted).value(QStringLiteral("actionName")).toString(),
             QStringLiteral("accepted"));
}

void tst_HelpersDialogs::dialogAcceptedByCodeAfterOutsideClick()
{
    const QString outside = QStringLiteral("Test|Frame--QPushButton-刷新");
    HelperTestSession session({outside});
    Desk desk;
    auto *button = new QPushButton(QStringLiteral("刷新"), &desk.window);
    QVERIFY(desk.ready());
    button->show();
    TRVCustomTitleDialog dialog(&desk.window);
    dialog.setForm(new TRVTestNoteForm);
    QVERIFY(showAndWait(&dialog));

    QTest::mouseClick(button, Qt::LeftButton);
    dialog.accept();

    // The last input was outside the dialog: only the click is an action.
    QCOMPARE(session.emittedUrls(), QStringList{outside});
}

void tst_HelpersDialogs::dialogAcceptedAfterAKeyInside_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("records");

    QTest::newRow("End") << int(Qt::Key_End) << 1;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0;
    QTest::newRow("Return") << int(Qt::Key_Return) << 0;
}

void tst_HelpersDialogs::dialogAcceptedAfterAKeyInside()
{
    QFETCH(int, key);
    QFETCH(int, records);

    // The child ignores the release, which travels up to the dialog: the
    // dialog itself is the last object that received it. (Not a line edit:
    // Qt 6's takes the release of a key it handled.)
    const QString url = QStringLiteral("Test|Frame--QDialog-accepted");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.ready());
    QDialog dialog(&desk.window);
    auto *edit = new QWidget(&dialog);
    edit->setFocusPolicy(Qt::StrongFocus);
    dialog.resize(200, 100);
    QVERIFY(showAndWait(&dialog));

    // Of the key releases, only End's is a trigger of the dialog helper.
    QTest::keyClick(edit, Qt::Key(key));
    dialog.accept();

    QCOMPARE(session.emittedUrls().count(url), records);
    if (records > 0)
        QCOMPARE(session.record(url).value(QStringLiteral("fnTrigger")).toString(),
                 QStringLiteral("KeyTrigger"));
}

void tst_HelpersDialogs::fileDialogAcceptedWithFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("清单.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const QString url = QStringLiteral("Test|Frame--QFileDialog-Accepted");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.ready());
    QFileDialog dialog(&desk.window);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(dir.path());
    dialog.selectFile(path);
    QVERIFY(showAndWait(&dialog));

    // Return in the file name field presses the dialog's default button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    const QString expected = QUrl::fromLocalFile(path).toString();
    QVERIFY(expected.startsWith(QLatin1String("file:")));
    QCOMPARE(record.value(QStringLiteral("fnControlState")).toString(), expected);
    QCOMPARE(record.value(QStringLiteral("actionName")).toString(), QStringLiteral("Accepted"));
}

void tst_HelpersDialogs::fileDialogAcceptedWithoutSelection()
{
    QTemporaryDir dir;
    const QString url = QStringLiteral("Test|Frame--QFileDialog-Accepted");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.ready());
    QFileDialog dialog(&desk.window);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(dir.path());
    QVERIFY(showAndWait(&dialog));
    QVERIFY(dialog.selectedUrls().isEmpty());

    // The host ends the dialog as accepted although nothing is selected.
    static_cast<QDialog &>(dialog).done(QDialog::Accepted);

    QCOMPARE(session.urls(), QStringList{url});
    const QJsonValue state = session.record(url).value(QStringLiteral("fnControlState"));
    QCOMPARE(state, QJsonValue(QString()));
}

void tst_HelpersDialogs::fileDialogShownTwiceGivesOneRecord()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const QString url = QStringLiteral("Test|Frame--QFileDialog-Accepted");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.ready());
    QFileDialog dialog(&desk.window);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(dir.path());
    QVERIFY(showAndWait(&dialog));
    dialog.hide();
    dialog.selectFile(path);
    QVERIFY(showAndWait(&dialog));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());

    QCOMPARE(session.emittedUrls(), QStringList{url});
    QCOMPARE(session.urls(), QStringList{url});
}

void tst_HelpersDialogs::colorDialogAcceptedOnRed()
{
    // Return clicks the default button, as a click with the mouse would: the
    // acceptance nests in that click.
    const QString url = QStringLiteral(
        "Test|Frame--QPushButton-OK--QPushButton-accepted--QColorDialog-Accepted");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.ready());
    QColorDialog dialog(&desk.window);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(QColor(255, 0, 0));
    QVERIFY(showAndWait(&dialog));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());

    QCOMPARE(session.emittedUrls(),
             (QStringList{url, QStringLiteral("Test|Frame--QPushButton-OK--QPushButton-accepted"),
                          QStringLiteral("Test|Frame--QPushButton-OK")}));
    QCOMPARE(session.urls(), QStringList{url});
    QCOMPARE(session.record(url).value(QStringLiteral("fnControlState")).toString(),
             QStringLiteral("#ff0000"));
}

void tst_HelpersDialogs::colorDialogRejectedWithEscape()
{
    const QString rejected = QStringLiteral("Test|Frame--QColorDialog-Rejected");
    const QString escClose = QStringLiteral("Test|Frame--QColorDialog-DialogEscClose");
    HelperTestSession session({rejected, escClose});
    Desk desk;
    QVERIFY(desk.ready());
    QColorDialog dialog(&desk.window);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(QColor(0, 0, 255));
    QVERIFY(showAndWait(&dialog));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog.isVisible());

    // The hide comes before rejected(): the Escape close is reported first.
    QCOMPARE(session.urls(), (QStringList{escClose, rejected}));
    QVERIFY(!session.record(rejected).contains(QStringLiteral("fnControlState")));
    QCOMPARE(session.record(escClose).value(QStringLiteral("fnTrigger")).toString(),
             QStringLiteral("KeyTrigger"));
}

void tst_HelpersDialogs::escapeInDecoratedDialog()
{
    // Reported like a click on the title bar's close button, whose container
    // is the form the dialog decorates.
    const QString url = QStringLiteral("Test|Frame-TRVTestNoteForm-QToolButton-DialogEscClose");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.ready());
    TRVCustomTitleDialog dialog(&desk.window);
    dialog.setForm(new TRVTestNoteForm);
    QVERIFY(showAndWait(&dialog));
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), QStringLiteral("KeyTrigger"));
    QCOMPARE(record.value(QStringLiteral("actionName")).toString(), QStringLiteral("DialogEscClose"));
}

void tst_HelpersDialogs::escapeInDecoratedDialogWithoutCloseButton()
{
    // No close button to stand for it: the dialog itself is reported.
    const QString url = QStringLiteral("Test|Frame--TRVCustomTitleDialog-DialogEscClose");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.ready());
    TRVCustomTitleDialog dialog(&desk.window);
    dialog.setForm(new TRVTestNoteForm);
    delete dialog.titleBar()->closeButton();
    QVERIFY(showAndWait(&dialog));

    QTest::keyClick(&dialog, Qt::Key_Escape);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(session.urls(), QStringList{url});
}

void tst_HelpersDialogs::escapeThenClickBeforeHide_data()
{
    QTest::addColumn<bool>("click");
    QTest::addColumn<int>("records");

    QTest::newRow("hidden right after Escape") << false << 1;
    QTest::newRow("a click between Escape and the hide") << true << 0;
}

void tst_HelpersDialogs::escapeThenClickBeforeHide()
{
    QFETCH(bool, click);
    QFETCH(int, records);

    const QString url = QStringLiteral("Test|Frame--TestDeferredCloseDialog-DialogEscClose");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.ready());
    TestDeferredCloseDialog dialog(&desk.window);
    dialog.resize(200, 100);
    QVERIFY(showAndWait(&dialog));

    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    if (click)
        QTest::mouseClick(&dialog, Qt::LeftButton);
    dialog.hide();

    QCOMPARE(session.emittedUrls().count(url), records);
    QCOMPARE(session.count(url), records);
}

void tst_HelpersDialogs::closingTopLevelWindow()
{
    const QString url = QStringLiteral("Test|Frame--QWidgetWindow-WinClose");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.ready());
    QWidget other;
    other.resize(200, 100);
    QVERIFY(showAndWait(&other));

    QVERIFY(other.windowHandle());
    closeAsTheWindowManager(&other);

    QVERIFY(!other.isVisible());
    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.record(url);
    QCOMPARE(record.value(QStringLiteral("actionName")).toString(), QStringLiteral("WinClose"));
    QCOMPARE(record.value(QStringLiteral("duration")).toString(), QStringLiteral("0"));
}

namespace {

// A window that refuses to close while it has unsaved work.
class Refusing : public QWidget
{
public:
    bool refuse = true;
    // Asks first, as a "save changes?" box does, with a nested event loop;
    // the answer is then refuse's.
    bool ask = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (ask) {
            QDialog question(this);
            QTimer::singleShot(0, &question, &QDialog::accept);
            question.exec();
        }
        event->setAccepted(!refuse);
    }
};

} // namespace

void tst_HelpersDialogs::refusedCloseIsNoAction()
{
    const QString url = QStringLiteral("Test|Frame--QWidgetWindow-WinClose");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.ready());
    Refusing other;
    other.resize(200, 100);
    QVERIFY(showAndWait(&other));

    // As the window manager closes it (see closingTopLevelWindow).
    closeAsTheWindowManager(&other);
    closeAsTheWindowManager(&other);
    QVERIFY(other.isVisible());
    QCOMPARE(session.emittedUrls(), QStringList());

    // The user's next press in that window ends the refused close; a later
    // hide by the program is no close of the user's.
    QTest::mouseClick(&other, Qt::LeftButton);
    other.hide();
    QCOMPARE(session.emittedUrls(), QStringList());

    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.refuse = false;
    closeAsTheWindowManager(&other);
    QVERIFY(!other.isVisible());
    QCOMPARE(session.urls(), QStringList{url});
}

// The window system's hide of a minimised window is no close: after a
// refused close, minimising the window from its title bar (no press inside
// it) records nothing.
void tst_HelpersDialogs::minimizedAfterRefusedCloseIsNoAction()
{
    const QString url = QStringLiteral("Test|Frame--QWidgetWindow-WinClose");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.ready());
    Refusing other;
    other.resize(200, 100);
    QVERIFY(showAndWait(&other));

    closeAsTheWindowManager(&other);
    QVERIFY(other.isVisible());

    // Qt sends the minimised window a spontaneous hide.
    other.setWindowState(Qt::WindowMinimized);
    QVERIFY(other.isMinimized());
    QCOMPARE(session.emittedUrls(), QStringList());

    other.setWindowState(Qt::WindowNoState);
    other.refuse = false;
    closeAsTheWindowManager(&other);
    QVERIFY(!other.isVisible());
    QCOMPARE(session.urls(), QStringList{url});
}

void tst_HelpersDialogs::closeAnsweredThenHidden_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<bool>("recorded");
    // Nothing pressed inside it; the program hides it later (an idle lock).
    QTest::newRow("refused, hidden by code later") << false << false << false;
    // "Save changes?" answered "Discard": the close goes on.
    QTest::newRow("accepted after a question") << true << true << true;
}

void tst_HelpersDialogs::closeAnsweredThenHidden()
{
    QFETCH(bool, accept);
    QFETCH(bool, ask);
    QFETCH(bool, recorded);
    const QString url = QStringLiteral("Test|Frame--QWidgetWindow-WinClose");
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.ready());
    Refusing other;
    other.resize(200, 100);
    QVERIFY(showAndWait(&other));

    other.ask = ask;
    other.refuse = !accept;
    closeAsTheWindowManager(&other);
    QCOMPARE(other.isVisible(), !accept);
    QTimer::singleShot(0, &other, &QWidget::hide);
    QTRY_VERIFY(!other.isVisible());
    QCOMPARE(session.emittedUrls(), recorded ? QStringList{url} : QStringList());
}

QTEST_MAIN(tst_HelpersDialogs)
#include "tst_helpers_dialogs.moc"
