/*
 * Feeds location strings to the registry without a function window and checks what the plugins
 * that look only at the location make of them. In the table-driven tests a row gives the location
 * put in, and the location and data expected back. The grid tests add a live widget and the data
 * key "fnControlState", because there the plugin has to fetch the text of a cell. Rows that expect
 * nothing matter as much as the others: they fix how exact a match must be, and which rule goes
 * first when several could apply.
 */
#include "PluginTestSupport.h"
#include "TestGrid.h"

#include <QJsonObject>
#include <QWidget>
#include <QtTest>

namespace {

// Head plugins run by location alone: no function window.
TRVUserLogRecord dispatched(const QString &location, QObject *widget = nullptr,
                            const QJsonObject &data = QJsonObject())
{
    // The leading :: reaches the support function. Without it, lookup inside this namespace would
    // stop at the helper being defined, which takes a location and not a record. Note that data
    // and widget change places between the two parameter lists.
    return ::dispatched(pluginRecord(location, data, widget));
}

// These prefixes end at the frame path, so rows append the control step themselves. A "--" at the
// join means the container field between the two dashes is empty. otherGrid differs: it is a
// complete location, control and event included.
const QString bq = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
const QString measure = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
const QString otherGrid = QStringLiteral("Job|OtherGroupFrame|OtherModuleFrame|Master--ZXRYNVTableView-edit");

} // namespace

// Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each row.
// gridCellTextWithoutColumnOrText() has no such partner, because its grid is laid out differently
// from the shared one.
class TestPluginsHead : public QObject
{
    Q_OBJECT

private slots:
    void locations_data();
    void locations();
    void gridCellText_data();
    void gridCellText();
    void gridCellTextWithoutColumnOrText();
};

// Location in, location and data out, for the fallback (empty container
// field) and the two frame-head plugins.
void TestPluginsHead::locations_data()
{
    // The names and types here must agree with the QFETCH calls in locations(), and rows must
    // stream their values in this column order. A mismatch shows only when the test runs, not when
    // it compiles.
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");

    // For rows whose location must come back untouched. Passing an empty object as data states
    // that no plugin reacts at all, as in "caption of another module".
    auto same = [](const char *name, const QString &location, const QJsonObject &data) {
        QTest::newRow(name) << location << location << data;
    };
    // The menus of other items and extra expenses note one key, "Location", while the bill and
    // measure menus note the function and the operation under two keys. The rows below depend on
    // these sets not being mixed.
    const QJsonObject rightClick{{"Location", "右键"}};
    const QJsonObject bqMenu{{"FunctionLocation", "分部分项"}, {"OperationLocation", "右键"}};
    const QJsonObject measureMenu{{"FunctionLocation", "措施"}, {"OperationLocation", "右键"}};

    // Fallback classification, steps exclusive in list order.
    same("other items menu", "Job|OtherGroupFrame|DayWorkModuleFrame|Master--PMXBaseMenu-QAction-取费文件", rightClick);
    same("extra expense menu", "Job|OtherGroupFrame|ExtraExpenseFrame|Master--PMXBaseMenu-QAction-插入标题行", rightClick);
    // 插入标题行 was accepted under ExtraExpenseFrame in the row above. Under this module the same
    // caption gives nothing, so a caption counts only together with its frame path.
    same("caption of another module", "Job|OtherGroupFrame|ProvisionalAmountModuleFrame|Master--PMXBaseMenu-QAction-插入标题行",
         QJsonObject{});
    same("bill menu", bq + "--PMXBaseMenu-QAction-查询清单", bqMenu);
    same("contract bill menu", "WYTHTN_Job|BQGroupFrame|BQModuleFrame|Master--PMXBaseMenu-QAction-查询人材机", bqMenu);
    // The contract workspace has its own set of captions: 查询人材机 is classified in the row above,
    // 插入清单 is not, although the frame path is the same.
    same("contract bill menu lacks insert", "WYTHTN_Job|BQGroupFrame|BQModuleFrame|Master--PMXBaseMenu-QAction-插入清单",
         QJsonObject{});
    // A query started in the grid frame notes the function alone. "OperationLocation" is left out
    // because no context menu was used.
    same("bill grid query", bq + "--WYTHTWBQGridFrame-QAction-查询", QJsonObject{{"FunctionLocation", "分部分项"}});
    // 查询清单 also appears in the bill menu row, yet the result here is 措施. The module in the path
    // decides the function, not the caption.
    same("measure menu, same caption", measure + "--PMXBaseMenu-QAction-查询清单", measureMenu);
    same("measure menu", measure + "--PMXBaseMenu-QAction-插入措施项", measureMenu);
    same("measure grid query", measure + "--WYTHTWMeasureGridFrame-QAction-查询", QJsonObject{{"FunctionLocation", "措施"}});
    // The string begins with a location that is classified above and then goes on with a dialog
    // step. Comparing by prefix or by substring would wrongly accept it, so this row guards the
    // whole-string comparison.
    same("list membership is exact", bq + "--PMXBaseMenu-QAction-查询清单-Dlg-QPushButton-确定", QJsonObject{});
    same("menu caption case", bq + "--pmxbasemenu-QAction-查询清单", QJsonObject{});
    same("unit fee tab", "Job|JobCostRatioAndFileAdjustGroupFrame--QTabBar-取费设置", QJsonObject{{"Location", "单位工程"}});
    same("bid analysis tab", "BidSum|BidCostAnalysisGroupFrame--QTabBar-造价分析", QJsonObject{{"Location", "项目工程"}});
    // The tab has the same caption as in the bid row, but the building-level path is not
    // classified. Adding it by widening the bid rule would break this row.
    same("building analysis tab", "BuildingSum|BuildingCostAnalysisModuleFrame--QTabBar-造价分析", QJsonObject{});

    // New records: which menu is noted, both menus give one location.
    QTest::newRow("new record, context menu")
        << "Job|X--PMXBaseMenu-QAction-新建签证" << "%-QAction-新建签证" << QJsonObject{{"记录新建入口", "鼠标右键新建"}};
    // A QMenu counts as the button's drop-down, so the entry is 按钮新建, whereas PMXBaseMenu gives
    // 鼠标右键新建. Everything before "-QAction-新建签证" shrinks to "%", and the two entry points then
    // differ only in the data.
    QTest::newRow("new record, drop-down")
        << "Job|JobFrame|Master--QMenu-QAction-新建签证" << "%-QAction-新建签证"
        << QJsonObject{{"记录新建入口", "按钮新建"}};
    // The settlement workspace keeps a marker of its own: the result starts with "HZN|%" instead
    // of "%", so its records stay apart from those of the host.
    QTest::newRow("new record, settlement product")
        << "HZN_JobWorkSpace|HZNVisaFrame|Master--PMXBaseMenu-QAction-新建变更" << "HZN|%-QAction-新建变更"
        << QJsonObject{{"记录新建入口", "鼠标右键新建"}};
    // Two kinds and two menus stand in one chain. The result is cut at 新建变更 although 新建签证 comes
    // earlier in the text, and the entry is the right click although a QMenu stands directly
    // before 新建变更. Both choices follow the order of the checks, not the position in the string.
    QTest::newRow("first kind in order wins")
        << "Job|X--PMXBaseMenu-QAction-新建签证-Dlg--QMenu-QAction-新建变更" << "%-QAction-新建变更"
        << QJsonObject{{"记录新建入口", "鼠标右键新建"}};
    QTest::newRow("first field replaced whatever it held")
        << "%|X--QMenu-QAction-新建其他" << "%-QAction-新建其他" << QJsonObject{{"记录新建入口", "按钮新建"}};
    // A tool button is neither of the two menus, so the location is not shortened. The entry is
    // still noted as 按钮新建, which shows that renaming and noting are separate decisions.
    same("new record from a button keeps its location", "Job|X--QToolButton-QAction-新建索赔",
         QJsonObject{{"记录新建入口", "按钮新建"}});
    // Two rules act on one record. The tab rule adds "Location" from the original string, and the
    // new-record rule then shortens that string. Run the other way round, the tab step would
    // already be gone.
    QTest::newRow("tab classification then new record")
        << "Job|X--QTabBar-取费设置--PMXBaseMenu-QAction-新建漏项" << "%-QAction-新建漏项"
        << QJsonObject{{"Location", "单位工程"}, {"记录新建入口", "鼠标右键新建"}};

    // Macro items of the preface editors.
    QTest::newRow("unit preface macro")
        << "Job|JobProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-{工程名称}"
        << "Job|JobProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-MacrosName" << QJsonObject{};
    QTest::newRow("bid preface macro")
        << "BidSum|TRVBidProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-{建设单位}"
        << "BidSum|TRVBidProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-MacrosName" << QJsonObject{};
    // Replacing the macro name needs the closing brace to be the last character. The trailing x
    // breaks that, so the text stays as it is and "MacrosName" is not put in.
    same("macro not closed at the end",
         "Job|JobProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-{工程名称}x", QJsonObject{});

    // Lock buttons of the settlement workspaces.
    QTest::newRow("lock button")
        << "HZN_JobWorkSpace|HZNBQGroupFrame|Master--QToolButton-锁定" << "HZN_JobWorkSpace|-QToolButton-锁定" << QJsonObject{};
    QTest::newRow("lock button outside the contract")
        << "HZN_HTWJobWorkSpace|HZNBQGroupFrame--QToolButton-锁定" << "HZN_HTWJobWorkSpace|-QToolButton-锁定"
        << QJsonObject{};
    // The path starts in HZN_JobWorkSpace, but HZN_BidSumWorkSpace turns up later in the chain and
    // gives the result. The workspace names are searched for anywhere in the string, and the order
    // in which they are tried decides.
    QTest::newRow("first workspace in order wins")
        << "HZN_JobWorkSpace|A--X-HZN_BidSumWorkSpace-QToolButton-锁定" << "HZN_BidSumWorkSpace|-QToolButton-锁定"
        << QJsonObject{};
    same("lock button without workspace", "Job|X--QToolButton-锁定", QJsonObject{});

    // "Job" head.
    same("summary menu delete",
         "Job|SummaryGroupFrame|SummaryModuleFrame|Master-PMXNavigatorSplitter-PMXBaseMenu-QAction-删除", rightClick);
    same("summary menu insert",
         "Job|SummaryGroupFrame|SummaryModuleFrame|Master-PMXNavigatorSplitter-PMXBaseMenu-QAction-插入", rightClick);
    same("summary menu, other caption",
         "Job|SummaryGroupFrame|SummaryModuleFrame|Master-PMXNavigatorSplitter-PMXBaseMenu-QAction-复制", QJsonObject{});
    QTest::newRow("unpriceable dialog")
        << bq + "-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量换算-TRVUnPriceableResDlg-QPushButton-确定"
        << "%-TRVUnPriceableResDlg-QPushButton-确定" << QJsonObject{};
    // The cut is made at the first dialog step: "Job|A-B" becomes "%" and the second
    // TRVUnPriceableResDlg stays. Searching from the end would give "%-TRVUnPriceableResDlg-Y".
    QTest::newRow("unpriceable dialog twice")
        << "Job|A-B-TRVUnPriceableResDlg-X-TRVUnPriceableResDlg-Y" << "%-TRVUnPriceableResDlg-X-TRVUnPriceableResDlg-Y"
        << QJsonObject{};

    // "Report" head: first of steps 1 to 5, then the batch export dialog.
    same("report ribbon", "Report|ReportGroupFrame-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-导出Excel",
         QJsonObject{{"implementStyle", "工具栏"}});
    // Both a ribbon and a frame menu occur here. The ribbon step is checked first and ends the
    // classification, so neither 右键 nor a "widgetLocation" appears.
    same("ribbon wins over frame menu", "Report|R-Qtitan::RibbonBar-PMXBaseMenu-QAction-X--PMXBaseMenu-QAction-Y",
         QJsonObject{{"implementStyle", "工具栏"}});
    same("dock tree menu", "Report|ReportGroupFrame-TRVQssDockTreeWidget-PMXBaseMenu-QAction-新建空报表",
         QJsonObject{{"widgetLocation", "前台"}, {"implementStyle", "右键"}});
    // The empty container field before PMXBaseMenu is what separates 后台 from the dock tree's 前台 in
    // the row above.
    same("frame menu", "Report|ReportGroupFrame--PMXBaseMenu-QAction-打印",
         QJsonObject{{"widgetLocation", "后台"}, {"implementStyle", "右键"}});
    // Some captions are treated as report actions. For them the style is noted but
    // "widgetLocation" is left out, although the path is the same as for 打印.
    same("frame menu with a report action", "Report|ReportGroupFrame--PMXBaseMenu-QAction-导出Excel文件",
         QJsonObject{{"implementStyle", "右键"}});
    same("dock tree tool button", "Report|ReportGroupFrame-TRVQssDockTreeWidget-QToolButton-刷新",
         QJsonObject{{"widgetLocation", "前台"}, {"implementStyle", "工具栏"}});
    same("frame tool button", "Report|ReportGroupFrame--QToolButton-打印",
         QJsonObject{{"widgetLocation", "后台"}, {"implementStyle", "工具栏"}});
    same("frame tool button with a report action", "Report|ReportGroupFrame--QToolButton-QAction-设计",
         QJsonObject{{"implementStyle", "工具栏"}});
    // Two stages work on one record. The frame menu first sets 后台 and 右键, then the batch export
    // step overwrites the style and leaves "widgetLocation" alone. The next row has no menu step,
    // so only the second stage contributes.
    same("batch export settings replace the style",
         "Report|ReportGroupFrame--PMXBaseMenu-QAction-批量导出Excel-TRVReportBatchToExcelForm-PMXButton-导出设置",
         QJsonObject{{"widgetLocation", "后台"}, {"implementStyle", "批量导出Excel弹框"}});
    same("batch export settings alone", "Report|ReportGroupFrame-TRVReportBatchToExcelForm-PMXButton-导出设置",
         QJsonObject{{"implementStyle", "批量导出Excel弹框"}});
    same("report dialog button", "Report|ReportGroupFrame-Form-QPushButton-确定", QJsonObject{});
}

void TestPluginsHead::locations()
{
    QFETCH(QString, location);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);

    // No widget and no data go in, so whatever record.data holds afterwards was put there by
    // plugins. Comparing the whole object also catches a key too many.
    const TRVUserLogRecord record = dispatched(location);
    QCOMPARE(record.location, expectedLocation);
    QCOMPARE(record.data, expectedData);
}

// The fallback reads the edited row's text in a fixed column of two kinds of
// grid. The test grid's columns are 编码, 费用类别, 名称; cells hold "r,c".
void TestPluginsHead::gridCellText_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QJsonValue>("state"); // undefined: no "fnControlState"
    QTest::addColumn<bool>("onGrid");
    QTest::addColumn<QJsonObject>("expectedExtra");

    const QString feeGrid = QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame--ZXRYNVTableView-edit");
    const QString bidFeeGrid =
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame--ZXRYNVTableView-edit");
    // A default-constructed QJsonValue is null, not undefined, so the type has to be spelled out
    // for gridCellText() to recognise the row without a state.
    const QJsonValue undefinedState(QJsonValue::Undefined);

    // The state is split at "-" and its first field is the row. Here that is 3, the column
    // captioned 费用类别 has index 1, so the cell reads "3,1". The 2 in the second field plays no
    // part, and a fourth field does no harm.
    QTest::newRow("other items grid") << otherGrid << QJsonValue("3-2-x-abc") << true
                                      << QJsonObject{{"UserLogGrossTypeDesc", "3,1"}};
    // The fee grids read 名称, index 2, and write another key: row 4 gives "4,2" under
    // "UserLogDescription".
    QTest::newRow("fee grid") << feeGrid << QJsonValue("4-0-x") << true << QJsonObject{{"UserLogDescription", "4,2"}};
    QTest::newRow("bid fee grid") << bidFeeGrid << QJsonValue("1-0-x") << true
                                  << QJsonObject{{"UserLogDescription", "1,2"}};
    // "3--" splits into "3" and two empty fields. Those still count towards the three that are
    // needed, so skipping empty parts in the split would lose this case.
    QTest::newRow("empty fields are kept") << otherGrid << QJsonValue("3--") << true
                                           << QJsonObject{{"UserLogGrossTypeDesc", "3,1"}};
    // Text that is no number converts to 0, so the first row of the grid is read and "0,1" is
    // written.
    QTest::newRow("row not a number") << otherGrid << QJsonValue("abc-2-x") << true
                                      << QJsonObject{{"UserLogGrossTypeDesc", "0,1"}};
    QTest::newRow("two fields") << otherGrid << QJsonValue("3-2") << true << QJsonObject{};
    QTest::newRow("state missing") << otherGrid << undefinedState << true << QJsonObject{};
    QTest::newRow("state not a string") << otherGrid << QJsonValue(3) << true << QJsonObject{};
    QTest::newRow("not a grid") << otherGrid << QJsonValue("3-2-x") << false << QJsonObject{};
    QTest::newRow("grid not listed") << bq + "--ZXRYNVTableView-edit" << QJsonValue("3-2-x") << true << QJsonObject{};
    // Same grid and same state as a row that succeeds. Only the last step differs, so the event is
    // part of the match and toggling a check cell copies no text.
    QTest::newRow("check toggle") << "Job|OtherGroupFrame|OtherModuleFrame|Master--ZXRYNVTableView-setBoolEditValue"
                                  << QJsonValue("3-2-x") << true << QJsonObject{};
}

void TestPluginsHead::gridCellText()
{
    QFETCH(QString, location);
    QFETCH(QJsonValue, state);
    QFETCH(bool, onGrid);
    QFETCH(QJsonObject, expectedExtra);

    TestGrid grid;
    grid.setColumns({QStringLiteral("编码"), QStringLiteral("费用类别"), QStringLiteral("名称")});
    // A cell's text is its own position, so a wrong row or column shows up directly in the
    // compared value. Five rows cover the highest row used by the states, 4.
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 3; ++column)
            grid.setCell(row, column, QStringLiteral("%1,%2").arg(row).arg(column));
    }
    QWidget plain;

    QJsonObject data;
    // With an undefined state the key is left out altogether. That is a different input from a key
    // holding a number, which "state not a string" covers.
    if (!state.isUndefined())
        data.insert(QStringLiteral("fnControlState"), state);
    const TRVUserLogRecord record =
        dispatched(location, onGrid ? static_cast<QObject *>(&grid) : &plain, data);

    // The expected object contains the input as well, so the test also requires "fnControlState"
    // to survive the dispatch.
    QCOMPARE(record.data, merged(data, expectedExtra));
    QCOMPARE(record.location, location);
}

// A caption that is not a column still writes the key, with "", and a
// numeric cell is written as text.
void TestPluginsHead::gridCellTextWithoutColumnOrText()
{
    TestGrid grid;
    grid.setColumns({QStringLiteral("编码"), QStringLiteral("名称")});
    // 名称 stands at index 1 here, not 2 as in the other test. Finding the text in this cell
    // therefore proves that the column is looked up by its caption.
    grid.setCell(2, 1, 12.5);
    const QJsonObject state{{"fnControlState", "2-1-x"}};

    // value() returns an undefined QJsonValue for a key that is absent, and that is not equal to
    // one holding an empty string. The comparison thus proves that the key was written.
    QCOMPARE(dispatched(otherGrid, &grid, state).data.value(QStringLiteral("UserLogGrossTypeDesc")),
             QJsonValue(QString()));
    QCOMPARE(dispatched(QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame--ZXRYNVTableView-edit"), &grid, state)
                 .data.value(QStringLiteral("UserLogDescription")),
             QJsonValue(QStringLiteral("12.5")));
}

QTEST_MAIN(TestPluginsHead)
#include "tst_plugins_head.moc"
