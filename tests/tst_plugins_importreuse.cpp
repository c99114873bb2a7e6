// Import, reuse and quantity-update plugins, driven through the registry as
// the control manager drives them.

#include "PluginMessageCapture.h"
#include "PluginTestSupport.h"
#include "TRVFunctionDataPluginRegistry.h"
#include "TRVImportReusePlugins.h"
#include "PMXButton.h"
#include "TestDialogSession.h"
#include "TestFunctionWindow.h"

#include <QtTest>

// The host's automatic reuse form.
class TRVAutoReuseDataForm : public TestButtonForm<PMXButton>
{
    Q_OBJECT
public:
    // The class name and the caption are both steps of the location that startedReuseIsDelivered()
    // waits for, so neither can be changed alone. Q_OBJECT is needed as well: without it the
    // meta-object would report the name of the base class.
    TRVAutoReuseDataForm() : TestButtonForm(QStringLiteral("自动组价")) {}
};

namespace {

const QString BQ = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
const QString Measure = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
const QString Provisional = QStringLiteral("Job|ResSumGroupFrame|ProvisionalMaterialModuleFrame|Master");
const QString Hzn = QStringLiteral("HZN_JobWorkSpace|HZNBQFrame");
// Starts with a single dash and goes straight behind a frame path. It ends at the form, so rows
// add the control inside it.
const QString ExcelMenu = QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入Excel文件-TRVImportExcelForm");
// The sibling product's Excel import, reached from a frame tool button so
// that the ribbon plugin does not take part.
const QString HznExcel = QStringLiteral("-HZNToolFrame-QToolButton-导入Excel-TRVImportExcelForm");
// Begins at the menu step. Rows for an empty container field add one more dash in front, and the
// expected locations put "%" there instead.
const QString AppendJob = QStringLiteral("-PMXBaseMenu-QAction-导入单位工程/项目工程-TRVBidAppendJobDlg");
// Confirming leaves two steps in the chain, the button and then "accepted". Both must be present
// for a location to count as confirmed.
const QString WytConfirm = QStringLiteral("-WYTBidAppendJobDlg-QPushButton-确定-WYTBidAppendJobDlg-QPushButton-accepted");
const QString Accepted = QStringLiteral("WYTUnifiedNavWorkSpaceFrame|onImportHTWJob|import|accepted");
const QString Cancelled = QStringLiteral("WYTUnifiedNavWorkSpaceFrame|onImportHTWJob|import|cancel");

// Used three times: to fill the function data, as the expected keys of the started reuse, and in
// the delivery test. A field added here must also be copied by the plugin.
const QStringList AutoReuseKeys = {
    QStringLiteral("SrcProj"), QStringLiteral("SrcProjType"), QStringLiteral("SrcProjChoosedBQCount"),
    QStringLiteral("SrcProjBQAllChoosed"), QStringLiteral("MatchCode"), QStringLiteral("MatchName"),
    QStringLiteral("MatchSpec"), QStringLiteral("MatchUnit"), QStringLiteral("MatchScope"),
    QStringLiteral("DstProjJobCount"), QStringLiteral("DstProjJobSameNormDBIDTrade"),
    QStringLiteral("DstProjJobAllChoosed"), QStringLiteral("DstJobsIncludeSrcJob")};

// What the host reports: every field the plugins may copy, in several JSON
// types, plus one no table lists.
QJsonObject functionData()
{
    QJsonObject data;
    const QStringList fields = AutoReuseKeys + QStringList{
        QStringLiteral("MatchedResultLoc"), QStringLiteral("IsMultSelect"), QStringLiteral("IsClear"),
        QStringLiteral("CurLocationtName"), QStringLiteral("checkedCount"), QStringLiteral("CheckResult"),
        QStringLiteral("MatchingStyle"), QStringLiteral("IsOnlyImportMarketRate"), QStringLiteral("Classification"),
        QStringLiteral("过滤项"), QStringLiteral("ExtraExpenseRule"), QStringLiteral("DataRule"),
        QStringLiteral("PriceRule"), QStringLiteral("NodeType"), QStringLiteral("SrcNodeType"),
        QStringLiteral("ImportType"), QStringLiteral("ImportRatioOption"), QStringLiteral("SrcChecked"),
        QStringLiteral("isAdd"), QStringLiteral("LastTime"), QStringLiteral("DeleteProject"),
        QStringLiteral("AddProjCount"), QStringLiteral("点击左三角的次数"), QStringLiteral("SucceedAllBQCount"),
        QStringLiteral("AllRunTime"), QStringLiteral("InsertNormCount"), QStringLiteral("ReplaceNormCount"),
        QStringLiteral("StateChecked"), QStringLiteral("selectRule"), QStringLiteral("dognums"),
        QStringLiteral("Unlisted")};
    // A value is its own key plus a suffix, for example "MatchCode的值". If a plugin copied a field
    // under the wrong name, the value would give it away.
    for (const QString &field : fields)
        data.insert(field, field + QStringLiteral("的值"));
    // These must follow the loop, because insert() replaces the text stored there. A number and a
    // boolean show that values keep their JSON type when they are copied.
    data.insert(QStringLiteral("checkedCount"), 5);
    data.insert(QStringLiteral("IsClear"), true);
    data.insert(QStringLiteral("点击左三角的次数"), 2);
    return data;
}

QJsonObject pick(const QStringList &keys, const QJsonObject &extra = QJsonObject())
{
    // extra holds the pairs that do not come from the function data, such as the name of the menu
    // item or the kind of import.
    return pickKeys(functionData(), keys, extra);
}

QJsonObject menuName(const QString &caption)
{
    return QJsonObject{{QStringLiteral("MenuName"), caption}};
}

QJsonObject importKind(const QString &kind)
{
    return QJsonObject{{QStringLiteral("类型"), kind}};
}

} // namespace

class TestImportReusePlugins : public QObject
{
    Q_OBJECT

private slots:
    void registryRows_data();
    void registryRows();
    void dispatch_data();
    void dispatch();
    void siblingStepIsTraced();
    void startedReuseIsDelivered();
};

void TestImportReusePlugins::registryRows_data()
{
    addRegistryColumns();

    // The names given here are the ones the dispatch rows use as function names, so a plugin
    // registered under another name would fail in both places.
    addRegistryRow<TRVAutoReuseDataFunctionPlugin>(2, "TRVAutoReuseDataForm");
    addRegistryRow<TRVExtractAlreadyDataFunctionPlugin>(3, "TRVExtractAlreadyDataForm");
    addRegistryRow<TRVImportTRVFileFunctionPlugin>(11, "ImportTRVFile");
    addRegistryRow<TRVImportExcelFunctionPlugin>(32, "ImportExcel");
    addRegistryRow<TRVKMVUpdateQtyFunctionPlugin>(47, "TRVKMVUpdateQty");
}

void TestImportReusePlugins::registryRows()
{
    verifyRegistryRow();
}

void TestImportReusePlugins::dispatch_data()
{
    // An empty name makes dispatch() pass no function object at all, which differs from a window
    // whose function is unknown.
    QTest::addColumn<QString>("function");   // empty: no function object
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");

    const QString excel = QStringLiteral("ImportExcel");
    const QStringList menuKeys = {QStringLiteral("MatchedResultLoc"), QStringLiteral("IsMultSelect")};

    // Column mapping: one location per entry point, the caption in MenuName.
    QTest::newRow("excel: mapping item in the bill import") << excel
        << BQ + ExcelMenu + QStringLiteral("-QMenu-QAction-项目编码")
        << QStringLiteral("ImportExcel") + ExcelMenu + QStringLiteral("-QMenu-QAction-MenuName")
        << pick(menuKeys, menuName(QStringLiteral("项目编码")));
    // The text before the first dash becomes "ImportExcel" and the caption becomes "MenuName". The
    // command 载入Excel市场价文件 stays, so the entry points remain distinct while their many captions
    // share one location. The caption itself, 市场价, moves into the data.
    QTest::newRow("excel: mapping item of the market price file") << excel
        << QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-载入Excel市场价文件-TRVImportExcelForm-QMenu-QAction-市场价")
        << QStringLiteral("ImportExcel-Qtitan::RibbonBar-PMXBaseMenu-QAction-载入Excel市场价文件-TRVImportExcelForm-QMenu-QAction-MenuName")
        << pick(menuKeys, menuName(QStringLiteral("市场价")));
    // The double dash of the context menu is kept here. The unit import further down reduces it,
    // so the two plugins cannot share that step.
    QTest::newRow("excel: mapping item from a context menu") << excel
        << QStringLiteral("BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-QMenu-QAction-名称")
        << QStringLiteral("ImportExcel--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-QMenu-QAction-MenuName")
        << pick(menuKeys, menuName(QStringLiteral("名称")));
    // For this module the caption is still replaced, but the frame path is not, so its records can
    // be told from other imports through the same menu.
    QTest::newRow("excel: provisional material keeps its frame path") << excel
        << Provisional + QStringLiteral("--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-QMenu-QAction-单价")
        << Provisional + QStringLiteral("--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-QMenu-QAction-MenuName")
        << pick(menuKeys, menuName(QStringLiteral("单价")));
    QTest::newRow("excel: import button of the bill module") << excel
        << BQ + ExcelMenu + QStringLiteral("-PMXButton-导入") << BQ + ExcelMenu + QStringLiteral("-PMXButton-导入")
        << pick({QStringLiteral("CurLocationtName"), QStringLiteral("IsClear"), QStringLiteral("checkedCount")});
    // Which keys belong to the import button depends on the module: here Classification and
    // checkedCount, in the bill module CurLocationtName, IsClear and checkedCount.
    QTest::newRow("excel: import button of the evaluation materials") << excel
        << QStringLiteral("BidSum|BidResSumGroupFrame|BidMaterialForEvaluationModuleFrame|Master--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-PMXButton-导入")
        << QStringLiteral("BidSum|BidResSumGroupFrame|BidMaterialForEvaluationModuleFrame|Master--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-PMXButton-导入")
        << pick({QStringLiteral("Classification"), QStringLiteral("checkedCount")});
    // Line recognition: the frame path becomes "%".
    QTest::newRow("excel: line recognition confirmed") << excel
        << Measure + ExcelMenu + QStringLiteral("-PMXButton-识别行--QPushButton-确定")
        << QStringLiteral("%") + ExcelMenu + QStringLiteral("-PMXButton-识别行--QPushButton-确定")
        << pick({QStringLiteral("CheckResult")});
    // The exception for this module holds for line recognition too. Its path is not turned into
    // "%", and CheckResult, listed for the generalised location, is not copied.
    QTest::newRow("excel: line recognition of provisional material keeps its frame path") << excel
        << Provisional + QStringLiteral("--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-PMXButton-识别行--QPushButton-确定")
        << Provisional + QStringLiteral("--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-PMXButton-识别行--QPushButton-确定")
        << QJsonObject();
    // Generalising starts with the step after the button. Pressing 识别行 alone neither changes the
    // location nor copies data.
    QTest::newRow("excel: line recognition button itself untouched") << excel
        << BQ + ExcelMenu + QStringLiteral("-PMXButton-识别行") << BQ + ExcelMenu + QStringLiteral("-PMXButton-识别行")
        << QJsonObject();

    // Sibling-product steps get symbolic locations.
    const struct { const char *ending; const char *symbol; } steps[] = {
        {"-PMXComboBox-选择数据表", "SelectDataTbl"},
        {"-PMXButton-识别行--QPushButton-确定", "identLine|execute"},
        {"-PMXButton-识别行--QPushButton-m_pQueryClose", "identLine|execute"},
        {"-PMXButton-识别行--RNFEMessageBox-DialogEscClose", "identLine|execute"},
        {"-PMXButton-识别行", "identLine"},
        {"-QToolButton-m_pQueryClose", "close"},
        {"-QToolButton-DialogEscClose", "close"},
        {"-QMenu-QAction-清除已匹配的记录类型", "clearMatchRec"},
        {"-QMenu-QAction-清除已匹配的字段", "clearMatchField"},
    };
    for (const auto &step : steps) {
        // Three ways of leaving the recognition dialog share "identLine|execute", while the bare
        // button gives "identLine". Endings that start with "-QMenu-" additionally note the
        // caption, taken as the last field: "-QMenu-QAction-清除已匹配的字段" gives 清除已匹配的字段.
        QTest::addRow("excel, sibling: %s", step.ending)
            << excel << Hzn + HznExcel + QString::fromUtf8(step.ending)
            << QStringLiteral("HZNImportExcelForm|execute|importExcel|") + QString::fromUtf8(step.symbol)
            << (QString::fromUtf8(step.ending).startsWith(QStringLiteral("-QMenu-"))
                    ? menuName(QString::fromUtf8(step.ending).section(QLatin1Char('-'), -1)) : QJsonObject());
    }
    QTest::newRow("excel, sibling: filter copies its key") << excel << Hzn + HznExcel + QStringLiteral("-PMXComboBox-过滤")
        << QStringLiteral("HZNImportExcelForm|execute|importExcel|filterLine") << pick({QStringLiteral("过滤项")});
    QTest::newRow("excel, sibling: help menu item") << excel << Hzn + HznExcel + QStringLiteral("-QMenu-QAction-帮助")
        << QStringLiteral("HZNImportExcelForm|execute|importExcel|help") << menuName(QStringLiteral("帮助"));
    // An ending without a symbol leaves the whole chain in place. It does not fall through to the
    // mapping rule, which would have put "ImportExcel" in front.
    QTest::newRow("excel, sibling: unlisted ending kept") << excel << Hzn + HznExcel + QStringLiteral("-PMXComboBox-排序")
        << Hzn + HznExcel + QStringLiteral("-PMXComboBox-排序") << QJsonObject();
    // Same steps as the help row above, but the path starts with "Job". The symbolic rule needs
    // the sibling's start, so the general mapping rule takes over, and the data holds only
    // MenuName.
    QTest::newRow("excel: help without the sibling start goes to the mapping rule") << excel
        << BQ + HznExcel + QStringLiteral("-QMenu-QAction-帮助")
        << QStringLiteral("ImportExcel") + HznExcel + QStringLiteral("-QMenu-QAction-MenuName") << menuName(QStringLiteral("帮助"));
    // The start is right this time, but the tool button reads 导入 and not 导入Excel. Both conditions
    // are needed for a symbol, so the mapping rule applies again.
    QTest::newRow("excel: sibling start without an Excel import") << excel
        << Hzn + QStringLiteral("-HZNToolFrame-QToolButton-导入-TRVImportExcelForm-QMenu-QAction-帮助")
        << QStringLiteral("ImportExcel-HZNToolFrame-QToolButton-导入-TRVImportExcelForm-QMenu-QAction-MenuName")
        << menuName(QStringLiteral("帮助"));

    // Unit or project import.
    const QString trvFile = QStringLiteral("ImportTRVFile");
    QTest::newRow("import: ribbon import settings") << trvFile
        << BQ + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入单位工程-TRVImportSettingForm-QPushButton-确定")
        << QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入单位工程-TRVImportSettingForm-QPushButton-确定")
        << pick({QStringLiteral("ExtraExpenseRule"), QStringLiteral("DataRule"), QStringLiteral("PriceRule")});
    // The dock tree and its QMenu are rewritten to the PMXBaseMenu form. The tree and the context
    // menu thus lead to one location and need only one list of keys.
    QTest::newRow("import: dock tree menu") << trvFile
        << QStringLiteral("BidSum|TRVBidNavFrame-TRVUnifiedQssDockTreeWidget-QMenu-QAction-导入单位工程/项目工程-TRVBidAppendJobDlg-QPushButton-确定")
        << QStringLiteral("%") + AppendJob + QStringLiteral("-QPushButton-确定")
        << pick({QStringLiteral("LastTime"), QStringLiteral("ImportRatioOption")});
    QTest::newRow("import: empty container field removed") << trvFile
        << QStringLiteral("BidSum|TRVBidNavFrame-") + AppendJob + QStringLiteral("-QPushButton-m_pBtnToLeft")
        << QStringLiteral("%") + AppendJob + QStringLiteral("-QPushButton-m_pBtnToLeft")
        << pick({QStringLiteral("NodeType"), QStringLiteral("SrcNodeType")});
    // The last step is 确定 as in the dock tree row, but the move to the left before it selects
    // another entry: ImportType takes the place of LastTime. The keys depend on the whole chain
    // after "%", not on the last button.
    QTest::newRow("import: to the left, then confirmed") << trvFile
        << QStringLiteral("BidSum|TRVBidNavFrame-") + AppendJob + QStringLiteral("-QPushButton-m_pBtnToLeft-TRVBidAppendJobDlg-QPushButton-确定")
        << QStringLiteral("%") + AppendJob + QStringLiteral("-QPushButton-m_pBtnToLeft-TRVBidAppendJobDlg-QPushButton-确定")
        << pick({QStringLiteral("ImportType"), QStringLiteral("ImportRatioOption")});
    // The caption holds "<" and a space. It is compared as it stands, so trimming or cleaning
    // captions would lose AddProjCount.
    QTest::newRow("import: add button with a space in its caption") << trvFile
        << QStringLiteral("BidSum|TRVBidNavFrame-") + AppendJob + QStringLiteral("-QPushButton-< 添加")
        << QStringLiteral("%") + AppendJob + QStringLiteral("-QPushButton-< 添加") << pick({QStringLiteral("AddProjCount")});
    QTest::newRow("import: closed with Escape") << trvFile
        << QStringLiteral("BidSum|TRVBidNavFrame-") + AppendJob + QStringLiteral("-TRVBidAppendJobDlg-DialogEscClose")
        << QStringLiteral("%") + AppendJob + QStringLiteral("-TRVBidAppendJobDlg-DialogEscClose")
        << pick({QStringLiteral("SrcChecked"), QStringLiteral("isAdd"), QStringLiteral("LastTime")});
    // The sibling product's dialog: symbolic locations and the import kind.
    QTest::newRow("import, sibling: unit confirmed") << trvFile
        << QStringLiteral("WYT_BidSum|WYTNavFrame--PMXBaseMenu-QAction-导入单位工程") + WytConfirm << Accepted
        << pick({QStringLiteral("点击左三角的次数")}, importKind(QStringLiteral("单位")));
    // Both 导入单位工程 and 导入项目工程 occur. The later one sets the kind, so the result is 项目; a search
    // from the front would report 单位.
    QTest::newRow("import, sibling: the last import caption decides") << trvFile
        << QStringLiteral("WYT_BidSum|WYTNavFrame--PMXBaseMenu-QAction-导入单位工程-TRVFoo-QPushButton-导入项目工程") + WytConfirm
        << Accepted << pick({QStringLiteral("点击左三角的次数")}, importKind(QStringLiteral("项目")));
    // Cancel, the close button and Escape all end in one symbol. The kind is still noted, but the
    // click count belongs to a confirmed import and is not copied.
    for (const QString &ending : {QStringLiteral("-WYTBidAppendJobDlg-QPushButton-取消"),
                                  QStringLiteral("-WYTBidAppendJobDlg-QToolButton-m_pQueryClose"),
                                  QStringLiteral("-WYTBidAppendJobDlg-QToolButton-DialogEscClose")}) {
        QTest::addRow("import, sibling: left by %s", qPrintable(ending.section(QLatin1Char('-'), -1))) << trvFile
            << QStringLiteral("WYT_BidSum|WYTNavFrame--PMXBaseMenu-QAction-导入项目工程") + ending << Cancelled
            << importKind(QStringLiteral("项目"));
    }
    // Without a known import caption the key 类型 is left out rather than written empty. The symbol
    // and the click count do not depend on it.
    QTest::newRow("import, sibling: no import caption in the chain") << trvFile
        << QStringLiteral("WYT_BidSum|WYTNavFrame--PMXBaseMenu-QAction-追加") + WytConfirm << Accepted
        << pick({QStringLiteral("点击左三角的次数")});
    QTest::newRow("import: no \"-\"") << trvFile << QStringLiteral("BidSum|TRVBidNavFrame") << "%" << QJsonObject();

    // Automatic reuse and extraction: registered under their dialogs, so the
    // container step generalises; settings come only with the function.
    QTest::newRow("auto reuse: start") << "TRVAutoReuseDataForm" << BQ + QStringLiteral("-TRVAutoReuseDataForm-PMXButton-自动组价")
        << QStringLiteral("%-TRVAutoReuseDataForm-PMXButton-自动组价") << pick(AutoReuseKeys);
    QTest::newRow("auto reuse: closed with Escape") << "TRVAutoReuseDataForm"
        << Measure + QStringLiteral("-TRVAutoReuseDataForm-TRVAutoReuseDataForm-DialogEscClose")
        << QStringLiteral("%-TRVAutoReuseDataForm-TRVAutoReuseDataForm-DialogEscClose")
        << pick({QStringLiteral("SucceedAllBQCount"), QStringLiteral("AllRunTime")});
    // The settings live in the function object, so without one nothing can be copied. The location
    // is generalised all the same, since that needs only the string.
    QTest::newRow("auto reuse: no function object") << ""
        << BQ + QStringLiteral("-TRVAutoReuseDataForm-QToolButton-m_pQueryClose")
        << QStringLiteral("%-TRVAutoReuseDataForm-QToolButton-m_pQueryClose") << QJsonObject();
    QTest::newRow("extract: closed") << "TRVExtractAlreadyDataForm"
        << BQ + QStringLiteral("-TRVExtractAlreadyDataForm-QToolButton-m_pQueryClose")
        << QStringLiteral("%-TRVExtractAlreadyDataForm-QToolButton-m_pQueryClose")
        << pick({QStringLiteral("InsertNormCount"), QStringLiteral("ReplaceNormCount"), QStringLiteral("AllRunTime")});
    // In the extraction dialog the Escape step names TRVAutoReuseDataForm, so this chain needs an
    // entry of its own beside the close button. Both copy the same three keys.
    QTest::newRow("extract: closed with Escape") << "TRVExtractAlreadyDataForm"
        << BQ + QStringLiteral("-TRVExtractAlreadyDataForm-TRVAutoReuseDataForm-DialogEscClose")
        << QStringLiteral("%-TRVExtractAlreadyDataForm-TRVAutoReuseDataForm-DialogEscClose")
        << pick({QStringLiteral("InsertNormCount"), QStringLiteral("ReplaceNormCount"), QStringLiteral("AllRunTime")});
    QTest::newRow("extract: expand check box") << "TRVExtractAlreadyDataForm"
        << BQ + QStringLiteral("-TRVExtractAlreadyDataForm-PMXCheckBox-展开到组价")
        << QStringLiteral("%-TRVExtractAlreadyDataForm-PMXCheckBox-展开到组价") << pick({QStringLiteral("StateChecked")});

    // Quantity update: symbolic locations by ending.
    const QString kmv = QStringLiteral("TRVKMVUpdateQty");
    const QString ruleSwitch = BQ + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-算量更新-TRVKMVBQRulesDataSwitchForm");
    const QString detail = BQ + QStringLiteral("-TRVGCLDetailSlaveFrame");
    const QString selectRule = QStringLiteral("TRVJobWorkSpaceFrame|TRVKMVBQRulesDataSwitchForm|SelectKMVRule");
    const QStringList ruleKeys = {QStringLiteral("selectRule"), QStringLiteral("dognums")};
    const QStringList dog = {QStringLiteral("dognums")};
    // Confirm, cancel and close share one symbol and the same keys, so the rule chosen is recorded
    // whichever way the dialog is left.
    QTest::newRow("quantity: rule switch confirmed") << kmv << ruleSwitch + QStringLiteral("-PMXButton-确定") << selectRule << pick(ruleKeys);
    QTest::newRow("quantity: rule switch cancelled") << kmv << ruleSwitch + QStringLiteral("-PMXButton-取消") << selectRule << pick(ruleKeys);
    QTest::newRow("quantity: rule switch closed") << kmv << ruleSwitch + QStringLiteral("-QToolButton-m_pQueryClose") << selectRule << pick(ruleKeys);
    // This also ends with the close button and also contains the rule switch form. The detail form
    // directly before the button decides, so the ending compared has to include the form name.
    // Only dognums is copied.
    QTest::newRow("quantity: rule file details") << kmv
        << ruleSwitch + QStringLiteral("-PMXButton-查看规则库-TRVKMVBQRulesDataDetailForm-QToolButton-m_pQueryClose")
        << QStringLiteral("TRVJobWorkSpaceFrame|TRVKMVBQRulesDataSwitchForm|ShowRuleFileDetails") << pick(dog);
    QTest::newRow("quantity: entity quantities") << kmv << detail + QStringLiteral("-PMXBaseMenu-QAction-显示构件工程量")
        << QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|ExpandToEntQty") << pick(dog);
    QTest::newRow("quantity: floors") << kmv << detail + QStringLiteral("-PMXBaseMenu-QAction-显示楼层")
        << QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|ExpandToFloor") << pick(dog);
    QTest::newRow("quantity: drawing elements") << kmv << detail + QStringLiteral("-PMXBaseMenu-QAction-显示图元工程量")
        << QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|ExpandToEdo") << pick(dog);
    QTest::newRow("quantity: locate menu item") << kmv << detail + QStringLiteral("-PMXBaseMenu-QAction-定位到算量文件")
        << QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|LocateToEdo") << pick(dog);
    // The event name is spelled the way it arrives in the location. Correcting it here or in the
    // plugin would stop the match, and the next row pins that down.
    QTest::newRow("quantity: double click locates too") << kmv << detail + QStringLiteral("-ZXRYNVTableView-DoublueClicked")
        << QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|LocateToEdo") << pick(dog);
    QTest::newRow("quantity: correctly spelt double click is not the host's event") << kmv
        << detail + QStringLiteral("-ZXRYNVTableView-DoubleClicked") << detail + QStringLiteral("-ZXRYNVTableView-DoubleClicked")
        << QJsonObject();
    // Symbols are chosen by how the location ends. With a message box after 确定 the known ending is
    // no longer last, so neither the symbol nor the keys apply.
    QTest::newRow("quantity: a later step keeps the chain") << kmv
        << ruleSwitch + QStringLiteral("-PMXButton-确定-QMessageBox-QPushButton-OK")
        << ruleSwitch + QStringLiteral("-PMXButton-确定-QMessageBox-QPushButton-OK") << QJsonObject();
}

void TestImportReusePlugins::dispatch()
{
    QFETCH(QString, function);
    QFETCH(QString, location);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);

    TestFunctionWindow window(function, functionData());
    // The window is built for each row but handed over only if a function is named. A null pointer
    // is thus a regular input to the dispatch.
    verifyRecord(dispatched(pluginRecord(location), function.isEmpty() ? nullptr : &window),
                 expectedLocation, location, expectedData);
}

void TestImportReusePlugins::siblingStepIsTraced()
{
    // The same location as in the row "excel, sibling: unlisted ending kept". That row shows that
    // the record is unchanged; this test shows the trace it leaves.
    const QString location = Hzn + HznExcel + QStringLiteral("-PMXComboBox-排序");
    TRVUserLogRecord record;
    record.location = location;
    TestFunctionWindow window(QStringLiteral("ImportExcel"), functionData());

    // The capture has to exist before the dispatch, or the message would be written before
    // anything listens.
    PluginMessageCapture trace("userlog.trace");
    TRVFunctionDataPluginRegistry::instance().dispatch(&window, record);
    // Comparing the whole list demands exactly one message in this category, holding nothing but
    // the location.
    QCOMPARE(trace.lines(), QStringList{location});
}

void TestImportReusePlugins::startedReuseIsDelivered()
{
    const QString url = QStringLiteral("%-TRVAutoReuseDataForm-PMXButton-自动组价");
    // The session is set up with the generalised location as its key, while Measure is where the
    // form is opened. A record can be found under url only if the plugin has replaced the frame
    // path. The text "source=reuse dialog" should come back as a field of the record.
    TestDialogSession session({{url, QStringLiteral("source=reuse dialog")}}, Measure,
                              QStringLiteral("TRVAutoReuseDataForm"), functionData());
    QVERIFY(session.isReady());
    auto *form = new TRVAutoReuseDataForm;
    session.showForm(form);

    QTest::mouseClick(form->button, Qt::LeftButton);

    const QJsonObject record = session.delivered(url);
    // Goes through all the reuse settings, so a field lost between the plugin and the sink is
    // noticed, not just one missing from the plugin's list.
    verifySameValues(record, functionData(), AutoReuseKeys);
    QCOMPARE(record.value(QStringLiteral("source")).toString(), QStringLiteral("reuse dialog"));
}

QTEST_MAIN(TestImportReusePlugins)
#include "tst_plugins_importreuse.moc"
