/*
 * Supplies the log data of four material dialogs: batch conversion, the resource finder, selection
 * from the resource summary and automatic linking of tender materials. The last three consist of
 * key tables alone, which their constructors assemble from frame paths and step suffixes. Batch
 * conversion also widens its location and inspects edits in the dialog's grid; that inspection
 * compares the widened form, so adjustLocation has to run before collectFunctionData.
 */
#include "TRVResourceMaterialPlugins.h"
#include "TRVHostCast.h"

#include "IPMXYNVTableViewControl.h"
#include "TRVUserLogLogging.h"

namespace {

} // namespace

// --- Batch conversion -------------------------------------------------------

TRVResBatchConvDataFunctionPlguin::TRVResBatchConvDataFunctionPlguin()
{
    // Common start of both rows. The advanced options open under the same form name, so
    // TRVResBatchConvForm occurs twice in the first pattern; the "高级" step is what separates its
    // confirm button from that of the main dialog.
    const QString dialog =
        QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量换算-TRVResBatchConvForm");
    const QVector<PatternKeys> rows = {
        {dialog + QStringLiteral("-PMXButton-高级-TRVResBatchConvForm-QPushButton-确定"),
         {QStringLiteral("FirstSupplyInclude"), QStringLiteral("FSSSupplyInclude"),
          QStringLiteral("ProvisionalInclude")}},
        {dialog + QStringLiteral("-QPushButton-确定"),
         {QStringLiteral("HasReplaceRes"), QStringLiteral("HasDeleteRes"),
          QStringLiteral("LaborFactoModfiedr"), QStringLiteral("MaterialFactorModfied"),
          QStringLiteral("MachineFactorModfied"), QStringLiteral("EquipmentFactorModfied"),
          QStringLiteral("PrimaryMaterialFactorModfied"), QStringLiteral("PriceFactorModfied")}},
    };
    appendFunctionKeys(rows);
}

void TRVResBatchConvDataFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    // Gives the location the leading "%" that the constructor's patterns and the gridEdit constant
    // in collectFunctionData both start with.
    generaliseLocation(record, QStringLiteral("-"));
}

// Extends the base class rather than replacing it: the base call comes first, and the early
// returns below skip only the additional cost type key.
void TRVResBatchConvDataFunctionPlguin::collectFunctionData(ITRVUserLogFunction *function,
                                                            TRVUserLogRecord &record)
{
    TRVBaseFunctionDataPlugin::collectFunctionData(function, record);

    // A cell edit in the dialog's grid: when the edited column is the
    // category column, its new text is the chosen cost type.
    static const QString gridEdit = QStringLiteral(
        "%-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量换算-TRVResBatchConvForm-ZXRYNVTableView-edit");
    auto *grid = TRVHostCast::hostInterface<IPMXYNVTableViewControl2>(record.widget.data());
    if (!grid || record.location != gridEdit)
        return;

    // Field 1 holds the 0-based column and field 3 the new text, so at least four fields are
    // needed before at(3) may be called.
    const QStringList state = controlStateFields(record);
    if (state.size() <= 3)
        return;

    bool numeric = false;
    const int column = state.at(1).toInt(&numeric);
    if (!numeric) {
        // Reading it as column 0 would credit the first column with the edit.
        TRVUserLogLogging::error(
            QStringLiteral("grid state without a column number: %1").arg(state.join(QLatin1Char('-'))));
        return;
    }
    // columnNumber counts from 1, the state text from 0. With the category in the fifth column,
    // columnNumber gives 5 and an edit there reports 4, so 5 == 4 + 1 holds. The value stored is
    // the text from the state, whatever the key's name suggests.
    if (grid->columnNumber(QStringLiteral("类别")) == column + 1)
        record.data.insert(QStringLiteral("UserlogCostTypeID"), state.at(3));
}

// --- Resource finder --------------------------------------------------------

TRVResourceFinderFormDataFunctionPlguin::TRVResourceFinderFormDataFunctionPlguin()
{
    // Registered for the resource summary; the widening adds the BQ and the
    // measure module, where the same finder is opened.
    const QString finder =
        QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master-TRVResourceFinderForm");
    // Suffixes appended to the finder's path, giving three patterns.
    const QString steps[] = {
        QStringLiteral("-PMXButton-上一条"),
        QStringLiteral("-PMXButton-下一条"),
        QStringLiteral("-PMXCheckBox-按条件过滤"),
    };
    // All three steps share these keys, so moving to the previous or next hit is logged with the
    // same filter details as ticking the filter box.
    const QStringList filterKeys = {
        QStringLiteral("DescriptionNotIsNull"), QStringLiteral("SpecNotIsNull"),
        QStringLiteral("UnitNotIsNull"),        QStringLiteral("CodeNotIsNull"),
        QStringLiteral("MarketRateNotIsNull"),  QStringLiteral("MarketSymbol"),
        QStringLiteral("QuantityNotIsNull"),    QStringLiteral("QuantitySymbol"),
    };
    for (const QString &step : steps)
        addLogKeys(finder + step, filterKeys);
}

// --- Selection from the resource summary -------------------------------------

TRVSelectFromResSummaryFunctionPlugin::TRVSelectFromResSummaryFunctionPlugin()
{
    struct MaterialList
    {
        // Path up to the container field; the confirm steps below bring their own leading hyphens,
        // so it must not end in one.
        QString frame;
        // Keys wanted in addition to selectionKeys; empty for the three lists of the unit project.
        QStringList extraKeys;
    };
    const MaterialList lists[] = {
        {QStringLiteral("Job|ResSumGroupFrame|ProvisionalMaterialModuleFrame|Master"), {}},
        {QStringLiteral("Job|ResSumGroupFrame|MainMaterialModuleFrame|Master"), {}},
        {QStringLiteral("Job|ResSumGroupFrame|MaterialForEvaluationModuleFrame|Master"), {}},
        {QStringLiteral("BidSum|BidResSumGroupFrame|BidMaterialForEvaluationModuleFrame|Master"),
         {QStringLiteral("Classification")}},
    };
    // The ribbon button's caption holds a space, the context menu's does not.
    const QString confirmSteps[] = {
        QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-从人材机 汇总中选择"
                       "-TRVSelectFromResSummaryForm-QPushButton-确定"),
        QStringLiteral("--PMXBaseMenu-QAction-从人材机汇总中选择"
                       "-TRVSelectFromResSummaryForm-QPushButton-确定"),
    };
    const QStringList selectionKeys = {
        QStringLiteral("isAllChecked"), QStringLiteral("isChecked_C"),  QStringLiteral("isChecked_ZC"),
        QStringLiteral("isChecked_SB"), QStringLiteral("StateChecked"), QStringLiteral("SelectResCount"),
    };
    // Four lists times two ways to open the dialog give eight patterns. Those of the unit project
    // ask for six keys, those of the bid for seven, with Classification last. A new list needs
    // only one entry in the array to be covered for both ways.
    for (const MaterialList &list : lists) {
        for (const QString &step : confirmSteps)
            appendFunctionKeys(list.frame + step, selectionKeys + list.extraKeys);
    }
}

// --- Automatic linking of tender materials ----------------------------------

TRVProvisionalMaterialFunctionPlugin::TRVProvisionalMaterialFunctionPlugin()
{
    // Common end of the three patterns; only the module frame and the slave frame before it
    // differ.
    const QString linkConfirm =
        QStringLiteral("-PMXButton-自动关联招标材料-TRVAutoLinkMaterialForm-QPushButton-确定");
    const QStringList matchKeys = {
        QStringLiteral("CodeIsChecked"), QStringLiteral("DescriptionIsChecked"),
        QStringLiteral("SpecIsChecked"),
    };
    // Each pattern pairs a module with its own slave frame, so the rows cannot be built by
    // combining two lists as in the selection dialog above. The bid row asks for four keys, the
    // unit rows for three.
    const QVector<PatternKeys> rows = {
        {QStringLiteral("Job|ResSumGroupFrame|ProvisionalMaterialModuleFrame|Master"
                        "-TRVJobRelationProvisionalResSlaveFrame") + linkConfirm,
         matchKeys},
        {QStringLiteral("BidSum|BidResSumGroupFrame|BidMaterialForEvaluationModuleFrame|Master"
                        "-TRVBidMFERelationResSlaveFrame") + linkConfirm,
         matchKeys + QStringList{QStringLiteral("Classification")}},
        {QStringLiteral("Job|ResSumGroupFrame|MaterialForEvaluationModuleFrame|Master"
                        "-TRVJobOSMRelationResSlaveFrame") + linkConfirm,
         matchKeys},
    };
    appendFunctionKeys(rows);
}
