/*
 * Covers the steps by which a changed rate detail is confirmed or applied in the two bill views.
 * The constructors register answer keys for dialog buttons, and two of the collectData overrides
 * add a Location label by finding the view whose frame path the record's location carries. Paths,
 * labels and answer keys come from shared helpers, so registration and lookup build their strings
 * from the same parts.
 */
#include "TRVRateDetailPlugins.h"

namespace {

QString bqMaster()
{
    return QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
}

QString measureMaster()
{
    return QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
}

// The host's own key names of the answers of a rate detail change.
const QStringList &answerKeys()
{
    static const QStringList keys = {
        QStringLiteral("计算基数列是否调整"), QStringLiteral("费率列是否调整"),
        QStringLiteral("是否插入了费用行"), QStringLiteral("是否删除费用行"),
        QStringLiteral("是否载入模板"),
    };
    return keys;
}

// Ties a view's frame path to the label recorded for it.
struct ViewLabel
{
    QString framePath;
    QString label;
};

// The two bill views, in the order they are tested, with their labels.
const QList<ViewLabel> &billViews()
{
    // Neither path is a prefix of the other, so a location fits at most one view.
    static const QList<ViewLabel> views = {
        {bqMaster(), QStringLiteral("分部分项")},
        {measureMaster(), QStringLiteral("措施项目")},
    };
    return views;
}

} // namespace

TRVManageRateDetailGridFrameDataFunctionPlguin::TRVManageRateDetailGridFrameDataFunctionPlguin()
{
    // Begins with a dash, so it can be appended straight to a path ending in "QAction".
    const QString dialog = QStringLiteral("-单价构成-TRVManageGrossRateTempletForm-QPushButton-确定");
    const QStringList patterns = {
        bqMaster() + QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction") + dialog,
        bqMaster() + QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction") + dialog,
    };
    for (const QString &pattern : patterns)
        appendFunctionKeys(pattern, answerKeys());
}

// Inserts nothing, so no Location label comes from here.
void TRVManageRateDetailGridFrameDataFunctionPlguin::collectData(TRVUserLogRecord &)
{
}

TRVRateDetailModifyConfirmFormDataFunctionPlguin::TRVRateDetailModifyConfirmFormDataFunctionPlguin()
{
    // Scope comes first, followed by the five answers, six keys for each view.
    const QStringList keys = QStringList{QStringLiteral("Scope")} + answerKeys();
    for (const ViewLabel &view : billViews())
        appendFunctionKeys(view.framePath + QStringLiteral("-TRVRateDetailModifyConfirmForm-PMXButton-是"), keys);
}

void TRVRateDetailModifyConfirmFormDataFunctionPlguin::collectData(TRVUserLogRecord &record)
{
    for (const ViewLabel &view : billViews()) {
        // Must stay the same text as the pattern registered in the constructor; a longer location
        // does not match.
        if (record.location == view.framePath + QStringLiteral("-TRVRateDetailModifyConfirmForm-PMXButton-是")) {
            record.data.insert(QStringLiteral("Location"), view.label);
            return;
        }
    }
}

void TRVViewRateDetailGridFrameDataFunctionPlguin::collectData(TRVUserLogRecord &record)
{
    static const QStringList captions = {
        QStringLiteral("应用到当前项"), QStringLiteral("应用到当前分部"),
        QStringLiteral("应用到当前单位工程"), QStringLiteral("应用到整个项目"),
    };
    const QString menu = QStringLiteral("-TRVViewRateDetailFrame-PMXBaseMenu-QAction-");
    for (const ViewLabel &view : billViews()) {
        // Exact match: frame path, then the menu, then nothing but a caption.
        const QString prefix = view.framePath + menu;
        // For the bill path plus the menu and "应用到当前分部", the remainder is that caption and the
        // label is "分部分项". Any text after the caption makes the remainder unknown, and nothing is
        // written.
        if (record.location.startsWith(prefix) && captions.contains(record.location.mid(prefix.size()))) {
            record.data.insert(QStringLiteral("Location"), view.label);
            return;
        }
    }
}
