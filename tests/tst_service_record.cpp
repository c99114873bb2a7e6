#include "TRVUserActionLog.h"

#include "TestLogSink.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A location: the frame path runs up to the first dash, and the text after the last separator,
// here "Go", becomes the action name.
const QString kAction = QStringLiteral("Job|Frame-Form-PMXButton-Go");

// Gives each test, or each data row, its own directory, sink and service, so closed gates, common
// values and recorded calls cannot leak from one case into the next.
class Fixture
{
public:
    explicit Fixture(const QJsonObject &settings)
    {
        const QString path = dir.filePath(QStringLiteral("settings.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(settings).toJson());
        // Closing flushes the buffered bytes. It has to come before loadSettings, which opens the
        // same path on its own and could otherwise find the file still empty.
        file.close();
        service.loadSettings(path);
    }

    // Delivers one action and returns the record the sink got (empty if none).
    QJsonObject record(const QString &url = kAction, QJsonObject data = QJsonObject())
    {
        // A dropped action adds no call, so last() would then return an older record. Comparing
        // the counts tells the two cases apart.
        const int before = sink.calls.size();
        const QDateTime now = QDateTime::currentDateTime();
        // data is this function's own copy, so the keys the service adds to it are not visible to
        // the caller of record().
        service.recordAction(now, now, url, data);
        return sink.calls.size() > before ? sink.calls.last().json() : QJsonObject();
    }

    // Members are built in this order and destroyed in reverse. The service holds a pointer to the
    // sink, so it must stay declared after it; dir comes first because the constructor body writes
    // into it.
    QTemporaryDir dir;
    TestLogSink sink;
    TRVUserActionLog service{&sink};
};

// An unopenable file and an empty one both give an empty array, so callers compare with content
// that is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The bytes the local log file must hold for text: UTF-8 on every platform,
// with the platform's line ends (the file is written in text mode).
QByteArray localLogBytes(const QString &text)
{
    QByteArray bytes = text.toUtf8();
#if defined(Q_OS_WIN)
    // Replaces every line end inside the indented JSON, not just the last one. The text passed in
    // must not already hold "\r\n", or the carriage return would be doubled.
    bytes.replace("\n", "\r\n");
#endif
    return bytes;
}

} // namespace

// Assembly of one record from its sources, the gates and the local log file.
class ServiceRecordTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls each function ending in _data once and then runs its partner once per row. The
    // names must keep matching, since the pairing is made by name alone.
    void timingKeys_data();
    void timingKeys();
    void configurationPairs_data();
    void configurationPairs();
    void sourcePrecedence_data();
    void sourcePrecedence();
    void onlineRule_data();
    void onlineRule();
    void gates_data();
    void gates();
    void deliveryText();
    void localLogFile();
    void localLogFileUnusable_data();
    void localLogFileUnusable();
    void noLogSink();
};

// elapsed is the distance in milliseconds from begin to end, and duration is the text expected for
// it. In the last row 2592000000 exceeds the signed 32-bit range, so 2592000000 - 4294967296 =
// -1702967296 is expected.
void ServiceRecordTest::timingKeys_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("duration");

    QTest::newRow("location") << QString::fromUtf8(
        u8"Job|BQGroupFrame|BQModuleFrame|Master-TRVBatchReplaceForm-PMXButton-确定")
                              << qint64(1500) << QString::fromUtf8(u8"确定") << "1500";
    // Nothing follows the last dash, so the action name is empty, but the key is still present and
    // the record is still delivered.
    QTest::newRow("trailing dash") << "Job|F-Form-PMXButton-" << qint64(0) << "" << "0";
    QTest::newRow("frame path") << "Job|BQGroupFrame|Master" << qint64(1) << "Master" << "1";
    QTest::newRow("trailing bar") << "Job|BQGroupFrame|" << qint64(1) << "" << "1";
    // The cut is made at whichever separator comes last, bar or dash. In "A-B|C" that is the bar,
    // which leaves "C" and not "B|C".
    QTest::newRow("bar after dash") << "A-B|C" << qint64(1) << "C" << "1";
    QTest::newRow("action name") << "OpenProject" << qint64(20) << "OpenProject" << "20";
    // An end 250 ms before the begin keeps its sign; the duration is not clamped to zero.
    QTest::newRow("end before begin") << "OpenProject" << qint64(-250) << "OpenProject" << "-250";
    // 30 days do not fit in 32 bits: the value wraps as a 32-bit signed integer.
    QTest::newRow("beyond 32 bits") << "OpenProject" << qint64(2592000000LL) << "OpenProject"
                                    << "-1702967296";
}

void ServiceRecordTest::timingKeys()
{
    QFETCH(QString, url);
    QFETCH(qint64, elapsed);
    QFETCH(QString, actionName);
    QFETCH(QString, duration);

    // The URL under test is itself the settings key, so each row is found by an exact match and
    // gets delivered whatever its form.
    Fixture f({{url, QStringLiteral("cfg=1")}});
    // The 678 milliseconds show that trigertime is cut to whole seconds: rounding would give
    // 03:04:06 instead of the expected 03:04:05.
    const QDateTime begin(QDate(2024, 1, 2), QTime(3, 4, 5, 678));
    QJsonObject data{{QStringLiteral("own"), 1}};
    f.service.recordAction(begin, begin.addMSecs(elapsed), url, data);

    // The caller's object gets the keys too.
    QCOMPARE(data.value(QStringLiteral("actionName")), QJsonValue(actionName));
    QCOMPARE(data.value(QStringLiteral("trigertime")), QJsonValue(QStringLiteral("2024-01-02 03:04:05")));
    QCOMPARE(data.value(QStringLiteral("duration")), QJsonValue(duration));
    QCOMPARE(f.sink.calls.size(), 1);
    QCOMPARE(f.sink.calls.at(0).url, url);
    const QJsonObject record = f.sink.calls.at(0).json();
    // Runs over the caller's keys only, because the record may hold more, such as the "cfg" pair
    // from the settings. The "own" entry is covered as well.
    for (const QString &key : data.keys())
        QCOMPARE(record.value(key), data.value(key));
}

// A pair counts only with exactly one equal sign: "x=a=b" has two and is ignored, "novalue" has
// none. Spaces are removed from keys but kept in values, so " a b = 1 " gives "ab" with " 1 ". In
// the row with "fn code" and "fncode", the space sorts before "c", so "fncode=2" is applied last
// and wins although it stands first in the text.
void ServiceRecordTest::configurationPairs_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QJsonObject>("added");

    QTest::newRow("spaces leave the key, bad pair ignored")
        << "fn code=3001;x=a=b" << QJsonObject{{"fncode", "3001"}};
    QTest::newRow("no pairs, still delivered") << "novalue" << QJsonObject();
    QTest::newRow("later pair wins") << "a=1;a=2" << QJsonObject{{"a", "2"}};
    QTest::newRow("empty parts") << ";;a=1;" << QJsonObject{{"a", "1"}};
    QTest::newRow("spaces only in keys") << " a b = 1 " << QJsonObject{{"ab", " 1 "}};
    QTest::newRow("empty value") << "a=" << QJsonObject{{"a", ""}};
    // The empty string is a valid JSON key, so this pair is kept, unlike the wholly empty parts
    // between semicolons in the row above.
    QTest::newRow("empty key") << "=v" << QJsonObject{{"", "v"}};
    // Applied in ascending key order: "fn code" sorts before "fncode".
    QTest::newRow("keys that meet after space removal")
        << "fncode=2;fn code=1" << QJsonObject{{"fncode", "2"}};
    QTest::newRow("numbers stay text") << "n=5" << QJsonObject{{"n", "5"}};
    QTest::newRow("non-ASCII") << QString::fromUtf8(u8"点击位置=批量换算")
                               << QJsonObject{{QString::fromUtf8(u8"点击位置"),
                                               QString::fromUtf8(u8"批量换算")}};
}

void ServiceRecordTest::configurationPairs()
{
    QFETCH(QString, config);
    QFETCH(QJsonObject, added);

    Fixture f({{kAction, config}});
    QJsonObject record = f.record();
    QVERIFY(!record.isEmpty());
    // take() returns Undefined for a missing key, so this both proves that the service's own four
    // keys are there and removes them. What remains must equal the configured pairs exactly, with
    // nothing extra.
    for (const char *key : {"actionName", "trigertime", "duration", "DLLVer"})
        QVERIFY(record.take(QLatin1String(key)) != QJsonValue(QJsonValue::Undefined));
    QCOMPARE(record, added);
}

// Each row lets two or more sources compete for one key. Common values yield to the caller's data,
// and data yields to configuration pairs. The event code and the open time are applied after those
// and override even the configuration.
void ServiceRecordTest::sourcePrecedence_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("config");
    QTest::addColumn<QJsonObject>("common");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected");

    const QString open = QStringLiteral("OpenProject");
    // QJsonObject::value gives Undefined for a key that is not there. This differs from JSON null,
    // so a row expecting absence fails if the key exists with a null value.
    const QJsonValue absent(QJsonValue::Undefined);
    QTest::newRow("data over common") << kAction << "c=1" << QJsonObject{{"area", "common"}}
                                      << QJsonObject{{"area", 7}} << "area" << QJsonValue(7);
    QTest::newRow("config over data") << kAction << "area=cfg" << QJsonObject()
                                      << QJsonObject{{"area", 7}} << "area" << QJsonValue("cfg");
    QTest::newRow("config over common") << kAction << "area=cfg" << QJsonObject{{"area", "common"}}
                                        << QJsonObject() << "area" << QJsonValue("cfg");
    QTest::newRow("config over computed name") << kAction << "actionName=Renamed" << QJsonObject()
                                               << QJsonObject() << "actionName"
                                               << QJsonValue("Renamed");
    // The pcode "10005" sent with OpenProject yields the number 4003, which replaces the
    // configured text "3001". The expected value is a JSON number, not a string.
    QTest::newRow("event code over config") << open << "fncode=3001" << QJsonObject()
                                            << QJsonObject{{"pcode", "10005"}} << "fncode"
                                            << QJsonValue(4003);
    // The pcode "99" leads to no event code here, so the configured text stays, as a string.
    QTest::newRow("config kept without event code") << open << "fncode=3001" << QJsonObject()
                                                    << QJsonObject{{"pcode", "99"}} << "fncode"
                                                    << QJsonValue("3001");
    // The action name of this location is also OpenProject, but the whole URL is not, so the pcode
    // adds no fncode.
    QTest::newRow("event codes only for bare event names")
        << "Job|F-OpenProject" << "c=1" << QJsonObject() << QJsonObject{{"pcode", "10005"}}
        << "fncode" << absent;
    // prjopentime in the caller's data replaces both the measured duration and the configured "5",
    // and the rows below show that the key itself then disappears.
    QTest::newRow("open time over config") << open << "duration=5" << QJsonObject()
                                           << QJsonObject{{"prjopentime", "777"}} << "duration"
                                           << QJsonValue("777");
    QTest::newRow("open time removed") << open << "c=1" << QJsonObject()
                                       << QJsonObject{{"prjopentime", "777"}} << "prjopentime"
                                       << absent;
    // The key is removed after the configuration pairs went in, so the configured "1" goes too.
    QTest::newRow("open time also removed from config")
        << open << "prjopentime=1" << QJsonObject() << QJsonObject{{"prjopentime", "777"}}
        << "prjopentime" << absent;
    // The presence of the key is enough to replace the duration. QJsonValue::toString gives an
    // empty string for a number, hence the empty text and not "777".
    QTest::newRow("open time as number gives empty text")
        << open << "c=1" << QJsonObject() << QJsonObject{{"prjopentime", 777}} << "duration"
        << QJsonValue("");
    // Only prjopentime in the caller's data starts the replacement; the same key coming from the
    // configuration is an ordinary pair and stays.
    QTest::newRow("open time from config alone stays")
        << open << "prjopentime=1" << QJsonObject() << QJsonObject() << "prjopentime"
        << QJsonValue("1");
    // The version number 4 overrides a common value of the same name but, as the next row shows,
    // not one in the caller's data.
    QTest::newRow("common version constant") << kAction << "c=1" << QJsonObject{{"DLLVer", "9"}}
                                             << QJsonObject() << "DLLVer" << QJsonValue(4);
    QTest::newRow("data over version") << kAction << "c=1" << QJsonObject()
                                       << QJsonObject{{"DLLVer", "9"}} << "DLLVer" << QJsonValue("9");
}

void ServiceRecordTest::sourcePrecedence()
{
    QFETCH(QString, url);
    QFETCH(QString, config);
    QFETCH(QJsonObject, common);
    QFETCH(QJsonObject, data);
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);

    Fixture f({{url, config}});
    f.service.setProductList({QStringLiteral("MVYProductID=5")});
    // setCommonValue is given text, so the rows use strings for common values; toString would turn
    // a number into an empty string.
    for (auto it = common.constBegin(); it != common.constEnd(); ++it)
        f.service.setCommonValue(it.key(), it.value().toString());
    const QJsonObject record = f.record(url, data);
    // Must precede the comparison: a dropped action gives an empty object, whose Undefined values
    // would satisfy the rows that expect an absent key.
    QVERIFY(!record.isEmpty());
    QCOMPARE(record.value(key), expected);
}

// IsOnline survives only when the record's fncode is one of the texts "3001" to "3005"; 3000 and
// 3006 test both ends. " 3001" fails because values keep their spaces, and the number 3002 fails
// because it is not text.
void ServiceRecordTest::onlineRule_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<bool>("keepsOnline");

    for (const char *code : {"3001", "3002", "3003", "3004", "3005"})
        QTest::addRow("config fncode %s", code) << QStringLiteral("fncode=%1").arg(QLatin1String(code))
                                                << QJsonObject() << true;
    QTest::newRow("config fncode 3000") << "fncode=3000" << QJsonObject() << false;
    QTest::newRow("config fncode 3006") << "fncode=3006" << QJsonObject() << false;
    QTest::newRow("config fncode with space") << "fncode= 3001" << QJsonObject() << false;
    QTest::newRow("no fncode") << "c=1" << QJsonObject() << false;
    QTest::newRow("data fncode text") << "c=1" << QJsonObject{{"fncode", "3002"}} << true;
    QTest::newRow("data fncode number") << "c=1" << QJsonObject{{"fncode", 3002}} << false;
}

void ServiceRecordTest::onlineRule()
{
    QFETCH(QString, config);
    QFETCH(QJsonObject, data);
    QFETCH(bool, keepsOnline);

    const QString online = QStringLiteral("Job|Frame-Form-PMXButton-Online");
    Fixture f({{kAction, config}, {online, QStringLiteral("fncode=3001")}});
    f.service.setUserInfo(QStringLiteral("li.ming"), QStringLiteral("7"), QStringLiteral("k"));
    const QJsonObject record = f.record(kAction, data);
    QVERIFY(!record.isEmpty());
    // Undefined means that the key has to be missing altogether; a record with IsOnline set to
    // false would fail.
    QCOMPARE(record.value(QStringLiteral("IsOnline")),
             keepsOnline ? QJsonValue(true) : QJsonValue(QJsonValue::Undefined));
    // The common field itself stays for later records.
    const QJsonObject later = f.record(online);
    QCOMPARE(later.value(QStringLiteral("IsOnline")), QJsonValue(true));
}

// Level 4 still delivers and level 5 stops delivery. That stop lasts: neither a lower level nor
// setEnabled(true) lifts it. A disabled service can be enabled again, but a low level does not do
// that.
void ServiceRecordTest::gates_data()
{
    QTest::addColumn<QStringList>("calls");     // "enabled:<0|1>" or "level:<n>"
    QTest::addColumn<bool>("delivered");

    QTest::newRow("fresh service") << QStringList() << true;
    QTest::newRow("disabled") << QStringList{"enabled:0"} << false;
    QTest::newRow("enabled again") << QStringList{"enabled:0", "enabled:1"} << true;
    QTest::newRow("level 4") << QStringList{"level:4"} << true;
    QTest::newRow("level 5") << QStringList{"level:5"} << false;
    QTest::newRow("level 5 then 1") << QStringList{"level:5", "level:1"} << false;
    QTest::newRow("level 5 then enabled") << QStringList{"level:5", "enabled:1"} << false;
    QTest::newRow("disabled, level 0") << QStringList{"enabled:0", "level:0"} << false;
}

void ServiceRecordTest::gates()
{
    QFETCH(QStringList, calls);
    QFETCH(bool, delivered);

    Fixture f({{kAction, QStringLiteral("cfg=1")}});
    // The calls are applied in list order, which matters: "level:5" followed by "level:1" has to
    // leave the gate closed.
    for (const QString &call : calls) {
        const int value = call.section(QLatin1Char(':'), 1).toInt();
        if (call.startsWith(QLatin1String("enabled:")))
            f.service.setEnabled(value != 0);
        else
            f.service.setRecordLevel(value);
    }
    // Starts empty, so a later actionName can only have come from the service.
    QJsonObject data;
    const QDateTime now = QDateTime::currentDateTime();
    f.service.recordAction(now, now, kAction, data);
    QCOMPARE(f.sink.calls.size(), delivered ? 1 : 0);
    // A closed gate stops before the caller's data is touched.
    QCOMPARE(data.contains(QStringLiteral("actionName")), delivered);
}

void ServiceRecordTest::deliveryText()
{
    Fixture f({{kAction, QStringLiteral("a=1")}});
    // The value ends in a real line feed, which JSON writes as a backslash and an "n". The check
    // for raw line feeds below therefore still holds, and parsing the text must bring the line
    // feed back.
    QJsonObject data{{QStringLiteral("text"), QString::fromUtf8(u8"批量换算\n")}};
    const QDateTime now = QDateTime::currentDateTime();
    f.service.recordAction(now, now, kAction, data);
    QCOMPARE(f.sink.calls.size(), 1);
    const QString text = f.sink.calls.at(0).text;
    // Compact JSON, non-ASCII text kept as is.
    QVERIFY(!text.contains(QLatin1Char('\n')));
    // Indented JSON puts a space after the colon of each key. No value used here contains a colon
    // followed by a space, so a match could only come from the layout.
    QVERIFY(!text.contains(QStringLiteral(": ")));
    QVERIFY(text.contains(QString::fromUtf8(u8"批量换算")));
    QCOMPARE(f.sink.calls.at(0).json().value(QStringLiteral("text")), data.value(QStringLiteral("text")));

    // An unconfigured location reaches nobody, yet gets its timing keys.
    QJsonObject other;
    // The timing keys go into the caller's object before the missing configuration ends the call,
    // so the sink's count stays at 1 while actionName is set.
    f.service.recordAction(now, now, QStringLiteral("Job|Frame-Form-PMXButton-Other"), other);
    QCOMPARE(f.sink.calls.size(), 1);
    QCOMPARE(other.value(QStringLiteral("actionName")), QJsonValue(QStringLiteral("Other")));
}

void ServiceRecordTest::localLogFile()
{
    Fixture f({{kAction, QString::fromUtf8(u8"where=批量换算")}});
    const QString path = f.dir.filePath(QStringLiteral("local.log"));
    QFile file(path);
    // The file has to exist beforehand because the service does not create it, and its first line
    // reveals any overwriting.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("earlier\n");
    file.close();
    f.service.setLocalLogFile(path);

    const QJsonObject first = f.record();
    // Text that no Windows code page holds whole: Hangul, a character
    // outside the Basic Multilingual Plane and the euro sign.
    const QString wide = QString::fromUtf8(u8"한글 \U0002000B €");
    // The expected file text is rebuilt from the parsed sink record. This works because
    // QJsonObject keeps its keys sorted, so writing the same content again gives the same bytes.
    const QJsonObject second = f.record(kAction, {{QStringLiteral("n"), 2}, {QStringLiteral("note"), wide}});
    QCOMPARE(f.sink.calls.size(), 2);
    // Checked on the sink's side first; otherwise text damaged before both outputs would spoil the
    // expected bytes in the same way and go unnoticed.
    QCOMPARE(second.value(QStringLiteral("note")).toString(), wide);
    // Appended: the indented record and one more line end, each time.
    const QByteArray expected = QByteArray("earlier\n")
        + localLogBytes(QString::fromUtf8(QJsonDocument(first).toJson()) + QLatin1Char('\n'))
        + localLogBytes(QString::fromUtf8(QJsonDocument(second).toJson()) + QLatin1Char('\n'));
    QCOMPARE(readFile(path), expected);
    QVERIFY(readFile(path).contains(wide.toUtf8()));

    // Dropped records write nothing.
    f.record(QStringLiteral("Job|Frame-Unconfigured"));
    QCOMPARE(readFile(path), expected);
}

void ServiceRecordTest::localLogFileUnusable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not set") << "none";
    QTest::newRow("no file there") << "missing";
    QTest::newRow("a directory") << "directory";
    QTest::newRow("in a missing directory") << "missing-dir";
}

void ServiceRecordTest::localLogFileUnusable()
{
    QFETCH(QString, kind);
    Fixture f({{kAction, QStringLiteral("cfg=1")}});
    // Stays empty for the kind "none", so setLocalLogFile then receives an empty path.
    QString path;
    if (kind == QLatin1String("missing")) {
        path = f.dir.filePath(QStringLiteral("local.log"));
    } else if (kind == QLatin1String("directory")) {
        path = f.dir.filePath(QStringLiteral("logs"));
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("missing-dir")) {
        path = f.dir.filePath(QStringLiteral("nowhere/local.log"));
    }
    f.service.setLocalLogFile(path);

    QVERIFY(!f.record().isEmpty());
    QCOMPARE(f.sink.calls.size(), 1);
    // The service never creates the file.
    if (kind != QLatin1String("directory") && !path.isEmpty())
        QVERIFY(!QFile::exists(path));
    // Lists files only, so the "logs" directory does not appear. Any file the service had created
    // here, under whatever name, would make the lists differ.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files),
             QStringList{QStringLiteral("settings.json")});
}

void ServiceRecordTest::noLogSink()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.json"));
    const QString log = dir.filePath(QStringLiteral("local.log"));
    for (const QString &path : {settings, log}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (path == settings)
            file.write(QJsonDocument(QJsonObject{{kAction, QStringLiteral("a=1")}}).toJson());
    }
    TRVUserActionLog service(nullptr);
    service.loadSettings(settings);
    service.setLocalLogFile(log);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^TRVUserLogError:.*sink")));
    QJsonObject data;
    const QDateTime now = QDateTime::currentDateTime();
    service.recordAction(now, now, kAction, data);
    // The local copy is still written.
    QVERIFY(readFile(log).contains("\"a\": \"1\""));
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ServiceRecordTest)
#include "tst_service_record.moc"
