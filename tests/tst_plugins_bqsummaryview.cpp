// Bill and summary view plugins, driven through the plugin registry: the
// over-height dialog with its grid step, the SpecAndWorkScope
// pane, and the fee summary's dialogs.

#include "PluginTestSupport.h"
#include "TRVBQSummaryViewPlugins.h"
#include "TRVFunctionDataPluginRegistry.h"

#include "TestFunctionWindow.h"
#include "TestGrid.h"
#include "TestRibbonDialogSession.h"

#include <QLoggingCategory>
#include <QPushButton>
#include <QtTest>

namespace {

// Serves twice: every TestFunctionWindow in this file hands these values to the plugin, and
// withSettings() picks the expected values from the same object, so a changed value here needs no
// change in the rows. Strings, a number and booleans are mixed so that a plugin must carry each
// JSON type through. No row lists the key NotListed, so a plugin that copies the whole object
// instead of its chosen keys gives data no row expects.
QJsonObject dialogSettings()
{
    return {
        {QStringLiteral("NormItemLocation_OverHigh"), QStringLiteral("子目末尾")},
        {QStringLiteral("SpecificLocation_OverHigh"), QStringLiteral("指定位置")},
        {QStringLiteral("BatchSetStatTyp_OverHigh"), QStringLiteral("檐高30m以内")},
        {QStringLiteral("BatchSetFilterType_OverHigh"), 2},
        {QStringLiteral("IncludeMeasureItem_OverHigh"), true},
        {QStringLiteral("SpecAndWork_Option"), QStringLiteral("工作内容")},
        {QStringLiteral("Des_NewTrade"), QStringLiteral("土建汇总")},
        {QStringLiteral("Code_NewTrade"), QStringLiteral("TJ")},
        {QStringLiteral("Template_NewTrade"), QStringLiteral("默认模板")},
        {QStringLiteral("SingleOrMulti_SetTrade"), false},
        {QStringLiteral("NotListed"), QStringLiteral("never copied")},
    };
}

// The data a dispatch() record starts with, and the base of what each row expects. A row that
// expects exactly this object states that the plugin recognised no step and added nothing.
const QJsonObject triggerData{{QStringLiteral("fnTrigger"), QStringLiteral("MouseTrigger")}};

// Builds a row's expected data in two layers: the trigger data with the named settings, then extra
// for keys that the dialog settings don't hold. For example {IncludeMeasureItem_OverHigh} gives
// fnTrigger plus IncludeMeasureItem_OverHigh = true.
QJsonObject withSettings(const QStringList &keys, const QJsonObject &extra = QJsonObject())
{
    return merged(pickKeys(dialogSettings(), keys, triggerData), extra);
}

// FunctionLocation is not one of the dialog settings; the plugin derives it from the frame path.
// It therefore goes in through extra, with an empty key list. The rows expect 分部分项 for the bill
// path and 措施项目 for the measure path.
QJsonObject functionLocation(const QString &view)
{
    return withSettings({}, {{QStringLiteral("FunctionLocation"), view}});
}

// A frame path joins its parts with '|', while the steps after it are joined with '-'. The path
// thus ends at the first '-', which is where the plugins cut when they replace it.
const QString bq = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
const QString measure = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
// Starts with '-' so that it can follow a frame path, the literal "OverHigh" or nothing at all. It
// is also the common form that the ribbon button's location is rewritten to, so it serves both as
// input and as expected output.
const QString overHighMenu = QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-记取超高降效-TRVOverHighForm");

} // namespace

// The host's over-height efficiency form; 确定 applies it and closes it.
class TRVOverHighForm : public TestButtonForm<QPushButton>
{
    Q_OBJECT
public:
    // The caption is the last field of the location that overHighConfirmedEndToEnd() expects, and
    // the class name is a field of overHighMenu. Changing either means changing those strings too.
    // Q_OBJECT is needed for the meta object to report this class name instead of the base's.
    TRVOverHighForm() : TestButtonForm(QStringLiteral("确定"), AcceptsDialog) {}
};

// Qt Test pairs each slot with the _data slot of the same name, runs the data slot first and then
// calls the test once per row. Both tables feed the same route, a record dispatched to the plugin
// that the function name selects; they differ in the data and widget that the record carries.
class TestBQSummaryViewPlugins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registryRows();
    void dispatch_data();
    void dispatch();
    void overHighGrid_data();
    void overHighGrid();
    void overHighConfirmedEndToEnd();
};

// Runs once before the first test, and the rule holds for the whole process. It enables every
// level of the categories under "userlog.", so their messages are not filtered out before the
// tests can compare them.
void TestBQSummaryViewPlugins::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("userlog.*=true"));
}

void TestBQSummaryViewPlugins::registryRows()
{
    auto &registry = TRVFunctionDataPluginRegistry::instance();
    // The cast gives null for a missing plugin as well as for one of another class, so each check
    // covers both the key and the type registered under it.
    QVERIFY(dynamic_cast<TRVSpecAndWorkScopeFrameFunctionPlugin *>(registry.plugin(QStringLiteral("TRVSpecAndWorkScopeFrame"))));
    QVERIFY(dynamic_cast<TRVOverHighGridFrameDataFunctionPlguin *>(registry.plugin(QStringLiteral("TRVOverHighGridFrame"))));
    QVERIFY(dynamic_cast<TRVSummaryGroupFrameDataFunctionPlguin *>(registry.plugin(QStringLiteral("TRVSummaryGroupFrame"))));

    // Rows 35, 36 and 50, in this order, each at its place or before it
    // while rows of other features are still missing.
    const QStringList keys = registry.keys();
    // Indexes count from 0 and rows from 1, so row 35 is index 34 at the latest. An absent key
    // gives -1, which the lower bound rejects.
    const int spec = keys.indexOf(QStringLiteral("TRVSpecAndWorkScopeFrame"));
    QVERIFY(spec >= 0 && spec <= 34);
    // Rows 35 and 36 are neighbours, so nothing may be registered between them however many
    // earlier rows are absent.
    QCOMPARE(keys.indexOf(QStringLiteral("TRVOverHighGridFrame")), spec + 1);
    const int summary = keys.indexOf(QStringLiteral("TRVSummaryGroupFrame"));
    // Other rows lie between 36 and 50, so only the order and the upper limit of index 49 are
    // checked. The first condition also rejects -1.
    QVERIFY(summary > spec + 1 && summary <= 49);
}

void TestBQSummaryViewPlugins::dispatch_data()
{
    // The values streamed into each row must follow this order and these types, and dispatch()
    // must fetch them under the same names and types, or Qt Test aborts the run.
    QTest::addColumn<QString>("functionName");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");
    QTest::addColumn<QString>("expectedError");

    // Over-height: the ribbon button and the menu item become one command,
    // and every location gets the frame path "OverHigh".
    const QString overHigh = QStringLiteral("TRVOverHighGridFrame");
    // Two fields change here besides the frame path: RibbonButton becomes PMXBaseMenu and the
    // caption 超高降效 becomes 记取超高降效. The steps from the form onwards stay as they were.
    QTest::newRow("over-height from the ribbon button, confirm")
        << overHigh << bq + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-超高降效-TRVOverHighForm-QPushButton-确定")
        << QStringLiteral("OverHigh") + overHighMenu + QStringLiteral("-QPushButton-确定")
        << withSettings({QStringLiteral("IncludeMeasureItem_OverHigh")}) << QString();
    // The last button is 确定 as in the row before, yet other settings are expected. The key set
    // depends on the steps that lead to the button, here 高级选项, and not on its caption alone.
    QTest::newRow("over-height from the menu, advanced options confirmed")
        << overHigh << measure + overHighMenu + QStringLiteral("-PMXButton-高级选项-TRVOverHighForm-QPushButton-确定")
        << QStringLiteral("OverHigh") + overHighMenu + QStringLiteral("-PMXButton-高级选项-TRVOverHighForm-QPushButton-确定")
        << withSettings({QStringLiteral("NormItemLocation_OverHigh"), QStringLiteral("SpecificLocation_OverHigh")}) << QString();
    // Same dialog as above, but the browse button brings only the item location, without
    // SpecificLocation_OverHigh.
    QTest::newRow("over-height, advanced options, browse")
        << overHigh << bq + overHighMenu + QStringLiteral("-PMXButton-高级选项-TRVOverHighForm-PMXButton-...")
        << QStringLiteral("OverHigh") + overHighMenu + QStringLiteral("-PMXButton-高级选项-TRVOverHighForm-PMXButton-...")
        << withSettings({QStringLiteral("NormItemLocation_OverHigh")}) << QString();
    // BatchSetStatTyp_OverHigh is also among the settings and must stay out: this menu item
    // reports the filter type alone.
    QTest::newRow("over-height, batch filter type")
        << overHigh << bq + overHighMenu + QStringLiteral("-PMXBaseMenu-QAction-批量设置超高过滤类别-TRVOverHighForm-QPushButton-确定")
        << QStringLiteral("OverHigh") + overHighMenu + QStringLiteral("-PMXBaseMenu-QAction-批量设置超高过滤类别-TRVOverHighForm-QPushButton-确定")
        << withSettings({QStringLiteral("BatchSetFilterType_OverHigh")}) << QString();
    // The location begins with '-', so its frame path is empty. "OverHigh" is still put in front
    // and the settings are still found.
    QTest::newRow("over-height, no work window")
        << overHigh << overHighMenu + QStringLiteral("-QPushButton-确定")
        << QStringLiteral("OverHigh") + overHighMenu + QStringLiteral("-QPushButton-确定")
        << withSettings({QStringLiteral("IncludeMeasureItem_OverHigh")}) << QString();
    // Replacing the frame path does not depend on the form. Only the settings do, and an unknown
    // form gets none.
    QTest::newRow("over-height names any location")
        << overHigh << bq + QStringLiteral("-TRVOtherForm-QPushButton-确定")
        << QStringLiteral("OverHigh-TRVOtherForm-QPushButton-确定") << triggerData << QString();
    // Without a '-' the whole text counts as frame path, so nothing of 超高降效 is left behind
    // "OverHigh".
    QTest::newRow("over-height, location without any field is all frame path")
        << overHigh << QStringLiteral("超高降效") << QStringLiteral("OverHigh") << triggerData
        << QString();

    // SpecAndWorkScope pane.
    const QString pane = QStringLiteral("TRVSpecAndWorkScopeFrame");
    // The trailing '-' leaves an empty last field, which is a combo box without a caption. That
    // form gets the option, and its frame path is replaced by "%".
    QTest::newRow("pane combo box, bill view")
        << pane << bq + QStringLiteral("-TRVSpecAndWorkScopeFrame-PMXComboBox-")
        << QStringLiteral("%-TRVSpecAndWorkScopeFrame-PMXComboBox-")
        << withSettings({QStringLiteral("SpecAndWork_Option")}) << QString();
    // The bill and measure paths have no special part in the combo box case; a path that is
    // neither gives the same result.
    QTest::newRow("pane combo box, any frame path")
        << pane << QStringLiteral("Job|OtherGroupFrame|OtherModuleFrame|Master-TRVSpecAndWorkScopeFrame-PMXComboBox-")
        << QStringLiteral("%-TRVSpecAndWorkScopeFrame-PMXComboBox-")
        << withSettings({QStringLiteral("SpecAndWork_Option")}) << QString();
    // A caption after PMXComboBox still lets the frame path become "%", but the option is no
    // longer added. The two decisions have different conditions.
    QTest::newRow("pane combo box with a caption")
        << pane << bq + QStringLiteral("-TRVSpecAndWorkScopeFrame-PMXComboBox-规则")
        << QStringLiteral("%-TRVSpecAndWorkScopeFrame-PMXComboBox-规则") << triggerData << QString();
    // Unlike the combo box, this step keeps its frame path, and the view is reported in
    // FunctionLocation. The double '-' in the location is an empty field and must survive
    // unchanged.
    QTest::newRow("work scope row deleted, measure view")
        << pane << measure + QStringLiteral("-TRVSpecAndWorkScopeFrame-TRVWorkScopeGridFrame-QAction-删除--QPushButton-是")
        << measure + QStringLiteral("-TRVSpecAndWorkScopeFrame-TRVWorkScopeGridFrame-QAction-删除--QPushButton-是")
        << functionLocation(QStringLiteral("措施项目")) << QString();
    // One more step after 是 and the location no longer counts as the deletion, so no
    // FunctionLocation is added. A test for the deletion step somewhere inside the text would fail
    // here.
    QTest::newRow("work scope row deleted, then a further step")
        << pane << measure + QStringLiteral("-TRVSpecAndWorkScopeFrame-TRVWorkScopeGridFrame-QAction-删除--QPushButton-是-QPushButton-确定")
        << measure + QStringLiteral("-TRVSpecAndWorkScopeFrame-TRVWorkScopeGridFrame-QAction-删除--QPushButton-是-QPushButton-确定")
        << triggerData << QString();
    QTest::newRow("pane menu insert, bill view")
        << pane << bq + QStringLiteral("-TRVSpecAndWorkScopeFrame-PMXBaseMenu-QAction-插入")
        << bq + QStringLiteral("-TRVSpecAndWorkScopeFrame-PMXBaseMenu-QAction-插入")
        << functionLocation(QStringLiteral("分部分项")) << QString();
    QTest::newRow("rule applied to all, bill view")
        << pane << bq + QStringLiteral("-TRVSpecAndWorkScopeFrame-PMXButton-应用规则到全部清单")
        << bq + QStringLiteral("-TRVSpecAndWorkScopeFrame-PMXButton-应用规则到全部清单")
        << functionLocation(QStringLiteral("分部分项")) << QString();
    // The step is the same as in the bill view insert. Only the frame path differs, and as it
    // names neither view the record passes through unchanged.
    QTest::newRow("pane menu, resource summary is neither view")
        << pane << QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master-TRVSpecAndWorkScopeFrame-PMXBaseMenu-QAction-插入")
        << QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master-TRVSpecAndWorkScopeFrame-PMXBaseMenu-QAction-插入")
        << triggerData << QString();

    // Fee summary.
    const QString summary = QStringLiteral("TRVSummaryGroupFrame");
    // Ends in '-' so that the caption of the chosen tool can follow directly. The fee summary rows
    // expect their location back unchanged.
    const QString dockTool = QStringLiteral("Job|SummaryGroupFrame|SummaryModuleFrame|Master-TRVQssDockTreeWidget-QToolButton-QAction-");
    QTest::newRow("new trade summary, confirm")
        << summary << dockTool + QStringLiteral("新建-TRVNewTradeSummaryDetailForm-QPushButton-确定")
        << dockTool + QStringLiteral("新建-TRVNewTradeSummaryDetailForm-QPushButton-确定")
        << withSettings({QStringLiteral("Des_NewTrade"), QStringLiteral("Code_NewTrade"), QStringLiteral("Template_NewTrade")})
        << QString();
    // The setting's value is false, so this row also shows that a false value is delivered as such
    // and not treated as absent.
    QTest::newRow("calculation style, confirm")
        << summary << dockTool + QStringLiteral("取费设置-TRVSetCalcStyleOptionForm-QPushButton-确定")
        << dockTool + QStringLiteral("取费设置-TRVSetCalcStyleOptionForm-QPushButton-确定")
        << withSettings({QStringLiteral("SingleOrMulti_SetTrade")}) << QString();
    // The "Job" head classifies the summary's navigator menu; no settings.
    QTest::newRow("summary navigator menu")
        << summary << QStringLiteral("Job|SummaryGroupFrame|SummaryModuleFrame|Master-PMXNavigatorSplitter-PMXBaseMenu-QAction-删除")
        << QStringLiteral("Job|SummaryGroupFrame|SummaryModuleFrame|Master-PMXNavigatorSplitter-PMXBaseMenu-QAction-删除")
        << withSettings({}, {{QStringLiteral("Location"), QStringLiteral("右键")}}) << QString();
}

void TestBQSummaryViewPlugins::dispatch()
{
    QFETCH(QString, functionName);
    QFETCH(QString, location);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);
    QFETCH(QString, expectedError);

    // The window names the function whose plugin is to run and offers the full settings. The
    // plugin has to choose from them by location.
    TestFunctionWindow function(functionName, dialogSettings());
    QStringList errors;
    // The record goes in with the trigger data alone, so whatever else comes out was added on the
    // way through the plugin.
    const TRVUserLogRecord record = dispatched(pluginRecord(location, triggerData), &function, &errors);

    // Errors are compared first: QCOMPARE leaves the function on a mismatch, so an unexpected
    // message is reported before any difference in the record that it may explain. All rows of
    // this table expect none.
    QCOMPARE(errors, errorLinesOf(expectedError));
    verifyRecord(record, expectedLocation, location, expectedData);
}

void TestBQSummaryViewPlugins::overHighGrid_data()
{
    QTest::addColumn<QString>("widgetKind");   // "grid", "widget" or "none"
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QJsonValue>("name");      // undefined: no key written
    QTest::addColumn<QString>("expectedError");

    // 名称 stands at index 1, the column that overHighGrid() fills with cells. Moving it here
    // without moving the cells would make the name rows fail.
    const QStringList columns = {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("檐高")};
    const QString edit = QStringLiteral("-ZXRYNVTableView-edit");
    const QString grid = QStringLiteral("grid");
    // Undefined has to be kept apart from an empty string: the first means that
    // EditLocation_OverHigh is not written, the second that it is written with no text.
    const QJsonValue none(QJsonValue::Undefined);

    // The state reads row, column, old value, new value. Column 2 of row 3 was edited, yet the
    // name comes from the 名称 column of that row, so cell (3, 1) gives 住宅楼A.
    QTest::newRow("height edited: the row's name")
        << grid << columns << edit << QStringLiteral("3-2-x-30") << QJsonValue(QStringLiteral("住宅楼A")) << QString();
    // The name is read from the grid and not from the state. The test grid still holds 住宅楼A, so
    // that is the result although the state's last field is 住宅楼B.
    QTest::newRow("name edited")
        << grid << columns << edit << QStringLiteral("3-1-住宅楼A-住宅楼B") << QJsonValue(QStringLiteral("住宅楼A")) << QString();
    // Cell (4, 1) holds the integer 42, and the record must carry it as the string "42".
    QTest::newRow("number cell as text")
        << grid << columns << edit << QStringLiteral("4-0-x-y") << QJsonValue(QStringLiteral("42")) << QString();
    // Row 7 was never filled. The key is written with an empty string and no error is reported,
    // since the state itself is well formed.
    QTest::newRow("row without a cell")
        << grid << columns << edit << QStringLiteral("7-2-x-30") << QJsonValue(QString()) << QString();
    // Cell (3, 1) is filled here as well, but no column is headed 名称. The column has to be found
    // by its heading, and a fixed index 1 would wrongly give 住宅楼A.
    QTest::newRow("grid without name column")
        << grid << QStringList{QStringLiteral("序号")} << edit << QStringLiteral("3-0-x-30") << QJsonValue(QString()) << QString();
    // Converting "abc" to a number gives 0, and row 0 holds 基础. The empty name shows that the
    // failed conversion was noticed, and the error repeats the whole state.
    QTest::newRow("non-numeric row is not row 0")
        << grid << columns << edit << QStringLiteral("abc-2-x-30") << QJsonValue(QString())
        << QStringLiteral("TRVUserLogError:grid state without a row number: abc-2-x-30");
    // A state with fewer than four fields is not taken as an edit, so neither key nor error
    // appears.
    QTest::newRow("three fields")
        << grid << columns << edit << QStringLiteral("3-2-30") << none << QString();
    // The state is a valid one. Only the last field of the location tells a toggle from an edit.
    QTest::newRow("check cell toggled, not edited")
        << grid << columns << QStringLiteral("-ZXRYNVTableView-setBoolEditValue") << QStringLiteral("3-2-x-30") << none << QString();
    QTest::newRow("widget is no grid")
        << QStringLiteral("widget") << columns << edit << QStringLiteral("3-2-x-30") << none << QString();
    // Passes a null pointer as the widget, which must end quietly with the data unchanged.
    QTest::newRow("widget destroyed")
        << QStringLiteral("none") << columns << edit << QStringLiteral("3-2-x-30") << none << QString();
}

void TestBQSummaryViewPlugins::overHighGrid()
{
    QFETCH(QString, widgetKind);
    QFETCH(QStringList, columns);
    QFETCH(QString, step);
    QFETCH(QString, state);
    QFETCH(QJsonValue, name);
    QFETCH(QString, expectedError);

    TestGrid grid;
    grid.setColumns(columns);
    // Row 0 gets a name so that falling back to it by mistake shows up as 基础 instead of as an
    // empty string.
    grid.setCell(0, 1, QStringLiteral("基础"));
    grid.setCell(3, 1, QStringLiteral("住宅楼A"));
    grid.setCell(4, 1, 42);
    QWidget plainWidget;
    TestFunctionWindow function(QStringLiteral("TRVOverHighGridFrame"), dialogSettings());
    // The cast gives the whole conditional the type QObject *, to which the other branch, a
    // QWidget * or null, converts.
    QObject *widget = widgetKind == QLatin1String("grid")     ? static_cast<QObject *>(&grid)
                    : widgetKind == QLatin1String("widget") ? &plainWidget
                                                            : nullptr;
    // Holds the state alone, without a trigger, because the comparison at the end covers the
    // complete data.
    const QJsonObject data{{QStringLiteral("fnControlState"), state}};

    QStringList errors;
    const TRVUserLogRecord record =
        dispatched(pluginRecord(bq + overHighMenu + step, data, widget), &function, &errors);

    QCOMPARE(errors, errorLinesOf(expectedError));
    // The same location is expected in every row, including those without a name: rewriting the
    // location does not depend on the grid.
    QCOMPARE(record.location, QStringLiteral("OverHigh") + overHighMenu + step);
    // An undefined name expects the input data exactly, so an added key fails even if its value is
    // empty.
    QCOMPARE(record.data, name.isUndefined() ? data : with(data, QStringLiteral("EditLocation_OverHigh"), name));
}

// The over-height command from the ribbon menu of the measure module,
// confirmed in its dialog: delivered under the "OverHigh" location with the
// dialog's setting.
void TestBQSummaryViewPlugins::overHighConfirmedEndToEnd()
{
    // The session is opened with the measure path, but the expected URL has "OverHigh" in that
    // place. This shows that the rewriting also happens in the complete run.
    const QString url = QStringLiteral("OverHigh") + overHighMenu + QStringLiteral("-QPushButton-确定");
    TestRibbonDialogSession session({{url, QStringLiteral("UserLogCostType=超高降效")}}, measure);
    // A failed QVERIFY returns at once, so no form is created for a session that could not be set
    // up.
    QVERIFY(session.isReady());

    auto *form = new TRVOverHighForm;
    QVERIFY(session.run(QStringLiteral("记取超高降效"), form, form->button,
                        QStringLiteral("TRVOverHighGridFrame"), dialogSettings()));

    // Compares the whole list, so a second delivery or one under another location fails too.
    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.delivered(url);
    QCOMPARE(record.value(QStringLiteral("UserLogCostType")).toString(), QStringLiteral("超高降效"));
    QCOMPARE(record.value(QStringLiteral("IncludeMeasureItem_OverHigh")), QJsonValue(true));
    // The setting is offered in dialogSettings() but belongs to the advanced options. Its absence
    // shows that the keys were chosen by location here as well.
    QVERIFY(!record.contains(QStringLiteral("NormItemLocation_OverHigh")));
}

// The grid tests create widgets, so the main function generated here has to provide a
// QApplication. The moc include comes last because its code needs the complete classes above.
QTEST_MAIN(TestBQSummaryViewPlugins)
#include "tst_plugins_bqsummaryview.moc"
