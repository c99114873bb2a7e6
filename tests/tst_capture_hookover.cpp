// A callback set registered over the library's, by a tool that calls
// through to the callbacks it found in the library's set. The library's
// handlers are registered with Qt directly when nothing was there before, so
// such a tool holds their addresses: after uninstallAll they must do nothing.
// One suite of its own, because the hook manager can never be installed
// again in a process where its set was covered.

#include "CaptureTestHelper.h"
#include "TRVControlManager.h"
#include "TRVSignalDispatch.h"
#include "TRVSignalHookManager.h"

#include <QtCore/private/qobject_p.h>

#include <QtTest>

namespace {

QSignalSpyCallbackSet::BeginCallback coveredBegin = nullptr;
QSignalSpyCallbackSet::EndCallback coveredEnd = nullptr;
int overCalls = 0;

void overBegin(QObject *caller, int signalIndex, void **argv)
{
    ++overCalls;
    if (coveredBegin)
        coveredBegin(caller, signalIndex, argv);
}

void overEnd(QObject *caller, int signalIndex)
{
    if (coveredEnd)
        coveredEnd(caller, signalIndex);
}

QSignalSpyCallbackSet overSet = {overBegin, nullptr, overEnd, nullptr};

} // namespace

class tst_CaptureHookOver : public QObject
{
    Q_OBJECT

private slots:
    void coveredHandlersStopAtUninstall();
};

void tst_CaptureHookOver::coveredHandlersStopAtUninstall()
{
    auto *manager = new TRVControlManager;
    auto *helper = new CaptureTestHelper(manager->chain());
    manager->addHelper(helper);
    QVERIFY(TRVSignalDispatch::install());
    CaptureEmitter emitter(QStringLiteral("e"));
    helper->addWatchedWidget(&emitter);

    const QSignalSpyCallbackSet *ours = qt_signal_spy_callback_set.loadAcquire();
    QVERIFY(ours);
    coveredBegin = ours->signal_begin_callback;
    coveredEnd = ours->signal_end_callback;
    qt_register_signal_spy_callbacks(&overSet);

    emit emitter.fired(1);
    QCOMPARE(helper->events, QStringList({"before:e", "after:e"}));

    QTest::ignoreMessage(QtWarningMsg, "TRVUserLogError:hook 卸载失败");
    TRVSignalHookManager::instance().uninstallAll();
    QCOMPARE(qt_signal_spy_callback_set.loadAcquire(), &overSet);
    const int callsBefore = overCalls;
    emit emitter.fired(2);
    QCOMPARE(overCalls, callsBefore + 1);   // the tool still calls through
    QCOMPARE(helper->events.size(), 2);      // and the library does nothing
    QCOMPARE(TRVSignalDispatch::depth(), 0);

    // The manager and its helpers go while the tool keeps calling through.
    delete manager;
    emit emitter.fired(3);
    QCOMPARE(TRVSignalDispatch::depth(), 0);
    qt_register_signal_spy_callbacks(nullptr);
}

QTEST_MAIN(tst_CaptureHookOver)
#include "tst_capture_hookover.moc"
