/*
 * Turns the many paths through the historical data dialog into a few logged locations and attaches
 * the dialog's statistics to them. The constructor registers log keys per step and then aliases,
 * all relative to one dialog prefix; adjustLocation first unifies two ways of choosing a project
 * and then leaves the rest to the base. An alias only brings statistics along if its target is
 * spelled exactly like a step that has keys.
 */
#include "TRVReuseHistoricalDataFunctionPlugin.h"

#include <QVector>

namespace {

// The suffix is what follows the dialog prefix; the keys are logged for exactly that step.
struct KeyRow
{
    QString suffix;
    QStringList keys;
};

// Both suffixes hang on the same prefix: the first is the step as it happened, the second the step
// it is logged as.
struct AliasRow
{
    QString suffix;
    QString replacementSuffix;
};

} // namespace

TRVReuseHistoricalDataFunctionPlugin::TRVReuseHistoricalDataFunctionPlugin()
{
    // Every entry starts in the bill module; the base widens it to the
    // measure and resource-summary modules.
    const QString r = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-TRVReuseHistoricalDataForm");

    // Shared by the four buttons that insert or replace bills and add or replace prices, so their
    // counts can be compared key by key.
    const QStringList takeOverKeys = {
        QStringLiteral("curProjectType"), QStringLiteral("ismatchCur"), QStringLiteral("filterType"),
        QStringLiteral("selectAll"), QStringLiteral("includeNorm"), QStringLiteral("sourceAllBQCount"),
        QStringLiteral("sourceALLNormCount"), QStringLiteral("targetAllBqCount"),
        QStringLiteral("targetAllNormCount"), QStringLiteral("selectBqCount"), QStringLiteral("selectNormCount"),
    };
    // Automatic pricing is logged in two stages: the match settings and starting counts when 应用组价
    // is pressed, the success and failure counts and the time when the result is confirmed. The
    // results therefore stand in a row of their own.
    const QVector<KeyRow> logKeys = {
        {QStringLiteral("-PMXRadioButton-历史工程-TRVReuseHistoricalDataForm-QPushButton-确定"),
         {QStringLiteral("HfileType"), QStringLiteral("HmarkSelect"), QStringLiteral("HfileSize")}},
        {QStringLiteral("-PMXButton-插入清单"), takeOverKeys},
        {QStringLiteral("-PMXButton-替换清单"), takeOverKeys},
        {QStringLiteral("-PMXButton-添加组价"), takeOverKeys},
        {QStringLiteral("-PMXButton-替换组价"), takeOverKeys},
        {QStringLiteral("-TRVUnifiedNavTreeView-Selected"), {QStringLiteral("ismatchCur")}},
        {QStringLiteral("-PMXButton-自动组价-TRVSelectSameTradeJobsDialog-QPushButton-应用组价"),
         {QStringLiteral("curProjectType"), QStringLiteral("IsPreciseMatch"), QStringLiteral("CodeMatch"),
          QStringLiteral("isNameMatch"), QStringLiteral("isSpecMatch"), QStringLiteral("isUnitMatch"),
          QStringLiteral("isAutoPriceALLBQ"), QStringLiteral("AutoPriceIsAll"),
          QStringLiteral("AutoPriceIsSameDB"), QStringLiteral("AutoPriceIsSameTrade"),
          QStringLiteral("sourceAllBQCount"), QStringLiteral("sourceALLNormCount"),
          QStringLiteral("AutoPriceJobCount"), QStringLiteral("beforeBqCount"), QStringLiteral("beforeNormCount")}},
        {QStringLiteral("-PMXButton-自动组价-TRVReuseHistoricalDataForm-QPushButton-确定"),
         {QStringLiteral("AutoPriceSucceedBQCount"), QStringLiteral("AutoPriceFailureBQCount"),
          QStringLiteral("AutoPriceTime")}},
        {QStringLiteral("-QToolButton-m_pQueryClose"),
         {QStringLiteral("InsertBQCount"), QStringLiteral("ReplaceBQCount"), QStringLiteral("InsertNormCount"),
          QStringLiteral("ReplaceNormCount"), QStringLiteral("SucceedAllBQCount"), QStringLiteral("AllTiem")}},
    };
    for (const KeyRow &row : logKeys)
        addLogKeys(r + row.suffix, row.keys);

    // For the radio button pairs the alias removes the difference: after 模糊匹配 is logged as 精准匹配,
    // the location alone no longer tells which was chosen.
    const QVector<AliasRow> aliases = {
        // The two source choices log as one location.
        {QStringLiteral("-PMXRadioButton-本工程"), QStringLiteral("-PMXRadioButton-历史工程")},
        // Double-clicking a file counts as pressing 打开.
        {QStringLiteral("-PMXRadioButton-历史工程-TRVOpenFileDialog-innerPMX::innerShellTreeView-DoubleClicked-TRVOpenFileDialog-QWidget-accepted"),
         QStringLiteral("-PMXRadioButton-历史工程-TRVOpenFileDialog-QToolButton-打开-TRVOpenFileDialog-QToolButton-accepted")},
        {QStringLiteral("-PMXRadioButton-未组价清单"), QStringLiteral("-PMXRadioButton-所有清单")},
        {QStringLiteral("-PMXRadioButton-模糊匹配"), QStringLiteral("-PMXRadioButton-精准匹配")},
        // Escape counts as the close button and so gets the closing statistics.
        {QStringLiteral("-TRVReuseHistoricalDataForm-DialogEscClose"), QStringLiteral("-QToolButton-m_pQueryClose")},
        {QStringLiteral("-PMXRadioButton-历史工程-TRVOpenFileDialog-TRVOpenFileDialog-DialogEscClose"),
         QStringLiteral("-PMXRadioButton-历史工程-TRVOpenFileDialog-QToolButton-m_pQueryClose")},
        {QStringLiteral("-PMXRadioButton-历史工程-TRVReuseHistoricalDataForm-TRVReuseDataPriceForm-DialogEscClose"),
         QStringLiteral("-PMXRadioButton-历史工程--QWidgetWindow-WinClose")},
        {QStringLiteral("-PMXButton-自动组价-TRVSelectSameTradeJobsDialog-TRVSelectSameTradeJobsDialog-DialogEscClose"),
         QStringLiteral("-PMXButton-自动组价-TRVSelectSameTradeJobsDialog-QToolButton-m_pQueryClose")},
        // Dismissing the result message with Escape counts as confirming it.
        {QStringLiteral("-PMXButton-自动组价-TRVReuseHistoricalDataForm-PMXMessageBox-DialogEscClose"),
         QStringLiteral("-PMXButton-自动组价-TRVReuseHistoricalDataForm-QPushButton-确定")},
    };
    // The prefix already ends in the form's name, so the Escape row yields
    // "...-TRVReuseHistoricalDataForm-TRVReuseHistoricalDataForm-DialogEscClose". It is logged as
    // "...-TRVReuseHistoricalDataForm-QToolButton-m_pQueryClose", the row with InsertBQCount and
    // the other closing counts.
    for (const AliasRow &row : aliases)
        addAlias(r + row.suffix, r + row.replacementSuffix);
}

// The trailing dash in the search text limits the replacement to locations with a further step;
// one that ends in "PMXButton-选择历史工程" stays as it is.
void TRVReuseHistoricalDataFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // The button that opens a historical project and the radio button that
    // chooses one log the same chain.
    record.location.replace(QStringLiteral("PMXButton-选择历史工程-"), QStringLiteral("PMXRadioButton-历史工程-"));
    // Has to follow the replacement, because the rows above know only the radio button's spelling.
    TRVBaseFunctionDataPlugin::adjustLocation(record);
}
