/*
 * Turns the recorded locations of the standard bill dialogs, the cost data export and the tender
 * update into comparable log entries with extra data. The constructors fill tables kept by the
 * base class: which data keys belong to a location, and which location stands in for another. The
 * collectData overrides read live widgets or the control state for what the location alone cannot
 * tell, and the adjustLocation overrides rewrite the location itself. Locations are text paths
 * built from class names and captions, so a caption changed in the user interface needs the same
 * change in these literals.
 */
#include "TRVStandardBQExchangePlugins.h"

#include "TRVUserLogLogging.h"

#include <QCheckBox>
#include <QVector>

namespace {

// The bill module; the base widens its entries to the other two modules.
QString bqMaster()
{
    return QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
}

// One way of closing a dialog and the location it is logged under instead.
struct AliasRow
{
    QString pattern;
    QString replacement;
};

} // namespace

TRVStandardBQDataFunctionPlugin::TRVStandardBQDataFunctionPlugin()
{
    const QString j = bqMaster();
    // The space inside the caption is part of the path. Both the save row and the file dialog
    // alias below start with this text, so they keep naming the same command.
    const QString exportUnit =
        QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-导出 单位工程-TRVStandardBQWorkSpaceFrame");
    // The extract statistics hang on the m_pQueryClose location alone. The aliases below lead
    // Escape and 确定 to exactly that text, so a change to it has to be made in both tables.
    const QVector<PatternKeys> logKeys = {
        {j + QStringLiteral("-TRVStandardBQExtractResultForm-QToolButton-m_pQueryClose"),
         {QStringLiteral("JobCount"), QStringLiteral("SelectedJobCount"),
          QStringLiteral("NormItemIncludedCount"), QStringLiteral("IsIncludeNormItemAll"),
          QStringLiteral("ChkCode"), QStringLiteral("ChkDescription"), QStringLiteral("ChkSpec"),
          QStringLiteral("ChkBQRate"), QStringLiteral("ChkUnit"), QStringLiteral("BQItemCount"),
          QStringLiteral("BQItemCountBeforeExtract"), QStringLiteral("BQItemCountAfterExtract")}},
        {j + exportUnit + QStringLiteral("-QToolButton-保存"), {QStringLiteral("StdBQItemCount")}},
        {QStringLiteral("TRVStandardBQWorkSpaceFrame|Apply|Succeed"),
         {QStringLiteral("SourceJobCount"), QStringLiteral("SrcBQItemCount"),
          QStringLiteral("StdBQItemCount")}},
    };
    for (const PatternKeys &row : logKeys)
        addLogKeys(row.pattern, row.keys);

    // The last row fills an empty field: "Master--QWidgetWindow-WinClose" becomes
    // "Master-StandardBQ-QWidgetWindow-WinClose", which tells this window from others that leave
    // the field empty.
    const QVector<AliasRow> aliases = {
        {j + QStringLiteral("-TRVStandardBQExtractResultForm-QToolButton-DialogEscClose"),
         j + QStringLiteral("-TRVStandardBQExtractResultForm-QToolButton-m_pQueryClose")},
        {j + QStringLiteral("-TRVStandardBQExtractResultForm-QPushButton-确定"),
         j + QStringLiteral("-TRVStandardBQExtractResultForm-QToolButton-m_pQueryClose")},
        {j + exportUnit + QStringLiteral("-FHKSaveFileDialog-DialogEscClose"),
         j + exportUnit + QStringLiteral("-QToolButton-m_pQueryClose")},
        {j + QStringLiteral("--QWidgetWindow-WinClose"),
         j + QStringLiteral("-StandardBQ-QWidgetWindow-WinClose")},
    };
    for (const AliasRow &row : aliases)
        addAlias(row.pattern, row.replacement);
}

// Hands straight on to the base version; the only rewriting this class brings along is its alias
// table.
void TRVStandardBQDataFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    TRVBaseFunctionDataPlugin::adjustLocation(record);
}

TRVStandardBQNewGuideFormDataFunctionPlugin::TRVStandardBQNewGuideFormDataFunctionPlugin()
{
    // Escape is logged as a press of 关闭, so both ways of leaving the guide count as one command.
    addAlias(bqMaster() + QStringLiteral("-TRVStandardBQNewGuideForm-TRVStandardBQNewGuideForm-DialogEscClose"),
             bqMaster() + QStringLiteral("-TRVStandardBQNewGuideForm-QPushButton-关闭"));
}

// Adds NoTipNextTime when the guide is left. The Escape location is tested as well as the
// button's, although it has an alias, because the reporting control decides how the dialog is
// reached: from the button through its parent, from Escape directly. Any other location leaves the
// record untouched.
void TRVStandardBQNewGuideFormDataFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    // The close button sits directly in the dialog; Escape is reported by the
    // dialog itself.
    QObject *dialog = nullptr;
    if (record.location == bqMaster() + QStringLiteral("-TRVStandardBQNewGuideForm-QPushButton-关闭")) {
        if (record.widget)
            dialog = record.widget->parent();
    } else if (record.location
               == bqMaster() + QStringLiteral("-TRVStandardBQNewGuideForm-TRVStandardBQNewGuideForm-DialogEscClose")) {
        dialog = record.widget;
    } else {
        return;
    }
    if (!dialog)
        return; // the button or dialog is gone already
    qCDebug(lcUserLogTrace).noquote() << dialog->metaObject()->className();
    // The search covers the whole subtree, so the box is found inside nested panels too. Its
    // caption is the only mark it is known by; without a match the record gets no NoTipNextTime
    // key at all, which differs from a logged false.
    const QList<QCheckBox *> boxes = dialog->findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes) {
        if (box->text() == QStringLiteral("下次不再提示"))
            record.data.insert(QStringLiteral("NoTipNextTime"), box->checkState() == Qt::Checked);
    }
}

TRVStandardBQExtractFormDataFunctionPlugin::TRVStandardBQExtractFormDataFunctionPlugin()
{
    addAlias(bqMaster() + QStringLiteral("-TRVStandardBQExtractForm-QToolButton-DialogEscClose"),
             bqMaster() + QStringLiteral("-TRVStandardBQExtractForm-QToolButton-m_pQueryClose"));
}

// Extends the location itself with the toggled column instead of adding a data key. The comparison
// is exact, so a location that already carries the suffix no longer matches and cannot get it
// twice.
void TRVStandardBQExtractFormDataFunctionPlugin::collectData(TRVUserLogRecord &record)
{
    if (record.location != bqMaster() + QStringLiteral("-TRVStandardBQExtractForm-TRVBaseYNVTableView-setBoolEditValue"))
        return;
    // The grid's state text is "row-column-..."; the column tells which check
    // column was toggled.
    const QStringList fields = controlStateFields(record);
    // Index 1 is read below and needs two fields; with fewer, the location stays without a column.
    if (fields.size() < 2)
        return;
    // For the state "4-2-..." the fields start with "4" and "2", and the location then ends in
    // "-setBoolEditValue-2".
    record.location += QLatin1Char('-') + fields.at(1);
}

TRVStandardXMLMOHURDDataFunctionPlugin::TRVStandardXMLMOHURDDataFunctionPlugin()
{
    // The "%" takes the place of the frame path, as the export can be started from different
    // frames. What follows it must stay in step with the marker text in adjustLocation.
    const QString x =
        QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-导出建设工程造价数据交换标准");
    const QString confirm = QStringLiteral("-TRVBidFileKindForm-QPushButton-确定");
    // The row for confirm alone belongs to the OK button of the form. The three longer rows belong
    // to a message box that follows it: their paths go on after "-QPushButton-确定" with an empty
    // field and the box's own button, and they ask for ErrorName instead of the form's choices.
    const QVector<PatternKeys> functionKeys = {
        {x + QStringLiteral("-TRVBidFileKindForm-ZXRYNVTableView-edit"), {QStringLiteral("ProjNode")}},
        {x + QStringLiteral("-TRVBidFileKindForm-ZXRYNVTableView-setBoolEditValue"), {QStringLiteral("ProjNode")}},
        {x + QStringLiteral("--QPushButton-是"), {QStringLiteral("EditFieldName")}},
        {x + QStringLiteral("--QPushButton-否"), {QStringLiteral("EditFieldName")}},
        {x + QStringLiteral("--QToolButton-m_pQueryClose"), {QStringLiteral("EditFieldName")}},
        {x + QStringLiteral("--PMXMessageBox-DialogEscClose"), {QStringLiteral("EditFieldName")}},
        {x + confirm,
         {QStringLiteral("BidFileKind"), QStringLiteral("ProSelectAll"), QStringLiteral("ProJobCount")}},
        {x + confirm + QStringLiteral("--QPushButton-确定"), {QStringLiteral("ErrorName")}},
        {x + confirm + QStringLiteral("--QToolButton-m_pQueryClose"), {QStringLiteral("ErrorName")}},
        {x + confirm + QStringLiteral("--PMXMessageBox-DialogEscClose"), {QStringLiteral("ErrorName")}},
    };
    appendFunctionKeys(functionKeys);
}

// Only locations with the export's caption are generalised; other commands of the same popup bar
// keep their full path. The base version is not called, and the constructor registers no aliases
// that would need it.
void TRVStandardXMLMOHURDDataFunctionPlugin::adjustLocation(TRVUserLogRecord &record)
{
    if (record.location.contains(QStringLiteral("导出建设工程造价数据交换标准")))
        generaliseLocation(record, QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-"));
}

TRVUpdateOwnerEbiddingDataFunctionPlugin::TRVUpdateOwnerEbiddingDataFunctionPlugin()
{
    const QString u = QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-更新招标书-TRVUpdateOwnerEbiddingForm");
    const QString finish = QStringLiteral("-PMXButton-完成(&F)");
    // One list for the three ways of closing the message box after 完成, so the same six keys are
    // asked for however it is dismissed.
    const QStringList finishKeys = {QStringLiteral("BidClassificationID"), QStringLiteral("JobTplName"),
                                    QStringLiteral("IsCompleteRate"), QStringLiteral("CityName"),
                                    QStringLiteral("CompanyID"), QStringLiteral("IsBuildReport")};
    // Captions are spelled as the buttons carry them, including the dots of 选择标书... and the "&"
    // that marks the shortcut key in 完成(&F).
    const QVector<PatternKeys> functionKeys = {
        {u + QStringLiteral("-PMXButton-选择标书...--QPushButton-确定"), {QStringLiteral("ErrorReason")}},
        {u + QStringLiteral("-PMXButton-<"), {QStringLiteral("ProjNode")}},
        {u + QStringLiteral("-PMXButton->"), {QStringLiteral("ProjNode")}},
        {u + QStringLiteral("-QToolButton-QAction-上一条差异项"), {QStringLiteral("Location")}},
        {u + QStringLiteral("-QToolButton-QAction-下一条差异项"), {QStringLiteral("Location")}},
        {u + QStringLiteral("-QToolButton-QAction-执行匹配"), {QStringLiteral("Location")}},
        {u + QStringLiteral("-QToolButton-QAction-取消匹配"), {QStringLiteral("Location")}},
        {u + QStringLiteral("-ZXRYNVTableView-setBoolEditValue"), {QStringLiteral("Location")}},
        {u + finish + QStringLiteral("--QPushButton-确定"), finishKeys},
        {u + finish + QStringLiteral("--QToolButton-m_pQueryClose"), finishKeys},
        {u + finish + QStringLiteral("--PMXMessageBox-DialogEscClose"), finishKeys},
    };
    appendFunctionKeys(functionKeys);
}
