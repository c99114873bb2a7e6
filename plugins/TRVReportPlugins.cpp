/*
 * Fills the base plugin's tables for two report plugins: the constructors pair location patterns
 * with the keys to log, and the cloud plugin adds aliases that lead equivalent locations to the
 * one owning the keys. The report frame's plugin also rewrites each record's location, dropping
 * the frame path unless the location holds a report-tree command. Patterns and rewriting depend on
 * each other: a pattern must be spelled the way adjustLocation leaves the location, either with
 * "%" in place of the path or with the path written out.
 */
#include "TRVReportPlugins.h"

namespace {

// Report-tree commands whose locations keep their frame path.
const QStringList &framePathKeepingMarkers()
{
    // Dialogs opened from these commands are covered too, because their locations hold the marker
    // in the middle: "-QAction-属性" also stands in "-QAction-属性--QPushButton-确定".
    static const QStringList markers = {
        QStringLiteral("-QAction-新建文件夹"), QStringLiteral("-QAction-删除"),
        QStringLiteral("-QAction-上移"),       QStringLiteral("-QAction-下移"),
        QStringLiteral("-moveIndex"),          QStringLiteral("-QAction-导出Excel"),
        QStringLiteral("-QAction-导出为PDF"),  QStringLiteral("-QAction-复制"),
        QStringLiteral("-QAction-粘贴"),       QStringLiteral("-QAction-属性"),
        QStringLiteral("-QAction-重命名"),
    };
    return markers;
}

} // namespace

TRVReportFunctionPlugin::TRVReportFunctionPlugin()
{
    // Shared by the Excel and the PDF export. Printing has a list of its own, since its page keys
    // carry a "Print" prefix and it adds the duplex, location and style keys.
    const QStringList exportKeys = {
        QStringLiteral("ReportType"),
        QStringLiteral("isAllChecked"),
        QStringLiteral("StartPageChanged"),
        QStringLiteral("NumPageChanged"),
        QStringLiteral("IncreaseOrDecreaseAmountForTheProject"),
        QStringLiteral("IncreaseOrDecreaseRatioForTheProject"),
        QStringLiteral("IncreaseOrDecreaseRatioForTheBills"),
    };
    // Used by both ways to a new empty report, whose patterns differ in one segment: QToolButton
    // or PMXBaseMenu.
    const QStringList newReportKeys = {QStringLiteral("newType"), QStringLiteral("dataSourceName")};
    const QStringList remarkKeys = {QStringLiteral("IsRemarkChange")};
    // A row starting with "%" fits commands whose path is replaced, a row with a written-out path
    // fits those in framePathKeepingMarkers. Adding a command to that list or removing it
    // therefore means respelling its rows. The remark keys need four rows, two views times two
    // openings of the menu, with and without the tree widget's name.
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-应用当前单项工程报表方案-TRVGZTBSelectBidNodeForm-QPushButton-确定"),
         {QStringLiteral("isAllChecked")}},
        {QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-应用当前单位工程报表方案-TRVGZTBSelectBidNodeForm-QPushButton-确定"),
         {QStringLiteral("isAllChecked")}},
        {QStringLiteral("%-TRVReportBatchToExcelForm-PMXButton-导出设置-TRVReportTOExcelDialog-QPushButton-确定"),
         {QStringLiteral("SetHeader"), QStringLiteral("SetPreview"), QStringLiteral("SetOneOrMore")}},
        {QStringLiteral("%-TRVReportBatchToExcelForm-PMXButton-导出选择表"), exportKeys},
        {QStringLiteral("%-TRVReportBatchToPDFForm-PMXButton-导出选中报表"), exportKeys},
        {QStringLiteral("%-TRVReportBatchPrintForm-PMXButton-打印"),
         {QStringLiteral("ReportType"), QStringLiteral("isAllChecked"), QStringLiteral("PrintStartPageChanged"),
          QStringLiteral("PrintNumPageChanged"), QStringLiteral("IsDuplex"), QStringLiteral("PrintLocation"),
          QStringLiteral("PrintStyle"), QStringLiteral("IncreaseOrDecreaseAmountForTheProject"),
          QStringLiteral("IncreaseOrDecreaseRatioForTheProject"), QStringLiteral("IncreaseOrDecreaseRatioForTheBills")}},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-关闭"),
         {QStringLiteral("CurrentBidNodeType")}},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-批量复制到 工程文件-TRVSaveReportToTRVFileForm-QPushButton-复制"),
         {QStringLiteral("IsDesAllChecked"), QStringLiteral("Destination"), QStringLiteral("IsAutoClose")}},
        {QStringLiteral("%-TRVQssDockTreeWidget-QToolButton-QAction-新建空报表--QPushButton-确定"), newReportKeys},
        {QStringLiteral("%-TRVQssDockTreeWidget-PMXBaseMenu-QAction-新建空报表--QPushButton-确定"), newReportKeys},
        // Property dialogs keep their frame path (see adjustLocation).
        {QStringLiteral("Report|ReportGroupFrame|BidReportPreviewFrame-TRVQssDockTreeWidget-PMXBaseMenu-QAction-属性--QPushButton-确定"), remarkKeys},
        {QStringLiteral("Report|ReportGroupFrame|BidReportPreviewFrame--PMXBaseMenu-QAction-属性--QPushButton-确定"), remarkKeys},
        {QStringLiteral("Report|ReportGroupFrame|JobReportPreviewFrame-TRVQssDockTreeWidget-PMXBaseMenu-QAction-属性--QPushButton-确定"), remarkKeys},
        {QStringLiteral("Report|ReportGroupFrame|JobReportPreviewFrame--PMXBaseMenu-QAction-属性--QPushButton-确定"), remarkKeys},
    };
    appendFunctionKeys(rows);
}

void TRVReportFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // The return skips the base adjustment as well as the path replacement, so a location with a
    // marker leaves here unchanged.
    if (containsAny(record.location, framePathKeepingMarkers()))
        return;
    // The path goes first, so the base works on the shortened location.
    replaceFramePath(record.location);
    TRVBaseFunctionDataPlugin::adjustLocation(record);
}

// Two locations own keys here: closing in the bid view and selecting in the job view. The aliases
// point the other variants at them, so the target view differs between the two actions.
RNFECloudReportFunctionPlugin::RNFECloudReportFunctionPlugin()
{
    const QVector<PatternKeys> rows = {
        {QStringLiteral("Report|ReportGroupFrame|BidReportPreviewFrame-RNFECloudReportManagerFrame-QToolButton-m_pQueryClose"),
         {QStringLiteral("ApplyReportCount"), QStringLiteral("TreeSelectConut")}},
        {QStringLiteral("Report|ReportGroupFrame|JobReportPreviewFrame-RNFECloudReportManagerFrame-PMXYNVTreeView-Selected"),
         {QStringLiteral("CurReoucdType")}},
    };
    appendFunctionKeys(rows);

    struct Alias
    {
        QString location;
        QString loggedAs;
    };
    // Has to stay identical to the first pattern above, because that row holds the closing keys.
    // Escape in the job view, for example, is logged as the bid view's close button and so belongs
    // to ApplyReportCount and TreeSelectConut.
    const QString closeLocation = QStringLiteral(
        "Report|ReportGroupFrame|BidReportPreviewFrame-RNFECloudReportManagerFrame-QToolButton-m_pQueryClose");
    const Alias aliases[] = {
        {QStringLiteral("Report|ReportGroupFrame|BidReportPreviewFrame-RNFECloudReportManagerFrame-QToolButton-DialogEscClose"),
         closeLocation},
        {QStringLiteral("Report|ReportGroupFrame|JobReportPreviewFrame-RNFECloudReportManagerFrame-QToolButton-m_pQueryClose"),
         closeLocation},
        {QStringLiteral("Report|ReportGroupFrame|JobReportPreviewFrame-RNFECloudReportManagerFrame-QToolButton-DialogEscClose"),
         closeLocation},
        {QStringLiteral("Report|ReportGroupFrame|BidReportPreviewFrame-RNFECloudReportManagerFrame-PMXYNVTreeView-Selected"),
         QStringLiteral("Report|ReportGroupFrame|JobReportPreviewFrame-RNFECloudReportManagerFrame-PMXYNVTreeView-Selected")},
    };
    // Inserted as they are: these frame paths have no module variants.
    for (const Alias &alias : aliases)
        m_aliasTable.insert(alias.location, alias.loggedAs);
}
