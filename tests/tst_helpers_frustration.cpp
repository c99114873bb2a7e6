// Dead clicks, rage clicks and slow commands through the installed library:
// real widgets shown offscreen, mouse input entering at the window-system
// interface with the event times a window system gives, and the records the
// host's log sink receives, each compared whole.

#include "HelperTestSession.h"
#include "TRVControlManager.h"
#include "TRVUserActionLog.h"
#include "TestWorkWindow.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Each test builds a session from settings, shows a Form, plays stamped input through Mouse and
// compares the records held by the sink with ones built by hand. Two clocks are in play: gaps
// between presses come from the stamps Mouse puts on its events, while slot run times and waits
// pass in real time. Settings must be in place before input is played, and the form must be shown
// before it can be clicked. The last test drives the service directly, so that its sink can delete
// it in the middle of a delivery.
const QString kFrame = QStringLiteral("Test|Frame");
const QString kDisabled = kFrame + QStringLiteral("--QPushButton-导出");
const QString kRefresh = kFrame + QStringLiteral("--QPushButton-刷新");
const QString kCalculate = kFrame + QStringLiteral("--QPushButton-计算");
const QString kOptions = kFrame + QStringLiteral("--QPushButton-选项");
const QString kList = kFrame + QStringLiteral("--QListWidget-Selected");
// Appended to a control's URL, a suffix gives both the settings key that asks for the extra record
// and the URL that record arrives under.
const QString kDead = QStringLiteral("-DeadClick");
const QString kRage = QStringLiteral("-RageClick");
const QString kSlow = QStringLiteral("-Slow");

// A work window with a disabled button, a button, a list, a button whose
// slot keeps the event loop busy, and one whose slot runs a modal dialog.
class Form
{
public:
    // The slots capture this, so a Form has to stay where it was built. The buttons and the list
    // end up as children of window, which deletes them; the member pointers own nothing.
    Form() : window(kFrame)
    {
        auto *layout = new QVBoxLayout(&window);
        auto *row = new QHBoxLayout;
        disabled = new QPushButton(QStringLiteral("导出"));
        disabled->setEnabled(false);
        refresh = new QPushButton(QStringLiteral("刷新"));
        calculate = new QPushButton(QStringLiteral("计算"));
        options = new QPushButton(QStringLiteral("选项"));
        for (QPushButton *button : {disabled, refresh, calculate, options})
            row->addWidget(button);
        // The buttons get their parent here: row has no widget of its own until it joins the
        // window's layout.
        layout->addLayout(row);
        list = new QListWidget;
        list->addItems({QStringLiteral("人工"), QStringLiteral("材料"), QStringLiteral("机械")});
        layout->addWidget(list);
        window.resize(480, 360);
        // The loop processes no events, so the click handler really blocks for busyMs of real
        // time. The value is read at click time, which lets a test set it after construction.
        QObject::connect(calculate, &QPushButton::clicked, [this] {
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < busyMs) {
            }
        });
        QObject::connect(options, &QPushButton::clicked, [this] {
            // The dialog stays open longer than the slow threshold; its
            // time is not the command's.
            QDialog dialog(&window);
            dialog.resize(200, 100);
            // With the dialog as context object the timer dies with it. exec() runs a nested event
            // loop, so the click that opened the dialog returns only after about 800 ms of real
            // time.
            QTimer::singleShot(800, &dialog, &QDialog::accept);
            dialog.exec();
        });
    }

    // False when the window does not become active in time. Callers stop there, since Mouse needs
    // the native window that showing creates.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // The point is in viewport coordinates, so it must be sent to list->viewport() and not to the
    // list itself. row must be an existing item, 0 to 2 here.
    QPoint itemPoint(int row) const { return list->visualItemRect(list->item(row)).center(); }

    TestWorkWindow window;
    QPushButton *disabled;
    QPushButton *refresh;
    QPushButton *calculate;
    QPushButton *options;
    QListWidget *list;
    // Milliseconds the calculate slot blocks; the options slot ignores it.
    int busyMs = 120;
};

// Mouse input as the platform plugin delivers it, with its event time.
class Mouse
{
public:
    void press(QWidget *widget, QPoint pos = QPoint()) { send(widget, pos, QEvent::MouseButtonPress); }
    void release(QWidget *widget, QPoint pos = QPoint()) { send(widget, pos, QEvent::MouseButtonRelease); }
    // The release is stamped 20 ms after its press, and burst() counts on that figure when it
    // spaces presses.
    void click(QWidget *widget, QPoint pos = QPoint())
    {
        press(widget, pos);
        stamp += 20;
        release(widget, pos);
    }
    // count clicks, one every gapMs of event time.
    void burst(QWidget *widget, int count, int gapMs, QPoint pos = QPoint())
    {
        // The 20 ms a click takes are subtracted from the gap, so gapMs runs from press to press.
        // With count 3 and gapMs 100, presses fall at 0, 100 and 200 and the stamp ends at 220. A
        // gapMs below 20 would stamp a press before the previous release.
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                stamp += gapMs - 20;
            click(widget, pos);
        }
    }
    // Moves event time alone and does not wait. A test that needs a real timer to fire has to run
    // the event loop as well.
    void pause(int ms) { stamp += ms; }

    // Event time in milliseconds, used for the next event. Its start is arbitrary, as only
    // differences between stamps are compared.
    ulong stamp = 100000;

private:
    void send(QWidget *widget, QPoint pos, QEvent::Type type)
    {
        // A null point stands for "the centre", and QPoint(0, 0) is null too, so a widget's exact
        // top left corner cannot be targeted.
        if (pos.isNull())
            pos = widget->rect().center();
        QWidget *window = widget->window();
        const bool press = type == QEvent::MouseButtonPress;
        // Synchronous delivery means the handlers, including any slot on clicked, have run when
        // this returns, so tests can look at the sink straight away. The buttons argument is the
        // state after the event: left held on a press, none on a release.
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window->windowHandle(), stamp, widget->mapTo(window, pos), widget->mapToGlobal(pos),
            press ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton),
            Qt::LeftButton, type);
    }
};

// The record the sink received, less its times, which are checked for form
// and returned: "trigertime" must be a time, "duration" a whole number.
QJsonObject withoutTimes(QJsonObject record, int *duration = nullptr)
{
    const QString time = record.take(QStringLiteral("trigertime")).toString();
    const QString ms = record.take(QStringLiteral("duration")).toString();
    bool isNumber = false;
    const int value = ms.toInt(&isNumber);
    if (!QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid() || !isNumber)
        record.insert(QStringLiteral("badTimes"), time + QLatin1Char(' ') + ms);
    if (duration)
        *duration = value;
    return record;
}

// The expected form of an extra record. The action name is what follows the last hyphen, so a URL
// ending in "-QPushButton-导出-DeadClick" gives "DeadClick". The three fields inserted here replace
// any of the same name in data.
QJsonObject recordOf(const QString &url, const QJsonObject &data, const QString &fncode)
{
    QJsonObject record = data;
    record.insert(QStringLiteral("DLLVer"), 4);
    record.insert(QStringLiteral("actionName"), url.mid(url.lastIndexOf(QLatin1Char('-')) + 1));
    record.insert(QStringLiteral("fncode"), fncode);
    return record;
}

QStringList repeated(const QString &url, int times)
{
    QStringList urls;
    for (int i = 0; i < times; ++i)
        urls.append(url);
    return urls;
}

// Codes follow list order: the first URL gets fncode=9001, the second 9002. Tests that compare a
// code depend on that order.
QJsonObject settingsOf(const QStringList &urls)
{
    QJsonObject settings;
    for (int i = 0; i < urls.size(); ++i)
        settings.insert(urls.at(i), QStringLiteral("fncode=%1").arg(9001 + i));
    return settings;
}

} // namespace

// Qt Test runs each slot that has a matching _data slot once per row, so every row starts with a
// fresh session and form.
class tst_HelpersFrustration : public QObject
{
    Q_OBJECT

private slots:
    void deadClick_data();
    void deadClick();
    void rageClick_data();
    void rageClick();
    void rageClickEndsWhenThePressesStop();
    void slowCommand_data();
    void slowCommand();
    void nothingNewWithoutTheirUrls();
    void sinkThatDeletesTheService();
};

// Only a left press and release that both come from the window system and both land on the
// disabled button should count.
void tst_HelpersFrustration::deadClick_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("records");

    QTest::newRow("press and release on the disabled button") << "click" << 1;
    QTest::newRow("released outside it") << "release outside" << 0;
    QTest::newRow("an enabled button") << "enabled" << 0;
    QTest::newRow("an event the program sent") << "sent" << 0;
    QTest::newRow("the right button") << "right" << 0;
}

void tst_HelpersFrustration::deadClick()
{
    QFETCH(QString, input);
    QFETCH(int, records);
    // The refresh button's dead click is listed too, so the "enabled" row gives no record because
    // the button is enabled, not because its URL is unknown.
    HelperTestSession session({}, settingsOf({kDisabled + kDead, kRefresh + kDead}));
    Form form;
    QVERIFY(form.show());
    Mouse mouse;
    if (input == QLatin1String("click")) {
        mouse.click(form.disabled);
    } else if (input == QLatin1String("release outside")) {
        mouse.press(form.disabled);
        // Positions are relative to the button, so this is 5 pixels left of and above its corner.
        // The release is still sent with the button as reference widget.
        mouse.release(form.disabled, QPoint(-5, -5));
    } else if (input == QLatin1String("enabled")) {
        mouse.click(form.refresh);
    } else if (input == QLatin1String("sent")) {
        const QPoint centre = form.disabled->rect().center();
        // sendEvent() bypasses the window-system interface, and Qt marks such events as not
        // spontaneous, unlike those Mouse sends.
        QMouseEvent press(QEvent::MouseButtonPress, centre, form.disabled->mapToGlobal(centre),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, form.disabled->mapToGlobal(centre),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.disabled, &press);
        QCoreApplication::sendEvent(form.disabled, &release);
    } else {
        QWidget *window = form.disabled->window();
        const QPoint local = form.disabled->mapTo(window, form.disabled->rect().center());
        const QPoint global = form.disabled->mapToGlobal(form.disabled->rect().center());
        // Written out because Mouse sends the left button only. The 20 ms between the two stamps
        // matches Mouse::click().
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window->windowHandle(), mouse.stamp, local, global, Qt::RightButton, Qt::RightButton,
            QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window->windowHandle(), mouse.stamp + 20, local, global, Qt::NoButton, Qt::RightButton,
            QEvent::MouseButtonRelease);
    }

    QCOMPARE(session.sink.calls.size(), records);
    int dead = 0;
    // Counts emitted URLs as well as sink calls, so a dead click that was signalled but not
    // logged, or the reverse, fails the row.
    for (const QString &url : session.emittedUrls())
        dead += url.endsWith(kDead) ? 1 : 0;
    QCOMPARE(dead, records);
    if (records == 0)
        return;
    QCOMPARE(session.urls(), QStringList{kDisabled + kDead});
    int duration = -1;
    QCOMPARE(withoutTimes(session.sink.calls.first().json(), &duration),
             recordOf(kDisabled + kDead,
                      QJsonObject{{"fnTrigger", "MouseTrigger"}, {"fnControlState", "disabled"}},
                      QStringLiteral("9001")));
    QVERIFY(duration >= 0);
}

// The two rows with three presses sit on either side of one second from first press to third: gaps
// of 480 give 960 ms and a record, gaps of 520 give 1040 ms and none. On the list, steps of 3
// pixels put the fifth press 12 from the first and still count as one spot; steps of 9 put it 36
// away.
void tst_HelpersFrustration::rageClick_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("spreadPx");   // between presses on the list
    QTest::addColumn<int>("expectedPresses");   // 0: no record

    QTest::newRow("four quick clicks on a button") << "button" << 4 << 100 << 0 << 4;
    QTest::newRow("three in one second") << "button" << 3 << 480 << 0 << 3;
    QTest::newRow("three over more than a second") << "button" << 3 << 520 << 0 << 0;
    QTest::newRow("two quick clicks") << "button" << 2 << 100 << 0 << 0;
    // This row has its own input sequence in the test, so its count, gap and spread columns are
    // unused zeros.
    QTest::newRow("slow presses, then three quick ones")
        << "slow then quick" << 0 << 0 << 0 << 5;
    QTest::newRow("clicks on one spot of a list") << "list" << 5 << 150 << 3 << 5;
    QTest::newRow("clicks along a list") << "list" << 5 << 150 << 9 << 0;
    QTest::newRow("clicks on the disabled button") << "disabled" << 3 << 100 << 0 << 3;
}

void tst_HelpersFrustration::rageClick()
{
    QFETCH(QString, target);
    QFETCH(int, presses);
    QFETCH(int, gapMs);
    QFETCH(int, spreadPx);
    QFETCH(int, expectedPresses);
    // No plain click URL is listed, so the clicks themselves leave no record and the burst's is
    // the only one expected.
    HelperTestSession session({}, settingsOf({kRefresh + kRage, kList + kRage, kDisabled + kRage}));
    Form form;
    QVERIFY(form.show());
    Mouse mouse;
    QString url;
    if (target == QLatin1String("list")) {
        url = kList + kRage;
        const QPoint first = form.itemPoint(0);
        for (int i = 0; i < presses; ++i) {
            // Same spacing as Mouse::burst(), which cannot be used here because the position
            // changes with each click.
            if (i > 0)
                mouse.pause(gapMs - 20);
            mouse.click(form.list->viewport(), first + QPoint(0, i * spreadPx));
        }
    } else if (target == QLatin1String("slow then quick")) {
        // 900 ms apart twice (no three within a second), then quick: one
        // burst of five presses.
        url = kRefresh + kRage;
        mouse.burst(form.refresh, 2, 900);
        // The second click ended 20 ms after its press, so 880 more makes the next press 900 ms
        // after the last one. Presses fall at 0, 900, 1800, 1900 and 2000.
        mouse.pause(880);
        mouse.burst(form.refresh, 3, 100);
    } else {
        QPushButton *button = target == QLatin1String("disabled") ? form.disabled : form.refresh;
        url = (target == QLatin1String("disabled") ? kDisabled : kRefresh) + kRage;
        mouse.burst(button, presses, gapMs);
    }
    // A press elsewhere ends the burst.
    mouse.pause(100);
    // Ending the burst with a press lets the record be checked without a real wait. The point must
    // not be (0, 0), which Mouse would turn into the window's centre.
    mouse.click(&form.window, QPoint(2, 2));

    if (expectedPresses == 0) {
        QVERIFY2(session.sink.calls.isEmpty(), qPrintable(session.urls().join(QLatin1Char(' '))));
        for (const QString &emitted : session.emittedUrls())
            QVERIFY2(!emitted.endsWith(kRage), qPrintable(emitted));
        return;
    }
    QCOMPARE(session.urls(), QStringList{url});
    int duration = -1;
    const QJsonObject record = withoutTimes(session.sink.calls.first().json(), &duration);
    // The code is copied from the record itself, so this comparison accepts any text there but
    // still fails if the field is missing.
    QCOMPARE(record, recordOf(url, QJsonObject{{"fnTrigger", "MouseTrigger"},
                                               {"fnPressCount", expectedPresses}},
                              record.value(QStringLiteral("fncode")).toString()));
    // From the first press to the last, in event time.
    const int expectedDuration = target == QLatin1String("slow then quick")
        ? 900 + 900 + 100 + 100 : (presses - 1) * gapMs;
    QCOMPARE(duration, expectedDuration);
}

void tst_HelpersFrustration::rageClickEndsWhenThePressesStop()
{
    HelperTestSession session({kRefresh}, settingsOf({kRefresh + kRage}));
    Form form;
    QVERIFY(form.show());
    Mouse mouse;
    mouse.burst(form.refresh, 3, 100);
    // The clicks' own records come at once; the burst's once a second has
    // passed without a press.
    QCOMPARE(session.urls(), repeated(kRefresh, 3));
    // No further input is sent, so the stamp stands still and only real time can end the burst.
    // QTRY_COMPARE keeps the event loop running until the fourth record comes or its timeout
    // passes.
    QTRY_COMPARE(session.urls().size(), 4);
    QCOMPARE(session.urls().last(), kRefresh + kRage);
    QCOMPARE(withoutTimes(session.sink.calls.last().json()),
             recordOf(kRefresh + kRage,
                      QJsonObject{{"fnTrigger", "MouseTrigger"}, {"fnPressCount", 3}},
                      QStringLiteral("9001")));
    // The click records are as they always are.
    QCOMPARE(withoutTimes(session.sink.calls.first().json()),
             (QJsonObject{{"DLLVer", 4}, {"actionName", "刷新"}, {"fnTrigger", "MouseTrigger"},
                          {"UserLogCostType", kRefresh}}));
}

// Where busyMs is 120, thresholds of 60 and 5000 lie on either side of it. The options row spends
// about 800 ms in its dialog against a threshold of 400, so counting the dialog's time would
// produce a slow record.
void tst_HelpersFrustration::slowCommand_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("config");   // of the "-Slow" entry
    QTest::addColumn<int>("busyMs");
    QTest::addColumn<bool>("slow");

    QTest::newRow("past its own threshold") << "calculate" << "fncode=9101;fnSlowThreshold=60" << 120 << true;
    QTest::newRow("within its own threshold") << "calculate" << "fncode=9101;fnSlowThreshold=5000" << 120 << false;
    QTest::newRow("within the default second") << "calculate" << "fncode=9101" << 120 << false;
    QTest::newRow("a threshold that is no number keeps the default")
        << "calculate" << "fncode=9101;fnSlowThreshold=fast" << 120 << false;
    QTest::newRow("time in a modal dialog does not count")
        << "options" << "fncode=9101;fnSlowThreshold=400" << 0 << false;
}

void tst_HelpersFrustration::slowCommand()
{
    QFETCH(QString, button);
    QFETCH(QString, config);
    QFETCH(int, busyMs);
    QFETCH(bool, slow);
    const QString url = button == QLatin1String("options") ? kOptions : kCalculate;
    HelperTestSession session({url}, QJsonObject{{url + kSlow, config}});
    Form form;
    form.busyMs = busyMs;
    QVERIFY(form.show());
    Mouse mouse;
    mouse.click(button == QLatin1String("options") ? form.options : form.calculate);
    QTRY_VERIFY(!session.urls().isEmpty());

    // There is no second wait: once the command's record is seen, the slow one must already be
    // there, and after it.
    QCOMPARE(session.urls(), (slow ? QStringList{url, url + kSlow} : QStringList{url}));
    if (!slow)
        return;
    int commandDuration = -1;
    int slowDuration = -1;
    const QJsonObject command = withoutTimes(session.sink.calls.at(0).json(), &commandDuration);
    QCOMPARE(command, (QJsonObject{{"DLLVer", 4}, {"actionName", "计算"},
                                   {"fnTrigger", "MouseTrigger"}, {"UserLogCostType", url}}));
    // The command's data with the "-Slow" entry's fields and the same times.
    QCOMPARE(withoutTimes(session.sink.calls.at(1).json(), &slowDuration),
             (QJsonObject{{"DLLVer", 4}, {"actionName", "Slow"}, {"fnTrigger", "MouseTrigger"},
                          {"fncode", "9101"}, {"fnSlowThreshold", "60"}}));
    // The slot blocked for at least busyMs, so a smaller duration would mean part of the command
    // was not measured.
    QVERIFY(slowDuration >= busyMs);
    QCOMPARE(slowDuration, commandDuration);
    QCOMPARE(session.sink.calls.at(1).json().value("trigertime"),
             session.sink.calls.at(0).json().value("trigertime"));
}

// Settings that list none of the three suffixes: the same input gives
// exactly the records it gave before, and the detector stays out of the way.
void tst_HelpersFrustration::nothingNewWithoutTheirUrls()
{
    // Input that sets off all three kinds at once: a dead click, four quick presses on a button,
    // four on one list item, and a command of 1100 ms, past the default second. It returns bool
    // because QVERIFY's bare return does not compile in a lambda with a result, so the callers
    // check it.
    const auto play = [] {
        Form form;
        form.busyMs = 1100;
        if (!form.show())
            return false;
        Mouse mouse;
        mouse.click(form.disabled);
        mouse.burst(form.refresh, 4, 100);
        mouse.burst(form.list->viewport(), 4, 100, form.itemPoint(1));
        // Event time only; it sets the command's press well apart from the list burst.
        mouse.pause(1500);
        mouse.click(form.calculate);
        QTest::qWait(1200);   // long enough for a burst's end to come
        return true;
    };
    const QString doubleClicked = kFrame + QStringLiteral("--QListWidget-DoubleClicked");
    const QStringList plain{kRefresh, kCalculate, kList, doubleClicked};
    // Four clicks; a selection, then two double clicks (the same item again
    // selects nothing); one command.
    const QStringList expected = repeated(kRefresh, 4)
        + QStringList{kList, doubleClicked, doubleClicked, kCalculate};
    // Filled inside the block below because that session and its sink are gone before the second
    // session starts.
    QList<TestLogSink::Call> before;
    {
        HelperTestSession without(plain);
        QVERIFY(play());
        // Beyond the records being equal, the detector must report that it watches neither presses
        // nor deliveries when no suffix is listed.
        QVERIFY(!without.manager()->frustrationDetector().watchesPresses());
        QVERIFY(!without.manager()->frustrationDetector().watchesDeliveries());
        QCOMPARE(without.emittedUrls(), expected);
        QCOMPARE(without.urls(), expected);
        before = without.sink.calls;
    }

    // With the suffixes listed, the same records and the new ones besides.
    const QStringList added{kDisabled + kDead, kRefresh + kRage, kList + kRage, kCalculate + kSlow};
    HelperTestSession with(plain, settingsOf(added));
    QVERIFY(play());
    QStringList others = with.urls();
    for (const QString &url : added)
        QVERIFY2(others.removeAll(url) == 1, qPrintable(url));
    QCOMPARE(others, expected);
    QList<TestLogSink::Call> same;
    for (const TestLogSink::Call &call : qAsConst(with.sink.calls)) {
        if (!added.contains(call.url))
            same.append(call);
    }
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(withoutTimes(same.at(i).json()), withoutTimes(before.at(i).json()));
}

namespace {

// Deletes the service when the command's own record arrives, as a host may.
class DeletingSink : public TestLogSink
{
public:
    void writeLog(const QString &url, const QString &text) override
    {
        // The record is stored first, so the test can still count it after the service is gone.
        // The delete happens inside the service's own call into the sink, so the service must not
        // use its members once that call returns.
        TestLogSink::writeLog(url, text);
        if (url == kCalculate) {
            delete service;
            // Cleared so that the test can see the deletion happened and a repeated record would
            // not delete twice.
            service = nullptr;
        }
    }
    TRVUserActionLog *service = nullptr;
};

} // namespace

// The slow record would follow the command's; a sink that ended the capture
// with the command's record gets nothing more, and nothing is left running.
void tst_HelpersFrustration::sinkThatDeletesTheService()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The refresh button's own click URL is not listed, so the burst gives one record and the
    // expected total is two. The command's 40 ms exceed its threshold of 10, so a slow record
    // would be due if the service were still there.
    file.write(QJsonDocument(QJsonObject{{kCalculate, "fncode=1"},
                                         {kCalculate + kSlow, "fncode=2;fnSlowThreshold=10"},
                                         {kRefresh + kRage, "fncode=3"}})
                   .toJson());
    // Closing flushes the settings to disk before init() reads them.
    file.close();
    DeletingSink sink;
    sink.service = new TRVUserActionLog(&sink);
    sink.service->init(path);
    Form form;
    form.busyMs = 40;
    QVERIFY(form.show());
    Mouse mouse;
    mouse.burst(form.refresh, 3, 100);
    mouse.pause(100);
    // This press ends the burst, which puts the rage record first. The command's record follows
    // and deletes the service.
    mouse.click(form.calculate);
    QTRY_COMPARE(sink.calls.size(), 2);
    QCOMPARE(sink.calls.at(0).url, kRefresh + kRage);
    QCOMPARE(sink.calls.at(1).url, kCalculate);
    QVERIFY(sink.service == nullptr);
    // Input after the end reaches no detector.
    mouse.pause(2000);
    mouse.burst(form.refresh, 4, 100);
    // Long enough in real time for the end of a four-press burst to be reported, had anything
    // still been listening or a timer been left behind.
    QTest::qWait(1200);
    QCOMPARE(sink.calls.size(), 2);
}

// Creates the application object and runs the slots. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_HelpersFrustration)
#include "tst_helpers_frustration.moc"
