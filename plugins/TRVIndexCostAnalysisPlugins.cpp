/*
 * Turns control locations of the index, cost analysis and fee-rate views into log patterns and
 * adds the data that goes with them. Each constructor hands appendFunctionKeys a table of location
 * patterns with the data keys wanted for them, while the overrides rewrite record.location or
 * write straight into record.data. The index plugin widens the location first and then reads cells
 * of the edited row from the host grid, whereas the fee-rate plugin compares locations that still
 * carry their project root. The lookup tables are function-local statics, built on first use and
 * only read afterwards.
 */
#include "TRVIndexCostAnalysisPlugins.h"
#include "TRVHostCast.h"

#include "IPMXYNVTableViewControl.h"

#include <QSet>
#include <QVector>

namespace {

// Ties a log key to the grid column its value is read from. The caption is the only link to the
// host's grid, so it has to match the displayed header exactly; otherwise the column is not found
// and the key is left out.
struct KeyCaption
{
    // Has to be unique within indexGridColumns(), because QJsonObject::insert replaces the value
    // of a key that already exists.
    QString key;
    QString caption;   // column caption in the host's grid
};

// Cells of the edited row written for an index grid edit, in this order.
const QVector<KeyCaption> &indexGridColumns()
{
    static const QVector<KeyCaption> columns = {
        {QStringLiteral("UserLogDescription"), QStringLiteral("名称")},
        {QStringLiteral("UserLogCode"), QStringLiteral("编码")},
        {QStringLiteral("UserLogConvFactor"), QStringLiteral("转换系数")},
        {QStringLiteral("UserLogPosition"), QStringLiteral("部位")},
        {QStringLiteral("UserLogFBFXEconomyIndex"), QStringLiteral("分部分项指标")},
        {QStringLiteral("UserLogCSXMEconomyIndex"), QStringLiteral("措施项目指标")},
        {QStringLiteral("UserLogResourceIndex"), QStringLiteral("工料指标")},
        {QStringLiteral("UserLogQuantityIndex"), QStringLiteral("工程量指标")},
        {QStringLiteral("UserLogQuantityIndexUint"), QStringLiteral("工程量指标单位")},
        {QStringLiteral("UserLogResourceIndexUnit"), QStringLiteral("工料指标单位")},
    };
    return columns;
}

// An edit in the trade-switch column writes only that column's cell.
const KeyCaption &tradeSwitchColumn()
{
    // The caption serves twice: collectGridCells compares the edited column's name with it, and
    // writeCell looks the column up by it.
    static const KeyCaption column = {QStringLiteral("UserLogTradeSwitch"), QStringLiteral("专业切换")};
    return column;
}

// The index grids whose edits carry their row's cells.
const QSet<QString> &indexGridLocations()
{
    // Whole widened locations, compared character by character, including the space inside a
    // ribbon caption. The two dialog entries are also rows of the constructor's table, so a change
    // to either text has to be made in both places; the index info module has no row there.
    static const QSet<QString> locations = {
        QStringLiteral("%-TRVIndexInfoModuleFrame-ZXRYNVTableView-edit"),
        QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-ZXRYNVTableView-edit"),
        QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-匹配指标-TRVIndexMatchCurProjectForm-ZXRYNVTableView-edit"),
    };
    return locations;
}

// Writes the key with the cell of the row in the captioned column; nothing
// when the grid has no such column.
void writeCell(IPMXYNVTableViewControl2 *grid, int row, const KeyCaption &column, QJsonObject &data)
{
    // columnNumber counts from 1 while cellValue counts from 0. A caption found in the third
    // column gives 3, and the cell is read at index 2.
    const int number = grid->columnNumber(column.caption);
    // A missing column leaves the key out of the data altogether, whereas an existing column with
    // an empty cell still writes the key, with an empty text.
    if (number > 0)
        data.insert(column.key, grid->cellValue(row, number - 1).toString());
}

} // namespace

// The patterns begin with "%-", the form adjustLocation gives a location, so a row spelled with a
// concrete frame path would not fit in. The three Excel exports differ only in their group frame
// and share one key, and all rows of the template dialog ask for Location alone.
TRVIndexWorkspaceFunctionPlguin::TRVIndexWorkspaceFunctionPlguin()
{
    const QStringList location = {QStringLiteral("Location")};
    const QStringList analysisType = {QStringLiteral("UserlogAnalysisType")};
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%-TRVEconomyIndexGroupFrame-PMXBaseMenu-QAction-导出Excel文件"), analysisType},
        {QStringLiteral("%-TRVQuantityIndexGroupFrame-PMXBaseMenu-QAction-导出Excel文件"), analysisType},
        {QStringLiteral("%-TRVResourceIndexGroupFrame-PMXBaseMenu-QAction-导出Excel文件"), analysisType},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-过滤显示-TRVIndexFilterForm-QToolButton-确定"),
         {QStringLiteral("isAllChecked")}},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-参考指标 设置-TRVIndexSetForm-PMXComboBox-"),
         {QStringLiteral("UserLogControlCaption")}},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-参考指标 设置-TRVIndexSetForm-QPushButton-生成参考指标"),
         {QStringLiteral("UserLogProjectKind"), QStringLiteral("UserLogBuildType"), QStringLiteral("UserLogCostType"),
          QStringLiteral("UserLogStructType"), QStringLiteral("UserLogEditTime"), QStringLiteral("UserLogProjectOwner"),
          QStringLiteral("UserLogCalcUnit"), QStringLiteral("UserLogBuildHeight")}},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-匹配指标-TRVIndexMatchCurProjectForm-ZXRYNVTableView-edit"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-匹配指标-TRVIndexMatchCurProjectForm-PMXCheckBox-只显示未设置指标项"), location},
        // The index template dialog.
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QToolButton-插入项"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QToolButton-添加项"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QToolButton-添加子项"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QToolButton-QAction-删除项"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QToolButton-QAction-删除"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QToolButton-QAction-上移"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QToolButton-QAction-下移"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QToolButton-QAction-升级"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QToolButton-QAction-降级"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-ZXRYNVTableView-edit"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QTabBar-匹配清单库"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QTabBar-匹配定额库"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QToolButton-QAction-查询清单库"), location},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm-QToolButton-QAction-查询定额库"), location},
    };
    appendFunctionKeys(rows);
}

// The order of the two calls matters: indexGridLocations() holds locations with a leading "%", so
// reading the cells before the widening would find no match and add nothing.
void TRVIndexWorkspaceFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    generaliseLocation(record, QStringLiteral("-"));
    collectGridCells(record);
}

// Describes the edited row by its neighbouring cells. Data stays untouched when the widget is not
// a host grid, when its state text is too short or when the location is not one of the listed
// grids.
void TRVIndexWorkspaceFunctionPlguin::collectGridCells(TRVUserLogRecord &record)
{
    auto *grid = TRVHostCast::hostInterface<IPMXYNVTableViewControl2>(record.widget.data());
    // The substring test is a cheap first filter that spares other steps the parsing of the state
    // text; the exact comparison follows below.
    if (!grid || !record.location.contains(QStringLiteral("-ZXRYNVTableView-edit")))
        return;
    // Row and 0-based column of the edited cell lead the grid's state text.
    const QStringList fields = controlStateFields(record);
    // Edits in grids that are not listed pass the substring test above and are stopped here. The
    // size check also covers the two at() calls that follow, which need fields 0 and 1 to exist.
    if (fields.size() < 3 || !indexGridLocations().contains(record.location))
        return;
    // Fields starting with 4 and 2 mean row index 4 and column index 2, which is the grid's third
    // column and would have columnNumber 3.
    const int row = fields.at(0).toInt();
    const int column = fields.at(1).toInt();

    // columnName is given the 0-based index as it stands, unlike columnNumber, whose result has to
    // be reduced by one before it is used as an index.
    if (grid->columnName(column) == tradeSwitchColumn().caption) {
        writeCell(grid, row, tradeSwitchColumn(), record.data);
        // Leaving here keeps the descriptive cells of the row out of a trade-switch record.
        return;
    }
    // One list serves all three grids: writeCell skips captions a grid does not have, so a record
    // may hold fewer than the ten keys.
    for (const KeyCaption &cell : indexGridColumns())
        writeCell(grid, row, cell, record.data);
}

// Two commands in two views make four rows. The bid rows name a group frame and a module frame,
// the building rows a module frame only. None contains "|Master", because adjustLocation removes
// it from these commands; putting it back into a pattern would break the match.
TRVCostAnalysisGridFrameFunctionPlugin::TRVCostAnalysisGridFrameFunctionPlugin()
{
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%|BidCostAnalysisGroupFrame|BidCostAnalysisModuleFrame--PMXBaseMenu-QAction-导出到Excel"),
         {QStringLiteral("定位工程位置")}},
        {QStringLiteral("%|BuildingCostAnalysisModuleFrame--PMXBaseMenu-QAction-导出到Excel"),
         {QStringLiteral("定位工程位置")}},
        {QStringLiteral("%|BidCostAnalysisGroupFrame|BidCostAnalysisModuleFrame--PMXBaseMenu-QAction-页面显示列设置"),
         {QStringLiteral("定位工程位置")}},
        {QStringLiteral("%|BuildingCostAnalysisModuleFrame--PMXBaseMenu-QAction-页面显示列设置"),
         {QStringLiteral("定位工程位置")}},
    };
    appendFunctionKeys(rows);
}

// Three outcomes: the two menu commands lose their root and the first "|Master", row toggles of
// the bid view lose only their root, and every other location stays as it is.
void TRVCostAnalysisGridFrameFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    QString &location = record.location;
    static const QString bidFrames = QStringLiteral("BidCostAnalysisGroupFrame|BidCostAnalysisModuleFrame");
    static const QString buildingFrame = QStringLiteral("BuildingCostAnalysisModuleFrame");
    static const QString master = QStringLiteral("|Master");

    // The two hyphens enclose an empty container field, so the same menu command given inside a
    // named container is not rewritten.
    const bool menuCommand = location.contains(QStringLiteral("--PMXBaseMenu-QAction-导出到Excel"))
        || location.contains(QStringLiteral("--PMXBaseMenu-QAction-页面显示列设置"));
    // For example,
    // "BidSum|BidCostAnalysisGroupFrame|BidCostAnalysisModuleFrame|Master--PMXBaseMenu-QAction-导出到Excel"
    // first gets "%" for "BidSum" and then loses "|Master", which yields the first pattern of the
    // constructor's table.
    if ((location.contains(bidFrames) || location.contains(buildingFrame)) && menuCommand) {
        // The project root becomes "%" and the first "|Master" goes, so bid
        // and building views share one pattern per command.
        replaceFirstField(location, QStringLiteral("|"));
        // Finding "|Master" first guarantees that the split returns at least two pieces, so at(1)
        // exists. A location without it is already in its final form.
        if (location.contains(master)) {
            // Should a second "|Master" occur, everything from it on is dropped.
            const QStringList pieces = location.split(master);
            location = pieces.at(0) + pieces.at(1);
        }
        return;
    }

    // The two event names are capitalised differently and contains() is case-sensitive, so both
    // have to stay exactly as spelled here.
    const bool rowToggle = location.contains(QStringLiteral("--ZXRYNVTableView-aftercollapsedChanged"))
        || location.contains(QStringLiteral("--ZXRYNVTableView-afterExpandedChanged"));
    // Only the bid view is widened here, and a "|Master" in its path is kept. Row toggles of the
    // building view go on with their own root.
    if (location.contains(bidFrames) && rowToggle)
        replaceFirstField(location, QStringLiteral("|"));
}

namespace {

// Fee-rate grid steps of the unit project and of the bid.
const QSet<QString> &unitFeeRateLocations()
{
    // Matched as whole strings, so the path through "|Master|JobCostRatiosSettingFrame" and the
    // short path without it need separate entries. A step that is not listed gets no Location from
    // collectData.
    static const QSet<QString> locations = {
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame-TRVCostRatiosGridFrame-QToolButton-QAction-查询费率信息"),
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame-TRVCostRatiosGridFrame-QToolButton-QAction-查询费率信息"),
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame-TRVCustomTitleBar-QToolButton-DialogEscClose"),
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame-TRVCustomTitleBar-QToolButton-m_pQueryClose"),
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame-TRVCostRatiosGridFrame-QToolButton-QAction-恢复到系统默认"),
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame-TRVCostRatiosGridFrame-QToolButton-QAction-恢复到系统默认"),
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame-TRVCostRatiosGridFrame-ZXRYNVTableView-edit"),
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame--ZXRYNVTableView-edit"),
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame-TRVCostRatiosGridFrame-ZXRYNVTableView-edit"),
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame--ZXRYNVTableView-edit"),
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame-TRVFileAdjustSettingSlaveFrame-ZXRYNVTableView-setBoolEditValue"),
    };
    return locations;
}

const QSet<QString> &bidFeeRateLocations()
{
    // Not a plain copy of the unit list with another root: the last entry names
    // TRVBidFileAdjustSettingGridFrame where the unit list has TRVFileAdjustSettingSlaveFrame. A
    // new step therefore has to be spelled out for each list.
    static const QSet<QString> locations = {
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame-TRVCostRatiosGridFrame-QToolButton-QAction-查询费率信息"),
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame-TRVCostRatiosGridFrame-QToolButton-QAction-查询费率信息"),
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame-TRVCustomTitleBar-QToolButton-DialogEscClose"),
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame-TRVCustomTitleBar-QToolButton-m_pQueryClose"),
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame-TRVCostRatiosGridFrame-QToolButton-QAction-恢复到系统默认"),
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame-TRVCostRatiosGridFrame-QToolButton-QAction-恢复到系统默认"),
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame-TRVCostRatiosGridFrame-ZXRYNVTableView-edit"),
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame--ZXRYNVTableView-edit"),
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame-TRVCostRatiosGridFrame-ZXRYNVTableView-edit"),
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame--ZXRYNVTableView-edit"),
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame-TRVBidFileAdjustSettingGridFrame-ZXRYNVTableView-setBoolEditValue"),
    };
    return locations;
}

} // namespace

// This plugin does not replace the root by "%", so the patterns name "Job" and "BidSum" in full.
// Each command needs four rows, two roots times two frame paths, which makes eight. The rate query
// asks for DisplayFieldName, the reset to defaults for IsModify.
TRVCostRatiosGridFrameFunctionPlugin::TRVCostRatiosGridFrameFunctionPlugin()
{
    const QStringList displayField = {QStringLiteral("DisplayFieldName")};
    const QStringList modified = {QStringLiteral("IsModify")};
    const QVector<PatternKeys> rows = {
        {QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame-TRVCostRatiosGridFrame-QToolButton-QAction-查询费率信息"), displayField},
        {QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame-TRVCostRatiosGridFrame-QToolButton-QAction-查询费率信息"), displayField},
        {QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame-TRVCostRatiosGridFrame-QToolButton-QAction-查询费率信息"), displayField},
        {QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame-TRVCostRatiosGridFrame-QToolButton-QAction-查询费率信息"), displayField},
        {QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame-TRVCostRatiosGridFrame-QToolButton-QAction-恢复到系统默认"), modified},
        {QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame-TRVCostRatiosGridFrame-QToolButton-QAction-恢复到系统默认"), modified},
        {QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame-TRVCostRatiosGridFrame-QToolButton-QAction-恢复到系统默认"), modified},
        {QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame-TRVCostRatiosGridFrame-QToolButton-QAction-恢复到系统默认"), modified},
    };
    appendFunctionKeys(rows);
}

// Derives the project level from the location text alone. It has to see the location before
// adjustLocation appends its suffix, since the suffixed text is in neither set and the record
// would get no Location.
void TRVCostRatiosGridFrameFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    // The entries of the two sets start with different roots, so a location can be in one of them
    // at most and the order of the tests does not matter.
    if (unitFeeRateLocations().contains(record.location))
        record.data.insert(QStringLiteral("Location"), QStringLiteral("单位工程"));
    else if (bidFeeRateLocations().contains(record.location))
        record.data.insert(QStringLiteral("Location"), QStringLiteral("项目工程"));
}

void TRVCostRatiosGridFrameFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // Only the unit project's grid is renamed; the bid counterpart keeps its form.
    static const QString unitGridEdit = QStringLiteral(
        "Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame--ZXRYNVTableView-edit");
    // An exact comparison: the unit view's three other grid edits, with TRVCostRatiosGridFrame as
    // container or without the "|Master" part, keep their names. The longer text no longer equals
    // the constant, so a second call would not append the suffix again.
    if (record.location == unitGridEdit)
        record.location += QStringLiteral("_取费设置");
}
