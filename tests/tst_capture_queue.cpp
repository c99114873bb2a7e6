// The operation chain on its own, without a control manager: steps pushed
// and popped, records held back by level and delivered innermost first with
// consistent end times.

#include "TRVOperationChain.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Drives a TRVControlManager by hand through pushStep, queueAction and popStep, with a QSignalSpy
// catching what it sends, so no widget or real input is needed. Each queueing test pushes a step,
// queues that step's record and then pops it, innermost step first. A nested record waits for its
// parent's pop, because its end time may be taken from the parent's return; an outermost record
// goes out on its own pop. The remaining tests call closeBurst directly and check how a mismatched
// pop or a record without a step is handled.
const QDateTime base = QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0, 0));

// All times are millisecond offsets from base, and a negative offset lies before it: triggerMs -3
// means the input came 3 ms before base. Distinct end and return offsets let a test tell which of
// the two a delivery carries.
TRVUserLogRecord makeRecord(const QString &step, int beginMs, int endMs, int returnMs, int triggerMs)
{
    TRVUserLogRecord record;
    record.stepLocation = step;
    record.beginTime = base.addMSecs(beginMs);
    record.endTime = base.addMSecs(endMs);
    record.returnTime = base.addMSecs(returnMs);
    record.triggerTime = base.addMSecs(triggerMs);
    record.data.insert(QStringLiteral("fnTrigger"), QStringLiteral("MouseTrigger"));
    return record;
}

struct Delivery
{
    QDateTime begin;
    QDateTime end;
    QString url;
    QJsonObject json;
};

// Unpacks the spied signal arguments by position: begin, end, url, json. The order must match the
// parameters of sendUserActionLog, since a QVariant of the wrong type converts to an empty value
// instead of failing to compile.
QList<Delivery> deliveries(const QSignalSpy &spy)
{
    QList<Delivery> result;
    for (const QList<QVariant> &args : spy)
        result.append({args.at(0).toDateTime(), args.at(1).toDateTime(), args.at(2).toString(),
                       args.at(3).toJsonObject()});
    return result;
}

// Frame path and containers that no function data plugin is keyed on, so the
// locations come out as the chain built them.
const QString menuStep = QStringLiteral("Work|TestGroupFrame|TestModuleFrame|Main-TRVTestMenuHost-PMXBaseMenu-QAction-批量换算");
const QString okStep = QStringLiteral("Work|TestGroupFrame|TestModuleFrame|Main-TRVTestConvForm-QPushButton-确定");
const QString acceptStep = QStringLiteral("Work|TestGroupFrame|TestModuleFrame|Main-TRVTestConvForm-QPushButton-accepted");

} // namespace

class tst_CaptureQueue : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in declaration order and pairs closeBurst with closeBurst_data by
    // the name suffix.
    void singleActionIsDeliveredByItsOwnPop();
    void nestedActionsAreDeliveredInnermostFirst();
    void nestedRecordsOfOneClickShareTheParentReturn();
    void closeBurst_data();
    void closeBurst();
    void wrongPopLeavesEverythingUnchanged();
    void recordQueuedWithoutStepIsNotLost();
};

void tst_CaptureQueue::singleActionIsDeliveredByItsOwnPop()
{
    TRVOperationChain chain;
    QSignalSpy spy(&chain, &TRVOperationChain::sendUserActionLog);

    chain.pushStep(okStep);
    chain.queueAction(makeRecord(okStep, 0, 10, 12, -3));
    QCOMPARE(spy.size(), 0);
    QCOMPARE(chain.pendingRecords().value(0).first().location, okStep);
    QCOMPARE(chain.pendingRecords().value(0).first().rawLocation, okStep);

    QTest::ignoreMessage(QtDebugMsg, QString(QStringLiteral("Userlog: url:") + okStep
                                             + QStringLiteral(" data:{\"fnTrigger\":\"MouseTrigger\"}"))
                                         .toUtf8().constData());
    chain.popStep(okStep);

    QCOMPARE(spy.size(), 1);
    const Delivery d = deliveries(spy).first();
    QCOMPARE(d.url, okStep);
    QCOMPARE(d.begin, base);
    QCOMPARE(d.end, base.addMSecs(10));
    QCOMPARE(d.json.value(QStringLiteral("fnTrigger")).toString(), QStringLiteral("MouseTrigger"));
    QVERIFY(chain.operationChain().isEmpty());
    QVERIFY(chain.pendingRecords().value(0).isEmpty());
}

void tst_CaptureQueue::nestedActionsAreDeliveredInnermostFirst()
{
    // Menu command X opens a dialog; its OK click Y accepts it (Z) while the
    // click is still handled. Y's input came long after X's.
    TRVOperationChain chain;
    QSignalSpy spy(&chain, &TRVOperationChain::sendUserActionLog);

    chain.pushStep(menuStep);
    chain.pushStep(okStep);
    chain.pushStep(acceptStep);
    chain.queueAction(makeRecord(acceptStep, 5000, 5001, 5002, 4990));
    chain.popStep(acceptStep);
    QCOMPARE(spy.size(), 0);
    chain.queueAction(makeRecord(okStep, 5000, 5003, 5004, 4990));
    chain.popStep(okStep);
    QCOMPARE(spy.size(), 1);
    chain.queueAction(makeRecord(menuStep, 0, 100, 6000, -10));
    chain.popStep(menuStep);

    const QList<Delivery> d = deliveries(spy);
    QCOMPARE(d.size(), 3);
    QCOMPARE(d.at(0).url, menuStep + QStringLiteral("-TRVTestConvForm-QPushButton-确定"
                                                     "-TRVTestConvForm-QPushButton-accepted"));
    QCOMPARE(d.at(1).url, menuStep + QStringLiteral("-TRVTestConvForm-QPushButton-确定"));
    QCOMPARE(d.at(2).url, menuStep);
    QCOMPARE(d.at(0).end, base.addMSecs(5004));   // Y's return
    QCOMPARE(d.at(1).end, base.addMSecs(6000));   // X's return
    QCOMPARE(d.at(2).end, base.addMSecs(100));    // X keeps its own
    QVERIFY(chain.operationChain().isEmpty());
}

void tst_CaptureQueue::nestedRecordsOfOneClickShareTheParentReturn()
{
    // Two actions nested in one parent: caused by one click (1 ms apart) both
    // end with the parent's return; one of an earlier click keeps its end.
    for (const int earlierTrigger : {999, 998}) {
        TRVOperationChain chain;
        QSignalSpy spy(&chain, &TRVOperationChain::sendUserActionLog);
        chain.pushStep(QStringLiteral("P"));
        chain.pushStep(QStringLiteral("A"));
        chain.queueAction(makeRecord(QStringLiteral("A"), 1000, 1010, 1011, earlierTrigger));
        chain.popStep(QStringLiteral("A"));
        chain.pushStep(QStringLiteral("B"));
        chain.queueAction(makeRecord(QStringLiteral("B"), 1020, 1030, 1031, 1000));
        chain.popStep(QStringLiteral("B"));
        chain.queueAction(makeRecord(QStringLiteral("P"), 900, 2000, 2000, 900));
        chain.popStep(QStringLiteral("P"));

        const QList<Delivery> d = deliveries(spy);
        QCOMPARE(d.size(), 3);
        QCOMPARE(d.at(0).url, QStringLiteral("P-A"));
        QCOMPARE(d.at(1).url, QStringLiteral("P-B"));
        QCOMPARE(d.at(0).end, earlierTrigger == 999 ? base.addMSecs(2000) : base.addMSecs(1010));
        QCOMPARE(d.at(1).end, base.addMSecs(2000));
    }
}

void tst_CaptureQueue::closeBurst_data()
{
    QTest::addColumn<QList<int>>("triggers");
    QTest::addColumn<QList<bool>>("changed");

    QTest::newRow("one record") << QList<int>{5} << QList<bool>{true};
    QTest::newRow("same input, 1 ms apart") << QList<int>{4, 5} << QList<bool>{true, true};
    QTest::newRow("same input, same ms") << QList<int>{5, 5} << QList<bool>{true, true};
    QTest::newRow("earlier input, 2 ms") << QList<int>{3, 5} << QList<bool>{false, true};
    // The first record's trigger equals the last one's, yet it keeps its end: the walk from the
    // back stops at the 0 and doesn't look beyond it.
    QTest::newRow("run stops at the first earlier input")
        << QList<int>{5, 0, 5, 5} << QList<bool>{false, false, true, true};
}

void tst_CaptureQueue::closeBurst()
{
    QFETCH(QList<int>, triggers);
    QFETCH(QList<bool>, changed);

    QList<TRVUserLogRecord> records;
    for (int trigger : triggers)
        records.append(makeRecord(QStringLiteral("s"), 0, 10, 10, trigger));
    const QDateTime time = base.addSecs(60);

    TRVOperationChain::closeBurst(records, time);

    for (int i = 0; i < records.size(); ++i)
        QCOMPARE(records.at(i).endTime, changed.at(i) ? time : base.addMSecs(10));

    QList<TRVUserLogRecord> empty;
    TRVOperationChain::closeBurst(empty, time);
    QVERIFY(empty.isEmpty());
}

void tst_CaptureQueue::wrongPopLeavesEverythingUnchanged()
{
    TRVOperationChain chain;
    QSignalSpy spy(&chain, &TRVOperationChain::sendUserActionLog);
    chain.pushStep(QStringLiteral("A"));
    chain.pushStep(QStringLiteral("B"));
    chain.queueAction(makeRecord(QStringLiteral("B"), 0, 1, 2, 0));

    QTest::ignoreMessage(QtWarningMsg, "TRVUserLogError:删除url:A,在path中不存在!");
    chain.popStep(QStringLiteral("A"));

    QCOMPARE(chain.operationChain(), QStringList({"A", "B"}));
    QCOMPARE(chain.pendingRecords().value(1).size(), 1);
    QCOMPARE(spy.size(), 0);

    // The right pops still work afterwards.
    chain.popStep(QStringLiteral("B"));
    chain.queueAction(makeRecord(QStringLiteral("A"), 0, 1, 5, 0));
    chain.popStep(QStringLiteral("A"));
    QCOMPARE(spy.size(), 2);

    QTest::ignoreMessage(QtWarningMsg, "TRVUserLogError:删除url:A,在path中不存在!");
    chain.popStep(QStringLiteral("A"));   // empty chain
    QCOMPARE(spy.size(), 2);
}

void tst_CaptureQueue::recordQueuedWithoutStepIsNotLost()
{
    TRVOperationChain chain;
    QSignalSpy spy(&chain, &TRVOperationChain::sendUserActionLog);
    QTest::ignoreMessage(QtWarningMsg, "TRVUserLogError:queueAction without a step: lost");

    chain.queueAction(makeRecord(QStringLiteral("lost"), 0, 1, 2, 0));

    QCOMPARE(spy.size(), 1);
    QVERIFY(chain.operationChain().isEmpty());
}

// The moc include below is needed because the Q_OBJECT class is defined in this source file, not
// in a header.
QTEST_MAIN(tst_CaptureQueue)
#include "tst_capture_queue.moc"
