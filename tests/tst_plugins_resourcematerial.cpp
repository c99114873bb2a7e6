// Resource and material plugins, driven through the plugin registry: the
// function data copy into the record, the resource finder's log data, and
// the batch conversion's grid step with a test grid.

#include "PluginTestSupport.h"
#include "TRVFunctionDataPluginRegistry.h"
#include "TRVResourceMaterialPlugins.h"

#include "TRVResBatchConvForm.h"
#include "TestFunctionWindow.h"
#include "TestGrid.h"
#include "TestRibbonDialogSession.h"

#include <QLoggingCategory>
#include <QtTest>

namespace {

// Settings of the resource dialogs, of several JSON types.
QJsonObject dialogSettings()
{
    // Booleans, doubles, an integer and strings stand side by side so that a copy which converts
    // values shows up: the price factor is the text "1.05" while the other factors are numbers.
    // NotListed is in none of the key lists below, so a plugin that copies the whole object
    // instead of its own keys fails the comparison.
    return {
        {QStringLiteral("FirstSupplyInclude"), true},
        {QStringLiteral("FSSSupplyInclude"), false},
        {QStringLiteral("ProvisionalInclude"), true},
        {QStringLiteral("HasReplaceRes"), true},
        {QStringLiteral("HasDeleteRes"), false},
        {QStringLiteral("LaborFactoModfiedr"), 1.1},
        {QStringLiteral("MaterialFactorModfied"), 1.2},
        {QStringLiteral("MachineFactorModfied"), 1.3},
        {QStringLiteral("EquipmentFactorModfied"), 1},
        {QStringLiteral("PrimaryMaterialFactorModfied"), 0.9},
        {QStringLiteral("PriceFactorModfied"), QStringLiteral("1.05")},
        {QStringLiteral("DescriptionNotIsNull"), true},
        {QStringLiteral("SpecNotIsNull"), false},
        {QStringLiteral("UnitNotIsNull"), true},
        {QStringLiteral("CodeNotIsNull"), false},
        {QStringLiteral("MarketRateNotIsNull"), true},
        {QStringLiteral("MarketSymbol"), QStringLiteral(">")},
        {QStringLiteral("QuantityNotIsNull"), false},
        {QStringLiteral("QuantitySymbol"), QStringLiteral("<=")},
        {QStringLiteral("isAllChecked"), false},
        {QStringLiteral("isChecked_C"), true},
        {QStringLiteral("isChecked_ZC"), false},
        {QStringLiteral("isChecked_SB"), true},
        {QStringLiteral("StateChecked"), QStringLiteral("已选")},
        {QStringLiteral("SelectResCount"), 7},
        {QStringLiteral("Classification"), QStringLiteral("暂估材料")},
        {QStringLiteral("CodeIsChecked"), true},
        {QStringLiteral("DescriptionIsChecked"), true},
        {QStringLiteral("SpecIsChecked"), false},
        {QStringLiteral("NotListed"), QStringLiteral("never copied")},
    };
}

// Both the input data of each dispatch row and the base of its expected data. A row that expects
// plain triggerData therefore says that the plugin added nothing.
const QJsonObject triggerData{{QStringLiteral("fnTrigger"), QStringLiteral("MouseTrigger")}};

// Builds the expected object from the same dialogSettings() that the function window is given, so
// a changed setting value needs no second edit in the rows.
QJsonObject withSettings(const QJsonObject &base, const QStringList &keys)
{
    return pickKeys(dialogSettings(), keys, base);
}

// Shorthand for the dispatch rows, whose records start out with triggerData. The finder rows start
// from another object and use the overload with a base.
QJsonObject withSettings(const QStringList &keys)
{
    return withSettings(triggerData, keys);
}

// The spellings, odd ones included, are literal keys and must match dialogSettings() letter for
// letter. The list serves the dispatch rows and the end-to-end case, so a key added here is
// expected in both.
const QStringList conversionKeys = {
    QStringLiteral("HasReplaceRes"), QStringLiteral("HasDeleteRes"), QStringLiteral("LaborFactoModfiedr"),
    QStringLiteral("MaterialFactorModfied"), QStringLiteral("MachineFactorModfied"),
    QStringLiteral("EquipmentFactorModfied"), QStringLiteral("PrimaryMaterialFactorModfied"),
    QStringLiteral("PriceFactorModfied"),
};

// Expected only in the log data of the finder, in finderLogData(). The two symbols are comparison
// signs stored as text and are copied as they stand.
const QStringList finderKeys = {
    QStringLiteral("DescriptionNotIsNull"), QStringLiteral("SpecNotIsNull"), QStringLiteral("UnitNotIsNull"),
    QStringLiteral("CodeNotIsNull"), QStringLiteral("MarketRateNotIsNull"), QStringLiteral("MarketSymbol"),
    QStringLiteral("QuantityNotIsNull"), QStringLiteral("QuantitySymbol"),
};

// The keys common to all material lists. Classification is left out on purpose of the list,
// because only the rows for bid materials expect it and append it themselves.
const QStringList selectionKeys = {
    QStringLiteral("isAllChecked"), QStringLiteral("isChecked_C"), QStringLiteral("isChecked_ZC"),
    QStringLiteral("isChecked_SB"), QStringLiteral("StateChecked"), QStringLiteral("SelectResCount"),
};

const QStringList linkKeys = {
    QStringLiteral("CodeIsChecked"), QStringLiteral("DescriptionIsChecked"), QStringLiteral("SpecIsChecked"),
};

// The frame path uses "|" between its parts, and the steps after it are joined with "-". The
// conversion plugin replaces just this leading part with "%", so the rows can build input and
// expected location from the same tail.
const QString bq = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
const QString measure = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
const QString resSum = QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master");
// Starts with its own "-", so it can follow a frame path or "%" directly. It ends with the dialog
// class, after which the rows append the control that was used in the dialog.
const QString conversionMenu = QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量换算-TRVResBatchConvForm");

} // namespace

// Qt Test calls initTestCase() first and then runs the slots in the order of their declaration. A
// slot ending in _data is no test of its own; it supplies the rows for the slot of the same name
// without the suffix.
class TestResourceMaterialPlugins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registryRows();
    void dispatch_data();
    void dispatch();
    void conversionGrid_data();
    void conversionGrid();
    void finderLogData_data();
    void finderLogData();
    void batchConversionConfirmedEndToEnd();
};

void TestResourceMaterialPlugins::initTestCase()
{
    // Switches on all message levels of the categories that begin with "userlog.", whatever the
    // default rules say. It has to happen before the tests, since conversionGrid() compares the
    // reported error lines.
    QLoggingCategory::setFilterRules(QStringLiteral("userlog.*=true"));
}

void TestResourceMaterialPlugins::registryRows()
{
    // The casts check two things at once: a key without a plugin gives null, and so does a key
    // that is bound to a plugin of another class.
    auto &registry = TRVFunctionDataPluginRegistry::instance();
    QVERIFY(dynamic_cast<TRVResourceFinderFormDataFunctionPlguin *>(registry.plugin(QStringLiteral("TRVResourceFinderForm"))));
    QVERIFY(dynamic_cast<TRVSelectFromResSummaryFunctionPlugin *>(registry.plugin(QStringLiteral("SelectFromResSummary"))));
    QVERIFY(dynamic_cast<TRVProvisionalMaterialFunctionPlugin *>(registry.plugin(QStringLiteral("ProvisionalMateria"))));
    QVERIFY(dynamic_cast<TRVResBatchConvDataFunctionPlguin *>(registry.plugin(QStringLiteral("TRVResBatchConvForm"))));
    // The host reports the function without the final letter.
    QVERIFY(!registry.plugin(QStringLiteral("ProvisionalMaterial")));

    // Rows 20, 33, 34 and 37: in this order, each at its place or before it
    // while rows of other features are still missing.
    const QStringList keys = registry.keys();
    // The row numbers count from 1 while indexOf() counts from 0, so row 20 may sit at index 19 at
    // the latest. A smaller index is accepted, a larger one means that something was registered
    // too early.
    const struct { int row; QString key; } rows[] = {
        {20, QStringLiteral("TRVResourceFinderForm")},
        {33, QStringLiteral("SelectFromResSummary")},
        {34, QStringLiteral("ProvisionalMateria")},
        {37, QStringLiteral("TRVResBatchConvForm")},
    };
    // Starting at -1 makes a missing key fail as well: indexOf() then returns -1, which is not
    // greater than previous. After the first row, the same comparison enforces the relative order.
    int previous = -1;
    for (const auto &row : rows) {
        const int index = keys.indexOf(row.key);
        QVERIFY2(index > previous && index <= row.row - 1, qPrintable(row.key));
        previous = index;
    }
    // The loop alone would accept other keys between these two. Rows 33 and 34 are neighbours, so
    // their indexes must differ by exactly one.
    QCOMPARE(keys.indexOf(QStringLiteral("ProvisionalMateria")), keys.indexOf(QStringLiteral("SelectFromResSummary")) + 1);
}

void TestResourceMaterialPlugins::dispatch_data()
{
    QTest::addColumn<QString>("functionName");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");

    // Batch conversion: the frame path becomes "%".
    const QString conversion = QStringLiteral("TRVResBatchConvForm");
    // From a bill location the eight conversion keys are added to the trigger, and only the part
    // before conversionMenu changes. The tail up to the button caption has to survive unchanged.
    QTest::newRow("conversion, confirm")
        << conversion << bq + conversionMenu + QStringLiteral("-QPushButton-确定")
        << QStringLiteral("%") + conversionMenu + QStringLiteral("-QPushButton-确定") << withSettings(conversionKeys);
    // The chain passes through the dialog a second time, by way of the advanced button. This
    // longer tail selects three supply flags and none of the conversion keys, although it ends
    // with the same confirm button.
    QTest::newRow("conversion, advanced confirm")
        << conversion << measure + conversionMenu + QStringLiteral("-PMXButton-高级-TRVResBatchConvForm-QPushButton-确定")
        << QStringLiteral("%") + conversionMenu + QStringLiteral("-PMXButton-高级-TRVResBatchConvForm-QPushButton-确定")
        << withSettings({QStringLiteral("FirstSupplyInclude"), QStringLiteral("FSSSupplyInclude"),
                         QStringLiteral("ProvisionalInclude")});
    // A location that already begins with "%" must come out the same and still match its pattern,
    // so generalising twice does no harm to the settings copy.
    QTest::newRow("conversion, already generalised")
        << conversion << QStringLiteral("%") + conversionMenu + QStringLiteral("-QPushButton-确定")
        << QStringLiteral("%") + conversionMenu + QStringLiteral("-QPushButton-确定") << withSettings(conversionKeys);
    // Generalising the location and copying the settings are independent: cancelling still yields
    // "%", but no dialog setting reaches the record.
    QTest::newRow("conversion, cancel")
        << conversion << resSum + conversionMenu + QStringLiteral("-QPushButton-取消")
        << QStringLiteral("%") + conversionMenu + QStringLiteral("-QPushButton-取消") << triggerData;
    // The dialog class as the container field: generalised, no pattern.
    QTest::newRow("conversion dialog as container")
        << conversion << resSum + QStringLiteral("-TRVResBatchConvForm-QPushButton-确定")
        << QStringLiteral("%-TRVResBatchConvForm-QPushButton-确定") << triggerData;

    // Selection from the summary: ribbon caption with a space, menu without.
    const QString select = QStringLiteral("SelectFromResSummary");
    const QString provisional = QStringLiteral("Job|ResSumGroupFrame|ProvisionalMaterialModuleFrame|Master");
    const QString bidMaterials = QStringLiteral("BidSum|BidResSumGroupFrame|BidMaterialForEvaluationModuleFrame|Master");
    // The two adjacent literals form one string. The space inside the caption is part of the
    // ribbon pattern and must not be tidied away; the menu caption below has none.
    const QString ribbonSelect = QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-从人材机 汇总中选择"
                                                "-TRVSelectFromResSummaryForm-QPushButton-确定");
    // The doubled "-" at the start encloses an empty field. It belongs to the location and must be
    // kept, or the menu rows no longer match.
    const QString menuSelect = QStringLiteral("--PMXBaseMenu-QAction-从人材机汇总中选择-TRVSelectFromResSummaryForm-QPushButton-确定");
    QTest::newRow("select, ribbon, provisional materials")
        << select << provisional + ribbonSelect << provisional + ribbonSelect << withSettings(selectionKeys);
    QTest::newRow("select, menu, main materials")
        << select << QStringLiteral("Job|ResSumGroupFrame|MainMaterialModuleFrame|Master") + menuSelect
        << QStringLiteral("Job|ResSumGroupFrame|MainMaterialModuleFrame|Master") + menuSelect << withSettings(selectionKeys);
    // The bid material list starts with BidSum instead of Job and expects one more key than the
    // other lists: the six selection keys plus Classification.
    QTest::newRow("select, ribbon, bid materials")
        << select << bidMaterials + ribbonSelect << bidMaterials + ribbonSelect
        << withSettings(selectionKeys + QStringList{QStringLiteral("Classification")});
    QTest::newRow("select, menu, bid materials")
        << select << bidMaterials + menuSelect << bidMaterials + menuSelect
        << withSettings(selectionKeys + QStringList{QStringLiteral("Classification")});
    // Crosses the two spellings: the menu chain with the caption of the ribbon. No pattern covers
    // this mix, so location and data stay as they were, which shows that captions are compared
    // exactly and not with spaces ignored.
    QTest::newRow("select, menu caption with a space")
        << select << provisional + QStringLiteral("--PMXBaseMenu-QAction-从人材机 汇总中选择-TRVSelectFromResSummaryForm-QPushButton-确定")
        << provisional + QStringLiteral("--PMXBaseMenu-QAction-从人材机 汇总中选择-TRVSelectFromResSummaryForm-QPushButton-确定")
        << triggerData;
    // The menu tail is one that matches elsewhere, so it is the frame path alone that keeps the
    // settings out here.
    QTest::newRow("select, resource summary is not a material list")
        << select << resSum + menuSelect << resSum + menuSelect << triggerData;

    // Automatic linking of tender materials.
    const QString link = QStringLiteral("ProvisionalMateria");
    const QString linkConfirm = QStringLiteral("-PMXButton-自动关联招标材料-TRVAutoLinkMaterialForm-QPushButton-确定");
    // In the linking rows, each module comes with the slave frame of its own between the frame
    // path and the button. The three rows pair them up, and as with the selection only bid
    // materials add Classification.
    QTest::newRow("link, provisional materials")
        << link << provisional + QStringLiteral("-TRVJobRelationProvisionalResSlaveFrame") + linkConfirm
        << provisional + QStringLiteral("-TRVJobRelationProvisionalResSlaveFrame") + linkConfirm << withSettings(linkKeys);
    QTest::newRow("link, bid materials")
        << link << bidMaterials + QStringLiteral("-TRVBidMFERelationResSlaveFrame") + linkConfirm
        << bidMaterials + QStringLiteral("-TRVBidMFERelationResSlaveFrame") + linkConfirm
        << withSettings(linkKeys + QStringList{QStringLiteral("Classification")});
    QTest::newRow("link, owner-supplied materials")
        << link << QStringLiteral("Job|ResSumGroupFrame|MaterialForEvaluationModuleFrame|Master-TRVJobOSMRelationResSlaveFrame") + linkConfirm
        << QStringLiteral("Job|ResSumGroupFrame|MaterialForEvaluationModuleFrame|Master-TRVJobOSMRelationResSlaveFrame") + linkConfirm
        << withSettings(linkKeys);
    // Location and settings equal those of the first linking row, so the missing copy can only
    // come from the function name. This is the counterpart of the negative lookup in
    // registryRows().
    QTest::newRow("link, function name spelled in full is no key")
        << QStringLiteral("ProvisionalMaterial") << provisional + QStringLiteral("-TRVJobRelationProvisionalResSlaveFrame") + linkConfirm
        << provisional + QStringLiteral("-TRVJobRelationProvisionalResSlaveFrame") + linkConfirm << triggerData;

    // The finder fills only the delivered log record, never the record.
    QTest::newRow("finder, record untouched")
        << QStringLiteral("TRVResourceFinderForm") << bq + QStringLiteral("-TRVResourceFinderForm-PMXButton-上一条")
        << bq + QStringLiteral("-TRVResourceFinderForm-PMXButton-上一条") << triggerData;
}

void TestResourceMaterialPlugins::dispatch()
{
    QFETCH(QString, functionName);
    QFETCH(QString, location);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);

    // The window offers the full set of settings in every row, even where nothing is expected. An
    // unchanged record thus proves that the plugin declined to copy, not that there was nothing to
    // copy.
    TestFunctionWindow function(functionName, dialogSettings());
    verifyRecord(dispatched(pluginRecord(location, triggerData), &function), expectedLocation, location, expectedData);
}

void TestResourceMaterialPlugins::conversionGrid_data()
{
    QTest::addColumn<QString>("widgetKind");   // "grid", "widget" or "none"
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QJsonValue>("state");     // undefined: no state key
    QTest::addColumn<QJsonValue>("costType");  // undefined: no key written
    QTest::addColumn<QString>("expectedError");

    // The position of 类别 decides the outcome: it is index 1 in columns and index 0 in
    // categoryFirst. The second field of the state text is compared with that index.
    const QStringList columns = {QStringLiteral("名称"), QStringLiteral("类别"), QStringLiteral("系数")};
    const QStringList categoryFirst = {QStringLiteral("类别"), QStringLiteral("名称")};
    const QString edit = QStringLiteral("-ZXRYNVTableView-edit");
    // Undefined has to be asked for explicitly, because a default QJsonValue is null and
    // isUndefined() would be false for it. As state it means no key in the input, as costType no
    // key in the result.
    const QJsonValue none(QJsonValue::Undefined);

    // Split at "-", the state gives 3, 1, x and 材料. Column 1 of this grid is 类别, so field 3 is
    // written as the cost type.
    QTest::newRow("category column edited")
        << QStringLiteral("grid") << columns << edit << QJsonValue(QStringLiteral("3-1-x-材料")) << QJsonValue(QStringLiteral("材料")) << QString();
    // Five fields arise when the text itself contains a "-". The expected value is still field 3,
    // 材料; taking the last field would give 其他.
    QTest::newRow("field 3 is the new text, not the last field")
        << QStringLiteral("grid") << columns << edit << QJsonValue(QStringLiteral("3-1-x-材料-其他")) << QJsonValue(QStringLiteral("材料")) << QString();
    // The trailing "-" leaves an empty fourth field. Clearing the cell counts as an edit: the key
    // is written with an empty text instead of being left out.
    QTest::newRow("empty new text")
        << QStringLiteral("grid") << columns << edit << QJsonValue(QStringLiteral("3-1-x-")) << QJsonValue(QString()) << QString();
    // Column 0 is a valid hit, so an index of 0 must not be treated as "not found".
    QTest::newRow("category as first column")
        << QStringLiteral("grid") << categoryFirst << edit << QJsonValue(QStringLiteral("0-0-x-机械")) << QJsonValue(QStringLiteral("机械")) << QString();
    QTest::newRow("other column edited")
        << QStringLiteral("grid") << columns << edit << QJsonValue(QStringLiteral("3-2-x-1.05")) << none << QString();
    // The new text stands at index 2 here and field 3 does not exist. Nothing is written and no
    // error is reported, although column 1 is the category.
    QTest::newRow("three fields")
        << QStringLiteral("grid") << columns << edit << QJsonValue(QStringLiteral("3-1-材料")) << none << QString();
    QTest::newRow("no state")
        << QStringLiteral("grid") << columns << edit << none << none << QString();
    QTest::newRow("state not a string")
        << QStringLiteral("grid") << columns << edit << QJsonValue(3) << none << QString();
    // A failed number conversion in Qt returns 0, and column 0 is the category in this grid.
    // Without a check of the conversion, "abc" would pass as a category edit; instead an error
    // line with the full state text is expected.
    QTest::newRow("non-numeric column is not column 0")
        << QStringLiteral("grid") << categoryFirst << edit << QJsonValue(QStringLiteral("3-abc-x-材料")) << none
        << QStringLiteral("TRVUserLogError:grid state without a column number: 3-abc-x-材料");
    QTest::newRow("grid without category column")
        << QStringLiteral("grid") << QStringList{QStringLiteral("名称")} << edit << QJsonValue(QStringLiteral("3-0-x-材料")) << none << QString();
    // Same grid and same state as in the first row, only the step differs. The state is evaluated
    // for the edit step and ignored for this one.
    QTest::newRow("check cell toggled, not edited")
        << QStringLiteral("grid") << columns << QStringLiteral("-ZXRYNVTableView-setBoolEditValue")
        << QJsonValue(QStringLiteral("3-1-x-材料")) << none << QString();
    QTest::newRow("widget is no grid")
        << QStringLiteral("widget") << columns << edit << QJsonValue(QStringLiteral("3-1-x-材料")) << none << QString();
    QTest::newRow("widget destroyed")
        << QStringLiteral("none") << columns << edit << QJsonValue(QStringLiteral("3-1-x-材料")) << none << QString();
}

void TestResourceMaterialPlugins::conversionGrid()
{
    QFETCH(QString, widgetKind);
    QFETCH(QStringList, columns);
    QFETCH(QString, step);
    QFETCH(QJsonValue, state);
    QFETCH(QJsonValue, costType);
    QFETCH(QString, expectedError);

    TestGrid grid;
    grid.setColumns(columns);
    QWidget plainWidget;
    TestFunctionWindow function(QStringLiteral("TRVResBatchConvForm"), dialogSettings());
    // The cast gives the branches QObject as their common pointer type. The kind "none" yields a
    // null pointer, which is how a widget that no longer exists reaches the plugin. The grid is a
    // local variable and outlives the dispatch.
    QObject *widget = widgetKind == QLatin1String("grid")     ? static_cast<QObject *>(&grid)
                    : widgetKind == QLatin1String("widget") ? &plainWidget
                                                            : nullptr;
    // An undefined state must leave the key out altogether, so that the plugin meets an object
    // without fnControlState.
    const QJsonObject data =
        state.isUndefined() ? QJsonObject() : QJsonObject{{QStringLiteral("fnControlState"), state}};

    QStringList errors;
    const TRVUserLogRecord record =
        dispatched(pluginRecord(bq + conversionMenu + step, data, widget), &function, &errors);

    // Checked in every row, not just in the one with an error text, so a row that passes with the
    // right data but reports something unexpected still fails.
    QCOMPARE(errors, errorLinesOf(expectedError));
    QCOMPARE(record.location, QStringLiteral("%") + conversionMenu + step);
    // The whole object is compared: the state must remain in the data, UserlogCostTypeID is the
    // only key that may be added, and the dialog settings held by the window must not appear for a
    // grid step.
    QCOMPARE(record.data, costType.isUndefined() ? data : with(data, QStringLiteral("UserlogCostTypeID"), costType));
}

void TestResourceMaterialPlugins::finderLogData_data()
{
    QTest::addColumn<QString>("functionName");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("copiedKeys");

    const QString finder = QStringLiteral("TRVResourceFinderForm");
    const QString form = QStringLiteral("-TRVResourceFinderForm");
    // These rows vary module and control while the expected keys stay the same. In the rows after
    // them an empty key list means that the log record must come back exactly as it was assembled.
    QTest::newRow("resource summary, previous")
        << finder << resSum + form + QStringLiteral("-PMXButton-上一条") << finderKeys;
    QTest::newRow("bill view, previous")
        << finder << bq + form + QStringLiteral("-PMXButton-上一条") << finderKeys;
    QTest::newRow("bill view, next")
        << finder << bq + form + QStringLiteral("-PMXButton-下一条") << finderKeys;
    QTest::newRow("measure view, filter")
        << finder << measure + form + QStringLiteral("-PMXCheckBox-按条件过滤") << finderKeys;
    QTest::newRow("other module")
        << finder << QStringLiteral("Job|OtherGroupFrame|OtherModuleFrame|Master") + form + QStringLiteral("-PMXButton-下一条")
        << QStringList();
    // The finder needs the real frame path. Unlike the batch conversion it has no pattern for "%",
    // so a generalised location gets no settings.
    QTest::newRow("generalised location")
        << finder << QStringLiteral("%") + form + QStringLiteral("-PMXButton-上一条") << QStringList();
    // The location is one the finder would accept, so this row shows that the function name is
    // checked as well.
    QTest::newRow("another function")
        << QStringLiteral("SelectFromResSummary") << bq + form + QStringLiteral("-PMXButton-上一条") << QStringList();
}

void TestResourceMaterialPlugins::finderLogData()
{
    QFETCH(QString, functionName);
    QFETCH(QString, location);
    QFETCH(QStringList, copiedKeys);

    TestFunctionWindow function(functionName, dialogSettings());
    // The object stands for a log record that already has content. Expecting it as the base of the
    // result checks that the plugin adds its keys and leaves actionName alone.
    const QJsonObject assembled{{QStringLiteral("actionName"), location}};
    QCOMPARE(loggedData(&function, location, assembled), withSettings(assembled, copiedKeys));
}

// The road of one action: the ribbon menu item 批量换算 in the bill module
// opens the batch conversion dialog, whose 确定 is clicked; the capture engine
// records the click under the chain of both steps and the plugins turn it
// into the generalised location with the dialog's settings.
void TestResourceMaterialPlugins::batchConversionConfirmedEndToEnd()
{
    const QString url = QStringLiteral("%") + conversionMenu + QStringLiteral("-QPushButton-确定");
    // The session is configured with the generalised url only, while it is given the concrete bill
    // path. A record can therefore be found under url only if the plugin has replaced that path
    // with "%".
    TestRibbonDialogSession session({{url, QStringLiteral("UserLogCostType=批量换算")}}, bq);
    QVERIFY(session.isReady());

    auto *form = new TRVResBatchConvForm;
    QVERIFY(session.run(QStringLiteral("批量换算"), form, form->okButton(),
                        QStringLiteral("TRVResBatchConvForm"), dialogSettings()));

    // The list must hold this one url, so neither the menu step alone nor the location with the
    // concrete path may be delivered in addition.
    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.delivered(url);
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(), QStringLiteral("MouseTrigger"));
    // This value comes from the configured text "UserLogCostType=批量换算", not from the dialog, and
    // shows that the configuration entry was matched.
    QCOMPARE(record.value(QStringLiteral("UserLogCostType")).toString(), QStringLiteral("批量换算"));
    const QJsonObject settings = dialogSettings();
    verifySameValues(record, settings, conversionKeys);
    // The advanced step's settings belong to another pattern.
    QVERIFY(!record.contains(QStringLiteral("FirstSupplyInclude")));
}

// The macro creates the application object that the widgets in these tests depend on. The moc file
// has to be included after it because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestResourceMaterialPlugins)
#include "tst_plugins_resourcematerial.moc"
