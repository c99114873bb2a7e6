// Index and cost-analysis plugins, driven through the registry as the
// control manager drives them, with a test grid serving the cells.

#include "PluginTestSupport.h"
#include "TRVFunctionDataPluginRegistry.h"
#include "TRVIndexCostAnalysisPlugins.h"
#include "TestFunctionWindow.h"
#include "TestDialogSession.h"
#include "TestGrid.h"
#include "ZXRYNVTableView.h"

#include <QHBoxLayout>
#include <QtTest>

// The host's index info module with its grid.
class TRVIndexInfoModuleFrame : public QWidget
{
    Q_OBJECT
public:
    // The grid is a child of the frame and is placed in the frame's layout, so deleting the frame
    // deletes both. The class name also appears as a segment in InfoEdit and in the url of
    // gridEditIsDelivered, so a rename has to be carried into those strings.
    explicit TRVIndexInfoModuleFrame(QWidget *parent = nullptr)
        : QWidget(parent), grid(new ZXRYNVTableView(this))
    {
        (new QHBoxLayout(this))->addWidget(grid);
    }

    // Owned by the frame through the Qt parent. It is public so that the test can fill the cells
    // and send an action from the grid.
    ZXRYNVTableView *grid;
};

#include <memory>

namespace {

// Container half of a location. The rows append a control path that starts with "-", and for the
// index plugins the expected location has "%" in place of this whole text.
const QString IndexFrame = QStringLiteral("Job|IndexGroupFrame|IndexModuleFrame");
const QString InfoEdit = QStringLiteral("-TRVIndexInfoModuleFrame-ZXRYNVTableView-edit");
const QString TemplateDialog = QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-指标模板 维护-TRVMaintainAndMatchForm");
const QString MatchDialog = QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-匹配指标-TRVIndexMatchCurProjectForm");
// The fee-rate paths begin with Job for the unit and BidSum for the bid. The fee-rate rows expect
// a different Location value for each of the two.
const QString UnitFees = QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame");
const QString BidFees = QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame");
// Both analysis paths end in |Master, which the export rows expect to be dropped and the
// row-collapse case expects to be kept.
const QString BidAnalysis = QStringLiteral("BidSum|BidCostAnalysisGroupFrame|BidCostAnalysisModuleFrame|Master");
const QString BuildingAnalysis = QStringLiteral("BuildingSum|BuildingCostAnalysisModuleFrame|Master");

// The key written for each column of an index grid.
const QList<QPair<QString, QString>> IndexColumns = {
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

// Grids of the test host. Columns are in another order than the key table,
// so that a mixed-up index shows.
enum Widget { NoWidget, IndexGrid, GridWithoutPosition, GridWithoutName, NotAGrid };

// The positions matter as well as the names: the second field of a control state is a column index
// into this list. 编码 at 0 is relied on by gridEditIsDelivered, and 专业切换 at 1 by the trade switch
// row. 专业切换 has no entry in IndexColumns, so a normal row edit is not expected to deliver it.
const QStringList IndexGridColumns = {
    QStringLiteral("编码"), QStringLiteral("专业切换"), QStringLiteral("名称"), QStringLiteral("部位"),
    QStringLiteral("转换系数"), QStringLiteral("分部分项指标"), QStringLiteral("措施项目指标"),
    QStringLiteral("工料指标"), QStringLiteral("工程量指标"), QStringLiteral("工程量指标单位"),
    QStringLiteral("工料指标单位")};

// Cell text: caption and row; the conversion factor is a number.
QVariant cell(int row, const QString &caption)
{
    // Row 3 gives 4.5 here, as a double and not as text, so the expected "4.5" also covers the
    // conversion from number to string.
    if (caption == QStringLiteral("转换系数"))
        return 1.5 + row;
    // Row and caption are both part of the text, for example 编码@3, so a value read from a wrong
    // row or column cannot match.
    return QStringLiteral("%1@%2").arg(caption).arg(row);
}

// Builds the control for one data row, which the caller owns. The kind is an int because the test
// table stores it in an int column.
std::unique_ptr<QObject> makeWidget(int kind)
{
    // A null control is a case of its own; dispatch() passes it on as a null pointer.
    if (kind == NoWidget)
        return nullptr;
    // A plain widget stands for a control that exists but has no cells to read.
    if (kind == NotAGrid)
        return std::make_unique<QWidget>();
    // Columns are removed from a copy before the grid is filled, so later indexes move up. Without
    // 部位 at index 3, 转换系数 moves from 4 to 3, and a lookup by fixed index would read the wrong
    // cell.
    QStringList columns = IndexGridColumns;
    if (kind == GridWithoutPosition)
        columns.removeAll(QStringLiteral("部位"));
    if (kind == GridWithoutName)
        columns.removeAll(QStringLiteral("名称"));
    auto grid = std::make_unique<TestGrid>();
    grid->setColumns(columns);
    // Only rows 0 to 3 get cells. The row that edits row 9 depends on this limit.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < columns.size(); ++column)
            grid->setCell(row, column, cell(row, columns.at(column)));
    }
    return grid;
}

// The text has the form row-column-value, as in 3-0-abc. The value may be empty or contain further
// hyphens.
QJsonObject state(const QString &text)
{
    return QJsonObject{{QStringLiteral("fnControlState"), text}};
}

// The index keys of one row, leaving out the captions given.
QJsonObject indexCells(const QString &stateText, int row, const QStringList &without = {})
{
    // The state is the starting point because a record is expected to keep its own fnControlState
    // next to the cells added to it.
    QJsonObject data = state(stateText);
    for (const auto &column : IndexColumns) {
        // The exclusion list holds captions, not keys. An excluded column has no key at all in the
        // result, which is different from a key with an empty text.
        if (!without.contains(column.second))
            data.insert(column.first, cell(row, column.second).toString());
    }
    return data;
}

// What the host reports, plus one key no table lists.
QJsonObject functionData()
{
    // Each text value repeats its own key, so a value copied under the wrong key is noticed.
    QJsonObject data;
    for (const char *field : {"UserlogAnalysisType", "isAllChecked", "UserLogControlCaption", "UserLogProjectKind",
                              "UserLogBuildType", "UserLogCostType", "UserLogStructType", "UserLogEditTime",
                              "UserLogProjectOwner", "UserLogCalcUnit", "UserLogBuildHeight", "Location",
                              "定位工程位置", "DisplayFieldName", "IsModify", "Unlisted"}) {
        // fromUtf8 is needed because one of the field names is Chinese and would be garbled by a
        // Latin-1 conversion.
        data.insert(QString::fromUtf8(field), QString::fromUtf8(field) + QStringLiteral("的值"));
    }
    // Replaces the text inserted by the loop with a boolean, so the row that expects IsModify also
    // checks that a non-text value keeps its type.
    data.insert(QStringLiteral("IsModify"), false);
    return data;
}

// Expected data is taken from the same functionData() that dispatch() gives to the window, so the
// two cannot drift apart. The second argument supplies fields the record should hold besides the
// picked ones.
QJsonObject pick(const QStringList &keys, const QJsonObject &picked = QJsonObject())
{
    return pickKeys(functionData(), keys, picked);
}

} // namespace

class TestIndexCostAnalysisPlugins : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs private slots as tests and pairs a slot with its table by the _data suffix.
    // Renaming only one of a pair would leave the test without its rows.
    void registryRows_data();
    void registryRows();
    void indexWorkspaceHasOneInstancePerKey();
    void dispatch_data();
    void dispatch();
    void gridEditIsDelivered();
};

void TestIndexCostAnalysisPlugins::registryRows_data()
{
    // Must come first, since Qt Test needs the columns to exist before a row is added.
    addRegistryColumns();

    addRegistryRow<TRVCostRatiosGridFrameFunctionPlugin>(19, "TRVCostRatiosGridFrame");
    // The same plugin class is expected under two keys, here and in the next row;
    // indexWorkspaceHasOneInstancePerKey checks that they are separate objects.
    addRegistryRow<TRVIndexWorkspaceFunctionPlguin>(40, "TRVIndexWorkspaceFrame");
    addRegistryRow<TRVIndexWorkspaceFunctionPlguin>(41, "TRVIndexInfoModuleFrame");
    addRegistryRow<TRVCostAnalysisGridFrameFunctionPlugin>(57, "TRVCostAnalysisGridFrame");
}

void TestIndexCostAnalysisPlugins::registryRows()
{
    verifyRegistryRow();
}

void TestIndexCostAnalysisPlugins::indexWorkspaceHasOneInstancePerKey()
{
    auto &registry = TRVFunctionDataPluginRegistry::instance();
    // Compares the pointers, so one shared object registered under both keys would fail even
    // though the class is the same.
    QVERIFY(registry.plugin(QStringLiteral("TRVIndexWorkspaceFrame"))
            != registry.plugin(QStringLiteral("TRVIndexInfoModuleFrame")));
}

void TestIndexCostAnalysisPlugins::dispatch_data()
{
    // The values streamed into each row must follow these columns in order and type. That is why
    // the enum values are cast to int.
    QTest::addColumn<QString>("function");   // empty: no function object
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("widget");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");

    const QString workspace = QStringLiteral("TRVIndexWorkspaceFrame");
    // The expected form of an index location: the container path is replaced by "%" and the
    // control path is kept.
    const QString generalInfoEdit = QStringLiteral("%") + InfoEdit;

    // Index grid edits: the cells of the edited row, one key per column the grid has.
    QTest::newRow("index info: edit") << QString() << IndexFrame + InfoEdit << int(IndexGrid) << state("3-0-abc")
                                      << generalInfoEdit << indexCells("3-0-abc", 3);
    // The missing column must leave out UserLogPosition altogether, while the columns after it are
    // still found by caption.
    QTest::newRow("index info: grid without a position column") << QString() << IndexFrame + InfoEdit
        << int(GridWithoutPosition) << state("2-0-abc") << generalInfoEdit
        << indexCells("2-0-abc", 2, {QStringLiteral("部位")});
    // Column 1 is 专业切换. An edit there is expected to deliver only that cell, under a key of its
    // own, and none of the usual row cells.
    QTest::newRow("index info: trade switch column") << QString() << IndexFrame + InfoEdit << int(IndexGrid)
        << state("1-1-土建") << generalInfoEdit
        << with(state("1-1-土建"), QStringLiteral("UserLogTradeSwitch"), QStringLiteral("专业切换@1"));
    // A function window is present and could supply Location, yet the result is the same as
    // without one. The template and match dialogs below do add Location.
    QTest::newRow("index info: through the function as well") << workspace << IndexFrame + InfoEdit << int(IndexGrid)
        << state("3-2-x") << generalInfoEdit << indexCells("3-2-x", 3);
    // The value x-y contains a hyphen, so the state splits into four parts. The row is still the
    // first of them, 0, and the state text itself is passed on whole.
    QTest::newRow("index template: edit copies Location too") << workspace
        << IndexFrame + TemplateDialog + QStringLiteral("-ZXRYNVTableView-edit") << int(IndexGrid) << state("0-4-x-y")
        << QStringLiteral("%") + TemplateDialog + QStringLiteral("-ZXRYNVTableView-edit")
        << pick({QStringLiteral("Location")}, indexCells("0-4-x-y", 0));
    // The trailing hyphen leaves an empty third field, which still counts as a field: row 2 is
    // read and the conversion factor becomes 3.5. This row also goes through the second registry
    // key.
    QTest::newRow("index match: edit") << QStringLiteral("TRVIndexInfoModuleFrame")
        << IndexFrame + MatchDialog + QStringLiteral("-ZXRYNVTableView-edit") << int(IndexGrid) << state("2-3-")
        << QStringLiteral("%") + MatchDialog + QStringLiteral("-ZXRYNVTableView-edit")
        << pick({QStringLiteral("Location")}, indexCells("2-3-", 2));
    // Bad input: nothing read, the location still generalised.
    QTest::newRow("index info: two state fields") << QString() << IndexFrame + InfoEdit << int(IndexGrid) << state("3-0")
                                                  << generalInfoEdit << state("3-0");
    QTest::newRow("index info: empty state") << QString() << IndexFrame + InfoEdit << int(IndexGrid) << state("")
                                             << generalInfoEdit << state("");
    QTest::newRow("index info: no state") << QString() << IndexFrame + InfoEdit << int(IndexGrid) << QJsonObject()
                                          << generalInfoEdit << QJsonObject();
    // The state is valid here, so it is only the absent control that keeps the cells out.
    QTest::newRow("index info: null widget") << QString() << IndexFrame + InfoEdit << int(NoWidget) << state("3-0-x")
                                             << generalInfoEdit << state("3-0-x");
    QTest::newRow("index info: widget is not a grid") << QString() << IndexFrame + InfoEdit << int(NotAGrid)
        << state("3-0-x") << generalInfoEdit << state("3-0-x");
    // Three fields are enough to be accepted. A row field that is not a number counts as 0, so the
    // texts end in @0 while the state keeps a-b-c.
    QTest::newRow("index info: state not numeric reads row 0") << QString() << IndexFrame + InfoEdit << int(IndexGrid)
        << state("a-b-c") << generalInfoEdit << indexCells("a-b-c", 0);
    // Row 9 lies beyond the four filled rows. Existing columns give their keys with empty texts,
    // while the missing 名称 column gives no key.
    QTest::newRow("index info: row without cells gives empty texts") << QString() << IndexFrame + InfoEdit
        << int(GridWithoutName) << state("9-0-x") << generalInfoEdit
        << [] {
               // Built by hand because indexCells() would produce texts such as 编码@9 for a row
               // that has no cells.
               QJsonObject data = state("9-0-x");
               for (const auto &column : IndexColumns) {
                   if (column.second != QStringLiteral("名称"))
                       data.insert(column.first, QString());
               }
               return data;
           }();
    // The control is a filled grid and the state is valid, but the path does not name the index
    // info frame or a dialog. The location is generalised and no cell is read.
    QTest::newRow("index: other grid of the workspace") << workspace
        << IndexFrame + QStringLiteral("-TRVIndexWorkspaceFrame-ZXRYNVTableView-edit") << int(IndexGrid) << state("3-0-x")
        << QStringLiteral("%-TRVIndexWorkspaceFrame-ZXRYNVTableView-edit") << state("3-0-x");

    // Index workspace function key table.
    QTest::newRow("index: economy export") << workspace
        << IndexFrame + QStringLiteral("-TRVEconomyIndexGroupFrame-PMXBaseMenu-QAction-导出Excel文件") << int(NoWidget)
        << QJsonObject() << QStringLiteral("%-TRVEconomyIndexGroupFrame-PMXBaseMenu-QAction-导出Excel文件")
        << pick({QStringLiteral("UserlogAnalysisType")});
    // The path ends in a hyphen because the caption segment is empty. It must still match and
    // deliver the caption field from the window.
    QTest::newRow("index: reference index combo without caption") << workspace
        << IndexFrame + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-参考指标 设置-TRVIndexSetForm-PMXComboBox-")
        << int(NoWidget) << QJsonObject()
        << QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-参考指标 设置-TRVIndexSetForm-PMXComboBox-")
        << pick({QStringLiteral("UserLogControlCaption")});
    QTest::newRow("index: generate reference index") << QStringLiteral("TRVIndexInfoModuleFrame")
        << IndexFrame + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-参考指标 设置-TRVIndexSetForm-QPushButton-生成参考指标")
        << int(NoWidget) << QJsonObject()
        << QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-参考指标 设置-TRVIndexSetForm-QPushButton-生成参考指标")
        << pick({QStringLiteral("UserLogProjectKind"), QStringLiteral("UserLogBuildType"), QStringLiteral("UserLogCostType"),
                 QStringLiteral("UserLogStructType"), QStringLiteral("UserLogEditTime"), QStringLiteral("UserLogProjectOwner"),
                 QStringLiteral("UserLogCalcUnit"), QStringLiteral("UserLogBuildHeight")});
    QTest::newRow("index: template tool menu item") << workspace
        << IndexFrame + TemplateDialog + QStringLiteral("-QToolButton-QAction-降级") << int(NoWidget) << QJsonObject()
        << QStringLiteral("%") + TemplateDialog + QStringLiteral("-QToolButton-QAction-降级") << pick({QStringLiteral("Location")});

    // Cost analysis grid.
    const QString analysis = QStringLiteral("TRVCostAnalysisGridFrame");
    // Two changes are expected in the location: the leading BidSum becomes "%", and |Master is
    // removed from the end of the container path.
    QTest::newRow("analysis: bid export") << analysis << BidAnalysis + QStringLiteral("--PMXBaseMenu-QAction-导出到Excel")
        << int(NoWidget) << QJsonObject()
        << QStringLiteral("%|BidCostAnalysisGroupFrame|BidCostAnalysisModuleFrame--PMXBaseMenu-QAction-导出到Excel")
        << pick({QStringLiteral("定位工程位置")});
    QTest::newRow("analysis: building export") << analysis << BuildingAnalysis + QStringLiteral("--PMXBaseMenu-QAction-导出到Excel")
        << int(NoWidget) << QJsonObject() << QStringLiteral("%|BuildingCostAnalysisModuleFrame--PMXBaseMenu-QAction-导出到Excel")
        << pick({QStringLiteral("定位工程位置")});
    QTest::newRow("analysis: building column settings") << analysis
        << BuildingAnalysis + QStringLiteral("--PMXBaseMenu-QAction-页面显示列设置") << int(NoWidget) << QJsonObject()
        << QStringLiteral("%|BuildingCostAnalysisModuleFrame--PMXBaseMenu-QAction-页面显示列设置")
        << pick({QStringLiteral("定位工程位置")});
    // Cutting this location at each |Master gives three pieces, and only the first two are
    // expected back, so -QPushButton-确定 disappears. No field is copied either, unlike the plain
    // export.
    QTest::newRow("analysis: a second |Master drops the rest") << analysis
        << BidAnalysis + QStringLiteral("--PMXBaseMenu-QAction-导出到Excel-TRVDlg|Master-QPushButton-确定") << int(NoWidget)
        << QJsonObject()
        << QStringLiteral("%|BidCostAnalysisGroupFrame|BidCostAnalysisModuleFrame--PMXBaseMenu-QAction-导出到Excel-TRVDlg")
        << QJsonObject();
    // Only the root is replaced here; |Master stays, in contrast to the export rows.
    QTest::newRow("analysis: bid row collapsed keeps |Master") << analysis
        << BidAnalysis + QStringLiteral("--ZXRYNVTableView-aftercollapsedChanged") << int(NoWidget) << QJsonObject()
        << QStringLiteral("%|BidCostAnalysisGroupFrame|BidCostAnalysisModuleFrame|Master--ZXRYNVTableView-aftercollapsedChanged")
        << QJsonObject();
    // The bid counterpart above is generalised, but for the building frame the location has to
    // come back exactly as it was sent.
    QTest::newRow("analysis: building row expanded untouched") << analysis
        << BuildingAnalysis + QStringLiteral("--ZXRYNVTableView-afterExpandedChanged") << int(NoWidget) << QJsonObject()
        << BuildingAnalysis + QStringLiteral("--ZXRYNVTableView-afterExpandedChanged") << QJsonObject();
    // The menu command matches an export, but the container is neither of the two analysis frames,
    // so neither location nor data may change.
    QTest::newRow("analysis: export outside the analysis frames") << analysis
        << QStringLiteral("Job|JobCostAnalysisModuleFrame|Master--PMXBaseMenu-QAction-导出到Excel") << int(NoWidget)
        << QJsonObject() << QStringLiteral("Job|JobCostAnalysisModuleFrame|Master--PMXBaseMenu-QAction-导出到Excel")
        << QJsonObject();
    QTest::newRow("analysis: other command of the frame") << analysis
        << BidAnalysis + QStringLiteral("--PMXBaseMenu-QAction-刷新") << int(NoWidget) << QJsonObject()
        << BidAnalysis + QStringLiteral("--PMXBaseMenu-QAction-刷新") << QJsonObject();

    // Fee-rate grid: where the fees were set, and the unit grid's own name.
    const QString ratios = QStringLiteral("TRVCostRatiosGridFrame");
    // These values differ from the Location的值 that the window reports, so a Location copied from
    // the window instead of derived from the container path would fail.
    const QJsonObject unit{{QStringLiteral("Location"), QStringLiteral("单位工程")}};
    const QJsonObject bid{{QStringLiteral("Location"), QStringLiteral("项目工程")}};
    QTest::newRow("fee rates: unit query") << ratios
        << UnitFees + QStringLiteral("-TRVCostRatiosGridFrame-QToolButton-QAction-查询费率信息") << int(NoWidget) << QJsonObject()
        << UnitFees + QStringLiteral("-TRVCostRatiosGridFrame-QToolButton-QAction-查询费率信息")
        << pick({QStringLiteral("DisplayFieldName")}, unit);
    // The container stops at the group frame, without |Master and the settings frame, and still
    // has to be recognised as the bid. The picked IsModify is the boolean false.
    QTest::newRow("fee rates: bid restore, short frame path") << ratios
        << QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame-TRVCostRatiosGridFrame-QToolButton-QAction-恢复到系统默认")
        << int(NoWidget) << QJsonObject()
        << QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame-TRVCostRatiosGridFrame-QToolButton-QAction-恢复到系统默认")
        << pick({QStringLiteral("IsModify")}, bid);
    QTest::newRow("fee rates: unit title bar Escape") << ratios
        << UnitFees + QStringLiteral("-TRVCustomTitleBar-QToolButton-DialogEscClose") << int(NoWidget) << QJsonObject()
        << UnitFees + QStringLiteral("-TRVCustomTitleBar-QToolButton-DialogEscClose") << unit;
    QTest::newRow("fee rates: bid check cell") << ratios
        << BidFees + QStringLiteral("-TRVBidFileAdjustSettingGridFrame-ZXRYNVTableView-setBoolEditValue") << int(NoWidget)
        << QJsonObject() << BidFees + QStringLiteral("-TRVBidFileAdjustSettingGridFrame-ZXRYNVTableView-setBoolEditValue")
        << bid;
    // The fallback runs first for an empty container: it adds the name cell.
    QTest::newRow("fee rates: unit grid edit gains its suffix") << ratios
        << UnitFees + QStringLiteral("--ZXRYNVTableView-edit") << int(IndexGrid) << state("2-0-x")
        << UnitFees + QStringLiteral("--ZXRYNVTableView-edit_取费设置")
        << with(with(state("2-0-x"), QStringLiteral("UserLogDescription"), QStringLiteral("名称@2")), QStringLiteral("Location"),
                QStringLiteral("单位工程"));
    // The bid location gets no suffix. The grid has no 名称 column, yet UserLogDescription is
    // expected with an empty text, whereas the index grids leave the key out in that case.
    QTest::newRow("fee rates: bid grid edit keeps its form") << ratios
        << BidFees + QStringLiteral("--ZXRYNVTableView-edit") << int(GridWithoutName) << state("2-0-x")
        << BidFees + QStringLiteral("--ZXRYNVTableView-edit")
        << with(with(state("2-0-x"), QStringLiteral("UserLogDescription"), QString()), QStringLiteral("Location"),
                QStringLiteral("项目工程"));
    // A command that is not handled must not even gain Location, although the container is the
    // unit fee frame.
    QTest::newRow("fee rates: other command") << ratios
        << UnitFees + QStringLiteral("-TRVCostRatiosGridFrame-QToolButton-QAction-导出") << int(NoWidget) << QJsonObject()
        << UnitFees + QStringLiteral("-TRVCostRatiosGridFrame-QToolButton-QAction-导出") << QJsonObject();
    // Without a window DisplayFieldName cannot be supplied, but Location is still expected because
    // it depends only on the container path.
    QTest::newRow("fee rates: container without function") << QString()
        << BidFees + QStringLiteral("-TRVCostRatiosGridFrame-QToolButton-QAction-查询费率信息") << int(NoWidget) << QJsonObject()
        << BidFees + QStringLiteral("-TRVCostRatiosGridFrame-QToolButton-QAction-查询费率信息") << bid;
}

void TestIndexCostAnalysisPlugins::dispatch()
{
    QFETCH(QString, function);
    QFETCH(QString, location);
    QFETCH(int, widget);
    QFETCH(QJsonObject, data);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);

    // Held here until the end of the test, since the record is given only a raw pointer to the
    // control.
    const std::unique_ptr<QObject> control = makeWidget(widget);
    // Built for every row but passed on only if the row names a function; otherwise dispatch gets
    // a null pointer and has no function data to read.
    TestFunctionWindow window(function, functionData());
    // The expected location comes before the one that was sent. Both are strings, so swapping them
    // would still compile.
    verifyRecord(dispatched(pluginRecord(location, data, control.get()), function.isEmpty() ? nullptr : &window),
                 expectedLocation, location, expectedData);
}

void TestIndexCostAnalysisPlugins::gridEditIsDelivered()
{
    // Already in the generalised form, with "%" for IndexFrame. The session is set up with this
    // url, and the delivered record is looked up by it.
    const QString url = QStringLiteral("%-TRVIndexInfoModuleFrame-ZXRYNVTableView-edit");
    TestDialogSession session({{url, QStringLiteral("source=index grid")}}, IndexFrame,
                              QStringLiteral("TRVIndexInfoModuleFrame"), functionData());
    // Leaves the test before the form is created if the session did not start.
    QVERIFY(session.isReady());
    auto *frame = new TRVIndexInfoModuleFrame;
    frame->grid->setColumns(IndexGridColumns);
    // Only row 2 is filled, so values read from another row could not match.
    for (int column = 0; column < IndexGridColumns.size(); ++column)
        frame->grid->setCell(2, column, cell(2, IndexGridColumns.at(column)));
    session.showForm(frame);

    // An edit of row 2 in the code column, reported by the grid itself.
    frame->grid->sendAction(5541, QStringLiteral("edit"), QStringLiteral("2-0-新值"));

    const QJsonObject record = session.delivered(url);
    QCOMPARE(record.value(QStringLiteral("fnColName")).toString(), QStringLiteral("编码"));
    // toString() on a JSON number gives an empty string, so the conversion factor passes only if
    // it was delivered as the text 3.5.
    for (const auto &column : IndexColumns)
        QCOMPARE(record.value(column.first).toString(), cell(2, column.second).toString());
    // This field comes from the source=index grid entry paired with the url, so it shows that the
    // configured extra was added to the record.
    QCOMPARE(record.value(QStringLiteral("source")).toString(), QStringLiteral("index grid"));
}

// Supplies main() with the application object that the widgets need. The moc file is included
// after it because the Q_OBJECT classes are declared in this source file.
QTEST_MAIN(TestIndexCostAnalysisPlugins)
#include "tst_plugins_indexcost.moc"
