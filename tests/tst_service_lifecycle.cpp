#include "TRVControlManager.h"
#include "TRVUserActionLog.h"

#include "TestLogSink.h"
#include "TestWorkWindow.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Serves both as the settings key and as the url expected at the sink, so the two must match
// character for character.
const QString kAction = QStringLiteral("Job|Frame-Form-PMXButton-Go");

} // namespace

// Creation, init with the real control manager, and destruction.
class ServiceLifecycleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void metaObjectAndCasts();
    void deleteWithoutInit();
    void initBuildsThePipeline();
    void controlManagerSignalActsLikeRecordAction();
    void secondInitIsIgnored();
    void windowDataEntersTheRecord();

private:
    QString writeSettings(const QString &name, const QJsonObject &settings);
    // Shared by the tests and removed with its contents when the test object goes; each test picks
    // its own file name so that settings do not mix.
    QTemporaryDir m_dir;
};

void ServiceLifecycleTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Returns the path even if the file could not be opened, so a write failure shows up later as
// missing records. The QFile is closed on return, which puts the contents on disk before init
// reads them.
QString ServiceLifecycleTest::writeSettings(const QString &name, const QJsonObject &settings)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(settings).toJson());
    return path;
}

void ServiceLifecycleTest::metaObjectAndCasts()
{
    // A null sink is enough here because nothing is recorded.
    TRVUserActionLog service(nullptr);
    QObject *object = &service;
    ITRVUserActionLogService *iface = &service;

    QCOMPARE(object->metaObject()->className(), "TRVUserActionLog");
    QCOMPARE(object->qt_metacast("ITRVUserActionLogService"), static_cast<void *>(iface));
    QCOMPARE(object->qt_metacast("TRVUserActionLog"), static_cast<void *>(&service));
    // With several bases, each base part can sit at a different address, so the expected pointer
    // is converted to that base before it becomes void*. Casting straight from the object could
    // compare the wrong address.
    QCOMPARE(object->qt_metacast("PMXUserActionLogService"),
             static_cast<void *>(static_cast<PMXUserActionLogService *>(&service)));
    QCOMPARE(object->qt_metacast("QWidget"), nullptr);
    // metaObject() is virtual and still describes the real class after the cast, so its
    // superClass() shows the direct parent in Qt's type information.
    QCOMPARE(qobject_cast<PMXUserActionLogService *>(object)->metaObject()->superClass()->className(),
             "PMXUserActionLogService");

    // One slot of its own, no signals.
    const QMetaObject *meta = object->metaObject();
    // methodCount() includes inherited methods and methodOffset() is the index of the first own
    // one, so the difference counts only what the class itself adds.
    QCOMPARE(meta->methodCount() - meta->methodOffset(), 1);
    const QMetaMethod slot = meta->method(meta->methodOffset());
    // Qt stores signatures in normalised form, without const references or spaces. Changing a
    // parameter type breaks this text, and would break any connection made by it.
    QCOMPARE(slot.methodSignature(), QByteArray("onControlLogAction(QDateTime,QDateTime,QString,QJsonObject)"));
    QCOMPARE(slot.methodType(), QMetaMethod::Slot);
}

void ServiceLifecycleTest::deleteWithoutInit()
{
    TestLogSink sink;
    ITRVUserActionLogService *service = new TRVUserActionLog(&sink);
    QJsonObject data;
    // Recording before init must be harmless: the action is dropped and does not reach the sink.
    service->recordAction(QDateTime::currentDateTime(), QDateTime::currentDateTime(), kAction, data);
    QVERIFY(sink.calls.isEmpty());           // no settings before init
    QCOMPARE(static_cast<TRVUserActionLog *>(service)->controlManager(), nullptr);
    delete service;
}

void ServiceLifecycleTest::initBuildsThePipeline()
{
    TestLogSink sink;
    auto *service = new TRVUserActionLog(&sink);
    service->init(writeSettings(QStringLiteral("init.json"),
                                {{kAction, QStringLiteral("a=1")},
                                 {QStringLiteral("OpenProject"), QStringLiteral("b=2")}}));
    QVERIFY(service->controlManager());

    QJsonObject data;
    const QDateTime now = QDateTime::currentDateTime();
    // Two ways in, one sink: the direct call arrives first and the start and finish pair second,
    // which fixes the indexes used below.
    service->recordAction(now, now, kAction, data);
    service->startAction(QStringLiteral("OpenProject"));
    service->finishAction(QStringLiteral("OpenProject"), {{QStringLiteral("k"), 1}});
    QCOMPARE(sink.calls.size(), 2);
    // Configured values arrive as JSON strings: "a=1" gives "1", not the number 1.
    QCOMPARE(sink.calls.at(0).json().value(QStringLiteral("a")), QJsonValue(QStringLiteral("1")));
    QCOMPARE(sink.calls.at(1).url, QStringLiteral("OpenProject"));
    QCOMPARE(sink.calls.at(1).json().value(QStringLiteral("b")), QJsonValue(QStringLiteral("2")));

    // Deleted through the interface, as the host does.
    QPointer<TRVControlManager> manager = service->controlManager();
    delete static_cast<ITRVUserActionLogService *>(service);
    QVERIFY(manager.isNull());
}

void ServiceLifecycleTest::controlManagerSignalActsLikeRecordAction()
{
    TestLogSink sink;
    TRVUserActionLog service(&sink);
    service.init(writeSettings(QStringLiteral("signal.json"), {{kAction, QStringLiteral("a=1")}}));
    TRVControlManager *manager = service.controlManager();
    QVERIFY(manager);

    // Fixed times, 1500 ms apart, give both routes identical input, so the complete record texts
    // can be compared below.
    const QDateTime begin(QDate(2024, 1, 2), QTime(3, 4, 5, 678));
    const QDateTime end = begin.addMSecs(1500);
    const QJsonObject emitted{{QStringLiteral("own"), QStringLiteral("x")}};
    // The slot has already run when emit returns, so the signal's record is call 0 and the direct
    // one call 1.
    emit manager->sendUserActionLog(begin, end, kAction, emitted);
    // recordAction takes its data by reference and may change it, hence the separate copy.
    QJsonObject direct = emitted;
    service.recordAction(begin, end, kAction, direct);

    QCOMPARE(sink.calls.size(), 2);
    QCOMPARE(sink.calls.at(0).url, sink.calls.at(1).url);
    QCOMPARE(sink.calls.at(0).text, sink.calls.at(1).text);
    // The slot works on its own copy.
    QCOMPARE(emitted, (QJsonObject{{QStringLiteral("own"), QStringLiteral("x")}}));
}

void ServiceLifecycleTest::secondInitIsIgnored()
{
    TestLogSink sink;
    TRVUserActionLog service(&sink);
    service.init(writeSettings(QStringLiteral("first.json"), {{kAction, QStringLiteral("a=1")}}));
    TRVControlManager *manager = service.controlManager();

    const QString other = QStringLiteral("Job|Frame-Form-PMXButton-Other");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^TRVUserLogError:.*init")));
    service.init(writeSettings(QStringLiteral("second.json"), {{other, QStringLiteral("b=2")}}));
    QCOMPARE(service.controlManager(), manager);

    // Settings stay those of the first init.
    const QDateTime now = QDateTime::currentDateTime();
    QJsonObject first, second;
    service.recordAction(now, now, kAction, first);
    service.recordAction(now, now, other, second);
    QCOMPARE(sink.calls.size(), 1);
    QCOMPARE(sink.calls.at(0).url, kAction);
}

void ServiceLifecycleTest::windowDataEntersTheRecord()
{
    TestLogSink sink;
    TRVUserActionLog service(&sink);
    service.init(writeSettings(QStringLiteral("window.json"),
                               {{kAction, QStringLiteral("win=cfg;c=1")},
                                {QStringLiteral("OpenProject"), QStringLiteral("c=1")}}));
    TestWorkWindow window(QStringLiteral("Job|Frame"),
                          {{QStringLiteral("win"), QStringLiteral("window")},
                           {QStringLiteral("duration"), QStringLiteral("999")},
                           {QStringLiteral("fncode"), QStringLiteral("3003")}});
    window.resize(200, 100);
    window.show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    // The activation made it the current work window and cached its data.
    QCOMPARE(service.controlManager()->chain()->currentWindowData().value(QStringLiteral("win")),
             QJsonValue(QStringLiteral("window")));

    service.setUserInfo(QStringLiteral("li.ming"), QStringLiteral("7"), QStringLiteral("k"));
    const QDateTime now = QDateTime::currentDateTime();
    QJsonObject data{{QStringLiteral("win"), QStringLiteral("data")}};
    service.recordAction(now, now, kAction, data);
    QJsonObject opened{{QStringLiteral("prjopentime"), QStringLiteral("4321")}};
    service.recordAction(now, now, QStringLiteral("OpenProject"), opened);
    QCOMPARE(sink.calls.size(), 2);

    // Window data comes after data and configuration; its text fncode keeps IsOnline.
    const QJsonObject record = sink.calls.at(0).json();
    QCOMPARE(record.value(QStringLiteral("win")), QJsonValue(QStringLiteral("window")));
    QCOMPARE(record.value(QStringLiteral("duration")), QJsonValue(QStringLiteral("999")));
    QCOMPARE(record.value(QStringLiteral("IsOnline")), QJsonValue(true));
    // The host's project open time comes after the window data.
    QCOMPARE(sink.calls.at(1).json().value(QStringLiteral("duration")),
             QJsonValue(QStringLiteral("4321")));
}

// The window test needs a QApplication, which QTEST_MAIN creates when the build uses Qt Widgets.
QTEST_MAIN(ServiceLifecycleTest)
#include "tst_service_lifecycle.moc"
