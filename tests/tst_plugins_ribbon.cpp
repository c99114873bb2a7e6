/*
 * Feeds ribbon locations, the strings that name a frame path, a widget chain and a caption, to the
 * log plugins and compares the location and JSON data that come back. Most tests are table driven:
 * a _data slot fills rows, and the slot of the same name dispatches one row without a function
 * window. Where the result depends on a live widget, the test builds a small parent tree and
 * passes a pointer into it. The last test leaves the direct path: it clicks a real menu entry and
 * reads the finished record from the log sink.
 */
#include "PMXBaseMenu.h"
#include "PluginTestSupport.h"
#include "QtitanRibbonBar.h"
#include "TRVUserActionLog.h"
#include "TestLogSink.h"
#include "TestWorkWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The ribbon plugin runs by container alone: no function window.
TRVUserLogRecord dispatched(const QString &location, QObject *widget = nullptr)
{
    // The leading :: selects the shared global helper rather than this wrapper of the same name.
    // The empty object means a record starts without data, so any key found afterwards was added
    // during dispatch.
    return ::dispatched(pluginRecord(location, QJsonObject(), widget));
}

// Joins the parts with single dashes, and kind itself already holds a dash. For example ribbon(bq,
// M, "查询清单") gives
// "Job|BQGroupFrame|BQModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-查询清单". Suffixes for
// later dialog steps are appended by the callers.
QString ribbon(const QString &framePath, const QString &kind, const QString &caption)
{
    return framePath + QStringLiteral("-Qtitan::RibbonBar-") + kind + QLatin1Char('-') + caption;
}

// Frame paths, outermost frame first, split by "|". The tests rely on parts of these names:
// bidResSum contains both "Bid" and "ResSum", and hzn contains "Job" although it does not begin
// with it.
const QString bq = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
const QString measure = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
const QString wythtnBq = QStringLiteral("WYTHTN_Job|BQGroupFrame|BQModuleFrame|Master");
const QString bidResSum = QStringLiteral("BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master");
const QString hzn = QStringLiteral("HZN_JobWorkSpace|HZNBQGroupFrame|Master");
// The four values for ribbon()'s kind parameter: the class of the widget that showed the command,
// then QAction. The same caption under another kind is another location and may get other data.
const QString M = QStringLiteral("PMXBaseMenu-QAction");
const QString B = QStringLiteral("Qtitan::RibbonButton-QAction");
const QString T = QStringLiteral("QToolButton-QAction");
const QString P = QStringLiteral("Qtitan::RibbonSystemPopupBar-QAction");

// The confirm step of the batch quantity dialog, reached from the bill menu. The plugin must match
// it whole: one more step appended and the check boxes are no longer read.
const QString batchQuantityOk =
    bq + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-工程量批量输入-TRVSetQuantityForm-QPushButton-确定");
// Ends in a dash because the caption field is empty; the tool tip tests expect the name to be
// appended right there.
const QString tenderButton =
    QStringLiteral("BidSum|X-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-更新招标书-TRVUpdateOwnerEbiddingForm-QToolButton-QAction-");
// Stops at the command, so exportDialogTitles can append one dialog step after another and compare
// just the part behind it.
const QString exportStandard =
    QStringLiteral("BidSum|X-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-导出建设工程造价数据交换标准");

} // namespace

// Because the class is defined in a .cpp file, the moc include at the end of the file is needed
// for its meta object. Qt Test finds the private slots by name and runs a slot once for each row
// of its _data partner, so the two names must stay in step.
class TestPluginsRibbon : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void batchQuantityChecks_data();
    void batchQuantityChecks();
    void batchQuantityNeedsGrandparent();
    void tenderToolButtonTip_data();
    void tenderToolButtonTip();
    void exportDialogTitles_data();
    void exportDialogTitles();
    void ribbonMenuCommandIsDelivered();
};

void TestPluginsRibbon::commands_data()
{
    // Column names and types must agree with the QFETCH lines in commands(), since a mismatch
    // shows up at run time, not when compiling.
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");

    // For rows whose location must come back untouched; an empty data object then states that no
    // plugin reacted at all.
    auto same = [](const char *name, const QString &location, const QJsonObject &data) {
        QTest::newRow(name) << location << location << data;
    };
    const QJsonObject fbfx{{"CurWin", "FBFX"}};
    const QJsonObject csxm{{"CurWin", "CSXM"}};
    const QJsonObject toolbar{{"OperationLocation", "工具栏"}};

    // Bill view and toolbar lists: exact membership, independent of each other.
    same("bill menu query", ribbon(bq, M, "查询清单"), QJsonObject{{"CurWin", "FBFX"}, {"OperationLocation", "工具栏"}});
    // Same caption and kind as the row before, but the measure frame turns CurWin from FBFX into
    // CSXM, while OperationLocation stays.
    same("measure menu query", ribbon(measure, M, "查询清单"), QJsonObject{{"CurWin", "CSXM"}, {"OperationLocation", "工具栏"}});
    // With the WYTHTN_ prefix the path still counts as a bill view but not as a toolbar place, so
    // only one of the two keys is written. Merging the two lists would break this row.
    same("contract bill menu query", ribbon(wythtnBq, M, "查询清单"), fbfx);
    same("contract bill button", ribbon(wythtnBq, B, "查询"), fbfx);
    same("bill button", ribbon(bq, B, "替换数据"), fbfx);
    same("bill tool button", ribbon(bq, T, "复制"), fbfx);
    same("measure tool button", ribbon(measure, T, "剪切"), csxm);
    same("measure menu, measure-only caption", ribbon(measure, M, "插入措施项"),
         QJsonObject{{"CurWin", "CSXM"}, {"OperationLocation", "工具栏"}});
    // One caption, two levels: the BidSum path yields Bid here and the Job path yields Job in the
    // next row.
    same("bid market prices", ribbon(bidResSum, M, "载入Excel市场价文件"), QJsonObject{{"CurWin", "Bid"}});
    same("unit market prices", ribbon("Job|ResSumGroupFrame|ResSumModuleFrame|Master", M, "载入Excel市场价文件"),
         QJsonObject{{"CurWin", "Job"}});
    // The reverse of the contract bill rows: the toolbar key is present and CurWin is absent.
    same("day work button", ribbon("Job|OtherGroupFrame|DayWorkModuleFrame|Master", B, "取费文件"), toolbar);
    same("summary button", ribbon("Job|SummaryGroupFrame|SummaryModuleFrame|Master", B, "插入"), toolbar);
    same("kind must match", ribbon("Job|OtherGroupFrame|OtherModuleFrame|Master", M, "删除"), QJsonObject{});
    // Caption and frame equal those of the first row; only the kind differs, and that alone must
    // suppress both keys.
    same("system menu is no bill view", ribbon(bq, P, "查询清单"), QJsonObject{});
    // A further dialog step makes this a different location, so data belonging to a ribbon command
    // must not leak into the steps that follow it.
    same("chained dialog step", ribbon(bq, M, "批量换算") + "-TRVResBatchConvForm-QPushButton-确定", QJsonObject{});

    // Self-check button.
    same("self-check bill", ribbon(bq, B, "项目自检"), QJsonObject{{"CurWin", "单位-分部分项"}});
    same("self-check unit fees", ribbon("Job|JobCostRatioAndFileAdjustGroupFrame", B, "项目自检"),
         QJsonObject{{"CurWin", "单位-取费设置"}});
    // The longer path below the same group frame gives the same value as the short one above, so
    // both forms need an answer.
    same("self-check unit fee settings",
         ribbon("Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame", B, "项目自检"),
         QJsonObject{{"CurWin", "单位-取费设置"}});
    same("self-check extra expenses", ribbon("Job|ExtraGroupFrame|NormExtraExpenseModuleFrame|Master", B, "项目自检"),
         QJsonObject{{"CurWin", "单位-其他项目"}});
    same("self-check bid fees", ribbon("BidSum|BidCostRatioAndFileAdjustGroupFrame", B, "项目自检"),
         QJsonObject{{"CurWin", "项目-取费设置"}});
    same("self-check building", ribbon("BuildingSum|BuildingCostAnalysisModuleFrame|Master", B, "项目自检"),
         QJsonObject{{"CurWin", "单项-造价分析"}});
    // Unlike the fee view below, the self-check does not accept trailing steps: the bill path with
    // a dialog step gets no CurWin.
    same("self-check with a chained step", ribbon(bq, B, "项目自检") + "-TRVCheckForm-QPushButton-确定", QJsonObject{});
    same("self-check elsewhere", ribbon("Job|UnknownFrame", B, "项目自检"), QJsonObject{});

    // Fee view by project level; bid before building before unit.
    same("fee view bid", ribbon("BidSum|BidCostAnalysisGroupFrame", B, "费用查看"), QJsonObject{{"CurWin", "Bid"}});
    same("fee view merged bid", ribbon("MergedBidEditor|X", B, "费用查看"), QJsonObject{{"CurWin", "Bid"}});
    // The path contains "BuildingSum" and also "Job" inside "BuildingJobFrame". Testing the unit
    // level first would log Job instead of Building.
    same("fee view building before unit", ribbon("BuildingSum|BuildingJobFrame", B, "费用查看"),
         QJsonObject{{"CurWin", "Building"}});
    same("fee view merged building", ribbon("MergedBuildingEditor|X", B, "费用查看"), QJsonObject{{"CurWin", "Building"}});
    // Trailing dialog steps keep the level for this command, so it has to be found in the text
    // before them.
    same("fee view unit", ribbon(bq, B, "费用查看") + "-Dlg-QPushButton-关闭", QJsonObject{{"CurWin", "Job"}});
    // No level name occurs in "HZN_X|Y", so the key is left out rather than written empty.
    same("fee view no level", ribbon("HZN_X|Y", B, "费用查看"), QJsonObject{});
    same("fee view from a menu", ribbon(bq, M, "费用查看"), QJsonObject{});

    // Add installment: level recorded, frame path generalised.
    const QString installment = QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-添加分期");
    // The "%" replaces everything in front of "-Qtitan::RibbonBar". The level must therefore be
    // read from the frame path before the path is replaced, or 点击位置 could no longer be worked out.
    QTest::newRow("installment unit") << ribbon(measure, B, "添加分期") << installment << QJsonObject{{"点击位置", "单位"}};
    QTest::newRow("installment bid") << ribbon("BidSum|X", B, "添加分期") << installment << QJsonObject{{"点击位置", "标段"}};
    QTest::newRow("installment merged building")
        << ribbon("MergedBuildingEditor|X", B, "添加分期") << installment << QJsonObject{{"点击位置", "单项"}};
    // Generalising does not depend on finding a level: the location changes while the data stays
    // empty.
    QTest::newRow("installment no level") << ribbon("HZN_X|Y", B, "添加分期") << installment << QJsonObject{};
    // "HZN_JobWorkSpace" still counts as unit level, so the level name need not start the path.
    // The dialog step behind the command is kept.
    QTest::newRow("installment dialog") << ribbon(hzn, B, "添加分期") + "-HZNNewPeriodDialog-QPushButton-确定"
                                        << installment + "-HZNNewPeriodDialog-QPushButton-确定"
                                        << QJsonObject{{"点击位置", "单位"}};
    // Dispatching an already generalised location must change nothing, and with "%" as its path
    // there is no level left to record.
    same("installment already generalised", installment, QJsonObject{});

    // Progress files: entry module, bid and building tested first.
    auto progress = [](const char *name, const QString &framePath, const char *command, const char *entry) {
        // The command arrives as a UTF-8 literal; decoding it explicitly keeps the Chinese
        // captions intact.
        const QString location = ribbon(framePath, QStringLiteral("PMXBaseMenu-QAction"), QString::fromUtf8(command));
        QJsonObject data;
        // A null entry means that the key must be missing, which is stricter than expecting an
        // empty string.
        if (entry)
            data.insert(QStringLiteral("入口"), QString::fromUtf8(entry));
        QTest::newRow(name) << location << QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-") + command << data;
    };
    // "BidResSumModuleFrame" also contains "ResSumModuleFrame". If the resource module were tested
    // before the bid level, the entry would be 人材机调整 instead of 标段造价分析.
    progress("progress bid resource summary", bidResSum, "生成当期进度文件", "标段造价分析");
    progress("progress merged building", "MergedBuildingEditor|X", "导入当期审定进度", "单项造价分析");
    progress("progress bill", bq, "导入当期上报进度", "分部分项");
    // The settlement path has no "|BQGroupFrame", only "HZNBQGroupFrame", and must still be
    // recognised as the bill entry.
    progress("progress settlement bill", hzn, "生成当期进度文件", "分部分项");
    progress("progress measure", measure, "导入当期审定进度", "措施界面");
    progress("progress other", "Job|OtherGroupFrame|OtherModuleFrame|Master", "生成当期进度文件", "其他项目");
    progress("progress resources", "Job|ResSumGroupFrame|ResSumModuleFrame|Master", "生成当期进度文件", "人材机调整");
    progress("progress summary", "Job|SummaryGroupFrame|SummaryModuleFrame|Master", "导入当期上报进度", "费用汇总");
    // A unit path without a known module is generalised all the same, but carries no entry.
    progress("progress no module", "Job|JobCostAnalysisModuleFrame|Master", "生成当期进度文件", nullptr);
    QTest::newRow("multi-period view") << ribbon(hzn, B, "查看多期") + "-Dlg-QPushButton-确定"
                                       << "%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-查看多期-Dlg-QPushButton-确定"
                                       << QJsonObject{};

    // Import-Excel steps of the settlement product.
    const QString importExcel = ribbon(hzn, M, "导入Excel");
    // Here the whole location is replaced by the new name, not just its frame path. Names are
    // compared letter for letter, so the spelling in these rows is part of the expected value.
    auto hznStep = [&](const char *name, const char *suffix, const char *renamed) {
        QTest::newRow(name) << importExcel + QString::fromUtf8(suffix) << QString::fromUtf8(renamed) << QJsonObject{};
    };
    // The cancel button, the close button and Escape are three ways out of the file dialog and end
    // in one name.
    hznStep("import cancel", "--QToolButton-取消", "HZNImportExcelForm|execute|cancle");
    hznStep("import query close", "--QToolButton-m_pQueryClose", "HZNImportExcelForm|execute|cancle");
    hznStep("import escape", "--FHKOpenFileDialog-DialogEscClose", "HZNImportExcelForm|execute|cancle");
    hznStep("import accepted", "--QToolButton-导入--QToolButton-accepted", "HZNImportExcelForm|execute|importExcel");
    // A double click on a file means the same as pressing 导入 and is logged alike.
    hznStep("import double click", "--innerPMX::innerShellTreeView-DoubleClicked--QWidget-accepted",
            "HZNImportExcelForm|execute|importExcel");
    // This suffix ends with the same text as the plain close row above. Looking only at the end of
    // the location would take it for a cancelled import, so the 选择 step before it has to decide.
    hznStep("reselect cancel", "-TRVImportExcelForm-PMXButton-选择--QToolButton-m_pQueryClose",
            "HZNImportExcelForm|execute|importExcel|reSelectCancel");
    hznStep("reselect escape", "-TRVImportExcelForm-PMXButton-选择--FHKOpenFileDialog-DialogEscClose",
            "HZNImportExcelForm|execute|importExcel|reSelectCancel");
    hznStep("reselect accepted", "-TRVImportExcelForm-PMXButton-选择--QToolButton-导入--QToolButton-accepted",
            "HZNImportExcelForm|execute|importExcel|reSelectAccepte");
    hznStep("reselect double click",
            "-TRVImportExcelForm-PMXButton-选择--innerPMX::innerShellTreeView-DoubleClicked--QWidget-accepted",
            "HZNImportExcelForm|execute|importExcel|reSelectAccepte");
    // This suffix is also the beginning of the four longer ones above; a test for the beginning
    // alone would swallow them.
    hznStep("reselect", "-TRVImportExcelForm-PMXButton-选择", "HZNImportExcelForm|execute|importExcel|reSelect");
    hznStep("next", "-TRVImportExcelForm-PMXButton-下一步", "HZNImportExcelForm|execute|importExcel|next");
    // A step that is not listed keeps its full location, frame path included. The next row shows
    // that a listed step changes nothing either when the path is not of the HZN product.
    same("import unlisted suffix", importExcel + "-TRVImportExcelForm-PMXButton-取消", QJsonObject{});
    same("import outside the settlement product", ribbon(bq, M, "导入Excel") + "--QToolButton-取消", QJsonObject{});

    // Update tender document: generalised, cut after the first listed section.
    const QString tender = QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-更新招标书-TRVUpdateOwnerEbiddingForm");
    // The cut falls right behind 其他项目, so 暂列金额 and 明细 are dropped.
    QTest::newRow("tender first section in list order")
        << "BidSum|X-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-更新招标书-TRVUpdateOwnerEbiddingForm-QTreeWidget-其他项目-暂列金额-明细"
        << tender + "-QTreeWidget-其他项目" << QJsonObject{};
    // 费用汇总 comes first in the text, yet the cut is made behind 分部分项, so the order of the section
    // list decides, not the position in the location.
    QTest::newRow("tender list order beats position")
        << "BidSum|X-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-更新招标书-TRVUpdateOwnerEbiddingForm-费用汇总-分部分项-x"
        << tender + "-费用汇总-分部分项" << QJsonObject{};
    // With the section present twice, the text from "-a" on goes away. Searching from the end
    // would keep everything.
    QTest::newRow("tender cut at first occurrence")
        << "BidSum|X-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-更新招标书-TRVUpdateOwnerEbiddingForm-措施项目-a-措施项目"
        << tender + "-措施项目" << QJsonObject{};
    QTest::newRow("tender without section")
        << "BidSum|X-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-更新招标书-TRVUpdateOwnerEbiddingForm-QPushButton-确定"
        << tender + "-QPushButton-确定" << QJsonObject{};
    // Without the dialog behind the command the location is not even generalised.
    same("tender command itself", ribbon("BidSum|X", B, "更新招标书"), QJsonObject{});

    // Conversion commands keep the frame path head and the command.
    QTest::newRow("convert to settlement") << ribbon(bq, P, "转为结算计价")
                                           << "Job|%|Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-转为结算计价"
                                           << QJsonObject{};
    // Only the first field, "BidSum", survives in front of "|%|"; "BidFrame" and the dialog step
    // both go.
    QTest::newRow("convert drops the dialog step")
        << ribbon("BidSum|BidFrame", P, "转为验工计价") + "-TRVConvertForm-QPushButton-确定"
        << "BidSum|%|Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-转为验工计价" << QJsonObject{};
    // Without a "|" there is no first field to cut at, so all text before the ribbon bar is kept,
    // its trailing dash included: "Job-" becomes "Job-|%|".
    QTest::newRow("convert without frame path bar")
        << "Job-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-转为结算计价"
        << "Job-|%|Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-转为结算计价" << QJsonObject{};

    // Export standard steps without a widget keep their location.
    same("export message box without widget", exportStandard + "--PMXMessageBox-DialogEscClose", QJsonObject{});
}

// No widget is passed, so the outcome rests on the location text alone. Comparing the whole object
// also catches keys that should not have been written.
void TestPluginsRibbon::commands()
{
    QFETCH(QString, location);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);

    const TRVUserLogRecord record = dispatched(location);
    QCOMPARE(record.location, expectedLocation);
    QCOMPARE(record.data, expectedData);
}

// The batch quantity dialog: check boxes anywhere under the confirm
// button's grandparent.
void TestPluginsRibbon::batchQuantityChecks_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("bqState");
    QTest::addColumn<int>("normState");
    QTest::addColumn<QJsonObject>("expectedData");

    QTest::newRow("bill checked") << batchQuantityOk << int(Qt::Checked) << int(Qt::Unchecked)
                                  << QJsonObject{{"BQ", true}, {"Norm", false}};
    QTest::newRow("norm checked") << batchQuantityOk << int(Qt::Unchecked) << int(Qt::Checked)
                                  << QJsonObject{{"BQ", false}, {"Norm", true}};
    // QCheckBox::isChecked() is true for a partly checked box too, so a result built on it would
    // fail here; the full Qt::Checked state is what counts.
    QTest::newRow("partly checked is not checked") << batchQuantityOk << int(Qt::PartiallyChecked) << int(Qt::Checked)
                                                   << QJsonObject{{"BQ", false}, {"Norm", true}};
    // Both boxes are checked, yet nothing may be logged, because the location goes one step beyond
    // the confirm button.
    QTest::newRow("another confirm step") << batchQuantityOk + "-QPushButton-accepted" << int(Qt::Checked)
                                          << int(Qt::Checked) << QJsonObject{};
}

void TestPluginsRibbon::batchQuantityChecks()
{
    QFETCH(QString, location);
    QFETCH(int, bqState);
    QFETCH(int, normState);
    QFETCH(QJsonObject, expectedData);

    // The parent chain is ok, buttons, dialog, which makes the dialog the grandparent. bqBox sits
    // three levels below the dialog, so a search of direct children would miss it. Children are
    // declared after their parents and destroyed first; otherwise a parent would try to delete an
    // object on the stack.
    QDialog dialog;
    QWidget buttons(&dialog);
    QPushButton ok(QStringLiteral("确定"), &buttons);
    QWidget options(&dialog);
    QWidget nested(&options);
    QCheckBox bqBox(QStringLiteral("清单"), &nested);
    bqBox.setTristate(true);
    bqBox.setCheckState(Qt::CheckState(bqState));
    QCheckBox normBox(QStringLiteral("子目"), &options);
    normBox.setCheckState(Qt::CheckState(normState));
    // Its caption contains both searched words and it stays checked. Matching by part of the
    // caption could turn an expected false into true.
    QCheckBox other(QStringLiteral("清单和子目"), &dialog);
    other.setChecked(true);

    QCOMPARE(dispatched(location, &ok).data, expectedData);
}

void TestPluginsRibbon::batchQuantityNeedsGrandparent()
{
    // The tree holds a checked box on purpose: childOfDialog has a parent but no grandparent, so
    // searching from the parent would find the box and fail the test.
    QWidget dialog;
    QCheckBox bqBox(QStringLiteral("清单"), &dialog);
    bqBox.setChecked(true);
    QPushButton childOfDialog(&dialog);
    QPushButton orphan;
    QWidget empty;
    QWidget emptyPanel(&empty);
    // Has a grandparent, but there are no boxes below it. The data must then stay empty instead of
    // reporting false for both.
    QPushButton withoutBoxes(&emptyPanel);

    QVERIFY(dispatched(batchQuantityOk, &childOfDialog).data.isEmpty());
    QVERIFY(dispatched(batchQuantityOk, &orphan).data.isEmpty());
    QVERIFY(dispatched(batchQuantityOk, &withoutBoxes).data.isEmpty());
    QVERIFY(dispatched(batchQuantityOk).data.isEmpty());
}

// A caption-less tool button in the update dialog is named by the tool tip
// of its default action.
void TestPluginsRibbon::tenderToolButtonTip_data()
{
    QTest::addColumn<QString>("widgetKind");
    QTest::addColumn<QString>("actionText");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("expectedLocation");

    const QString generalised =
        QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-更新招标书-TRVUpdateOwnerEbiddingForm-QToolButton-QAction-");
    QTest::newRow("tool tip appended") << "action" << "" << "全部展开" << generalised + "全部展开";
    // Proves the order of two steps: the tip 分部分项清单 is appended first, and the section cut then
    // shortens it to 分部分项.
    QTest::newRow("tool tip then section cut") << "action" << "" << "分部分项清单" << generalised + "分部分项";
    // An action with its own text keeps its tip out of the location.
    QTest::newRow("action with text") << "action" << "展开" << "全部展开" << generalised;
    QTest::newRow("tool button without action") << "bare" << "" << "" << generalised;
    QTest::newRow("not a tool button") << "push" << "" << "" << generalised;
    QTest::newRow("no widget") << "none" << "" << "" << generalised;
}

void TestPluginsRibbon::tenderToolButtonTip()
{
    QFETCH(QString, widgetKind);
    QFETCH(QString, actionText);
    QFETCH(QString, toolTip);
    QFETCH(QString, expectedLocation);

    QToolButton button;
    // The action is a child of the button in every row but becomes its default action in the
    // "action" rows only. In the "bare" row the tip must not be picked up from a mere child.
    QAction action(actionText, &button);
    action.setToolTip(toolTip);
    if (widgetKind == QLatin1String("action"))
        button.setDefaultAction(&action);
    QPushButton push;
    // Any kind other than push or none selects the button, so this covers both action and bare.
    // The cast is needed because the two button classes have no implicit conversion to each other.
    QObject *widget = widgetKind == QLatin1String("push") ? static_cast<QObject *>(&push)
                    : widgetKind == QLatin1String("none") ? nullptr
                                                          : &button;

    QCOMPARE(dispatched(tenderButton, widget).location, expectedLocation);
}

// Export dialogs of the data exchange standard: the message box's own title,
// or the title of the closing button's grandparent.
void TestPluginsRibbon::exportDialogTitles_data()
{
    QTest::addColumn<QString>("widgetKind");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expectedSuffix");

    // The step begins with two dashes, an empty container field between them; the title 提示 fills
    // that field.
    QTest::newRow("message box title") << "box" << "--PMXMessageBox-DialogEscClose" << "-提示-PMXMessageBox-DialogEscClose";
    // The title goes in front of each "-PMXMessageBox-DialogEscClose". In the second place the
    // field is not empty, so "X" grows into "X提示".
    QTest::newRow("every message box step")
        << "box" << "--PMXMessageBox-DialogEscClose-X-PMXMessageBox-DialogEscClose"
        << "-提示-PMXMessageBox-DialogEscClose-X提示-PMXMessageBox-DialogEscClose";
    // Both steps occur, but just the message box one is filled, with the title of the passed
    // widget itself. The later close step keeps its empty field.
    QTest::newRow("message box step wins") << "button" << "--PMXMessageBox-DialogEscClose--QToolButton-m_pQueryClose"
                                           << "-面板-PMXMessageBox-DialogEscClose--QToolButton-m_pQueryClose";
    QTest::newRow("grandparent title") << "button" << "--QToolButton-m_pQueryClose"
                                       << "-导出数据-QToolButton-m_pQueryClose";
    QTest::newRow("message box without own step") << "box" << "--QToolButton-m_pQueryClose"
                                                   << "--QToolButton-m_pQueryClose";
    QTest::newRow("no grandparent") << "child" << "--QToolButton-m_pQueryClose" << "--QToolButton-m_pQueryClose";
    // The grandparent exists but is a plain QObject and has no window title to offer.
    QTest::newRow("grandparent not a widget") << "object" << "--QToolButton-m_pQueryClose"
                                              << "--QToolButton-m_pQueryClose";
    QTest::newRow("not a widget falls through")
        << "object" << "--PMXMessageBox-DialogEscClose" << "--PMXMessageBox-DialogEscClose";
    QTest::newRow("other step") << "button" << "--QToolButton-取消" << "--QToolButton-取消";
}

void TestPluginsRibbon::exportDialogTitles()
{
    QFETCH(QString, widgetKind);
    QFETCH(QString, suffix);
    QFETCH(QString, expectedSuffix);

    // Three separate trees: box with child, dialog with panel and button, and a chain of plain
    // QObjects. The dialog's title differs from that of panel and button, so taking a title from
    // the wrong level shows as 面板 instead of 导出数据.
    QWidget box;
    box.setWindowTitle(QStringLiteral("提示"));
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("导出数据"));
    QWidget panel(&dialog);
    panel.setWindowTitle(QStringLiteral("面板"));
    QToolButton button(&panel);
    button.setWindowTitle(QStringLiteral("面板"));
    QToolButton child(&box);
    QObject root;
    QObject middle(&root);
    QObject object(&middle);

    QObject *widget = widgetKind == QLatin1String("box") ? static_cast<QObject *>(&box)
                    : widgetKind == QLatin1String("button") ? static_cast<QObject *>(&button)
                    : widgetKind == QLatin1String("child") ? static_cast<QObject *>(&child)
                                                           : &object;

    QCOMPARE(dispatched(exportStandard + suffix, widget).location, exportStandard + expectedSuffix);

    // Without the export command nothing is inserted.
    QCOMPARE(dispatched(ribbon("BidSum|X", P, "导出") + suffix, widget).location, ribbon("BidSum|X", P, "导出") + suffix);
}

// A ribbon menu command chosen with the mouse in the test host, through the
// capture engine and the service to the log sink.
void TestPluginsRibbon::ribbonMenuCommandIsDelivered()
{
    // Serves as the key in the settings file and as the expected url, so the location captured
    // from real widgets must equal the hand-built string.
    const QString url = ribbon(bq, M, QStringLiteral("查询清单"));
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("settings.json"));
    QFile settings(settingsPath);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(QJsonDocument(QJsonObject{{url, "module=bq"}}).toJson());
    // Closing writes the buffered JSON to disk before the service is given the path.
    settings.close();

    // Declared before the service, which holds a pointer to it, so the sink is destroyed last.
    TestLogSink sink;
    TRVUserActionLog service(&sink);
    service.init(settingsPath);

    TestWorkWindow window(bq);
    Qtitan::RibbonBar ribbonBar(&window);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Menu, ribbon bar and window form one parent chain, in line with the parts of url from right
    // to left.
    PMXBaseMenu menu(&ribbonBar);
    QAction *query = menu.addAction(QStringLiteral("查询清单"));
    menu.addAction(QStringLiteral("查询定额"));
    // popup() returns at once, whereas exec() would block in its own event loop and never reach
    // the click below.
    menu.popup(window.mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    // Separates a click that missed the entry from a command that was triggered but not logged.
    QSignalSpy triggered(query, &QAction::triggered);
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(query).center());
    QCOMPARE(triggered.count(), 1);

    // Delivery may need further turns of the event loop, so the check is repeated until it holds
    // or times out.
    QTRY_COMPARE(sink.calls.size(), 1);
    QCOMPARE(sink.calls.first().url, url);
    const QJsonObject record = sink.calls.first().json();
    QCOMPARE(record.value(QStringLiteral("CurWin")).toString(), QStringLiteral("FBFX"));
    QCOMPARE(record.value(QStringLiteral("OperationLocation")).toString(), QStringLiteral("工具栏"));
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), QStringLiteral("MouseTrigger"));
    // Comes from the "module=bq" text in the settings, while CurWin and OperationLocation come
    // from the plugin; the record must hold both.
    QCOMPARE(record.value(QStringLiteral("module")).toString(), QStringLiteral("bq"));
}

QTEST_MAIN(TestPluginsRibbon)
#include "tst_plugins_ribbon.moc"
