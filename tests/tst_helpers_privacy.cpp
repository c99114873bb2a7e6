// Parts of the host's interface marked with the dynamic property
// "userlogIgnore", through the installed library: nothing inside a marked
// widget, dialog or window gives a record, a trace line or a delivery line,
// and the actions of unmarked controls around it come out as they would
// without the marked part, less its steps.

#include "HelperTestSession.h"
#include "PMXBaseMenu.h"
#include "TRVCustomTitleDialog.h"
#include "TestWorkWindow.h"
#include "ZXRYNVTableView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

namespace {

const QString kFrame = QStringLiteral("Test|Frame");
const char *const kMark = "userlogIgnore";
// Every text the marked parts show contains it; no line may.
const QString kSecret = QStringLiteral("机密");

// Every line of the library's categories while it lives.
class LibraryLines
{
public:
    LibraryLines()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("userlog.*=true"));
        current() = this;
        m_previous = qInstallMessageHandler(&LibraryLines::handle);
    }
    ~LibraryLines()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LibraryLines(const LibraryLines &) = delete;
    LibraryLines &operator=(const LibraryLines &) = delete;

    QStringList containing(const QString &text) const { return m_lines.filter(text); }

private:
    static LibraryLines *&current()
    {
        static LibraryLines *lines = nullptr;
        return lines;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LibraryLines *lines = current();
        if (lines && context.category && qstrncmp(context.category, "userlog.", 8) == 0) {
            lines->m_lines.append(message);
            return;
        }
        if (lines && lines->m_previous)
            lines->m_previous(type, context, message);
    }

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// The current work window, with an unmarked button outside a panel that the
// tests fill and mark.
struct Desk
{
    Desk()
        : window(kFrame), open(new QPushButton(QStringLiteral("打开"))), panel(new QWidget),
          panelLayout(new QVBoxLayout(panel))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(open);
        layout->addWidget(panel);
        window.resize(400, 300);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    template <class W>
    W *add(W *widget)
    {
        panelLayout->addWidget(widget);
        return widget;
    }

    TestWorkWindow window;
    QPushButton *open;
    QWidget *panel;
    QVBoxLayout *panelLayout;
};

const QString kOpenUrl = QStringLiteral("Test|Frame--QPushButton-打开");

// A record as the sink got it, without the keys that hold times.
QJsonObject timeless(QJsonObject record)
{
    record.remove(QStringLiteral("trigertime"));
    record.remove(QStringLiteral("duration"));
    return record;
}

void send(QObject *control, int type)
{
    QEvent event(static_cast<QEvent::Type>(type));
    QCoreApplication::sendEvent(control, &event);
}

// What a run of one scenario left behind.
struct Outcome
{
    QStringList emitted;   // every url the control manager emitted
    QList<TestLogSink::Call> calls;
    QStringList secretLines;
    QStringList openLines;   // lines naming the unmarked button: the capture works

    QJsonObject record(const QString &url) const
    {
        for (const TestLogSink::Call &call : calls) {
            if (call.url == url)
                return timeless(call.json());
        }
        return QJsonObject();
    }
};

} // namespace

// The form of a decorated dialog: a check box and an OK button that
// accepts the dialog, both captioned with the secret.
class TRVPrivacyNoteForm : public QWidget
{
    Q_OBJECT
public:
    explicit TRVPrivacyNoteForm(QWidget *parent = nullptr)
        : QWidget(parent), option(new QCheckBox(QStringLiteral("机密选项"), this)),
          ok(new QPushButton(QStringLiteral("机密确定"), this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(option);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this] {
            static_cast<QDialog *>(window())->accept();
        });
    }

    QCheckBox *option;
    QPushButton *ok;
};

class tst_HelpersPrivacy : public QObject
{
    Q_OBJECT

private slots:
    void markedButton_data();
    void markedButton();
    void markedComboBox_data();
    void markedComboBox();
    void markedFileDialog_data();
    void markedFileDialog();
    void markedGridInsideAnAction_data();
    void markedGridInsideAnAction();
    void markedDialogOpenedByAnAction_data();
    void markedDialogOpenedByAnAction();
    void markedWindowEnds_data();
    void markedWindowEnds();
    void actionOfAMarkedPart_data();
    void actionOfAMarkedPart();
    void markSetAndClearedWhileShown();
};

void tst_HelpersPrivacy::markedButton_data()
{
    QTest::addColumn<QString>("marked");

    QTest::newRow("the button") << "button";
    QTest::newRow("its panel") << "panel";
    QTest::newRow("the panel's parent, a frame") << "frame";
}

void tst_HelpersPrivacy::markedButton()
{
    QFETCH(QString, marked);

    const QString secretUrl = QStringLiteral("Test|Frame--QCheckBox-机密选项");
    LibraryLines lines;
    HelperTestSession session({kOpenUrl, secretUrl});
    Desk desk;
    auto *frame = desk.add(new QWidget);
    auto *inner = new QVBoxLayout(frame);
    auto *panel = new QWidget;
    inner->addWidget(panel);
    auto *check = new QCheckBox(QStringLiteral("机密选项"), panel);
    QObject *mark = marked == QLatin1String("button") ? static_cast<QObject *>(check)
                  : marked == QLatin1String("panel")  ? panel
                                                      : frame;
    mark->setProperty(kMark, true);
    QVERIFY(desk.show());

    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    QVERIFY(check->isChecked());
    QTest::mouseClick(desk.open, Qt::LeftButton);

    QCOMPARE(session.emittedUrls(), QStringList{kOpenUrl});
    QCOMPARE(session.urls(), QStringList{kOpenUrl});
    QCOMPARE(lines.containing(kSecret), QStringList());
    QVERIFY(!lines.containing(QStringLiteral("QPushButton-打开")).isEmpty());
}

void tst_HelpersPrivacy::markedComboBox_data()
{
    QTest::addColumn<bool>("markPanel");
    QTest::addColumn<bool>("popup");

    QTest::newRow("the combo box, changed with a key") << false << false;
    QTest::newRow("the combo box, changed in its popup") << false << true;
    QTest::newRow("its panel, changed with a key") << true << false;
    QTest::newRow("its panel, changed in its popup") << true << true;
}

void tst_HelpersPrivacy::markedComboBox()
{
    QFETCH(bool, markPanel);
    QFETCH(bool, popup);

    LibraryLines lines;
    HelperTestSession session({kOpenUrl, QStringLiteral("Test|Frame--QComboBox-")});
    Desk desk;
    auto *combo = desk.add(new QComboBox);
    combo->addItems({QStringLiteral("机密甲"), QStringLiteral("机密乙"), QStringLiteral("机密丙")});
    (markPanel ? static_cast<QObject *>(desk.panel) : combo)->setProperty(kMark, true);
    QVERIFY(desk.show());

    if (popup) {
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView *view = combo->view();
        QTRY_VERIFY(view->isVisible());
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
    } else {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
    }
    QCOMPARE(combo->currentIndex(), 2);
    QTest::mouseClick(desk.open, Qt::LeftButton);

    QCOMPARE(session.emittedUrls(), QStringList{kOpenUrl});
    QCOMPARE(lines.containing(kSecret), QStringList());
    QVERIFY(!lines.containing(QStringLiteral("QPushButton-打开")).isEmpty());
}

void tst_HelpersPrivacy::markedFileDialog_data()
{
    QTest::addColumn<QString>("marked");

    QTest::newRow("nothing") << "";
    QTest::newRow("the dialog") << "dialog";
    QTest::newRow("the widget that owns it") << "owner";
}

void tst_HelpersPrivacy::markedFileDialog()
{
    QFETCH(QString, marked);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("机密清单.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    LibraryLines lines;
    HelperTestSession session({kOpenUrl});
    Desk desk;
    QVERIFY(desk.show());
    QWidget owner;
    QFileDialog dialog(marked == QLatin1String("owner") ? &owner : &desk.window);
    if (marked == QLatin1String("owner"))
        owner.setProperty(kMark, true);
    else if (marked == QLatin1String("dialog"))
        dialog.setProperty(kMark, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(dir.path());
    dialog.selectFile(path);
    dialog.show();
    dialog.activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == &dialog);

    // End in the file name field is a trigger of the dialog's acceptance
    // too; Return accepts.
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(field);
    QVERIFY(field->text().contains(kSecret));
    // End goes to the dialog itself: Qt 6's line edit takes the release of
    // a key it handled, Qt 5's passes it up.
    QTest::keyClick(&dialog, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFiles(), QStringList{path});
    QTest::mouseClick(desk.open, Qt::LeftButton);

    if (marked.isEmpty()) {
        // The key went up to the dialog, whose acceptance it triggered; the
        // file dialog's own end nests in that.
        const QString accepting = QStringLiteral("Test|Frame--QFileDialog-accepted");
        QCOMPARE(session.emittedUrls(),
                 (QStringList{accepting + QStringLiteral("--QFileDialog-Accepted"), accepting, kOpenUrl}));
        QVERIFY(!lines.containing(QStringLiteral("机密清单")).isEmpty());
        return;
    }
    // Neither the acceptance nor any control inside the dialog.
    QCOMPARE(session.emittedUrls(), QStringList{kOpenUrl});
    QCOMPARE(lines.containing(kSecret), QStringList());
    QVERIFY(!lines.containing(QStringLiteral("QPushButton-打开")).isEmpty());
}

void tst_HelpersPrivacy::markedGridInsideAnAction_data()
{
    QTest::addColumn<bool>("markPanel");

    QTest::newRow("the grid") << false;
    QTest::newRow("its panel") << true;
}

// The click's slot makes the grid report a cell edit: without the mark the
// edit is a step nested in the click; with it, the click alone comes out.
void tst_HelpersPrivacy::markedGridInsideAnAction()
{
    QFETCH(bool, markPanel);

    const QString gridUrl = kOpenUrl + QStringLiteral("--ZXRYNVTableView-edit");
    const auto run = [&](bool marked) {
        Outcome outcome;
        LibraryLines lines;
        HelperTestSession session({kOpenUrl, gridUrl});
        Desk desk;
        auto *grid = desk.add(new ZXRYNVTableView);
        grid->setColumns({QStringLiteral("序号"), QStringLiteral("机密列")});
        grid->setCaption(QStringLiteral("edit"));
        grid->setState(QStringLiteral("3-1-机密值"));
        if (marked)
            (markPanel ? static_cast<QObject *>(desk.panel) : grid)->setProperty(kMark, true);
        QObject::connect(desk.open, &QPushButton::clicked, grid, [grid] {
            send(grid, 5541);
            send(grid, 5542);
        });
        if (!desk.show())
            return outcome;
        QTest::mouseClick(desk.open, Qt::LeftButton);
        // Reported on its own, outside any action, as well.
        send(grid, 5543);
        send(grid, 5544);
        outcome.emitted = session.emittedUrls();
        outcome.calls = session.sink.calls;
        outcome.secretLines = lines.containing(kSecret);
        outcome.openLines = lines.containing(QStringLiteral("QPushButton-打开"));
        return outcome;
    };

    const Outcome plain = run(false);
    QCOMPARE(plain.emitted, (QStringList{gridUrl, kOpenUrl, QStringLiteral("Test|Frame--ZXRYNVTableView-edit")}));
    QCOMPARE(plain.record(gridUrl).value(QStringLiteral("fnColName")).toString(), QStringLiteral("机密列"));

    const Outcome marked = run(true);
    QCOMPARE(marked.emitted, QStringList{kOpenUrl});
    QCOMPARE(marked.record(kOpenUrl), plain.record(kOpenUrl));
    QCOMPARE(marked.secretLines, QStringList());
    QVERIFY(!marked.openLines.isEmpty());
}

void tst_HelpersPrivacy::markedDialogOpenedByAnAction_data()
{
    QTest::addColumn<QString>("marked");

    QTest::newRow("the dialog") << "dialog";
    QTest::newRow("its form") << "form";
}

// The click's slot runs a modal decorated dialog in which the user ticks a
// check box and accepts. Without a mark the dialog's three steps nest in the
// click; with the mark on the dialog or its form the click comes out alone,
// with the same record.
void tst_HelpersPrivacy::markedDialogOpenedByAnAction()
{
    QFETCH(QString, marked);

    const QString checkUrl = kOpenUrl + QStringLiteral("-TRVPrivacyNoteForm-QCheckBox-机密选项");
    const QString okUrl = kOpenUrl + QStringLiteral("-TRVPrivacyNoteForm-QPushButton-机密确定");
    const QString acceptUrl = okUrl + QStringLiteral("-TRVPrivacyNoteForm-QPushButton-accepted");
    const auto run = [&](bool mark) {
        Outcome outcome;
        LibraryLines lines;
        HelperTestSession session({kOpenUrl, checkUrl, okUrl, acceptUrl});
        Desk desk;
        bool accepted = false;
        QObject::connect(desk.open, &QPushButton::clicked, &desk.window, [&] {
            TRVCustomTitleDialog dialog(&desk.window);
            auto *form = new TRVPrivacyNoteForm;
            dialog.setForm(form);
            if (mark)
                (marked == QLatin1String("dialog") ? static_cast<QObject *>(&dialog) : form)
                    ->setProperty(kMark, true);
            QTimer::singleShot(0, &dialog, [&dialog, form] {
                if (!QTest::qWaitForWindowExposed(&dialog))
                    return;
                QTest::mouseClick(form->option, Qt::LeftButton, {}, QPoint(5, form->option->height() / 2));
                QTest::mouseClick(form->ok, Qt::LeftButton);
            });
            accepted = dialog.exec() == QDialog::Accepted;
        });
        if (!desk.show())
            return outcome;
        QTest::mouseClick(desk.open, Qt::LeftButton);
        if (!accepted)
            return outcome;
        outcome.emitted = session.emittedUrls();
        outcome.calls = session.sink.calls;
        outcome.secretLines = lines.containing(kSecret);
        outcome.openLines = lines.containing(QStringLiteral("QPushButton-打开"));
        return outcome;
    };

    const Outcome plain = run(false);
    QCOMPARE(plain.emitted, (QStringList{acceptUrl, checkUrl, okUrl, kOpenUrl}));

    const Outcome hidden = run(true);
    QCOMPARE(hidden.emitted, QStringList{kOpenUrl});
    QCOMPARE(hidden.record(kOpenUrl), plain.record(kOpenUrl));
    QCOMPARE(hidden.secretLines, QStringList());
    QVERIFY(!hidden.openLines.isEmpty());
}

void tst_HelpersPrivacy::markedWindowEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("url");

    const QString esc = QStringLiteral("Test|Frame-TRVPrivacyNoteForm-QToolButton-DialogEscClose");
    const QString close = QStringLiteral("Test|Frame--QWidgetWindow-WinClose");
    QTest::newRow("Escape, unmarked") << "escape" << false << esc;
    QTest::newRow("Escape, marked") << "escape" << true << esc;
    QTest::newRow("window close, unmarked") << "close" << false << close;
    QTest::newRow("window close, marked") << "close" << true << close;
}

// A decorated dialog closed with Escape, or closed as the window manager
// closes a window: no record for a marked one.
void tst_HelpersPrivacy::markedWindowEnds()
{
    QFETCH(QString, how);
    QFETCH(bool, marked);
    QFETCH(QString, url);

    LibraryLines lines;
    HelperTestSession session({url});
    Desk desk;
    QVERIFY(desk.show());
    TRVCustomTitleDialog dialog(&desk.window);
    dialog.setWindowTitle(QStringLiteral("机密窗口"));
    auto *form = new TRVPrivacyNoteForm;
    dialog.setForm(form);
    if (marked)
        dialog.setProperty(kMark, true);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    if (how == QLatin1String("escape")) {
        // The check box ignores it; the key travels up to the dialog.
        QTest::keyClick(form->option, Qt::Key_Escape);
    } else {
        // As the window manager closes it (Qt 6 takes QWindow::close() from
        // code for a close by the program).
        QVERIFY(dialog.windowHandle());
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
            dialog.windowHandle());
    }

    QVERIFY(!dialog.isVisible());
    QCOMPARE(session.emittedUrls(), marked ? QStringList() : QStringList{url});
    if (marked) {
        QCOMPARE(lines.containing(QStringLiteral("TRVPrivacyNoteForm")), QStringList());
        QCOMPARE(lines.containing(QStringLiteral("WinClose")), QStringList());
    }
}

void tst_HelpersPrivacy::actionOfAMarkedPart_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<bool>("recorded");

    QTest::newRow("nothing") << "" << true;
    QTest::newRow("the panel that owns the menu") << "menu owner" << false;
    QTest::newRow("the panel that owns the action") << "action owner" << false;
    QTest::newRow("the action") << "action" << false;
}

// A menu command: a mouse release on the menu is the trigger and the
// action's triggered() the signal; a mark on either side excludes it.
void tst_HelpersPrivacy::actionOfAMarkedPart()
{
    QFETCH(QString, marked);
    QFETCH(bool, recorded);

    const QString url = QStringLiteral("Test|Frame--PMXBaseMenu-QAction-机密导出");
    LibraryLines lines;
    HelperTestSession session({url});
    Desk desk;
    auto *menuOwner = desk.add(new QWidget);
    auto *actionOwner = desk.add(new QWidget);
    QVERIFY(desk.show());
    PMXBaseMenu menu(menuOwner);
    auto *action = new QAction(QStringLiteral("机密导出"), actionOwner);
    menu.addAction(action);
    if (marked == QLatin1String("menu owner"))
        menuOwner->setProperty(kMark, true);
    else if (marked == QLatin1String("action owner"))
        actionOwner->setProperty(kMark, true);
    else if (marked == QLatin1String("action"))
        action->setProperty(kMark, true);
    int triggered = 0;
    connect(action, &QAction::triggered, this, [&triggered] { ++triggered; });
    menu.popup(desk.window.mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());

    QCOMPARE(triggered, 1);
    QCOMPARE(session.emittedUrls(), recorded ? QStringList{url} : QStringList());
    QCOMPARE(lines.containing(kSecret).isEmpty(), !recorded);
}

// The property is read at every input: the same button is recorded, then
// not, then recorded again; a mark on its panel set later works the same.
void tst_HelpersPrivacy::markSetAndClearedWhileShown()
{
    const QString url = QStringLiteral("Test|Frame--QPushButton-机密");
    LibraryLines lines;
    HelperTestSession session({url});
    Desk desk;
    auto *button = desk.add(new QPushButton(QStringLiteral("机密")));
    QVERIFY(desk.show());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(session.emittedUrls().count(url), 1);
    const int linesBefore = lines.containing(kSecret).size();
    QVERIFY(linesBefore > 0);

    button->setProperty(kMark, true);
    QTest::mouseClick(button, Qt::LeftButton);
    desk.panel->setProperty(kMark, true);
    button->setProperty(kMark, QVariant());   // removed: the panel's mark still holds
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(session.emittedUrls().count(url), 1);
    QCOMPARE(lines.containing(kSecret).size(), linesBefore);

    desk.panel->setProperty(kMark, false);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(session.emittedUrls().count(url), 2);
    QCOMPARE(session.urls(), (QStringList{url, url}));
}

QTEST_MAIN(tst_HelpersPrivacy)
#include "tst_helpers_privacy.moc"
