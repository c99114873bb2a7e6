#include "HZNSettlementPlugins.h"

#include <QVector>

namespace {

// The ordinary work space and the one of work outside the contract.
QString hj()
{
    return QStringLiteral("HZN_JobWorkSpace");
}

QString hh()
{
    return QStringLiteral("HZN_HTWJobWorkSpace");
}

QString filterMenu()
{
    return QStringLiteral("--TRVFilterMenu-QAction-");
}

// Options of the bill and measure grids that both work spaces log as the
// host's own module location (module is "|BQGroupFrame|BQModuleFrame|Master"
// or its measure counterpart). Every colour box counts as the colour filter.
void addModuleFilterAliases(QHash<QString, QString> &aliases, const QString &module)
{
    static const QStringList options = {QStringLiteral("只显示批注项目"), QStringLiteral("取消过滤")};
    static const QStringList colours = {
        QStringLiteral("全部"), QStringLiteral("None"), QStringLiteral("DarkYellow"), QStringLiteral("Red"),
        QStringLiteral("Green"), QStringLiteral("Orange"), QStringLiteral("Lightyellow"),
        QStringLiteral("NavyBlue"), QStringLiteral("Violet"), QStringLiteral("Lightblue"),
    };
    const QString host = QStringLiteral("Job") + module;
    const QString colourFilter = host + filterMenu() + QStringLiteral("按颜色过滤");
    for (const QString &space : {hj(), hh()}) {
        for (const QString &option : options)
            aliases.insert(space + module + filterMenu() + option, host + filterMenu() + option);
        aliases.insert(space + module + filterMenu() + QStringLiteral("按颜色过滤"), colourFilter);
        for (const QString &colour : colours)
            aliases.insert(space + module + QStringLiteral("--PMXCheckBox-") + colour, colourFilter);
    }
}

} // namespace

HZNBQGridFunctionPlugin::HZNBQGridFunctionPlugin()
{
    const QString b = QStringLiteral("|BQGroupFrame|BQModuleFrame|Master");
    const QString job = QStringLiteral("Job");
    const QVector<PatternKeys> functionKeys = {
        {hj() + b + filterMenu() + QStringLiteral("只显示当前期清单"), {QStringLiteral("只显示当前期清单勾选状态")}},
        {hj() + b + filterMenu() + QStringLiteral("显示审定差异项"), {QStringLiteral("显示审定差异项勾选状态")}},
        {hj() + b + filterMenu() + QStringLiteral("显示累计未完成项"), {QStringLiteral("显示累计未完成项勾选状态")}},
        {job + b + filterMenu() + QStringLiteral("只显示批注项目"), {QStringLiteral("只显示批注项目勾选状态")}},
        {job + b + filterMenu() + QStringLiteral("按颜色过滤"), {QStringLiteral("筛选方式")}},
    };
    appendFunctionKeys(functionKeys);

    // Options of the settlement itself log under the ordinary work space.
    static const QStringList settlementOptions = {
        QStringLiteral("只显示当前期清单"), QStringLiteral("显示审定差异项"), QStringLiteral("显示累计未完成项"),
    };
    for (const QString &option : settlementOptions)
        m_aliasTable.insert(hh() + b + filterMenu() + option, hj() + b + filterMenu() + option);
    addModuleFilterAliases(m_aliasTable, b);
}

HZNMeasureFunctionPlugin::HZNMeasureFunctionPlugin()
{
    const QString m = QStringLiteral("|MeasureGroupFrame|MeasureModuleFrame|Master");
    const QString job = QStringLiteral("Job");
    const QString radio = QStringLiteral("-Qtitan::RibbonBar-PMXRadioButton-");
    static const QStringList completionInputs = {
        QStringLiteral("手动输入比例"), QStringLiteral("按分部分项完成比例"), QStringLiteral("按实际发生"),
    };
    QVector<PatternKeys> functionKeys;
    for (const QString &input : completionInputs)
        functionKeys.append({hj() + m + radio + input, {QStringLiteral("入口")}});
    for (const QString &input : completionInputs)
        functionKeys.append({hh() + m + radio + input, {QStringLiteral("入口"), QStringLiteral("合同外类型")}});
    functionKeys.append({job + m + filterMenu() + QStringLiteral("只显示批注项目"), {QStringLiteral("只显示批注项目勾选状态")}});
    functionKeys.append({job + m + filterMenu() + QStringLiteral("按颜色过滤"), {QStringLiteral("筛选方式")}});
    appendFunctionKeys(functionKeys);

    addModuleFilterAliases(m_aliasTable, m);
}

HZNResSumGridFunctionPlugin::HZNResSumGridFunctionPlugin()
{
    const QString r = QStringLiteral("|ResSumGroupFrame|ResSumModuleFrame-Qtitan::RibbonBar-PMXBaseMenu-QAction-");
    const QVector<PatternKeys> functionKeys = {
        {hj() + r + QStringLiteral("分部分项人材机"), {QStringLiteral("分部分项人材机勾选状态")}},
        {hj() + r + QStringLiteral("措施项目人材机"), {QStringLiteral("措施项目人材机勾选状态")}},
        {hj() + r + QStringLiteral("有价差人材机"), {QStringLiteral("有价差人材机勾选状态")}},
        {hj() + r + QStringLiteral("无价差人材机"), {QStringLiteral("无价差人材机勾选状态")}},
    };
    appendFunctionKeys(functionKeys);

    // Only these options of the outside-contract work space are mapped.
    static const QStringList mapped = {
        QStringLiteral("分部分项人材机"), QStringLiteral("措施项目人材机"), QStringLiteral("取消过滤"),
    };
    for (const QString &option : mapped)
        m_aliasTable.insert(hh() + r + option, hj() + r + option);
}

namespace {

// "HZN_JobWorkSpace|ResSumGroupFrame|" + frame + "|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-" + command.
QString adjustCommand(const QString &frame, const QString &command)
{
    return hj() + QStringLiteral("|ResSumGroupFrame|") + frame
           + QStringLiteral("|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-") + command;
}

const QStringList &bulkPriceCommands()
{
    static const QStringList commands = {QStringLiteral("当期价批量载价"), QStringLiteral("基期价批量载价")};
    return commands;
}

} // namespace

HZNJsonParserGridFunctionPlugin::HZNJsonParserGridFunctionPlugin()
{
    static const QStringList frames = {
        QStringLiteral("HZNRGAdjustFrame"), QStringLiteral("HZNCLAdjustFrame"), QStringLiteral("JSJXAdjustFrame"),
    };
    for (const QString &frame : frames) {
        for (const QString &command : bulkPriceCommands())
            appendFunctionKeys(adjustCommand(frame, command), {QStringLiteral("调差方式")});
    }
}

void HZNJsonParserGridFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    struct FrameView
    {
        QString frame;
        QString view;
    };
    // Tested in this order; the first frame found names the view.
    static const QVector<FrameView> views = {
        {QStringLiteral("HZNRGAdjustFrame"), QStringLiteral("人工调差")},
        {QStringLiteral("HZNCLAdjustFrame"), QStringLiteral("材料调差")},
        {QStringLiteral("JSJXAdjustFrame"), QStringLiteral("机械调差")},
        {QStringLiteral("HZNZGCLAdjustFrame"), QStringLiteral("暂估材料调差")},
    };
    for (const FrameView &view : views) {
        for (const QString &command : bulkPriceCommands()) {
            if (record.location.contains(adjustCommand(view.frame, command))) {
                record.data.insert(QStringLiteral("界面"), view.view);
                return;
            }
        }
    }
}

HZNImportTRVFileFunctionPlugin::HZNImportTRVFileFunctionPlugin()
{
    const QString dialog = QStringLiteral("%-PMXBaseMenu-QAction-导入-HZNBidAppendJobDlg-QPushButton-");
    const QVector<PatternKeys> functionKeys = {
        {dialog + QStringLiteral("m_pBtnToLeft"), {QStringLiteral("记录导入的内容"), QStringLiteral("记录导入的位置")}},
        {dialog + QStringLiteral("确定-HZNBidAppendJobDlg-QPushButton-accepted"), {QStringLiteral("记录导入位置")}},
    };
    appendFunctionKeys(functionKeys);
}

void HZNImportTRVFileFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // Every item kind logs as the one import command; only the first kind
    // found is folded.
    static const QStringList kindMarkers = {
        QStringLiteral("-PMXBaseMenu-QAction-导入漏项-"), QStringLiteral("-PMXBaseMenu-QAction-导入签证-"),
        QStringLiteral("-PMXBaseMenu-QAction-导入其他-"), QStringLiteral("-PMXBaseMenu-QAction-导入变更-"),
        QStringLiteral("-PMXBaseMenu-QAction-导入索赔-"),
    };
    QString &location = record.location;
    for (const QString &marker : kindMarkers) {
        if (location.contains(marker)) {
            location.replace(marker, QStringLiteral("-PMXBaseMenu-QAction-导入-"));
            break;
        }
    }
    // One pass, not rescanned: "---" becomes "--".
    location.replace(QStringLiteral("--"), QStringLiteral("-"));
    replaceFramePath(location);
    TRVBaseFunctionDataPlugin::adjustLocation(record);
}

HZNNewPeriodPlugin::HZNNewPeriodPlugin()
{
    appendFunctionKeys(
        QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-添加分期-HZNNewPeriodDialog-QPushButton-确定"),
        {QStringLiteral("期数"), QStringLiteral("施工开始时间"), QStringLiteral("施工结束时间")});
}

void HZNNewPeriodPlugin::collectData(TRVUserLogRecord &)
{
}

void HZNNewPeriodPlugin::adjustLocation(TRVUserLogRecord &)
{
}
