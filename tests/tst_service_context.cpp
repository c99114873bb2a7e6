#include "TRVUserActionLog.h"

#include "TestLogSink.h"
#include "TestProjectDatabase.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Used both as a key of the settings file and as the url given to recordAction(), so the two
// cannot drift apart; an action without a settings entry would yield no record.
const QString kAction = QStringLiteral("Job|Frame-Form-PMXButton-Go");
// "fncode=3001" keeps "IsOnline" in the record so it can be checked.
const QString kOnlineAction = QStringLiteral("Job|Frame-Form-PMXButton-Online");

// A service whose settings know kAction, kOnlineAction and the project events.
class Fixture
{
public:
    // Writes the settings to a real file because loadSettings() takes a path. Keys in moreKeys get
    // the same plain "cfg=1" entry; one that is already there, such as "OpenProject", is simply
    // overwritten.
    explicit Fixture(const QStringList &moreKeys = QStringList())
    {
        QJsonObject settings{
            {kAction, QStringLiteral("cfg=1")},
            {kOnlineAction, QStringLiteral("fncode=3001")},
            {QStringLiteral("OpenProject"), QStringLiteral("cfg=1")},
        };
        for (const QString &key : moreKeys)
            settings.insert(key, QStringLiteral("cfg=1"));
        const QString path = m_dir.filePath(QStringLiteral("settings.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(settings).toJson());
        // Closing flushes the buffered JSON to disk. Loading while the file is still open could
        // read an empty or partial file.
        file.close();
        service.loadSettings(path);
    }

    // Delivers one action and returns the record the sink got (empty if none).
    QJsonObject record(const QString &url = kAction, QJsonObject data = QJsonObject())
    {
        // The call count before and after tells a dropped action from a delivered one. Without it,
        // an action that delivers nothing would return the record of the previous call, and tests
        // taking several records from one fixture would compare stale data.
        const int before = sink.calls.size();
        const QDateTime now = QDateTime::currentDateTime();
        service.recordAction(now, now, url, data);
        return sink.calls.size() > before ? sink.calls.last().json() : QJsonObject();
    }

    // Must stay declared before service, whose initializer takes its address. Destruction runs in
    // reverse, so the sink also outlives the service.
    TestLogSink sink;
    TRVUserActionLog service{&sink};

private:
    // Removes the settings file together with its directory when the fixture goes. Though declared
    // last, it is constructed before the constructor body asks it for a path.
    QTemporaryDir m_dir;
};

} // namespace

// User, product and project context and the named actions.
class ServiceContextTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and each data row. The counter is static, so
    // without the reset the absolute counts in projectDatabaseOwnership() would include databases
    // deleted by the tests before it.
    void init() { TestProjectDatabase::resetDeletions(); }

    // QtTest finds the rows of a test through the same name with "_data" appended and runs the
    // test once per row. Renaming one of the pair alone leaves QFETCH without data.
    void userAndKeyFields_data();
    void userAndKeyFields();
    void commonValuesKeepTheLastValue();
    void pcodeRule_data();
    void pcodeRule();
    void productListEventCodes_data();
    void productListEventCodes();
    void productListCallsAccumulate();
    void projectFields_data();
    void projectFields();
    void projectFieldsFollowTheDatabase();
    void missingTablesAndRecords_data();
    void missingTablesAndRecords();
    void projectDatabaseOwnership();
    void namedActions();
};

// The rows differ only in the account, while user id and client key are set in both, so "IsOnline"
// is expected to depend on the account alone.
void ServiceContextTest::userAndKeyFields_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("online");
    QTest::newRow("account given") << "li.ming" << true;
    QTest::newRow("empty account") << "" << false;
}

void ServiceContextTest::userAndKeyFields()
{
    QFETCH(QString, account);
    QFETCH(bool, online);
    Fixture f;
    f.service.setUserInfo(account, QStringLiteral("u-7"), QStringLiteral("ck"));
    f.service.setKeyInfo(QStringLiteral("D-100"), QStringLiteral("HW-9"));

    // Recorded with kOnlineAction rather than the default, because "IsOnline" would not stay in
    // the record of kAction.
    const QJsonObject record = f.record(kOnlineAction);
    QCOMPARE(record.value(QStringLiteral("account")), QJsonValue(account));
    QCOMPARE(record.value(QStringLiteral("userId")), QJsonValue(QStringLiteral("u-7")));
    QCOMPARE(record.value(QStringLiteral("clientkey")), QJsonValue(QStringLiteral("ck")));
    QCOMPARE(record.value(QStringLiteral("IsOnline")), QJsonValue(online));
    QCOMPARE(record.value(QStringLiteral("dognum")), QJsonValue(QStringLiteral("D-100")));
    QCOMPARE(record.value(QStringLiteral("hardwareid")), QJsonValue(QStringLiteral("HW-9")));
    QCOMPARE(record.value(QStringLiteral("DLLVer")), QJsonValue(4));
}

// Setters overwrite instead of accumulating: "area" set to north and then south arrives as south,
// and the second setUserInfo() replaces the first.
void ServiceContextTest::commonValuesKeepTheLastValue()
{
    Fixture f;
    QJsonObject first = f.record();
    // Guards the two negative checks on this record: an empty object contains neither "area" nor
    // "account" and would pass them without any delivery.
    QVERIFY(!first.isEmpty());
    QVERIFY(!first.contains(QStringLiteral("area")));

    f.service.setCommonValue(QStringLiteral("area"), QStringLiteral("north"));
    f.service.setCommonValue(QStringLiteral("area"), QStringLiteral("south"));
    f.service.setUserInfo(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("k"));
    f.service.setUserInfo(QStringLiteral("b"), QStringLiteral("2"), QStringLiteral("k"));
    const QJsonObject record = f.record();
    QCOMPARE(record.value(QStringLiteral("area")), QJsonValue(QStringLiteral("south")));
    QCOMPARE(record.value(QStringLiteral("account")), QJsonValue(QStringLiteral("b")));
    // A record built before a setter does not carry its value.
    QVERIFY(!first.contains(QStringLiteral("account")));
}

// The rule adds 10000 to a product identifier and to 1367, but only under the exact key "pcode": 5
// becomes "10005" and 1367 becomes "11367", while 42 is no product and stays "42". Values from the
// action's data and from setCommonValue() differ for text: "abc" stays as it is as a common value
// but turns into "0" as data.
void ServiceContextTest::pcodeRule_data()
{
    QTest::addColumn<bool>("viaData");     // data value, or setCommonValue
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QJsonValue>("expected");

    // Product identifiers in every row: 1, 5, 8, 9.
    QTest::newRow("common 1367") << false << "pcode" << QJsonValue("1367") << QJsonValue("11367");
    QTest::newRow("common product") << false << "pcode" << QJsonValue("5") << QJsonValue("10005");
    QTest::newRow("common other number") << false << "pcode" << QJsonValue("42") << QJsonValue("42");
    QTest::newRow("common text unchanged") << false << "pcode" << QJsonValue("abc") << QJsonValue("abc");
    QTest::newRow("common other key") << false << "code" << QJsonValue("1367") << QJsonValue("1367");
    QTest::newRow("common key case") << false << "Pcode" << QJsonValue("1367") << QJsonValue("1367");
    QTest::newRow("data number 1367") << true << "pcode" << QJsonValue(1367) << QJsonValue("11367");
    QTest::newRow("data string 1367") << true << "pcode" << QJsonValue("1367") << QJsonValue("11367");
    QTest::newRow("data number product") << true << "pcode" << QJsonValue(9) << QJsonValue("10009");
    // A value already in offset form is not shifted again: 10005 is not among the identifiers 1,
    // 5, 8 and 9, so it passes unchanged.
    QTest::newRow("data string offset form") << true << "pcode" << QJsonValue("10005")
                                             << QJsonValue("10005");
    // Even a number the rule does not shift leaves as a string. QJsonValue(42) and
    // QJsonValue("42") are unequal, so the comparison checks the type as well.
    QTest::newRow("data number other") << true << "pcode" << QJsonValue(42) << QJsonValue("42");
    // Whatever is not a number enters as "0".
    QTest::newRow("data text") << true << "pcode" << QJsonValue("abc") << QJsonValue("0");
    QTest::newRow("data bool") << true << "pcode" << QJsonValue(true) << QJsonValue("0");
    QTest::newRow("data array") << true << "pcode" << QJsonValue(QJsonArray{5}) << QJsonValue("0");
    // Under another key the value keeps its JSON type: the number 1367 arrives as a number, not as
    // a string.
    QTest::newRow("data other key") << true << "code" << QJsonValue(1367) << QJsonValue(1367);
}

void ServiceContextTest::pcodeRule()
{
    QFETCH(bool, viaData);
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QJsonValue, expected);

    Fixture f;
    f.service.setProductList({QStringLiteral("TRVProductID=1"), QStringLiteral("MVYProductID=5"),
                              QStringLiteral("WYTProductID=8"), QStringLiteral("RKFProductID=9")});
    QJsonObject data;
    // Rows that go through setCommonValue() must hold strings, because toString() on a JSON number
    // returns an empty string.
    if (viaData)
        data.insert(key, value);
    else
        f.service.setCommonValue(key, value.toString());
    QCOMPARE(f.record(kAction, data).value(key), expected);
}

// Codes are looked up by event together with the offset identifier. With MVYProductID=5,
// "OpenProject" with pcode "10005" gives 4003; with RKFProductID=7 and pcode "10007" it gives
// 6003.
void ServiceContextTest::productListEventCodes_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("pcode");
    QTest::addColumn<QJsonValue>("fncode");

    const QStringList products{QStringLiteral("TRVProductID=1"), QStringLiteral("MVYProductID=5"),
                               QStringLiteral("RKFProductID=7")};
    // value() returns Undefined for a missing key, so comparing with this checks that "fncode" is
    // absent. A default-constructed QJsonValue is Null and would not compare equal.
    const QJsonValue none(QJsonValue::Undefined);
    QTest::newRow("MVY new") << products << "NewTRVProject" << "10005" << QJsonValue(4001);
    QTest::newRow("MVY open") << products << "OpenProject" << "10005" << QJsonValue(4003);
    QTest::newRow("MVY close") << products << "CloseProject" << "10005" << QJsonValue(4002);
    QTest::newRow("MVY save") << products << "SaveProject" << "10005" << QJsonValue(4004);
    QTest::newRow("RKF new") << products << "NewTRVProject" << "10007" << QJsonValue(6001);
    QTest::newRow("RKF open") << products << "OpenProject" << "10007" << QJsonValue(6003);
    QTest::newRow("RKF close") << products << "CloseProject" << "10007" << QJsonValue(6002);
    QTest::newRow("RKF save") << products << "SaveProject" << "10007" << QJsonValue(6004);
    QTest::newRow("host product has no codes") << products << "OpenProject" << "10001" << none;
    // The caller has to pass the offset form: a bare "5" finds no code, although 5 is the MVY
    // identifier in this list.
    QTest::newRow("raw identifier is no key") << products << "OpenProject" << "5" << none;
    QTest::newRow("last item wins")
        << QStringList{"MVYProductID=3", "MVYProductID=5"} << "OpenProject" << "10005"
        << QJsonValue(4003);
    // With both identifiers 0 the RKF codes, inserted last, win the shared key.
    QTest::newRow("absent identifiers are 0")
        << QStringList{"TRVProductID=1"} << "OpenProject" << "10000" << QJsonValue(6003);
    // "five" counts as 0, which puts the MVY codes under 10000. RKF has 7 here and so does not
    // compete for that key, which leaves 4003.
    QTest::newRow("non-number identifier is 0")
        << QStringList{"MVYProductID=five", "RKFProductID=7"} << "OpenProject" << "10000"
        << QJsonValue(4003);
    // Everything after the first "=" is the value, here "5=6". That is not a number, so the
    // identifier is 0 and the code is found under 10000, not 10005 or 10006.
    QTest::newRow("value after the first =")
        << QStringList{"MVYProductID=5=6", "RKFProductID=7"} << "OpenProject" << "10000"
        << QJsonValue(4003);
    QTest::newRow("items without = are ignored")
        << QStringList{"MVYProductID", "MVYProductID 5", "MVYProductID=5"} << "OpenProject"
        << "10005" << QJsonValue(4003);
    // The item is not recognized, so the MVY identifier stays 0 and nothing is registered under
    // 10005.
    QTest::newRow("key is case-sensitive")
        << QStringList{"mvyproductid=5"} << "OpenProject" << "10005" << none;
    // An empty list means that setProductList() is not called at all. No codes are registered
    // then, not even under 10000, unlike a list that merely lacks the two identifiers.
    QTest::newRow("no product list") << QStringList() << "OpenProject" << "10000" << none;
}

void ServiceContextTest::productListEventCodes()
{
    QFETCH(QStringList, items);
    QFETCH(QString, event);
    QFETCH(QString, pcode);
    QFETCH(QJsonValue, fncode);

    // The event has to be in the settings, or its action would be dropped before any code could be
    // checked.
    Fixture f({event});
    if (!items.isEmpty())
        f.service.setProductList(items);
    const QJsonObject record = f.record(event, {{QStringLiteral("pcode"), pcode}});
    // Needed for the rows expecting no code: an empty object also returns Undefined for "fncode",
    // so a dropped record would pass as a correct one.
    QVERIFY(!record.isEmpty());
    QCOMPARE(record.value(QStringLiteral("fncode")), fncode);
}

// Two product calls treat their data differently: event codes pile up, whereas the set of
// identifiers used by the pcode rule is replaced.
void ServiceContextTest::productListCallsAccumulate()
{
    Fixture f;
    f.service.setProductList({QStringLiteral("MVYProductID=5")});
    f.service.setProductList({QStringLiteral("MVYProductID=6"), QStringLiteral("TRVProductID=2")});
    const auto fncode = [&f](const QString &pcode) {
        return f.record(QStringLiteral("OpenProject"), {{QStringLiteral("pcode"), pcode}})
            .value(QStringLiteral("fncode"));
    };
    // Codes of the earlier call stay, the identifiers are those of the last.
    QCOMPARE(fncode(QStringLiteral("10005")), QJsonValue(4003));
    // After the second call MVY is 6, so its codes also exist under 10006, beside those under
    // 10005 from the first call.
    QCOMPARE(fncode(QStringLiteral("10006")), QJsonValue(4003));
    // 5 belonged to the first list only, so it is no product any more and stays "5". 2 comes from
    // the second list and becomes "10002".
    f.service.setCommonValue(QStringLiteral("pcode"), QStringLiteral("5"));
    QCOMPARE(f.record().value(QStringLiteral("pcode")), QJsonValue(QStringLiteral("5")));
    f.service.setCommonValue(QStringLiteral("pcode"), QStringLiteral("2"));
    QCOMPARE(f.record().value(QStringLiteral("pcode")), QJsonValue(QStringLiteral("10002")));
}

// The project id is the GUID without braces and dashes: "{A1B2-C3D4}" gives "A1B2C3D4". For an
// estimate, types 1 and 2 each have their own text and anything else, including a missing value,
// falls to the third one; for a bid project the bid name replaces the estimate name.
void ServiceContextTest::projectFields_data()
{
    QTest::addColumn<QVariant>("guid");
    QTest::addColumn<QVariant>("estiType");
    QTest::addColumn<QString>("bidName");      // empty: an estimate project
    QTest::addColumn<bool>("bidOption");
    QTest::addColumn<QString>("prjid");
    QTest::addColumn<QString>("prjname");
    QTest::addColumn<QString>("type");

    const QVariant guid(QStringLiteral("{A1B2-C3D4}"));
    QTest::newRow("estimate, bill pricing")
        << guid << QVariant(1) << "" << true << "A1B2C3D4" << "Estimate A" << u8"清单计价";
    QTest::newRow("estimate, labour and material")
        << guid << QVariant(2) << "" << true << "A1B2C3D4" << "Estimate A" << u8"定额计价工料法";
    QTest::newRow("estimate type as text")
        << guid << QVariant(QStringLiteral("2")) << "" << true << "A1B2C3D4" << "Estimate A"
        << u8"定额计价工料法";
    QTest::newRow("estimate type 3")
        << guid << QVariant(3) << "" << true << "A1B2C3D4" << "Estimate A" << u8"定额计价仿清单法";
    QTest::newRow("estimate type 0")
        << guid << QVariant(0) << "" << true << "A1B2C3D4" << "Estimate A" << u8"定额计价仿清单法";
    QTest::newRow("estimate type missing")
        << guid << QVariant() << "" << true << "A1B2C3D4" << "Estimate A" << u8"定额计价仿清单法";
    QTest::newRow("bid project")
        << guid << QVariant(1) << "Bid X" << true << "A1B2C3D4" << "Bid X" << "2";
    // The pricing type is 1 in this row too, yet the expected type is empty: a bid project takes
    // its type from BidOption and does not fall back to the estimate's.
    QTest::newRow("bid project without BidOption")
        << guid << QVariant(1) << "Bid X" << false << "A1B2C3D4" << "Bid X" << "";
    QTest::newRow("full GUID")
        << QVariant(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")) << QVariant(1) << ""
        << true << "6F9619FF8B86D011B42D00C04FC964FF" << "Estimate A" << u8"清单计价";
    QTest::newRow("GUID missing") << QVariant() << QVariant(1) << "" << true << "" << "Estimate A"
                                  << u8"清单计价";
}

void ServiceContextTest::projectFields()
{
    QFETCH(QVariant, guid);
    QFETCH(QVariant, estiType);
    QFETCH(QString, bidName);
    QFETCH(bool, bidOption);
    QFETCH(QString, prjid);
    QFETCH(QString, prjname);
    QFETCH(QString, type);

    // Created on the heap because the service deletes it once it is replaced; a stack object would
    // be destroyed twice.
    auto *database = new TestProjectDatabase;
    database->setOption(guid, estiType);
    if (!bidName.isEmpty())
        database->setBidName(bidName);
    if (!bidOption)
        database->removeTable(QStringLiteral("BidOption"));
    Fixture f;
    f.service.setProjectDatabase(database);

    const QJsonObject record = f.record();
    // toString() gives an empty string for a missing field as well as for an empty one, so the row
    // without a GUID does not tell the two apart.
    QCOMPARE(record.value(QStringLiteral("prjid")).toString(), prjid);
    QCOMPARE(record.value(QStringLiteral("prjname")).toString(), prjname);
    QCOMPARE(record.value(QStringLiteral("TypeOfProject")).toString(), type);
    // An empty expected type means the field is left out of the record, not written as an empty
    // string.
    QCOMPARE(record.contains(QStringLiteral("TypeOfProject")), !type.isEmpty());
    // The value depends on id and name, so only its form is checked here: an MD5 digest as 32
    // uppercase hex digits, required even without a GUID. projectFieldsFollowTheDatabase()
    // compares exact values.
    const QString projectid = record.value(QStringLiteral("projectid")).toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(projectid).hasMatch(),
             qPrintable(projectid));
    // Makes the service delete the database. Its destructor leaves a held database alone, so the
    // object would leak without this call.
    f.service.setProjectDatabase(nullptr);
}

// Walks one service through no database, an estimate, the same project turned into a bid, a
// project without a name, and no database again. The steps build on each other, since values that
// cannot be read anew are carried over from the record before.
void ServiceContextTest::projectFieldsFollowTheDatabase()
{
    Fixture f;
    QVERIFY(!f.record().contains(QStringLiteral("prjid")));

    auto *estimate = new TestProjectDatabase;
    f.service.setProjectDatabase(estimate);
    QJsonObject record = f.record();
    QCOMPARE(record.value(QStringLiteral("prjid")), QJsonValue(QStringLiteral("A1B2C3D4")));
    // MD5 of "A1B2C3D4Estimate A".
    QCOMPARE(record.value(QStringLiteral("projectid")),
             QJsonValue(QStringLiteral("3A33E65A2C4C2561AF453828B31C2AD3")));

    // Read at every record: a change in the open project shows at once.
    estimate->setBidName(QStringLiteral("Bid X"));
    // The id is still "A1B2C3D4", but the digest covers the name as well, so "projectid" changes
    // along with "prjname".
    record = f.record();
    QCOMPARE(record.value(QStringLiteral("prjname")), QJsonValue(QStringLiteral("Bid X")));
    QCOMPARE(record.value(QStringLiteral("TypeOfProject")), QJsonValue(QStringLiteral("2")));
    QCOMPARE(record.value(QStringLiteral("projectid")),
             QJsonValue(QStringLiteral("DFE665A69FF9411EF1E3BF158430CAF2")));

    // A project without a name record keeps the last name and type.
    auto *unnamed = new TestProjectDatabase;
    // An existing table with no records, as opposed to a table that was removed.
    unnamed->setTable(QStringLiteral("ProjectInfo"), {});
    unnamed->setOption(QStringLiteral("{FFFF}"), 2);
    // This deletes the estimate database, so its pointer must not be used from here on.
    f.service.setProjectDatabase(unnamed);
    record = f.record();
    QCOMPARE(record.value(QStringLiteral("prjid")), QJsonValue(QStringLiteral("FFFF")));
    QCOMPARE(record.value(QStringLiteral("prjname")), QJsonValue(QStringLiteral("Bid X")));
    // Only the name is carried over from the bid project. The type comes from the new database,
    // whose pricing type is 2, and no longer reads "2" as in the record before.
    QCOMPARE(record.value(QStringLiteral("TypeOfProject")),
             QJsonValue(QString::fromUtf8(u8"定额计价工料法")));

    // No database: every project field keeps its last value.
    f.service.setProjectDatabase(nullptr);
    const QJsonObject after = f.record();
    for (const char *key : {"prjid", "prjname", "TypeOfProject", "projectid"})
        QCOMPARE(after.value(QLatin1String(key)), record.value(QLatin1String(key)));
    QCOMPARE(after.value(QStringLiteral("DLLVer")), QJsonValue(4));
}

// The "option" table supplies the GUID and the pricing type, so without a record in it both id
// fields are missing. Losing only "ProjectInfo" leaves them in place.
void ServiceContextTest::missingTablesAndRecords_data()
{
    QTest::addColumn<QStringList>("removed");   // tables to drop
    QTest::addColumn<bool>("emptyOption");      // "option" without records
    QTest::addColumn<QString>("error");         // expected error line, regexp
    QTest::addColumn<bool>("hasPrjid");

    QTest::newRow("no option table") << QStringList{"option"} << false << "\"option\"" << false;
    QTest::newRow("option without records") << QStringList() << true << "\"option\"" << false;
    QTest::newRow("no ProjectInfo table") << QStringList{"ProjectInfo"} << false
                                          << "\"ProjectInfo\"" << true;
    QTest::newRow("no tables at all") << QStringList{"option", "ProjectInfo", "BidOption"} << false
                                      << "\"option\"" << false;
}

void ServiceContextTest::missingTablesAndRecords()
{
    QFETCH(QStringList, removed);
    QFETCH(bool, emptyOption);
    QFETCH(QString, error);
    QFETCH(bool, hasPrjid);

    auto *database = new TestProjectDatabase;
    for (const QString &table : removed)
        database->removeTable(table);
    if (emptyOption)
        database->setTable(QStringLiteral("option"), {});
    Fixture f;
    f.service.setProjectDatabase(database);

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^TRVUserLogError:.*") + error));
    if (removed.size() == 3)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^TRVUserLogError:.*ProjectInfo")));
    const QJsonObject record = f.record();
    QVERIFY(!record.isEmpty());
    QCOMPARE(record.contains(QStringLiteral("prjid")), hasPrjid);
    QCOMPARE(record.contains(QStringLiteral("projectid")), hasPrjid);
    // Without a readable project the pricing method defaults.
    QCOMPARE(record.value(QStringLiteral("TypeOfProject")).toString(),
             QString::fromUtf8(hasPrjid ? u8"清单计价" : u8"定额计价仿清单法"));
    f.service.setProjectDatabase(nullptr);
}

// Follows the deletion count through the handovers: 0 after handing in the same object twice, 1
// when the second replaces the first, 2 when null replaces the second, and still 2 after a service
// is destroyed while holding one.
void ServiceContextTest::projectDatabaseOwnership()
{
    Fixture f;
    auto *first = new TestProjectDatabase;
    f.service.setProjectDatabase(first);
    // Handing in the held database again must not delete it.
    f.service.setProjectDatabase(first);
    QCOMPARE(TestProjectDatabase::deletions(), 0);
    // Works on the object through the old pointer, then reads the change back through the service,
    // which shows that it is alive and still the one in use.
    first->setOption(QStringLiteral("{1111}"), 1);
    QCOMPARE(f.record().value(QStringLiteral("prjid")), QJsonValue(QStringLiteral("1111")));

    auto *second = new TestProjectDatabase;
    f.service.setProjectDatabase(second);
    QCOMPARE(TestProjectDatabase::deletions(), 1);
    QCOMPARE(f.record().value(QStringLiteral("prjid")), QJsonValue(QStringLiteral("A1B2C3D4")));
    f.service.setProjectDatabase(nullptr);
    QCOMPARE(TestProjectDatabase::deletions(), 2);

    // The one held at destruction stays the host's.
    auto *held = new TestProjectDatabase;
    {
        // No record is taken from this service, so it can do without a sink.
        TRVUserActionLog service(nullptr);
        service.setProjectDatabase(held);
    }
    QCOMPARE(TestProjectDatabase::deletions(), 2);
    delete held;
}

// A start is used up by the first finish of the same name, whatever becomes of the record. A
// finish without a pending start delivers nothing.
void ServiceContextTest::namedActions()
{
    Fixture f;
    const QString open = QStringLiteral("OpenProject");

    f.service.finishAction(open, {{QStringLiteral("k"), 1}});
    QCOMPARE(f.sink.calls.size(), 0);

    f.service.startAction(open);
    f.service.finishAction(open, {{QStringLiteral("k"), 1}});
    // The start is already used up, so this call must add nothing; "k" stays 1 in the single
    // record.
    f.service.finishAction(open, {{QStringLiteral("k"), 2}});
    QCOMPARE(f.sink.calls.size(), 1);
    QCOMPARE(f.sink.calls.at(0).url, open);
    const QJsonObject record = f.sink.calls.at(0).json();
    QCOMPARE(record.value(QStringLiteral("actionName")), QJsonValue(open));
    QCOMPARE(record.value(QStringLiteral("k")), QJsonValue(1));
    bool isNumber = false;
    // The duration is a string holding a whole number. toInt() returns 0 on failure, which would
    // pass the comparison, so isNumber has to be checked as well.
    QVERIFY(record.value(QStringLiteral("duration")).toString().toInt(&isNumber) >= 0);
    QVERIFY(isNumber);

    // Names are exact; a finished start is gone even when nothing was delivered.
    f.service.startAction(open);
    // The lower-case name leaves the start pending. The finish while disabled then uses it up
    // without a record, which is why the finish after enabling again finds nothing.
    f.service.finishAction(QStringLiteral("openproject"), {});
    f.service.setEnabled(false);
    f.service.finishAction(open, {});
    f.service.setEnabled(true);
    f.service.finishAction(open, {});
    QCOMPARE(f.sink.calls.size(), 1);

    // An unconfigured name is timed and dropped, and its start forgotten.
    f.service.startAction(QStringLiteral("SaveProject"));
    // This fixture was built without extra keys, so "SaveProject" has no settings entry. The count
    // stays at the one "OpenProject" record from above.
    f.service.finishAction(QStringLiteral("SaveProject"), {});
    QCOMPARE(f.sink.calls.size(), 1);
}

// Creates a QCoreApplication only, so the tests run without a display; actions are passed in as
// strings and no widget is needed. The moc file is included because the Q_OBJECT class is defined
// in this source file.
QTEST_GUILESS_MAIN(ServiceContextTest)
#include "tst_service_context.moc"
