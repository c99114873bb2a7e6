/*
 * Derives log data and a normalised location from ribbon commands. collectData looks the location
 * up in tables of complete command locations and in ordered substring lists, and adds the view,
 * the project level or the entry point it finds. adjustLocation then covers the special cases:
 * symbolic names for one import dialog, window titles for unnamed dialogs, and shortened paths for
 * tender, conversion and period commands. The tables are built on first use and shared by later
 * records. Data collection depends on the full frame path, which adjustLocation partly removes, so
 * it needs the location as it was before.
 */
#include "TRVRibbonBarDataFunctionPlugin.h"

#include <QAction>
#include <QCheckBox>
#include <QHash>
#include <QSet>
#include <QToolButton>
#include <QWidget>

namespace {

// Widget-kind segments of a ribbon command: the two fields after the ribbon.
const char menuItem[] = "PMXBaseMenu-QAction";              // drop-down menu item
const char ribbonButton[] = "Qtitan::RibbonButton-QAction"; // ribbon button
const char toolButton[] = "QToolButton-QAction";            // tool button on the ribbon

// Shared by the view tables and the toolbar table, so both spell the path alike; the lookups
// compare whole locations, and one differing character means no match.
const char bqMaster[] = "Job|BQGroupFrame|BQModuleFrame|Master";
const char measureMaster[] = "Job|MeasureGroupFrame|MeasureModuleFrame|Master";
// A prefixed module name is a different location to an exact lookup, so these commands need groups
// of their own.
const char wythtnBqMaster[] = "WYTHTN_Job|BQGroupFrame|BQModuleFrame|Master";

// Commands of one widget kind in one frame path; unused caption slots stay null.
struct CommandGroup
{
    const char *framePath;
    const char *kind;
    // Aggregate initialisation fills the unused slots with null, and commandSet stops at the first
    // one. The longest list has 15 captions; more than 16 would not compile.
    const char *captions[16];
};

// Example: bqMaster, toolButton and "复制" give
// "Job|BQGroupFrame|BQModuleFrame|Master-Qtitan::RibbonBar-QToolButton-QAction-复制".
QString commandLocation(const QString &framePath, const QString &kind, const QString &caption)
{
    return framePath + QStringLiteral("-Qtitan::RibbonBar-") + kind + QLatin1Char('-') + caption;
}

// Taking the array by reference lets the compiler deduce the number of groups, so tables can grow
// without a separate count.
template <size_t N>
QSet<QString> commandSet(const CommandGroup (&groups)[N])
{
    QSet<QString> locations;
    for (const CommandGroup &group : groups) {
        // The tables are narrow literals with Chinese captions, so they have to reach the program
        // as UTF-8 for the decoded text to equal a logged location.
        const QString framePath = QString::fromUtf8(group.framePath);
        const QString kind = QString::fromUtf8(group.kind);
        for (const char *caption : group.captions) {
            // A null ends the group; a caption placed after an empty slot would be ignored.
            if (!caption)
                break;
            locations.insert(commandLocation(framePath, kind, QString::fromUtf8(caption)));
        }
    }
    return locations;
}

// Bill view commands.
const CommandGroup fbfxGroups[] = {
    {bqMaster, menuItem,
     {"导入单位工程", "记取安装费用", "查询清单指引", "查询清单", "查询定额", "查询人材机", "插入清单",
      "插入子目", "插入分部", "插入子分部", "取消超高降效", "记取超高降效", "导入Excel文件", "批量换算"}},
    {bqMaster, ribbonButton, {"安装费用", "复用数据", "替换数据", "超高降效", "查询"}},
    {bqMaster, toolButton, {"剪切", "复制"}},
    {wythtnBqMaster, menuItem, {"查询清单指引", "查询清单", "查询定额", "查询人材机"}},
    {wythtnBqMaster, ribbonButton, {"查询"}},
};

// Measure view commands.
const CommandGroup csxmGroups[] = {
    {measureMaster, menuItem,
     {"导入单位工程", "记取安装费用", "查询清单指引", "查询清单", "查询定额", "查询人材机", "插入清单",
      "插入子目", "插入标题", "插入子项", "插入措施项", "取消超高降效", "导入Excel文件", "记取超高降效",
      "批量换算"}},
    {measureMaster, ribbonButton, {"替换数据", "安装费用", "复用数据", "超高降效", "查询"}},
    {measureMaster, toolButton, {"剪切", "复制"}},
};

// Commands of a module's own toolbar.
const CommandGroup toolbarGroups[] = {
    {"Job|OtherGroupFrame|OtherModuleFrame|Master", menuItem, {"插入标题行", "插入子标题行", "插入费用行"}},
    {"Job|OtherGroupFrame|OtherModuleFrame|Master", ribbonButton, {"删除"}},
    {"Job|OtherGroupFrame|DayWorkModuleFrame|Master", menuItem, {"插入标题行", "插入子标题行", "插入费用行"}},
    {"Job|OtherGroupFrame|DayWorkModuleFrame|Master", ribbonButton, {"删除", "查询", "取费文件"}},
    {"Job|OtherGroupFrame|ProvisionalAmountModuleFrame|Master", ribbonButton, {"插入费用行", "删除"}},
    {"Job|OtherGroupFrame|ProjectProvisionalResModuleFrame|Master", ribbonButton, {"插入费用行", "删除"}},
    {"Job|OtherGroupFrame|OverallServiceCostModuleFrame|Master", menuItem, {"插入费用行", "插入标题行"}},
    {"Job|OtherGroupFrame|OverallServiceCostModuleFrame|Master", ribbonButton, {"删除"}},
    {"Job|OtherGroupFrame|VisaAndCompensationSummaryModuleFrame|Master", ribbonButton, {"插入费用行", "删除"}},
    {bqMaster, menuItem,
     {"查询清单指引", "查询清单", "查询人材机", "查询定额", "插入清单", "插入子目", "插入分部", "插入子分部"}},
    {measureMaster, menuItem,
     {"查询清单指引", "查询清单", "查询定额", "查询人材机", "插入清单", "插入子目", "插入标题", "插入子项",
      "插入措施项"}},
    {"Job|OtherGroupFrame|ExtraExpenseFrame|Master", menuItem, {"插入费用行", "插入标题行"}},
    {"Job|OtherGroupFrame|ExtraExpenseFrame|Master", ribbonButton, {"删除"}},
    {"Job|SummaryGroupFrame|SummaryModuleFrame|Master", ribbonButton, {"删除", "插入"}},
};

// Loading a market price file has the same kind and caption in the bid and the job summary; only
// the frame path decides between "Bid" and "Job".
const CommandGroup bidGroups[] = {
    {"BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master", menuItem, {"载入Excel市场价文件"}},
};

const CommandGroup jobGroups[] = {
    {"Job|ResSumGroupFrame|ResSumModuleFrame|Master", menuItem, {"载入Excel市场价文件"}},
};

// Bill view of a command, tested in this order; the lists do not overlap.
struct BillView
{
    QSet<QString> commands;
    QString curWin;
};

const QVector<BillView> &billViews()
{
    static const QVector<BillView> views = {
        {commandSet(fbfxGroups), QStringLiteral("FBFX")},
        {commandSet(csxmGroups), QStringLiteral("CSXM")},
        {commandSet(bidGroups), QStringLiteral("Bid")},
        {commandSet(jobGroups), QStringLiteral("Job")},
    };
    return views;
}

const QSet<QString> &toolbarCommands()
{
    // Overlaps with the bill views on purpose of the lookup: 查询清单 from the bill view's menu is in
    // both tables and gets CurWin "FBFX" as well as the toolbar mark, while 导入单位工程 gets CurWin
    // only.
    static const QSet<QString> commands = commandSet(toolbarGroups);
    return commands;
}

// The project self-check button: frame path and the view it names.
const char *const selfCheckRows[][2] = {
    {"Job|BQGroupFrame|BQModuleFrame|Master", "单位-分部分项"},
    {"Job|MeasureGroupFrame|MeasureModuleFrame|Master", "单位-措施项目"},
    {"Job|JobCostAnalysisModuleFrame|Master", "单位-造价分析"},
    {"Job|JobProjectInfoGroupFrame|JobProjectInfoModuleFrame", "单位-工程概况"},
    {"Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame", "单位-取费设置"},
    {"Job|JobCostRatioAndFileAdjustGroupFrame", "单位-取费设置"},
    {"Job|OtherGroupFrame|OtherModuleFrame|Master", "单位-其他项目"},
    {"Job|ExtraGroupFrame|NormExtraExpenseModuleFrame|Master", "单位-其他项目"},
    {"Job|ResSumGroupFrame|ResSumModuleFrame|Master", "单位-人材机汇总"},
    {"Job|SummaryGroupFrame|SummaryModuleFrame|Master", "单位-费用汇总"},
    {"BidSum|BidCostAnalysisGroupFrame|BidCostAnalysisModuleFrame|Master", "项目-造价分析"},
    {"BidSum|TRVBidProjectInfoGroupFrame|BidProjectInfoModuleFrame", "项目-项目信息"},
    {"BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master", "项目-人材机汇总"},
    {"BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame", "项目-取费设置"},
    {"BidSum|BidCostRatioAndFileAdjustGroupFrame", "项目-取费设置"},
    {"BuildingSum|BuildingCostAnalysisModuleFrame|Master", "单项-造价分析"},
};

// Whole location of the self-check command to the view it names. The frame
// paths differ, so at most one row can equal a location.
const QHash<QString, QString> &selfCheckViews()
{
    static const QHash<QString, QString> views = [] {
        QHash<QString, QString> table;
        // Each row is expanded with the same button kind and caption, so only the path varies. The
        // summary row, for instance, becomes
        // "Job|SummaryGroupFrame|SummaryModuleFrame|Master-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-项目自检"
        // and names "单位-费用汇总". Since whole locations are compared, the cost ratio frames need one
        // row with and one without the settings frame.
        for (const auto &row : selfCheckRows) {
            table.insert(commandLocation(QString::fromUtf8(row[0]), QString::fromUtf8(ribbonButton),
                                         QStringLiteral("项目自检")),
                         QString::fromUtf8(row[1]));
        }
        return table;
    }();
    return views;
}

// Sections of a tender document, searched in this order.
const QStringList &sectionNames()
{
    static const QStringList names = {
        QStringLiteral("标段信息"), QStringLiteral("分部分项"), QStringLiteral("措施项目"),
        QStringLiteral("其他项目"), QStringLiteral("暂列金额"), QStringLiteral("专业工程暂估价"),
        QStringLiteral("计日工费用"), QStringLiteral("总承包服务费"), QStringLiteral("暂估材料"),
        QStringLiteral("发包人主要材料和设备"), QStringLiteral("承包人主要材料和设备"),
        QStringLiteral("费用汇总"),
    };
    return names;
}

// Location substrings to a value, tested in order; the first that holds wins.
struct Classification
{
    // Alternatives: any one of them in the location selects the value.
    QStringList needles;
    QString value;
};

// Row order decides, not the position in the location. Without a match the result is a null
// string, which insertIfSet takes as "log nothing".
QString classify(const QString &location, const QVector<Classification> &table)
{
    for (const Classification &row : table) {
        for (const QString &needle : row.needles) {
            if (location.contains(needle))
                return row.value;
        }
    }
    return QString();
}

// The project level a location belongs to: bid section, building or unit.
QVector<Classification> projectLevels(const QString &bid, const QString &building, const QString &job)
{
    // "Job" is tested last, so a location that names a bid or building summary keeps that level
    // even if "Job" occurs somewhere in it too.
    return {
        {{QStringLiteral("BidSum"), QStringLiteral("MergedBidEditor")}, bid},
        {{QStringLiteral("BuildingSum"), QStringLiteral("MergedBuildingEditor")}, building},
        {{QStringLiteral("Job")}, job},
    };
}

const QVector<Classification> &feeViewLevels()
{
    static const QVector<Classification> levels =
        projectLevels(QStringLiteral("Bid"), QStringLiteral("Building"), QStringLiteral("Job"));
    return levels;
}

const QVector<Classification> &installmentLevels()
{
    // Same levels as for the fee view, but logged with Chinese names under another key.
    static const QVector<Classification> levels =
        projectLevels(QStringLiteral("标段"), QStringLiteral("单项"), QStringLiteral("单位"));
    return levels;
}

// Where a progress-file command was started. The bid and building tests come
// first: their frame paths also hold "ResSum" and the like.
const QVector<Classification> &progressEntries()
{
    // The order matters among the module rows as well:
    // "Job|OtherGroupFrame|VisaAndCompensationSummaryModuleFrame" holds both "Other" and "Summary"
    // and is logged as 其他项目 because that row comes first. Likewise "BidSum|BidResSumGroupFrame"
    // gives 标段造价分析 and not 人材机调整.
    static const QVector<Classification> entries = {
        {{QStringLiteral("BidSum"), QStringLiteral("MergedBidEditor")}, QStringLiteral("标段造价分析")},
        {{QStringLiteral("BuildingSum"), QStringLiteral("MergedBuildingEditor")}, QStringLiteral("单项造价分析")},
        {{QStringLiteral("BQ")}, QStringLiteral("分部分项")},
        {{QStringLiteral("Measure")}, QStringLiteral("措施界面")},
        {{QStringLiteral("Other")}, QStringLiteral("其他项目")},
        {{QStringLiteral("ResSum")}, QStringLiteral("人材机调整")},
        {{QStringLiteral("Summary")}, QStringLiteral("费用汇总")},
    };
    return entries;
}

const QStringList &progressCommands()
{
    // These commands also stand in periodCommands, where they lose the frame path that
    // progressEntries needs for its answer.
    static const QStringList markers = {
        QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-生成当期进度文件"),
        QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入当期审定进度"),
        QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入当期上报进度"),
    };
    return markers;
}

// The steps of the settlement product's import-Excel dialog: location
// suffixes and the symbolic name they all get.
struct SuffixRename
{
    // Different endings of one step, such as the cancel button, the close button and Escape, that
    // are logged under one name.
    QStringList suffixes;
    QString location;
};

const QVector<SuffixRename> &hznImportExcelSteps()
{
    // Compared with the end of the location, so a row fits only if nothing follows it: the bare
    // "-PMXButton-选择" does not catch "-PMXButton-选择--QToolButton-取消". The text before the final
    // buttons separates cancelling the first file choice from cancelling a later one.
    static const QVector<SuffixRename> steps = {
        {{QStringLiteral("-导入Excel--QToolButton-取消"),
          QStringLiteral("-导入Excel--QToolButton-m_pQueryClose"),
          QStringLiteral("-导入Excel--FHKOpenFileDialog-DialogEscClose")},
         QStringLiteral("HZNImportExcelForm|execute|cancle")},
        {{QStringLiteral("-导入Excel--QToolButton-导入--QToolButton-accepted"),
          QStringLiteral("-导入Excel--innerPMX::innerShellTreeView-DoubleClicked--QWidget-accepted")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel")},
        {{QStringLiteral("-导入Excel-TRVImportExcelForm-PMXButton-选择--QToolButton-取消"),
          QStringLiteral("-导入Excel-TRVImportExcelForm-PMXButton-选择--FHKOpenFileDialog-DialogEscClose"),
          QStringLiteral("-导入Excel-TRVImportExcelForm-PMXButton-选择--QToolButton-m_pQueryClose")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel|reSelectCancel")},
        {{QStringLiteral("-导入Excel-TRVImportExcelForm-PMXButton-选择--innerPMX::innerShellTreeView-DoubleClicked--QWidget-accepted"),
          QStringLiteral("-导入Excel-TRVImportExcelForm-PMXButton-选择--QToolButton-导入--QToolButton-accepted")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel|reSelectAccepte")},
        {{QStringLiteral("-导入Excel-TRVImportExcelForm-PMXButton-选择")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel|reSelect")},
        {{QStringLiteral("-导入Excel-TRVImportExcelForm-PMXButton-下一步")},
         QStringLiteral("HZNImportExcelForm|execute|importExcel|next")},
    };
    return steps;
}

const QStringList &conversionCommands()
{
    // Without a leading dash, unlike the other marker lists, since cutConversionCommands puts the
    // command straight after "|%|".
    static const QStringList markers = {
        QStringLiteral("Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-转为结算计价"),
        QStringLiteral("Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-转为验工计价"),
    };
    return markers;
}

const QStringList &periodCommands()
{
    static const QStringList markers = {
        QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-添加分期"),
        QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-查看多期"),
        QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-生成当期进度文件"),
        QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入当期上报进度"),
        QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-导入当期审定进度"),
    };
    return markers;
}

// Leaves the key out altogether when there is no value, so an unknown level does not show up as an
// empty entry.
void insertIfSet(QJsonObject &data, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        data.insert(key, value);
}

// The batch quantity dialog's two check boxes, read from the confirm
// button's grandparent.
void collectBatchQuantityChecks(TRVUserLogRecord &record)
{
    if (record.location
        != QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-工程量批量输入-TRVSetQuantityForm-QPushButton-确定"))
        return;
    // The widget can be null and may have fewer than two ancestors; each step up checks the one
    // before, and without a grandparent nothing is logged.
    QObject *widget = record.widget.data();
    QObject *parent = widget ? widget->parent() : nullptr;
    QObject *grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent)
        return;
    // findChildren searches all levels below the grandparent, so the boxes need not be its direct
    // children. They are recognised by their visible text, which ties this code to the captions 清单
    // and 子目; other boxes are passed over.
    const QList<QCheckBox *> boxes = grandparent->findChildren<QCheckBox *>();
    for (const QCheckBox *box : boxes) {
        // A partially checked box counts as not checked.
        const bool checked = box->checkState() == Qt::Checked;
        if (box->text() == QStringLiteral("清单"))
            record.data.insert(QStringLiteral("BQ"), checked);
        else if (box->text() == QStringLiteral("子目"))
            record.data.insert(QStringLiteral("Norm"), checked);
    }
}

void collectBillViewAndToolbar(TRVUserLogRecord &record)
{
    // No break is needed, since a location is in at most one view's set; the toolbar test below is
    // independent and can add its own value to the same record.
    for (const BillView &view : billViews()) {
        if (view.commands.contains(record.location))
            record.data.insert(QStringLiteral("CurWin"), view.curWin);
    }
    if (toolbarCommands().contains(record.location))
        record.data.insert(QStringLiteral("OperationLocation"), QStringLiteral("工具栏"));
}

void collectSelfCheck(TRVUserLogRecord &record)
{
    // A lookup with constFind lets an unlisted location pass without adding CurWin.
    const auto view = selfCheckViews().constFind(record.location);
    if (view != selfCheckViews().constEnd())
        record.data.insert(QStringLiteral("CurWin"), view.value());
}

void collectProjectLevels(TRVUserLogRecord &record)
{
    // Substring tests, not exact ones, so steps that follow the command are classified too. The
    // frame path has to be intact: once it is "%", no level can be found and no value is added.
    const QString &location = record.location;
    if (location.contains(QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-费用查看")))
        insertIfSet(record.data, QStringLiteral("CurWin"), classify(location, feeViewLevels()));
    if (location.contains(QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-添加分期")))
        insertIfSet(record.data, QStringLiteral("点击位置"), classify(location, installmentLevels()));
    for (const QString &command : progressCommands()) {
        if (location.contains(command))
            insertIfSet(record.data, QStringLiteral("入口"), classify(location, progressEntries()));
    }
}

// The steps of one import dialog get symbolic names, frame path and all.
void renameHznImportExcel(QString &location)
{
    // Only locations with this product prefix are renamed; the same dialog steps under another
    // prefix keep their location.
    if (!location.startsWith(QStringLiteral("HZN_")) || !location.contains(QStringLiteral("导入Excel")))
        return;
    for (const SuffixRename &step : hznImportExcelSteps()) {
        for (const QString &suffix : step.suffixes) {
            if (location.endsWith(suffix)) {
                // The symbolic name replaces the whole location, so
                // "HZN_Job|...-导入Excel-TRVImportExcelForm-PMXButton-下一步" becomes
                // "HZNImportExcelForm|execute|importExcel|next". Returning at once keeps later
                // suffixes from being compared with the new name.
                location = step.location;
                return;
            }
        }
    }
}

// Export dialogs of the data exchange standard carry no class of their own:
// the message box's or the dialog's title tells them apart.
void addExportDialogTitle(TRVUserLogRecord &record)
{
    QObject *widget = record.widget.data();
    if (!widget
        || !record.location.contains(
            QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-导出建设工程造价数据交换标准")))
        return;

    const QString escClose = QStringLiteral("-PMXMessageBox-DialogEscClose");
    auto *widgetAsWidget = qobject_cast<QWidget *>(widget);
    // The double dash marks an empty name segment, and the title is put into it: with the title
    // "提示", "--PMXMessageBox-DialogEscClose" becomes "-提示-PMXMessageBox-DialogEscClose". Here the
    // record's widget is the message box itself, so its own title is read.
    if (widgetAsWidget && record.location.contains(QStringLiteral("--PMXMessageBox-DialogEscClose"))) {
        record.location.replace(escClose, widgetAsWidget->windowTitle() + escClose);
        return;
    }

    const QString queryClose = QStringLiteral("-QToolButton-m_pQueryClose");
    QObject *parent = widget->parent();
    // For the close button the title is taken two levels up, from the button's grandparent. If
    // that is missing or no widget, the location stays as it is.
    auto *grandparent = parent ? qobject_cast<QWidget *>(parent->parent()) : nullptr;
    if (grandparent && record.location.contains(QStringLiteral("--QToolButton-m_pQueryClose")))
        record.location.replace(queryClose, grandparent->windowTitle() + queryClose);
}

// A conversion command keeps only the frame path head and the command itself.
void cutConversionCommands(QString &location)
{
    // Keeps the text before the first bar, and whatever follows the command is dropped:
    // "Job|BQGroupFrame|BQModuleFrame|Master-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-转为结算计价"
    // becomes "Job|%|Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-转为结算计价". Without a
    // bar, all the text before the command is kept.
    for (const QString &command : conversionCommands()) {
        const int at = location.indexOf(command);
        if (at < 0)
            continue;
        const QString before = location.left(at);
        const int bar = before.indexOf(QLatin1Char('|'));
        location = (bar < 0 ? before : before.left(bar)) + QStringLiteral("|%|") + command;
    }
}

} // namespace

// The four collectors only read the location and add to the data, so their order among themselves
// does not matter.
void TRVRibbonBarDataFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    collectBatchQuantityChecks(record);
    collectBillViewAndToolbar(record);
    collectSelfCheck(record);
    collectProjectLevels(record);
}

// The import dialog comes first because its test needs the original prefix, and the symbolic names
// it assigns hold none of the commands tested afterwards. The base's adjustLocation is not called.
void TRVRibbonBarDataFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    renameHznImportExcel(record.location);
    generaliseUpdateTender(record);
    addExportDialogTitle(record);
    cutConversionCommands(record.location);
    for (const QString &command : periodCommands())
        generaliseLocation(record, command);
}

// Update-tender-document commands lose their frame path; a caption-less
// tool button in the update dialog is named by its tool tip, and the
// location is cut after the first section name it holds.
void TRVRibbonBarDataFunctionPlugin::generaliseUpdateTender(TRVUserLogRecord &record)
{
    // Ends in a dash, so only steps after the command are generalised; pressing the button itself
    // keeps its frame path.
    const QString updateTender = QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-更新招标书-");
    if (!record.location.contains(updateTender))
        return;
    // Must come before the comparison below, which is written with "%" in place of the frame path.
    generaliseLocation(record, updateTender);

    if (record.location
        == QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-更新招标书-TRVUpdateOwnerEbiddingForm-QToolButton-QAction-")) {
        // The location ends in an empty caption here. The tool tip is appended only if the button
        // still has a default action without text; otherwise the location keeps its open end.
        const auto *button = qobject_cast<QToolButton *>(record.widget.data());
        const QAction *action = button ? button->defaultAction() : nullptr;
        if (action && action->text().isEmpty())
            record.location += action->toolTip();
    }

    // Runs after the tool tip was appended, so a section named there is found as well. The list's
    // order decides when several names occur, not their position. Cutting right after the name
    // drops variable text: "...-措施项目-X" ends as "...-措施项目".
    for (const QString &section : sectionNames()) {
        const int at = record.location.indexOf(section);
        if (at >= 0) {
            record.location = record.location.left(at) + section;
            return;
        }
    }
}
