// A callback set registered over the library's cannot be removed without
// breaking its owner: the library's own part must still go quiet.

#include "CaptureTestHelper.h"
#include "TRVControlManager.h"
#include "TRVSignalDispatch.h"
#include "TRVSignalHookManager.h"

#include <QtCore/private/qobject_p.h>

#include <QtTest>

namespace {

int foreignBegins = 0;

void foreignBegin(QObject *, int, void **)
{
    ++foreignBegins;
}

QSignalSpyCallbackSet foreignSet = {foreignBegin, nullptr, nullptr, nullptr};

} // namespace

class tst_CaptureHookFailure : public QObject
{
    Q_OBJECT

private slots:
    void setOverOursLeavesOursInert();
};

void tst_CaptureHookFailure::setOverOursLeavesOursInert()
{
    auto *manager = new TRVControlManager;
    auto *helper = new CaptureTestHelper(manager->chain());
    manager->addHelper(helper);
    CaptureEmitter a(QStringLiteral("a"));
    helper->addWatchedWidget(&a);
    QVERIFY(TRVSignalDispatch::install());

    qt_register_signal_spy_callbacks(&foreignSet);
    QTest::ignoreMessage(QtWarningMsg, "TRVUserLogError:hook 卸载失败");
    TRVSignalHookManager::instance().uninstallAll();

    QCOMPARE(qt_signal_spy_callback_set.loadRelaxed(), &foreignSet);
    emit a.fired(1);
    QCOMPARE(foreignBegins, 1);
    QCOMPARE(helper->matchCalls, 0);

    // Ours may still be reached through the foreign set: it is never re-armed.
    QTest::ignoreMessage(QtWarningMsg, "TRVUserLogError:hook 函数失败");
    QVERIFY(!TRVSignalDispatch::install());

    qt_register_signal_spy_callbacks(nullptr);
    delete manager;
}

QTEST_MAIN(tst_CaptureHookFailure)
#include "tst_capture_hookfailure.moc"
