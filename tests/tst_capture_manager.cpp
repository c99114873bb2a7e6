// The control manager: set-up and teardown, the application event filter,
// the current work window and function object, and the modal rule.

#include "SpyCallbackState.h"
#include "CaptureTestHelper.h"
#include "ITRVUserLogFunction.h"
#include "TRVControlHelperList.h"
#include "TRVControlManager.h"
#include "TRVSignalHookManager.h"
#include "TRVUserActionLog.h"
#include "TRVUserLogDataManager.h"
#include "TestFunctionWindow.h"
#include "TestLogSink.h"
#include "TestWorkWindow.h"

#include <QtCore/private/qobject_p.h>

#include <QProgressBar>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QtTest>

namespace {

// A work window that tells how many connections its destroyed() has.
class CountingWorkWindow : public TestWorkWindow
{
public:
    using TestWorkWindow::TestWorkWindow;
    // receivers() is protected, hence the subclass. It counts every connection to the signal,
    // whoever made it, so the tests compare with a count taken beforehand. The class has no
    // Q_OBJECT and therefore still reports TestWorkWindow as its class name.
    int destroyedReceivers() const { return receivers(SIGNAL(destroyed(QObject*))); }
};

// A window that is both a work window and a function window.
class DualWindow : public QWidget, public ITRVUserActionCurWid, public ITRVUserLogFunction
{
    Q_OBJECT
public:
    QString framePath() override { return QStringLiteral("Dual"); }
    // The key lets a test see that the cached data came through the work window interface.
    QJsonObject windowData() override { return QJsonObject{{"dual", true}}; }
    QJsonObject functionData() override { return QJsonObject(); }
    QString functionName() override { return QStringLiteral("DualFunction"); }
};

// Qt offers no public list of installed event filters, so this reads the application's private
// data. That data is absent until something needs it, and an entry can be null once its filter is
// gone, so both cases are checked.
int managerFiltersOnApplication()
{
    int count = 0;
    QObjectPrivate *app = QObjectPrivate::get(QCoreApplication::instance());
    if (!app->extraData)
        return 0;
    for (const QPointer<QObject> &filter : qAsConst(app->extraData->eventFilters)) {
        if (filter && qobject_cast<TRVControlManager *>(filter.data()))
            ++count;
    }
    return count;
}

void send(TRVControlManager &manager, QObject *obj, int type)
{
    // A widget's mouse events are QMouseEvents, as Qt's own widget code
    // takes them to be.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        QMouseEvent event(static_cast<QEvent::Type>(type), QPointF(1, 1), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QVERIFY(!manager.eventFilter(obj, &event));
        return;
    }
    QEvent event(static_cast<QEvent::Type>(type));
    QVERIFY(!manager.eventFilter(obj, &event));
}

} // namespace

// Most tests build a manager of their own and feed it events through send(), without showing a
// window. The hook, the helper list and the application filter are shared by the whole process, so
// the tests that install them also check that they are gone again.
class tst_CaptureManager : public QObject
{
    Q_OBJECT

private slots:
    void setUpAndTeardown();
    void containerList();
    void showAndHideWatchWidgets();
    void everyEventReachesTheHelpers();
    void showOrActivateMakesTheCurrentWorkWindow();
    void activatingTheSameWindowTwiceConnectsOnce();
    void windowWithBothInterfacesIsOnlyTheWorkWindow();
    void activateMakesTheFunctionObject();
    void workWindowEvents();
    void destroyedWindowsAreForgotten();
    void modalShow_data();
    void modalShow();
    void serviceInitInstallsHookAndFilter();

private:
    QString writeSettings(QTemporaryDir &dir, const QJsonObject &settings);
};

void tst_CaptureManager::setUpAndTeardown()
{
    auto *manager = new TRVControlManager;
    QVERIFY(manager->setUp());
    QVERIFY(TRVSignalHookManager::instance().isInstalled());
    QVERIFY(spyCallbacksActive());
    QCOMPARE(managerFiltersOnApplication(), 1);
    QCOMPARE(TRVControlHelperList::helpers(), manager->helpers());
    for (TRVUserLogBaseControlHelper *helper : manager->helpers())
        QCOMPARE(helper->chain(), manager->chain());

    delete manager;

    QVERIFY(!TRVSignalHookManager::instance().isInstalled());
    QVERIFY(!spyCallbacksActive());
    QCOMPARE(managerFiltersOnApplication(), 0);
    QVERIFY(TRVControlHelperList::helpers().isEmpty());
}

void tst_CaptureManager::containerList()
{
    TRVControlManager manager;
    manager.setUp();
    const QStringList names = {
        "TRVNewJobWizardForm", "TRVCustomNewBidWizardForm", "TRVNewProjWizardFrame", "Qtitan::RibbonBar",
        "Qtitan::RibbonStatusBar", "TRVUnifiedQssDockTreeWidget", "TRVSaveFileDialog", "TRVQssDockTreeWidget",
        "TRVOptionDialog", "TRVQueryForm", "HZNJobSelectFromTRVDlg", "HZNPeriodSelectDlg",
        "TRVOpenFileDialog", "TRVStandardBQNewGuideForm", "TRVStandardBQWorkSpaceFrame",
        "TRVStandardBQApplyResultForm", "TRVGrosssRateCostRatiosGridFrame", "TRVCostRatiosGridFrame"};
    const QList<TRVContainerEntry> &list = manager.chain()->containerList();
    QCOMPARE(list.size(), 18);
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(list.at(i).second, names.at(i));
        QCOMPARE(list.at(i).first, i < 12 ? QLatin1Char('|') + names.at(i) + QLatin1Char('|') : names.at(i));
    }
}

void tst_CaptureManager::showAndHideWatchWidgets()
{
    TRVControlManager manager;
    auto *helper = new CaptureTestHelper(manager.chain());
    manager.addHelper(helper);
    CaptureEmitter emitter;
    QWidget other;

    send(manager, &emitter, QEvent::Show);
    send(manager, &other, QEvent::Show);
    send(manager, &emitter, QEvent::Show);   // watched once
    QCOMPARE(helper->watchedWidgets(), QList<QObject *>{&emitter});

    send(manager, &emitter, QEvent::Hide);
    QVERIFY(helper->watchedWidgets().isEmpty());
}

void tst_CaptureManager::everyEventReachesTheHelpers()
{
    TRVControlManager manager;
    auto *helper = new CaptureTestHelper(manager.chain());
    manager.addHelper(helper);
    QWidget widget;
    for (int type : {int(QEvent::MouseButtonRelease), 1234, 9000, 9001, int(QEvent::Show),
                     int(QEvent::WindowActivate)})
        send(manager, &widget, type);
    for (int type : {int(QEvent::MouseButtonRelease), 1234, 9000, 9001, int(QEvent::Show),
                     int(QEvent::WindowActivate)})
        QCOMPARE(helper->appEvents.value(type), 1);
}

void tst_CaptureManager::showOrActivateMakesTheCurrentWorkWindow()
{
    TRVControlManager manager;
    TestWorkWindow first(QStringLiteral("Job|A"), QJsonObject{{"w", 1}});
    TestWorkWindow second(QStringLiteral("Job|B"), QJsonObject{{"w", 2}});
    QWidget plain;

    send(manager, &first, QEvent::Show);
    QCOMPARE(manager.chain()->currentWorkWindow(), &first);
    QCOMPARE(manager.chain()->currentWindowData(), QJsonObject({{"w", 1}}));

    send(manager, &second, QEvent::WindowActivate);
    QCOMPARE(manager.chain()->currentWorkWindow(), &second);
    QCOMPARE(manager.chain()->currentWindowData(), QJsonObject({{"w", 2}}));

    send(manager, &plain, QEvent::Show);
    send(manager, &plain, QEvent::WindowActivate);
    QCOMPARE(manager.chain()->currentWorkWindow(), &second);
}

void tst_CaptureManager::activatingTheSameWindowTwiceConnectsOnce()
{
    TRVControlManager manager;
    CountingWorkWindow window(QStringLiteral("Job"), QJsonObject{{"w", 1}});
    const int before = window.destroyedReceivers();

    send(manager, &window, QEvent::WindowActivate);
    window.setWindowData(QJsonObject{{"w", 2}});
    send(manager, &window, QEvent::WindowActivate);

    QCOMPARE(window.destroyedReceivers(), before + 1);
    QCOMPARE(window.dataReads(), 2);
    QCOMPARE(manager.chain()->currentWindowData(), QJsonObject({{"w", 2}}));

    // Another window takes over: the first one's connection goes.
    TestWorkWindow next(QStringLiteral("Next"));
    send(manager, &next, QEvent::WindowActivate);
    QCOMPARE(window.destroyedReceivers(), before);
}

void tst_CaptureManager::windowWithBothInterfacesIsOnlyTheWorkWindow()
{
    TRVControlManager manager;
    DualWindow dual;
    send(manager, &dual, QEvent::WindowActivate);
    QCOMPARE(manager.chain()->currentWorkWindow(), static_cast<ITRVUserActionCurWid *>(&dual));
    QCOMPARE(manager.chain()->functionObject(), nullptr);
    QCOMPARE(manager.chain()->currentWindowData(), QJsonObject({{"dual", true}}));
}

void tst_CaptureManager::activateMakesTheFunctionObject()
{
    TRVControlManager manager;
    TestWorkWindow work(QStringLiteral("Job"));
    TestFunctionWindow function(QStringLiteral("BatchReplace"));
    send(manager, &work, QEvent::WindowActivate);

    send(manager, &function, QEvent::WindowActivate);
    QCOMPARE(manager.chain()->functionObject(), static_cast<ITRVUserLogFunction *>(&function));
    QCOMPARE(manager.chain()->currentWorkWindow(), &work);
    send(manager, &function, QEvent::Show);   // Show never sets it, nor changes it
    QCOMPARE(manager.chain()->functionObject(), static_cast<ITRVUserLogFunction *>(&function));
    QCOMPARE(function.dataReads(), 0);        // its data is not cached
}

void tst_CaptureManager::workWindowEvents()
{
    TRVControlManager manager;
    CountingWorkWindow window(QStringLiteral("Job"), QJsonObject{{"w", 1}});
    TestWorkWindow other(QStringLiteral("Other"));
    const int before = window.destroyedReceivers();
    send(manager, &window, QEvent::WindowActivate);

    window.setWindowData(QJsonObject{{"w", 2}});
    send(manager, &other, 9001);              // any object: the current window is read
    QCOMPARE(manager.chain()->currentWindowData(), QJsonObject({{"w", 2}}));

    send(manager, &other, 9000);              // not the current window
    QCOMPARE(manager.chain()->currentWorkWindow(), &window);

    send(manager, &window, 9000);
    QCOMPARE(manager.chain()->currentWorkWindow(), nullptr);
    QCOMPARE(window.destroyedReceivers(), before);
    QCOMPARE(manager.chain()->currentWindowData(), QJsonObject({{"w", 2}}));   // stays

    window.setWindowData(QJsonObject{{"w", 3}});
    send(manager, &window, 9001);             // no current window: nothing read
    QCOMPARE(manager.chain()->currentWindowData(), QJsonObject({{"w", 2}}));
    QCOMPARE(manager.chain()->controlLocation(&window, QStringLiteral("x")), QStringLiteral("--TestWorkWindow-x"));
}

void tst_CaptureManager::destroyedWindowsAreForgotten()
{
    TRVControlManager manager;
    auto *window = new TestWorkWindow(QStringLiteral("Job"), QJsonObject{{"w", 1}});
    auto *function = new TestFunctionWindow(QStringLiteral("F"));
    send(manager, window, QEvent::WindowActivate);
    send(manager, function, QEvent::WindowActivate);

    delete window;
    delete function;

    QCOMPARE(manager.chain()->currentWorkWindow(), nullptr);
    QCOMPARE(manager.chain()->functionObject(), nullptr);
    QCOMPARE(manager.chain()->currentWindowData(), QJsonObject({{"w", 1}}));
    QJsonObject json;
    manager.chain()->dispatchLogData(QStringLiteral("any"), json);   // no function object: untouched
    QVERIFY(json.isEmpty());
}

// A modal window ends the open records unless it is tiny or shows progress. The column "ends"
// tells which outcome a row expects.
void tst_CaptureManager::modalShow_data()
{
    QTest::addColumn<int>("modality");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("progress");   // "", "inside" or "itself"
    QTest::addColumn<bool>("ends");

    QTest::newRow("modal") << int(Qt::ApplicationModal) << QSize(300, 200) << "" << true;
    // The limit is on the area: 10 by 10 gives 100 square pixels and counts, while 33 by 3 in the
    // next row gives 99 and does not.
    QTest::newRow("modal 10 by 10") << int(Qt::ApplicationModal) << QSize(10, 10) << "" << true;
    QTest::newRow("modal 99 square pixels") << int(Qt::WindowModal) << QSize(33, 3) << "" << false;
    QTest::newRow("progress bar deep inside") << int(Qt::ApplicationModal) << QSize(300, 200) << "inside" << false;
    QTest::newRow("modal progress bar") << int(Qt::ApplicationModal) << QSize(300, 200) << "itself" << false;
    QTest::newRow("non-modal") << int(Qt::NonModal) << QSize(300, 200) << "" << false;
}

void tst_CaptureManager::modalShow()
{
    QFETCH(int, modality);
    QFETCH(QSize, size);
    QFETCH(QString, progress);
    QFETCH(bool, ends);

    TRVControlManager manager;
    auto *helper = new CaptureTestHelper(manager.chain());
    manager.addHelper(helper);
    CaptureEmitter control(QStringLiteral("c"));
    helper->addWatchedWidget(&control);

    // An open record, and a finished nested record waiting in the level
    // above the chain's top.
    helper->setTrigger(&control, QStringLiteral("MouseTrigger"));
    bool recorded = false;
    helper->dataManagers().first()->beginAction(&control, &recorded, QVariant());
    QVERIFY(recorded);
    manager.chain()->pushStep(QStringLiteral("nested"));
    TRVUserLogRecord nested;
    nested.endTime = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    manager.chain()->queueAction(nested);
    manager.chain()->popStep(QStringLiteral("nested"));

    QScopedPointer<QWidget> window(progress == QLatin1String("itself")
                                       ? static_cast<QWidget *>(new QProgressBar)
                                       : new CountingWorkWindow(QStringLiteral("Modal")));
    if (progress == QLatin1String("inside"))
        new QProgressBar(new QWidget(new QWidget(window.data())));
    window->setWindowModality(Qt::WindowModality(modality));
    window->resize(size);
    const QDateTime shown = QDateTime::currentDateTime();
    if (ends)
        QTest::ignoreMessage(QtDebugMsg, "doOverCurUserLog --CaptureEmitter-c");
    send(manager, window.data(), QEvent::Show);

    const TRVUserLogRecord &open = helper->dataManagers().first()->records().last();
    QCOMPARE(open.endFixed, ends);
    const TRVUserLogRecord &waiting = manager.chain()->pendingRecords().value(1).first();
    if (ends) {
        QVERIFY(open.endTime >= shown);
        QVERIFY(waiting.endTime >= shown);
    } else {
        QCOMPARE(waiting.endTime, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    }
    // A skipped modal window does not become the work window; a real one does.
    const bool isWorkWindow = progress != QLatin1String("itself");
    QCOMPARE(manager.chain()->currentWorkWindow() != nullptr, isWorkWindow && (ends || modality == Qt::NonModal));
}

// Returns an empty path if the file cannot be opened, which the caller must check. The file is
// closed on return, so the contents are on disk before the service reads them.
QString tst_CaptureManager::writeSettings(QTemporaryDir &dir, const QJsonObject &settings)
{
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QJsonDocument(settings).toJson());
    return path;
}

void tst_CaptureManager::serviceInitInstallsHookAndFilter()
{
    QTemporaryDir dir;
    const QString settings = writeSettings(dir, QJsonObject{{"CaptureAction", "k=v"},
                                                            {"Work|Test-CaptureTestForm-step", "s=1"}});
    QVERIFY(!settings.isEmpty());
    TestLogSink sink;
    auto *service = new TRVUserActionLog(&sink);
    ITRVUserActionLogService *api = service;
    api->init(settings);

    QVERIFY(service->controlManager());
    QVERIFY(TRVSignalHookManager::instance().isInstalled());
    QCOMPARE(managerFiltersOnApplication(), 1);

    // The filter sees a real activation; the window data reaches every record,
    // reported by the host or captured.
    TestWorkWindow window(QStringLiteral("Work|Test"), QJsonObject{{"winKey", "winValue"}});
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(service->controlManager()->chain()->currentWorkWindow(), &window);

    QJsonObject data;
    api->recordAction(QDateTime::currentDateTime(), QDateTime::currentDateTime(),
                      QStringLiteral("CaptureAction"), data);
    TRVControlManager *manager = service->controlManager();
    manager->chain()->pushStep(QStringLiteral("Work|Test-CaptureTestForm-step"));
    TRVUserLogRecord record;
    record.beginTime = QDateTime::currentDateTime();
    record.endTime = record.beginTime;
    manager->chain()->queueAction(record);
    manager->chain()->popStep(QStringLiteral("Work|Test-CaptureTestForm-step"));

    QCOMPARE(sink.calls.size(), 2);
    for (const TestLogSink::Call &call : qAsConst(sink.calls))
        QCOMPARE(call.json().value(QStringLiteral("winKey")).toString(), QStringLiteral("winValue"));
    QCOMPARE(sink.calls.at(1).url, QStringLiteral("Work|Test-CaptureTestForm-step"));

    delete api;
    QVERIFY(!TRVSignalHookManager::instance().isInstalled());
    QVERIFY(!spyCallbacksActive());
    QCOMPARE(managerFiltersOnApplication(), 0);
    QVERIFY(TRVControlHelperList::helpers().isEmpty());
}

QTEST_MAIN(tst_CaptureManager)
#include "tst_capture_manager.moc"
