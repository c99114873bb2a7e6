// What a host may do that once crashed the library or ended capture without
// a word: a new service created inside a delivery that closes a lost frame,
// a widget class without type information, services replaced in either
// order, other signal-spy tools coming and going, slots that throw or delete
// their sender.

#include "NoTypeInfoToolButton.h"
#include "ReliabilityScript.h"
#include "ReliabilitySession.h"
#include "SpyCallbackState.h"
#include "TRVControlManager.h"
#include "TRVSignalDispatch.h"
#include "TRVUserActionLog.h"
#include "TestLogSink.h"
#include "TestWorkWindow.h"

#include <QtCore/private/qobject_p.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

const QString kFrame = QStringLiteral("Test|Frame");

// The current work window with its controls laid out in a column.
struct Desk
{
    Desk() : window(kFrame), layout(new QVBoxLayout(&window)) { window.resize(400, 400); }

    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    TestWorkWindow window;
    QVBoxLayout *layout;
};

// A sink that runs the host's code when it takes a record of one url.
class ReactingSink : public TestLogSink
{
public:
    QString reactTo;
    std::function<void()> reaction;

    void writeLog(const QString &url, const QString &text) override
    {
        TestLogSink::writeLog(url, text);
        if (url == reactTo && reaction) {
            const std::function<void()> once = reaction;
            reaction = nullptr;
            once();
        }
    }
};

QStringList urlsOf(const TestLogSink &sink)
{
    QStringList urls;
    for (const TestLogSink::Call &call : sink.calls)
        urls.append(call.url);
    return urls;
}

// A host application that catches what its slots throw, as many do.
class CatchingApplication : public QApplication
{
public:
    using QApplication::QApplication;
    int caught = 0;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &) {
            ++caught;
            return false;
        }
    }
};

// Another tool's signal-spy callback set.
int foreignBegins = 0;
void foreignBegin(QObject *, int, void **) { ++foreignBegins; }
void foreignEnd(QObject *, int) {}
QSignalSpyCallbackSet foreignSet = {foreignBegin, nullptr, foreignEnd, nullptr};

// Error lines of the library, counted.
QStringList errorLines;
QtMessageHandler previousHandler = nullptr;
void countErrors(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && qstrcmp(context.category, "userlog.error") == 0)
        errorLines.append(text);
    previousHandler(type, context, text);
}

// A click as the window system reports it: queued, and delivered with
// whatever else is queued in one pass of the event loop.
void queueClick(QWidget *widget, const QPoint &pos)
{
    QWindow *window = widget->window()->windowHandle();
    const QPoint local = widget->mapTo(widget->window(), pos);
    const QPoint global = widget->mapToGlobal(pos);
    QWindowSystemInterface::handleMouseEvent(window, local, global, Qt::LeftButton,
                                             Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent(window, local, global, Qt::NoButton,
                                             Qt::LeftButton, QEvent::MouseButtonRelease);
}

} // namespace

class tst_ReliabilityHostFaults : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void serviceReplacedWhileClosingALostFrame();
    void classWithoutTypeInformation();
    void newestServiceCaptures_data();
    void newestServiceCaptures();
    void otherSpyToolsComeAndGo_data();
    void otherSpyToolsComeAndGo();
    void nextInputAfterALostEmission_data();
    void nextInputAfterALostEmission();
    void sinkThrowsInsideDelivery();
    void reEntryThrowsInsideTheClaimedEmission();
};

void tst_ReliabilityHostFaults::cleanup()
{
    qt_register_signal_spy_callbacks(nullptr);   // a failed test must not leak its set
}

void tst_ReliabilityHostFaults::serviceReplacedWhileClosingALostFrame()
{
    const QString outer = kFrame + QStringLiteral("--QPushButton-外");
    const QString inner = outer + QStringLiteral("--QPushButton-内");
    const QString deepest = inner + QStringLiteral("--QPushButton-深");
    const QStringList locations{outer, inner, deepest};
    ReactingSink sink;
    auto first = std::make_unique<ReliabilitySession>(&sink, locations);
    TestLogSink secondSink;
    std::unique_ptr<ReliabilitySession> second;
    Desk desk;
    auto *outerButton = new QPushButton(QStringLiteral("外"));
    QPointer<QPushButton> innerButton = new QPushButton(QStringLiteral("内"));
    auto *deepestButton = new QPushButton(QStringLiteral("深"));
    desk.layout->addWidget(outerButton);
    desk.layout->addWidget(innerButton);
    desk.layout->addWidget(deepestButton);
    QVERIFY(desk.show());

    // The inner click runs another one and deletes its button, so Qt sends
    // no end for it; the outer end closes it, which delivers the record
    // nested in it, and the host replaces the service while it takes that.
    connect(innerButton.data(), &QPushButton::clicked, this, [&] {
        QTest::mouseClick(deepestButton, Qt::LeftButton);
        delete innerButton.data();
    });
    connect(outerButton, &QPushButton::clicked, this,
            [&] {
                if (innerButton)
                    QTest::mouseClick(innerButton.data(), Qt::LeftButton);
            });
    sink.reactTo = deepest;
    sink.reaction = [&] {
        delete first->service();
        second = std::make_unique<ReliabilitySession>(&secondSink, locations);
    };
    QTest::mouseClick(outerButton, Qt::LeftButton);
    QVERIFY(innerButton.isNull());
    QVERIFY(second);
    QCOMPARE(TRVSignalDispatch::depth(), 0);

    // The new service watches what is shown from now on.
    desk.window.hide();
    QVERIFY(desk.show());
    QTest::mouseClick(outerButton, Qt::LeftButton);
    QCOMPARE(urlsOf(secondSink), QStringList{outer});
    second.reset();
    first.reset();
}

void tst_ReliabilityHostFaults::classWithoutTypeInformation()
{
#ifdef USERLOG_VPTR_CHECKED
    QSKIP("UBSan's vptr check reads the type information of every polymorphic object the "
          "instrumented code calls; an object without it is reported whatever the code does");
#endif
    // The same tool button with its action, once of a class with type
    // information and once of one without: shown, clicked, the same records.
    QStringList urlsByKind[2];
    for (int withoutTypeInfo = 0; withoutTypeInfo < 2; ++withoutTypeInfo) {
        TestLogSink sink;
        const QString url = kFrame + QStringLiteral("--QToolButton-QAction-复制");
        ReliabilitySession session(&sink, {url, kFrame + QStringLiteral("--QToolButton-复制")});
        Desk desk;
        QAction copy(QStringLiteral("复制"));
        QToolButton *button = withoutTypeInfo ? new NoTypeInfoToolButton : new QToolButton;
        button->setDefaultAction(&copy);
        desk.layout->addWidget(button);
        QVERIFY(desk.show());
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        urlsByKind[withoutTypeInfo] = urlsOf(sink);
        QVERIFY(urlsByKind[withoutTypeInfo].contains(url));
    }
    QCOMPARE(urlsByKind[1], urlsByKind[0]);
}

void tst_ReliabilityHostFaults::newestServiceCaptures_data()
{
    QTest::addColumn<bool>("newFirst");
    QTest::newRow("new service created, then the old one deleted") << true;
    QTest::newRow("old service deleted, then the new one created") << false;
}

void tst_ReliabilityHostFaults::newestServiceCaptures()
{
    QFETCH(bool, newFirst);
    TestLogSink oldSink;
    TestLogSink newSink;
    auto old = std::make_unique<ReliabilitySession>(&oldSink, ReliabilityScript::configuredLocations());
    std::unique_ptr<ReliabilitySession> newer;
    if (newFirst) {
        newer = std::make_unique<ReliabilitySession>(&newSink, ReliabilityScript::configuredLocations());
        old.reset();
    } else {
        old.reset();
        newer = std::make_unique<ReliabilitySession>(&newSink, ReliabilityScript::configuredLocations());
    }
    ReliabilityScript script;
    QVERIFY(script.show());
    QStringList expected;
    for (int step = 0; step < ReliabilityScript::stepsPerCycle(); ++step)
        expected += script.perform(step);
    QCOMPARE(urlsOf(newSink), expected);
    QVERIFY(oldSink.calls.isEmpty());
    newer.reset();
    QVERIFY(!spyCallbacksActive());
}

void tst_ReliabilityHostFaults::otherSpyToolsComeAndGo_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("a tool ends by registering null") << "null";
    QTest::newRow("a tool from before restores what it found") << "restores";
    QTest::newRow("a tool stays registered over ours") << "stays";
}

void tst_ReliabilityHostFaults::otherSpyToolsComeAndGo()
{
    QFETCH(QString, tool);
    if (tool == QLatin1String("restores"))
        qt_register_signal_spy_callbacks(&foreignSet);
    TestLogSink sink;
    auto session = std::make_unique<ReliabilitySession>(&sink, ReliabilityScript::configuredLocations());
    if (tool == QLatin1String("stays"))
        qt_register_signal_spy_callbacks(&foreignSet);
    else
        qt_register_signal_spy_callbacks(nullptr);   // Qt's signal dumper ends so

    ReliabilityScript script;
    QVERIFY(script.show());
    errorLines.clear();
    previousHandler = qInstallMessageHandler(countErrors);
    QStringList expected;
    for (int round = 0; round < 2; ++round) {
        for (int step = 0; step < ReliabilityScript::stepsPerCycle(); ++step)
            expected += script.perform(step);
    }
    qInstallMessageHandler(previousHandler);

    if (tool == QLatin1String("stays")) {
        // Nothing can be captured while it stands there: said once.
        QVERIFY(sink.calls.isEmpty());
        QCOMPARE(errorLines, QStringList{QStringLiteral(
            "TRVUserLogError:the signal hook was replaced by another signal-spy callback set; "
            "capture stopped")});
        // Once it is gone, the next input takes the hook back.
        qt_register_signal_spy_callbacks(nullptr);
        expected.clear();
        for (int step = 0; step < ReliabilityScript::stepsPerCycle(); ++step)
            expected += script.perform(step);
    } else {
        QVERIFY(errorLines.isEmpty());
    }
    QCOMPARE(urlsOf(sink), expected);
    session.reset();
    QVERIFY(!spyCallbacksActive());
}

void tst_ReliabilityHostFaults::nextInputAfterALostEmission_data()
{
    QTest::addColumn<bool>("throws");
    QTest::newRow("the slot throws, the host catches it") << true;
    QTest::newRow("the slot deletes its sender") << false;
}

void tst_ReliabilityHostFaults::nextInputAfterALostEmission()
{
    QFETCH(bool, throws);
    const QString fails = kFrame + QStringLiteral("--QPushButton-Fails");
    const QString selected = kFrame + QStringLiteral("--QListWidget-Selected");
    TestLogSink sink;
    ReliabilitySession session(&sink, {fails, selected});
    Desk desk;
    QPointer<QPushButton> button = new QPushButton(QStringLiteral("Fails"));
    auto *list = new QListWidget;
    list->addItems({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    desk.layout->addWidget(button);
    desk.layout->addWidget(list);
    QVERIFY(desk.show());

    // The user clicks the list while the slot is busy; the click is
    // delivered in the same pass of the event loop that ends the slot.
    const QPoint row = list->visualItemRect(list->item(1)).center();
    connect(button.data(), &QPushButton::clicked, this, [&] {
        queueClick(list->viewport(), row);
        if (throws)
            throw std::runtime_error("the host's slot failed");
        delete button.data();
    });
    auto *app = static_cast<CatchingApplication *>(qApp);
    const int caughtBefore = app->caught;
    queueClick(button.data(), button->rect().center());
    QTRY_COMPARE(list->currentRow(), 1);
    QCOMPARE(app->caught - caughtBefore, throws ? 1 : 0);
    QCOMPARE(urlsOf(sink), (QStringList{fails, selected}));
    QCOMPARE(TRVSignalDispatch::depth(), 0);
}

void tst_ReliabilityHostFaults::sinkThrowsInsideDelivery()
{
    const QString save = kFrame + QStringLiteral("--QPushButton-保存");
    ReactingSink sink;
    ReliabilitySession session(&sink, {save});
    Desk desk;
    auto *button = new QPushButton(QStringLiteral("保存"));
    desk.layout->addWidget(button);
    QVERIFY(desk.show());

    sink.reactTo = save;
    sink.reaction = [] { throw std::runtime_error("the host's sink failed"); };
    auto *app = static_cast<CatchingApplication *>(qApp);
    const int caughtBefore = app->caught;
    queueClick(button, button->rect().center());
    QTRY_COMPARE(app->caught - caughtBefore, 1);
    QCOMPARE(TRVSignalDispatch::depth(), 0);
    // Not inside a delivery any more: deleting the service now deletes it
    // at once, and the next click is captured as before.
    QVERIFY(!session.manager()->isDelivering());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(urlsOf(sink), (QStringList{save, save}));
}

void tst_ReliabilityHostFaults::reEntryThrowsInsideTheClaimedEmission()
{
    const QString save = kFrame + QStringLiteral("--QPushButton-保存");
    TestLogSink sink;
    ReliabilitySession session(&sink, {save});
    Desk desk;
    auto *button = new QPushButton(QStringLiteral("保存"));
    desk.layout->addWidget(button);
    QVERIFY(desk.show());

    // The slot emits the same signal again (unclaimed: its trigger is
    // taken) and catches what the second call throws.
    int calls = 0;
    connect(button, &QPushButton::clicked, this, [&] {
        if (++calls == 1) {
            try {
                emit button->clicked(false);
            } catch (const std::exception &) {
            }
        } else {
            throw std::runtime_error("the host's slot failed");
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(calls, 2);
    // The claimed emission ended with its own end, not at some later input.
    QCOMPARE(TRVSignalDispatch::depth(), 0);
    QCOMPARE(urlsOf(sink), QStringList{save});
}

int main(int argc, char **argv)
{
    CatchingApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_ReliabilityHostFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reliability_hostfaults.moc"
