#include "TRVBQSummaryViewPlugins.h"
#include "TRVHostCast.h"

#include "IPMXYNVTableViewControl.h"
#include "TRVUserLogLogging.h"

#include <QSet>

namespace {

// The pane commands of one view: the pane's location in that view followed
// by each command step; a record matches only as a whole location.
QSet<QString> workScopeCommands(const QString &pane)
{
    // Every step starts with a hyphen because the pane text ends without one. The three delete
    // steps include the "是" of the question, so a deletion that was not confirmed does not match.
    static const QString steps[] = {
        QStringLiteral("-TRVWorkScopeGridFrame-QAction-删除--QPushButton-是"),
        QStringLiteral("-TRVSpecGridFrame-QAction-删除--QPushButton-是"),
        QStringLiteral("-PMXBaseMenu-QAction-删除--QPushButton-是"),
        QStringLiteral("-PMXBaseMenu-QAction-插入"),
        QStringLiteral("-PMXBaseMenu-QAction-下移"),
        QStringLiteral("-PMXBaseMenu-QAction-上移"),
        QStringLiteral("-PMXBaseMenu-QAction-剪切"),
        QStringLiteral("-PMXBaseMenu-QAction-复制"),
        QStringLiteral("-PMXBaseMenu-QAction-粘贴"),
        QStringLiteral("-PMXButton-应用规则到所选清单"),
        QStringLiteral("-PMXButton-应用规则到全部清单"),
    };
    QSet<QString> commands;
    for (const QString &step : steps)
        commands.insert(pane + step);
    return commands;
}

} // namespace

// --- SpecAndWorkScope pane -------------------------------------------------------

TRVSpecAndWorkScopeFrameFunctionPlugin::TRVSpecAndWorkScopeFrameFunctionPlugin()
{
    // The pane's combo box has no caption, so its location ends with "-".
    appendFunctionKeys(QStringLiteral("%-TRVSpecAndWorkScopeFrame-PMXComboBox-"),
                       {QStringLiteral("SpecAndWork_Option")});
}

// Writes FunctionLocation only for the eleven listed commands, and other actions in the pane leave
// it unset. The two views differ in their frame path alone, so at most one of the tests below
// succeeds.
void TRVSpecAndWorkScopeFrameFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    // Both sets are built once, on the first call, and each later record costs two lookups.
    static const QSet<QString> billView = workScopeCommands(
        QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-TRVSpecAndWorkScopeFrame"));
    static const QSet<QString> measureView = workScopeCommands(
        QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master-TRVSpecAndWorkScopeFrame"));

    if (billView.contains(record.location))
        record.data.insert(QStringLiteral("FunctionLocation"), QStringLiteral("分部分项"));
    if (measureView.contains(record.location))
        record.data.insert(QStringLiteral("FunctionLocation"), QStringLiteral("措施项目"));
}

// Rewrites the combo box location only. The pane commands must keep their frame path, because
// collectData tells the views apart by it; no command step contains the combo box text, so the two
// methods do not disturb each other.
void TRVSpecAndWorkScopeFrameFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    if (record.location.contains(QStringLiteral("-TRVSpecAndWorkScopeFrame-PMXComboBox-")))
        replaceFramePath(record.location);
}

// --- Over-height efficiency dialog ------------------------------------------

TRVOverHighGridFrameDataFunctionPlguin::TRVOverHighGridFrameDataFunctionPlguin()
{
    // "OverHigh" is the frame path this plugin's adjustLocation writes.
    const QString dialog = QStringLiteral(
        "OverHigh-Qtitan::RibbonBar-PMXBaseMenu-QAction-记取超高降效-TRVOverHighForm");
    // The advanced options and batch dialogs appear under the same form name, so the steps before
    // the last button tell them apart. A bare "确定" after the dialog prefix is the main dialog's
    // own confirmation.
    const QVector<PatternKeys> rows = {
        {dialog + QStringLiteral("-PMXButton-高级选项-TRVOverHighForm-QPushButton-确定"),
         {QStringLiteral("NormItemLocation_OverHigh"), QStringLiteral("SpecificLocation_OverHigh")}},
        {dialog + QStringLiteral("-PMXButton-高级选项-TRVOverHighForm-PMXButton-..."),
         {QStringLiteral("NormItemLocation_OverHigh")}},
        {dialog + QStringLiteral("-PMXBaseMenu-QAction-批量设置檐高类别-TRVOverHighForm-QPushButton-确定"),
         {QStringLiteral("BatchSetStatTyp_OverHigh")}},
        {dialog + QStringLiteral("-PMXBaseMenu-QAction-批量设置超高过滤类别-TRVOverHighForm-QPushButton-确定"),
         {QStringLiteral("BatchSetFilterType_OverHigh")}},
        {dialog + QStringLiteral("-QPushButton-确定"), {QStringLiteral("IncludeMeasureItem_OverHigh")}},
    };
    appendFunctionKeys(rows);
}

void TRVOverHighGridFrameDataFunctionPlguin::collectData(TRVUserLogRecord &record)
{
    // A cell edit in the dialog's grid records the name of the edited row's
    // item, whichever column was edited.
    auto *grid = TRVHostCast::hostInterface<IPMXYNVTableViewControl2>(record.widget.data());
    if (!grid || !record.location.contains(QStringLiteral("-TRVOverHighForm-ZXRYNVTableView-edit")))
        return;

    const QStringList state = controlStateFields(record);
    if (state.size() <= 3)
        return;

    QString name;
    bool numeric = false;
    const int row = state.at(0).toInt(&numeric);
    const int column = grid->columnNumber(QStringLiteral("名称"));
    if (!numeric) {
        // Reading it as row 0 would record another row's name.
        TRVUserLogLogging::error(
            QStringLiteral("grid state without a row number: %1").arg(state.join(QLatin1Char('-'))));
    } else if (column > 0) {
        name = grid->cellValue(row, column - 1).toString();
    }
    record.data.insert(QStringLiteral("EditLocation_OverHigh"), name);
}

// Turns "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-超高降效-TRVOverHighForm" into
// "-Qtitan::RibbonBar-PMXBaseMenu-QAction-记取超高降效-TRVOverHighForm", the only spelling the
// constructor registers.
void TRVOverHighGridFrameDataFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    // The ribbon button and the ribbon menu item give the same command.
    static const QString ribbonButton = QStringLiteral("-Qtitan::RibbonButton-QAction-超高降效-");
    if (record.location.contains(ribbonButton))
        record.location.replace(ribbonButton, QStringLiteral("-PMXBaseMenu-QAction-记取超高降效-"));
    replaceFramePath(record.location, QStringLiteral("OverHigh"));
}

// --- Fee summary ------------------------------------------------------------

TRVSummaryGroupFrameDataFunctionPlguin::TRVSummaryGroupFrameDataFunctionPlguin()
{
    // Ends with a hyphen so that the caption of the tool button can follow directly.
    const QString dockTool =
        QStringLiteral("Job|SummaryGroupFrame|SummaryModuleFrame|Master-TRVQssDockTreeWidget-QToolButton-QAction-");
    const QVector<PatternKeys> rows = {
        {dockTool + QStringLiteral("新建-TRVNewTradeSummaryDetailForm-QPushButton-确定"),
         {QStringLiteral("Des_NewTrade"), QStringLiteral("Code_NewTrade"), QStringLiteral("Template_NewTrade")}},
        {dockTool + QStringLiteral("取费设置-TRVSetCalcStyleOptionForm-QPushButton-确定"),
         {QStringLiteral("SingleOrMulti_SetTrade")}},
    };
    appendFunctionKeys(rows);
}
