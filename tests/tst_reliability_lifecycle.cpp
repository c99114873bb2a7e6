// The service's end in the middle of things: deleted from inside a claimed
// slot, replaced there, deleted when the application quits, and the library
// unloaded afterwards while the host goes on emitting. A signal-spy callback
// set that was there before keeps seeing every emission throughout.

#include "SpyCallbackState.h"
#include "ITRVUserActionLogService.h"
#include "ReliabilityScript.h"
#include "ReliabilitySession.h"
#include "TRVCustomTitleDialog.h"
#include "TRVSignalDispatch.h"
#include "TRVUserActionLog.h"
#include "TestLogSink.h"

#include <QtCore/private/qobject_p.h>

#include <QFile>
#include <QJsonDocument>
#include <QLibrary>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

int controlManagerFilters()
{
    int count = 0;
    QObjectPrivate *app = QObjectPrivate::get(QCoreApplication::instance());
    if (!app->extraData)
        return 0;
    for (const QPointer<QObject> &filter : qAsConst(app->extraData->eventFilters)) {
        if (filter && qstrcmp(filter->metaObject()->className(), "TRVControlManager") == 0)
            ++count;
    }
    return count;
}

// Nothing of a deleted service is left in Qt.
bool nothingInstalled()
{
    return !spyCallbacksActive() && controlManagerFilters() == 0;
}

QStringList urlsOf(const TestLogSink &sink)
{
    QStringList urls;
    for (const TestLogSink::Call &call : sink.calls)
        urls.append(call.url);
    return urls;
}

// A signal with a slot, emitted to count what a callback set sees.
class Probe : public QObject
{
    Q_OBJECT
public:
    int slotCalls = 0;
signals:
    void ping(int value);
public slots:
    void onPing() { ++slotCalls; }
};

// A callback set registered before the library's, as a debugging tool would:
// it counts what it sees of the probe and of one watched button.
struct ForeignSpy
{
    QObject *probe = nullptr;
    QObject *button = nullptr;
    int probeBegins = 0;
    int probeEnds = 0;
    int probeSlotBegins = 0;
    int probeSlotEnds = 0;
    int buttonBegins = 0;
    int buttonEnds = 0;
};
ForeignSpy foreignSpy;

void foreignSignalBegin(QObject *caller, int, void **)
{
    foreignSpy.probeBegins += caller == foreignSpy.probe;
    foreignSpy.buttonBegins += caller == foreignSpy.button;
}
void foreignSignalEnd(QObject *caller, int)
{
    foreignSpy.probeEnds += caller == foreignSpy.probe;
    foreignSpy.buttonEnds += caller == foreignSpy.button;
}
void foreignSlotBegin(QObject *caller, int, void **)
{
    foreignSpy.probeSlotBegins += caller == foreignSpy.probe;
}
void foreignSlotEnd(QObject *caller, int)
{
    foreignSpy.probeSlotEnds += caller == foreignSpy.probe;
}
QSignalSpyCallbackSet foreignSet = {foreignSignalBegin, foreignSlotBegin, foreignSignalEnd,
                                    foreignSlotEnd};

// Emissions of every kind the host makes after the library is gone.
void hostGoesOn(ReliabilityScript &script)
{
    for (int step = 0; step < ReliabilityScript::stepsPerCycle(); ++step)
        script.perform(step);
    Probe probe;
    QObject::connect(&probe, &Probe::ping, &probe, &Probe::onPing);
    for (int i = 0; i < 100; ++i)
        emit probe.ping(i);
    QTest::qWait(10);
}

const QString kQuit = QStringLiteral("Test|Frame--QPushButton-退出");

} // namespace

class tst_ReliabilityLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void serviceDeletedInsideClaimedSlot_data();
    void serviceDeletedInsideClaimedSlot();
    void libraryUnloadedAfterServiceDeleted_data();
    void libraryUnloadedAfterServiceDeleted();
    void foreignCallbackSetKeepsEveryEmission();
    // Last: an application quits only once.
    void serviceDeletedWhenApplicationQuits();
};

void tst_ReliabilityLifecycle::serviceDeletedInsideClaimedSlot_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("click of a button") << "click";
    QTest::newRow("acceptance nested in a dialog command") << "accepted";
    QTest::newRow("replaced by a new service in the slot") << "replace";
}

void tst_ReliabilityLifecycle::serviceDeletedInsideClaimedSlot()
{
    QFETCH(QString, where);
    const QStringList locations = ReliabilityScript::configuredLocations() + QStringList{kQuit};
    TestLogSink sink;
    auto session = std::make_unique<ReliabilitySession>(&sink, locations);
    TestLogSink secondSink;
    std::unique_ptr<ReliabilitySession> second;
    ReliabilityScript script;
    auto *quit = new QPushButton(QStringLiteral("退出"), &script.window());
    script.window().layout()->addWidget(quit);
    QVERIFY(script.show());

    const auto deleteService = [&] {
        delete session->service();
        QVERIFY(session->service() == nullptr);
        if (where == QLatin1String("replace"))
            second = std::make_unique<ReliabilitySession>(&secondSink, locations);
    };
    if (where == QLatin1String("accepted")) {
        // The dialog's acceptance runs inside its OK click, inside the command.
        connect(quit, &QPushButton::clicked, this, [&] {
            TRVCustomTitleDialog dialog(&script.window());
            auto *form = new TRVReliabilityNoteForm;
            dialog.setForm(form);
            connect(form->ok, &QPushButton::clicked, &dialog, &QDialog::accept);
            connect(&dialog, &QDialog::accepted, this, deleteService);
            QTimer::singleShot(0, form->ok, [ok = form->ok] { QTest::mouseClick(ok, Qt::LeftButton); });
            dialog.exec();
        });
    } else {
        connect(quit, &QPushButton::clicked, this, deleteService);
    }
    script.perform(0);
    QCOMPARE(sink.calls.size(), 1);

    QTest::mouseClick(quit, Qt::LeftButton);
    QVERIFY(session->service() == nullptr);
    // The actions open when it went are dropped with it.
    QCOMPARE(sink.calls.size(), 1);

    if (where == QLatin1String("replace")) {
        // The new service watches what is shown from now on.
        QVERIFY(second->service());
        script.window().hide();
        QVERIFY(script.show());
        QStringList expected;
        for (int step = 0; step < ReliabilityScript::stepsPerCycle(); ++step)
            expected += script.perform(step);
        QCOMPARE(urlsOf(secondSink), expected);
        QVERIFY(second->idle());
        second.reset();
    } else {
        hostGoesOn(script);
    }
    QCOMPARE(sink.calls.size(), 1);
    QVERIFY(nothingInstalled());
}

void tst_ReliabilityLifecycle::libraryUnloadedAfterServiceDeleted_data()
{
    QTest::addColumn<bool>("insideSlot");
    QTest::newRow("after the service is deleted") << false;
    QTest::newRow("inside the slot that deletes the service") << true;
}

void tst_ReliabilityLifecycle::libraryUnloadedAfterServiceDeleted()
{
    QFETCH(bool, insideSlot);
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("settings.json"));
    {
        QJsonObject settings;
        for (const QString &location : ReliabilityScript::configuredLocations() + QStringList{kQuit})
            settings.insert(location, QStringLiteral("k=v"));
        QFile file(settingsPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(settings).toJson());
    }

    QLibrary library(QStringLiteral(USERLOG_LIBRARY_PATH));
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    auto create = reinterpret_cast<TRVGetUserActionLogServiceFunction>(
        library.resolve("getUserActionLogService"));
    QVERIFY(create);
    TestLogSink sink;
    ITRVUserActionLogService *service = create(static_cast<ITRVUserLogSink *>(&sink),
                                               QStringLiteral("host"));
    QVERIFY(service);
    service->init(settingsPath);

    ReliabilityScript script;
    auto *quit = new QPushButton(QStringLiteral("退出"), &script.window());
    script.window().layout()->addWidget(quit);
    QVERIFY(script.show());
    bool unloaded = false;
    const auto endIt = [&] {
        delete service;
        service = nullptr;
        unloaded = library.unload();
    };
    if (insideSlot)
        connect(quit, &QPushButton::clicked, this, endIt);

    script.perform(7);   // a dialog command, through the loaded library
    QCOMPARE(sink.calls.size(), 3);
    if (insideSlot)
        QTest::mouseClick(quit, Qt::LeftButton);   // its emission ends after the unload
    else
        endIt();
    QVERIFY(unloaded);
    QVERIFY(nothingInstalled());

    hostGoesOn(script);
    QCOMPARE(sink.calls.size(), 3);
}

void tst_ReliabilityLifecycle::foreignCallbackSetKeepsEveryEmission()
{
    Probe probe;
    // By name: Qt reports slot calls to a callback set for such connections.
    connect(&probe, SIGNAL(ping(int)), &probe, SLOT(onPing()));
    foreignSpy = ForeignSpy();
    foreignSpy.probe = &probe;
    qt_register_signal_spy_callbacks(&foreignSet);
    struct Unregister
    {
        ~Unregister() { qt_register_signal_spy_callbacks(nullptr); }
    } unregister;

    TestLogSink sink;
    auto session = std::make_unique<ReliabilitySession>(&sink, ReliabilityScript::configuredLocations());
    QVERIFY(qt_signal_spy_callback_set.loadAcquire() != &foreignSet);
    ReliabilityScript script;
    foreignSpy.button = script.saveButton();
    QVERIFY(script.show());

    // Claimed emissions and everything else reach the earlier set in full.
    QStringList expected;
    for (int step = 0; step < ReliabilityScript::stepsPerCycle(); ++step)
        expected += script.perform(step);
    for (int i = 0; i < 100; ++i)
        emit probe.ping(i);
    QCOMPARE(urlsOf(sink), expected);
    QCOMPARE(foreignSpy.probeBegins, 100);
    QCOMPARE(foreignSpy.probeEnds, 100);
    QCOMPARE(foreignSpy.probeSlotBegins, 100);
    QCOMPARE(foreignSpy.probeSlotEnds, 100);
    QCOMPARE(probe.slotCalls, 100);
    // The button's pressed, released and clicked.
    QCOMPARE(foreignSpy.buttonBegins, 3);
    QCOMPARE(foreignSpy.buttonEnds, 3);

    // Deleting the service gives the earlier set its place back.
    session.reset();
    QCOMPARE(qt_signal_spy_callback_set.loadAcquire(), &foreignSet);
    emit probe.ping(0);
    script.perform(0);
    QCOMPARE(foreignSpy.probeBegins, 101);
    QCOMPARE(foreignSpy.probeEnds, 101);
    QCOMPARE(foreignSpy.buttonBegins, 6);
    QCOMPARE(urlsOf(sink), expected);
}

void tst_ReliabilityLifecycle::serviceDeletedWhenApplicationQuits()
{
    TestLogSink sink;
    ReliabilitySession session(&sink, ReliabilityScript::configuredLocations() + QStringList{kQuit});
    ReliabilityScript script;
    auto *quit = new QPushButton(QStringLiteral("退出"), &script.window());
    script.window().layout()->addWidget(quit);
    QVERIFY(script.show());
    QVERIFY(!nothingInstalled());

    // The host quits while the modal dialog of a command is open, and deletes
    // the service from aboutToQuit.
    bool deleted = false;
    connect(qApp, &QCoreApplication::aboutToQuit, this, [&] {
        delete session.service();
        deleted = true;
    });
    connect(quit, &QPushButton::clicked, this, [&] {
        QDialog open(&script.window());
        QTimer::singleShot(20, qApp, &QCoreApplication::quit);
        open.exec();
    });
    QTimer::singleShot(0, this, [&] {
        script.perform(7);
        QTest::mouseClick(quit, Qt::LeftButton);
    });
    qApp->exec();

    QVERIFY(deleted);
    QVERIFY(session.service() == nullptr);
    QVERIFY(nothingInstalled());
    // The dialog command and the command the quit broke off.
    QCOMPARE(sink.calls.size(), 4);
    QCOMPARE(sink.calls.last().url, kQuit);
    hostGoesOn(script);
    QCOMPARE(sink.calls.size(), 4);
}

QTEST_MAIN(tst_ReliabilityLifecycle)
#include "tst_reliability_lifecycle.moc"
