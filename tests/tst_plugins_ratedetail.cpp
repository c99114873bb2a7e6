// Unit-price composition plugins: template manager, change confirmation and
// the rate detail view's menu, driven through the registry.

#include "PluginTestSupport.h"
#include "PMXButton.h"
#include "TestDialogSession.h"
#include "TestFunctionWindow.h"

#include <QHBoxLayout>
#include <QtTest>

namespace {

// Locations here are a frame path followed by the steps taken, joined by "-". B + Confirm, for
// example, gives
// "Job|BQGroupFrame|BQModuleFrame|Master-TRVRateDetailModifyConfirmForm-PMXButton-是".
const QString B = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
const QString M = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
const QString Templet = QStringLiteral("-单价构成-TRVManageGrossRateTempletForm-QPushButton-确定");
const QString Confirm = QStringLiteral("-TRVRateDetailModifyConfirmForm-PMXButton-是");
// Ends in "-" so that a row can append the menu caption directly.
const QString ViewMenu = QStringLiteral("-TRVViewRateDetailFrame-PMXBaseMenu-QAction-");

// Scope tells the two dialogs apart: the template rows expect it to be left out of the record, the
// confirmation rows expect it to be passed on with the other five values.
QJsonObject functionData()
{
    return QJsonObject{
        {QStringLiteral("计算基数列是否调整"), true}, {QStringLiteral("费率列是否调整"), false},
        {QStringLiteral("是否插入了费用行"), true}, {QStringLiteral("是否删除费用行"), false},
        {QStringLiteral("是否载入模板"), QStringLiteral("是")}, {QStringLiteral("Scope"), 2},
    };
}

QJsonObject answers()
{
    QJsonObject data = functionData();
    data.remove(QStringLiteral("Scope"));
    return data;
}

QJsonObject confirmed(const QString &view)
{
    QJsonObject data = functionData();
    data.insert(QStringLiteral("Location"), view);
    return data;
}

// The expectation where only the view is added. The menu rows use it although their function
// object offers all six values, so none of those may be copied there.
QJsonObject located(const QString &view)
{
    return QJsonObject{{QStringLiteral("Location"), view}};
}

} // namespace

// The host's confirmation form of a modified rate detail.
class TRVRateDetailModifyConfirmForm : public QWidget
{
    Q_OBJECT
public:
    // Passing this as the parent makes the form own both buttons, so they go when the form is
    // deleted. Confirm spells out this class name, the button class and the caption 是, so a change
    // to one needs a change to the other.
    TRVRateDetailModifyConfirmForm() : yes(new PMXButton(QStringLiteral("是"), this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(yes);
        layout->addWidget(new PMXButton(QStringLiteral("否"), this));
    }

    PMXButton *yes;
};

class TestRateDetailPlugins : public QObject
{
    Q_OBJECT

private slots:
    void tableSizes_data();
    void tableSizes();
    void dispatch_data();
    void dispatch();
    void confirmationInMeasureViewIsDelivered();
};

// A row holds the function object's name, the location and the data expected back, where an empty
// object means that nothing is added. Each rejected row departs from an accepted one in one
// respect, such as module, button or caption.
void TestRateDetailPlugins::dispatch_data()
{
    QTest::addColumn<QString>("functionName");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QJsonObject>("expectedData");

    const QString templet = QStringLiteral("TRVManageGrossRateTempletForm");
    QTest::newRow("template confirmed from the ribbon button")
        << templet << B + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction" + Templet << answers();
    QTest::newRow("template confirmed from the ribbon menu")
        << templet << B + "-Qtitan::RibbonBar-PMXBaseMenu-QAction" + Templet << answers();
    QTest::newRow("template in the measure module is not listed")
        << templet << M + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction" + Templet << QJsonObject();
    QTest::newRow("template dialog cancelled")
        << templet
        << B + "-Qtitan::RibbonBar-PMXBaseMenu-QAction-单价构成-TRVManageGrossRateTempletForm-QPushButton-取消"
        << QJsonObject();

    const QString confirm = QStringLiteral("TRVRateDetailModifyConfirmForm");
    QTest::newRow("change confirmed in the bill view") << confirm << B + Confirm << confirmed("分部分项");
    QTest::newRow("change confirmed in the measure view") << confirm << M + Confirm << confirmed("措施项目");
    // Without a function object there are no answers to copy, but the view is still expected
    // because it follows from the frame path alone.
    QTest::newRow("confirmation without its function object")
        << QString() << M + Confirm << located("措施项目");
    QTest::newRow("confirmation in the resource module")
        << confirm << "Job|ResSumGroupFrame|ResSumModuleFrame|Master" + Confirm << QJsonObject();
    QTest::newRow("change declined")
        << confirm << B + "-TRVRateDetailModifyConfirmForm-PMXButton-否" << QJsonObject();

    const QString view = QStringLiteral("c_sTRVViewRateDetailGridFrame");
    QTest::newRow("apply to item, bill view") << view << B + ViewMenu + "应用到当前项" << located("分部分项");
    QTest::newRow("apply to division, bill view") << view << B + ViewMenu + "应用到当前分部" << located("分部分项");
    QTest::newRow("apply to unit project, measure view")
        << view << M + ViewMenu + "应用到当前单位工程" << located("措施项目");
    QTest::newRow("apply to whole project, measure view")
        << view << M + ViewMenu + "应用到整个项目" << located("措施项目");
    // This path contains the whole bill path after "WYTHTN_", so a search for the bill path
    // anywhere in the location would accept it wrongly.
    QTest::newRow("sibling product frame path")
        << view << "WYTHTN_Job|BQGroupFrame|BQModuleFrame|Master" + ViewMenu + "应用到当前项" << QJsonObject();
    QTest::newRow("apply followed by a dialog step")
        << view << B + ViewMenu + "应用到当前项-PMXMessageBox-QPushButton-确定" << QJsonObject();
    // 应用到 is the start of all four accepted captions, so this row fails if captions are compared
    // by prefix.
    QTest::newRow("unlisted caption") << view << B + ViewMenu + "应用到" << QJsonObject();
}

void TestRateDetailPlugins::dispatch()
{
    QFETCH(QString, functionName);
    QFETCH(QString, location);
    QFETCH(QJsonObject, expectedData);

    // The object is built for every row, but an empty name makes the call below pass a null
    // pointer instead.
    TestFunctionWindow function(functionName, functionData());
    // None of these plugins renames.
    verifyRecord(dispatched(pluginRecord(location), functionName.isEmpty() ? nullptr : &function),
                 location, location, expectedData);
}

void TestRateDetailPlugins::tableSizes_data()
{
    // Every pattern once: function key entries get no module variants.
    addTableSizeColumns();
    QTest::newRow("TRVManageGrossRateTempletForm") << "TRVManageGrossRateTempletForm" << 0 << 0 << 2;
    QTest::newRow("TRVRateDetailModifyConfirmForm") << "TRVRateDetailModifyConfirmForm" << 0 << 0 << 2;
}

void TestRateDetailPlugins::tableSizes()
{
    verifyTableSizes();
}

// The confirmation clicked in the test host: capture engine, registry and
// service deliver the view and the dialog's answers.
void TestRateDetailPlugins::confirmationInMeasureViewIsDelivered()
{
    // One string serves as the session's table key, the location the click must produce and the
    // key for reading the record back.
    const QString url = M + Confirm;
    TestDialogSession session(QJsonObject{{url, QStringLiteral("UserLogCostType=rate")}}, M,
                              QStringLiteral("TRVRateDetailModifyConfirmForm"), functionData());
    QVERIFY(session.isReady());
    auto *form = new TRVRateDetailModifyConfirmForm;
    session.showForm(form);

    QTest::mouseClick(form->yes, Qt::LeftButton);
    // Keeps the event loop running until a record appears or the timeout fails the test, so the
    // read below does not depend on delivery being finished when the click returns.
    QTRY_VERIFY(!session.delivered(url).isEmpty());
    const QJsonObject record = session.delivered(url);
    QCOMPARE(record.value(QStringLiteral("Location")).toString(), QStringLiteral("措施项目"));
    // Location and UserLogCostType are not keys of functionData(), so this comparison does not
    // cover them and they have checks of their own.
    const QJsonObject expected = functionData();
    verifySameValues(record, expected, expected.keys());
    QCOMPARE(record.value(QStringLiteral("UserLogCostType")).toString(), QStringLiteral("rate"));
}

// The Q_OBJECT classes are declared in a .cpp file, so their moc output has to be included after
// them.
QTEST_MAIN(TestRateDetailPlugins)
#include "tst_plugins_ratedetail.moc"
