/*
 * Describes commands of the contract product in the log: which view they came from, whether they
 * were started from toolbar or context menu, and whether they concern items inside or outside the
 * contract. The constructors register the data keys wanted for a location, the collectData
 * overrides derive further values purely from the location text, and the adjustLocation overrides
 * reduce variants of a location to one form. For the bid-level resource summary the order matters:
 * collectData needs the module frame name that adjustLocation replaces with "%". None of these
 * classes changes a member of its own while handling a record.
 */
#include "WYTContractPlugins.h"

#include <QVector>

namespace {

// Frame paths of the contract product: the contract-internal bill module and
// the host's own bill and measure modules used for contract-external items.
QString htnBQ()
{
    return QStringLiteral("WYTHTN_Job|BQGroupFrame|BQModuleFrame|Master");
}

// Differs from htnBQ() only in its first field, "Job" instead of "WYTHTN_Job".
QString htwBQ()
{
    return QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
}

QString htwMeasure()
{
    return QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
}

// Ribbon buttons of the bid-level resource summary once its module frame has
// been generalised.
QString bidResSumButton()
{
    // The "%" is literally what adjustLocation of the bid summary plugin writes into the third
    // field, so the two must agree.
    return QStringLiteral("BidSum|BidResSumGroupFrame|%|Master-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-");
}

// A text to look for in the location and the value logged when it is found.
struct Label
{
    QString name;
    QString value;
};

// A bulk price command of a price-difference frame of the internal items.
QString adjustCommand(const QString &frame, const QString &command)
{
    // The frame is closed in by "|" on both sides, so a search for "WYTRGAdjustFrame" does not hit
    // "WYTRGAdjustFrame_Period". Callers rely on this to tell period frames from plain ones.
    return QStringLiteral("WYTHTN_Job|ResSumGroupFrame|") + frame
           + QStringLiteral("|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-") + command;
}

QString basePriceCommand()
{
    return QStringLiteral("基期价批量载价");
}

QString settlementPriceCommand()
{
    return QStringLiteral("结算单价批量载价");
}

} // namespace

WYTJsonParserGridFunctionPlugin::WYTJsonParserGridFunctionPlugin()
{
    struct FrameCommand
    {
        QString frame;
        QString command;
    };
    // Base prices pair with plain and period frames, settlement prices with plain frames only;
    // collectData tests the same combinations.
    const QVector<FrameCommand> patterns = {
        {QStringLiteral("WYTRGAdjustFrame"), basePriceCommand()},
        {QStringLiteral("WYTCLAdjustFrame"), basePriceCommand()},
        {QStringLiteral("WYTJXAdjustFrame"), basePriceCommand()},
        {QStringLiteral("WYTRGAdjustFrame_Period"), basePriceCommand()},
        {QStringLiteral("WYTCLAdjustFrame_Period"), basePriceCommand()},
        {QStringLiteral("WYTJXAdjustFrame_Period"), basePriceCommand()},
        {QStringLiteral("WYTRGAdjustFrame"), settlementPriceCommand()},
        {QStringLiteral("WYTCLAdjustFrame"), settlementPriceCommand()},
        {QStringLiteral("WYTJXAdjustFrame"), settlementPriceCommand()},
    };
    for (const FrameCommand &row : patterns)
        appendFunctionKeys(adjustCommand(row.frame, row.command), {QStringLiteral("调差方式")});
}

// Derives the view and the period flag from the location alone. For base prices in
// "WYTCLAdjustFrame_Period" it logs 界面 as 材料调差 and 是否调整的分期 as 是; in "WYTCLAdjustFrame" the flag is
// 否. For settlement prices in the plain frame only 界面 is written.
void WYTJsonParserGridFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    // Tested in this order; the first frame found names the view.
    static const QVector<Label> views = {
        {QStringLiteral("WYTRGAdjustFrame"), QStringLiteral("人工调差")},
        {QStringLiteral("WYTCLAdjustFrame"), QStringLiteral("材料调差")},
        {QStringLiteral("WYTJXAdjustFrame"), QStringLiteral("机械调差")},
        {QStringLiteral("WYTZGCLAdjustFrame"), QStringLiteral("暂估材料调差")},
    };
    const QString &location = record.location;
    for (const Label &view : views) {
        const QString period = view.name + QStringLiteral("_Period");
        // The full command path is searched for, not just the frame name, so other commands given
        // in the same frame record no view.
        if (location.contains(adjustCommand(view.name, basePriceCommand()))
            || location.contains(adjustCommand(period, basePriceCommand()))
            || location.contains(adjustCommand(view.name, settlementPriceCommand()))) {
            record.data.insert(QStringLiteral("界面"), view.value);
            break;
        }
    }

    // Whether the base prices of a period were loaded.
    bool periodFrame = false;
    bool plainFrame = false;
    // Settlement prices are left out of both flags on purpose of meaning: the period question is
    // answered for base prices only, and neither flag set means the key is not written.
    for (const Label &view : views) {
        periodFrame = periodFrame
                      || location.contains(adjustCommand(view.name + QStringLiteral("_Period"), basePriceCommand()));
        plainFrame = plainFrame || location.contains(adjustCommand(view.name, basePriceCommand()));
    }
    if (periodFrame)
        record.data.insert(QStringLiteral("是否调整的分期"), QStringLiteral("是"));
    else if (plainFrame)
        record.data.insert(QStringLiteral("是否调整的分期"), QStringLiteral("否"));
}

// These patterns match the location in its generalised form, so one row serves all module frames
// that adjustLocation folds together. The spaces inside some captions are part of the text.
WYTBidHTNResSumModuleFrameFunctionPlugin::WYTBidHTNResSumModuleFrameFunctionPlugin()
{
    const QString s = bidResSumButton();
    const QVector<PatternKeys> functionKeys = {
        {s + QStringLiteral("从人材机 汇总中选择-WYTSelectFromResSummaryForm-QPushButton-确定"),
         {QStringLiteral("是否包含人工"), QStringLiteral("是否包含材料"), QStringLiteral("是否包含机械"),
          QStringLiteral("是否包含主材")}},
        {s + QStringLiteral("风险幅度 范围-WYTRiskScopeToolbarFrame-QPushButton-确定"),
         {QStringLiteral("风险幅度范围"), QStringLiteral("是否调整风险幅度范围")}},
        {s + QStringLiteral("应用修改"),
         {QStringLiteral("界面调差方式_人工"), QStringLiteral("界面调差方式_材料"),
          QStringLiteral("界面调差方式_机械"), QStringLiteral("合同外人才机是否参与调差")}},
    };
    appendFunctionKeys(functionKeys);
}

// Notes which view a command was given in, as long as the location still names its module frame.
// Locations that match no command or no view add nothing.
void WYTBidHTNResSumModuleFrameFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    const QString &location = record.location;
    // Handled first and on its own, because this command logs a different key. Any frame other
    // than WYTBidHTWResSumModuleFrame counts as inside the contract here, including the three
    // price adjustment frames.
    if (location.contains(QStringLiteral("显示对应子目"))) {
        record.data.insert(QStringLiteral("执行功能位置"),
                           location.contains(QStringLiteral("WYTBidHTWResSumModuleFrame"))
                               ? QStringLiteral("合同外所有人材机")
                               : QStringLiteral("合同内所有人材机"));
        return;
    }

    // Only these commands say which view they were given in.
    static const QStringList viewCommands = {
        QStringLiteral("风险幅度 范围"), QStringLiteral("造价信息价格差额调整法"),
        QStringLiteral("结算价与基期价差额调整法"), QStringLiteral("结算价与合同价差额调整法"),
        QStringLiteral("价格指数差额调整法"), QStringLiteral("结算单价批量载价"), QStringLiteral("基期价批量载价"),
    };
    // The selection command has to end the location, while the others may occur anywhere in it. So
    // 确定 in the form opened by 从人材机 汇总中选择 logs no view, but 确定 in the form opened by 风险幅度 范围 does.
    if (!location.endsWith(QStringLiteral("从人材机 汇总中选择")) && !containsAny(location, viewCommands))
        return;

    // WYTBidHTWResSumModuleFrame is not listed, so the commands above get no 界面 value there.
    static const QVector<Label> views = {
        {QStringLiteral("WYTBidHTNResSumModuleFrame"), QStringLiteral("所有人材机")},
        {QStringLiteral("WYTBidHTNRGAdjustModuleFrame"), QStringLiteral("人工调差")},
        {QStringLiteral("WYTBidHTNCLAdjustModuleFrame"), QStringLiteral("材料调差")},
        {QStringLiteral("WYTBidHTNJXAdjustModuleFrame"), QStringLiteral("机械调差")},
    };
    for (const Label &view : views) {
        if (location.contains(view.name)) {
            record.data.insert(QStringLiteral("界面"), view.value);
            return;
        }
    }
}

// Folds the five module frames into one location, so that a command is counted once whichever view
// it was given in. The view itself survives only in what collectData stored before.
void WYTBidHTNResSumModuleFrameFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    static const QStringList moduleViews = {
        QStringLiteral("BidSum|BidResSumGroupFrame|WYTBidHTNResSumModuleFrame"),
        QStringLiteral("BidSum|BidResSumGroupFrame|WYTBidHTNRGAdjustModuleFrame"),
        QStringLiteral("BidSum|BidResSumGroupFrame|WYTBidHTNCLAdjustModuleFrame"),
        QStringLiteral("BidSum|BidResSumGroupFrame|WYTBidHTNJXAdjustModuleFrame"),
        QStringLiteral("BidSum|BidResSumGroupFrame|WYTBidHTWResSumModuleFrame"),
    };
    if (!containsAny(record.location, moduleViews))
        return;
    // The module frame is the third "|" field; the five views share one form.
    QStringList fields = record.location.split(QLatin1Char('|'));
    if (fields.size() < 3)
        return;
    // "BidSum|BidResSumGroupFrame|WYTBidHTNRGAdjustModuleFrame|Master-..." becomes
    // "BidSum|BidResSumGroupFrame|%|Master-...". Index 2 is the module frame because the path
    // starts with BidSum; joining with the same "|" restores everything after it unchanged.
    fields[2] = QStringLiteral("%");
    record.location = fields.join(QLatin1Char('|'));
}

// Marks commands that came through the context menu. As this is a substring test, it also accepts
// longer locations, such as a button in the form opened from that menu entry. Other ways in leave
// 入口 unset.
void WYTHTWAdjustBaseFramePlugin::collectData(TRVUserLogRecord &record)
{
    if (record.location.contains(
            QStringLiteral("Job|ResSumGroupFrame|WYTHTWAdjustBaseFrame|Master--PMXBaseMenu-QAction-风险幅度范围")))
        record.data.insert(QStringLiteral("入口"), QStringLiteral("右键"));
}

WYTHTWRiskScopeFramePlugin::WYTHTWRiskScopeFramePlugin()
{
    const QString frame = QStringLiteral("Job|ResSumGroupFrame|WYTHTWAdjustBaseFrame|Master");
    // The form has two paths, one straight from the frame and one through the context menu, and
    // both ask for the same two keys.
    const QStringList patterns = {
        frame + QStringLiteral("-WYTHTWRiskScopeFrame-QPushButton-确定"),
        frame + QStringLiteral("--PMXBaseMenu-QAction-风险幅度范围-WYTHTWRiskScopeFrame-QPushButton-确定"),
    };
    for (const QString &pattern : patterns)
        appendFunctionKeys(pattern, {QStringLiteral("风险幅度是否调整"), QStringLiteral("风险幅度调整数值")});
}

// 插入 can be reached from the ribbon, the context menu and the grid frame. Each has its own path,
// but all three ask for the kind of item inserted.
WYTHTNBQGridFunctionPlugin::WYTHTNBQGridFunctionPlugin()
{
    const QString n = htnBQ();
    const QStringList insertPatterns = {
        n + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-插入"),
        n + QStringLiteral("--PMXBaseMenu-QAction-插入"),
        n + QStringLiteral("--WYTHTNBQGridFrame-QAction-插入"),
    };
    for (const QString &pattern : insertPatterns)
        appendFunctionKeys(pattern, {QStringLiteral("插入类型")});
}

// Marks insertions in the contract-internal bill as 合同内; the bill and measure plugins of the
// external items write 合同外 under the same key.
void WYTHTNBQGridFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    const QString n = htnBQ();
    // Entries are searched for as substrings, so a path ending in 插入 also covers captions that
    // begin with it: "--PMXBaseMenu-QAction-插入" is found in "--PMXBaseMenu-QAction-插入子目". The
    // entries through "RibbonBar-PMXBaseMenu" are not covered that way, since the short ribbon
    // entry runs through a RibbonButton.
    const QStringList internalItems = {
        n + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-插入清单"),
        n + QStringLiteral("--PMXBaseMenu-QAction-插入清单"),
        n + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-插入子目"),
        n + QStringLiteral("--PMXBaseMenu-QAction-插入子目"),
        n + QStringLiteral("--WYTHTNBQGridFrame-QAction-插入子目"),
        n + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-插入"),
        n + QStringLiteral("--PMXBaseMenu-QAction-插入"),
        n + QStringLiteral("--WYTHTNBQGridFrame-QAction-插入"),
    };
    if (containsAny(record.location, internalItems))
        record.data.insert(QStringLiteral("合同节点"), QStringLiteral("合同内"));
}

WYTHTWBQGridFunctionPlugin::WYTHTWBQGridFunctionPlugin()
{
    const QString b = htwBQ();
    // Besides the three ways to 插入, the 依据文件 button asks for the place that was clicked.
    const QVector<PatternKeys> functionKeys = {
        {b + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-依据文件"), {QStringLiteral("点击位置")}},
        {b + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-插入"), {QStringLiteral("插入类型")}},
        {b + QStringLiteral("--PMXBaseMenu-QAction-插入"), {QStringLiteral("插入类型")}},
        {b + QStringLiteral("--WYTHTWBQGridFrame-QAction-插入"), {QStringLiteral("插入类型")}},
    };
    appendFunctionKeys(functionKeys);
}

// Adds up to two independent values: how the command for linking a contract bill was started, and
// that an insertion concerns items outside the contract.
void WYTHTWBQGridFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    const QString b = htwBQ();
    const QString &location = record.location;
    // The ribbon caption has a space after 关联 and the menu caption has none, so one search text
    // could not serve both.
    if (location.contains(b + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-关联 合同清单")))
        record.data.insert(QStringLiteral("入口"), QStringLiteral("工具栏"));
    else if (location.contains(b + QStringLiteral("--PMXBaseMenu-QAction-关联合同清单")))
        record.data.insert(QStringLiteral("入口"), QStringLiteral("右键"));

    // 插入清单 from the context menu has no entry of its own, yet it is matched by the shorter 插入
    // entry for that menu.
    const QStringList externalItems = {
        b + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-插入清单"),
        b + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-插入子目"),
        b + QStringLiteral("--PMXBaseMenu-QAction-插入子目"),
        b + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-插入"),
        b + QStringLiteral("--PMXBaseMenu-QAction-插入"),
        b + QStringLiteral("--WYTHTWBQGridFrame-QAction-插入"),
    };
    if (containsAny(location, externalItems))
        record.data.insert(QStringLiteral("合同节点"), QStringLiteral("合同外"));
}

// Asks for the same key as the bill grids, under the measure module's paths.
WYTHTWMeasureGridFunctionPlugin::WYTHTWMeasureGridFunctionPlugin()
{
    const QString m = htwMeasure();
    const QStringList insertPatterns = {
        m + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-插入"),
        m + QStringLiteral("--PMXBaseMenu-QAction-插入"),
        m + QStringLiteral("--WYTHTWMeasureGridFrame-QAction-插入"),
    };
    for (const QString &pattern : insertPatterns)
        appendFunctionKeys(pattern, {QStringLiteral("插入类型")});
}

// Works like the bill version for external items and writes the same keys and values, so entries
// from both modules can be evaluated together.
void WYTHTWMeasureGridFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    const QString m = htwMeasure();
    const QString &location = record.location;
    // The ribbon entry of this view has no "QAction" field.
    if (location.contains(m + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-关联 合同清单")))
        record.data.insert(QStringLiteral("入口"), QStringLiteral("工具栏"));
    else if (location.contains(m + QStringLiteral("--PMXBaseMenu-QAction-关联合同清单")))
        record.data.insert(QStringLiteral("入口"), QStringLiteral("右键"));

    // The 清单 and 子目 entries through the ribbon menu are needed beside the short ones; the short
    // ribbon entry has "Qtitan::RibbonButton" where they have "PMXBaseMenu" and cannot match them.
    const QStringList externalItems = {
        m + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-插入清单"),
        m + QStringLiteral("--PMXBaseMenu-QAction-插入清单"),
        m + QStringLiteral("--WYTHTWMeasureGridFrame-QAction-插入清单"),
        m + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-插入子目"),
        m + QStringLiteral("--PMXBaseMenu-QAction-插入子目"),
        m + QStringLiteral("--WYTHTWMeasureGridFrame-QAction-插入子目"),
        m + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-插入"),
        m + QStringLiteral("--PMXBaseMenu-QAction-插入"),
        m + QStringLiteral("--WYTHTWMeasureGridFrame-QAction-插入"),
    };
    if (containsAny(location, externalItems))
        record.data.insert(QStringLiteral("合同节点"), QStringLiteral("合同外"));
}

// Only locations that name this form have their frame path replaced; others pass unchanged. The
// base version is not called. The two plugins that follow work the same way, each with its own
// form name.
void WYTHTWRelationContractDataFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    if (record.location.contains(QStringLiteral("WYTHTWRelationContractItemForm")))
        replaceFramePath(record.location);
}

void WYTHTWReuseHistoricalDataFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    if (record.location.contains(QStringLiteral("WYTHTWReuseHistoricalDataForm")))
        replaceFramePath(record.location);
}

void WYTHTWShowContractDataFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    if (record.location.contains(QStringLiteral("WYTHTWShowContractItemForm")))
        replaceFramePath(record.location);
}

// Reduces each way of leaving the project ownership form to one of three fixed locations. A
// location with none of the endings stays as the base version left it.
void WYTPrjOwnerFormFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // Comes first, so the endings below are compared with the location after the base version has
    // worked on it.
    TRVBaseFunctionDataPlugin::adjustLocation(record);

    struct Outcome
    {
        QStringList endings;
        QString location;
    };
    // First match wins; Escape and the close button count as cancelling.
    static const QVector<Outcome> outcomes = {
        {{QStringLiteral("-工程归属-WYTPrjOwnerForm-QMenu-QAction-帮助")},
         QStringLiteral("WYTUnifiedNavWorkSpaceFrame|doPrjOwner|Help")},
        {{QStringLiteral("-工程归属-WYTPrjOwnerForm-QPushButton-确定")},
         QStringLiteral("WYTUnifiedNavWorkSpaceFrame|doPrjOwner|accepted")},
        {{QStringLiteral("-工程归属-WYTPrjOwnerForm-QPushButton-取消"),
          QStringLiteral("-工程归属-WYTPrjOwnerForm-QToolButton-m_pQueryClose"),
          QStringLiteral("-工程归属-WYTPrjOwnerForm-QToolButton-DialogEscClose")},
         QStringLiteral("WYTUnifiedNavWorkSpaceFrame|doPrjOwner|cancel")},
    };
    for (const Outcome &outcome : outcomes) {
        for (const QString &ending : outcome.endings) {
            // Only the end is compared, so it does not matter from which frame the form was
            // opened.
            if (record.location.endsWith(ending)) {
                // The whole location is replaced, not just its end: a path ending in
                // "-WYTPrjOwnerForm-QToolButton-DialogEscClose" after 工程归属 becomes
                // "WYTUnifiedNavWorkSpaceFrame|doPrjOwner|cancel", and the opening frame is no
                // longer in it.
                record.location = outcome.location;
                return;
            }
        }
    }
}
