// Settlement-product plugins: the two work spaces mapped onto the host's own
// locations, the price-difference views, the bid import and the new period
// dialog, driven through the registry.

#include "PluginTestSupport.h"
#include "PMXCheckBox.h"
#include "TestDialogSession.h"
#include "TestFunctionWindow.h"

#include <QJsonArray>
#include <QtTest>

namespace {

const QString HJ = QStringLiteral("HZN_JobWorkSpace");
const QString HH = QStringLiteral("HZN_HTWJobWorkSpace");
// B and M start with "|" so that either workspace, or plain "Job", can be put in front. The rows
// use this to show a change of workspace while the rest of the path stays equal.
const QString B = QStringLiteral("|BQGroupFrame|BQModuleFrame|Master");
const QString M = QStringLiteral("|MeasureGroupFrame|MeasureModuleFrame|Master");
// Filter and Colour begin with two dashes, which leaves the container field empty. Radio and
// ResSum name the ribbon as container and begin with one. All of them end in a dash, ready for the
// caption.
const QString Filter = QStringLiteral("--TRVFilterMenu-QAction-");
const QString Colour = QStringLiteral("--PMXCheckBox-");
const QString Radio = QStringLiteral("-Qtitan::RibbonBar-PMXRadioButton-");
const QString ResSum = QStringLiteral("|ResSumGroupFrame|ResSumModuleFrame-Qtitan::RibbonBar-PMXBaseMenu-QAction-");
const QString AppendJob = QStringLiteral("-HZNBidAppendJobDlg-QPushButton-");
// Holds the whole chain from the ribbon button to the dialog's button, so the expected result is
// simply "%" in front of the same constant.
const QString NewPeriod =
    QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-添加分期-HZNNewPeriodDialog-QPushButton-");

// Tied to the ordinary workspace. The row for the outside-contract view has to spell its location
// out for that reason.
QString adjustFrame(const QString &frame, const QString &command)
{
    return HJ + "|ResSumGroupFrame|" + frame + "|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-" + command;
}

QJsonObject functionData()
{
    // 记录导入的位置 and 记录导入位置 differ by a single character. Their values differ in type, a number and a
    // text, so copying one in place of the other is noticed. The check states alternate between
    // true and false for the same purpose.
    return QJsonObject{
        {QStringLiteral("只显示当前期清单勾选状态"), true},
        {QStringLiteral("显示审定差异项勾选状态"), false},
        {QStringLiteral("显示累计未完成项勾选状态"), true},
        {QStringLiteral("只显示批注项目勾选状态"), false},
        {QStringLiteral("筛选方式"), QStringLiteral("Red")},
        {QStringLiteral("入口"), QStringLiteral("措施项目")},
        {QStringLiteral("合同外类型"), QStringLiteral("签证")},
        {QStringLiteral("分部分项人材机勾选状态"), true},
        {QStringLiteral("措施项目人材机勾选状态"), false},
        {QStringLiteral("有价差人材机勾选状态"), true},
        {QStringLiteral("无价差人材机勾选状态"), false},
        {QStringLiteral("调差方式"), QStringLiteral("造价信息差额调整法")},
        {QStringLiteral("记录导入的内容"), QJsonArray{QStringLiteral("清单"), QStringLiteral("子目")}},
        {QStringLiteral("记录导入的位置"), 2},
        {QStringLiteral("记录导入位置"), QStringLiteral("末尾")},
        {QStringLiteral("期数"), 3},
        {QStringLiteral("施工开始时间"), QStringLiteral("2024-03-01")},
        {QStringLiteral("施工结束时间"), QStringLiteral("2024-03-31")},
    };
}

// Function data of the listed keys, then the plugins' own pairs.
QJsonObject expect(const QStringList &keys, const QJsonObject &own = QJsonObject())
{
    // Values come from the same object that the function window hands out, so a row names only the
    // keys. Pairs a plugin makes up itself, such as 界面, go into own.
    return pickKeys(functionData(), keys, own);
}

} // namespace

class TestSettlementPlugins : public QObject
{
    Q_OBJECT

private slots:
    void tableSizes_data();
    void tableSizes();
    void dispatch_data();
    void dispatch();
    void colourFilterInTheHost();
};

void TestSettlementPlugins::dispatch_data()
{
    // The function name selects the plugin under test. The same location may therefore give
    // different results in two rows, as with the bill colour box sent to the measure plugin.
    QTest::addColumn<QString>("functionName");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");

    const QJsonObject none;

    // Bill grid.
    const QString bq = QStringLiteral("HZNBQGridFrame");
    const QString hostBQ = "Job" + B;
    QTest::newRow("outside-contract colour box logs as the colour filter")
        << bq << HH + B + Colour + "Red" << hostBQ + Filter + "按颜色过滤" << expect({"筛选方式"});
    // The box clicked is 全部, yet the expected 筛选方式 is "Red", the value in the function data. The
    // mode is taken from the function window and not worked out from the caption.
    QTest::newRow("ordinary colour box 全部")
        << bq << HJ + B + Colour + "全部" << hostBQ + Filter + "按颜色过滤" << expect({"筛选方式"});
    QTest::newRow("colour filter menu, outside contract")
        << bq << HH + B + Filter + "按颜色过滤" << hostBQ + Filter + "按颜色过滤" << expect({"筛选方式"});
    // Only known colour names are mapped. An unknown one keeps both its workspace and its check
    // box step, and no filter mode is copied.
    QTest::newRow("unlisted colour is left alone")
        << bq << HH + B + Colour + "Blue" << HH + B + Colour + "Blue" << none;
    // Filter items do not share one target. This one moves from the outside-contract workspace to
    // the ordinary one, whereas annotated items and the colour filter move on to "Job". A single
    // prefix replacement for the whole menu would break one group or the other.
    QTest::newRow("audit differences log under the ordinary work space")
        << bq << HH + B + Filter + "显示审定差异项" << HJ + B + Filter + "显示审定差异项"
        << expect({"显示审定差异项勾选状态"});
    QTest::newRow("current period bills, ordinary work space")
        << bq << HJ + B + Filter + "只显示当前期清单" << HJ + B + Filter + "只显示当前期清单"
        << expect({"只显示当前期清单勾选状态"});
    QTest::newRow("annotated items log under the host's bill module")
        << bq << HJ + B + Filter + "只显示批注项目" << hostBQ + Filter + "只显示批注项目"
        << expect({"只显示批注项目勾选状态"});
    // Renaming and copying are independent: the cancelled filter gets the host's location, but
    // there is no state to take along.
    QTest::newRow("filter cancelled: renamed, nothing copied")
        << bq << HH + B + Filter + "取消过滤" << hostBQ + Filter + "取消过滤" << none;
    QTest::newRow("bill colour box is unknown to the measure plugin")
        << "HZNMeasureGridFrame" << HH + B + Colour + "Red" << HH + B + Colour + "Red" << none;

    // Measure grid.
    const QString measure = QStringLiteral("HZNMeasureGridFrame");
    const QString hostMeasure = "Job" + M;
    QTest::newRow("completion by actual amounts, ordinary work space")
        << measure << HJ + M + Radio + "按实际发生" << HJ + M + Radio + "按实际发生" << expect({"入口"});
    // Outside the contract the kind of document, 合同外类型, is copied besides 入口. The ordinary
    // workspace in the row above gets 入口 alone. The location stays as it is in both.
    QTest::newRow("completion by ratio, outside contract")
        << measure << HH + M + Radio + "手动输入比例" << HH + M + Radio + "手动输入比例"
        << expect({"入口", "合同外类型"});
    QTest::newRow("measure colour box Violet")
        << measure << HH + M + Colour + "Violet" << hostMeasure + Filter + "按颜色过滤" << expect({"筛选方式"});
    QTest::newRow("measure colour box None, ordinary work space")
        << measure << HJ + M + Colour + "None" << hostMeasure + Filter + "按颜色过滤" << expect({"筛选方式"});
    QTest::newRow("measure annotated items")
        << measure << HJ + M + Filter + "只显示批注项目" << hostMeasure + Filter + "只显示批注项目"
        << expect({"只显示批注项目勾选状态"});

    // Resource summary grid.
    const QString res = QStringLiteral("HZNResSumGridFrame");
    QTest::newRow("bill resources, outside contract")
        << res << HH + ResSum + "分部分项人材机" << HJ + ResSum + "分部分项人材机" << expect({"分部分项人材机勾选状态"});
    // The counterpart to the row above, where the same workspace is mapped to the ordinary one.
    // This caption has no such mapping, and since keys are listed under the ordinary location,
    // none is copied either.
    QTest::newRow("resources with price difference, outside contract: no alias, no key")
        << res << HH + ResSum + "有价差人材机" << HH + ResSum + "有价差人材机" << none;
    QTest::newRow("resources without price difference")
        << res << HJ + ResSum + "无价差人材机" << HJ + ResSum + "无价差人材机" << expect({"无价差人材机勾选状态"});
    QTest::newRow("resource filter cancelled")
        << res << HH + ResSum + "取消过滤" << HJ + ResSum + "取消过滤" << none;

    // Price-difference grids.
    const QString adjust = QStringLiteral("HZNJsonParserGridFrame");
    // 界面 is not part of functionData(). The plugin derives it from the frame name in the location,
    // so it has to be passed as an own pair.
    const QJsonObject labour{{QStringLiteral("界面"), QStringLiteral("人工调差")}};
    QTest::newRow("labour view, current prices")
        << adjust << adjustFrame("HZNRGAdjustFrame", "当期价批量载价")
        << adjustFrame("HZNRGAdjustFrame", "当期价批量载价") << expect({"调差方式"}, labour);
    QTest::newRow("machine view, base prices")
        << adjust << adjustFrame("JSJXAdjustFrame", "基期价批量载价") << adjustFrame("JSJXAdjustFrame", "基期价批量载价")
        << expect({"调差方式"}, {{QStringLiteral("界面"), QStringLiteral("机械调差")}});
    // Two separate lookups are visible here. The frame is known and gives the label, but the
    // location has no entry listing keys, so 调差方式 is missing although the function data holds it.
    QTest::newRow("provisional material view: label, no table entry")
        << adjust << adjustFrame("HZNZGCLAdjustFrame", "当期价批量载价")
        << adjustFrame("HZNZGCLAdjustFrame", "当期价批量载价")
        << QJsonObject{{QStringLiteral("界面"), QStringLiteral("暂估材料调差")}};
    // The label survives the extra dialog step because it depends on the frame. The key does not,
    // because the longer location no longer equals a listed one.
    QTest::newRow("material view with a dialog step after the command")
        << adjust << adjustFrame("HZNCLAdjustFrame", "基期价批量载价") + "-HZNLoadPriceForm-QPushButton-确定"
        << adjustFrame("HZNCLAdjustFrame", "基期价批量载价") + "-HZNLoadPriceForm-QPushButton-确定"
        << QJsonObject{{QStringLiteral("界面"), QStringLiteral("材料调差")}};
    QTest::newRow("outside-contract adjustment view is not listed")
        << adjust << HH + "|ResSumGroupFrame|HZNRGAdjustFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-当期价批量载价"
        << HH + "|ResSumGroupFrame|HZNRGAdjustFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-当期价批量载价"
        << none;

    // Bid import.
    const QString import = QStringLiteral("ImportHZNFile");
    // Three changes lead to the result: the text before the first dash becomes "%", "--" becomes
    // "-", and 导入签证 loses its kind. The keys are then looked up under the finished location, so
    // one entry serves all kinds of import.
    QTest::newRow("visa import moved left")
        << import << HJ + B + "--PMXBaseMenu-QAction-导入签证" + AppendJob + "m_pBtnToLeft"
        << "%-PMXBaseMenu-QAction-导入" + AppendJob + "m_pBtnToLeft" << expect({"记录导入的内容", "记录导入的位置"});
    QTest::newRow("change import confirmed")
        << import << HH + M + "--PMXBaseMenu-QAction-导入变更" + AppendJob + "确定-HZNBidAppendJobDlg-QPushButton-accepted"
        << "%-PMXBaseMenu-QAction-导入" + AppendJob + "确定-HZNBidAppendJobDlg-QPushButton-accepted"
        << expect({"记录导入位置"});
    // 导入漏项 is folded and 导入索赔 is kept, although the latter comes first in the chain: the kinds are
    // tried in a fixed order and the first hit ends the search. The double dashes are reduced in
    // both places. The result matches no listed location, so nothing is copied.
    QTest::newRow("two import kinds: only the first in order is folded")
        << import
        << HJ + B + "--PMXBaseMenu-QAction-导入索赔" + AppendJob + "取消--PMXBaseMenu-QAction-导入漏项" + AppendJob
               + "m_pBtnToLeft"
        << "%-PMXBaseMenu-QAction-导入索赔" + AppendJob + "取消-PMXBaseMenu-QAction-导入" + AppendJob + "m_pBtnToLeft"
        << none;
    // The replacement goes over the text once. Of three dashes the first two become one and the
    // third stays, which leaves "--". That differs from the listed "%-PMXBaseMenu..." form, so no
    // keys follow.
    QTest::newRow("three dashes become two")
        << import << HJ + B + "---PMXBaseMenu-QAction-导入其他" + AppendJob + "m_pBtnToLeft"
        << "%--PMXBaseMenu-QAction-导入" + AppendJob + "m_pBtnToLeft" << none;
    QTest::newRow("other command of the import function is generalised too")
        << import << HJ + B + "--PMXBaseMenu-QAction-删除" << "%-PMXBaseMenu-QAction-删除" << none;
    // With no dash there is no remainder to keep after the frame path, so only "%" is left.
    QTest::newRow("location without any dash becomes the bare marker")
        << import << HJ << "%" << none;

    // New period: the ribbon plugin generalises and records where it was
    // clicked; the plugin itself only copies.
    const QString period = QStringLiteral("NewPeriod");
    // 点击位置 has to be worked out before the frame path is replaced, since "%" no longer tells a
    // unit project from the bid level.
    QTest::newRow("period added in a unit project")
        << period << HJ + B + NewPeriod + "确定" << "%" + NewPeriod + "确定"
        << expect({"期数", "施工开始时间", "施工结束时间"}, {{QStringLiteral("点击位置"), QStringLiteral("单位")}});
    QTest::newRow("period added at the bid level")
        << period << "BidSum|BidCostAnalysisGroupFrame|BidCostAnalysisModuleFrame|Master" + NewPeriod + "确定"
        << "%" + NewPeriod + "确定"
        << expect({"期数", "施工开始时间", "施工结束时间"}, {{QStringLiteral("点击位置"), QStringLiteral("标段")}});
    // Cancelling still records where the dialog was opened, but the number and dates of the period
    // are copied only for 确定.
    QTest::newRow("period dialog cancelled")
        << period << HJ + B + NewPeriod + "取消" << "%" + NewPeriod + "取消"
        << QJsonObject{{QStringLiteral("点击位置"), QStringLiteral("单位")}};
    // Without a ribbon step the ribbon plugin stays out, and the location remains as it was. The
    // listed location starts with "%", so the period fields are missing as well, even though 确定
    // was pressed.
    QTest::newRow("new period plugin does not rename on its own")
        << period << HJ + B + "-HZNNewPeriodDialog-QPushButton-确定" << HJ + B + "-HZNNewPeriodDialog-QPushButton-确定"
        << none;
}

void TestSettlementPlugins::dispatch()
{
    QFETCH(QString, functionName);
    QFETCH(QString, location);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);

    // The window carries both the name that picks the plugin and the full set of fields. Fields
    // that a plugin does not list must therefore stay out of the record.
    TestFunctionWindow function(functionName, functionData());
    verifyRecord(dispatched(pluginRecord(location), &function), expectedLocation, location, expectedData);
}

void TestSettlementPlugins::tableSizes_data()
{
    // Direct entries: no module variants.
    addTableSizeColumns();
    // The counts are fixed on purpose: adding or dropping an entry in a plugin's tables has to be
    // matched by a change here.
    QTest::newRow("HZNBQGridFrame") << "HZNBQGridFrame" << 0 << 29 << 5;
    QTest::newRow("HZNMeasureGridFrame") << "HZNMeasureGridFrame" << 0 << 26 << 8;
    QTest::newRow("HZNResSumGridFrame") << "HZNResSumGridFrame" << 0 << 3 << 4;
    QTest::newRow("HZNJsonParserGridFrame") << "HZNJsonParserGridFrame" << 0 << 0 << 6;
    QTest::newRow("ImportHZNFile") << "ImportHZNFile" << 0 << 0 << 2;
    QTest::newRow("NewPeriod") << "NewPeriod" << 0 << 0 << 1;
}

void TestSettlementPlugins::tableSizes()
{
    verifyTableSizes();
}

// A colour box of the outside-contract bill grid clicked in the test host:
// delivered under the host's colour filter location with the filter mode.
void TestSettlementPlugins::colourFilterInTheHost()
{
    // Written out in full instead of being put together from the constants above. It must equal
    // what the plugin produces from the outside-contract location, because the session is
    // configured for this location only.
    const QString url = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master--TRVFilterMenu-QAction-按颜色过滤");
    TestDialogSession session(QJsonObject{{url, QStringLiteral("UserLogCostType=filter")}}, HH + B,
                              QStringLiteral("HZNBQGridFrame"), functionData());
    QVERIFY(session.isReady());
    // A control outside any form: its location has an empty container field.
    PMXCheckBox red(QStringLiteral("Red"));
    red.show();
    // A mouse click needs a window that is really on screen, so the test waits for it before
    // sending the event.
    QVERIFY(QTest::qWaitForWindowExposed(&red));

    QTest::mouseClick(&red, Qt::LeftButton, Qt::NoModifier, QPoint(6, red.height() / 2));
    // Checked first, so that a click that missed the box is not mistaken for a record that was not
    // delivered.
    QVERIFY(red.isChecked());
    // Delivery may need the event loop, so this polls until the record arrives or the time runs
    // out.
    QTRY_VERIFY(!session.delivered(url).isEmpty());
    // One click must lead to one call. Logging the raw location beside the mapped one would show
    // up here.
    QCOMPARE(session.sink().calls.size(), 1);
    const QJsonObject record = session.delivered(url);
    QCOMPARE(record.value(QStringLiteral("筛选方式")).toString(), QStringLiteral("Red"));
    QCOMPARE(record.value(QStringLiteral("UserLogCostType")).toString(), QStringLiteral("filter"));
}

QTEST_MAIN(TestSettlementPlugins)
#include "tst_plugins_hzn.moc"
