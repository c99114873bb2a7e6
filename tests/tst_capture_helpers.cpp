// Helper and data-manager base classes: triggers, records opened and closed
// around claimed signals, the modal rule, and host-reported actions.

#include "CaptureTestHelper.h"
#include "TRVControlManager.h"
#include "TRVCustomTitleDialog.h"
#include "TRVSignalDispatch.h"
#include "TRVUserLogDataManager.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

class tst_CaptureHelpers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void triggerAndClaimedSignalMakeOneRecord();
    void triggerIsConsumedByTheFirstClaimedSignal_data();
    void triggerIsConsumedByTheFirstClaimedSignal();
    void destroyedTriggerIsForgotten();
    void repeatedTriggerMakesNoConnection();
    void outerWidgetDestroyedInsideInnerAction();
    void modalWindowEndsTheRunningAction_data();
    void modalWindowEndsTheRunningAction();
    void hostActionIsDeliveredAtItsEnd();
    void hostActionBeginsAndEnds();
    void hostActionNestedInARunningAction();
    void destroyedWatchedWidgetLeavesTheList();

private:
    // Makes an emitter that the helper watches; the form owns it.
    CaptureEmitter *emitter(const QString &name);
    // A step names container, control class and caption, each after a hyphen: "a" gives
    // "-CaptureTestForm-CaptureEmitter-a".
    QString stepOf(const QString &caption) const
    {
        return QStringLiteral("-CaptureTestForm-CaptureEmitter-") + caption;
    }

    TRVControlManager *m_manager = nullptr;
    CaptureTestHelper *m_helper = nullptr;
    TRVCustomTitleDialog *m_dialog = nullptr;
    CaptureTestForm *m_form = nullptr;
    QSignalSpy *m_delivered = nullptr;
};

void tst_CaptureHelpers::init()
{
    m_manager = new TRVControlManager;
    m_helper = new CaptureTestHelper(m_manager->chain());
    m_manager->addHelper(m_helper);
    QVERIFY(TRVSignalDispatch::install());
    m_dialog = new TRVCustomTitleDialog;
    m_form = new CaptureTestForm;
    m_dialog->setForm(m_form);
    m_delivered = new QSignalSpy(m_manager, &TRVControlManager::sendUserActionLog);
}

void tst_CaptureHelpers::cleanup()
{
    // The spy goes before the manager it listens to, and the manager before the dialog, so that
    // the emitters on the form are destroyed last.
    delete m_delivered;
    delete m_manager;
    delete m_dialog;
    m_manager = nullptr;
    m_helper = nullptr;
    m_dialog = nullptr;
    m_form = nullptr;
    m_delivered = nullptr;
}

CaptureEmitter *tst_CaptureHelpers::emitter(const QString &name)
{
    auto *e = new CaptureEmitter(name, m_form);
    m_helper->addWatchedWidget(e);
    return e;
}

void tst_CaptureHelpers::triggerAndClaimedSignalMakeOneRecord()
{
    CaptureEmitter *a = emitter(QStringLiteral("a"));
    m_helper->setTrigger(a, QStringLiteral("MouseTrigger"));
    // Read before the emission, which uses up the trigger.
    const QDateTime triggered = m_helper->dataManagers().first()->triggerTime();
    QStringList stepsDuringSlot;
    // The chain has to be read inside the slot: the step is on it while the signal runs and gone
    // afterwards, as the last check shows.
    connect(a, &CaptureEmitter::fired, this, [&] { stepsDuringSlot = m_manager->operationChain(); });

    // A message announced here but not printed fails the test, so these two lines also check that
    // the hooks ran before and after the signal.
    QTest::ignoreMessage(QtDebugMsg, "beforeControlSignal -CaptureTestForm-CaptureEmitter-a");
    QTest::ignoreMessage(QtDebugMsg, "afterControlSignal -CaptureTestForm-CaptureEmitter-a");
    emit a->fired(1);

    QCOMPARE(stepsDuringSlot, QStringList{stepOf("a")});
    QCOMPARE(m_helper->logged.size(), 1);
    const TRVUserLogRecord &record = m_helper->logged.first();
    QCOMPARE(record.widget.data(), a);
    QCOMPARE(record.stepLocation, stepOf("a"));
    QCOMPARE(record.data, QJsonObject({{"fnTrigger", "MouseTrigger"}}));
    // Nothing ended this action early, so its end time is the time the signal returned.
    QVERIFY(!record.endFixed);
    QCOMPARE(record.triggerTime, triggered);
    QVERIFY(record.triggerTime <= record.beginTime);
    QVERIFY(record.beginTime <= record.endTime);
    QCOMPARE(record.returnTime, record.endTime);

    QCOMPARE(m_delivered->size(), 1);
    QCOMPARE(m_delivered->first().at(2).toString(), stepOf("a"));
    QVERIFY(m_helper->dataManagers().first()->records().isEmpty());
    QVERIFY(m_manager->operationChain().isEmpty());
}

void tst_CaptureHelpers::triggerIsConsumedByTheFirstClaimedSignal_data()
{
    // Space-separated scripts: "t:x" sets a trigger on x, "e:x" emits x's
    // claimed signal. recorded lists the captions of the records made.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("recorded");

    QTest::newRow("one trigger, two signals") << "t:a e:a e:a" << QStringList{"a"};
    QTest::newRow("no trigger") << "e:a" << QStringList{};
    // The signal of a uses up b's trigger without making a record, so b's own signal then finds no
    // trigger.
    QTest::newRow("trigger of another control is consumed") << "t:b e:a e:b" << QStringList{};
    // Only b's trigger is left after the second command; a's signal uses it up, and neither signal
    // makes a record.
    QTest::newRow("newer trigger replaces the older") << "t:a t:b e:a e:b" << QStringList{};
    QTest::newRow("each trigger its signal") << "t:a e:a t:b e:b" << QStringList{"a", "b"};
}

void tst_CaptureHelpers::triggerIsConsumedByTheFirstClaimedSignal()
{
    QFETCH(QString, script);
    QFETCH(QStringList, recorded);

    QHash<QString, CaptureEmitter *> emitters;
    emitters.insert(QStringLiteral("a"), emitter(QStringLiteral("a")));
    emitters.insert(QStringLiteral("b"), emitter(QStringLiteral("b")));
    // A command is a two-character prefix and a name: "t:b" is the prefix "t:" and, from mid(2),
    // the emitter "b".
    for (const QString &command : script.split(QLatin1Char(' '))) {
        CaptureEmitter *target = emitters.value(command.mid(2));
        if (command.startsWith(QLatin1String("t:")))
            m_helper->setTrigger(target, QStringLiteral("MouseTrigger"));
        else
            emit target->fired(0);
    }

    QStringList made;
    // Takes the part after the last hyphen, the caption: "-CaptureTestForm-CaptureEmitter-a" gives
    // "a". This works because the captions used here have no hyphen themselves.
    for (const TRVUserLogRecord &record : qAsConst(m_helper->logged))
        made.append(record.stepLocation.section(QLatin1Char('-'), -1));
    QCOMPARE(made, recorded);
    QCOMPARE(m_delivered->size(), recorded.size());
}

// A trigger can die before a signal uses it. The data manager has to drop it then, or a later
// signal would be compared with a dangling pointer.
void tst_CaptureHelpers::destroyedTriggerIsForgotten()
{
    TRVUserLogDataManager *dataManager = m_helper->dataManagers().first();
    auto *temporary = new QObject;
    m_helper->setTrigger(temporary, QStringLiteral("MouseTrigger"));
    delete temporary;
    QCOMPARE(dataManager->trigger(), nullptr);

    // A consumed trigger that dies later does not take a newer one with it.
    CaptureEmitter *a = emitter(QStringLiteral("a"));
    CaptureEmitter *b = emitter(QStringLiteral("b"));
    auto *consumed = new CaptureEmitter(QStringLiteral("gone"), m_form);
    m_helper->setTrigger(consumed, QStringLiteral("MouseTrigger"));
    emit a->fired(0);   // consumes it, records nothing
    m_helper->setTrigger(b, QStringLiteral("KeyTrigger"));
    // The earlier trigger dies while b is the current one, so the trigger may be cleared only when
    // it is the dying object itself.
    delete consumed;
    QCOMPARE(dataManager->trigger(), b);

    emit b->fired(0);
    QCOMPARE(m_helper->logged.size(), 1);
    // The two triggers have different names so that this check can tell which of them the record
    // came from.
    QCOMPARE(m_helper->logged.first().data.value(QStringLiteral("fnTrigger")).toString(),
             QStringLiteral("KeyTrigger"));
}

// A control used as trigger click after click gets no connection from the
// data managers, however often it triggers: the guard alone follows it.
void tst_CaptureHelpers::repeatedTriggerMakesNoConnection()
{
    struct CountingEmitter : CaptureEmitter
    {
        using CaptureEmitter::CaptureEmitter;
        using QObject::receivers;
    };
    auto *a = new CountingEmitter(QStringLiteral("a"), m_form);
    m_helper->addWatchedWidget(a);
    const int before = a->receivers(SIGNAL(destroyed(QObject*)));

    for (int click = 0; click < 20; ++click) {
        m_helper->setTrigger(a, QStringLiteral("MouseTrigger"));
        emit a->fired(click);
    }

    QCOMPARE(m_helper->logged.size(), 20);
    QCOMPARE(a->receivers(SIGNAL(destroyed(QObject*))) - before, 0);
}

void tst_CaptureHelpers::outerWidgetDestroyedInsideInnerAction()
{
    // a's action is open while b's runs; b's slot destroys a. The enclosing
    // record must not keep a dangling widget.
    CaptureEmitter *a = emitter(QStringLiteral("a"));
    CaptureEmitter *b = emitter(QStringLiteral("b"));
    connect(a, &CaptureEmitter::fired, this, [&] {
        m_helper->setTrigger(b, QStringLiteral("MouseTrigger"));
        emit b->fired(0);
    });
    // Runs two emissions deep, inside a's own signal, so a dies while its record is still open.
    connect(b, &CaptureEmitter::fired, this, [&] { delete a; });
    m_helper->setTrigger(a, QStringLiteral("MouseTrigger"));

    emit a->fired(0);
    // Qt reports no end for an emission whose sender died; the next emission
    // at the same depth closes it.
    QCOMPARE(m_helper->logged.size(), 1);
    // Not watched and without a trigger, so it makes no record of its own; its emission serves
    // only to close a's.
    CaptureEmitter unwatched(QStringLiteral("c"));
    emit unwatched.fired(0);

    QCOMPARE(m_helper->logged.size(), 2);
    QCOMPARE(m_helper->logged.at(0).widget.data(), b);
    // The widget pointer has become null, while the step text still names a.
    QCOMPARE(m_helper->logged.at(1).widget.data(), nullptr);
    QCOMPARE(m_helper->logged.at(1).stepLocation, stepOf("a"));
    QCOMPARE(m_delivered->size(), 2);
    // The inner path is the outer step followed by its own. No separator is added, as a step
    // starts with a hyphen.
    QCOMPARE(m_delivered->at(0).at(2).toString(), stepOf("a") + QStringLiteral("-CaptureTestForm-CaptureEmitter-b"));
    QCOMPARE(m_delivered->at(1).at(2).toString(), stepOf("a"));
    QVERIFY(m_manager->operationChain().isEmpty());
}

void tst_CaptureHelpers::modalWindowEndsTheRunningAction_data()
{
    QTest::addColumn<int>("modality");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("progressBar");
    QTest::addColumn<bool>("ends");

    QTest::newRow("application modal") << int(Qt::ApplicationModal) << QSize(300, 200) << false << true;
    QTest::newRow("window modal") << int(Qt::WindowModal) << QSize(300, 200) << false << true;
    QTest::newRow("non-modal") << int(Qt::NonModal) << QSize(300, 200) << false << false;
    // A progress bar keeps the action running even though the window is application modal and
    // large enough.
    QTest::newRow("progress bar inside") << int(Qt::ApplicationModal) << QSize(300, 200) << true << false;
    // This row and the next sit on both sides of the size limit: 10 * 10 = 100 square pixels end
    // the action, 9 * 11 = 99 do not.
    QTest::newRow("10 by 10") << int(Qt::ApplicationModal) << QSize(10, 10) << false << true;
    QTest::newRow("99 square pixels") << int(Qt::ApplicationModal) << QSize(9, 11) << false << false;
}

// Shows a window in the middle of a's action. If the window counts, the record's end is fixed when
// it appears, while the return time still tells when the signal came back; otherwise both times
// are the same.
void tst_CaptureHelpers::modalWindowEndsTheRunningAction()
{
    QFETCH(int, modality);
    QFETCH(QSize, size);
    QFETCH(bool, progressBar);
    QFETCH(bool, ends);

    // The manager notices the window through application events. The filter needs no removal: Qt
    // drops it when cleanup() deletes the manager.
    qApp->installEventFilter(m_manager);
    CaptureEmitter *a = emitter(QStringLiteral("a"));
    QWidget window;
    window.setWindowModality(Qt::WindowModality(modality));
    // The bar is a grandchild of the window, so looking at direct children alone would miss it.
    if (progressBar)
        new QProgressBar(new QWidget(&window));
    window.resize(size);
    QDateTime shownFrom;
    QDateTime shownTo;
    connect(a, &CaptureEmitter::fired, this, [&] {
        // The sleeps keep the showing of the window apart from the begin and the return of the
        // signal, so that times in milliseconds can tell them apart.
        QThread::msleep(15);
        shownFrom = QDateTime::currentDateTime();
        window.show();
        shownTo = QDateTime::currentDateTime();
        QThread::msleep(15);
    });
    m_helper->setTrigger(a, QStringLiteral("MouseTrigger"));
    if (ends)
        QTest::ignoreMessage(QtDebugMsg, "doOverCurUserLog -CaptureTestForm-CaptureEmitter-a");

    emit a->fired(0);

    // Makes sure the platform did not enlarge the window, which would turn the 99 pixel row into a
    // different case.
    QCOMPARE(window.size(), size);
    QCOMPARE(m_helper->logged.size(), 1);
    const TRVUserLogRecord &record = m_helper->logged.first();
    QCOMPARE(record.endFixed, ends);
    // The second sleep lies between the two times: with shownTo at 100 ms the signal returns at
    // 115 ms or later.
    QVERIFY(record.returnTime >= shownTo.addMSecs(15));
    if (ends) {
        // The fixed end lies within the show() call, so the sleep after it is not part of the
        // action's duration.
        QVERIFY(record.endTime >= shownFrom && record.endTime <= shownTo);
    } else {
        QCOMPARE(record.endTime, record.returnTime);
    }
    // The manager passes on the end time, not the return time; the two differ when a window ended
    // the action.
    QCOMPARE(m_delivered->first().at(1).toDateTime(), record.endTime);
}

// A host action needs neither a trigger nor a signal: its begin opens an action, and its end adds
// the state and delivers the record.
void tst_CaptureHelpers::hostActionIsDeliveredAtItsEnd()
{
    CaptureEmitter *grid = emitter(QStringLiteral("grid"));
    m_helper->hostCaption = QStringLiteral("edit");
    m_helper->beginHostAction(grid);
    QCOMPARE(m_helper->hostActions().size(), 1);
    QCOMPARE(m_delivered->size(), 0);

    m_helper->hostCaption = QStringLiteral("changed later");   // the begin's caption counts
    m_helper->state = QStringLiteral("3-2-x-abc");
    m_helper->endHostAction(grid);

    QVERIFY(m_helper->hostActions().isEmpty());
    QCOMPARE(m_helper->logged.size(), 1);
    const TRVUserLogRecord &record = m_helper->logged.first();
    QCOMPARE(record.stepLocation, stepOf("edit"));
    QCOMPARE(record.data, QJsonObject({{"fnControlState", "3-2-x-abc"}}));
    // The reported end fixes the end time, so the flag is set here without a modal window.
    QVERIFY(record.endFixed);
    QVERIFY(record.beginTime <= record.endTime);
    QCOMPARE(record.returnTime, record.endTime);
    // No trigger was set, so the begin time is used as the trigger time as well.
    QCOMPARE(record.triggerTime, record.beginTime);
    QCOMPARE(m_delivered->size(), 1);
    QCOMPARE(m_delivered->first().at(2).toString(), stepOf("edit"));
    QVERIFY(m_manager->operationChain().isEmpty());
}

// Open host actions are told apart by control and step and closed from the latest back. An end
// from a control other than the last begun one changes nothing.
void tst_CaptureHelpers::hostActionBeginsAndEnds()
{
    CaptureEmitter *grid = emitter(QStringLiteral("grid"));
    CaptureEmitter *other = emitter(QStringLiteral("other"));
    m_helper->hostCaption = QStringLiteral("edit");
    m_helper->beginHostAction(grid);
    m_helper->beginHostAction(grid);                 // repeated begin: ignored
    QCOMPARE(m_helper->hostActions().size(), 1);
    m_helper->hostCaption = QStringLiteral("setBoolEditValue");
    m_helper->beginHostAction(grid);                 // same control, another location
    QCOMPARE(m_helper->hostActions().size(), 2);

    m_helper->endHostAction(other);                  // not the last begun control
    QCOMPARE(m_helper->hostActions().size(), 2);
    QCOMPARE(m_delivered->size(), 0);

    // With an empty state the record has no fnControlState field at all, as the last check shows.
    m_helper->state.clear();
    m_helper->endHostAction(grid);                   // closes the latest one
    m_helper->endHostAction(grid);
    QCOMPARE(m_delivered->size(), 2);
    // The step of the still open "edit" is not in this path: host actions that overlap do not nest
    // in each other, unlike one that runs inside a signal.
    QCOMPARE(m_delivered->at(0).at(2).toString(), stepOf("setBoolEditValue"));
    QCOMPARE(m_delivered->at(1).at(2).toString(), stepOf("edit"));
    QVERIFY(!m_delivered->at(0).at(3).toJsonObject().contains(QStringLiteral("fnControlState")));
}

// A host action that begins and ends inside a's signal gets a's step in front of its own and waits
// for a's action to end.
void tst_CaptureHelpers::hostActionNestedInARunningAction()
{
    CaptureEmitter *a = emitter(QStringLiteral("a"));
    CaptureEmitter *grid = emitter(QStringLiteral("grid"));
    connect(a, &CaptureEmitter::fired, this, [&] {
        m_helper->hostCaption = QStringLiteral("edit");
        m_helper->beginHostAction(grid);
        m_helper->endHostAction(grid);
        m_helper->hostCaption.clear();
        // A failing QCOMPARE returns from the lambda only; the test function goes on but is still
        // marked as failed.
        QCOMPARE(m_delivered->size(), 0);   // held back until a's action ends
    });
    m_helper->setTrigger(a, QStringLiteral("MouseTrigger"));

    emit a->fired(0);

    QCOMPARE(m_delivered->size(), 2);
    // The inner record comes first, although a's action began earlier.
    QCOMPARE(m_delivered->at(0).at(2).toString(), stepOf("a") + QStringLiteral("-CaptureTestForm-CaptureEmitter-edit"));
    QCOMPARE(m_delivered->at(1).at(2).toString(), stepOf("a"));
}

void tst_CaptureHelpers::destroyedWatchedWidgetLeavesTheList()
{
    CaptureEmitter *a = emitter(QStringLiteral("a"));
    QVERIFY(m_helper->isWatched(a));
    delete a;
    // The pointer now serves only as an address to look up, so the lookup has to manage without
    // touching the object.
    QVERIFY(!m_helper->isWatched(a));
    QVERIFY(m_helper->watchedWidgets().isEmpty());
}

QTEST_MAIN(tst_CaptureHelpers)
#include "tst_capture_helpers.moc"
