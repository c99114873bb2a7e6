/*
 * Lists the function data to copy for steps in bid-project dialogs, and rewrites locations so that
 * steps reached by different routes find the same entry. Each constructor fills the function key
 * table with complete locations, and the inherited collectFunctionData looks them up by exact
 * match. Patterns that start with "%" are therefore found only after adjustLocation has put the
 * "%" there. Classes without their own adjustLocation register no aliases, so their patterns must
 * equal the incoming location.
 */
#include "TRVBidCheckProjectPlugins.h"

#include "TRVUserLogLogging.h"

namespace {

} // namespace

// --- Consistency checks -----------------------------------------------------

TRVAccordanceCheckFunctionPlugin::TRVAccordanceCheckFunctionPlugin()
{
    // The dialog and button parts must stay spelled as in checkButtons below, since a row is
    // reached only when the rewrite has produced exactly this text.
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%-TRVBidAccordanceCheckDlg-PMXButton-执行检查"),
         {QStringLiteral("isAllChecked"), QStringLiteral("CurRadioName")}},
        {QStringLiteral("%-TRVJobAccordanceCheckDlg-PMXButton-执行检查"),
         {QStringLiteral("isAllChecked"), QStringLiteral("CurRadioName")}},
        {QStringLiteral("%-TRVAccordanceCheckFilterForm-PMXButton-确定"),
         {QStringLiteral("isAllChecked")}},
    };
    appendFunctionKeys(rows);
}

void TRVAccordanceCheckFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // Only the three buttons that run a check lose their frame path; the
    // dialog's other buttons keep it.
    static const QStringList checkButtons = {
        QStringLiteral("-TRVBidAccordanceCheckDlg-PMXButton-执行检查"),
        QStringLiteral("-TRVAccordanceCheckFilterForm-PMXButton-确定"),
        QStringLiteral("-TRVJobAccordanceCheckDlg-PMXButton-执行检查"),
    };
    // The test is "contains", so steps that follow a check button also lose their frame path.
    // "A|B-TRVBidAccordanceCheckDlg-PMXButton-执行检查" becomes
    // "%-TRVBidAccordanceCheckDlg-PMXButton-执行检查", the first row above.
    if (containsAny(record.location, checkButtons))
        replaceFramePath(record.location);
}

// --- Owner-file check result ------------------------------------------------

TRVBidOwnerXmlAccordanceCheckFunctionPlugin::TRVBidOwnerXmlAccordanceCheckFunctionPlugin()
{
    // The only step with data here is closing the result dialog, and it is also the only one that
    // adjustLocation rewrites.
    appendFunctionKeys(QStringLiteral("%-TRVBidOwnerXmlCheckResultDlg-QToolButton-m_pQueryClose"),
                       {QStringLiteral("BidOwnerXmlLastTime")});
}

void TRVBidOwnerXmlAccordanceCheckFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // Other steps of the dialog keep their frame path, so they stay distinct by the place they
    // were opened from.
    if (record.location.contains(
            QStringLiteral("-TRVBidOwnerXmlCheckResultDlg-QToolButton-m_pQueryClose")))
        replaceFramePath(record.location);
}

// --- Tender materials for evaluation ----------------------------------------

TRVBidMaterialForEvaluationDataFunctionPlugin::TRVBidMaterialForEvaluationDataFunctionPlugin()
{
    // Commands of the bid's evaluation material module, all copying the
    // material classification.
    const QString frame =
        QStringLiteral("BidSum|BidResSumGroupFrame|BidMaterialForEvaluationModuleFrame|Master");
    // Each entry begins with its own "-" because it is appended directly to the frame path. A
    // double "--" leaves an empty field between the frame path and the menu, and it has to be kept
    // for the match.
    const QString steps[] = {
        QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-从人材机 汇总中选择"),
        QStringLiteral("--PMXBaseMenu-QAction-插入"),
        QStringLiteral("--PMXBaseMenu-QAction-从人材机汇总中选择"),
        QStringLiteral("--PMXBaseMenu-QAction-删除"),
        QStringLiteral("--PMXBaseMenu-QAction-导出到Excel"),
        QStringLiteral("--PMXBaseMenu-QAction-取消排序"),
        QStringLiteral("--PMXBaseMenu-QAction-重置甲方材料号"),
        QStringLiteral("--PMXBaseMenu-QAction-显示对应子目"),
        QStringLiteral("--PMXBaseMenu-QAction-从Excel文件导入"),
        QStringLiteral("-TRVBidMFERelationResSlaveFrame-PMXButton-重新过滤"),
        QStringLiteral("-TRVBidMFERelationResSlaveFrame-PMXButton-自动关联招标材料"),
        QStringLiteral("-TRVBidMFERelationResSlaveFrame-ZXRYNVTableView-setBoolEditValue"),
    };
    // The frame path is written out in full here, so the same command under another module copies
    // nothing.
    for (const QString &step : steps)
        appendFunctionKeys(frame + step, {QStringLiteral("Classification")});

    // The unit project's owner-supplied materials.
    appendFunctionKeys(QStringLiteral("Job|ResSumGroupFrame|MaterialForEvaluationModuleFrame|Master"
                                      "-TRVJobOSMRelationResSlaveFrame-PMXButton-重新过滤"),
                       {QStringLiteral("editResName")});
}

// --- Bid project information ------------------------------------------------

TRVBidProjectInfoFunctionPlugin::TRVBidProjectInfoFunctionPlugin()
{
    // "%" is followed by "|" and not by "-", because adjustLocation below replaces only the first
    // "|" field and keeps the two frame names after it.
    appendFunctionKeys(QStringLiteral("%|TRVBidProjectInfoGroupFrame|EditPrefaceModuleFrame"
                                      "--PMXBaseMenu-QAction-MacrosName"),
                       {QStringLiteral("宏代码信息")});
}

void TRVBidProjectInfoFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // A macro item arrives either already collapsed by the fallback plugin
    // or still carrying its "{...}" caption; both end on one location.
    QString &location = record.location;
    // The test does not look at what stands before the group frame, so a collapsed location gets
    // "%" whatever its head was.
    const bool collapsed = location.contains(QStringLiteral(
        "TRVBidProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-MacrosName"));
    // Everything that is neither a collapsed macro item nor ends in "}" leaves here unchanged.
    if (!collapsed && !location.endsWith(QLatin1Char('}')))
        return;

    // The frame-path head (the first "|" field) becomes "%"; a location
    // without "|" is all head.
    replaceFirstField(location, QStringLiteral("|"));

    // "BidSum|TRVBidProjectInfoGroupFrame|EditPrefaceModuleFrame--PMXBaseMenu-QAction-{X}" has "%"
    // for "BidSum" by now, and cutting at the brace and adding "MacrosName" gives the registered
    // pattern. The ending is tested again because a location without "|" has just become a bare
    // "%" and has no caption left to cut.
    if (location.endsWith(QLatin1Char('}'))) {
        // The cut is at the first brace, so a caption with several brace groups is dropped as a
        // whole.
        const int brace = location.indexOf(QLatin1Char('{'));
        if (brace >= 0)
            location = location.left(brace) + QStringLiteral("MacrosName");
        else
            TRVUserLogLogging::error(
                QStringLiteral("macro location without \"{\" keeps its caption: %1").arg(location));
    }
}

// --- Review of bid items for evaluation -------------------------------------

TRVGuiZhouEvaluationBQDataFunctionPlugin::TRVGuiZhouEvaluationBQDataFunctionPlugin()
{
    const QString frame = QStringLiteral("BidSum|BidsumBidBQItemReviewGroupFrame");
    // Serves both as a step of its own, the ribbon button, and as the prefix of the steps taken in
    // the dialog behind it.
    const QString setReview =
        QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-设置评审清单");
    const QStringList classification = {QStringLiteral("Classification")};
    // The lookup does not fall back to a shorter prefix, so the row for the ribbon button does not
    // cover the dialog steps and each of them needs its own row. Confirming the dialog is the one
    // step that also copies SelectCount.
    const QVector<PatternKeys> rows = {
        {frame + setReview, classification},
        {frame + setReview + QStringLiteral("-PMXDialog-ZXRYNVTableView-setBoolEditValue"),
         classification},
        {frame + setReview + QStringLiteral("-PMXDialog-PMXBaseMenu-QAction-批量设置评审清单"),
         classification},
        {frame + setReview + QStringLiteral("-PMXDialog-PMXBaseMenu-QAction-批量取消评审清单"),
         classification},
        {frame + setReview + QStringLiteral("-PMXDialog-QPushButton-确定"),
         {QStringLiteral("Classification"), QStringLiteral("SelectCount")}},
        {frame + QStringLiteral("--ZXRYNVTableView-edit"), classification},
        {frame + QStringLiteral("--PMXBaseMenu-QAction-导出到Excel"), classification},
        {frame + QStringLiteral("--PMXBaseMenu-QAction-导出到Excel--QPushButton-确定"),
         classification},
        {frame + QStringLiteral("--PMXBaseMenu-QAction-定位到所在单位工程"), classification},
    };
    appendFunctionKeys(rows);
}

// --- Electronic tender export -----------------------------------------------

TRVEBiddingExportFunctionPlugin::TRVEBiddingExportFunctionPlugin()
{
    // Only confirming the export, the control price step and the two ribbon buttons copy data. The
    // cancel and close endings handled below have no row, so they are unified in location but add
    // nothing.
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%-TRVEBiddingExportForm-QPushButton-确定"),
         {QStringLiteral("CheckOption"), QStringLiteral("CheckOwnerXmlAccordance")}},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-生成控制价"
                        "-TRVBidEbiddingAccordanceForm-QPushButton-生成控制价"),
         {QStringLiteral("AccordanceCheck")}},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-生成招标书"),
         {QStringLiteral("Classification")}},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-生成投标书"),
         {QStringLiteral("Classification")}},
    };
    appendFunctionKeys(rows);
}

void TRVEBiddingExportFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // The export steps are the same wherever the export was started: only
    // the ending is kept, behind "%".
    static const QStringList endings = {
        QStringLiteral("-TRVEBiddingExportForm-QPushButton-确定"),
        QStringLiteral("-TRVEBiddingExportForm-QPushButton-取消"),
        QStringLiteral("-TRVEBiddingExportForm-QToolButton-DialogEscClose"),
        QStringLiteral("-TRVEBiddingExportForm-QToolButton-m_pQueryClose"),
        QStringLiteral("-TRVEBiddingExportForm-QPushButton-确定--QPushButton-确定"),
        QStringLiteral("-TRVEBiddingExportForm-QPushButton-确定--QToolButton-m_pQueryClose"),
        QStringLiteral("-TRVEBiddingExportForm-QPushButton-确定--PMXMessageBox-DialogEscClose"),
        QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-生成控制价"
                       "-TRVBidEbiddingAccordanceForm-QPushButton-生成控制价"),
        QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-生成招标书"),
        QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-生成投标书"),
    };
    // No ending is the tail of another, so at most one matches and the loop needs no break. A new
    // ending that is the tail of an existing one would replace it whatever the order, because the
    // loop goes on with the rewritten location. "Job|A-X-TRVEBiddingExportForm-QPushButton-取消"
    // becomes "%-TRVEBiddingExportForm-QPushButton-取消"; the step "X" is lost along with the frame
    // path.
    for (const QString &ending : endings) {
        if (record.location.endsWith(ending))
            record.location = QStringLiteral("%") + ending;
    }
}

// --- New-project wizard -----------------------------------------------------

TRVNewProjWizardDataFunctionPlugin::TRVNewProjWizardDataFunctionPlugin()
    : m_wizardFragments{
          QStringLiteral("-新建单位工程-TRVNewJobWizardForm-"),
          QStringLiteral("-新建投标项目-TRVCustomNewBidWizardForm-"),
          QStringLiteral("-新建项目-TRVCustomNewBidWizardForm-"),
      }
{
    // Registered once, under the tender wizard. The browse step of the other wizards reaches this
    // row after adjustLocation has renamed their fragment.
    appendFunctionKeys(QStringLiteral("TRVNewProjWizardFrame-TRVNewProjWizardFrame"
                                      "-Qtitan::RibbonBackstageButton-QAction-新建招标项目"
                                      "-TRVCustomNewBidWizardForm-QPushButton- 浏览..."),
                       {QStringLiteral("PriceFile_NewProjWizard")});
}

void TRVNewProjWizardDataFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    // Fragments and replacement include the "-" on both sides, so only whole fields are exchanged
    // and the steps before and after stay in place. "…-新建单位工程-TRVNewJobWizardForm-QPushButton-Y"
    // becomes "…-新建招标项目-TRVCustomNewBidWizardForm-QPushButton-Y".
    static const QString tenderWizard = QStringLiteral("-新建招标项目-TRVCustomNewBidWizardForm-");
    // The replacement contains none of the fragments, so their order does not matter and a second
    // run changes nothing.
    for (const QString &fragment : m_wizardFragments) {
        if (record.location.contains(fragment))
            record.location.replace(fragment, tenderWizard);
    }
    // Comes last so that the alias lookup sees the unified wizard location.
    TRVBaseFunctionDataPlugin::adjustLocation(record);
}

// --- History project files --------------------------------------------------

TRVGetBackHistoryProjectFileFormDataFunctionPlguin::TRVGetBackHistoryProjectFileFormDataFunctionPlguin()
{
    // The menu item is a step with data of its own and also the prefix of the form's steps.
    const QString menu =
        QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-找回历史工程");
    const QString form = menu + QStringLiteral("-TRVGetBackHistoryProjectFileForm");
    const QVector<PatternKeys> rows = {
        {menu, {QStringLiteral("History_StartTime")}},
        {form + QStringLiteral("-QPushButton-过滤"), {QStringLiteral("History_FilterContent")}},
        {form + QStringLiteral("-QPushButton-清除"), {QStringLiteral("History_ClearCount")}},
        // Close button, title-bar close and Escape all report the same count.
        {form + QStringLiteral("-QPushButton-关闭"), {QStringLiteral("History_SaveCount")}},
        {form + QStringLiteral("-QToolButton-m_pQueryClose"), {QStringLiteral("History_SaveCount")}},
        {form + QStringLiteral("-TRVGetBackHistoryProjectFileForm-DialogEscClose"),
         {QStringLiteral("History_SaveCount")}},
        {form + QStringLiteral("-QToolButton-m_pQueryMaximize"), {QStringLiteral("History_FileCount")}},
    };
    appendFunctionKeys(rows);
}

void TRVGetBackHistoryProjectFileFormDataFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    // Applied without a test, unlike the check dialogs above: every location passed in loses its
    // frame path, and one without "-" ends as a bare "%". A location that already starts with "%-"
    // is not changed.
    replaceFramePath(record.location);
}
