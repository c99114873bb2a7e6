// The registry as a whole: which keys exist, in which order, and which
// plugin class serves each of them.

#include "TRVFunctionDataPluginRegistry.h"

#include "HZNSettlementPlugins.h"
#include "TRVAddiCostPlugins.h"
#include "TRVBQEditPlugins.h"
#include "TRVBQSummaryViewPlugins.h"
#include "TRVBidCheckProjectPlugins.h"
#include "TRVCostAdjustLockPlugins.h"
#include "TRVFallbackAndHeadPlugins.h"
#include "TRVImportReusePlugins.h"
#include "TRVIndexCostAnalysisPlugins.h"
#include "TRVRateDetailPlugins.h"
#include "TRVReportPlugins.h"
#include "TRVResourceMaterialPlugins.h"
#include "TRVReuseHistoricalDataFunctionPlugin.h"
#include "TRVRibbonBarDataFunctionPlugin.h"
#include "TRVStandardBQExchangePlugins.h"
#include "WYTContractPlugins.h"

#include <QSet>
#include <QtTest>

#include <set>
#include <typeindex>
#include <typeinfo>

namespace {

// One expected registration. The table made of these is the reference for both the order test and
// the class test, so a new plugin needs a row at the position where it is registered, and the
// literal counts in the tests below have to be raised with it.
struct Row
{
    const char *key;
    // A pointer, because std::type_info cannot be copied. The object that typeid refers to lives
    // until the program ends, so the pointer stays valid for the whole run.
    const std::type_info *type;
    // Repeats the class as text for the failure message, since the string from type_info::name()
    // differs between compilers and may be mangled. It is not compared with anything, so a wrong
    // name here would only mislead the reader of a failed test.
    const char *className;
};

// Every key with the class that serves it, in the order of registration.
const Row rows[] = {
    {"TRVReuseHistoricalDataForm", &typeid(TRVReuseHistoricalDataFunctionPlugin), "TRVReuseHistoricalDataFunctionPlugin"},
    {"TRVAutoReuseDataForm", &typeid(TRVAutoReuseDataFunctionPlugin), "TRVAutoReuseDataFunctionPlugin"},
    {"TRVExtractAlreadyDataForm", &typeid(TRVExtractAlreadyDataFunctionPlugin), "TRVExtractAlreadyDataFunctionPlugin"},
    {"StandardBQData", &typeid(TRVStandardBQDataFunctionPlugin), "TRVStandardBQDataFunctionPlugin"},
    {"TRVStandardBQNewGuideForm", &typeid(TRVStandardBQNewGuideFormDataFunctionPlugin), "TRVStandardBQNewGuideFormDataFunctionPlugin"},
    {"TRVStandardBQExtractForm", &typeid(TRVStandardBQExtractFormDataFunctionPlugin), "TRVStandardBQExtractFormDataFunctionPlugin"},
    {"TRVNewProjWizardFrame", &typeid(TRVNewProjWizardDataFunctionPlugin), "TRVNewProjWizardDataFunctionPlugin"},
    {"OtherDayWorkGrossRateFiles", &typeid(TRVDayWorkGrossRateFilesDataFunctionPlguin), "TRVDayWorkGrossRateFilesDataFunctionPlguin"},
    {"Qtitan::RibbonBar", &typeid(TRVRibbonBarDataFunctionPlugin), "TRVRibbonBarDataFunctionPlugin"},
    {"BatchReplace", &typeid(TRVBatchReplaceFunctionPlugin), "TRVBatchReplaceFunctionPlugin"},
    {"ImportTRVFile", &typeid(TRVImportTRVFileFunctionPlugin), "TRVImportTRVFileFunctionPlugin"},
    {"NormItemLink", &typeid(TRVNormLinkFunctionPlugin), "TRVNormLinkFunctionPlugin"},
    {"ReportGroupFrame", &typeid(TRVReportFunctionPlugin), "TRVReportFunctionPlugin"},
    {"Report", &typeid(TRVHeadReportFunctionPlugin), "TRVHeadReportFunctionPlugin"},
    {"AccordanceCheckOptions", &typeid(TRVAccordanceCheckFunctionPlugin), "TRVAccordanceCheckFunctionPlugin"},
    {"ReverseAdjustCostForm", &typeid(TRVReverseAdjustCostFunctionPlguin), "TRVReverseAdjustCostFunctionPlguin"},
    {"FactorAdjustCostForm", &typeid(TRVFactorAdjustCostFunctionPlguin), "TRVFactorAdjustCostFunctionPlguin"},
    {"GlobalLockResItemForm", &typeid(TRVGlobalLockResItemFunctionPlguin), "TRVGlobalLockResItemFunctionPlguin"},
    {"TRVCostRatiosGridFrame", &typeid(TRVCostRatiosGridFrameFunctionPlugin), "TRVCostRatiosGridFrameFunctionPlugin"},
    {"TRVResourceFinderForm", &typeid(TRVResourceFinderFormDataFunctionPlguin), "TRVResourceFinderFormDataFunctionPlguin"},
    {"TRVAdjustBQRateForm", &typeid(TRVAdjustBQRateFormDataFunctionPlguin), "TRVAdjustBQRateFormDataFunctionPlguin"},
    {"TRVAddiCostGlobalSettingForm", &typeid(TRVAddiCostGlobalSettingFunctionPlguin), "TRVAddiCostGlobalSettingFunctionPlguin"},
    {"TRVAddiCostAdvancedSettingForm", &typeid(TRVAddiCostAdvancedSettingFunctionPlguin), "TRVAddiCostAdvancedSettingFunctionPlguin"},
    {"TRVAddiCostRuleFrame", &typeid(TRVAddiCostRuleFunctionPlguin), "TRVAddiCostRuleFunctionPlguin"},
    {"TRVAddiCostLocationSettingForm", &typeid(TRVAddiCostLocationSettingFunctionPlguin), "TRVAddiCostLocationSettingFunctionPlguin"},
    {"TRVNewCustomAddiCostRuleForm", &typeid(TRVNewCustomAddiCostRuleFunctionPlguin), "TRVNewCustomAddiCostRuleFunctionPlguin"},
    {"TRVQueryAddiCostNeedCreateBQItemForm", &typeid(TRVQueryAddiCostNeedCreateBQItemFunctionPlguin), "TRVQueryAddiCostNeedCreateBQItemFunctionPlguin"},
    {"c_sTRVViewRateDetailGridFrame", &typeid(TRVViewRateDetailGridFrameDataFunctionPlguin), "TRVViewRateDetailGridFrameDataFunctionPlguin"},
    {"TRVRateDetailModifyConfirmForm", &typeid(TRVRateDetailModifyConfirmFormDataFunctionPlguin), "TRVRateDetailModifyConfirmFormDataFunctionPlguin"},
    {"TRVManageGrossRateTempletForm", &typeid(TRVManageRateDetailGridFrameDataFunctionPlguin), "TRVManageRateDetailGridFrameDataFunctionPlguin"},
    {"ObjectFunctionNameIsNULL", &typeid(TRVObjectFunctionNameIsNULLDataFunctionPlugin), "TRVObjectFunctionNameIsNULLDataFunctionPlugin"},
    {"ImportExcel", &typeid(TRVImportExcelFunctionPlugin), "TRVImportExcelFunctionPlugin"},
    {"SelectFromResSummary", &typeid(TRVSelectFromResSummaryFunctionPlugin), "TRVSelectFromResSummaryFunctionPlugin"},
    {"ProvisionalMateria", &typeid(TRVProvisionalMaterialFunctionPlugin), "TRVProvisionalMaterialFunctionPlugin"},
    {"TRVSpecAndWorkScopeFrame", &typeid(TRVSpecAndWorkScopeFrameFunctionPlugin), "TRVSpecAndWorkScopeFrameFunctionPlugin"},
    {"TRVOverHighGridFrame", &typeid(TRVOverHighGridFrameDataFunctionPlguin), "TRVOverHighGridFrameDataFunctionPlguin"},
    {"TRVResBatchConvForm", &typeid(TRVResBatchConvDataFunctionPlguin), "TRVResBatchConvDataFunctionPlguin"},
    {"Job", &typeid(TRVHeadJobDataFunctionPlugin), "TRVHeadJobDataFunctionPlugin"},
    {"StandardXMLMOHURD", &typeid(TRVStandardXMLMOHURDDataFunctionPlugin), "TRVStandardXMLMOHURDDataFunctionPlugin"},
    {"TRVIndexWorkspaceFrame", &typeid(TRVIndexWorkspaceFunctionPlguin), "TRVIndexWorkspaceFunctionPlguin"},
    {"TRVIndexInfoModuleFrame", &typeid(TRVIndexWorkspaceFunctionPlguin), "TRVIndexWorkspaceFunctionPlguin"},
    {"EBiddingExport", &typeid(TRVEBiddingExportFunctionPlugin), "TRVEBiddingExportFunctionPlugin"},
    {"UpdateOwnerEbidding", &typeid(TRVUpdateOwnerEbiddingDataFunctionPlugin), "TRVUpdateOwnerEbiddingDataFunctionPlugin"},
    {"EvaluationBQ", &typeid(TRVGuiZhouEvaluationBQDataFunctionPlugin), "TRVGuiZhouEvaluationBQDataFunctionPlugin"},
    {"BatchModifyBidStructureName", &typeid(TRVBatchModifyBidStructureNameFunctionPlugin), "TRVBatchModifyBidStructureNameFunctionPlugin"},
    {"BidMaterialForEvaluation", &typeid(TRVBidMaterialForEvaluationDataFunctionPlugin), "TRVBidMaterialForEvaluationDataFunctionPlugin"},
    {"TRVKMVUpdateQty", &typeid(TRVKMVUpdateQtyFunctionPlugin), "TRVKMVUpdateQtyFunctionPlugin"},
    {"BidOwnerXmlAccordanceCheck", &typeid(TRVBidOwnerXmlAccordanceCheckFunctionPlugin), "TRVBidOwnerXmlAccordanceCheckFunctionPlugin"},
    {"TRVNewExtraExpenseForm", &typeid(TRVNewExtraExpenseFormDataFunctionPlguin), "TRVNewExtraExpenseFormDataFunctionPlguin"},
    {"TRVSummaryGroupFrame", &typeid(TRVSummaryGroupFrameDataFunctionPlguin), "TRVSummaryGroupFrameDataFunctionPlguin"},
    {"ForceResItemBudgetRate", &typeid(TRVForceResItemBudgetRatePlugin), "TRVForceResItemBudgetRatePlugin"},
    {"NewNormItem", &typeid(TRVNewNormItemFunctionPlugin), "TRVNewNormItemFunctionPlugin"},
    {"RNFECloudReportManagerFrame", &typeid(RNFECloudReportFunctionPlugin), "RNFECloudReportFunctionPlugin"},
    {"TRVColorCfgForm", &typeid(TRVColorCfgFormDataFunctionPlguin), "TRVColorCfgFormDataFunctionPlguin"},
    {"TRVGetBackHistoryProjectFileForm", &typeid(TRVGetBackHistoryProjectFileFormDataFunctionPlguin), "TRVGetBackHistoryProjectFileFormDataFunctionPlguin"},
    {"TRVBidProjectInfo", &typeid(TRVBidProjectInfoFunctionPlugin), "TRVBidProjectInfoFunctionPlugin"},
    {"TRVCostAnalysisGridFrame", &typeid(TRVCostAnalysisGridFrameFunctionPlugin), "TRVCostAnalysisGridFrameFunctionPlugin"},
    {"TRVBatchRemoveBlankItemForm", &typeid(TRVBatchRemoveBlankItemFunctionPlugin), "TRVBatchRemoveBlankItemFunctionPlugin"},
    {"TRVBatchRemoveNormItemFrame", &typeid(TRVBatchRemoveNormItemFunctionPlugin), "TRVBatchRemoveNormItemFunctionPlugin"},
    {"WYTBidHTNResSumModuleFrame", &typeid(WYTBidHTNResSumModuleFrameFunctionPlugin), "WYTBidHTNResSumModuleFrameFunctionPlugin"},
    {"WYTPrjOwnerForm", &typeid(WYTPrjOwnerFormFunctionPlugin), "WYTPrjOwnerFormFunctionPlugin"},
    {"WYTHTWReuseHistoricalDataForm", &typeid(WYTHTWReuseHistoricalDataFunctionPlugin), "WYTHTWReuseHistoricalDataFunctionPlugin"},
    {"WYTHTWRelationContractDataForm", &typeid(WYTHTWRelationContractDataFunctionPlugin), "WYTHTWRelationContractDataFunctionPlugin"},
    {"WYTHTWShowContractDataForm", &typeid(WYTHTWShowContractDataFunctionPlugin), "WYTHTWShowContractDataFunctionPlugin"},
    {"WYTHTWBQGridFrame", &typeid(WYTHTWBQGridFunctionPlugin), "WYTHTWBQGridFunctionPlugin"},
    {"WYTHTNBQGridFrame", &typeid(WYTHTNBQGridFunctionPlugin), "WYTHTNBQGridFunctionPlugin"},
    {"TRVBaseBQGridFrame", &typeid(TRVBaseBQGridFunctionPlugin), "TRVBaseBQGridFunctionPlugin"},
    {"WYTHTWMeasureGridFrame", &typeid(WYTHTWMeasureGridFunctionPlugin), "WYTHTWMeasureGridFunctionPlugin"},
    {"WYTHTWAdjustBaseFrame", &typeid(WYTHTWAdjustBaseFramePlugin), "WYTHTWAdjustBaseFramePlugin"},
    {"WYTHTWRiskScopeFrame", &typeid(WYTHTWRiskScopeFramePlugin), "WYTHTWRiskScopeFramePlugin"},
    {"NewPeriod", &typeid(HZNNewPeriodPlugin), "HZNNewPeriodPlugin"},
    {"ImportHZNFile", &typeid(HZNImportTRVFileFunctionPlugin), "HZNImportTRVFileFunctionPlugin"},
    {"HZNBQGridFrame", &typeid(HZNBQGridFunctionPlugin), "HZNBQGridFunctionPlugin"},
    {"HZNResSumGridFrame", &typeid(HZNResSumGridFunctionPlugin), "HZNResSumGridFunctionPlugin"},
    {"HZNMeasureGridFrame", &typeid(HZNMeasureFunctionPlugin), "HZNMeasureFunctionPlugin"},
    {"HZNJsonParserGridFrame", &typeid(HZNJsonParserGridFunctionPlugin), "HZNJsonParserGridFunctionPlugin"},
    {"WYTJsonParserGridFrame", &typeid(WYTJsonParserGridFunctionPlugin), "WYTJsonParserGridFunctionPlugin"},
};

// Derived from the table, so the data rows below cover a new entry without further change. The
// cast to int matches the loop counter and the literal it is compared with.
const int rowCount = int(sizeof(rows) / sizeof(rows[0]));

} // namespace

// The slots ask for the registry through instance() and only read from it. They can therefore run
// singly or in any order, which would no longer hold if one of them registered or removed a
// plugin.
class TestPluginRegistry : public QObject
{
    Q_OBJECT

private slots:
    void keysInRegistrationOrder();
    void pluginClassOfEachKey_data();
    void pluginClassOfEachKey();
    void instancesAndClasses();
    void unknownKeys();
};

// Compares two whole lists, so a missing key, an extra key and two swapped keys all fail, even
// when every plugin can still be looked up.
void TestPluginRegistry::keysInRegistrationOrder()
{
    QStringList expected;
    // The expected list keeps the order of the table. ReportGroupFrame, for example, is appended
    // as the 13th entry and must come 13th from the registry too.
    for (const Row &row : rows)
        expected.append(QString::fromUtf8(row.key));
    // The literal guards the table itself. If a key vanished from both the registry and the table,
    // the list comparison would still pass, but this count would drop to 76 and fail.
    QCOMPARE(rowCount, 77);
    QCOMPARE(TRVFunctionDataPluginRegistry::instance().keys(), expected);
}

// Turns each table entry into a test row of its own, so one wrong class is reported under its key
// and the remaining keys are still checked.
void TestPluginRegistry::pluginClassOfEachKey_data()
{
    // The column carries the index and not the Row itself, because int is already known to Qt's
    // meta-type system while Row would have to be declared to it first.
    QTest::addColumn<int>("row");
    // The index stays zero-based while the row name counts from one: i = 12 gives "13
    // ReportGroupFrame". The number in a failed row is thus the position in the order of
    // registration, and the key after it keeps the name readable.
    for (int i = 0; i < rowCount; ++i)
        QTest::addRow("%d %s", i + 1, rows[i].key) << i;
}

// Looks the key up as text, as a caller would, and then compares the dynamic type of the object
// found with the type in the table.
void TestPluginRegistry::pluginClassOfEachKey()
{
    QFETCH(int, row);
    TRVBaseFunctionDataPlugin *plugin =
        TRVFunctionDataPluginRegistry::instance().plugin(QString::fromUtf8(rows[row].key));
    // Must come before the typeid below: applied to a dereferenced null pointer of a polymorphic
    // class, typeid throws std::bad_typeid. QVERIFY leaves the function at once, so a missing key
    // is reported as a plain failure.
    QVERIFY(plugin);
    // The exact class, not merely one derived from it.
    QVERIFY2(typeid(*plugin) == *rows[row].type, rows[row].className);
}

// Counts objects and classes separately over all keys. The two totals differ by one, and the
// second half of the test shows which class accounts for that difference.
void TestPluginRegistry::instancesAndClasses()
{
    // A const reference is enough here, since listing the keys and looking up a plugin do not need
    // a modifiable registry.
    const TRVFunctionDataPluginRegistry &registry = TRVFunctionDataPluginRegistry::instance();
    // Holds addresses, so a plugin found under two keys is counted once. The test deletes none of
    // these objects.
    QSet<TRVBaseFunctionDataPlugin *> instances;
    // std::type_index wraps a type_info reference in a value that can be copied and ordered, which
    // std::set needs from its elements.
    std::set<std::type_index> classes;
    for (const QString &key : registry.keys()) {
        TRVBaseFunctionDataPlugin *plugin = registry.plugin(key);
        QVERIFY(plugin);
        instances.insert(plugin);
        // Dereferencing matters: typeid(*plugin) gives the class of the object, while
        // typeid(plugin) would give the same pointer type for every key and leave a single entry
        // in the set.
        classes.insert(std::type_index(typeid(*plugin)));
    }
    // As many objects as keys. If two keys shared one object, the set would hold 76 addresses and
    // this would fail.
    QCOMPARE(instances.size(), 77);
    // TRVIndexWorkspaceFunctionPlguin stands in the 40th and the 41st row of the table, so 77 keys
    // lead to 77 - 1 = 76 classes. Another class used under a second key would lower this number
    // again.
    QCOMPARE(int(classes.size()), 76);

    // The one class under two keys has an instance per key.
    TRVBaseFunctionDataPlugin *workspace = registry.plugin(QStringLiteral("TRVIndexWorkspaceFrame"));
    TRVBaseFunctionDataPlugin *indexInfo = registry.plugin(QStringLiteral("TRVIndexInfoModuleFrame"));
    // Checks both pointers before the lines below dereference them.
    QVERIFY(workspace && indexInfo);
    // Neither count above says which keys are involved; this ties the separate instances to these
    // two keys.
    QVERIFY(workspace != indexInfo);
    QVERIFY(typeid(*workspace) == typeid(TRVIndexWorkspaceFunctionPlguin));
    QVERIFY(typeid(*indexInfo) == typeid(TRVIndexWorkspaceFunctionPlguin));
}

// Lookups that must find nothing. The expected answer is a null pointer, which callers have to
// check before they use the result.
void TestPluginRegistry::unknownKeys()
{
    // The near misses differ from real keys in one detail each: the table has "ProvisionalMateria"
    // without the final l, "Job" with a capital J, and "Job" without a trailing space. Correcting
    // the spelling of the registered key would make the first of them fail. The null string and
    // "%" are no keys either.
    TRVFunctionDataPluginRegistry &registry = TRVFunctionDataPluginRegistry::instance();
    // Exact, case-sensitive keys; the key table's own spelling counts.
    for (const QString &key : {QStringLiteral("ProvisionalMaterial"), QStringLiteral("job"), QStringLiteral("Job "),
                               QString(), QStringLiteral("%")})
        QVERIFY2(!registry.plugin(key), qPrintable(key));
    // A lookup adds nothing.
    QCOMPARE(registry.keys().size(), 77);
}

// The test class is defined in this .cpp file, so the moc output included below must follow its
// definition.
QTEST_MAIN(TestPluginRegistry)
#include "tst_plugins_registry.moc"
