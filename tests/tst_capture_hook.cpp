// The signal hook: claimed emissions are wrapped by their helper's before and
// after steps, everything else passes through untouched.

#include "SpyCallbackState.h"
#include "CaptureTestHelper.h"
#include "TRVControlManager.h"
#include "TRVSignalDispatch.h"
#include "TRVSignalHookManager.h"

#include <QtCore/private/qobject_p.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QThread>
#include <QtTest>

namespace {

// A plain QObject with a claimable signal, for emissions from other threads.
class CaptureWorkerEmitter : public QObject
{
    Q_OBJECT
signals:
    // The int argument lets the worker thread test check that the value arrives along with the
    // call.
    void ping(int value);
};

// A callback set registered before the library's, as a debugging tool would.
QStringList foreignCalls;

// Records the sender's name with each begin, so that a comparison shows which emission was
// reported and not just that one was.
void foreignBegin(QObject *caller, int, void **)
{
    foreignCalls.append(QStringLiteral("begin:") + caller->objectName());
}

void foreignEnd(QObject *, int)
{
    foreignCalls.append(QStringLiteral("end"));
}

// The two null entries are the slot callbacks, so only signal begins and ends are recorded. Qt
// keeps the pointer it is given and does not copy the set, hence the static storage.
QSignalSpyCallbackSet foreignSet = {foreignBegin, nullptr, foreignEnd, nullptr};

} // namespace

// Every test function, and every data row, starts with a fresh manager and helper and with the
// hook installed. Tests about installing take the hook out first and put it back at the moment
// they need.
class tst_CaptureHook : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void claimedEmissionRunsBeforeAndAfterAroundSlots();
    void unwatchedSenderIsNotClaimed();
    void nestedEmissionNestsInside();
    void unclaimedSignalsKeepTheirArguments();
    void claimIsReportedWithDeclaringClassAndLocalIndex_data();
    void claimIsReportedWithDeclaringClassAndLocalIndex();
    void claimBySignatureNeedsTheDeclaringClass();
    void afterUninstallNoEmissionReachesTheLibrary();
    void workerThreadEmissionsTouchNothing();
    void previousCallbackSetIsChainedAndRestored();
    void endWithoutFrameIsIgnored();
    void senderDestroyedBySlotIsClosedLater();
    void secondInstallFails();

private:
    // Created in init and deleted in cleanup. The helper below is only set to null there, never
    // deleted on its own.
    TRVControlManager *m_manager = nullptr;
    CaptureTestHelper *m_helper = nullptr;
};

void tst_CaptureHook::init()
{
    // Only the test helper: the manager is not set up, so no fixed helpers.
    m_manager = new TRVControlManager;
    m_helper = new CaptureTestHelper(m_manager->chain());
    m_manager->addHelper(m_helper);
    QVERIFY(TRVSignalDispatch::install());
}

// The order matters: the manager goes first, then the state it left is read, then the callbacks
// are cleared. The check comes last because a failing QVERIFY returns at once and would skip the
// clearing.
void tst_CaptureHook::cleanup()
{
    delete m_manager;   // uninstalls the hook
    m_manager = nullptr;
    m_helper = nullptr;
    // Read before the next line, which clears the callbacks and would hide a set left behind.
    const bool leftActive = spyCallbacksActive();
    qt_register_signal_spy_callbacks(nullptr);   // a failed test must not leak its set
    QVERIFY(!leftActive);
}

void tst_CaptureHook::claimedEmissionRunsBeforeAndAfterAroundSlots()
{
    CaptureEmitter a(QStringLiteral("a"));
    m_helper->addWatchedWidget(&a);
    // The slot writes to the same list as the helper's steps, so one comparison proves the order
    // of all three.
    connect(&a, &CaptureEmitter::fired, this, [this](int value) {
        m_helper->events.append(QStringLiteral("slot:%1").arg(value));
    });

    emit a.fired(7);

    QCOMPARE(m_helper->events, QStringList({"before:a", "slot:7", "after:a"}));
    QCOMPARE(m_helper->claims.size(), 1);
    // A claim is recorded as a pair of the declaring meta-object and the signal's index within
    // that class. There is one entry for the whole emission, not one for each step.
    QCOMPARE(m_helper->claims.first().first, &CaptureEmitter::staticMetaObject);
    QCOMPARE(m_helper->claims.first().second, 0);
    QCOMPARE(TRVSignalDispatch::depth(), 0);
}

void tst_CaptureHook::unwatchedSenderIsNotClaimed()
{
    CaptureEmitter a(QStringLiteral("a"));
    int slotCalls = 0;
    connect(&a, &CaptureEmitter::fired, this, [&slotCalls] { ++slotCalls; });

    emit a.fired(1);

    QCOMPARE(slotCalls, 1);
    QCOMPARE(m_helper->matchCalls, 1);   // asked, declined
    QVERIFY(m_helper->events.isEmpty());
}

// Both emitters are watched and b fires from inside a's slot, so b's two steps must fall between
// a's slot and a's after step.
void tst_CaptureHook::nestedEmissionNestsInside()
{
    CaptureEmitter a(QStringLiteral("a"));
    CaptureEmitter b(QStringLiteral("b"));
    m_helper->addWatchedWidget(&a);
    m_helper->addWatchedWidget(&b);
    connect(&a, &CaptureEmitter::fired, this, [&] {
        m_helper->events.append(QStringLiteral("slot:a"));
        // Same sender as the open claimed emission but another signal: its end must not be taken
        // for the end of a.fired, or "after:a" would appear before "before:b".
        emit a.other(QStringLiteral("unclaimed in between"), 0);
        emit b.fired(2);
    });
    connect(&b, &CaptureEmitter::fired, this, [this] { m_helper->events.append(QStringLiteral("slot:b")); });

    emit a.fired(1);

    QCOMPARE(m_helper->events,
             QStringList({"before:a", "slot:a", "before:b", "slot:b", "after:b", "after:a"}));
    QCOMPARE(TRVSignalDispatch::depth(), 0);
}

void tst_CaptureHook::unclaimedSignalsKeepTheirArguments()
{
    CaptureEmitter a(QStringLiteral("a"));
    m_helper->addWatchedWidget(&a);
    // QSignalSpy listens through an ordinary connection, not through the callback set the hook
    // uses, so it sees what a real receiver would get.
    QSignalSpy other(&a, &CaptureEmitter::other);
    QSignalSpy renamed(&a, &QObject::objectNameChanged);
    int firedValue = 0;
    connect(&a, &CaptureEmitter::fired, this, [&firedValue](int value) { firedValue = value; });

    emit a.other(QStringLiteral("text"), 42);
    // The sender is watched, but objectNameChanged is not claimed and so leaves no events. The new
    // name does show up in the labels of the later fired emission.
    a.setObjectName(QStringLiteral("renamed"));
    emit a.fired(-5);   // claimed: its argument reaches the slot unchanged too

    QCOMPARE(other.size(), 1);
    QCOMPARE(other.first().at(0).toString(), QStringLiteral("text"));
    QCOMPARE(other.first().at(1).toInt(), 42);
    QCOMPARE(renamed.size(), 1);
    QCOMPARE(renamed.first().at(0).toString(), QStringLiteral("renamed"));
    QCOMPARE(firedValue, -5);
    QCOMPARE(m_helper->events, QStringList({"before:renamed", "after:renamed"}));
}

void tst_CaptureHook::claimIsReportedWithDeclaringClassAndLocalIndex_data()
{
    QTest::addColumn<QString>("emission");
    QTest::addColumn<QString>("declaringClass");
    // Signatures are in Qt's normalized form, without const references or spaces, because they are
    // compared with methodSignature().
    QTest::addColumn<QByteArray>("signature");

    // The local index is the running Qt's: QAction::triggered(bool) is 1 in
    // Qt 5 and 4 in Qt 6.
    QTest::newRow("button click") << "click" << "QAbstractButton" << QByteArray("clicked(bool)");
    QTest::newRow("dialog accept") << "accept" << "QDialog" << QByteArray("accepted()");
    QTest::newRow("selection current") << "current" << "QItemSelectionModel"
                                       << QByteArray("currentChanged(QModelIndex,QModelIndex)");
    QTest::newRow("action trigger") << "trigger" << "QAction" << QByteArray("triggered(bool)");
    // The sender is a CaptureSubEmitter, yet the claim must name CaptureEmitter, the class that
    // declares the signal.
    QTest::newRow("inherited test signal") << "subclass" << "CaptureEmitter" << QByteArray("fired(int)");
}

// All the signals are claimed and all the objects watched in every row, so a single recorded claim
// also shows that nothing else was claimed along the way.
void tst_CaptureHook::claimIsReportedWithDeclaringClassAndLocalIndex()
{
    QFETCH(QString, emission);
    QFETCH(QString, declaringClass);
    QFETCH(QByteArray, signature);

    m_helper->claimSignal(&QAbstractButton::staticMetaObject, "clicked(bool)");
    m_helper->claimSignal(&QDialog::staticMetaObject, "accepted()");
    m_helper->claimSignal(&QItemSelectionModel::staticMetaObject, "currentChanged(QModelIndex,QModelIndex)");
    m_helper->claimSignal(&QAction::staticMetaObject, "triggered(bool)");

    QPushButton button(QStringLiteral("OK"));
    QDialog dialog;
    QStandardItemModel model(2, 1);
    QItemSelectionModel selection(&model);
    QAction action(QStringLiteral("act"), nullptr);
    CaptureSubEmitter sub(QStringLiteral("sub"));
    for (QObject *obj : {static_cast<QObject *>(&button), static_cast<QObject *>(&dialog),
                         static_cast<QObject *>(&selection), static_cast<QObject *>(&action),
                         static_cast<QObject *>(&sub)})
        m_helper->addWatchedWidget(obj);

    // These calls may emit more than the signal under test: click() also sends pressed and
    // released, which are not claimed. NoUpdate moves the current index from invalid to row 1
    // without selecting anything.
    if (emission == QLatin1String("click"))
        button.click();
    else if (emission == QLatin1String("accept"))
        dialog.accept();
    else if (emission == QLatin1String("current"))
        selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::NoUpdate);
    else if (emission == QLatin1String("trigger"))
        action.trigger();
    else
        emit sub.fired(3);

    QCOMPARE(m_helper->claims.size(), 1);
    const QMetaObject *declaring = m_helper->claims.first().first;
    QCOMPARE(QString::fromLatin1(declaring->className()), declaringClass);
    const int localIndex = m_helper->claims.first().second;
    // Turns the local index back into a method. This works because moc lists a class's signals
    // before its other methods; for fired, local index 0 is the method at methodOffset() + 0.
    QCOMPARE(declaring->method(declaring->methodOffset() + localIndex).methodSignature(), signature);
}

void tst_CaptureHook::claimBySignatureNeedsTheDeclaringClass()
{
    // clicked(bool) belongs to QAbstractButton; QPushButton's numbering has no
    // local index for it, so the claim is refused with a message.
    QTest::ignoreMessage(QtWarningMsg, "TRVUserLogError:no signal clicked(bool) declared by QPushButton");
    const int before = m_helper->claimedSignals().size();
    m_helper->claimSignal(&QPushButton::staticMetaObject, "clicked(bool)");
    QCOMPARE(m_helper->claimedSignals().size(), before);

    m_helper->claimSignal(&QAbstractButton::staticMetaObject, "clicked(bool)");
    QCOMPARE(m_helper->claimedSignals().last(), TRVSignalId(&QAbstractButton::staticMetaObject, 2));
}

void tst_CaptureHook::afterUninstallNoEmissionReachesTheLibrary()
{
    CaptureEmitter a(QStringLiteral("a"));
    m_helper->addWatchedWidget(&a);
    int slotCalls = 0;
    connect(&a, &CaptureEmitter::fired, this, [&slotCalls] { ++slotCalls; });

    TRVSignalHookManager::instance().uninstallAll();
    QVERIFY(!TRVSignalHookManager::instance().isInstalled());
    emit a.fired(1);

    QCOMPARE(slotCalls, 1);
    // Zero, where an unwatched sender gives 1: with the hook out, the helper is not even asked.
    QCOMPARE(m_helper->matchCalls, 0);
    QVERIFY(m_helper->events.isEmpty());
    QVERIFY(!spyCallbacksActive());

    // And it can be installed again in the same process.
    QVERIFY(TRVSignalDispatch::install());
    emit a.fired(2);
    // The events come from the second emission only; the first, made while the hook was out, added
    // none.
    QCOMPARE(m_helper->events, QStringList({"before:a", "after:a"}));
}

void tst_CaptureHook::workerThreadEmissionsTouchNothing()
{
    m_helper->claimSignal(&CaptureWorkerEmitter::staticMetaObject, "ping(int)");
    CaptureWorkerEmitter emitter;
    emitter.setObjectName(QStringLiteral("worker"));
    m_helper->addWatchedWidget(&emitter);

    int received = 0;
    QThread *slotThread = nullptr;
    // The direct connection makes the slot run on the emitting thread. An automatic one would
    // queue the call for the emitter's own thread, and nothing would have been received when the
    // checks run.
    connect(&emitter, &CaptureWorkerEmitter::ping, &emitter, [&](int value) {
        received = value;
        slotThread = QThread::currentThread();
    }, Qt::DirectConnection);

    QThread *worker = QThread::create([&emitter] { emit emitter.ping(9); });
    worker->start();
    // Waiting for the thread to finish also orders its writes to received and slotThread before
    // the reads below.
    QVERIFY(worker->wait(5000));

    QCOMPARE(received, 9);
    QCOMPARE(slotThread, worker);
    QCOMPARE(m_helper->matchCalls, 0);
    QVERIFY(m_helper->events.isEmpty());
    QCOMPARE(TRVSignalDispatch::depth(), 0);
    delete worker;

    // The same emission on the GUI thread is claimed.
    emit emitter.ping(1);
    QCOMPARE(m_helper->events, QStringList({"before:worker", "after:worker"}));
}

void tst_CaptureHook::previousCallbackSetIsChainedAndRestored()
{
    // init has already installed the hook. It has to come out so that the next install finds the
    // foreign set in place.
    TRVSignalHookManager::instance().uninstallAll();
    foreignCalls.clear();
    qt_register_signal_spy_callbacks(&foreignSet);
    QVERIFY(TRVSignalDispatch::install());

    CaptureEmitter a(QStringLiteral("a"));
    m_helper->addWatchedWidget(&a);
    connect(&a, &CaptureEmitter::fired, this, [this] { m_helper->events.append(QStringLiteral("slot")); });
    // Creating and naming the emitter can emit signals too, and the foreign set would have
    // recorded them.
    foreignCalls.clear();
    emit a.fired(1);

    QCOMPARE(foreignCalls, QStringList({"begin:a", "end"}));
    QCOMPARE(m_helper->events, QStringList({"before:a", "slot", "after:a"}));

    TRVSignalHookManager::instance().uninstallAll();
    // The very same pointer must be back, not merely a set with equal callbacks.
    QCOMPARE(qt_signal_spy_callback_set.loadRelaxed(), &foreignSet);
    emit a.fired(2);
    // Two entries from each emission: the foreign set got a begin and an end both while chained
    // and after it was restored.
    QCOMPARE(foreignCalls.size(), 4);
    QCOMPARE(m_helper->events.size(), 4);   // only the slot ran again

    // Without this, cleanup would find callbacks still active and fail the test.
    qt_register_signal_spy_callbacks(nullptr);
}

// The emission of a began before the hook was installed, so it has no frame. Only b's steps may be
// recorded, and the depth must come back to 0 rather than go below it.
void tst_CaptureHook::endWithoutFrameIsIgnored()
{
    TRVSignalHookManager::instance().uninstallAll();
    CaptureEmitter a(QStringLiteral("a"));
    CaptureEmitter b(QStringLiteral("b"));
    m_helper->addWatchedWidget(&a);
    m_helper->addWatchedWidget(&b);
    // The hook goes in while a's emission runs: its end arrives without a frame.
    connect(&a, &CaptureEmitter::fired, this, [&] {
        // A failing QVERIFY leaves only this lambda. b is then never emitted, so the comparison of
        // events below fails as well.
        QVERIFY(TRVSignalDispatch::install());
        emit b.fired(1);
    });

    emit a.fired(1);

    QCOMPARE(m_helper->events, QStringList({"before:b", "after:b"}));
    QCOMPARE(TRVSignalDispatch::depth(), 0);
}

void tst_CaptureHook::senderDestroyedBySlotIsClosedLater()
{
    // Qt sends no end for an emission whose slots destroyed the sender. The
    // frame is closed by the enclosing emission's end, or else by the next
    // emission at the same depth, with a null sender.
    auto *a = new CaptureEmitter(QStringLiteral("a"));
    CaptureEmitter outer(QStringLiteral("outer"));
    CaptureEmitter next(QStringLiteral("next"));
    m_helper->addWatchedWidget(a);
    m_helper->addWatchedWidget(&outer);
    connect(a, &CaptureEmitter::fired, this, [a] { delete a; });
    connect(&outer, &CaptureEmitter::fired, this, [&] {
        auto *inner = new CaptureEmitter(QStringLiteral("inner"));
        m_helper->addWatchedWidget(inner);
        connect(inner, &CaptureEmitter::fired, this, [inner] { delete inner; });
        emit inner->fired(0);
    });

    // Two levels are open when inner is deleted. The end of outer closes inner's frame first and
    // then its own, which gives "after:inner" before "after:outer".
    emit outer.fired(0);
    QCOMPARE(m_helper->events, QStringList({"before:outer", "before:inner", "after:inner", "after:outer"}));
    // The destroyed sender is passed as null, while the living outer is passed as itself.
    QCOMPARE(m_helper->afterSenders, QList<QObject *>({nullptr, &outer}));
    QCOMPARE(TRVSignalDispatch::depth(), 0);

    m_helper->events.clear();
    emit a->fired(0);
    QCOMPARE(m_helper->events, QStringList({"before:a"}));
    // No emission encloses this one, so its frame is still open after emit has returned.
    QCOMPARE(TRVSignalDispatch::depth(), 1);
    emit next.fired(0);   // unwatched: only closes what is over
    QCOMPARE(m_helper->events, QStringList({"before:a", "after:a"}));
    QCOMPARE(TRVSignalDispatch::depth(), 0);
}

void tst_CaptureHook::secondInstallFails()
{
    QTest::ignoreMessage(QtWarningMsg, "TRVUserLogError:hook 函数失败");
    QVERIFY(!TRVSignalDispatch::install());
    QVERIFY(TRVSignalHookManager::instance().isInstalled());
    QVERIFY(TRVSignalHookManager::instance().ready());
}

// The button and the dialog need a QApplication, which this macro creates in a build with Qt
// Widgets.
QTEST_MAIN(tst_CaptureHook)
#include "tst_capture_hook.moc"
