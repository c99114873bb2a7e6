/*
 * Checks the plugin layer that rewrites a log record's location and fills its data, first on one
 * plugin and then through the registry. The single-plugin tests fill a bare plugin's log-key,
 * function-key and alias tables and look at what is stored and what a lookup yields. The registry
 * tests send records through dispatch, where the plugin for the location's head runs first, then
 * the one for its container, then the one for the function name. Each step sees the location as
 * the previous one left it, so most expectations depend on that order.
 */
#include "PluginMessageCapture.h"
#include "PluginTestSupport.h"
#include "TestFunctionWindow.h"
#include "TestGrid.h"
#include "TRVBaseFunctionDataPlugin.h"
#include "TRVFunctionDataPluginRegistry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QWidget>
#include <QtTest>

namespace {

// Exposes the constructor helpers so tests can fill the tables.
class TablePlugin : public TRVBaseFunctionDataPlugin
{
public:
    using TRVBaseFunctionDataPlugin::addAlias;
    using TRVBaseFunctionDataPlugin::addLogKey;
    using TRVBaseFunctionDataPlugin::addLogKeys;
    using TRVBaseFunctionDataPlugin::appendFunctionKeys;
    using TRVBaseFunctionDataPlugin::appendLogKeys;
};

// A grid that counts how often a plugin asks it for a column.
class CountingGrid : public TestGrid
{
public:
    // Counts the call and then delegates, so the plugin under test gets the same column number as
    // from a plain TestGrid and behaves no differently for being counted.
    int columnNumber(const QString &caption) override
    {
        ++lookups;
        return TestGrid::columnNumber(caption);
    }
    // Running total that nothing resets, so a test dispatching twice on one grid has to expect the
    // sum of both runs.
    int lookups = 0;
};

// The three module prefixes that widening treats as interchangeable. None contains a dash, so in
// bq + "-X" the first dash marks the end of the prefix. The tables below rely on that to tell a
// whole prefix from a longer frame path.
const QString bq = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
const QString measure = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
const QString resSum = QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master");

// Every registry key in registration order.
const QStringList allKeys = {
    "TRVReuseHistoricalDataForm", "TRVAutoReuseDataForm", "TRVExtractAlreadyDataForm", "StandardBQData",
    "TRVStandardBQNewGuideForm", "TRVStandardBQExtractForm", "TRVNewProjWizardFrame",
    "OtherDayWorkGrossRateFiles", "Qtitan::RibbonBar", "BatchReplace", "ImportTRVFile", "NormItemLink",
    "ReportGroupFrame", "Report", "AccordanceCheckOptions", "ReverseAdjustCostForm", "FactorAdjustCostForm",
    "GlobalLockResItemForm", "TRVCostRatiosGridFrame", "TRVResourceFinderForm", "TRVAdjustBQRateForm",
    "TRVAddiCostGlobalSettingForm", "TRVAddiCostAdvancedSettingForm", "TRVAddiCostRuleFrame",
    "TRVAddiCostLocationSettingForm", "TRVNewCustomAddiCostRuleForm", "TRVQueryAddiCostNeedCreateBQItemForm",
    "c_sTRVViewRateDetailGridFrame", "TRVRateDetailModifyConfirmForm", "TRVManageGrossRateTempletForm",
    "ObjectFunctionNameIsNULL", "ImportExcel", "SelectFromResSummary", "ProvisionalMateria",
    "TRVSpecAndWorkScopeFrame", "TRVOverHighGridFrame", "TRVResBatchConvForm", "Job", "StandardXMLMOHURD",
    "TRVIndexWorkspaceFrame", "TRVIndexInfoModuleFrame", "EBiddingExport", "UpdateOwnerEbidding",
    "EvaluationBQ", "BatchModifyBidStructureName", "BidMaterialForEvaluation", "TRVKMVUpdateQty",
    "BidOwnerXmlAccordanceCheck", "TRVNewExtraExpenseForm", "TRVSummaryGroupFrame", "ForceResItemBudgetRate",
    "NewNormItem", "RNFECloudReportManagerFrame", "TRVColorCfgForm", "TRVGetBackHistoryProjectFileForm",
    "TRVBidProjectInfo", "TRVCostAnalysisGridFrame", "TRVBatchRemoveBlankItemForm",
    "TRVBatchRemoveNormItemFrame", "WYTBidHTNResSumModuleFrame", "WYTPrjOwnerForm",
    "WYTHTWReuseHistoricalDataForm", "WYTHTWRelationContractDataForm", "WYTHTWShowContractDataForm",
    "WYTHTWBQGridFrame", "WYTHTNBQGridFrame", "TRVBaseBQGridFrame", "WYTHTWMeasureGridFrame",
    "WYTHTWAdjustBaseFrame", "WYTHTWRiskScopeFrame", "NewPeriod", "ImportHZNFile", "HZNBQGridFrame",
    "HZNResSumGridFrame", "HZNMeasureGridFrame", "HZNJsonParserGridFrame", "WYTJsonParserGridFrame",
};

} // namespace

// Holds no fields: each test builds its own plugins, records and windows, so tests do not depend
// on each other's order. What the registry tests share is the registry singleton, which they only
// query and dispatch through.
class TestPluginsFramework : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot ending in _data with the slot of the same name without the suffix, and
    // runs that test once per row. Renaming one without the other breaks the pair, and the QFETCH
    // calls then find no data.
    void generaliseLocation_data();
    void generaliseLocation();
    void addLogKeysWidening_data();
    void addLogKeysWidening();
    void logKeyListsReplaceButDirectWritesAppend();
    void addAliasWidening_data();
    void addAliasWidening();
    void aliasLookupDoesNotChain();
    void collectFunctionDataCopiesListedKeys();
    void collectFunctionDataSkipsUnlistedLocationsAndMissingFunction();
    void collectLogDataCopiesIntoJson();

    void registryKeysFollowRegistrationOrder();
    void dispatch_data();
    void dispatch();
    void functionNamedLikeContainerRunsOnce();
    void onlyContainerAndFunctionArePaired();
    void functionDataUsesFinalLocation();
    void dispatchToleratesNullWidget();
    void logDataDispatchWithoutPluginLeavesJson();
};

// The rule in these rows: everything before the first occurrence of the marker becomes "%", and
// the marker with all that follows is kept. The location stays as it is when the marker is not
// found or when a "%" already stands before it.
void TestPluginsFramework::generaliseLocation_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("expected");

    QTest::newRow("frame path at dash")
        << bq + "-TRVBatchReplaceForm-PMXButton-替换" << "-" << "%-TRVBatchReplaceForm-PMXButton-替换";
    // The marker here has no leading dash, so the dash in front of it belongs to the replaced
    // part. The result therefore starts "%TRV..." and not "%-TRV...".
    QTest::newRow("class marker takes the dash before it")
        << bq + "-Qtitan::RibbonBar-TRVAddiCostLocationSettingForm-QPushButton-确定"
        << "TRVAddiCostLocationSettingForm" << "%TRVAddiCostLocationSettingForm-QPushButton-确定";
    // The first dash is at index 1, so only "a" is replaced; the later dash is left alone.
    QTest::newRow("only the first occurrence counts") << "a-b-c" << "-" << "%-b-c";
    // The marker is at index 0, so an empty prefix is replaced and the result grows by one
    // character.
    QTest::newRow("location starts with marker") << "-A-B" << "-" << "%-A-B";
    QTest::newRow("already generalised") << "%-A-B" << "-" << "%-A-B";
    // The "%" is at index 6 and the dash at index 8. A percent sign anywhere before the marker
    // counts as already generalised, even inside an ordinary name.
    QTest::newRow("percent inside the first field") << "Job|50%x-A" << "-" << "Job|50%x-A";
    // Here the dash is at index 3 and the "%" at index 5, after the marker, so "Job" is still
    // replaced.
    QTest::newRow("percent after the marker does not stop it") << "Job-A%-B" << "-" << "%-A%-B";
    QTest::newRow("marker absent") << bq + "-A" << "-QPushButton-" << bq + "-A";
    QTest::newRow("marker case differs") << "Job-qpushbutton-x" << "-QPushButton-" << "Job-qpushbutton-x";
    QTest::newRow("empty marker leaves it") << "Job-A" << "" << "Job-A";
    QTest::newRow("empty location") << "" << "-" << "";
}

void TestPluginsFramework::generaliseLocation()
{
    QFETCH(QString, location);
    QFETCH(QString, marker);
    QFETCH(QString, expected);

    TablePlugin plugin;
    TRVUserLogRecord record = pluginRecord(location);
    plugin.generaliseLocation(record, marker);
    QCOMPARE(record.location, expected);
}

// A pattern is stored three times, once per module prefix, only if its text up to the first dash
// is exactly one of the three prefixes. Any other pattern is stored once, unchanged.
void TestPluginsFramework::addLogKeysWidening_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expectedPatterns");

    QTest::newRow("bill module pattern")
        << bq + "-TRVBatchReplaceForm-PMXButton-替换"
        << QStringList{bq + "-TRVBatchReplaceForm-PMXButton-替换", measure + "-TRVBatchReplaceForm-PMXButton-替换",
                       resSum + "-TRVBatchReplaceForm-PMXButton-替换"};
    QTest::newRow("measure module pattern")
        << measure + "-X" << QStringList{bq + "-X", measure + "-X", resSum + "-X"};
    // Without a dash the whole pattern counts as the frame path, so a bare prefix is widened as
    // well.
    QTest::newRow("prefix alone") << resSum << QStringList{bq, measure, resSum};
    // Once the pattern qualifies, the prefix is swapped throughout the text and not just at the
    // start, so no stored pattern mixes two modules.
    QTest::newRow("every occurrence of the prefix is replaced")
        << bq + "-A-" + bq + "-B"
        << QStringList{bq + "-A-" + bq + "-B", measure + "-A-" + measure + "-B", resSum + "-A-" + resSum + "-B"};
    QTest::newRow("generalised pattern") << "%-TRVBatchReplaceForm-PMXButton-替换"
                                         << QStringList{"%-TRVBatchReplaceForm-PMXButton-替换"};
    QTest::newRow("bid pattern") << "BidSum|BidResSumGroupFrame-X" << QStringList{"BidSum|BidResSumGroupFrame-X"};
    QTest::newRow("other module of a job")
        << "Job|OtherGroupFrame|OtherModuleFrame|Master-X" << QStringList{"Job|OtherGroupFrame|OtherModuleFrame|Master-X"};
    // The text before the first dash is "X", so the prefix further on does not trigger widening.
    QTest::newRow("prefix not before the first dash") << "X-" + bq << QStringList{"X-" + bq};
    // The frame path is bq + "|Sub", which merely begins with a prefix. Matching on the start
    // alone would wrongly turn this into three entries.
    QTest::newRow("longer frame path starting with a prefix")
        << bq + "|Sub-X" << QStringList{bq + "|Sub-X"};
}

void TestPluginsFramework::addLogKeysWidening()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, expectedPatterns);

    const QStringList keys{QStringLiteral("ItemType"), QStringLiteral("Scope")};
    TablePlugin plugin;
    plugin.addLogKeys(pattern, keys);

    // Both lists are sorted before comparing, so the test does not depend on the order in which
    // the table returns its keys.
    QStringList stored = plugin.logKeyTable().keys();
    stored.sort();
    expectedPatterns.sort();
    QCOMPARE(stored, expectedPatterns);
    for (const QString &key : stored)
        QCOMPARE(plugin.logKeyTable().value(key), keys);
    // Registering log keys must not leak into the other two tables, since each drives a different
    // step.
    QVERIFY(plugin.functionKeyTable().isEmpty());
    QVERIFY(plugin.aliasTable().isEmpty());
}

// Contrasts the two ways of writing the tables: addLogKey and addLogKeys widen the pattern and
// overwrite the stored list, while the append functions touch one exact pattern and extend its
// list.
void TestPluginsFramework::logKeyListsReplaceButDirectWritesAppend()
{
    TablePlugin plugin;
    plugin.addLogKeys(bq + "-X", {QStringLiteral("a"), QStringLiteral("b")});
    // The measure pattern widens to the same three entries as the bill pattern above, so "a" and
    // "b" are lost under every prefix and "c" alone remains.
    plugin.addLogKey(measure + "-X", QStringLiteral("c"));
    // The later registration replaces all three module lists.
    QCOMPARE(plugin.logKeyTable().value(bq + "-X"), QStringList{QStringLiteral("c")});
    QCOMPARE(plugin.logKeyTable().value(resSum + "-X"), QStringList{QStringLiteral("c")});

    // Appending keeps what is there and does not drop duplicates: "c" plus "d", "d" gives three
    // entries. The measure list checked next still holds only "c", because appending does not
    // widen.
    plugin.appendLogKeys(bq + "-X", {QStringLiteral("d"), QStringLiteral("d")});
    QCOMPARE(plugin.logKeyTable().value(bq + "-X"),
             (QStringList{QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("d")}));
    QCOMPARE(plugin.logKeyTable().value(measure + "-X"), QStringList{QStringLiteral("c")});

    plugin.appendFunctionKeys(bq + "-Y", {QStringLiteral("e")});
    plugin.appendFunctionKeys(bq + "-Y", {QStringLiteral("f")});
    // One entry, not three: the function-key pattern starts with a module prefix, yet appending
    // stores it as written.
    QCOMPARE(plugin.functionKeyTable().size(), 1);
    QCOMPARE(plugin.functionKeyTable().value(bq + "-Y"), (QStringList{QStringLiteral("e"), QStringLiteral("f")}));
}

// An alias is widened only when the pattern and its replacement carry the same module prefix.
// Otherwise the single pair is stored as given, because swapping the prefix on one side only would
// change what the alias means.
void TestPluginsFramework::addAliasWidening_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QVariantMap>("expected");

    // The swap is applied to both sides together. The measure entry, for instance, maps measure +
    // "-A-" + measure + "-B" to measure + "-C", so a location stays within its own module after
    // the rewrite.
    QTest::newRow("same module prefix on both sides")
        << bq + "-A-" + bq + "-B" << bq + "-C"
        << QVariantMap{{bq + "-A-" + bq + "-B", bq + "-C"},
                       {measure + "-A-" + measure + "-B", measure + "-C"},
                       {resSum + "-A-" + resSum + "-B", resSum + "-C"}};
    QTest::newRow("generalised replacement") << bq + "-A" << "%-A" << QVariantMap{{bq + "-A", "%-A"}};
    // The pattern is a bill path and the replacement a measure path. It is a deliberate move
    // between modules, so no entries are made for the other prefixes.
    QTest::newRow("other module in the replacement")
        << bq + "-A" << measure + "-A" << QVariantMap{{bq + "-A", measure + "-A"}};
    QTest::newRow("no module prefix") << "BidSum|X-A" << "BidSum|X-B" << QVariantMap{{"BidSum|X-A", "BidSum|X-B"}};
}

void TestPluginsFramework::addAliasWidening()
{
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(QVariantMap, expected);

    TablePlugin plugin;
    plugin.addAlias(pattern, replacement);

    // Copied into a QVariantMap because the expected column has that type; the map also orders
    // entries by key, which makes the comparison independent of the table's own order.
    QVariantMap stored;
    for (auto it = plugin.aliasTable().cbegin(); it != plugin.aliasTable().cend(); ++it)
        stored.insert(it.key(), it.value());
    QCOMPARE(stored, expected);
}

// adjustLocation does one lookup and stops. With X-A to X-B and X-B to X-C both registered, X-A
// ends as X-B; following the chain would give X-C.
void TestPluginsFramework::aliasLookupDoesNotChain()
{
    TablePlugin plugin;
    plugin.addAlias(QStringLiteral("BidSum|X-A"), QStringLiteral("BidSum|X-B"));
    plugin.addAlias(QStringLiteral("BidSum|X-B"), QStringLiteral("BidSum|X-C"));

    TRVUserLogRecord record = pluginRecord(QStringLiteral("BidSum|X-A"));
    plugin.adjustLocation(record);
    QCOMPARE(record.location, QStringLiteral("BidSum|X-B"));

    // A location with no alias has to come back unchanged, not emptied.
    TRVUserLogRecord unknown = pluginRecord(QStringLiteral("BidSum|X-Z"));
    plugin.adjustLocation(unknown);
    QCOMPARE(unknown.location, QStringLiteral("BidSum|X-Z"));
}

// Each key listed for the record's exact location is copied from the function's data with its JSON
// type kept, such as the number 3 or an array. A listed key the function lacks is still written,
// as an empty string, and reported on the log; a key that is not listed, such as "Unlisted", is
// ignored.
void TestPluginsFramework::collectFunctionDataCopiesListedKeys()
{
    TablePlugin plugin;
    plugin.appendFunctionKeys(QStringLiteral("%-Form-QPushButton-确定"),
                              {QStringLiteral("Scope"), QStringLiteral("Missing"), QStringLiteral("Count"),
                               QStringLiteral("Options")});
    TestFunctionWindow function(QStringLiteral("Feature"),
                                QJsonObject{{"Scope", "全部"}, {"Count", 3}, {"Options", QJsonArray{1, 2}},
                                            {"Unlisted", true}});
    TRVUserLogRecord record = pluginRecord(QStringLiteral("%-Form-QPushButton-确定"));
    // "Scope" is listed, so its old value must be overwritten. "fnTrigger" is not listed and must
    // survive, which shows that the data is merged into the record and does not replace it.
    record.data.insert(QStringLiteral("Scope"), QStringLiteral("old"));
    record.data.insert(QStringLiteral("fnTrigger"), QStringLiteral("MouseTrigger"));

    PluginMessageCapture errors;
    plugin.collectFunctionData(&function, record);

    const QJsonObject expected{{"fnTrigger", "MouseTrigger"}, {"Scope", "全部"}, {"Missing", ""},
                               {"Count", 3}, {"Options", QJsonArray{1, 2}}};
    QCOMPARE(record.data, expected);
    QCOMPARE(errors.lines(), QStringList{QStringLiteral("TRVUserLogError:function 的 key 不匹配: Missing")});
    // Four keys are listed but the function's data is fetched once, so the plugin has to take one
    // snapshot and read all keys from it.
    QCOMPARE(function.dataReads(), 1);
}

// Covers the two cases that must leave the record alone. The read counter shows that the location
// is looked up before the function is asked for its data.
void TestPluginsFramework::collectFunctionDataSkipsUnlistedLocationsAndMissingFunction()
{
    TablePlugin plugin;
    plugin.appendFunctionKeys(QStringLiteral("%-Form-QPushButton-确定"), {QStringLiteral("Missing")});
    TestFunctionWindow function(QStringLiteral("Feature"));

    PluginMessageCapture errors;
    // The table is looked up by exact text: a near miss reads nothing.
    TRVUserLogRecord unlisted = pluginRecord(QStringLiteral("%-Form-QPushButton-确定-x"));
    plugin.collectFunctionData(&function, unlisted);
    QVERIFY(unlisted.data.isEmpty());
    QCOMPARE(function.dataReads(), 0);

    // This location is listed and its key would be missing, but without a function object there
    // must be neither an empty placeholder nor an error line.
    TRVUserLogRecord listed = pluginRecord(QStringLiteral("%-Form-QPushButton-确定"));
    plugin.collectFunctionData(nullptr, listed);
    QVERIFY(listed.data.isEmpty());
    QVERIFY(errors.lines().isEmpty());
}

// Same copying rule as for function data, but the location is passed separately and the values go
// into a JSON object. The keys are registered under the bill prefix and read back under the
// resource prefix, so the test also covers widening through a real lookup.
void TestPluginsFramework::collectLogDataCopiesIntoJson()
{
    TablePlugin plugin;
    plugin.addLogKeys(bq + "-TRVBatchReplaceForm-PMXButton-替换", {QStringLiteral("ItemType"), QStringLiteral("Gone")});
    TestFunctionWindow function(QStringLiteral("BatchReplace"), QJsonObject{{"ItemType", 2}});

    PluginMessageCapture errors;
    QJsonObject json{{"actionName", "替换"}};
    plugin.collectLogData(&function, resSum + "-TRVBatchReplaceForm-PMXButton-替换", json);
    QCOMPARE(json, (QJsonObject{{"actionName", "替换"}, {"ItemType", 2}, {"Gone", ""}}));
    QCOMPARE(errors.lines().size(), 1);

    // One object serves both calls, so a write by either would show. The "%" form is not among the
    // three stored patterns, and the null function leaves nothing to read.
    QJsonObject untouched{{"actionName", "替换"}};
    plugin.collectLogData(&function, QStringLiteral("%-TRVBatchReplaceForm-PMXButton-替换"), untouched);
    plugin.collectLogData(nullptr, bq + "-TRVBatchReplaceForm-PMXButton-替换", untouched);
    QCOMPARE(untouched, (QJsonObject{{"actionName", "替换"}}));
}

// The registered keys must form an ordered subset of allKeys. Entries of allKeys may be absent
// from the registry, but a key unknown to the list or out of sequence fails.
void TestPluginsFramework::registryKeysFollowRegistrationOrder()
{
    const TRVFunctionDataPluginRegistry &registry = TRVFunctionDataPluginRegistry::instance();
    const QStringList keys = registry.keys();

    // Each key once, with a plugin, and in the order of the full table.
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
    // Starting at -1 makes the first search begin at index 0. Each later search begins just past
    // the previous hit, so a key that belongs earlier is not found, indexOf returns -1, and the
    // check against position fails.
    int position = -1;
    for (const QString &key : keys) {
        QVERIFY2(registry.plugin(key), qPrintable(key));
        const int next = allKeys.indexOf(key, position + 1);
        QVERIFY2(next > position, qPrintable(QStringLiteral("out of order or unknown: ") + key));
        position = next;
    }
    for (const char *key : {"Qtitan::RibbonBar", "Report", "ObjectFunctionNameIsNULL", "Job"})
        QVERIFY2(keys.contains(QString::fromUtf8(key)), key);

    // The index workspace class serves two keys with two instances.
    if (registry.plugin(QStringLiteral("TRVIndexWorkspaceFrame")))
        QVERIFY(registry.plugin(QStringLiteral("TRVIndexWorkspaceFrame"))
                != registry.plugin(QStringLiteral("TRVIndexInfoModuleFrame")));
    // Lookup is case-sensitive: "Job" is a key and "job" is not. Unknown and null names must yield
    // a null plugin, which callers have to test for.
    QVERIFY(!registry.plugin(QStringLiteral("job")));
    QVERIFY(!registry.plugin(QString()));
}

// In these rows the head is the text before the first bar and the container is the field between
// the first and second dash. "Report|ReportGroupFrame-Qtitan::RibbonBar-..." thus has head
// "Report" and container "Qtitan::RibbonBar".
void TestPluginsFramework::dispatch_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("functionName"); // no function object when null
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");

    // A null string means that no function object is passed. An empty but non-null name still
    // creates one, because dispatch() tests isNull() and not isEmpty().
    const QString none;
    const QString summaryDelete =
        QStringLiteral("Job|SummaryGroupFrame|SummaryModuleFrame|Master-PMXNavigatorSplitter-PMXBaseMenu-QAction-删除");
    // The container field is "PMXNavigatorSplitter", which is not a registry key, so the
    // "Location" entry can only come from the head's plugin.
    QTest::newRow("head only") << summaryDelete << none << summaryDelete << QJsonObject{{"Location", "右键"}};

    QTest::newRow("head, then container")
        << "Report|ReportGroupFrame-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-添加分期" << none
        << "%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-添加分期" << QJsonObject{{"implementStyle", "工具栏"}};

    // Two dashes in a row leave the container field empty. That selects the fallback plugin,
    // unlike a non-empty name that matches no key, which selects nothing.
    QTest::newRow("empty container runs the fallback")
        << bq + "--PMXBaseMenu-QAction-查询清单" << none << bq + "--PMXBaseMenu-QAction-查询清单"
        << QJsonObject{{"FunctionLocation", "分部分项"}, {"OperationLocation", "右键"}};
    QTest::newRow("fallback rewrites too")
        << "Job|X--PMXBaseMenu-QAction-新建变更" << none << "%-QAction-新建变更"
        << QJsonObject{{"记录新建入口", "鼠标右键新建"}};
    QTest::newRow("unknown container runs nothing")
        << "Job|X-SomeForm-PMXBaseMenu-QAction-新建变更" << none << "Job|X-SomeForm-PMXBaseMenu-QAction-新建变更"
        << QJsonObject{};

    // The "Job" head collapses the dialog's steps, so the ribbon plugin is
    // no longer the container and its fee-view key is not written.
    QTest::newRow("ribbon container without head rewrite")
        << bq + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-费用查看" << none
        << bq + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-费用查看" << QJsonObject{{"CurWin", "Job"}};
    QTest::newRow("head rewrite changes the container")
        << bq + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-费用查看-TRVUnPriceableResDlg-QPushButton-确定"
        << none << "%-TRVUnPriceableResDlg-QPushButton-确定" << QJsonObject{};

    // Neither "Report" nor "SomeForm" rewrites this location, so the change must come from the
    // plugin named by the function. The next two rows repeat the location without a usable
    // function and expect it untouched.
    QTest::newRow("function plugin runs")
        << "Report|ReportGroupFrame-SomeForm-TRVUnPriceableResDlg-QPushButton-确定" << "Job"
        << "%-TRVUnPriceableResDlg-QPushButton-确定" << QJsonObject{};
    QTest::newRow("no function object")
        << "Report|ReportGroupFrame-SomeForm-TRVUnPriceableResDlg-QPushButton-确定" << none
        << "Report|ReportGroupFrame-SomeForm-TRVUnPriceableResDlg-QPushButton-确定" << QJsonObject{};
    QTest::newRow("function name not a key")
        << "Report|ReportGroupFrame-SomeForm-TRVUnPriceableResDlg-QPushButton-确定" << "NoSuchFunction"
        << "Report|ReportGroupFrame-SomeForm-TRVUnPriceableResDlg-QPushButton-确定" << QJsonObject{};
    // The container's rewrite drops the dialog step before the function's
    // plugin sees the location.
    QTest::newRow("container before function")
        << "Report|ReportGroupFrame-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-转为结算计价-TRVUnPriceableResDlg-QPushButton-确定"
        << "Job" << "Report|%|Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-转为结算计价"
        << QJsonObject{{"implementStyle", "工具栏"}};

    QTest::newRow("no dash") << "Job|BQGroupFrame" << "Job" << "Job|BQGroupFrame" << QJsonObject{};
    QTest::newRow("only a bar") << "|" << "Job" << "|" << QJsonObject{};
    QTest::newRow("empty") << "" << "" << "" << QJsonObject{};
    QTest::newRow("only dashes") << "--" << none << "--" << QJsonObject{};
    // This is the result of the "head, then container" row fed in again. It must stay stable, with
    // no second "implementStyle" entry.
    QTest::newRow("already generalised")
        << "%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-添加分期" << none
        << "%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-添加分期" << QJsonObject{};
    // Extreme lengths must give the same outcome as short input: the long path collapses to "%" as
    // "Job|X" does above, and the run of dashes in the next row stays whole.
    QTest::newRow("very long frame path")
        << "Job|" + QString(100000, QLatin1Char('x')) + "--PMXBaseMenu-QAction-新建变更" << none
        << "%-QAction-新建变更" << QJsonObject{{"记录新建入口", "鼠标右键新建"}};
    QTest::newRow("very many dashes") << QString(100000, QLatin1Char('-')) << "Job"
                                      << QString(100000, QLatin1Char('-')) << QJsonObject{};
}

void TestPluginsFramework::dispatch()
{
    QFETCH(QString, location);
    QFETCH(QString, functionName);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);

    // The window is given a name but no data, so whatever appears in the record's data was written
    // by the plugins themselves.
    TestFunctionWindow function(functionName);
    QStringList errors;
    const TRVUserLogRecord record =
        dispatched(pluginRecord(location), functionName.isNull() ? nullptr : &function, &errors);

    // The dispatch itself leaves the raw copy.
    verifyRecord(record, expectedLocation, location, expectedData);
    QVERIFY(errors.isEmpty());
}

// A message box title that ends in "-" makes the title step repeatable, so
// a second run of the ribbon plugin would show as a doubled title.
void TestPluginsFramework::functionNamedLikeContainerRunsOnce()
{
    // The doubled dash before PMXMessageBox is the slot for the title. Filling it with "提示-" gives
    // "-提示--PMXMessageBox", which again contains a doubled dash, so a second run would give
    // "-提示-提示--PMXMessageBox".
    const QString location = bq
        + "-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-导出建设工程造价数据交换标准--PMXMessageBox-DialogEscClose";
    QWidget box;
    box.setWindowTitle(QStringLiteral("提示-"));
    // The function name equals the container field, so both steps resolve to the same plugin, and
    // dispatch must run it once.
    TestFunctionWindow function(QStringLiteral("Qtitan::RibbonBar"));

    TRVUserLogRecord record = pluginRecord(location, QJsonObject(), &box);
    TRVFunctionDataPluginRegistry::instance().dispatch(&function, record);
    QCOMPARE(record.location,
             bq + "-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-导出建设工程造价数据交换标准-提示--PMXMessageBox-DialogEscClose");
}

// Only the container and the function name are paired: the fallback reached
// as container and again as function plugin reads the grid twice.
void TestPluginsFramework::onlyContainerAndFunctionArePaired()
{
    const QString location = QStringLiteral("Job|OtherGroupFrame|OtherModuleFrame|Master--ZXRYNVTableView-edit");
    CountingGrid grid;
    // "费用类别" is the second caption, index 1 counting from zero, which matches the 1 in setCell and
    // in the control state "1-1-x". If these drift apart, the plugin no longer finds the cell.
    grid.setColumns({QStringLiteral("编码"), QStringLiteral("费用类别")});
    grid.setCell(1, 1, QStringLiteral("材料费"));

    TRVUserLogRecord alone = pluginRecord(location, QJsonObject(), &grid);
    alone.data.insert(QStringLiteral("fnControlState"), QStringLiteral("1-1-x"));
    TRVFunctionDataPluginRegistry::instance().dispatch(nullptr, alone);
    QCOMPARE(grid.lookups, 1);
    QCOMPARE(alone.data.value(QStringLiteral("UserLogGrossTypeDesc")).toString(), QStringLiteral("材料费"));

    TestFunctionWindow function(QStringLiteral("ObjectFunctionNameIsNULL"));
    // A fresh record on the same grid: the counter goes from 1 to 3, two more lookups. The
    // container field is empty while the function carries the fallback's key, so the names differ
    // and both steps run; the second writes the same value, leaving the data equal.
    TRVUserLogRecord twice = pluginRecord(location, QJsonObject(), &grid);
    twice.data.insert(QStringLiteral("fnControlState"), QStringLiteral("1-1-x"));
    TRVFunctionDataPluginRegistry::instance().dispatch(&function, twice);
    QCOMPARE(grid.lookups, 3);
    QCOMPARE(twice.data, alone.data);
}

// The ribbon plugin generalises the new-period command; the period plugin's
// function keys are listed under that generalised location.
void TestPluginsFramework::functionDataUsesFinalLocation()
{
    if (!TRVFunctionDataPluginRegistry::instance().plugin(QStringLiteral("NewPeriod")))
        QSKIP("the new-period plugin is not registered yet");

    TestFunctionWindow function(QStringLiteral("NewPeriod"),
                                QJsonObject{{"期数", 2}, {"施工开始时间", "2024-01-01"}, {"施工结束时间", "2024-02-01"}});
    // The record starts with the full frame path, while the keys are listed under the "%" form.
    // Function keys are matched by exact text, so collecting them before the container's rewrite
    // would find nothing.
    TRVUserLogRecord record = pluginRecord(
        "HZN_JobWorkSpace|HZNBQGroupFrame-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-添加分期-HZNNewPeriodDialog-QPushButton-确定");
    TRVFunctionDataPluginRegistry::instance().dispatch(&function, record);

    QCOMPARE(record.location,
             QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-添加分期-HZNNewPeriodDialog-QPushButton-确定"));
    QCOMPARE(record.data.value(QStringLiteral("期数")).toInt(), 2);
    QCOMPARE(record.data.value(QStringLiteral("施工开始时间")).toString(), QStringLiteral("2024-01-01"));
    QCOMPARE(record.data.value(QStringLiteral("施工结束时间")).toString(), QStringLiteral("2024-02-01"));
}

void TestPluginsFramework::dispatchToleratesNullWidget()
{
    // Every plugin of this suite that reads the widget tree, with the widget gone.
    const QStringList locations = {
        QStringLiteral("Job|OtherGroupFrame|OtherModuleFrame|Master--ZXRYNVTableView-edit"),
        bq + "-Qtitan::RibbonBar-PMXBaseMenu-QAction-工程量批量输入-TRVSetQuantityForm-QPushButton-确定",
        "%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-更新招标书-TRVUpdateOwnerEbiddingForm-QToolButton-QAction-",
        bq + "-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-导出建设工程造价数据交换标准--PMXMessageBox-DialogEscClose",
    };
    for (const QString &location : locations) {
        TRVUserLogRecord record;
        {
            // The widget dies at the end of this block while the record lives on, so the record's
            // guarded pointer has to become null by itself. A raw pointer would be left dangling
            // here.
            QWidget gone;
            record = pluginRecord(location, QJsonObject(), &gone);
        }
        QVERIFY(record.widget.isNull());
        // A control state is supplied so that plugins which need one are not stopped by its
        // absence. After dispatch it must still be the only entry, with no half-filled values from
        // the missing widget.
        record.data.insert(QStringLiteral("fnControlState"), QStringLiteral("1-2-3"));
        TRVFunctionDataPluginRegistry::instance().dispatch(nullptr, record);
        QCOMPARE(record.data, (QJsonObject{{"fnControlState", "1-2-3"}}));
    }
}

void TestPluginsFramework::logDataDispatchWithoutPluginLeavesJson()
{
    const QJsonObject original{{"actionName", "替换"}};
    QJsonObject json = original;
    // The same object goes through both calls, with no function and then with an unknown one, so
    // one comparison at the end covers both. An unknown function must not even be asked for its
    // data.
    TRVFunctionDataPluginRegistry::instance().dispatchLogData(nullptr, bq + "-X", json);
    TestFunctionWindow unknown(QStringLiteral("NoSuchFunction"));
    TRVFunctionDataPluginRegistry::instance().dispatchLogData(&unknown, bq + "-X", json);
    QCOMPARE(json, original);
    QCOMPARE(unknown.dataReads(), 0);
}

// Supplies main() with the application object that the QWidget-based tests need. The moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(TestPluginsFramework)
#include "tst_plugins_framework.moc"
