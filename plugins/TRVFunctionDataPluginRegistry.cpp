/*
 * Builds one plugin object for each registry row and passes user actions through the plugins that
 * match them. Heads, container classes and function names share a single key space, so the same
 * lookup serves all three. dispatch works in stages on one record: the head plugin may rewrite the
 * location, the container is then read from the result, and the function's plugin comes last and
 * adds its function data. dispatchLogData is a separate entry that works on the assembled JSON and
 * asks the function's plugin only. The registry owns the plugins and does not change after
 * construction.
 */
#include "TRVFunctionDataPluginRegistry.h"

#include "ITRVUserLogFunction.h"
#include "TRVBaseFunctionDataPlugin.h"
#include "TRVUserLogLogging.h"

// Plugin families. Each family adds its include here and its rows below.
#include "TRVFallbackAndHeadPlugins.h"
#include "TRVAddiCostPlugins.h"
#include "TRVBQEditPlugins.h"
#include "TRVBidCheckProjectPlugins.h"
#include "TRVImportReusePlugins.h"
#include "TRVIndexCostAnalysisPlugins.h"
#include "TRVRibbonBarDataFunctionPlugin.h"
#include "TRVReportPlugins.h"
#include "TRVCostAdjustLockPlugins.h"
#include "TRVResourceMaterialPlugins.h"
#include "TRVBQSummaryViewPlugins.h"
#include "TRVStandardBQExchangePlugins.h"
#include "TRVRateDetailPlugins.h"
#include "TRVReuseHistoricalDataFunctionPlugin.h"
#include "HZNSettlementPlugins.h"
#include "WYTContractPlugins.h"

namespace {

// A row holds a creator and not an object, so the constant table itself creates no plugins; they
// come into being when the registry is constructed.
struct RegistryRow
{
    // UTF-8 text; a null key marks the end of the table.
    const char *key;
    TRVBaseFunctionDataPlugin *(*create)();
};

// Gives every plugin class a creator with the same signature, which the table can store as a plain
// function pointer. Each call makes a new object that the registry then owns. A class listed under
// two keys, such as TRVIndexWorkspaceFunctionPlguin, therefore exists twice, and no pointer is
// held by two keys and deleted twice.
template <class Plugin>
TRVBaseFunctionDataPlugin *createPlugin()
{
    return new Plugin;
}

// The registry, in registration order: key, plugin class.
const RegistryRow registryRows[] = {
    {"TRVReuseHistoricalDataForm", createPlugin<TRVReuseHistoricalDataFunctionPlugin>},
    {"TRVAutoReuseDataForm", createPlugin<TRVAutoReuseDataFunctionPlugin>},
    {"TRVExtractAlreadyDataForm", createPlugin<TRVExtractAlreadyDataFunctionPlugin>},
    {"StandardBQData", createPlugin<TRVStandardBQDataFunctionPlugin>},
    {"TRVStandardBQNewGuideForm", createPlugin<TRVStandardBQNewGuideFormDataFunctionPlugin>},
    {"TRVStandardBQExtractForm", createPlugin<TRVStandardBQExtractFormDataFunctionPlugin>},
    {"TRVNewProjWizardFrame", createPlugin<TRVNewProjWizardDataFunctionPlugin>},
    {"OtherDayWorkGrossRateFiles", createPlugin<TRVDayWorkGrossRateFilesDataFunctionPlguin>},
    {"Qtitan::RibbonBar", createPlugin<TRVRibbonBarDataFunctionPlugin>},
    {"BatchReplace", createPlugin<TRVBatchReplaceFunctionPlugin>},
    {"ImportTRVFile", createPlugin<TRVImportTRVFileFunctionPlugin>},
    {"NormItemLink", createPlugin<TRVNormLinkFunctionPlugin>},
    {"ReportGroupFrame", createPlugin<TRVReportFunctionPlugin>},
    {"Report", createPlugin<TRVHeadReportFunctionPlugin>},
    {"AccordanceCheckOptions", createPlugin<TRVAccordanceCheckFunctionPlugin>},
    {"ReverseAdjustCostForm", createPlugin<TRVReverseAdjustCostFunctionPlguin>},
    {"FactorAdjustCostForm", createPlugin<TRVFactorAdjustCostFunctionPlguin>},
    {"GlobalLockResItemForm", createPlugin<TRVGlobalLockResItemFunctionPlguin>},
    {"TRVCostRatiosGridFrame", createPlugin<TRVCostRatiosGridFrameFunctionPlugin>},
    {"TRVResourceFinderForm", createPlugin<TRVResourceFinderFormDataFunctionPlguin>},
    {"TRVAdjustBQRateForm", createPlugin<TRVAdjustBQRateFormDataFunctionPlguin>},
    {"TRVAddiCostGlobalSettingForm", createPlugin<TRVAddiCostGlobalSettingFunctionPlguin>},
    {"TRVAddiCostAdvancedSettingForm", createPlugin<TRVAddiCostAdvancedSettingFunctionPlguin>},
    {"TRVAddiCostRuleFrame", createPlugin<TRVAddiCostRuleFunctionPlguin>},
    {"TRVAddiCostLocationSettingForm", createPlugin<TRVAddiCostLocationSettingFunctionPlguin>},
    {"TRVNewCustomAddiCostRuleForm", createPlugin<TRVNewCustomAddiCostRuleFunctionPlguin>},
    {"TRVQueryAddiCostNeedCreateBQItemForm", createPlugin<TRVQueryAddiCostNeedCreateBQItemFunctionPlguin>},
    {"c_sTRVViewRateDetailGridFrame", createPlugin<TRVViewRateDetailGridFrameDataFunctionPlguin>},
    {"TRVRateDetailModifyConfirmForm", createPlugin<TRVRateDetailModifyConfirmFormDataFunctionPlguin>},
    {"TRVManageGrossRateTempletForm", createPlugin<TRVManageRateDetailGridFrameDataFunctionPlguin>},
    {"ObjectFunctionNameIsNULL", createPlugin<TRVObjectFunctionNameIsNULLDataFunctionPlugin>},
    {"ImportExcel", createPlugin<TRVImportExcelFunctionPlugin>},
    {"SelectFromResSummary", createPlugin<TRVSelectFromResSummaryFunctionPlugin>},
    {"ProvisionalMateria", createPlugin<TRVProvisionalMaterialFunctionPlugin>},
    {"TRVSpecAndWorkScopeFrame", createPlugin<TRVSpecAndWorkScopeFrameFunctionPlugin>},
    {"TRVOverHighGridFrame", createPlugin<TRVOverHighGridFrameDataFunctionPlguin>},
    {"TRVResBatchConvForm", createPlugin<TRVResBatchConvDataFunctionPlguin>},
    {"Job", createPlugin<TRVHeadJobDataFunctionPlugin>},
    {"StandardXMLMOHURD", createPlugin<TRVStandardXMLMOHURDDataFunctionPlugin>},
    {"TRVIndexWorkspaceFrame", createPlugin<TRVIndexWorkspaceFunctionPlguin>},
    {"TRVIndexInfoModuleFrame", createPlugin<TRVIndexWorkspaceFunctionPlguin>},
    {"EBiddingExport", createPlugin<TRVEBiddingExportFunctionPlugin>},
    {"UpdateOwnerEbidding", createPlugin<TRVUpdateOwnerEbiddingDataFunctionPlugin>},
    {"EvaluationBQ", createPlugin<TRVGuiZhouEvaluationBQDataFunctionPlugin>},
    {"BatchModifyBidStructureName", createPlugin<TRVBatchModifyBidStructureNameFunctionPlugin>},
    {"BidMaterialForEvaluation", createPlugin<TRVBidMaterialForEvaluationDataFunctionPlugin>},
    {"TRVKMVUpdateQty", createPlugin<TRVKMVUpdateQtyFunctionPlugin>},
    {"BidOwnerXmlAccordanceCheck", createPlugin<TRVBidOwnerXmlAccordanceCheckFunctionPlugin>},
    {"TRVNewExtraExpenseForm", createPlugin<TRVNewExtraExpenseFormDataFunctionPlguin>},
    {"TRVSummaryGroupFrame", createPlugin<TRVSummaryGroupFrameDataFunctionPlguin>},
    {"ForceResItemBudgetRate", createPlugin<TRVForceResItemBudgetRatePlugin>},
    {"NewNormItem", createPlugin<TRVNewNormItemFunctionPlugin>},
    {"RNFECloudReportManagerFrame", createPlugin<RNFECloudReportFunctionPlugin>},
    {"TRVColorCfgForm", createPlugin<TRVColorCfgFormDataFunctionPlguin>},
    {"TRVGetBackHistoryProjectFileForm", createPlugin<TRVGetBackHistoryProjectFileFormDataFunctionPlguin>},
    {"TRVBidProjectInfo", createPlugin<TRVBidProjectInfoFunctionPlugin>},
    {"TRVCostAnalysisGridFrame", createPlugin<TRVCostAnalysisGridFrameFunctionPlugin>},
    {"TRVBatchRemoveBlankItemForm", createPlugin<TRVBatchRemoveBlankItemFunctionPlugin>},
    {"TRVBatchRemoveNormItemFrame", createPlugin<TRVBatchRemoveNormItemFunctionPlugin>},
    {"WYTBidHTNResSumModuleFrame", createPlugin<WYTBidHTNResSumModuleFrameFunctionPlugin>},
    {"WYTPrjOwnerForm", createPlugin<WYTPrjOwnerFormFunctionPlugin>},
    {"WYTHTWReuseHistoricalDataForm", createPlugin<WYTHTWReuseHistoricalDataFunctionPlugin>},
    {"WYTHTWRelationContractDataForm", createPlugin<WYTHTWRelationContractDataFunctionPlugin>},
    {"WYTHTWShowContractDataForm", createPlugin<WYTHTWShowContractDataFunctionPlugin>},
    {"WYTHTWBQGridFrame", createPlugin<WYTHTWBQGridFunctionPlugin>},
    {"WYTHTNBQGridFrame", createPlugin<WYTHTNBQGridFunctionPlugin>},
    {"TRVBaseBQGridFrame", createPlugin<TRVBaseBQGridFunctionPlugin>},
    {"WYTHTWMeasureGridFrame", createPlugin<WYTHTWMeasureGridFunctionPlugin>},
    {"WYTHTWAdjustBaseFrame", createPlugin<WYTHTWAdjustBaseFramePlugin>},
    {"WYTHTWRiskScopeFrame", createPlugin<WYTHTWRiskScopeFramePlugin>},
    {"NewPeriod", createPlugin<HZNNewPeriodPlugin>},
    {"ImportHZNFile", createPlugin<HZNImportTRVFileFunctionPlugin>},
    {"HZNBQGridFrame", createPlugin<HZNBQGridFunctionPlugin>},
    {"HZNResSumGridFrame", createPlugin<HZNResSumGridFunctionPlugin>},
    {"HZNMeasureGridFrame", createPlugin<HZNMeasureFunctionPlugin>},
    {"HZNJsonParserGridFrame", createPlugin<HZNJsonParserGridFunctionPlugin>},
    {"WYTJsonParserGridFrame", createPlugin<WYTJsonParserGridFunctionPlugin>},
    {nullptr, nullptr},
};

} // namespace

// The first call constructs the registry with all its plugins; later calls return the same object.
TRVFunctionDataPluginRegistry &TRVFunctionDataPluginRegistry::instance()
{
    // Deliberately never destroyed: plugins may be reached until the process ends.
    static TRVFunctionDataPluginRegistry *registry = new TRVFunctionDataPluginRegistry;
    return *registry;
}

TRVFunctionDataPluginRegistry::TRVFunctionDataPluginRegistry()
{
    for (const RegistryRow &row : registryRows) {
        // Rows placed after the null row would not be registered.
        if (!row.key)
            break;
        const QString key = QString::fromUtf8(row.key);
        // A repeated key replaces the earlier plugin; delete that one rather
        // than leaking it, and keep the key listed once.
        if (TRVBaseFunctionDataPlugin *earlier = m_plugins.value(key, nullptr)) {
            // Logged as an error because the row that comes later in the table silently decides
            // which class serves the key.
            TRVUserLogLogging::error(QStringLiteral("plugin key registered twice: %1").arg(key));
            // Until the insert below replaces it, the map still holds the deleted pointer, so
            // nothing may look up this key in between.
            delete earlier;
        } else {
            m_keys.append(key);
        }
        // Adds a new key or overwrites the pointer of a repeated one.
        m_plugins.insert(key, row.create());
    }
    // Has to follow the loop: a repeated row could still delete and replace this plugin while the
    // table is being read. The pointer is an alias of the map entry and is not owned separately.
    m_emptyContainerPlugin = plugin(QStringLiteral("ObjectFunctionNameIsNULL"));
}

// Deletes the plugins through the map alone; m_emptyContainerPlugin points to one of them and
// needs no delete of its own.
TRVFunctionDataPluginRegistry::~TRVFunctionDataPluginRegistry()
{
    qDeleteAll(m_plugins);
}

// Exact, case-sensitive lookup. An unknown key gives null, which callers take to mean that nothing
// is to be done at that stage.
TRVBaseFunctionDataPlugin *TRVFunctionDataPluginRegistry::plugin(const QString &key) const
{
    return m_plugins.value(key, nullptr);
}

QStringList TRVFunctionDataPluginRegistry::keys() const
{
    return m_keys;
}

// collectData must come first, because adjustLocation may remove what it reads. The Excel import
// plugin, for example, saves the chosen menu caption and then replaces it in the location with
// "MenuName".
void TRVFunctionDataPluginRegistry::run(TRVBaseFunctionDataPlugin *plugin, TRVUserLogRecord &record)
{
    plugin->collectData(record);
    plugin->adjustLocation(record);
}

// Takes "Job|OtherGroupFrame|OtherModuleFrame|Master--PMXBaseMenu-QAction-删除" through these
// stages: the head is "Job", the two dashes after "Master" enclose an empty container, so the
// fallback plugin runs, and then the current function's plugin, if there is one. The record is
// changed in place, and each stage sees the location left by the one before.
void TRVFunctionDataPluginRegistry::dispatch(ITRVUserLogFunction *function, TRVUserLogRecord &record)
{
    // 1. Frame-path head.
    const int bar = record.location.indexOf(QLatin1Char('|'));
    // Without a bar the whole location is taken as the head.
    const QString head = bar < 0 ? record.location : record.location.left(bar);
    if (TRVBaseFunctionDataPlugin *headPlugin = plugin(head))
        run(headPlugin, record);

    // 2. Container: the second "-" field of the location as the head left it.
    // A location without any "-" has no container field and skips this step.
    QString container;
    const int firstDash = record.location.indexOf(QLatin1Char('-'));
    if (firstDash >= 0) {
        const int secondDash = record.location.indexOf(QLatin1Char('-'), firstDash + 1);
        // With a single dash the container runs to the end: "A-B" gives "B". In "A-B-C" the second
        // dash ends it, which again gives "B".
        container = secondDash < 0 ? record.location.mid(firstDash + 1)
                                   : record.location.mid(firstDash + 1, secondDash - firstDash - 1);
        // The container was copied before this call, so it keeps its value for the comparison in
        // step 3 even if the plugin rewrites the location.
        if (TRVBaseFunctionDataPlugin *containerPlugin = plugin(container)) {
            run(containerPlugin, record);
        } else if (container.isEmpty() && m_emptyContainerPlugin) {
            // Reached only for an empty field; a container class that is named but not registered
            // is passed over.
            run(m_emptyContainerPlugin, record);
        }
    }

    // 3. The current function's plugin, then its function data for the final location.
    if (!function)
        return;
    // Function names are looked up in the same map as heads and containers, so a function can
    // share a plugin with the container of the same name.
    const QString name = function->functionName();
    TRVBaseFunctionDataPlugin *functionPlugin = plugin(name);
    if (!functionPlugin)
        return;
    // When the function is named like the container, its plugin has already run in step 2. A
    // second run would collect from a location that it has itself rewritten.
    if (name != container)
        run(functionPlugin, record);
    // Called even when the run above was skipped, and only after all rewriting, because the
    // plugins' key patterns are written for the rewritten locations.
    functionPlugin->collectFunctionData(function, record);
}

// Neither head nor container plugins take part here, and the location is handed on unchanged.
// Without a current function, or without a plugin for its name, the JSON stays as it is.
void TRVFunctionDataPluginRegistry::dispatchLogData(ITRVUserLogFunction *function,
                                                    const QString &location, QJsonObject &json)
{
    if (!function)
        return;
    if (TRVBaseFunctionDataPlugin *functionPlugin = plugin(function->functionName()))
        functionPlugin->collectLogData(function, location, json);
}
