// Bill editing and batch-command plugins, driven through the registry as
// the control manager and the service drive them.

#include "PluginMessageCapture.h"
#include "PluginTestSupport.h"
#include "TRVBQEditPlugins.h"
#include "PMXButton.h"
#include "TestDialogSession.h"
#include "TestFunctionWindow.h"

#include <QPushButton>
#include <QtTest>

// The host's norm item link and batch replace forms.
class TRVNormItemLinkForm : public TestButtonForm<QPushButton>
{
    Q_OBJECT
public:
    // The URL in confirmedLinkIsDelivered() is made of this class name, QPushButton and the
    // caption, so the three have to stay in step with it.
    TRVNormItemLinkForm() : TestButtonForm(QStringLiteral("确定")) {}
};

class TRVBatchReplaceForm : public TestButtonForm<PMXButton>
{
    Q_OBJECT
public:
    // The base takes PMXButton here, since the locations of this form name that class:
    // "-TRVBatchReplaceForm-PMXButton-替换".
    TRVBatchReplaceForm() : TestButtonForm(QStringLiteral("替换")) {}
};

namespace {

// Frame paths without a "-", so that each step text below can be appended directly and the first
// "-" of a location marks the end of the path.
const QString BQ = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
const QString Measure = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
// A third module, used mostly for contrast: the composite rate and new norm item rows expect no
// data from it, while batch replace does cover it.
const QString ResSum = QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master");

// The order within these lists has no effect on the comparisons, since a QJsonObject keeps its
// keys sorted.
const QStringList AdjustRateKeys = {
    QStringLiteral("KeepNorms"), QStringLiteral("NormItemQuantity"), QStringLiteral("LMMDetailUsage"),
    QStringLiteral("ProvisionalMaterialShare"), QStringLiteral("OSMaterialShare"),
    QStringLiteral("FirstSpecifyShare"), QStringLiteral("MainMaterialShare"), QStringLiteral("LaborRateShare"),
    QStringLiteral("MachineRateShare"), QStringLiteral("IsAllowModify")};
// Complete set for the confirm button. The check box and prefix rows below expect subsets of it.
const QStringList RenameConfirmKeys = {
    QStringLiteral("全选单项工程是否勾选"), QStringLiteral("全选单位工程是否勾选"), QStringLiteral("项目名称是否勾选"),
    QStringLiteral("单项名称是否勾选"), QStringLiteral("是否填写查找编辑框"), QStringLiteral("是否填写替换编辑框"),
    QStringLiteral("是否填写其他前缀内容编辑框")};
// Expected twice: in the dispatched record and, in logData(), in the log JSON.
const QStringList BlankItemKeys = {
    QStringLiteral("SelectBQItem"), QStringLiteral("SelectNormItem"), QStringLiteral("SelectCurJob"),
    QStringLiteral("SelectAllJob"), QStringLiteral("AdjustBQLockJob")};
// One list for three different steps of the same form. "checkedCount" is a number in the test
// data, so its type is tested along.
const QStringList NormRemovalKeys = {QStringLiteral("ClickScope"), QStringLiteral("ClickOption"),
                                     QStringLiteral("selectAll"), QStringLiteral("checkedCount")};
// Expected in the log JSON and the delivered record; the dispatch row for batch replace expects
// none of these.
const QStringList ReplaceKeys = {
    QStringLiteral("ItemType"), QStringLiteral("Scope"), QStringLiteral("ShowOption"), QStringLiteral("CodeLength"),
    QStringLiteral("selectAll"), QStringLiteral("ShowNorm"), QStringLiteral("ReplaceType"),
    QStringLiteral("checkedCount"), QStringLiteral("filterCode"), QStringLiteral("filterDesc")};
// Keys are looked up by their exact text, so the spelling has to stay as it is.
const QStringList ExtraExpenseKeys = {QStringLiteral("Des_ExtraExpensem"), QStringLiteral("OutPut_ExtraExpense")};

// What the host reports: every field the plugins may copy, in several JSON
// types, plus one no table lists.
QJsonObject functionData()
{
    QJsonObject data;
    // "selectAll" and "checkedCount" occur in two of the joined lists. That does no harm, because
    // inserting a key again replaces its value.
    const QStringList fields = AdjustRateKeys + RenameConfirmKeys + BlankItemKeys + NormRemovalKeys + ReplaceKeys
        + ExtraExpenseKeys
        + QStringList{QStringLiteral("CalcCostType"), QStringLiteral("LinkedCount"),
                      QStringLiteral("ForceResBudgetRate_CurSeries"), QStringLiteral("Location"),
                      QStringLiteral("RGTemp"), QStringLiteral("CLTemp"), QStringLiteral("JXTemp"),
                      QStringLiteral("ElementOrFontSize"), QStringLiteral("FontStyle"), QStringLiteral("FontColor"),
                      QStringLiteral("Unlisted")};
    // Each value is derived from its own key, for example "Scope的值" for "Scope", so a value copied
    // under the wrong key is noticed.
    for (const QString &field : fields)
        data.insert(field, field + QStringLiteral("的值"));
    // These inserts have to follow the loop, which would otherwise overwrite them with text. They
    // put numbers and a boolean among the strings.
    data.insert(QStringLiteral("LinkedCount"), 3);
    data.insert(QStringLiteral("checkedCount"), 7);
    // False rather than true, so that a value lost on the way cannot pass for the right one: an
    // absent key is not equal to false.
    data.insert(QStringLiteral("KeepNorms"), false);
    return data;
}

QJsonObject pick(const QStringList &keys)
{
    // Expected values come from the same function as the reported ones, so a changed test value
    // needs no edit in the rows. With no base object given, the result holds just the picked keys.
    return pickKeys(functionData(), keys);
}

} // namespace

// The first three tests run row by row from their "_data" slots; the other three are single cases.
// The last two go through a session with a real button click, while the others call the support
// helpers directly.
class TestBQEditPlugins : public QObject
{
    Q_OBJECT

private slots:
    void registryRows_data();
    void registryRows();
    void dispatch_data();
    void dispatch();
    void logData_data();
    void logData();
    void missingLogKey();
    void confirmedLinkIsDelivered();
    void batchReplaceInTheResourceSummaryIsDelivered();
};

// Pairs each registry key with the class expected under it and its row number. The class is passed
// as a template argument because a type cannot be the value of a data column.
void TestBQEditPlugins::registryRows_data()
{
    addRegistryColumns();

    addRegistryRow<TRVDayWorkGrossRateFilesDataFunctionPlguin>(8, "OtherDayWorkGrossRateFiles");
    addRegistryRow<TRVBatchReplaceFunctionPlugin>(10, "BatchReplace");
    addRegistryRow<TRVNormLinkFunctionPlugin>(12, "NormItemLink");
    addRegistryRow<TRVAdjustBQRateFormDataFunctionPlguin>(21, "TRVAdjustBQRateForm");
    addRegistryRow<TRVBatchModifyBidStructureNameFunctionPlugin>(45, "BatchModifyBidStructureName");
    addRegistryRow<TRVNewExtraExpenseFormDataFunctionPlguin>(49, "TRVNewExtraExpenseForm");
    addRegistryRow<TRVForceResItemBudgetRatePlugin>(51, "ForceResItemBudgetRate");
    addRegistryRow<TRVNewNormItemFunctionPlugin>(52, "NewNormItem");
    addRegistryRow<TRVColorCfgFormDataFunctionPlguin>(54, "TRVColorCfgForm");
    addRegistryRow<TRVBatchRemoveBlankItemFunctionPlugin>(58, "TRVBatchRemoveBlankItemForm");
    // This key ends in "Frame" although the locations of the same feature name a form ending in
    // "Form". The key selects the plugin; the locations are matched separately.
    addRegistryRow<TRVBatchRemoveNormItemFunctionPlugin>(59, "TRVBatchRemoveNormItemFrame");
    addRegistryRow<TRVBaseBQGridFunctionPlugin>(67, "TRVBaseBQGridFrame");
}

void TestBQEditPlugins::registryRows()
{
    verifyRegistryRow();
}

// Defines its own four columns: the function data is the same for each row and comes from
// functionData() in dispatch(), so a row needs the key, the location and the two expectations.
void TestBQEditPlugins::dispatch_data()
{
    // Bare literals such as "NewNormItem" fit this column because Qt Test stores a streamed const
    // char * as a QString.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");

    // Begins with two dashes, which leave an empty field between the frame path and PMXBaseMenu.
    const QString adjustRate = QStringLiteral("--PMXBaseMenu-QAction-强制修改综合单价-TRVAdjustBQRateForm-QPushButton-确定");
    // The location stays as recorded, with its full frame path, and ten settings are added.
    QTest::newRow("composite rate: bill module") << "TRVAdjustBQRateForm" << BQ + adjustRate << BQ + adjustRate
                                                 << pick(AdjustRateKeys);
    QTest::newRow("composite rate: measure module") << "TRVAdjustBQRateForm" << Measure + adjustRate
                                                    << Measure + adjustRate << pick(AdjustRateKeys);
    // Function key tables are direct writes: no module variants.
    QTest::newRow("composite rate: resource summary not listed") << "TRVAdjustBQRateForm" << ResSum + adjustRate
                                                                 << ResSum + adjustRate << QJsonObject();

    // A registered function whose location changes nothing: path kept, no data copied.
    QTest::newRow("bill grid: as function") << "TRVBaseBQGridFrame" << BQ + QStringLiteral("-TRVBaseBQGridFrame-QPushButton-确定")
                                            << BQ + QStringLiteral("-TRVBaseBQGridFrame-QPushButton-确定") << QJsonObject();

    const QString rename = QStringLiteral("--PMXBaseMenu-QAction-批量修改名称-TRVBatchModifyBidStructureNameForm");
    // A path of two parts where the module paths have four, to show that its length does not
    // matter for the replacement.
    const QString bidInfo = QStringLiteral("BidSum|TRVBidProjectInfoGroupFrame");
    // "BidSum|TRVBidProjectInfoGroupFrame" becomes "%", and the confirm button brings the seven
    // rename settings.
    QTest::newRow("rename: confirm from any frame") << "BatchModifyBidStructureName"
        << bidInfo + rename + QStringLiteral("-QPushButton-确定") << QStringLiteral("%") + rename + QStringLiteral("-QPushButton-确定")
        << pick(RenameConfirmKeys);
    // Started from the bill module this time, with the same "%" as result. A check box reports its
    // own state alone.
    QTest::newRow("rename: single projects check box") << "BatchModifyBidStructureName"
        << BQ + rename + QStringLiteral("-PMXCheckBox-全选单项工程") << QStringLiteral("%") + rename + QStringLiteral("-PMXCheckBox-全选单项工程")
        << pick({QStringLiteral("全选单项工程是否勾选")});
    QTest::newRow("rename: unit projects check box") << "BatchModifyBidStructureName"
        << bidInfo + rename + QStringLiteral("-PMXCheckBox-全选单位工程") << QStringLiteral("%") + rename + QStringLiteral("-PMXCheckBox-全选单位工程")
        << pick({QStringLiteral("全选单位工程是否勾选")});
    // Three of the seven rename settings: the ones for project name, single project name and other
    // prefix text.
    QTest::newRow("rename: add prefix") << "BatchModifyBidStructureName"
        << bidInfo + rename + QStringLiteral("-PMXButton-添加前缀") << QStringLiteral("%") + rename + QStringLiteral("-PMXButton-添加前缀")
        << pick({QStringLiteral("项目名称是否勾选"), QStringLiteral("单项名称是否勾选"), QStringLiteral("是否填写其他前缀内容编辑框")});
    // A path that is already "%" does not grow into a second one, and the settings are still
    // found.
    QTest::newRow("rename: already generalised stays") << "BatchModifyBidStructureName"
        << QStringLiteral("%") + rename + QStringLiteral("-QPushButton-确定") << QStringLiteral("%") + rename + QStringLiteral("-QPushButton-确定")
        << pick(RenameConfirmKeys);

    const QString blank = QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量删除工程量为0的项-TRVBatchRemoveBlankItemForm-QPushButton-是");
    // The path is replaced and the result, now starting with "%", is the form that logData_data()
    // uses for the same feature.
    QTest::newRow("remove blank items") << "TRVBatchRemoveBlankItemForm" << Measure + blank << QStringLiteral("%") + blank
                                        << pick(BlankItemKeys);
    const QString normRemoval = QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量删除子目-TRVBatchRemoveNormItemForm");
    // The first step includes the answer to a confirmation box, whose window field is empty, hence
    // the double dash before QPushButton. The temporary list lives until the loop ends, so the
    // reference stays valid.
    for (const QString &step : {QStringLiteral("-PMXButton-批量删除--QPushButton-是"),
                                QStringLiteral("-PMXYNVTableView-setBoolEditValue"), QStringLiteral("-PMXCheckBox-全选")}) {
        // addRow() formats the name printf style, so the QString has to pass through qPrintable().
        // Putting the step in the name keeps the three rows apart in the test output.
        QTest::addRow("remove norm items: %s", qPrintable(step))
            << "TRVBatchRemoveNormItemFrame" << BQ + normRemoval + step << QStringLiteral("%") + normRemoval + step
            << pick(NormRemovalKeys);
    }

    // Batch replace fills the log record only.
    QTest::newRow("batch replace: record untouched") << "BatchReplace"
        << BQ + QStringLiteral("-TRVBatchReplaceForm-PMXButton-替换") << BQ + QStringLiteral("-TRVBatchReplaceForm-PMXButton-替换")
        << QJsonObject();

    const QString newNorm = QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-子目-TRVNewNormItemForm-PMXButton-确定");
    // Path unchanged and one setting copied. The pattern is tied to the module, as the resource
    // summary row below shows.
    QTest::newRow("new norm item: ribbon, bill") << "NewNormItem" << BQ + newNorm << BQ + newNorm << pick({QStringLiteral("CalcCostType")});
    // The same dialog opened without the ribbon steps still brings "CalcCostType".
    QTest::newRow("new norm item: direct, measure") << "NewNormItem"
        << Measure + QStringLiteral("-TRVNewNormItemForm-PMXButton-确定") << Measure + QStringLiteral("-TRVNewNormItemForm-PMXButton-确定")
        << pick({QStringLiteral("CalcCostType")});
    // Same steps as in the first of these rows; the module alone decides that nothing is copied.
    QTest::newRow("new norm item: resource summary not listed") << "NewNormItem" << ResSum + newNorm << ResSum + newNorm
                                                                << QJsonObject();

    // Norm link replaces the whole first field, even one holding "%".
    const QString link = QStringLiteral("-TRVNormItemLinkForm-QPushButton-确定");
    // "LinkedCount" is expected as the number 3, as set in functionData().
    QTest::newRow("norm link: direct") << "NormItemLink" << BQ + link << QStringLiteral("%") + link
                                       << pick({QStringLiteral("LinkedCount")});
    // Just the text before the first "-" is replaced. The query form stays in the chain, giving
    // "%-TRVQueryForm-QPushButton-插入(I)" followed by the link form's own fields.
    QTest::newRow("norm link: registered twice") << "NormItemLink"
        << Measure + QStringLiteral("-TRVQueryForm-QPushButton-插入(I)") + link << QStringLiteral("%-TRVQueryForm-QPushButton-插入(I)") + link
        << pick({QStringLiteral("LinkedCount")});
    QTest::newRow("norm link: query menu") << "NormItemLink"
        << BQ + QStringLiteral("-TRVQueryForm-PMXBaseMenu-QAction-替换子目(&R)") + link
        << QStringLiteral("%-TRVQueryForm-PMXBaseMenu-QAction-替换子目(&R)") + link << pick({QStringLiteral("LinkedCount")});
    // "Job|%Temp" turns into "%" as a whole. A "%" somewhere in the field does not count as
    // already generalised.
    QTest::newRow("norm link: first field holding %") << "NormItemLink" << QStringLiteral("Job|%Temp") + link
                                                      << QStringLiteral("%") + link << pick({QStringLiteral("LinkedCount")});
    QTest::newRow("norm link: already generalised") << "NormItemLink" << QStringLiteral("%") + link
                                                    << QStringLiteral("%") + link << pick({QStringLiteral("LinkedCount")});
    // With no "-" the entire text is the first field, so "Job|BQGroupFrame|BQModuleFrame|Master"
    // ends up as "%", and no pattern is left to match.
    QTest::newRow("norm link: no \"-\"") << "NormItemLink" << BQ << "%" << QJsonObject();

    // The chain holds the form twice, once for 确定 and once for "accepted". The location is kept
    // whole and brings "ForceResBudgetRate_CurSeries", where the next two rows bring "Location".
    QTest::newRow("forced budget price: not taxed, ribbon") << "ForceResItemBudgetRate"
        << ResSum + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-强制修改不含税预算价-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-确定-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-accepted")
        << ResSum + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-强制修改不含税预算价-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-确定-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-accepted")
        << pick({QStringLiteral("ForceResBudgetRate_CurSeries")});
    // Context menu of the bid's summary, with an empty field before PMXBaseMenu.
    QTest::newRow("forced budget price: bid, context menu") << "ForceResItemBudgetRate"
        << QStringLiteral("BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master--PMXBaseMenu-QAction-强制修改预算价-TRVShanXiForceResItemBudgetRateForm-QPushButton-确定")
        << QStringLiteral("BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master--PMXBaseMenu-QAction-强制修改预算价-TRVShanXiForceResItemBudgetRateForm-QPushButton-确定")
        << pick({QStringLiteral("Location")});
    // Here the field that is empty in the row above holds PMXBaseMenu as well. Both spellings have
    // to bring the setting.
    QTest::newRow("forced budget price: unit, base menu") << "ForceResItemBudgetRate"
        << ResSum + QStringLiteral("-PMXBaseMenu-PMXBaseMenu-QAction-强制修改预算价-TRVShanXiForceResItemBudgetRateForm-QPushButton-确定")
        << ResSum + QStringLiteral("-PMXBaseMenu-PMXBaseMenu-QAction-强制修改预算价-TRVShanXiForceResItemBudgetRateForm-QPushButton-确定")
        << pick({QStringLiteral("Location")});

    const QString dayWork = QStringLiteral("Job|OtherGroupFrame|DayWorkModuleFrame|Master-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-取费文件-TRVManageDayWorkGrossRateFilesForm-QPushButton-确定");
    // Three settings for one confirm button; the path is kept, so input and expected location are
    // the same string.
    QTest::newRow("day-work fee files") << "OtherDayWorkGrossRateFiles" << dayWork << dayWork
                                        << pick({QStringLiteral("RGTemp"), QStringLiteral("CLTemp"), QStringLiteral("JXTemp")});

    const QString extraFrame = QStringLiteral("Job|OtherGroupFrame|ExtraExpenseFrame|Master");
    const QString toolNew = QStringLiteral("-TRVQssDockTreeWidget-QToolButton-QAction-新建独立费-TRVNewExtraExpenseForm-QPushButton-确定");
    const QString menuNew = QStringLiteral("-TRVQssDockTreeWidget-PMXBaseMenu-QAction-新建独立费-TRVNewExtraExpenseForm-QPushButton-确定");
    // Differs from toolNew in the last field only, 取消 in place of 确定.
    const QString cancelNew = QStringLiteral("-TRVQssDockTreeWidget-QToolButton-QAction-新建独立费-TRVNewExtraExpenseForm-QPushButton-取消");
    // Tool button and menu entry are two separate chains to the same form, and both lose their
    // frame path.
    QTest::newRow("new extra expense: tool button") << "TRVNewExtraExpenseForm" << extraFrame + toolNew
                                                    << QStringLiteral("%") + toolNew << pick(ExtraExpenseKeys);
    QTest::newRow("new extra expense: menu") << "TRVNewExtraExpenseForm" << extraFrame + menuNew
                                             << QStringLiteral("%") + menuNew << pick(ExtraExpenseKeys);
    // The path is replaced for listed endings and not for the form in general, so cancelling
    // leaves both location and data alone.
    QTest::newRow("new extra expense: cancel keeps its frame path") << "TRVNewExtraExpenseForm" << extraFrame + cancelNew
                                                                    << extraFrame + cancelNew << QJsonObject();

    const QString colour = QStringLiteral("--PMXBaseMenu-QAction-配色方案-TRVColorCfgForm");
    // The control has no caption, so the location ends in "-". That final dash is part of the text
    // to be matched.
    QTest::newRow("colour scheme: element or font size") << "TRVColorCfgForm" << BQ + colour + QStringLiteral("-PMXComboBox-")
        << QStringLiteral("%") + colour + QStringLiteral("-PMXComboBox-") << pick({QStringLiteral("ElementOrFontSize")});
    QTest::newRow("colour scheme: font style") << "TRVColorCfgForm" << Measure + colour + QStringLiteral("-XFontListEx-")
        << QStringLiteral("%") + colour + QStringLiteral("-XFontListEx-") << pick({QStringLiteral("FontStyle")});
    // Comes in with "%" already in place, unlike the two rows above, and has to give the same kind
    // of result.
    QTest::newRow("colour scheme: font colour") << "TRVColorCfgForm" << QStringLiteral("%") + colour + QStringLiteral("-PMXColorBlock-")
        << QStringLiteral("%") + colour + QStringLiteral("-PMXColorBlock-") << pick({QStringLiteral("FontColor")});
    // As with the norm link, text without a "-" counts as frame path from start to end and becomes
    // "%".
    QTest::newRow("colour scheme: no \"-\"") << "TRVColorCfgForm" << QStringLiteral("Job|Foo") << "%" << QJsonObject();
}

void TestBQEditPlugins::dispatch()
{
    // QFETCH finds a column by the variable's name and checks its type, so these declarations have
    // to agree with the addColumn() calls.
    QFETCH(QString, function);
    QFETCH(QString, location);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);

    // Built anew for each row, so no state passes from one row to the next. It has to outlive the
    // dispatch, which is given its address.
    TestFunctionWindow window(function, functionData());
    // The check gets the rewritten location and the recorded one, so a row covers both the new
    // value and what it was made from.
    verifyRecord(dispatched(pluginRecord(location), &window), expectedLocation, location, expectedData);
}

// No column for an expected location: filling the log JSON is tested on its own, with the location
// as it stands at that stage.
void TestBQEditPlugins::logData_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QJsonObject>("expectedJson");

    const QString replace = QStringLiteral("-TRVBatchReplaceForm-PMXButton-替换");
    // The counterpart of the dispatch row "batch replace: record untouched": the same location
    // that adds nothing there brings ten settings here.
    QTest::newRow("batch replace: bill module") << "BatchReplace" << BQ + replace << pick(ReplaceKeys);
    QTest::newRow("batch replace: measure module") << "BatchReplace" << Measure + replace << pick(ReplaceKeys);
    // Registered only through the widening of the other two patterns.
    QTest::newRow("batch replace: resource summary") << "BatchReplace" << ResSum + replace << pick(ReplaceKeys);
    // The widening covers the resource summary but not every module, so this path brings nothing.
    QTest::newRow("batch replace: other module") << "BatchReplace"
        << QStringLiteral("Job|OtherGroupFrame|OtherModuleFrame|Master") + replace << QJsonObject();
    // Uses the "%" form, which is what the dispatch test gets for this feature.
    QTest::newRow("remove blank items") << "TRVBatchRemoveBlankItemForm"
        << QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量删除工程量为0的项-TRVBatchRemoveBlankItemForm-QPushButton-是")
        << pick(BlankItemKeys);
    QTest::newRow("remove norm items: select all") << "TRVBatchRemoveNormItemFrame"
        << QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量删除子目-TRVBatchRemoveNormItemForm-PMXCheckBox-全选")
        << pick(NormRemovalKeys);
    // Delivered locations are generalised: the frame-path form is not listed.
    QTest::newRow("remove norm items: frame path form") << "TRVBatchRemoveNormItemFrame"
        << BQ + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量删除子目-TRVBatchRemoveNormItemForm-PMXCheckBox-全选")
        << QJsonObject();
    // In dispatch() this location copies "CalcCostType". The empty result here shows that the log
    // JSON is not filled from the same table.
    QTest::newRow("function table only") << "NewNormItem"
        << BQ + QStringLiteral("-TRVNewNormItemForm-PMXButton-确定") << QJsonObject();
}

void TestBQEditPlugins::logData()
{
    QFETCH(QString, function);
    QFETCH(QString, location);
    QFETCH(QJsonObject, expectedJson);

    TestFunctionWindow window(function, functionData());
    // Both sides go through the same conversion, so a failure is a plain difference between two
    // texts.
    QCOMPARE(compact(loggedData(&window, location)), compact(expectedJson));
}

// One of the ten replace settings is missing from the host's data; the other nine must still
// arrive.
void TestBQEditPlugins::missingLogKey()
{
    QJsonObject data = functionData();
    data.remove(QStringLiteral("filterDesc"));
    TestFunctionWindow window(QStringLiteral("BatchReplace"), data);
    // Starts with a field of its own to prove that filling adds to the object and does not replace
    // it.
    QJsonObject json{{QStringLiteral("actionName"), QStringLiteral("kept")}};

    // Has to exist before the call, so that the message is caught when it is emitted.
    PluginMessageCapture errors;
    json = loggedData(&window, ResSum + QStringLiteral("-TRVBatchReplaceForm-PMXButton-替换"), json);

    // pick() reads the complete data, so "filterDesc" first holds its normal value; the next line
    // replaces it with the empty string expected for a missing key.
    QJsonObject expected = pick(ReplaceKeys);
    expected.insert(QStringLiteral("filterDesc"), QString());
    expected.insert(QStringLiteral("actionName"), QStringLiteral("kept"));
    QCOMPARE(compact(json), compact(expected));
    // The full list is compared: one line for the missing key and none for the nine that were
    // found.
    QCOMPARE(errors.lines(), QStringList{QStringLiteral("TRVUserLogError:function 的 key 不匹配: filterDesc")});
}

void TestBQEditPlugins::confirmedLinkIsDelivered()
{
    // The session below runs in the measure module, yet the URL starts with "%". The record is
    // thus found only if the path was replaced before delivery.
    const QString url = QStringLiteral("%-TRVNormItemLinkForm-QPushButton-确定");
    // Reports 4, not the 3 of functionData(), so the value checked at the end can come from this
    // session alone.
    TestDialogSession session({{url, QStringLiteral("source=link dialog")}}, Measure, QStringLiteral("NormItemLink"),
                              {{QStringLiteral("LinkedCount"), 4}});
    // QVERIFY leaves the function on failure, so no form is shown for a session that did not
    // start.
    QVERIFY(session.isReady());
    auto *form = new TRVNormItemLinkForm;
    session.showForm(form);

    // A simulated click goes through the button's own press and release handling, so the location
    // is built from a real event and not passed in as text.
    QTest::mouseClick(form->button, Qt::LeftButton);

    const QJsonObject record = session.delivered(url);
    // Compared with a JSON number, so the text "4" would not pass.
    QCOMPARE(record.value(QStringLiteral("LinkedCount")), QJsonValue(4));
    QCOMPARE(record.value(QStringLiteral("source")).toString(), QStringLiteral("link dialog"));
}

void TestBQEditPlugins::batchReplaceInTheResourceSummaryIsDelivered()
{
    // Keeps the full path of the resource summary, since batch replace does not turn it into "%".
    const QString url = ResSum + QStringLiteral("-TRVBatchReplaceForm-PMXButton-替换");
    // The host reports the complete field set, of which the ten replace settings matter for this
    // function.
    TestDialogSession session({{url, QStringLiteral("source=replace dialog")}}, ResSum, QStringLiteral("BatchReplace"),
                              functionData());
    QVERIFY(session.isReady());
    auto *form = new TRVBatchReplaceForm;
    session.showForm(form);

    QTest::mouseClick(form->button, Qt::LeftButton);

    // The settings reach the delivered record at delivery, through the log
    // key table that the widening filled for this module.
    const QJsonObject record = session.delivered(url);
    // Limited to the replace keys, because the record also holds fields that are not part of the
    // function data, such as "source".
    verifySameValues(record, functionData(), ReplaceKeys);
    // Shows that the text configured for the URL and the settings copied from the host end up side
    // by side in one record.
    QCOMPARE(record.value(QStringLiteral("source")).toString(), QStringLiteral("replace dialog"));
}

// Provides main() for this test program together with the application object that the forms and
// the simulated clicks need.
QTEST_MAIN(TestBQEditPlugins)
#include "tst_plugins_bqedit.moc"
