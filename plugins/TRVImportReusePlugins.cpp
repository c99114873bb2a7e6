/*
 * Turns the many routes through the import, data reuse and quantity update dialogs into a small
 * set of locations, and lists which function data keys belong to each. A constructor registers
 * rows of location pattern and keys, and adjustLocation later brings a record's location into the
 * form those patterns use. Function data is collected after that, so a pattern and the rewrite
 * that produces it must be changed together. Steps of some dialogs are renamed entirely through
 * tables of endings, which lose the original chain; what is still needed from it is read
 * beforehand or from rawLocation.
 */
#include "TRVImportReusePlugins.h"

#include "TRVUserLogLogging.h"

#include <QVector>

namespace {

// A symbolic location for every location that ends with one of the endings.
struct EndingRename
{
    // Each ending starts with a dash, so it can match only from the start of a field.
    QStringList endings;
    QString location;
};

// Replaces the location by the first group whose ending it has; returns
// whether one applied.
bool renameByEnding(const QVector<EndingRename> &table, QString &location)
{
    // Rows are tried in table order and the first hit ends the search, so a more specific ending
    // would have to stand before a shorter one that it also ends with. The whole location is
    // replaced, not just the ending.
    for (const EndingRename &row : table) {
        for (const QString &ending : row.endings) {
            if (location.endsWith(ending)) {
                location = row.location;
                return true;
            }
        }
    }
    // The location is unchanged in this case, so callers can ignore the result and carry on with
    // the original text.
    return false;
}

// Shared by collectData and adjustLocation, so that the caption is saved for exactly those
// locations that may lose it afterwards.
const QString &excelMenuMarker()
{
    static const QString marker = QStringLiteral("-TRVImportExcelForm-QMenu-QAction-");
    return marker;
}

// The provisional-material list keeps its frame path: its patterns name it.
const QString &provisionalMaterialFrame()
{
    static const QString frame = QStringLiteral("ProvisionalMaterialModuleFrame");
    return frame;
}

// Steps of the Excel import dialog in the settlement-type sibling product.
const QVector<EndingRename> &siblingExcelSteps()
{
    // The confirm, close and escape endings go on past "识别行", so they do not match the row for the
    // button itself, which needs the location to stop there.
    static const QVector<EndingRename> table = {
        {{QStringLiteral("-导入Excel-TRVImportExcelForm-PMXComboBox-选择数据表")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel|SelectDataTbl")},
        {{QStringLiteral("-导入Excel-TRVImportExcelForm-PMXButton-识别行--QPushButton-确定"),
          QStringLiteral("-导入Excel-TRVImportExcelForm-PMXButton-识别行--QPushButton-m_pQueryClose"),
          QStringLiteral("-导入Excel-TRVImportExcelForm-PMXButton-识别行--RNFEMessageBox-DialogEscClose")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel|identLine|execute")},
        {{QStringLiteral("-导入Excel-TRVImportExcelForm-PMXButton-识别行")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel|identLine")},
        {{QStringLiteral("-导入Excel-TRVImportExcelForm-QMenu-QAction-帮助")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel|help")},
        {{QStringLiteral("-导入Excel-TRVImportExcelForm-QToolButton-m_pQueryClose"),
          QStringLiteral("-导入Excel-TRVImportExcelForm-QToolButton-DialogEscClose")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel|close")},
        {{QStringLiteral("-导入Excel-TRVImportExcelForm-PMXComboBox-过滤")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel|filterLine")},
        {{QStringLiteral("-导入Excel-TRVImportExcelForm-QMenu-QAction-清除已匹配的记录项"),
          QStringLiteral("-导入Excel-TRVImportExcelForm-QMenu-QAction-清除已匹配的记录类型")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel|clearMatchRec")},
        {{QStringLiteral("-导入Excel-TRVImportExcelForm-QMenu-QAction-清除已匹配的字段")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel|clearMatchField")},
    };
    return table;
}

} // namespace

// Pairs each step of the Excel import with the options logged for it. Patterns beginning with
// "ImportExcel" or "%" rely on adjustLocation having replaced the frame path. The "导入" button rows
// spell out the full path, because adjustLocation has no rewrite for that button and the options
// differ from grid to grid. The last row uses a name that siblingExcelSteps produces for the
// filter box.
TRVImportExcelFunctionPlugin::TRVImportExcelFunctionPlugin()
{
    const QStringList menuKeys = {QStringLiteral("MatchedResultLoc"), QStringLiteral("IsMultSelect")};
    const QStringList bqImportKeys = {QStringLiteral("CurLocationtName"), QStringLiteral("IsClear"),
                                      QStringLiteral("checkedCount")};
    const QStringList marketRateKeys = {QStringLiteral("MatchingStyle"), QStringLiteral("IsOnlyImportMarketRate"),
                                        QStringLiteral("checkedCount")};
    const QStringList checkKeys = {QStringLiteral("CheckResult")};
    const QStringList clearKeys = {QStringLiteral("IsClear")};
    const QVector<PatternKeys> rows = {
        {QStringLiteral("ImportExcel-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入Excel文件-TRVImportExcelForm-QMenu-QAction-MenuName"), menuKeys},
        {QStringLiteral("ImportExcel-Qtitan::RibbonBar-PMXBaseMenu-QAction-载入Excel市场价文件-TRVImportExcelForm-QMenu-QAction-MenuName"), menuKeys},
        {QStringLiteral("ImportExcel--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-QMenu-QAction-MenuName"), menuKeys},
        {QStringLiteral("Job|ResSumGroupFrame|ProvisionalMaterialModuleFrame|Master--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-QMenu-QAction-MenuName"), menuKeys},
        {QStringLiteral("Job|ResSumGroupFrame|ProvisionalMaterialModuleFrame|Master--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-PMXButton-导入"), clearKeys},
        {QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入Excel文件-TRVImportExcelForm-PMXButton-导入"), bqImportKeys},
        {QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入Excel文件-TRVImportExcelForm-PMXButton-导入"), bqImportKeys},
        {QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入Excel文件-TRVImportExcelForm-PMXButton-识别行--QPushButton-确定"), checkKeys},
        {QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入Excel文件-TRVImportExcelForm-PMXButton-识别行--PMXMessageBox-DialogEscClose"), checkKeys},
        {QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入Excel文件-TRVImportExcelForm-PMXButton-识别行--QToolButton-m_pQueryClose"), checkKeys},
        {QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-载入Excel市场价文件-TRVImportExcelForm-PMXButton-导入"), marketRateKeys},
        {QStringLiteral("BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-载入Excel市场价文件-TRVImportExcelForm-PMXButton-导入"), marketRateKeys},
        {QStringLiteral("BidSum|BidResSumGroupFrame|BidMaterialForEvaluationModuleFrame|Master--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-PMXButton-导入"),
         {QStringLiteral("Classification"), QStringLiteral("checkedCount")}},
        {QStringLiteral("Job|ResSumGroupFrame|MaterialForEvaluationModuleFrame|Master--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-PMXButton-导入"), clearKeys},
        {QStringLiteral("HZNImportExcelForm|execute|importExcel|filterLine"), {QStringLiteral("过滤项")}},
    };
    appendFunctionKeys(rows);
}

// Takes the text after the last dash: a location ending in "-QMenu-QAction-清除已匹配的字段" gives
// MenuName "清除已匹配的字段".
void TRVImportExcelFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    // The caption of the chosen mapping item; the location loses it below.
    if (record.location.contains(excelMenuMarker()))
        record.data.insert(QStringLiteral("MenuName"), record.location.section(QLatin1Char('-'), -1));
}

void TRVImportExcelFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    QString &location = record.location;
    if (location.startsWith(QStringLiteral("HZN_")) && location.contains(QStringLiteral("导入Excel"))) {
        // Traces the full chain before the rename discards it.
        qCDebug(lcUserLogTrace).noquote() << location;
        // Has to come before the menu handling below. The help and clear commands also contain the
        // menu marker, and once their last field had become "MenuName" no ending in the table
        // would match. A renamed location no longer has the marker and skips both branches; an
        // unmatched one goes on to them.
        renameByEnding(siblingExcelSteps(), location);
    }

    const bool keepFramePath = location.contains(provisionalMaterialFrame());
    // For example, "BidSum|X--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-QMenu-QAction-abc"
    // becomes
    // "ImportExcel--PMXBaseMenu-QAction-从Excel文件导入-TRVImportExcelForm-QMenu-QAction-MenuName". The
    // split keeps the empty container field, so the double dash survives the join, as the pattern
    // in the constructor requires.
    if (location.contains(excelMenuMarker())) {
        // Every mapping choice of one entry point shares one location.
        QStringList fields = location.split(QLatin1Char('-'));
        if (!keepFramePath)
            fields.first() = QStringLiteral("ImportExcel");
        // The caption itself is not lost, because collectData has stored it under the key
        // MenuName.
        fields.last() = QStringLiteral("MenuName");
        location = fields.join(QLatin1Char('-'));
    } else if (location.contains(QStringLiteral("-TRVImportExcelForm-PMXButton-识别行-"))) {
        if (!keepFramePath)
            replaceFramePath(location);
    }

    TRVBaseFunctionDataPlugin::adjustLocation(record);
}

namespace {

// One spelling serves the rename table, the key pattern and the test in collectFunctionData, which
// compare whole strings and would stop matching if they drifted apart.
const QString &importAcceptedLocation()
{
    static const QString location = QStringLiteral("WYTUnifiedNavWorkSpaceFrame|onImportHTWJob|import|accepted");
    return location;
}

const QString &importCancelLocation()
{
    static const QString location = QStringLiteral("WYTUnifiedNavWorkSpaceFrame|onImportHTWJob|import|cancel");
    return location;
}

// The import dialog of the contract-type sibling product.
const QVector<EndingRename> &siblingImportSteps()
{
    // The accepted ending repeats the dialog and button class, so a location that stops at the
    // first "确定" is not renamed. The cancel button, the close button and the escape key all count
    // as cancelling.
    static const QVector<EndingRename> table = {
        {{QStringLiteral("-WYTBidAppendJobDlg-QPushButton-确定-WYTBidAppendJobDlg-QPushButton-accepted")},
         importAcceptedLocation()},
        {{QStringLiteral("-WYTBidAppendJobDlg-QPushButton-取消"),
          QStringLiteral("-WYTBidAppendJobDlg-QToolButton-m_pQueryClose"),
          QStringLiteral("-WYTBidAppendJobDlg-QToolButton-DialogEscClose")},
         importCancelLocation()},
    };
    return table;
}

} // namespace

// The patterns for the append dialog have a single dash between "%" and "PMXBaseMenu", because
// adjustLocation removes the empty container field before they are compared. The three ways to
// leave that dialog without confirming share closeKeys. The last row belongs to the sibling
// product's accepted import.
TRVImportTRVFileFunctionPlugin::TRVImportTRVFileFunctionPlugin()
{
    const QStringList closeKeys = {QStringLiteral("SrcChecked"), QStringLiteral("isAdd"), QStringLiteral("LastTime")};
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入单位工程-TRVImportSettingForm-QPushButton-确定"),
         {QStringLiteral("ExtraExpenseRule"), QStringLiteral("DataRule"), QStringLiteral("PriceRule")}},
        {QStringLiteral("%-PMXBaseMenu-QAction-导入单位工程/项目工程-TRVBidAppendJobDlg-QPushButton-m_pBtnToLeft"),
         {QStringLiteral("NodeType"), QStringLiteral("SrcNodeType")}},
        {QStringLiteral("%-PMXBaseMenu-QAction-导入单位工程/项目工程-TRVBidAppendJobDlg-QPushButton-m_pBtnToLeft-TRVBidAppendJobDlg-QPushButton-确定"),
         {QStringLiteral("ImportType"), QStringLiteral("ImportRatioOption")}},
        {QStringLiteral("%-PMXBaseMenu-QAction-导入单位工程/项目工程-TRVBidAppendJobDlg-QPushButton-取消"), closeKeys},
        {QStringLiteral("%-PMXBaseMenu-QAction-导入单位工程/项目工程-TRVBidAppendJobDlg-TRVBidAppendJobDlg-DialogEscClose"), closeKeys},
        {QStringLiteral("%-PMXBaseMenu-QAction-导入单位工程/项目工程-TRVBidAppendJobDlg-QToolButton-m_pQueryClose"), closeKeys},
        {QStringLiteral("%-PMXBaseMenu-QAction-导入单位工程/项目工程-TRVBidAppendJobDlg-QPushButton-确定"),
         {QStringLiteral("LastTime"), QStringLiteral("ImportRatioOption")}},
        {QStringLiteral("%-PMXBaseMenu-QAction-导入单位工程/项目工程-TRVBidAppendJobDlg-TRVBidAppendJobDestTreeView-Expanded"),
         {QStringLiteral("DeleteProject")}},
        {QStringLiteral("%-PMXBaseMenu-QAction-导入单位工程/项目工程-TRVBidAppendJobDlg-QPushButton-< 添加"),
         {QStringLiteral("AddProjCount")}},
        {importAcceptedLocation(), {QStringLiteral("点击左三角的次数")}},
    };
    appendFunctionKeys(rows);
}

// Brings both menu routes to one form.
// "A|B-TRVUnifiedQssDockTreeWidget-QMenu-QAction-导入单位工程/项目工程-X" and
// "A|B--PMXBaseMenu-QAction-导入单位工程/项目工程-X" both become "A|B-PMXBaseMenu-QAction-导入单位工程/项目工程-X"
// before the frame path is replaced.
void TRVImportTRVFileFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    QString &location = record.location;
    // The dock tree's menu logs like the base menu.
    location.replace(QStringLiteral("-TRVUnifiedQssDockTreeWidget-QMenu-QAction-导入单位工程/项目工程-"),
                     QStringLiteral("-PMXBaseMenu-QAction-导入单位工程/项目工程-"));
    // An empty container field disappears.
    location.replace(QStringLiteral("--"), QStringLiteral("-"));
    replaceFramePath(location);

    TRVBaseFunctionDataPlugin::adjustLocation(record);
    // Comes last because it throws away the whole chain. The symbolic name it leaves is what
    // collectFunctionData tests for.
    renameByEnding(siblingImportSteps(), location);
}

// Adds the kind of import for the sibling dialog's two outcomes. It reads rawLocation, because by
// now record.location is only a symbolic name without any menu caption.
void TRVImportTRVFileFunctionPlugin::collectFunctionData(ITRVUserLogFunction *function,
                                                         TRVUserLogRecord &record)
{
    TRVBaseFunctionDataPlugin::collectFunctionData(function, record);
    if (record.location != importAcceptedLocation() && record.location != importCancelLocation())
        return;
    // What was imported ("单位" or "项目") is the text after the last import
    // caption of the chain.
    static const QString importCaption = QStringLiteral("-导入");
    // The last occurrence is the command nearest to the dialog. From
    // "…-导入单位工程-WYTBidAppendJobDlg-…" the caption takes three characters and the next two give
    // "单位". Without such a caption the key is not written.
    const int at = record.rawLocation.lastIndexOf(importCaption);
    if (at >= 0)
        record.data.insert(QStringLiteral("类型"), record.rawLocation.mid(at + importCaption.size(), 2));
}

// Starting the run logs the source, the matching rules and the targets; leaving the dialog logs
// the results, with the same keys for the close button and the escape key.
TRVAutoReuseDataFunctionPlugin::TRVAutoReuseDataFunctionPlugin()
{
    const QStringList closeKeys = {QStringLiteral("SucceedAllBQCount"), QStringLiteral("AllRunTime")};
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%-TRVAutoReuseDataForm-PMXButton-自动组价"),
         {QStringLiteral("SrcProj"), QStringLiteral("SrcProjType"), QStringLiteral("SrcProjChoosedBQCount"),
          QStringLiteral("SrcProjBQAllChoosed"), QStringLiteral("MatchCode"), QStringLiteral("MatchName"),
          QStringLiteral("MatchSpec"), QStringLiteral("MatchUnit"), QStringLiteral("MatchScope"),
          QStringLiteral("DstProjJobCount"), QStringLiteral("DstProjJobSameNormDBIDTrade"),
          QStringLiteral("DstProjJobAllChoosed"), QStringLiteral("DstJobsIncludeSrcJob")}},
        {QStringLiteral("%-TRVAutoReuseDataForm-QToolButton-m_pQueryClose"), closeKeys},
        {QStringLiteral("%-TRVAutoReuseDataForm-TRVAutoReuseDataForm-DialogEscClose"), closeKeys},
    };
    appendFunctionKeys(rows);
}

void TRVAutoReuseDataFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // Has to happen before function data is collected, since the patterns above stand for any
    // frame path with "%" and name only the dialog and the control.
    generaliseLocation(record, QStringLiteral("-"));
}

// The close steps log how many norms were inserted and replaced, together with the run time; the
// check box logs only its own state.
TRVExtractAlreadyDataFunctionPlugin::TRVExtractAlreadyDataFunctionPlugin()
{
    const QStringList closeKeys = {QStringLiteral("InsertNormCount"), QStringLiteral("ReplaceNormCount"),
                                   QStringLiteral("AllRunTime")};
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%-TRVExtractAlreadyDataForm-QToolButton-m_pQueryClose"), closeKeys},
        {QStringLiteral("%-TRVExtractAlreadyDataForm-TRVAutoReuseDataForm-DialogEscClose"), closeKeys},
        {QStringLiteral("%-TRVExtractAlreadyDataForm-PMXCheckBox-展开到组价"), {QStringLiteral("StateChecked")}},
    };
    appendFunctionKeys(rows);
}

void TRVExtractAlreadyDataFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // Same treatment as in the automatic reuse dialog, for the same kind of "%" patterns.
    generaliseLocation(record, QStringLiteral("-"));
}

namespace {

// Closing the rule details viewer does not match the first row, although both endings finish with
// "-QToolButton-m_pQueryClose", because the dialog class before it differs. It is this closing,
// and not the press on "查看规则库", that is logged as ShowRuleFileDetails. Locating an element by menu
// or by double click gives the same location.
const QVector<EndingRename> &quantityUpdateSteps()
{
    // Leaving the rule switch dialog by confirm, cancel or close is one step.
    static const QVector<EndingRename> table = {
        {{QStringLiteral("-TRVKMVBQRulesDataSwitchForm-PMXButton-确定"),
          QStringLiteral("-TRVKMVBQRulesDataSwitchForm-PMXButton-取消"),
          QStringLiteral("-TRVKMVBQRulesDataSwitchForm-QToolButton-m_pQueryClose")},
         QStringLiteral("TRVJobWorkSpaceFrame|TRVKMVBQRulesDataSwitchForm|SelectKMVRule")},
        {{QStringLiteral("-TRVKMVBQRulesDataSwitchForm-PMXButton-查看规则库-TRVKMVBQRulesDataDetailForm-QToolButton-m_pQueryClose")},
         QStringLiteral("TRVJobWorkSpaceFrame|TRVKMVBQRulesDataSwitchForm|ShowRuleFileDetails")},
        {{QStringLiteral("-TRVGCLDetailSlaveFrame-PMXBaseMenu-QAction-显示构件工程量")},
         QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|ExpandToEntQty")},
        {{QStringLiteral("-TRVGCLDetailSlaveFrame-PMXBaseMenu-QAction-显示楼层")},
         QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|ExpandToFloor")},
        {{QStringLiteral("-TRVGCLDetailSlaveFrame-PMXBaseMenu-QAction-显示图元工程量")},
         QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|ExpandToEdo")},
        // The host names the double-click event "DoublueClicked".
        {{QStringLiteral("-TRVGCLDetailSlaveFrame-PMXBaseMenu-QAction-定位到算量文件"),
          QStringLiteral("-TRVGCLDetailSlaveFrame-ZXRYNVTableView-DoublueClicked")},
         QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|LocateToEdo")},
    };
    return table;
}

} // namespace

// The patterns are the symbolic names from quantityUpdateSteps, written out again, so a name
// changed there must be changed here too. All six steps log dognums, and the rule selection also
// logs the chosen rule.
TRVKMVUpdateQtyFunctionPlugin::TRVKMVUpdateQtyFunctionPlugin()
{
    const QStringList dogKeys = {QStringLiteral("dognums")};
    const QVector<PatternKeys> rows = {
        {QStringLiteral("TRVJobWorkSpaceFrame|TRVKMVBQRulesDataSwitchForm|SelectKMVRule"),
         {QStringLiteral("selectRule"), QStringLiteral("dognums")}},
        {QStringLiteral("TRVJobWorkSpaceFrame|TRVKMVBQRulesDataSwitchForm|ShowRuleFileDetails"), dogKeys},
        {QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|LocateToEdo"), dogKeys},
        {QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|ExpandToFloor"), dogKeys},
        {QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|ExpandToEdo"), dogKeys},
        {QStringLiteral("TRVJobWorkSpaceFrame|TRVViewGCLQuantityFrame|ExpandToEntQty"), dogKeys},
    };
    appendFunctionKeys(rows);
}

void TRVKMVUpdateQtyFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // A step that is not in the table keeps its full location, and then none of this plugin's
    // symbolic patterns equals it.
    renameByEnding(quantityUpdateSteps(), record.location);
}
