// Bid, check and project plugins, driven through the plugin registry so that
// the "Job" head, the container plugins and the fallback run as they do for a
// real record.

#include "PluginTestSupport.h"
#include "TRVBidCheckProjectPlugins.h"
#include "TRVFunctionDataPluginRegistry.h"

#include "TestRibbonDialogSession.h"

#include <QJsonArray>
#include <QPushButton>
#include <QLoggingCategory>
#include <QtTest>

namespace {

// The settings the host's dialogs report, one distinct value per key, of
// several JSON types so that a lost type shows.
QJsonObject dialogSettings()
{
    // The object is rebuilt on each call, so rows can alter their copy without touching another
    // row's input. A boolean, a number or the array in "CheckOption" that came back as a string
    // would fail the comparison with the expected data.
    return {
        {QStringLiteral("isAllChecked"), true},
        {QStringLiteral("CurRadioName"), QStringLiteral("当前单位工程")},
        {QStringLiteral("BidOwnerXmlLastTime"), QStringLiteral("2024-05-01 10:00:00")},
        {QStringLiteral("Classification"), QStringLiteral("招标材料")},
        {QStringLiteral("editResName"), QStringLiteral("钢筋")},
        {QStringLiteral("宏代码信息"), QStringLiteral("{项目名称}")},
        {QStringLiteral("SelectCount"), 12},
        {QStringLiteral("CheckOption"), QJsonArray{QStringLiteral("清单"), QStringLiteral("定额")}},
        {QStringLiteral("CheckOwnerXmlAccordance"), false},
        {QStringLiteral("AccordanceCheck"), true},
        {QStringLiteral("PriceFile_NewProjWizard"), QStringLiteral("D:/price/2024.xml")},
        {QStringLiteral("History_StartTime"), QStringLiteral("2024-01-01")},
        {QStringLiteral("History_FilterContent"), QStringLiteral("住宅")},
        {QStringLiteral("History_ClearCount"), 3},
        {QStringLiteral("History_SaveCount"), 5},
        {QStringLiteral("History_FileCount"), 9},
        {QStringLiteral("NotListed"), QStringLiteral("never copied")},
    };
}

// Start data for the dispatch rows. Expected data is built on top of it, so a row that expects
// plain triggerData says that the plugin copied no setting and left "fnTrigger" alone.
const QJsonObject triggerData{{QStringLiteral("fnTrigger"), QStringLiteral("MouseTrigger")}};

// The record's data after the copy of these settings keys.
QJsonObject withSettings(const QStringList &keys)
{
    // The settings serve as source and triggerData as the base the picked keys are added to. For
    // {"Classification"} the expected object therefore holds "fnTrigger" and "Classification",
    // nothing else.
    return pickKeys(dialogSettings(), keys, triggerData);
}

// Expected error line for a key that the function data lacks. It is compared as text, so it has to
// follow the wording of the emitted message exactly; for "History_FileCount" the %1 at the end
// becomes that name.
QString keyMismatch(const QString &key)
{
    return QStringLiteral("TRVUserLogError:function 的 key 不匹配: %1").arg(key);
}

} // namespace

// The host's electronic tender export form; 确定 exports and closes it.
class TRVEBiddingExportForm : public TestButtonForm<QPushButton>
{
    Q_OBJECT
public:
    // Class name, button class and caption come back as the fields of
    // "%-TRVEBiddingExportForm-QPushButton-确定", the URL that tenderExportEndToEnd() expects.
    // Changing one of them here means changing that URL too.
    TRVEBiddingExportForm() : TestButtonForm(QStringLiteral("确定"), AcceptsDialog) {}
};

// Qt Test finds the private slots through the meta-object and runs them in declaration order. The
// class needs no state of its own: settings and start data come from the helpers above.
class TestBidCheckProjectPlugins : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name once, before the first test function, which is why the
    // logging rules are set there.
    void initTestCase();
    void registryRows();
    // The "_data" suffix ties this slot to dispatch(): it runs first and dispatch() is then called
    // once for each row it added.
    void dispatch_data();
    void dispatch();
    void tenderExportEndToEnd();
};

// Filter rules apply to the whole process, so one call covers every later row. Without it the rows
// that expect a "TRVUserLogError" line would depend on the logging setup of the machine.
void TestBidCheckProjectPlugins::initTestCase()
{
    // The error lines are debug output; make sure they are emitted.
    QLoggingCategory::setFilterRules(QStringLiteral("userlog.*=true"));
}

void TestBidCheckProjectPlugins::registryRows()
{
    auto &registry = TRVFunctionDataPluginRegistry::instance();
    // Registry row number, key and the class registered under it.
    const struct
    {
        // Counted from 1, whereas positions in keys() count from 0; the upper bound below
        // subtracts 1 for that reason.
        int row;
        // Kept as a plain C string so that it can also be the failure message of QVERIFY2, which
        // takes a const char *.
        const char *key;
        // A lambda without captures converts to a function pointer, so each row can carry its own
        // class in a dynamic_cast. The cast yields null for a null pointer as well, which makes an
        // unregistered key fail like a wrong class.
        bool (*isClass)(TRVBaseFunctionDataPlugin *);
    } rows[] = {
        {7, "TRVNewProjWizardFrame", [](TRVBaseFunctionDataPlugin *p) { return dynamic_cast<TRVNewProjWizardDataFunctionPlugin *>(p) != nullptr; }},
        {15, "AccordanceCheckOptions", [](TRVBaseFunctionDataPlugin *p) { return dynamic_cast<TRVAccordanceCheckFunctionPlugin *>(p) != nullptr; }},
        {42, "EBiddingExport", [](TRVBaseFunctionDataPlugin *p) { return dynamic_cast<TRVEBiddingExportFunctionPlugin *>(p) != nullptr; }},
        {44, "EvaluationBQ", [](TRVBaseFunctionDataPlugin *p) { return dynamic_cast<TRVGuiZhouEvaluationBQDataFunctionPlugin *>(p) != nullptr; }},
        {46, "BidMaterialForEvaluation", [](TRVBaseFunctionDataPlugin *p) { return dynamic_cast<TRVBidMaterialForEvaluationDataFunctionPlugin *>(p) != nullptr; }},
        {48, "BidOwnerXmlAccordanceCheck", [](TRVBaseFunctionDataPlugin *p) { return dynamic_cast<TRVBidOwnerXmlAccordanceCheckFunctionPlugin *>(p) != nullptr; }},
        {55, "TRVGetBackHistoryProjectFileForm", [](TRVBaseFunctionDataPlugin *p) { return dynamic_cast<TRVGetBackHistoryProjectFileFormDataFunctionPlguin *>(p) != nullptr; }},
        {56, "TRVBidProjectInfo", [](TRVBaseFunctionDataPlugin *p) { return dynamic_cast<TRVBidProjectInfoFunctionPlugin *>(p) != nullptr; }},
    };
    // Fetched once, because the loop compares positions within one and the same list.
    const QStringList keys = registry.keys();
    // Starting at -1 lets a first key at index 0 pass, while a key that is not found, also -1,
    // fails the strict comparison.
    int previous = -1;
    for (const auto &row : rows) {
        const QString key = QString::fromUtf8(row.key);
        // Class first, position second: a failure here means that the key leads to no plugin or to
        // one of another class, whatever its place in the list.
        QVERIFY2(row.isClass(registry.plugin(key)), row.key);
        // Rows keep the registration order; rows of other features may
        // still be missing before this one, never after it.
        const int index = keys.indexOf(key);
        // Strictly rising positions prove the order of the listed keys. If "EBiddingExport" stood
        // at index 20, "EvaluationBQ" would need 21 or more.
        QVERIFY2(index > previous, row.key);
        // Upper bound only: row 7 may sit at index 6 or lower, row 15 at index 14 or lower. A
        // higher index would mean that a key was registered ahead of its place.
        QVERIFY2(index <= row.row - 1, row.key);
        previous = index;
    }
}

// Each row streams, in this order, the function key, the settings the host reports, the location
// as recorded, the location expected after dispatch, the expected data and the expected error
// lines. Qt Test checks the type of each value against its column, so the order cannot be changed
// in one row alone.
void TestBidCheckProjectPlugins::dispatch_data()
{
    // Columns have to exist before the first newRow(), since the streamed values are matched to
    // them by position.
    addDispatchColumns();

    const QJsonObject settings = dialogSettings();
    // A frame path uses "|" between its parts and holds no "-", so it ends at the first "-" of a
    // location. That whole stretch is what a generalised location replaces with "%".
    const QString bq = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
    const QString bidResSum = QStringLiteral("BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master");

    // Consistency checks: the three check buttons lose their frame path.
    const QString check = QStringLiteral("AccordanceCheckOptions");
    // "Job|BQGroupFrame|BQModuleFrame|Master" shrinks to "%", the dialog fields stay, and two
    // settings are copied.
    QTest::newRow("bid check, run")
        << check << settings << bq + QStringLiteral("-TRVBidAccordanceCheckDlg-PMXButton-执行检查")
        << QStringLiteral("%-TRVBidAccordanceCheckDlg-PMXButton-执行检查")
        << withSettings({QStringLiteral("isAllChecked"), QStringLiteral("CurRadioName")}) << QStringList();
    // Different dialog and different frame path, same two settings: the path a check was started
    // from makes no difference to the result.
    QTest::newRow("unit check, run")
        << check << settings << bidResSum + QStringLiteral("-TRVJobAccordanceCheckDlg-PMXButton-执行检查")
        << QStringLiteral("%-TRVJobAccordanceCheckDlg-PMXButton-执行检查")
        << withSettings({QStringLiteral("isAllChecked"), QStringLiteral("CurRadioName")}) << QStringList();
    // "CurRadioName" is on offer here too, but the filter form's pattern lists just
    // "isAllChecked".
    QTest::newRow("check filter, confirm")
        << check << settings << bq + QStringLiteral("-TRVAccordanceCheckFilterForm-PMXButton-确定")
        << QStringLiteral("%-TRVAccordanceCheckFilterForm-PMXButton-确定")
        << withSettings({QStringLiteral("isAllChecked")}) << QStringList();
    // Same dialog as the first row, but 取消 is not a listed ending, so the location is kept whole
    // and no setting is copied.
    QTest::newRow("check, other button keeps frame path")
        << check << settings << bq + QStringLiteral("-TRVBidAccordanceCheckDlg-PMXButton-取消")
        << bq + QStringLiteral("-TRVBidAccordanceCheckDlg-PMXButton-取消") << triggerData << QStringList();
    // The location starts with "-", so its frame path is empty; "%" is put in front and the
    // settings are still copied.
    QTest::newRow("check, no work window")
        << check << settings << QStringLiteral("-TRVBidAccordanceCheckDlg-PMXButton-执行检查")
        << QStringLiteral("%-TRVBidAccordanceCheckDlg-PMXButton-执行检查")
        << withSettings({QStringLiteral("isAllChecked"), QStringLiteral("CurRadioName")}) << QStringList();
    // Rewriting and copying are separate decisions. The ending is enough to replace the frame
    // path, but the ribbon fields stay in the middle, so the result equals no listed pattern and
    // the data is unchanged.
    QTest::newRow("check, chained after a ribbon command: generalised, no pattern")
        << check << settings
        << bq + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-一致性检查-TRVBidAccordanceCheckDlg-PMXButton-执行检查")
        << QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-一致性检查-TRVBidAccordanceCheckDlg-PMXButton-执行检查")
        << triggerData << QStringList();

    // Owner-file check result.
    const QString ownerCheck = QStringLiteral("BidOwnerXmlAccordanceCheck");
    // The last field is the object name of the close button, not a caption, and it has to match as
    // it stands.
    QTest::newRow("owner check result, close")
        << ownerCheck << settings << bidResSum + QStringLiteral("-TRVBidOwnerXmlCheckResultDlg-QToolButton-m_pQueryClose")
        << QStringLiteral("%-TRVBidOwnerXmlCheckResultDlg-QToolButton-m_pQueryClose")
        << withSettings({QStringLiteral("BidOwnerXmlLastTime")}) << QStringList();
    // Another button of the same dialog: neither the path nor the data changes.
    QTest::newRow("owner check result, other button")
        << ownerCheck << settings << bidResSum + QStringLiteral("-TRVBidOwnerXmlCheckResultDlg-QPushButton-导出")
        << bidResSum + QStringLiteral("-TRVBidOwnerXmlCheckResultDlg-QPushButton-导出") << triggerData << QStringList();

    // Tender materials for evaluation: exact patterns, location unchanged.
    const QString materials = QStringLiteral("BidMaterialForEvaluation");
    const QString mfe = QStringLiteral("BidSum|BidResSumGroupFrame|BidMaterialForEvaluationModuleFrame|Master");
    // The caption has a space between 人材机 and 汇总. That space belongs to the pattern, as the next
    // row shows by leaving it out.
    QTest::newRow("evaluation materials, ribbon button with space")
        << materials << settings << mfe + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-从人材机 汇总中选择")
        << mfe + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-从人材机 汇总中选择")
        << withSettings({QStringLiteral("Classification")}) << QStringList();
    // One missing space is enough for the exact match to fail, so "Classification" is not copied.
    QTest::newRow("evaluation materials, ribbon button without space")
        << materials << settings << mfe + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-从人材机汇总中选择")
        << mfe + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-从人材机汇总中选择")
        << triggerData << QStringList();
    // Two dashes in a row stand for an empty field between the frame path and the menu.
    QTest::newRow("evaluation materials, context menu")
        << materials << settings << mfe + QStringLiteral("--PMXBaseMenu-QAction-取消排序")
        << mfe + QStringLiteral("--PMXBaseMenu-QAction-取消排序")
        << withSettings({QStringLiteral("Classification")}) << QStringList();
    QTest::newRow("evaluation materials, check cell")
        << materials << settings << mfe + QStringLiteral("-TRVBidMFERelationResSlaveFrame-ZXRYNVTableView-setBoolEditValue")
        << mfe + QStringLiteral("-TRVBidMFERelationResSlaveFrame-ZXRYNVTableView-setBoolEditValue")
        << withSettings({QStringLiteral("Classification")}) << QStringList();
    // The two literals are joined by the compiler into one, so the location runs on from "Master"
    // to "-TRVJobOSMRelationResSlaveFrame" without a gap.
    const QString osm = QStringLiteral("Job|ResSumGroupFrame|MaterialForEvaluationModuleFrame|Master"
                                       "-TRVJobOSMRelationResSlaveFrame-PMXButton-重新过滤");
    // The same plugin chooses the setting by location: this one brings "editResName" where the
    // rows above bring "Classification".
    QTest::newRow("owner-supplied materials, filter again")
        << materials << settings << osm << osm << withSettings({QStringLiteral("editResName")}) << QStringList();

    // Bid project information: preface macros.
    const QString projectInfo = QStringLiteral("TRVBidProjectInfo");
    // Shared result of the next two rows. Here "%" replaces just the part before the first "|",
    // not the whole frame path as in the check rows.
    const QString macrosName = QStringLiteral(
        "%|TRVBidProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-MacrosName");
    // Traced: "BidSum" turns into "%", then "{项目名称}" turns into "MacrosName", and the result
    // matches the pattern that copies "宏代码信息".
    QTest::newRow("bid preface macro")
        << projectInfo << settings
        << QStringLiteral("BidSum|TRVBidProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-{项目名称}")
        << macrosName << withSettings({QStringLiteral("宏代码信息")}) << QStringList();
    // With the caption already collapsed the head is still replaced and the setting still copied,
    // so the outcome does not depend on who collapsed it.
    QTest::newRow("bid preface macro, already collapsed")
        << projectInfo << settings
        << QStringLiteral("BidSum|TRVBidProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-MacrosName")
        << macrosName << withSettings({QStringLiteral("宏代码信息")}) << QStringList();
    // Without the closing "}" the caption is not taken for a macro; even "BidSum" stays in place.
    QTest::newRow("bid preface macro, unclosed caption")
        << projectInfo << settings
        << QStringLiteral("BidSum|TRVBidProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-{项目名称")
        << QStringLiteral("BidSum|TRVBidProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-{项目名称")
        << triggerData << QStringList();
    // The fallback collapses the unit project's macro; it is not the bid's.
    QTest::newRow("unit preface macro")
        << projectInfo << settings
        << QStringLiteral("Job|JobProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-{工程名称}")
        << QStringLiteral("Job|JobProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-MacrosName")
        << triggerData << QStringList();
    // Without "|" the whole location is the head that becomes "%"; nothing
    // is left that ends with "}".
    QTest::newRow("macro caption without frame path")
        << projectInfo << settings << QStringLiteral("-TRVPrefaceForm-QAction-{项目名称}")
        << QStringLiteral("%") << triggerData << QStringList();
    // A closing "}" alone is enough to replace the head, but with no "{" there is no start to
    // collapse from. The caption is kept, and the error line quotes the location after the head
    // was replaced.
    QTest::newRow("closing brace without opening one")
        << projectInfo << settings << QStringLiteral("BidSum|TRVBidProjectInfoGroupFrame|X-Y-QAction-名称}")
        << QStringLiteral("%|TRVBidProjectInfoGroupFrame|X-Y-QAction-名称}") << triggerData
        << QStringList{QStringLiteral("TRVUserLogError:macro location without \"{\" keeps its caption: "
                                      "%|TRVBidProjectInfoGroupFrame|X-Y-QAction-名称}")};

    // Electronic tender export: only the ending stays.
    const QString exportName = QStringLiteral("EBiddingExport");
    // Starts and ends with "-", so a frame path can go before it and a caption straight after it.
    const QString ribbonButton = QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-");
    QTest::newRow("export, confirm")
        << exportName << settings << bq + QStringLiteral("-TRVEBiddingExportForm-QPushButton-确定")
        << QStringLiteral("%-TRVEBiddingExportForm-QPushButton-确定")
        << withSettings({QStringLiteral("CheckOption"), QStringLiteral("CheckOwnerXmlAccordance")}) << QStringList();
    // The ribbon fields between frame path and form are dropped as well, unlike in the chained
    // check row, because the cut is made at the start of the listed ending.
    QTest::newRow("export, escape after a ribbon command")
        << exportName << settings
        << bidResSum + ribbonButton + QStringLiteral("生成招标书-TRVEBiddingExportForm-QToolButton-DialogEscClose")
        << QStringLiteral("%-TRVEBiddingExportForm-QToolButton-DialogEscClose") << triggerData << QStringList();
    // The confirm step is part of this longer ending and stays in the result, yet the options are
    // not copied a second time for the message box.
    QTest::newRow("export, message box after confirm")
        << exportName << settings
        << bq + QStringLiteral("-TRVEBiddingExportForm-QPushButton-确定--PMXMessageBox-DialogEscClose")
        << QStringLiteral("%-TRVEBiddingExportForm-QPushButton-确定--PMXMessageBox-DialogEscClose")
        << triggerData << QStringList();
    // For this ending the ribbon fields belong to what is kept, so just the frame path becomes
    // "%". "AccordanceCheck" is the setting copied.
    QTest::newRow("export, control price")
        << exportName << settings
        << QStringLiteral("BidSum|BidCostAnalysisGroupFrame|BidCostAnalysisModuleFrame|Master") + ribbonButton
               + QStringLiteral("生成控制价-TRVBidEbiddingAccordanceForm-QPushButton-生成控制价")
        << QStringLiteral("%") + ribbonButton + QStringLiteral("生成控制价-TRVBidEbiddingAccordanceForm-QPushButton-生成控制价")
        << withSettings({QStringLiteral("AccordanceCheck")}) << QStringList();
    // This ending has no dialog at all: the chain stops at the ribbon caption 生成投标书.
    QTest::newRow("export, tender file")
        << exportName << settings << bq + ribbonButton + QStringLiteral("生成投标书")
        << QStringLiteral("%") + ribbonButton + QStringLiteral("生成投标书")
        << withSettings({QStringLiteral("Classification")}) << QStringList();
    // 浏览 is no listed ending, so the frame path survives even though the form is the export form.
    QTest::newRow("export, other button")
        << exportName << settings << bq + QStringLiteral("-TRVEBiddingExportForm-QPushButton-浏览")
        << bq + QStringLiteral("-TRVEBiddingExportForm-QPushButton-浏览") << triggerData << QStringList();

    // New-project wizards share the tender wizard's locations.
    const QString wizard = QStringLiteral("TRVNewProjWizardFrame");
    const QString backstage = QStringLiteral("TRVNewProjWizardFrame-TRVNewProjWizardFrame-Qtitan::RibbonBackstageButton-QAction");
    // Common target of the four wizard rows. The space before 浏览 is part of the caption and has to
    // be kept.
    const QString tenderBrowse = backstage + QStringLiteral("-新建招标项目-TRVCustomNewBidWizardForm-QPushButton- 浏览...");
    // Both the menu caption and the form class are exchanged here: 新建单位工程 with TRVNewJobWizardForm
    // becomes 新建招标项目 with TRVCustomNewBidWizardForm.
    QTest::newRow("unit wizard")
        << wizard << settings << backstage + QStringLiteral("-新建单位工程-TRVNewJobWizardForm-QPushButton- 浏览...")
        << tenderBrowse << withSettings({QStringLiteral("PriceFile_NewProjWizard")}) << QStringList();
    // The form class already matches, so the menu caption is the one field that changes.
    QTest::newRow("bid wizard")
        << wizard << settings << backstage + QStringLiteral("-新建投标项目-TRVCustomNewBidWizardForm-QPushButton- 浏览...")
        << tenderBrowse << withSettings({QStringLiteral("PriceFile_NewProjWizard")}) << QStringList();
    QTest::newRow("project wizard")
        << wizard << settings << backstage + QStringLiteral("-新建项目-TRVCustomNewBidWizardForm-QPushButton- 浏览...")
        << tenderBrowse << withSettings({QStringLiteral("PriceFile_NewProjWizard")}) << QStringList();
    // Input and result are equal, and the price file is still copied: the copy does not depend on
    // a rewrite having taken place.
    QTest::newRow("tender wizard")
        << wizard << settings << tenderBrowse << tenderBrowse
        << withSettings({QStringLiteral("PriceFile_NewProjWizard")}) << QStringList();
    // Without the leading space the location matches no pattern, so it is left alone and brings no
    // data.
    QTest::newRow("wizard, caption without its leading space")
        << wizard << settings << backstage + QStringLiteral("-新建招标项目-TRVCustomNewBidWizardForm-QPushButton-浏览...")
        << backstage + QStringLiteral("-新建招标项目-TRVCustomNewBidWizardForm-QPushButton-浏览...")
        << triggerData << QStringList();

    // History project files: the frame path always becomes "%".
    const QString history = QStringLiteral("TRVGetBackHistoryProjectFileForm");
    const QString historyMenu = QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-找回历史工程");
    // Extends historyMenu, so the rows with the form keep the menu step in front of it after the
    // path is replaced.
    const QString historyForm = historyMenu + QStringLiteral("-TRVGetBackHistoryProjectFileForm");
    QTest::newRow("history, open")
        << history << settings << bq + historyMenu << QStringLiteral("%") + historyMenu
        << withSettings({QStringLiteral("History_StartTime")}) << QStringList();
    // Replacing "%" by "%" changes nothing, so a location may pass through the plugin twice.
    QTest::newRow("history, already generalised")
        << history << settings << QStringLiteral("%") + historyMenu << QStringLiteral("%") + historyMenu
        << withSettings({QStringLiteral("History_StartTime")}) << QStringList();
    QTest::newRow("history, no work window")
        << history << settings << historyMenu << QStringLiteral("%") + historyMenu
        << withSettings({QStringLiteral("History_StartTime")}) << QStringList();
    QTest::newRow("history, filter")
        << history << settings << bidResSum + historyForm + QStringLiteral("-QPushButton-过滤")
        << QStringLiteral("%") + historyForm + QStringLiteral("-QPushButton-过滤")
        << withSettings({QStringLiteral("History_FilterContent")}) << QStringList();
    // Closing by the title bar and by Escape, in the next row, bring the same setting,
    // "History_SaveCount".
    QTest::newRow("history, title-bar close")
        << history << settings << bq + historyForm + QStringLiteral("-QToolButton-m_pQueryClose")
        << QStringLiteral("%") + historyForm + QStringLiteral("-QToolButton-m_pQueryClose")
        << withSettings({QStringLiteral("History_SaveCount")}) << QStringList();
    QTest::newRow("history, escape")
        << history << settings << bq + historyForm + QStringLiteral("-TRVGetBackHistoryProjectFileForm-DialogEscClose")
        << QStringLiteral("%") + historyForm + QStringLiteral("-TRVGetBackHistoryProjectFileForm-DialogEscClose")
        << withSettings({QStringLiteral("History_SaveCount")}) << QStringList();
    // A copy, because the rows that follow still need the full settings.
    QJsonObject withoutFileCount = settings;
    withoutFileCount.remove(QStringLiteral("History_FileCount"));
    QJsonObject emptyFileCount = triggerData;
    // An empty string, not an absent key: the expected record lists "History_FileCount" even
    // though the host did not report it.
    emptyFileCount.insert(QStringLiteral("History_FileCount"), QString());
    // A missing key does not stop the plugin: the path is still replaced, the key is written with
    // an empty value, and one error line names it.
    QTest::newRow("history, key missing from the function data")
        << history << withoutFileCount << bq + historyForm + QStringLiteral("-QToolButton-m_pQueryMaximize")
        << QStringLiteral("%") + historyForm + QStringLiteral("-QToolButton-m_pQueryMaximize")
        << emptyFileCount << QStringList{keyMismatch(QStringLiteral("History_FileCount"))};
    // A location without "-" is all frame path.
    QTest::newRow("history, location without any field")
        << history << settings << QStringLiteral("找回历史工程") << QStringLiteral("%") << triggerData << QStringList();
}

void TestBidCheckProjectPlugins::dispatch()
{
    // The start data handed over here has to be the object that withSettings() builds on, or the
    // expected data of each row would be off by "fnTrigger".
    verifyDispatchRow(triggerData);
}

// The export dialog opened from a ribbon menu of the bid's resource summary
// and confirmed: only the dialog's own ending is left of the chain, and the
// export options come with it.
void TestBidCheckProjectPlugins::tenderExportEndToEnd()
{
    // Used three times below: as the entry the session knows, as the one URL expected, and as the
    // key for fetching the record.
    const QString url = QStringLiteral("%-TRVEBiddingExportForm-QPushButton-确定");
    // The text after the URL is a name and value pair that should reach the record as a field of
    // its own. The frame path given here must not show up in the URL.
    TestRibbonDialogSession session({{url, QStringLiteral("UserLogCostType=电子标")}},
                                    QStringLiteral("BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master"));
    QVERIFY(session.isReady());

    auto *form = new TRVEBiddingExportForm;
    // The ribbon caption 生成电子标书 is missing from the expected URL, so the test also proves that the
    // ribbon step was cut out.
    QVERIFY(session.run(QStringLiteral("生成电子标书"), form, form->button,
                        QStringLiteral("EBiddingExport"), dialogSettings()));

    // Comparing the whole list, not just looking for the URL, also catches an extra entry for the
    // ribbon command.
    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.delivered(url);
    QCOMPARE(record.value(QStringLiteral("UserLogCostType")).toString(), QStringLiteral("电子标"));
    // Compared as a JSON value, so an array flattened to text would fail.
    QCOMPARE(record.value(QStringLiteral("CheckOption")), dialogSettings().value(QStringLiteral("CheckOption")));
    // Comparing with toBool() would pass for an absent key too, as its default is false.
    // QJsonValue(false) differs from an undefined value.
    QCOMPARE(record.value(QStringLiteral("CheckOwnerXmlAccordance")), QJsonValue(false));
    // The host reported this key, but no pattern lists it.
    QVERIFY(!record.contains(QStringLiteral("NotListed")));
}

// Creates the application object that the widgets need before running the slots. The .moc file is
// included because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestBidCheckProjectPlugins)
#include "tst_plugins_bidcheckproject.moc"
