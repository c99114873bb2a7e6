// The shortcuts of the capture engine's hot paths give the answers of the
// full checks: the table of watched objects, the claim cache keyed by sender
// type, and the event types each helper takes.

#include "CaptureTestHelper.h"
#include "TRVControlHelperList.h"
#include "TRVControlManager.h"
#include "TRVSignalDispatch.h"
#include "TRVWatchedObjects.h"

#include <QtCore/private/qobject_p.h>

#include <QLineEdit>
#include <QtTest>

#include <initializer_list>

namespace {

// The base claim rule on CaptureEmitter::fired, declared as such or not:
// both must claim exactly the same emissions.
class BaseRuleHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    BaseRuleHelper(TRVOperationChain *chain, bool declared)
        : TRVUserLogBaseControlHelper(chain)
    {
        if (declared)
            claimWatchedSignal(&CaptureEmitter::staticMetaObject, "fired(int)");
        else
            claimSignal(&CaptureEmitter::staticMetaObject, "fired(int)");
    }

    void beforeSignal(QObject *, const QMetaObject *, int, void **, bool *) override { ++claimed; }
    void afterSignal(QObject *, const QMetaObject *, int, void **, bool *) override {}

    int claimed = 0;
};

// Claims QLineEdit::textChanged from any line edit, watched or not, as the
// dialog helper claims every acceptance.
class AnySenderHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit AnySenderHelper(TRVOperationChain *chain) : TRVUserLogBaseControlHelper(chain)
    {
        claimSignal(&QLineEdit::staticMetaObject, "textChanged(QString)");
    }

    bool matchesSignal(QObject *, const QMetaObject *metaObject, int index) override
    {
        return claimedSignals().contains(qMakePair(metaObject, index));
    }
    void beforeSignal(QObject *, const QMetaObject *, int, void **, bool *) override { ++claimed; }
    void afterSignal(QObject *, const QMetaObject *, int, void **, bool *) override {}

    int claimed = 0;
};

// Records the events it is given; declares its types only when asked to.
class EventTypesHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit EventTypesHelper(TRVOperationChain *chain) : TRVUserLogBaseControlHelper(chain) {}

    void declare(std::initializer_list<int> types) { takeApplicationEvents(types); }
    void onApplicationEvent(QObject *, QEvent *event) override { seen.append(int(event->type())); }

    QList<int> seen;
};

QObject *fakeObject(quintptr address)
{
    // Never dereferenced: the table only compares addresses.
    return reinterpret_cast<QObject *>(address);
}

} // namespace

class tst_CaptureHotPath : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void watchedObjectsCountEachWatcher();
    void watchedObjectsGrowAndReuseSlots_data();
    void watchedObjectsGrowAndReuseSlots();
    void declaredBaseRuleClaimsWhatTheFullRuleClaims_data();
    void declaredBaseRuleClaimsWhatTheFullRuleClaims();
    void sharedIndexAsksTheClaimsForAnySender();
    void claimCacheKeepsSenderTypesApart();
    void claimMadeAfterAnEmissionIsHonoured();
    void onlyFixedHelpersHaveTheirIdleStepsSkipped();
    void unclaimedReentryDoesNotEndTheClaimedEmission();
    void applicationEventsReachTheHelpersThatTakeThem_data();
    void applicationEventsReachTheHelpersThatTakeThem();

private:
    TRVControlManager *m_manager = nullptr;
};

void tst_CaptureHotPath::cleanup()
{
    delete m_manager;   // uninstalls the hook when one was installed
    m_manager = nullptr;
    qt_register_signal_spy_callbacks(nullptr);
}

void tst_CaptureHotPath::watchedObjectsCountEachWatcher()
{
    QObject *obj = fakeObject(0x100010);
    const int before = TRVWatchedObjects::size();

    TRVWatchedObjects::add(obj);
    TRVWatchedObjects::add(obj);   // a second helper watches it too
    QCOMPARE(TRVWatchedObjects::count(obj), 2);
    TRVWatchedObjects::remove(obj);
    QVERIFY(TRVWatchedObjects::mayBeWatched(obj));
    TRVWatchedObjects::remove(obj);
    QVERIFY(!TRVWatchedObjects::mayBeWatched(obj));
    TRVWatchedObjects::remove(obj);   // one removal too many changes nothing
    QCOMPARE(TRVWatchedObjects::count(obj), 0);
    QCOMPARE(TRVWatchedObjects::size(), before);

    TRVWatchedObjects::add(nullptr);
    QVERIFY(!TRVWatchedObjects::mayBeWatched(nullptr));
}

void tst_CaptureHotPath::watchedObjectsGrowAndReuseSlots_data()
{
    QTest::addColumn<quintptr>("stride");
    QTest::newRow("neighbouring heap blocks") << quintptr(16);
    QTest::newRow("one per page") << quintptr(4096);
    QTest::newRow("one per megabyte") << (quintptr(1) << 20);
}

void tst_CaptureHotPath::watchedObjectsGrowAndReuseSlots()
{
    QFETCH(quintptr, stride);
    constexpr int count = 5000;
    const quintptr base = quintptr(1) << 40;   // far from any real object
    const int before = TRVWatchedObjects::size();

    for (int i = 0; i < count; ++i)
        TRVWatchedObjects::add(fakeObject(base + i * stride));
    QCOMPARE(TRVWatchedObjects::size(), before + count);
    for (int i = 1; i < count; i += 2)
        TRVWatchedObjects::remove(fakeObject(base + i * stride));
    for (int i = 0; i < count; ++i)
        QCOMPARE(TRVWatchedObjects::mayBeWatched(fakeObject(base + i * stride)), i % 2 == 0);

    // Removed slots are taken again, and removal of the rest empties it.
    for (int i = 1; i < count; i += 2)
        TRVWatchedObjects::add(fakeObject(base + i * stride));
    for (int i = 0; i < count; ++i)
        QVERIFY(TRVWatchedObjects::mayBeWatched(fakeObject(base + i * stride)));
    for (int i = 0; i < count; ++i)
        TRVWatchedObjects::remove(fakeObject(base + i * stride));
    QCOMPARE(TRVWatchedObjects::size(), before);
    QVERIFY(!TRVWatchedObjects::mayBeWatched(fakeObject(base)));
}

void tst_CaptureHotPath::declaredBaseRuleClaimsWhatTheFullRuleClaims_data()
{
    QTest::addColumn<bool>("declared");
    QTest::newRow("asked every time") << false;
    QTest::newRow("unwatched senders turned away") << true;
}

void tst_CaptureHotPath::declaredBaseRuleClaimsWhatTheFullRuleClaims()
{
    QFETCH(bool, declared);
    m_manager = new TRVControlManager;
    auto *claimer = new BaseRuleHelper(m_manager->chain(), declared);
    // Watches without claiming: its watching alone must never make a claim.
    auto *bystander = new EventTypesHelper(m_manager->chain());
    m_manager->addHelper(claimer);
    m_manager->addHelper(bystander);
    QVERIFY(TRVSignalDispatch::install());

    CaptureEmitter emitter(QStringLiteral("e"));
    QList<int> claims;
    const auto step = [&] {
        emit emitter.fired(0);
        claims.append(claimer->claimed);
    };

    step();                                      // nobody watches it
    claimer->addWatchedWidget(&emitter);
    step();
    bystander->addWatchedWidget(&emitter);
    claimer->removeWatchedWidget(&emitter);
    step();                                      // watched, but not by the claimer
    claimer->addWatchedWidget(&emitter);
    bystander->removeWatchedWidget(&emitter);
    step();                                      // the claimer still watches it
    claimer->removeWatchedWidget(&emitter);
    step();

    QCOMPARE(claims, QList<int>({0, 1, 1, 2, 2}));
}

void tst_CaptureHotPath::sharedIndexAsksTheClaimsForAnySender()
{
    // fired and textChanged share their absolute index: one claim is for
    // watched senders only, the other for any line edit.
    m_manager = new TRVControlManager;
    auto *watchedOnly = new BaseRuleHelper(m_manager->chain(), true);
    auto *anySender = new AnySenderHelper(m_manager->chain());
    m_manager->addHelper(watchedOnly);
    m_manager->addHelper(anySender);
    QVERIFY(TRVSignalDispatch::install());

    CaptureEmitter emitter(QStringLiteral("e"));
    QLineEdit edit;
    emit emitter.fired(1);
    edit.setText(QStringLiteral("unwatched"));
    QCOMPARE(watchedOnly->claimed, 0);
    QCOMPARE(anySender->claimed, 1);

    watchedOnly->addWatchedWidget(&emitter);
    emit emitter.fired(2);
    edit.setText(QStringLiteral("again"));
    QCOMPARE(watchedOnly->claimed, 1);
    QCOMPARE(anySender->claimed, 2);
}

void tst_CaptureHotPath::claimCacheKeepsSenderTypesApart()
{
    // CaptureEmitter::fired and QLineEdit::textChanged have the same absolute
    // index; only the first is claimed, and the line edit is watched too.
    m_manager = new TRVControlManager;
    auto *helper = new CaptureTestHelper(m_manager->chain());
    m_manager->addHelper(helper);
    QVERIFY(TRVSignalDispatch::install());

    CaptureEmitter emitter(QStringLiteral("emitter"));
    CaptureSubEmitter sub(QStringLiteral("sub"));
    QLineEdit edit;
    edit.setObjectName(QStringLiteral("edit"));
    for (QObject *obj : {static_cast<QObject *>(&emitter), static_cast<QObject *>(&sub),
                         static_cast<QObject *>(&edit)})
        helper->addWatchedWidget(obj);

    edit.setText(QStringLiteral("1"));
    emit emitter.fired(1);
    emit sub.fired(2);
    edit.setText(QStringLiteral("2"));
    emit emitter.fired(3);
    edit.setText(QStringLiteral("3"));

    QCOMPARE(helper->events, QStringList({"before:emitter", "after:emitter", "before:sub",
                                          "after:sub", "before:emitter", "after:emitter"}));
    for (const TRVSignalId &claim : qAsConst(helper->claims))
        QCOMPARE(claim, TRVSignalId(&CaptureEmitter::staticMetaObject, 0));
}

void tst_CaptureHotPath::claimMadeAfterAnEmissionIsHonoured()
{
    m_manager = new TRVControlManager;
    auto *helper = new CaptureTestHelper(m_manager->chain());
    m_manager->addHelper(helper);
    QVERIFY(TRVSignalDispatch::install());
    CaptureEmitter emitter(QStringLiteral("e"));
    helper->addWatchedWidget(&emitter);

    emit emitter.other(QString(), 1);   // unclaimed, and remembered so
    QVERIFY(helper->events.isEmpty());

    helper->claimSignal(&CaptureEmitter::staticMetaObject, "other(QString,int)");
    emit emitter.other(QString(), 2);
    QCOMPARE(helper->events, QStringList({"before:e", "after:e"}));

    // A helper that leaves the list claims nothing more.
    TRVControlHelperList::remove(helper);
    emit emitter.other(QString(), 3);
    emit emitter.fired(4);
    QCOMPARE(helper->events.size(), 2);
    TRVControlHelperList::append(helper);
}

void tst_CaptureHotPath::onlyFixedHelpersHaveTheirIdleStepsSkipped()
{
    // The hook skips the steps of a claimed emission whose claimer is a
    // fixed helper with nothing pending; any other helper is always asked
    // (claimCacheKeepsSenderTypesApart shows its steps run with no trigger).
    m_manager = new TRVControlManager;
    QVERIFY(m_manager->setUp());
    QCOMPARE(m_manager->helpers().size(), 14);
    for (TRVUserLogBaseControlHelper *helper : m_manager->helpers())
        QVERIFY(TRVControlHelperList::isFixed(helper));
    auto *other = new CaptureTestHelper(m_manager->chain());
    QVERIFY(!TRVControlHelperList::isFixed(other));
    QVERIFY(!TRVControlHelperList::isFixed(nullptr));
    delete other;
}

void tst_CaptureHotPath::unclaimedReentryDoesNotEndTheClaimedEmission()
{
    // Unclaimed emissions get no frame; one of the same sender and signal
    // inside a claimed one must not be taken for the claimed one's end.
    m_manager = new TRVControlManager;
    auto *helper = new CaptureTestHelper(m_manager->chain());
    m_manager->addHelper(helper);
    QVERIFY(TRVSignalDispatch::install());
    CaptureEmitter emitter(QStringLiteral("e"));
    helper->addWatchedWidget(&emitter);

    QStringList seenInside;
    int depthInside = -1;
    connect(&emitter, &CaptureEmitter::fired, this, [&](int value) {
        if (value != 0)
            return;
        helper->removeWatchedWidget(&emitter);   // the re-entry is claimed by nobody
        emit emitter.fired(1);
        seenInside = helper->events;
        depthInside = TRVSignalDispatch::depth();
        helper->addWatchedWidget(&emitter);
    });

    emit emitter.fired(0);
    QCOMPARE(seenInside, QStringList({"before:e"}));
    QCOMPARE(depthInside, 1);
    QCOMPARE(helper->events, QStringList({"before:e", "after:e"}));
    QCOMPARE(helper->afterSenders, QList<QObject *>({&emitter}));
    QCOMPARE(TRVSignalDispatch::depth(), 0);
}

void tst_CaptureHotPath::applicationEventsReachTheHelpersThatTakeThem_data()
{
    QTest::addColumn<bool>("declares");
    QTest::addColumn<QList<int>>("declared");
    QTest::addColumn<int>("sent");
    QTest::addColumn<bool>("delivered");

    const QList<int> press{int(QEvent::MouseButtonPress)};
    QTest::newRow("declared type") << true << press << int(QEvent::MouseButtonPress) << true;
    QTest::newRow("other type") << true << press << int(QEvent::MouseMove) << false;
    QTest::newRow("user type, not declared") << true << press << int(QEvent::User + 3) << false;
    QTest::newRow("declared none") << true << QList<int>() << int(QEvent::MouseButtonPress) << false;
    QTest::newRow("declared host type") << true << QList<int>({5600}) << 5600 << true;
    QTest::newRow("no declaration: every type") << false << QList<int>() << int(QEvent::MouseMove) << true;
    QTest::newRow("no declaration: user type") << false << QList<int>() << int(QEvent::User + 3) << true;
}

void tst_CaptureHotPath::applicationEventsReachTheHelpersThatTakeThem()
{
    QFETCH(bool, declares);
    QFETCH(QList<int>, declared);
    QFETCH(int, sent);
    QFETCH(bool, delivered);

    m_manager = new TRVControlManager;
    auto *helper = new EventTypesHelper(m_manager->chain());
    m_manager->addHelper(helper);
    if (declares) {
        // Declared after the helper joined: the manager must notice.
        if (declared.isEmpty())
            helper->declare({});
        else
            helper->declare({declared.first()});
    }

    QObject target;
    QEvent event(static_cast<QEvent::Type>(sent));
    QVERIFY(!m_manager->eventFilter(&target, &event));
    QCOMPARE(helper->seen, delivered ? QList<int>({sent}) : QList<int>());
}

QTEST_MAIN(tst_CaptureHotPath)
#include "tst_capture_hotpath.moc"
