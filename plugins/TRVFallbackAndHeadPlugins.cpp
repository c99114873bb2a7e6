#include "TRVFallbackAndHeadPlugins.h"

#include "IPMXYNVTableViewControl.h"

#include <QSet>

namespace {

// One row of a location table: a common prefix and the captions that follow
// it (unused slots stay null).
struct LocationGroup
{
    // Ends with the dash before the caption, because locationSet joins the two with nothing
    // between them.
    const char *prefix;
    // The longest list below has nine captions, so a null slot ends every list; a full list of ten
    // would end with the array instead.
    const char *captions[10];
};

// Expands each prefix with its captions into full locations, so that an action can be tested with
// one exact lookup. The ProvisionalAmountModuleFrame group, for example, yields two entries,
// ending in "-QAction-插入费用行" and "-QAction-删除".
template <size_t N>
QSet<QString> locationSet(const LocationGroup (&groups)[N])
{
    QSet<QString> locations;
    for (const LocationGroup &group : groups) {
        const QString prefix = QString::fromUtf8(group.prefix);
        for (const char *caption : group.captions) {
            // Captions fill the slots from the front, so the first null ends the list. Going on
            // would add the bare prefix to the set, since a null pointer converts to an empty
            // string.
            if (!caption)
                break;
            locations.insert(prefix + QString::fromUtf8(caption));
        }
    }
    return locations;
}

// Context menus of the other-items grids.
const LocationGroup otherItemsMenuGroups[] = {
    {"Job|OtherGroupFrame|OtherModuleFrame|Master--PMXBaseMenu-QAction-",
     {"插入标题行", "插入子标题行", "插入费用行", "删除"}},
    {"Job|OtherGroupFrame|DayWorkModuleFrame|Master--PMXBaseMenu-QAction-",
     {"插入标题行", "插入子标题行", "插入费用行", "删除", "查询", "取费文件"}},
    {"Job|OtherGroupFrame|ProvisionalAmountModuleFrame|Master--PMXBaseMenu-QAction-",
     {"插入费用行", "删除"}},
    {"Job|OtherGroupFrame|ProjectProvisionalResModuleFrame|Master--PMXBaseMenu-QAction-",
     {"插入费用行", "删除"}},
    {"Job|OtherGroupFrame|OverallServiceCostModuleFrame|Master--PMXBaseMenu-QAction-",
     {"插入费用行", "插入标题行", "删除"}},
    {"Job|OtherGroupFrame|VisaAndCompensationSummaryModuleFrame|Master--PMXBaseMenu-QAction-",
     {"插入费用行", "删除"}},
    {"Job|OtherGroupFrame|ExtraExpenseFrame|Master--PMXBaseMenu-QAction-",
     {"插入费用行", "删除", "插入标题行"}},
};

// Context menu of the bill grid.
const LocationGroup bqMenuGroups[] = {
    {"Job|BQGroupFrame|BQModuleFrame|Master--PMXBaseMenu-QAction-",
     {"查询清单指引", "查询清单", "查询定额", "查询人材机", "插入清单", "插入子目", "插入分部",
      "插入子分部"}},
    {"WYTHTN_Job|BQGroupFrame|BQModuleFrame|Master--PMXBaseMenu-QAction-",
     {"查询清单指引", "查询清单", "查询定额", "查询人材机"}},
};

// Context menu of the measure grid.
const LocationGroup measureMenuGroups[] = {
    {"Job|MeasureGroupFrame|MeasureModuleFrame|Master--PMXBaseMenu-QAction-",
     {"查询清单指引", "查询清单", "查询定额", "查询人材机", "插入清单", "插入子目", "插入标题",
      "插入子项", "插入措施项"}},
};

const QSet<QString> &otherItemsMenuList()
{
    // Built by the first call and shared by later ones; the set is constant, so callers can hold
    // the reference.
    static const QSet<QString> list = locationSet(otherItemsMenuGroups);
    return list;
}

const QSet<QString> &bqMenuList()
{
    static const QSet<QString> list = locationSet(bqMenuGroups);
    return list;
}

// The query command of the bill grids' own menus.
const QSet<QString> &bqGridQueryList()
{
    static const QSet<QString> list = {
        QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master--WYTHTWBQGridFrame-QAction-查询"),
        QStringLiteral("WYTHTN_Job|BQGroupFrame|BQModuleFrame|Master--WYTHTNBQGridFrame-QAction-查询"),
    };
    return list;
}

const QSet<QString> &measureMenuList()
{
    static const QSet<QString> list = locationSet(measureMenuGroups);
    return list;
}

const QSet<QString> &measureGridQueryList()
{
    static const QSet<QString> list = {
        QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master--WYTHTWMeasureGridFrame-QAction-查询"),
    };
    return list;
}

// Cell edits of the fee-setting grids, whose cell text is taken from "名称".
const QSet<QString> &feeSettingGridList()
{
    static const QSet<QString> list = {
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame--ZXRYNVTableView-edit"),
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame--ZXRYNVTableView-edit"),
        QStringLiteral("Job|JobCostRatioAndFileAdjustGroupFrame|Master|JobCostRatiosSettingFrame--ZXRYNVTableView-edit"),
        QStringLiteral("BidSum|BidCostRatioAndFileAdjustGroupFrame|Master|BidCostRatiosSettingFrame--ZXRYNVTableView-edit"),
    };
    return list;
}

// Kinds of settlement record, in the order they are tested.
const QStringList &newItemKinds()
{
    static const QStringList kinds = {
        QStringLiteral("变更"), QStringLiteral("签证"), QStringLiteral("漏项"),
        QStringLiteral("索赔"), QStringLiteral("其他"),
    };
    return kinds;
}

// For "变更" this gives "-QAction-新建变更". The class of the menu or button before it is left out, so
// the marker fits the command wherever it was given.
QString newItemActionMarker(const QString &kind)
{
    return QStringLiteral("-QAction-新建") + kind;
}

// What every new-record marker holds: a location without it (nearly every
// location) needs no marker built and searched for.
bool mayNameNewItem(const QString &location)
{
    return location.contains(QStringLiteral("-QAction-新建"));
}

// Settlement workspaces whose lock button shares one location, in test order.
const QStringList &lockWorkspaces()
{
    static const QStringList workspaces = {
        QStringLiteral("HZN_BidSumWorkSpace"), QStringLiteral("HZN_BuildingSumWorkSpace"),
        QStringLiteral("HZN_JobWorkSpace"), QStringLiteral("HZN_HTWJobWorkSpace"),
    };
    return workspaces;
}

// Report frame commands that are not counted as given in the report frame.
const QStringList &reportActionMarkers()
{
    static const QStringList markers = {
        QStringLiteral("-QAction-导出Excel"), QStringLiteral("-QAction-自适应列宽"),
        QStringLiteral("-QAction-导出Excel文件"), QStringLiteral("-QAction-导出为PDF"),
        QStringLiteral("-QAction-导出选项"), QStringLiteral("-QAction-简便设计"),
        QStringLiteral("-QAction-设计"),
    };
    return markers;
}

} // namespace

// --- fallback ------------------------------------------------------------

void TRVObjectFunctionNameIsNULLDataFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    const QString &location = record.location;
    QJsonObject &data = record.data;

    // The sets hold whole locations, so a longer chain that only begins with one of these
    // commands, such as a step in a dialog it opened, matches none of them.
    if (otherItemsMenuList().contains(location)) {
        data.insert(QStringLiteral("Location"), QStringLiteral("右键"));
    } else if (bqMenuList().contains(location)) {
        data.insert(QStringLiteral("FunctionLocation"), QStringLiteral("分部分项"));
        data.insert(QStringLiteral("OperationLocation"), QStringLiteral("右键"));
    } else if (bqGridQueryList().contains(location)) {
        // Only the area is noted for the grid's own query command; OperationLocation is written
        // for the context menus alone.
        data.insert(QStringLiteral("FunctionLocation"), QStringLiteral("分部分项"));
    } else if (measureMenuList().contains(location)) {
        data.insert(QStringLiteral("FunctionLocation"), QStringLiteral("措施"));
        data.insert(QStringLiteral("OperationLocation"), QStringLiteral("右键"));
    } else if (measureGridQueryList().contains(location)) {
        data.insert(QStringLiteral("FunctionLocation"), QStringLiteral("措施"));
    } else if (location.contains(QStringLiteral("--QTabBar-取费设置"))
               || location.contains(QStringLiteral("--QTabBar-造价分析"))) {
        // The fragment may stand anywhere, so a head such as "WYTHTN_Job|" counts as a unit
        // project too. With neither fragment no Location is written.
        if (location.contains(QStringLiteral("Job|")))
            data.insert(QStringLiteral("Location"), QStringLiteral("单位工程"));
        else if (location.contains(QStringLiteral("BidSum|")))
            data.insert(QStringLiteral("Location"), QStringLiteral("项目工程"));
    }

    // Both run whichever branch was taken above, and each decides from the location itself whether
    // it applies.
    collectGridCellText(record);
    collectNewItemEntry(record);
}

// The grid's state text is "row-column-…"; the plugin reads the edited row's
// text in a fixed column of two known grids.
void TRVObjectFunctionNameIsNULLDataFunctionPlugin::collectGridCellText(TRVUserLogRecord &record)
{
    // A null widget ends here as well, because dynamic_cast of a null pointer gives null.
    auto *grid = dynamic_cast<IPMXYNVTableViewControl2 *>(record.widget.data());
    const QString &location = record.location;
    if (!grid || !location.contains(QStringLiteral("-ZXRYNVTableView-edit")))
        return;

    const QStringList fields = controlStateFields(record);
    // A state text with fewer than three fields does not have the expected form, so nothing is
    // recorded.
    if (fields.size() < 3)
        return;

    QString caption;
    QString key;
    if (location == QStringLiteral("Job|OtherGroupFrame|OtherModuleFrame|Master--ZXRYNVTableView-edit")) {
        caption = QStringLiteral("费用类别");
        key = QStringLiteral("UserLogGrossTypeDesc");
    } else if (feeSettingGridList().contains(location)) {
        caption = QStringLiteral("名称");
        key = QStringLiteral("UserLogDescription");
    } else {
        return;
    }

    // Only the row is taken from the state text: "4-2-abc" gives row 4. The column field is
    // ignored, because the wanted text stands in a named column that need not be the edited one.
    const int row = fields.first().toInt(nullptr, 10); // 0 when not a number
    // A result of 3 is read below as index 2; 0 or less is treated as no such column.
    const int columnNumber = grid->columnNumber(caption);
    QString value;
    if (columnNumber > 0)
        value = grid->cellValue(row, columnNumber - 1).toString();
    // The key is written even when the column was not found, with an empty string as its value.
    record.data.insert(key, value);
}

void TRVObjectFunctionNameIsNULLDataFunctionPlugin::collectNewItemEntry(TRVUserLogRecord &record)
{
    const QString &location = record.location;
    if (!mayNameNewItem(location))
        return;
    for (const QString &kind : newItemKinds()) {
        if (location.contains(newItemActionMarker(kind))) {
            record.data.insert(QStringLiteral("记录新建入口"),
                    location.contains(QStringLiteral("PMXBaseMenu")) ? QStringLiteral("鼠标右键新建")
                                                                     : QStringLiteral("按钮新建"));
            return;
        }
    }
}

void TRVObjectFunctionNameIsNULLDataFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // Each step leaves the location alone unless its own markers occur in it.
    collapseMacroItem(record.location);
    collapseNewItem(record.location);
    collapseLockButton(record.location);
}

// All macro items of the preface editor's menu share one location.
void TRVObjectFunctionNameIsNULLDataFunctionPlugin::collapseMacroItem(QString &location)
{
    const bool inPrefaceMenu =
        location.contains(QStringLiteral("Job|JobProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-{"))
        || location.contains(QStringLiteral("BidSum|TRVBidProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-{"));
    if (!inPrefaceMenu || !location.endsWith(QLatin1Char('}')))
        return;
    // Cuts at the first brace, which the test above guarantees to exist:
    // "…-PMXBaseMenu-QAction-{abc}" becomes "…-PMXBaseMenu-QAction-MacrosName".
    location = location.left(location.indexOf(QLatin1Char('{'))) + QStringLiteral("MacrosName");
}

// The same new-record command from the context menu and from the drop-down
// menu gets one location; collectData has already noted which menu it was.
void TRVObjectFunctionNameIsNULLDataFunctionPlugin::collapseNewItem(QString &location)
{
    if (!mayNameNewItem(location))
        return;
    for (const QString &kind : newItemKinds()) {
        const QString contextMenuMarker = QStringLiteral("-PMXBaseMenu-QAction-新建") + kind;
        const QString dropDownMarker = QStringLiteral("-QMenu-QAction-新建") + kind;
        if (!location.contains(contextMenuMarker) && !location.contains(dropDownMarker))
            continue;

        const QString actionMarker = newItemActionMarker(kind);
        if (!location.contains(actionMarker))
            return;
        const QString prefix = location.contains(QStringLiteral("HZN_")) ? QStringLiteral("HZN|") : QString();
        replaceFirstField(location, actionMarker);
        location.prepend(prefix);
        return;
    }
}

// Keeps just the workspace and the button, for example "HZN_JobWorkSpace|-QToolButton-锁定", and
// drops whatever stood before, between or after them. A lock button outside the listed workspaces
// keeps its full location.
void TRVObjectFunctionNameIsNULLDataFunctionPlugin::collapseLockButton(QString &location)
{
    const QString lockButton = QStringLiteral("-QToolButton-锁定");
    if (!location.contains(lockButton))
        return;
    for (const QString &workspace : lockWorkspaces()) {
        if (location.contains(workspace)) {
            location = workspace + QLatin1Char('|') + lockButton;
            return;
        }
    }
}

// --- "Job" head ----------------------------------------------------------

void TRVHeadJobDataFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    // These two commands have "PMXNavigatorSplitter" as their container field, so the plugin for
    // empty containers does not see them and the context menu has to be noted here.
    static const QSet<QString> summaryMenu = {
        QStringLiteral("Job|SummaryGroupFrame|SummaryModuleFrame|Master-PMXNavigatorSplitter-PMXBaseMenu-QAction-删除"),
        QStringLiteral("Job|SummaryGroupFrame|SummaryModuleFrame|Master-PMXNavigatorSplitter-PMXBaseMenu-QAction-插入"),
    };
    if (summaryMenu.contains(record.location))
        record.data.insert(QStringLiteral("Location"), QStringLiteral("右键"));
}

// The unpriceable-resource dialog pops up from many commands; its steps get
// one location whatever led there.
void TRVHeadJobDataFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    const QString dialog = QStringLiteral("-TRVUnPriceableResDlg-");
    // The registry reads the container field after this plugin has run, so this rewrite also
    // affects which plugin is looked up next.
    if (record.location.contains(dialog))
        replaceFirstField(record.location, dialog);
}

// --- "Report" head -------------------------------------------------------

void TRVHeadReportFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    const QString &location = record.location;
    QJsonObject &data = record.data;
    const QString widgetLocation = QStringLiteral("widgetLocation");
    const QString implementStyle = QStringLiteral("implementStyle");

    // The first matching branch wins, so a chain that starts at the ribbon counts as toolbar even
    // if a menu or button follows. The double dash in the later tests stands for an empty
    // container field, which means the report frame itself and not the dock tree.
    if (location.contains(QStringLiteral("-Qtitan::RibbonBar-"))) {
        data.insert(implementStyle, QStringLiteral("工具栏"));
    } else if (location.contains(QStringLiteral("-TRVQssDockTreeWidget-PMXBaseMenu-"))) {
        data.insert(widgetLocation, QStringLiteral("前台"));
        data.insert(implementStyle, QStringLiteral("右键"));
    } else if (location.contains(QStringLiteral("--PMXBaseMenu-"))) {
        // For the listed export and design commands widgetLocation is left out altogether, while
        // implementStyle is still written.
        if (!containsAny(location, reportActionMarkers()))
            data.insert(widgetLocation, QStringLiteral("后台"));
        data.insert(implementStyle, QStringLiteral("右键"));
    } else if (location.contains(QStringLiteral("-TRVQssDockTreeWidget-QToolButton-"))) {
        data.insert(widgetLocation, QStringLiteral("前台"));
        data.insert(implementStyle, QStringLiteral("工具栏"));
    } else if (location.contains(QStringLiteral("--QToolButton-"))) {
        if (!containsAny(location, reportActionMarkers()))
            data.insert(widgetLocation, QStringLiteral("后台"));
        data.insert(implementStyle, QStringLiteral("工具栏"));
    }

    // Placed last because insert replaces an existing value: a batch export opened from the ribbon
    // has "工具栏" overwritten here, while a widgetLocation set above stays.
    if (location.contains(QStringLiteral("-TRVReportBatchToExcelForm-PMXButton-导出设置")))
        data.insert(implementStyle, QStringLiteral("批量导出Excel弹框"));
}
