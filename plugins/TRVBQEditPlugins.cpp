/*
 * Declares which settings go with a logged action in the bulk editing dialogs. The constructors
 * pass location patterns and setting keys to the base class, and no code here reads a setting
 * itself. Classes that override adjustLocation write their patterns with a leading "%" and rewrite
 * the record's frame path to suit; the others spell out the full path of every module they cover.
 * Pattern and rewriting therefore have to change together. A pattern repeats the chain of widget
 * classes and captions, so a renamed button or menu entry needs a new pattern text here.
 */
#include "TRVBQEditPlugins.h"

// Registers the same ten keys under two paths, one for the bill view and one for the measure view.
// The class does not override adjustLocation, so its patterns cannot start with "%", and another
// module would need its own line.
TRVAdjustBQRateFormDataFunctionPlguin::TRVAdjustBQRateFormDataFunctionPlguin()
{
    const QStringList keys = {
        QStringLiteral("KeepNorms"),          QStringLiteral("NormItemQuantity"),
        QStringLiteral("LMMDetailUsage"),     QStringLiteral("ProvisionalMaterialShare"),
        QStringLiteral("OSMaterialShare"),    QStringLiteral("FirstSpecifyShare"),
        QStringLiteral("MainMaterialShare"),  QStringLiteral("LaborRateShare"),
        QStringLiteral("MachineRateShare"),   QStringLiteral("IsAllowModify"),
    };
    // The two hyphens after Master leave empty the place that Qtitan::RibbonBar fills in the
    // ribbon patterns further down. They are part of the text to match and must not be reduced to
    // one.
    const QString patterns[] = {
        QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master--PMXBaseMenu-QAction-强制修改综合单价-TRVAdjustBQRateForm-QPushButton-确定"),
        QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master--PMXBaseMenu-QAction-强制修改综合单价-TRVAdjustBQRateForm-QPushButton-确定"),
    };
    for (const QString &pattern : patterns)
        appendFunctionKeys(pattern, keys);
}

// Gives every control its own key list instead of one shared list, so ticking a box reports one
// value while the confirm button reports the state of the whole dialog.
TRVBatchModifyBidStructureNameFunctionPlugin::TRVBatchModifyBidStructureNameFunctionPlugin()
{
    // The lists grow with the control: one key for either select-all box, three for the add-prefix
    // button, seven for the confirm button. The confirm list contains the keys of the other three
    // rows, so a key added to one of those rows normally belongs in the last row too.
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%--PMXBaseMenu-QAction-批量修改名称-TRVBatchModifyBidStructureNameForm-PMXCheckBox-全选单项工程"),
         {QStringLiteral("全选单项工程是否勾选")}},
        {QStringLiteral("%--PMXBaseMenu-QAction-批量修改名称-TRVBatchModifyBidStructureNameForm-PMXCheckBox-全选单位工程"),
         {QStringLiteral("全选单位工程是否勾选")}},
        {QStringLiteral("%--PMXBaseMenu-QAction-批量修改名称-TRVBatchModifyBidStructureNameForm-PMXButton-添加前缀"),
         {QStringLiteral("项目名称是否勾选"), QStringLiteral("单项名称是否勾选"),
          QStringLiteral("是否填写其他前缀内容编辑框")}},
        {QStringLiteral("%--PMXBaseMenu-QAction-批量修改名称-TRVBatchModifyBidStructureNameForm-QPushButton-确定"),
         {QStringLiteral("全选单项工程是否勾选"), QStringLiteral("全选单位工程是否勾选"),
          QStringLiteral("项目名称是否勾选"), QStringLiteral("单项名称是否勾选"),
          QStringLiteral("是否填写查找编辑框"), QStringLiteral("是否填写替换编辑框"),
          QStringLiteral("是否填写其他前缀内容编辑框")}},
    };
    appendFunctionKeys(rows);
}

// Brings the location into the "%" form that the constructor's patterns use. Without this step a
// location would still begin with the path of the module that opened the dialog.
void TRVBatchModifyBidStructureNameFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    generaliseLocation(record, QStringLiteral("-"));
}

// Registers only the "是" button, so leaving the dialog any other way reports none of these five
// settings.
TRVBatchRemoveBlankItemFunctionPlugin::TRVBatchRemoveBlankItemFunctionPlugin()
{
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量删除工程量为0的项-TRVBatchRemoveBlankItemForm-QPushButton-是"),
         {QStringLiteral("SelectBQItem"), QStringLiteral("SelectNormItem"), QStringLiteral("SelectCurJob"),
          QStringLiteral("SelectAllJob"), QStringLiteral("AdjustBQLockJob")}},
    };
    // The same settings go into the record and into the delivered log record.
    for (const PatternKeys &row : rows) {
        // Both calls take the same row, which keeps the two outputs in step; a key passed to only
        // one of them would be absent from the other.
        appendFunctionKeys(row.pattern, row.keys);
        appendLogKeys(row.pattern, row.keys);
    }
}

// Needed because the only pattern of this class starts with "%" and names no module.
void TRVBatchRemoveBlankItemFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    generaliseLocation(record, QStringLiteral("-"));
}

// Shares four keys among three actions, so ticking a single row reports the scope, the option and
// the checked count just as the final confirmation does.
TRVBatchRemoveNormItemFunctionPlugin::TRVBatchRemoveNormItemFunctionPlugin()
{
    const QStringList keys = {
        QStringLiteral("ClickScope"), QStringLiteral("ClickOption"),
        QStringLiteral("selectAll"), QStringLiteral("checkedCount"),
    };
    // The first pattern runs through two steps, the remove button and then the "是" of the
    // question. Pressing the remove button alone has no pattern, so a removal that is cancelled at
    // the question is not reported as one.
    const QString patterns[] = {
        // Confirming the removal in the question box that follows.
        QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量删除子目-TRVBatchRemoveNormItemForm-PMXButton-批量删除--QPushButton-是"),
        // Ticking a row.
        QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量删除子目-TRVBatchRemoveNormItemForm-PMXYNVTableView-setBoolEditValue"),
        // Select all.
        QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量删除子目-TRVBatchRemoveNormItemForm-PMXCheckBox-全选"),
    };
    // Three patterns with two registrations make six calls, all with the same key list; a new
    // pattern in the array is picked up for both outputs without further changes.
    for (const QString &pattern : patterns) {
        appendFunctionKeys(pattern, keys);
        appendLogKeys(pattern, keys);
    }
}

// All three patterns rely on this rewriting, the row tick and the select-all box as much as the
// confirmation.
void TRVBatchRemoveNormItemFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    generaliseLocation(record, QStringLiteral("-"));
}

// Registers log keys only. Unlike the two removal dialogs above, there is no appendFunctionKeys
// call, so these ten settings are not requested for the record itself.
TRVBatchReplaceFunctionPlugin::TRVBatchReplaceFunctionPlugin()
{
    const QStringList keys = {
        QStringLiteral("ItemType"),  QStringLiteral("Scope"),        QStringLiteral("ShowOption"),
        QStringLiteral("CodeLength"), QStringLiteral("selectAll"),   QStringLiteral("ShowNorm"),
        QStringLiteral("ReplaceType"), QStringLiteral("checkedCount"), QStringLiteral("filterCode"),
        QStringLiteral("filterDesc"),
    };
    // Each pattern is widened to the other main editing modules, so the
    // resource summary is covered as well.
    const QString patterns[] = {
        QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-TRVBatchReplaceForm-PMXButton-替换"),
        QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master-TRVBatchReplaceForm-PMXButton-替换"),
    };
    // The loop widens nothing itself and passes the two paths on as they are. The removal dialogs
    // use appendLogKeys instead, so the two calls should not be swapped without checking which
    // modules are then covered.
    for (const QString &pattern : patterns)
        addLogKeys(pattern, keys);
}

// Covers two modules times two ways to the dialog, from the ribbon menu and directly, which gives
// four full paths for one key. Adding a module means adding both of its paths.
TRVNewNormItemFunctionPlugin::TRVNewNormItemFunctionPlugin()
{
    const QString patterns[] = {
        QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-子目-TRVNewNormItemForm-PMXButton-确定"),
        QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-TRVNewNormItemForm-PMXButton-确定"),
        QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-子目-TRVNewNormItemForm-PMXButton-确定"),
        QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master-TRVNewNormItemForm-PMXButton-确定"),
    };
    for (const QString &pattern : patterns)
        appendFunctionKeys(pattern, {QStringLiteral("CalcCostType")});
}

// Lists the link dialog once for every chain of steps that can precede it. The captions are copied
// exactly: "插入子目" and "插入子目(&I)" are separate patterns, and the "&" of a menu caption has to stay.
TRVNormLinkFunctionPlugin::TRVNormLinkFunctionPlugin()
{
    // The link dialog confirmed directly, from the ribbon menu, or after an
    // insert or replace command of the query form.
    const QString patterns[] = {
        QStringLiteral("%-TRVNormItemLinkForm-QPushButton-确定"),
        QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-子目关联-TRVNormItemLinkForm-QPushButton-确定"),
        // Listed twice by the host's table; the key is then copied twice.
        QStringLiteral("%-TRVQueryForm-QPushButton-插入(I)-TRVNormItemLinkForm-QPushButton-确定"),
        QStringLiteral("%-TRVQueryForm-QPushButton-插入(I)-TRVNormItemLinkForm-QPushButton-确定"),
        QStringLiteral("%-TRVQueryForm-QPushButton-插入清单(I)-TRVNormItemLinkForm-QPushButton-确定"),
        QStringLiteral("%-TRVQueryForm-QPushButton-插入子目-TRVNormItemLinkForm-QPushButton-确定"),
        QStringLiteral("%-TRVQueryForm-QPushButton-替换清单(R)-TRVNormItemLinkForm-QPushButton-确定"),
        QStringLiteral("%-TRVQueryForm-PMXBaseMenu-QAction-插入清单(&I)-TRVNormItemLinkForm-QPushButton-确定"),
        QStringLiteral("%-TRVQueryForm-PMXBaseMenu-QAction-替换清单(&R)-TRVNormItemLinkForm-QPushButton-确定"),
        QStringLiteral("%-TRVQueryForm-PMXBaseMenu-QAction-插入子目-TRVNormItemLinkForm-QPushButton-确定"),
        QStringLiteral("%-TRVQueryForm-QPushButton-替换(R)-TRVNormItemLinkForm-QPushButton-确定"),
        QStringLiteral("%-TRVQueryForm-PMXBaseMenu-QAction-插入子目(&I)-TRVNormItemLinkForm-QPushButton-确定"),
        QStringLiteral("%-TRVQueryForm-PMXBaseMenu-QAction-替换子目(&R)-TRVNormItemLinkForm-QPushButton-确定"),
    };
    for (const QString &pattern : patterns)
        appendFunctionKeys(pattern, {QStringLiteral("LinkedCount")});
}

// Rewrites every location this plugin receives, with no test for the link dialog first. That suits
// the constructor, where all patterns start with "%".
void TRVNormLinkFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    replaceFramePath(record.location);
}

// Two dialogs, each reachable by two routes in the job and in the bid summary, make eight full
// paths. The frame path is not rewritten here, so none of the eight can stand in for another.
TRVForceResItemBudgetRatePlugin::TRVForceResItemBudgetRatePlugin()
{
    // The first four rows go on after the "确定" step with the form's name again and "accepted",
    // while the last four stop at "确定". The key differs with the dialog as well, so rows cannot be
    // copied from one group to the other by changing the form name alone.
    const QVector<PatternKeys> rows = {
        {QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-强制修改不含税预算价-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-确定-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-accepted"),
         {QStringLiteral("ForceResBudgetRate_CurSeries")}},
        {QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master--PMXBaseMenu-QAction-强制修改不含税预算价-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-确定-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-accepted"),
         {QStringLiteral("ForceResBudgetRate_CurSeries")}},
        {QStringLiteral("BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-强制修改不含税预算价-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-确定-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-accepted"),
         {QStringLiteral("ForceResBudgetRate_CurSeries")}},
        {QStringLiteral("BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master--PMXBaseMenu-QAction-强制修改不含税预算价-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-确定-TRVHeiLongJiangForceResItemBudgetRateForm-QPushButton-accepted"),
         {QStringLiteral("ForceResBudgetRate_CurSeries")}},
        {QStringLiteral("BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-强制修改预算价-TRVShanXiForceResItemBudgetRateForm-QPushButton-确定"),
         {QStringLiteral("Location")}},
        {QStringLiteral("BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master--PMXBaseMenu-QAction-强制修改预算价-TRVShanXiForceResItemBudgetRateForm-QPushButton-确定"),
         {QStringLiteral("Location")}},
        {QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master-PMXBaseMenu-PMXBaseMenu-QAction-强制修改预算价-TRVShanXiForceResItemBudgetRateForm-QPushButton-确定"),
         {QStringLiteral("Location")}},
        {QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-强制修改预算价-TRVShanXiForceResItemBudgetRateForm-QPushButton-确定"),
         {QStringLiteral("Location")}},
    };
    appendFunctionKeys(rows);
}

// A single full path is registered, so the three keys apply to the day-work module of a job and
// nowhere else.
TRVDayWorkGrossRateFilesDataFunctionPlguin::TRVDayWorkGrossRateFilesDataFunctionPlguin()
{
    // The fee file chosen for labour, material and machinery.
    const QVector<PatternKeys> rows = {
        {QStringLiteral("Job|OtherGroupFrame|DayWorkModuleFrame|Master-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-取费文件-TRVManageDayWorkGrossRateFilesForm-QPushButton-确定"),
         {QStringLiteral("RGTemp"), QStringLiteral("CLTemp"), QStringLiteral("JXTemp")}},
    };
    appendFunctionKeys(rows);
}

namespace {

// The two confirm chains of the dialog; only they lose their frame path.
const QStringList &newExtraExpenseConfirmChains()
{
    // Built on the first call and then shared by the constructor and adjustLocation. Keeping the
    // chains in one place ensures that a location whose path is replaced also has a pattern. Each
    // chain starts with the hyphen that follows the frame path.
    static const QStringList chains = {
        QStringLiteral("-TRVQssDockTreeWidget-QToolButton-QAction-新建独立费-TRVNewExtraExpenseForm-QPushButton-确定"),
        QStringLiteral("-TRVQssDockTreeWidget-PMXBaseMenu-QAction-新建独立费-TRVNewExtraExpenseForm-QPushButton-确定"),
    };
    return chains;
}

} // namespace

TRVNewExtraExpenseFormDataFunctionPlguin::TRVNewExtraExpenseFormDataFunctionPlguin()
{
    const QStringList keys = {QStringLiteral("Des_ExtraExpensem"), QStringLiteral("OutPut_ExtraExpense")};
    // Puts "%" before a chain, giving for example
    // "%-TRVQssDockTreeWidget-QToolButton-QAction-新建独立费-TRVNewExtraExpenseForm-QPushButton-确定".
    for (const QString &chain : newExtraExpenseConfirmChains())
        appendFunctionKeys(QStringLiteral("%") + chain, keys);
}

// Leaves other locations untouched, so they still show the module they came from; the link and
// colour plugins rewrite theirs unconditionally.
void TRVNewExtraExpenseFormDataFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    if (containsAny(record.location, newExtraExpenseConfirmChains()))
        replaceFramePath(record.location);
}

// Ties one key to each kind of control, so changing the font style, for example, does not report
// the colour too.
TRVColorCfgFormDataFunctionPlguin::TRVColorCfgFormDataFunctionPlguin()
{
    // The controls have no caption, so each pattern ends with "-".
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%--PMXBaseMenu-QAction-配色方案-TRVColorCfgForm-PMXComboBox-"), {QStringLiteral("ElementOrFontSize")}},
        {QStringLiteral("%--PMXBaseMenu-QAction-配色方案-TRVColorCfgForm-XFontListEx-"), {QStringLiteral("FontStyle")}},
        {QStringLiteral("%--PMXBaseMenu-QAction-配色方案-TRVColorCfgForm-PMXColorBlock-"), {QStringLiteral("FontColor")}},
    };
    appendFunctionKeys(rows);
}

// Runs for every record of this plugin, so the colour dialog gets one location whichever module
// opened it.
void TRVColorCfgFormDataFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    replaceFramePath(record.location);
}
