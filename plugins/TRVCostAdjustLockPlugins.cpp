#include "TRVCostAdjustLockPlugins.h"


#include <QVector>

namespace {

// A step suffix and the function data keys copied for it, in order.
struct FunctionKeyRow
{
    QString suffix;
    QStringList keys;
};

// The ribbon menu items that open the two adjustment dialogs.
QString adjustmentMenu(const QString &caption)
{
    return QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-") + caption;
}

QString factorAdjustCaption() { return QStringLiteral("造价系数调整"); }
QString reverseAdjustCaption() { return QStringLiteral("指定造价调整"); }

// The lock dialog's buttons, as they follow the adjustment dialog's step.
QString lockDialogButton() { return QStringLiteral("-PMXButton-锁定材料-TRVGlobalLockResItemForm-PMXButton-"); }

// Options of both adjustment dialogs: the suffix after the menu item.
QVector<FunctionKeyRow> adjustmentOptionRows()
{
    return {
        {QStringLiteral("-PMXCheckBox-甲供材料不参与调整"), {QStringLiteral("ExcludeOSM")}},
        {QStringLiteral("-PMXCheckBox-暂估材料不参与调整"), {QStringLiteral("ExcludeProvisional")}},
        {QStringLiteral("-PMXCheckBox-甲定材料不参与调整"), {QStringLiteral("ExcludeFirstSpecify")}},
        {QStringLiteral("-PMXCheckBox-人工不参与调整"), {QStringLiteral("ExcludeLabor")}},
        {QStringLiteral("-PMXCheckBox-单位为整数的材料不参与调整"), {QStringLiteral("NoAdjustIntegerUnit")}},
        {QStringLiteral("-PMXCheckBox-保留系数"), {QStringLiteral("SaveFactor")}},
        {QStringLiteral("-PMXButton-调整"),
         {QStringLiteral("AdjustProjStyle"), QStringLiteral("AdjustStyle"), QStringLiteral("ExcludeOSM"),
          QStringLiteral("ExcludeProvisional"), QStringLiteral("ExcludeFirstSpecify"),
          QStringLiteral("ExcludeLabor"), QStringLiteral("NoAdjustIntegerUnit"), QStringLiteral("SaveFactor")}},
        {QStringLiteral("-PMXButton-锁定材料"),
         {QStringLiteral("AdjustStyle"), QStringLiteral("ExcludeOSM"), QStringLiteral("ExcludeProvisional"),
          QStringLiteral("ExcludeFirstSpecify"), QStringLiteral("ExcludeLabor"),
          QStringLiteral("NoAdjustIntegerUnit"), QStringLiteral("SaveFactor")}},
    };
}

// Options of the lock dialog: the button caption after the lock dialog step.
QVector<FunctionKeyRow> lockOptionRows()
{
    return {
        {QStringLiteral("按名字过滤"), {QStringLiteral("filterText")}},
        {QStringLiteral("全部选择"), {QStringLiteral("ResClassify")}},
        {QStringLiteral("全不选择"), {QStringLiteral("ResClassify")}},
        {QStringLiteral("确定"),
         {QStringLiteral("ResClassify_RG"), QStringLiteral("ResClassify_CL"), QStringLiteral("ResClassify_JX"),
          QStringLiteral("ResClassify_ZC"), QStringLiteral("ResClassify_SB")}},
    };
}

// The lock dialog's category buttons.
const QStringList &categoryButtons()
{
    static const QStringList markers = [] {
        const QString captions[] = {
            QStringLiteral("人工"), QStringLiteral("材料"), QStringLiteral("机械"),
            QStringLiteral("主材"), QStringLiteral("设备"), QStringLiteral("所有人材机"),
        };
        QStringList list;
        for (const QString &caption : captions)
            list.append(lockDialogButton() + caption);
        return list;
    }();
    return markers;
}

// The dialog steps differ between the unit-project and the bid-section
// variant of a dialog; without them both log one location.
void removeDialogSegments(QString &location, const QStringList &dialogSegments)
{
    for (const QString &segment : dialogSegments) {
        if (location.contains(segment))
            location.remove(segment);
    }
}

// All category buttons get one caption so that they log one location: the
// last "-" field goes, whatever steps follow the category button.
void collapseCategoryButton(QString &location)
{
    location = location.left(location.lastIndexOf(QLatin1Char('-')) + 1) + QStringLiteral("选择人材机分类");
}

} // namespace

// --- Cost factor adjustment -------------------------------------------------

TRVFactorAdjustCostFunctionPlguin::TRVFactorAdjustCostFunctionPlguin()
{
    const QString menu = adjustmentMenu(factorAdjustCaption());
    for (const FunctionKeyRow &row : adjustmentOptionRows())
        appendFunctionKeys(menu + row.suffix, row.keys);
}

void TRVFactorAdjustCostFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    static const QStringList dialogSegments = {
        QStringLiteral("-TRVJobFactorAdjustCostForm"),
        QStringLiteral("-TRVBidFactorAdjustCostForm"),
    };
    removeDialogSegments(record.location, dialogSegments);
    replaceFramePath(record.location);
    if (containsAny(record.location, categoryButtons()))
        collapseCategoryButton(record.location);
    TRVBaseFunctionDataPlugin::adjustLocation(record);
}

// --- Adjustment to a specified cost -----------------------------------------

TRVReverseAdjustCostFunctionPlguin::TRVReverseAdjustCostFunctionPlguin()
{
    const QString menu = adjustmentMenu(reverseAdjustCaption());
    for (const FunctionKeyRow &row : adjustmentOptionRows())
        appendFunctionKeys(menu + row.suffix, row.keys);
}

void TRVReverseAdjustCostFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    static const QStringList dialogSegments = {
        QStringLiteral("-TRVBidReverseAdjustCostForm"),
        QStringLiteral("-TRVJobReverseAdjustCostForm"),
    };
    removeDialogSegments(record.location, dialogSegments);
    replaceFramePath(record.location);
    TRVBaseFunctionDataPlugin::adjustLocation(record);
}

// --- Material lock ----------------------------------------------------------

TRVGlobalLockResItemFunctionPlguin::TRVGlobalLockResItemFunctionPlguin()
{
    const QString menus[] = {reverseAdjustCaption(), factorAdjustCaption()};
    for (const QString &caption : menus) {
        const QString buttonPrefix = adjustmentMenu(caption) + lockDialogButton();
        for (const FunctionKeyRow &row : lockOptionRows())
            appendFunctionKeys(buttonPrefix + row.suffix, row.keys);
    }
}

void TRVGlobalLockResItemFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    static const QStringList dialogSegments = {
        QStringLiteral("-TRVBidReverseAdjustCostForm"),
        QStringLiteral("-TRVJobReverseAdjustCostForm"),
        QStringLiteral("-TRVJobFactorAdjustCostForm"),
        QStringLiteral("-TRVBidFactorAdjustCostForm"),
    };
    removeDialogSegments(record.location, dialogSegments);
    replaceFramePath(record.location);
    if (containsAny(record.location, categoryButtons()))
        collapseCategoryButton(record.location);
    TRVBaseFunctionDataPlugin::adjustLocation(record);
}
