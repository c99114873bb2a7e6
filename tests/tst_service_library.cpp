// Drives the shared library exactly as a host does: load it, resolve the one
// export, and use nothing but the service interface.

#include "ITRVUserActionLogService.h"

#include "TestLogSink.h"
#include "TestProjectDatabase.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// initTestCase runs first and resolves the factory into m_create, which the next two tests call;
// when it fails, QtTest runs none of them. The export test needs neither field, since it examines
// the library from outside with nm.
class ServiceLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyNameGivesNoService();
    void wholeRecordThroughTheInterface();
    void exportsOnlyTheFactory();

private:
    QLibrary m_library{QStringLiteral(USERLOG_LIBRARY_PATH)};
    TRVGetUserActionLogServiceFunction m_create = nullptr;
};

void ServiceLibraryTest::initTestCase()
{
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    // The lookup uses the plain name, so the export must not be C++-mangled. The compiler cannot
    // check the cast: if the function's signature and the typedef drift apart, this still builds
    // and the calls misbehave.
    m_create = reinterpret_cast<TRVGetUserActionLogServiceFunction>(
        m_library.resolve("getUserActionLogService"));
    QVERIFY(m_create);
}

void ServiceLibraryTest::emptyNameGivesNoService()
{
    TestLogSink sink;
    // A null QString and an empty but non-null one are different values in Qt, so both are tried;
    // each must yield a null service.
    QCOMPARE(m_create(static_cast<ITRVUserLogSink *>(&sink), QString()), nullptr);
    QCOMPARE(m_create(static_cast<ITRVUserLogSink *>(&sink), QStringLiteral("")), nullptr);
}

void ServiceLibraryTest::wholeRecordThroughTheInterface()
{
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("settings.json"));
    {
        QFile settings(settingsPath);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // Each key is an action name and each value a semicolon-separated list of pairs, so
        // "channel=desk" must come out as channel: "desk". "fn code", with its space, must not
        // survive as a key: the comparison of key lists further down would fail.
        settings.write(QString::fromUtf8(u8R"({
            "OpenProject": "fn code=3001;channel=desk;位置=打开",
            "Job|BQGroupFrame|BQModuleFrame|Master-Other": "a=1"
        })").toUtf8());
    }
    const QString logPath = dir.filePath(QStringLiteral("userlog.txt"));
    {
        // Leaves an empty file, closed at the end of the scope, so whatever is read back later was
        // written by the service.
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::WriteOnly));
    }

    TestLogSink sink;
    ITRVUserActionLogService *service =
        m_create(static_cast<ITRVUserLogSink *>(&sink), QStringLiteral("host"));
    QVERIFY(service);
    // The object behind the interface is a QObject whose first base comes
    // first in memory; its class-name cast leads back to the same interface.
    auto *object = static_cast<QObject *>(dynamic_cast<void *>(service));
    QCOMPARE(object->metaObject()->className(), "TRVUserActionLog");
    QCOMPARE(object->qt_metacast("ITRVUserActionLogService"), static_cast<void *>(service));
    service->init(settingsPath);
    service->setUserInfo(QStringLiteral("li.ming"), QStringLiteral("u-7"), QStringLiteral("ck-1"));
    service->setKeyInfo(QStringLiteral("D-100"), QStringLiteral("HW-9"));
    // None of these four names may turn up as a key in the record; the final key comparison
    // enforces that.
    service->setProductList({QStringLiteral("TRVProductID=1"), QStringLiteral("MVYProductID=5"),
                             QStringLiteral("WYTProductID=8"), QStringLiteral("RKFProductID=9")});
    service->setCommonValue(QStringLiteral("region"), QStringLiteral("east"));
    // The deletion count is static and so outlives a single test; it is reset so that the check at
    // the end counts this database alone.
    TestProjectDatabase::resetDeletions();
    // The test keeps ownership: the service only borrows the pointer, and the database is deleted
    // after the service is gone.
    auto *database = new TestProjectDatabase;
    database->setBidName(QStringLiteral("Bid X"));
    service->setProjectDatabase(database);
    service->setLocalLogFile(logPath);

    const QDateTime before = QDateTime::currentDateTime();
    service->startAction(QStringLiteral("OpenProject"));
    // prjopentime is expected back under another key, as duration "1234", while pcode and file
    // pass through under their own names.
    service->finishAction(QStringLiteral("OpenProject"),
                          {{QStringLiteral("pcode"), QStringLiteral("10005")},
                           {QStringLiteral("prjopentime"), QStringLiteral("1234")},
                           {QStringLiteral("file"), QString::fromUtf8(u8"工程.trv")}});
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(sink.calls.size(), 1);
    QCOMPARE(sink.calls.at(0).url, QStringLiteral("OpenProject"));
    // A modifiable copy: take() below removes the one value that changes from run to run, so the
    // rest can be compared exactly.
    QJsonObject record = sink.calls.at(0).json();
    const QDateTime trigger = QDateTime::fromString(
        record.take(QStringLiteral("trigertime")).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(trigger.isValid());
    // The text holds whole seconds only, so the lower bound is cut to the second as well: with
    // before at 12:00:05.678, a trigger of 12:00:05 is still accepted. The upper bound needs no
    // such cut, because dropping milliseconds only moves a time earlier.
    QVERIFY(trigger >= before.addMSecs(-before.time().msec()) && trigger <= after);

    // JSON types matter here: DLLVer and fncode must be numbers, whereas duration and
    // TypeOfProject must be strings, or the comparison fails.
    const QJsonObject expected{
        {QStringLiteral("account"), QStringLiteral("li.ming")},
        {QStringLiteral("userId"), QStringLiteral("u-7")},
        {QStringLiteral("clientkey"), QStringLiteral("ck-1")},
        {QStringLiteral("dognum"), QStringLiteral("D-100")},
        {QStringLiteral("hardwareid"), QStringLiteral("HW-9")},
        {QStringLiteral("region"), QStringLiteral("east")},
        {QStringLiteral("prjid"), QStringLiteral("A1B2C3D4")},
        {QStringLiteral("prjname"), QStringLiteral("Bid X")},
        {QStringLiteral("TypeOfProject"), QStringLiteral("2")},
        {QStringLiteral("projectid"), QStringLiteral("DFE665A69FF9411EF1E3BF158430CAF2")},
        {QStringLiteral("DLLVer"), 4},
        {QStringLiteral("actionName"), QStringLiteral("OpenProject")},
        {QStringLiteral("duration"), QStringLiteral("1234")},
        {QStringLiteral("pcode"), QStringLiteral("10005")},
        {QStringLiteral("file"), QString::fromUtf8(u8"工程.trv")},
        {QStringLiteral("channel"), QStringLiteral("desk")},
        {QString::fromUtf8(u8"位置"), QString::fromUtf8(u8"打开")},
        // The project event code replaces the configured text code, and a
        // number never keeps "IsOnline".
        {QStringLiteral("fncode"), 4003},
    };
    // Checking key by key names the entry that differs. The key lists are compared afterwards to
    // catch extra entries, which this loop would not notice.
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QVERIFY2(record.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(record.keys(), expected.keys());

    // The local copy is the same record, indented.
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // UTF-8 on every platform; text mode gives CR LF on Windows.
    const QString logged = QString::fromUtf8(log.readAll()).remove(QLatin1Char('\r'));
    // The call is parsed afresh because record has lost its trigertime. Indented toJson() output
    // already ends in a newline, so the one added here means that an empty line follows the
    // record.
    QCOMPARE(logged, QString::fromUtf8(QJsonDocument(sink.calls.at(0).json()).toJson())
                         + QLatin1Char('\n'));

    // An unconfigured action is dropped; the held database is not deleted
    // when the service goes.
    QJsonObject data;
    // data is passed by reference and is filled in even though nothing is sent: the part after the
    // last "-" becomes actionName.
    service->recordAction(before, after, QStringLiteral("Job|X-Unknown"), data);
    QCOMPARE(sink.calls.size(), 1);
    QCOMPARE(data.value(QStringLiteral("actionName")), QJsonValue(QStringLiteral("Unknown")));
    delete service;
    // Must be read before the test's own delete below, which would otherwise be counted too.
    QCOMPARE(TestProjectDatabase::deletions(), 0);
    delete database;
}

void ServiceLibraryTest::exportsOnlyTheFactory()
{
#if defined(Q_OS_WIN)
    QSKIP("a Windows process cannot list its DLL's exports with nm: the windows_dll_exports "
          "test reads the export table from the build host (objdump -p)");
#endif
    const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
    // A missing nm fails the test instead of skipping it, so the export check cannot silently
    // disappear from a build host.
    QVERIFY2(!nm.isEmpty(), "nm (binutils) is needed to list the exports");
    QProcess process;
    // -D reads the dynamic symbol table, and --defined-only leaves out symbols the library merely
    // imports, such as those from Qt.
    process.start(nm, {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                       QStringLiteral(USERLOG_LIBRARY_PATH)});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);

    QStringList symbols;
    const QStringList lines =
        QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // In a line like "0000000000001139 T name" the symbol is the last field. The empty piece
        // after the final newline has no fields and is passed over.
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!fields.isEmpty())
            symbols << fields.last();
    }
    // Comparing whole lists makes a missing factory fail as well as any additional export.
    QCOMPARE(symbols, QStringList{QStringLiteral("getUserActionLogService")});
}

QTEST_MAIN(ServiceLibraryTest)
#include "tst_service_library.moc"
