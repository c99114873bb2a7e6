// Report plugins, driven through the registry as the control manager drives
// them. Every location here starts with "Report|", so the report head runs
// first and adds where and how a command was given.

#include "PluginTestSupport.h"
#include "TRVReportPlugins.h"
#include "PMXButton.h"
#include "TestDialogSession.h"
#include "TestFunctionWindow.h"

#include <QtTest>

// The host's batch export form.
class TRVReportBatchToExcelForm : public TestButtonForm<PMXButton>
{
    Q_OBJECT
public:
    // The caption is the last step of the url that batchExportIsDelivered() expects, and the class
    // name is the step after the frame path. Changing either one here breaks that test unless the
    // url changes too.
    TRVReportBatchToExcelForm() : TestButtonForm(QStringLiteral("导出选择表")) {}
};

namespace {

// The two frame paths differ only in their last part. Most report commands are expected to lose
// this path and become "%", so they give the same location from both views; other rows below keep
// it or swap one for the other.
const QString JobView = QStringLiteral("Report|ReportGroupFrame|JobReportPreviewFrame");
const QString BidView = QStringLiteral("Report|ReportGroupFrame|BidReportPreviewFrame");
// The cloud tails start with "-" and are appended to a frame path. The close and escape tails
// differ only in the last step, which lets the rows check that one is rewritten to the other.
const QString CloudClose = QStringLiteral("-RNFECloudReportManagerFrame-QToolButton-m_pQueryClose");
const QString CloudEscape = QStringLiteral("-RNFECloudReportManagerFrame-QToolButton-DialogEscClose");
const QString CloudSelected = QStringLiteral("-RNFECloudReportManagerFrame-PMXYNVTreeView-Selected");

// The order of the keys does not matter, because the expectations are built as QJsonObject, which
// keeps no insertion order.
const QStringList ExportKeys = {
    QStringLiteral("ReportType"), QStringLiteral("isAllChecked"), QStringLiteral("StartPageChanged"),
    QStringLiteral("NumPageChanged"), QStringLiteral("IncreaseOrDecreaseAmountForTheProject"),
    QStringLiteral("IncreaseOrDecreaseRatioForTheProject"), QStringLiteral("IncreaseOrDecreaseRatioForTheBills")};
// Shares five keys with ExportKeys: ReportType, isAllChecked and the three IncreaseOrDecrease
// fields. The page fields have names of their own beginning with Print, so taking an export field
// for a print record shows up as a difference.
const QStringList PrintKeys = {
    QStringLiteral("ReportType"), QStringLiteral("isAllChecked"), QStringLiteral("PrintStartPageChanged"),
    QStringLiteral("PrintNumPageChanged"), QStringLiteral("IsDuplex"), QStringLiteral("PrintLocation"),
    QStringLiteral("PrintStyle"), QStringLiteral("IncreaseOrDecreaseAmountForTheProject"),
    QStringLiteral("IncreaseOrDecreaseRatioForTheProject"), QStringLiteral("IncreaseOrDecreaseRatioForTheBills")};

// What the host's report functions publish: every field the plugins may
// copy, in several JSON types, plus one no table lists.
QJsonObject functionData()
{
    QJsonObject data;
    // The joined list has 31 entries but 26 distinct names, because of the five keys the export
    // and print lists share. Inserting a name twice just replaces its value.
    const QStringList fields = ExportKeys + PrintKeys + QStringList{
        QStringLiteral("SetHeader"), QStringLiteral("SetPreview"), QStringLiteral("SetOneOrMore"),
        QStringLiteral("CurrentBidNodeType"), QStringLiteral("IsDesAllChecked"), QStringLiteral("Destination"),
        QStringLiteral("IsAutoClose"), QStringLiteral("newType"), QStringLiteral("dataSourceName"),
        QStringLiteral("IsRemarkChange"), QStringLiteral("ApplyReportCount"), QStringLiteral("TreeSelectConut"),
        QStringLiteral("CurReoucdType"), QStringLiteral("Unlisted")};
    // Each value contains its own key, "ReportType" giving "ReportType的值", so a value copied under
    // the wrong key can be recognised.
    for (const QString &field : fields)
        data.insert(field, field + QStringLiteral("的值"));
    // These two inserts have to follow the loop, which would otherwise overwrite them with text.
    // They give the data a boolean and a number that must arrive with their types unchanged.
    data.insert(QStringLiteral("isAllChecked"), true);
    data.insert(QStringLiteral("ApplyReportCount"), 4);
    return data;
}

// The copied keys plus what the report head adds ("" leaves a key out).
QJsonObject expect(const QStringList &keys, const QString &widgetLocation = QString(),
                   const QString &implementStyle = QString())
{
    // Values come from the same function that fills the function object, so a row lists keys only.
    // For the two closeKeys the result is ApplyReportCount 4 and TreeSelectConut
    // "TreeSelectConut的值".
    const QJsonObject source = functionData();
    QJsonObject picked;
    // A key that functionData() lacks yields an undefined value, and inserting that into a
    // QJsonObject leaves the key out. A misspelt key in a row therefore disappears from the
    // expectation without an error here.
    for (const QString &key : keys)
        picked.insert(key, source.value(key));
    if (!widgetLocation.isEmpty())
        picked.insert(QStringLiteral("widgetLocation"), widgetLocation);
    if (!implementStyle.isEmpty())
        picked.insert(QStringLiteral("implementStyle"), implementStyle);
    return picked;
}

} // namespace

class TestReportPlugins : public QObject
{
    Q_OBJECT

private slots:
    void registryRows_data();
    void registryRows();
    void dispatch_data();
    void dispatch();
    void batchExportIsDelivered();
};

void TestReportPlugins::registryRows_data()
{
    addRegistryColumns();

    // The numbers are the positions of the keys in the order of registration, counted from one as
    // in the registry test's table. A plugin registered ahead of either key shifts them.
    addRegistryRow<TRVReportFunctionPlugin>(13, "ReportGroupFrame");
    addRegistryRow<RNFECloudReportFunctionPlugin>(53, "RNFECloudReportManagerFrame");
}

void TestReportPlugins::registryRows()
{
    verifyRegistryRow();
}

// Each row names the function object, the location as captured, the location expected afterwards
// and the data expected in the record. The function object offers every field in every row, so the
// data column also shows which fields must stay out.
void TestReportPlugins::dispatch_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");

    const QString report = QStringLiteral("ReportGroupFrame");
    // For this command the text before the first "-" is replaced, so
    // "Report|ReportGroupFrame|JobReportPreviewFrame-TRVReportBatchToExcelForm-..." becomes
    // "%-TRVReportBatchToExcelForm-...", and the bid view gives the same result.
    const QString toExcel = QStringLiteral("-TRVReportBatchToExcelForm-PMXButton-导出选择表");
    QTest::newRow("batch export to Excel, unit view") << report << JobView + toExcel << QStringLiteral("%") + toExcel
                                                      << expect(ExportKeys);
    QTest::newRow("batch export to Excel, bid view") << report << BidView + toExcel << QStringLiteral("%") + toExcel
                                                     << expect(ExportKeys);
    const QString toPdf = QStringLiteral("-TRVReportBatchToPDFForm-PMXButton-导出选中报表");
    QTest::newRow("batch export to PDF") << report << BidView + toPdf << QStringLiteral("%") + toPdf << expect(ExportKeys);
    // Begins with the same form as the plain Excel export but goes on into a settings dialog. It
    // must yield the three Set fields and an implementStyle, and none of the export keys.
    const QString settings = QStringLiteral("-TRVReportBatchToExcelForm-PMXButton-导出设置-TRVReportTOExcelDialog-QPushButton-确定");
    QTest::newRow("export settings") << report << JobView + settings << QStringLiteral("%") + settings
        << expect({QStringLiteral("SetHeader"), QStringLiteral("SetPreview"), QStringLiteral("SetOneOrMore")},
                  QString(), QStringLiteral("批量导出Excel弹框"));
    const QString print = QStringLiteral("-TRVReportBatchPrintForm-PMXButton-打印");
    QTest::newRow("batch print") << report << JobView + print << QStringLiteral("%") + print << expect(PrintKeys);
    const QString scheme = QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-应用当前单项工程报表方案-TRVGZTBSelectBidNodeForm-QPushButton-确定");
    QTest::newRow("report scheme") << report << BidView + scheme << QStringLiteral("%") + scheme
                                   << expect({QStringLiteral("isAllChecked")}, QString(), QStringLiteral("工具栏"));
    // Shares the ribbon steps with the other toolbar commands; only the caption 关闭 selects
    // CurrentBidNodeType.
    const QString close = QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-关闭");
    QTest::newRow("ribbon close") << report << JobView + close << QStringLiteral("%") + close
                                  << expect({QStringLiteral("CurrentBidNodeType")}, QString(), QStringLiteral("工具栏"));
    // Neither step has "-QAction-" right before "复制", so it is generalised.
    const QString batchCopy = QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-批量复制到 工程文件-TRVSaveReportToTRVFileForm-QPushButton-复制");
    QTest::newRow("batch copy to project file") << report << BidView + batchCopy << QStringLiteral("%") + batchCopy
        << expect({QStringLiteral("IsDesAllChecked"), QStringLiteral("Destination"), QStringLiteral("IsAutoClose")},
                  QString(), QStringLiteral("工具栏"));
    // The "--" encloses an empty step and must survive: only the part before the first "-" is
    // replaced. The two locations differ in QToolButton against PMXBaseMenu, which decides between
    // 工具栏 and 右键.
    const QString newByTool = QStringLiteral("-TRVQssDockTreeWidget-QToolButton-QAction-新建空报表--QPushButton-确定");
    const QString newByMenu = QStringLiteral("-TRVQssDockTreeWidget-PMXBaseMenu-QAction-新建空报表--QPushButton-确定");
    const QStringList newKeys = {QStringLiteral("newType"), QStringLiteral("dataSourceName")};
    QTest::newRow("new empty report, tool button") << report << JobView + newByTool << QStringLiteral("%") + newByTool
        << expect(newKeys, QStringLiteral("前台"), QStringLiteral("工具栏"));
    QTest::newRow("new empty report, menu") << report << BidView + newByMenu << QStringLiteral("%") + newByMenu
        << expect(newKeys, QStringLiteral("前台"), QStringLiteral("右键"));
    // Properties keep their frame path: the four patterns name it.
    const QString treeProperties = QStringLiteral("-TRVQssDockTreeWidget-PMXBaseMenu-QAction-属性--QPushButton-确定");
    // Here the step after the frame path is empty, where the tree variant names
    // TRVQssDockTreeWidget. That difference turns the expected widgetLocation from 前台 into 后台.
    const QString frameProperties = QStringLiteral("--PMXBaseMenu-QAction-属性--QPushButton-确定");
    QTest::newRow("properties from the tree, bid view") << report << BidView + treeProperties << BidView + treeProperties
        << expect({QStringLiteral("IsRemarkChange")}, QStringLiteral("前台"), QStringLiteral("右键"));
    QTest::newRow("properties from the frame, unit view") << report << JobView + frameProperties << JobView + frameProperties
        << expect({QStringLiteral("IsRemarkChange")}, QStringLiteral("后台"), QStringLiteral("右键"));
    // The path is not one of the two views, so IsRemarkChange is not copied. The location is still
    // kept and the report head still adds its two fields, which shows that these steps do not
    // depend on the data match.
    QTest::newRow("properties from another frame path") << report
        << QStringLiteral("Report|ReportGroupFrame|OtherPreviewFrame") + frameProperties
        << QStringLiteral("Report|ReportGroupFrame|OtherPreviewFrame") + frameProperties
        << expect({}, QStringLiteral("后台"), QStringLiteral("右键"));

    // Report-tree commands that keep their frame path, and one that does not.
    const QString tree = QStringLiteral("-TRVReportTreeFrame-PMXTreeView");
    // Each marker is one command whose frame path must be kept. "-moveIndex" is the one without
    // "-QAction-", so a check for that step alone would miss it.
    for (const char *marker : {"-QAction-新建文件夹", "-QAction-删除", "-QAction-上移", "-QAction-下移", "-moveIndex",
                               "-QAction-导出Excel", "-QAction-导出为PDF", "-QAction-复制", "-QAction-粘贴",
                               "-QAction-属性", "-QAction-重命名"}) {
        // The same string is sent and expected, since nothing may be rewritten.
        const QString location = JobView + tree + QString::fromUtf8(marker);
        QTest::addRow("kept: %s", marker) << report << location << location << QJsonObject();
    }
    // 刷新 is not among the markers above, so the same tree location loses its frame path.
    QTest::newRow("tree command generalised") << report << JobView + tree + QStringLiteral("-QAction-刷新")
                                              << QStringLiteral("%") + tree + QStringLiteral("-QAction-刷新") << QJsonObject();
    // With no "-" to mark the end of the frame path, the whole location counts as path and only
    // "%" remains.
    QTest::newRow("no \"-\"") << report << QStringLiteral("Report|ReportGroupFrame") << "%" << QJsonObject();

    // Cloud report manager: both views and both ways of closing log alike.
    const QString cloud = QStringLiteral("RNFECloudReportManagerFrame");
    const QStringList closeKeys = {QStringLiteral("ApplyReportCount"), QStringLiteral("TreeSelectConut")};
    // All four close rows expect the bid view with the m_pQueryClose step. This one needs both
    // parts changed, the view and the DialogEscClose step; the last of the four is already in that
    // form and must stay as it is.
    QTest::newRow("cloud: Escape in the unit view") << cloud << JobView + CloudEscape << BidView + CloudClose
                                                    << expect(closeKeys);
    QTest::newRow("cloud: Escape in the bid view") << cloud << BidView + CloudEscape << BidView + CloudClose
                                                   << expect(closeKeys);
    QTest::newRow("cloud: closed in the unit view") << cloud << JobView + CloudClose << BidView + CloudClose
                                                    << expect(closeKeys);
    QTest::newRow("cloud: closed in the bid view") << cloud << BidView + CloudClose << BidView + CloudClose
                                                   << expect(closeKeys);
    // Selection is unified the other way round: both views end up as the unit view, not the bid
    // view.
    QTest::newRow("cloud: selected in the bid view") << cloud << BidView + CloudSelected << JobView + CloudSelected
                                                     << expect({QStringLiteral("CurReoucdType")});
    QTest::newRow("cloud: selected in the unit view") << cloud << JobView + CloudSelected << JobView + CloudSelected
                                                      << expect({QStringLiteral("CurReoucdType")});
    // A step of the cloud frame that is neither a close nor a selection keeps its location and
    // adds no data. The path is not replaced by "%" either.
    QTest::newRow("cloud: other step") << cloud << JobView + QStringLiteral("-RNFECloudReportManagerFrame-QPushButton-应用")
        << JobView + QStringLiteral("-RNFECloudReportManagerFrame-QPushButton-应用") << QJsonObject();
    // Aliases hold no module variants and are looked up only once.
    QTest::newRow("cloud: other frame path") << cloud << QStringLiteral("Report|ReportGroupFrame|OtherPreviewFrame") + CloudEscape
        << QStringLiteral("Report|ReportGroupFrame|OtherPreviewFrame") + CloudEscape << QJsonObject();
}

void TestReportPlugins::dispatch()
{
    QFETCH(QString, function);
    QFETCH(QString, location);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);

    // The window must exist before the dispatch, which receives its address. The record is checked
    // against two locations, the expected one and the one it was created with, so a rewritten
    // location must not lose the original.
    TestFunctionWindow window(function, functionData());
    verifyRecord(dispatched(pluginRecord(location), &window), expectedLocation, location, expectedData);
}

void TestReportPlugins::batchExportIsDelivered()
{
    // The url has "%" in place of the frame path, while the session below is given the full
    // BidView path. The entry is only found if the plugin generalises the location first.
    const QString url = QStringLiteral("%-TRVReportBatchToExcelForm-PMXButton-导出选择表");
    TestDialogSession session({{url, QStringLiteral("source=export dialog")}}, BidView,
                              QStringLiteral("ReportGroupFrame"), functionData());
    QVERIFY(session.isReady());
    auto *form = new TRVReportBatchToExcelForm;
    session.showForm(form);

    QTest::mouseClick(form->button, Qt::LeftButton);

    // Read directly after the click, without waiting, so the record has to be delivered within the
    // click itself.
    const QJsonObject record = session.delivered(url);
    verifySameValues(record, functionData(), ExportKeys);
    // The session's entry is split at "=", and the value keeps its space. This field comes from
    // that entry and not from functionData(), so it is checked apart from the export keys.
    QCOMPARE(record.value(QStringLiteral("source")).toString(), QStringLiteral("export dialog"));
}

// Both Q_OBJECT classes above live in this .cpp file, and the moc output included next needs their
// full definitions.
QTEST_MAIN(TestReportPlugins)
#include "tst_plugins_report.moc"
