// Standard bill, data exchange export and tender update plugins, driven
// through the registry as the control manager and the service drive them.

#include "PluginTestSupport.h"
#include "TRVBaseFunctionDataPlugin.h"
#include "TestDialogSession.h"
#include "TestFunctionWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Frame paths of the three main modules. Entries written for the bill module must also work under
// the other two, so many rows repeat a case with another path.
const QString J = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
const QString Measure = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
const QString ResSum = QStringLiteral("Job|ResSumGroupFrame|ResSumModuleFrame|Master");
// This and the two constants below start with a dash, so that either a frame path or the "%" of a
// generalised location can be put in front.
const QString Export =
    QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-导出建设工程造价数据交换标准");
const QString Tender =
    QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-更新招标书-TRVUpdateOwnerEbiddingForm");
const QString ExportUnit =
    QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-导出 单位工程-TRVStandardBQWorkSpaceFrame");

// Function data of the host: values of several JSON types, so that a copy
// that loses its type shows.
QJsonObject functionData()
{
    return QJsonObject{
        {QStringLiteral("JobCount"), 4}, {QStringLiteral("SelectedJobCount"), 3},
        {QStringLiteral("NormItemIncludedCount"), 12}, {QStringLiteral("IsIncludeNormItemAll"), true},
        {QStringLiteral("ChkCode"), true}, {QStringLiteral("ChkDescription"), false},
        {QStringLiteral("ChkSpec"), true}, {QStringLiteral("ChkBQRate"), false},
        {QStringLiteral("ChkUnit"), true}, {QStringLiteral("BQItemCount"), 40},
        {QStringLiteral("BQItemCountBeforeExtract"), 40}, {QStringLiteral("BQItemCountAfterExtract"), 31},
        {QStringLiteral("StdBQItemCount"), 31}, {QStringLiteral("SourceJobCount"), 2},
        {QStringLiteral("SrcBQItemCount"), 55},
        {QStringLiteral("ProjNode"), QStringLiteral("单位工程1")}, {QStringLiteral("EditFieldName"), QStringLiteral("工程名称")},
        {QStringLiteral("BidFileKind"), QStringLiteral("招标控制价")}, {QStringLiteral("ProSelectAll"), true},
        {QStringLiteral("ProJobCount"), 6}, {QStringLiteral("ErrorName"), QStringLiteral("编码重复")},
        {QStringLiteral("ErrorReason"), QStringLiteral("标书格式错误")}, {QStringLiteral("Location"), QStringLiteral("第3行")},
        {QStringLiteral("BidClassificationID"), 17}, {QStringLiteral("JobTplName"), QStringLiteral("房建")},
        {QStringLiteral("IsCompleteRate"), false}, {QStringLiteral("CompanyID"), QStringLiteral("C-9")},
        {QStringLiteral("IsBuildReport"), true},
        // "CityName" is left out on purpose: a listed key the host does not supply.
    };
}

// Builds expected data from the same source the fake function window is given, so a row names its
// keys and not their values.
QJsonObject pick(const QStringList &keys)
{
    return pickKeysOrEmpty(functionData(), keys);
}


// An empty function name dispatches without a function, leaving the container in the location to
// select the plugin. The window lives only for this call, which is enough because the record is
// returned by value.
TRVUserLogRecord dispatched(const QString &functionName, const QString &location,
                            QObject *widget = nullptr, const QJsonObject &data = QJsonObject())
{
    TestFunctionWindow function(functionName, functionData());
    return dispatched(pluginRecord(location, data, widget), functionName.isEmpty() ? nullptr : &function);
}

const QStringList extractKeys = {
    QStringLiteral("JobCount"), QStringLiteral("SelectedJobCount"), QStringLiteral("NormItemIncludedCount"),
    QStringLiteral("IsIncludeNormItemAll"), QStringLiteral("ChkCode"), QStringLiteral("ChkDescription"),
    QStringLiteral("ChkSpec"), QStringLiteral("ChkBQRate"), QStringLiteral("ChkUnit"),
    QStringLiteral("BQItemCount"), QStringLiteral("BQItemCountBeforeExtract"),
    QStringLiteral("BQItemCountAfterExtract"),
};

// CityName is in this list but not in functionData(), so the expected object holds the empty value
// for that key instead of leaving the key out.
const QStringList finishKeys = {
    QStringLiteral("BidClassificationID"), QStringLiteral("JobTplName"), QStringLiteral("IsCompleteRate"),
    QStringLiteral("CityName"), QStringLiteral("CompanyID"), QStringLiteral("IsBuildReport"),
};

} // namespace

// The host's guide dialog of a new standard bill, shown as it is, without
// decoration: its class is the container of its controls by the host's
// container list.
class TRVStandardBQNewGuideForm : public QDialog
{
    Q_OBJECT
public:
    // Both controls are children of the dialog and are deleted with it. The button ends in
    // reject(), which is also where QDialog takes the Escape key, so the two ways of closing
    // differ only in the input event.
    TRVStandardBQNewGuideForm()
        : close(new QPushButton(QStringLiteral("关闭"), this)),
          tip(new QCheckBox(QStringLiteral("下次不再提示"), this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(tip);
        layout->addWidget(close);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        resize(240, 120);
    }

    // This member hides QWidget::close() within the class, so dialog.close in the test means the
    // button.
    QPushButton *close;
    QCheckBox *tip;
};

// Works at three depths. dispatch and the widget tests look at the record after the plugins,
// logData looks at the JSON a function adds to a given location, and the last test closes a real
// dialog and waits for delivery.
class TestStandardBQPlugins : public QObject
{
    Q_OBJECT

private slots:
    void tableSizes_data();
    void tableSizes();
    void dispatch_data();
    void dispatch();
    void logData_data();
    void logData();
    void guideDialogTip_data();
    void guideDialogTip();
    void exportMessageBoxWithTitle();
    void tenderToolButtonWithoutCaption();
    void guideDialogClosedInTheHost_data();
    void guideDialogClosedInTheHost();
};

void TestStandardBQPlugins::dispatch_data()
{
    // An empty functionName means no function window. The data column is what the record carries
    // before dispatch, so rows can show it being kept.
    QTest::addColumn<QString>("functionName");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");

    const QJsonObject none;

    // Standard bill work space: closing paths log as one location.
    QTest::newRow("extract result confirmed")
        << "StandardBQData" << J + "-TRVStandardBQExtractResultForm-QPushButton-确定" << none
        << J + "-TRVStandardBQExtractResultForm-QToolButton-m_pQueryClose" << none;
    // The alias replaces the closing step and leaves the Measure frame path as it was.
    QTest::newRow("extract result escape, measure module")
        << "StandardBQData" << Measure + "-TRVStandardBQExtractResultForm-QToolButton-DialogEscClose" << none
        << Measure + "-TRVStandardBQExtractResultForm-QToolButton-m_pQueryClose" << none;
    QTest::newRow("extract result confirmed, resource module")
        << "StandardBQData" << ResSum + "-TRVStandardBQExtractResultForm-QPushButton-确定" << none
        << ResSum + "-TRVStandardBQExtractResultForm-QToolButton-m_pQueryClose" << none;
    // Escape in the nested save dialog is logged as closing the work space frame, so the save
    // dialog's name disappears from the location.
    QTest::newRow("export unit save dialog escape")
        << "StandardBQData" << J + ExportUnit + "-FHKSaveFileDialog-DialogEscClose" << none
        << J + ExportUnit + "-QToolButton-m_pQueryClose" << none;
    // The window step has an empty container field, and the alias puts StandardBQ into it.
    QTest::newRow("work space window closed")
        << "StandardBQData" << J + "--QWidgetWindow-WinClose" << none
        << J + "-StandardBQ-QWidgetWindow-WinClose" << none;
    // Feeding the target back in must give the same text, so that repeated closing paths settle on
    // one location.
    QTest::newRow("alias target is not aliased again")
        << "StandardBQData" << J + "-TRVStandardBQExtractResultForm-QToolButton-m_pQueryClose" << none
        << J + "-TRVStandardBQExtractResultForm-QToolButton-m_pQueryClose" << none;
    // Same location as the window row above under another function: the empty field must stay
    // empty.
    QTest::newRow("alias only for the standard bill function")
        << "BatchReplace" << J + "--QWidgetWindow-WinClose" << none << J + "--QWidgetWindow-WinClose" << none;

    // Extract dialog: a toggled check cell logs its column.
    const QString extractCell = J + "-TRVStandardBQExtractForm-TRVBaseYNVTableView-setBoolEditValue";
    // The state is a list split by dashes and its second field is the column. "3-2-x-abc"
    // therefore appends "-2", and the state itself stays in the data unchanged.
    const QJsonObject cellState{{QStringLiteral("fnControlState"), QStringLiteral("3-2-x-abc")}};
    QTest::newRow("extract check cell gets its column")
        << QString() << extractCell << cellState << extractCell + "-2" << cellState;
    // The second field exists but is empty, so only the dash is appended.
    const QJsonObject emptyColumn{{QStringLiteral("fnControlState"), QStringLiteral("3--x")}};
    QTest::newRow("extract check cell, empty column field")
        << QString() << extractCell << emptyColumn << extractCell + "-" << emptyColumn;
    // Without a dash there is no second field at all, and the location stays as it is. This
    // differs from the empty field in the row above.
    const QJsonObject oneField{{QStringLiteral("fnControlState"), QStringLiteral("3")}};
    QTest::newRow("extract check cell, state of one field")
        << QString() << extractCell << oneField << extractCell << oneField;
    QTest::newRow("extract check cell, no state") << QString() << extractCell << none << extractCell << none;
    // An exception among the standard bill rows: the column is appended under the bill path only,
    // even though the cell state is the same.
    QTest::newRow("extract check cell, other module is not extended")
        << QString() << Measure + "-TRVStandardBQExtractForm-TRVBaseYNVTableView-setBoolEditValue" << cellState
        << Measure + "-TRVStandardBQExtractForm-TRVBaseYNVTableView-setBoolEditValue" << cellState;
    // Runs without a function, so this alias depends on the container alone.
    QTest::newRow("extract dialog escape")
        << QString() << J + "-TRVStandardBQExtractForm-QToolButton-DialogEscClose" << none
        << J + "-TRVStandardBQExtractForm-QToolButton-m_pQueryClose" << none;

    // Data exchange export: "%" in place of whatever came before the ribbon.
    const QString x = QStringLiteral("%") + Export;
    // Two results in one row: the frame path gives way to "%", and three function values are added
    // for this step.
    QTest::newRow("export file kind confirmed")
        << "StandardXMLMOHURD" << J + Export + "-TRVBidFileKindForm-QPushButton-确定" << none
        << x + "-TRVBidFileKindForm-QPushButton-确定"
        << pick({"BidFileKind", "ProSelectAll", "ProJobCount"});
    // The path in front is a bid level one, and the generalised result has the same form as from a
    // unit path. One table entry per step is therefore enough.
    QTest::newRow("export from the bid level")
        << "StandardXMLMOHURD"
        << "BidSum|TRVBidProjectInfoGroupFrame|BidProjectInfoModuleFrame" + Export
               + "-TRVBidFileKindForm-ZXRYNVTableView-edit"
        << none << x + "-TRVBidFileKindForm-ZXRYNVTableView-edit" << pick({"ProjNode"});
    QTest::newRow("export check cell")
        << "StandardXMLMOHURD" << Measure + Export + "-TRVBidFileKindForm-ZXRYNVTableView-setBoolEditValue"
        << none << x + "-TRVBidFileKindForm-ZXRYNVTableView-setBoolEditValue" << pick({"ProjNode"});
    // The question box has no container name, hence the two dashes; the step is still matched and
    // yields EditFieldName.
    QTest::newRow("export question answered no")
        << "StandardXMLMOHURD" << J + Export + "--QPushButton-否" << none << x + "--QPushButton-否"
        << pick({"EditFieldName"});
    // With no widget there is no title to insert, so the field stays empty and the entry matches.
    // exportMessageBoxWithTitle covers the opposite case.
    QTest::newRow("export message box escape without widget")
        << "StandardXMLMOHURD" << J + Export + "--PMXMessageBox-DialogEscClose" << none
        << x + "--PMXMessageBox-DialogEscClose" << pick({"EditFieldName"});
    // The location begins like the confirmed file kind row, but the extra confirm step selects
    // ErrorName. Matching by the beginning would add BidFileKind and its companions here.
    QTest::newRow("export error confirmed")
        << "StandardXMLMOHURD" << J + Export + "-TRVBidFileKindForm-QPushButton-确定--QPushButton-确定" << none
        << x + "-TRVBidFileKindForm-QPushButton-确定--QPushButton-确定" << pick({"ErrorName"});
    // A path that is already "%" is not replaced again, and the data is still added.
    QTest::newRow("export already generalised")
        << "StandardXMLMOHURD" << x + "-TRVBidFileKindForm-QPushButton-确定" << none
        << x + "-TRVBidFileKindForm-QPushButton-确定" << pick({"BidFileKind", "ProSelectAll", "ProJobCount"});
    // The caption alone must not trigger anything; the ribbon part in front of it is required.
    QTest::newRow("export caption without its ribbon marker")
        << "StandardXMLMOHURD" << QStringLiteral("导出建设工程造价数据交换标准") << none
        << QStringLiteral("导出建设工程造价数据交换标准") << none;
    QTest::newRow("other system menu command is left alone")
        << "StandardXMLMOHURD" << J + "-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-另存为" << none
        << J + "-Qtitan::RibbonBar-Qtitan::RibbonSystemPopupBar-QAction-另存为" << none;

    // Tender update: the ribbon plugin generalises, the table copies.
    const QString u = QStringLiteral("%") + Tender;
    // The location is generalised by one plugin and the values are looked up by another. The table
    // has entries for the "%" form, so the lookup has to come second.
    QTest::newRow("tender previous project node")
        << "UpdateOwnerEbidding" << J + Tender + "-PMXButton-<" << none << u + "-PMXButton-<" << pick({"ProjNode"});
    // The confirm button follows an empty container behind the 选择标书... step, and that pair selects
    // ErrorReason.
    QTest::newRow("tender bid file error confirmed")
        << "UpdateOwnerEbidding" << Measure + Tender + "-PMXButton-选择标书...--QPushButton-确定" << none
        << u + "-PMXButton-选择标书...--QPushButton-确定" << pick({"ErrorReason"});
    QTest::newRow("tender match check cell")
        << "UpdateOwnerEbidding" << J + Tender + "-ZXRYNVTableView-setBoolEditValue" << none
        << u + "-ZXRYNVTableView-setBoolEditValue" << pick({"Location"});
    // Ends the tender dialog by Escape in the message box after 完成(&F). CityName has to appear in
    // the result although the host supplies no value.
    QTest::newRow("tender finished, missing city written empty")
        << "UpdateOwnerEbidding" << J + Tender + "-PMXButton-完成(&F)--PMXMessageBox-DialogEscClose" << none
        << u + "-PMXButton-完成(&F)--PMXMessageBox-DialogEscClose" << pick(finishKeys);
}

void TestStandardBQPlugins::dispatch()
{
    QFETCH(QString, functionName);
    QFETCH(QString, location);
    QFETCH(QJsonObject, data);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);

    const TRVUserLogRecord record = dispatched(functionName, location, nullptr, data);
    // rawLocation must keep the input even when location is rewritten, so both are checked for
    // every row, including those where nothing changes.
    QCOMPARE(record.location, expectedLocation);
    QCOMPARE(record.rawLocation, location);
    QCOMPARE(compact(record.data), compact(expectedData));
}

// These locations are in their final form already, since this test starts behind the aliasing.
void TestStandardBQPlugins::logData_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QJsonObject>("expected");

    const QString result = "-TRVStandardBQExtractResultForm-QToolButton-m_pQueryClose";
    QTest::newRow("extract result, bill module") << J + result << pick(extractKeys);
    QTest::newRow("extract result, measure module") << Measure + result << pick(extractKeys);
    QTest::newRow("extract result, resource module") << ResSum + result << pick(extractKeys);
    QTest::newRow("export unit saved") << J + ExportUnit + "-QToolButton-保存" << pick({"StdBQItemCount"});
    QTest::newRow("export unit saved, measure module")
        << Measure + ExportUnit + "-QToolButton-保存" << pick({"StdBQItemCount"});
    // Not a widget path but a plain name split by "|", so it has no module in front and needs just
    // one entry.
    QTest::newRow("work space applied")
        << QStringLiteral("TRVStandardBQWorkSpaceFrame|Apply|Succeed")
        << pick({"SourceJobCount", "SrcBQItemCount", "StdBQItemCount"});
    // The data is tied to the m_pQueryClose form. Left as Escape, the location finds no entry,
    // which is why the alias has to be applied before the function data is read.
    QTest::newRow("unaliased escape gets nothing")
        << J + "-TRVStandardBQExtractResultForm-QToolButton-DialogEscClose" << QJsonObject();
}

void TestStandardBQPlugins::logData()
{
    QFETCH(QString, location);
    QFETCH(QJsonObject, expected);

    TestFunctionWindow function(QStringLiteral("StandardBQData"), functionData());
    // The location is passed in as actionName and comes back in the JSON. The expected object gets
    // the same key added, because the comparison covers the whole object.
    const QJsonObject json = loggedData(&function, location, {{QStringLiteral("actionName"), location}});
    QCOMPARE(compact(json), compact(with(expected, QStringLiteral("actionName"), location)));
}

void TestStandardBQPlugins::guideDialogTip_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("tipBox");        // -1: the dialog has no such box
    QTest::addColumn<bool>("widgetGone");
    QTest::addColumn<QJsonObject>("expectedData");

    const QJsonObject tipOn{{QStringLiteral("NoTipNextTime"), true}};
    const QJsonObject tipOff{{QStringLiteral("NoTipNextTime"), false}};
    // The rows pair both ways of closing with the box's states. A partly checked box counts as
    // false, while a box that cannot be read leaves the key out altogether.
    QTest::newRow("close button, checked") << false << int(Qt::Checked) << false << tipOn;
    QTest::newRow("escape, checked") << true << int(Qt::Checked) << false << tipOn;
    QTest::newRow("close button, unchecked") << false << int(Qt::Unchecked) << false << tipOff;
    QTest::newRow("escape, partially checked") << true << int(Qt::PartiallyChecked) << false << tipOff;
    QTest::newRow("dialog without the box") << false << -1 << false << QJsonObject();
    // Here only the button is deleted: the dialog and its checked box still exist, but without the
    // button there is no way to reach them.
    QTest::newRow("close button already destroyed") << false << int(Qt::Checked) << true << QJsonObject();
    QTest::newRow("dialog already destroyed") << true << int(Qt::Checked) << true << QJsonObject();
}

void TestStandardBQPlugins::guideDialogTip()
{
    QFETCH(bool, escape);
    QFETCH(int, tipBox);
    QFETCH(bool, widgetGone);
    QFETCH(QJsonObject, expectedData);

    // A QPointer, because one row deletes the dialog before the dispatch; the pointer then turns
    // null by itself.
    QPointer<QDialog> dialog = new QDialog;
    auto *close = new QPushButton(QStringLiteral("关闭"), dialog);
    // The box sits in a nested page; another box with another caption is ignored.
    auto *page = new QWidget(dialog);
    auto *layout = new QVBoxLayout(page);
    // Checked in every row, so reading the first box found instead of the one with the right
    // caption would fail the rows that expect false or no data.
    auto *other = new QCheckBox(QStringLiteral("记住选择"), page);
    other->setChecked(true);
    layout->addWidget(other);
    if (tipBox >= 0) {
        auto *tip = new QCheckBox(QStringLiteral("下次不再提示"), page);
        tip->setTristate(true);
        tip->setCheckState(Qt::CheckState(tipBox));
        layout->addWidget(tip);
    }

    const QString closeLocation = J + "-TRVStandardBQNewGuideForm-QPushButton-关闭";
    const QString location =
        escape ? J + "-TRVStandardBQNewGuideForm-TRVStandardBQNewGuideForm-DialogEscClose" : closeLocation;
    // The event source differs by path: Escape comes from the dialog itself, the click from its
    // button. The search for the box must work from both.
    QPointer<QObject> widget = escape ? static_cast<QObject *>(dialog.data()) : close;
    // Deleting the object clears the QPointer, so the dispatch below receives a null widget. The
    // location must be rewritten even then.
    if (widgetGone)
        delete widget.data();

    // The dialog has to live until this returns, since the box is read during dispatch. In the row
    // that destroyed it, the delete that follows acts on null and does nothing.
    const TRVUserLogRecord record = dispatched(QString(), location, widget);
    delete dialog.data();

    QCOMPARE(record.location, closeLocation);
    QCOMPARE(record.rawLocation, location);
    QCOMPARE(compact(record.data), compact(expectedData));
}

void TestStandardBQPlugins::exportMessageBoxWithTitle()
{
    // The ribbon plugin has written the box's title into the empty container
    // field first, so the pattern with the empty field no longer matches.
    QWidget box;
    // The title turns "--PMXMessageBox" into "-提示-PMXMessageBox". The entry for the empty field,
    // which adds EditFieldName in the row without a widget, then finds no match, so the data is
    // expected to be empty.
    box.setWindowTitle(QStringLiteral("提示"));
    const TRVUserLogRecord record =
        dispatched(QStringLiteral("StandardXMLMOHURD"), J + Export + "--PMXMessageBox-DialogEscClose", &box);
    QCOMPARE(record.location, "%" + Export + "-提示-PMXMessageBox-DialogEscClose");
    QCOMPARE(compact(record.data), compact(QJsonObject()));
}

void TestStandardBQPlugins::tenderToolButtonWithoutCaption()
{
    // A caption-less tool button of the tender dialog is named by its tool tip.
    QToolButton button;
    // Empty text makes the tool tip the only name available.
    QAction action(QString(), &button);
    action.setToolTip(QStringLiteral("下一条差异项"));
    button.setDefaultAction(&action);
    // The location handed in ends with a dash. The tip must be appended before the values are
    // looked up, because the entry that yields Location includes 下一条差异项.
    const TRVUserLogRecord record = dispatched(QStringLiteral("UpdateOwnerEbidding"),
                                               J + Tender + "-QToolButton-QAction-", &button);
    QCOMPARE(record.location, "%" + Tender + "-QToolButton-QAction-下一条差异项");
    QCOMPARE(compact(record.data), compact(pick({"Location"})));
}

void TestStandardBQPlugins::tableSizes_data()
{
    // Entries of the bill module count three times: the other two main modules get them too.
    addTableSizeColumns();
    // The numbers fit the cases above: two bill module locations times three plus the work space
    // one make 7, and four closing aliases times three make 12. A new bill module entry therefore
    // raises a number by three.
    QTest::newRow("StandardBQData") << "StandardBQData" << 7 << 12 << 0;
    QTest::newRow("TRVStandardBQNewGuideForm") << "TRVStandardBQNewGuideForm" << 0 << 3 << 0;
    QTest::newRow("TRVStandardBQExtractForm") << "TRVStandardBQExtractForm" << 0 << 3 << 0;
    QTest::newRow("StandardXMLMOHURD") << "StandardXMLMOHURD" << 0 << 0 << 10;
    QTest::newRow("UpdateOwnerEbidding") << "UpdateOwnerEbidding" << 0 << 0 << 11;
}

void TestStandardBQPlugins::tableSizes()
{
    verifyTableSizes();
}

void TestStandardBQPlugins::guideDialogClosedInTheHost_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("checked");
    // Two rows are enough to see both ways of closing and both box states, though not every
    // combination of them.
    QTest::newRow("close button, box checked") << false << true;
    QTest::newRow("escape, box unchecked") << true << false;
}

// The guide dialog closed in the test host: both ways log as its close button
// and carry the state of its check box.
void TestStandardBQPlugins::guideDialogClosedInTheHost()
{
    QFETCH(bool, escape);
    QFETCH(bool, checked);

    // Used as the settings key and as the location to wait for, also in the Escape row. That row
    // passes only if Escape has been rewritten to the close button before the settings are
    // applied.
    const QString url = J + "-TRVStandardBQNewGuideForm-QPushButton-关闭";
    TestDialogSession session(QJsonObject{{url, QStringLiteral("UserLogCostType=guide")}}, J,
                              QStringLiteral("StandardBQData"), functionData());
    // Stops here if the session could not be set up, so that such a failure is not taken for a
    // missing record.
    QVERIFY(session.isReady());
    TRVStandardBQNewGuideForm dialog;
    // Set in code before the dialog is shown, so the box is never clicked and the one user action
    // is the closing.
    dialog.tip->setChecked(checked);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(dialog.close, Qt::LeftButton);
    // The record may arrive after the input event has returned, so the test polls for it with a
    // time limit before reading it below.
    QTRY_VERIFY(!session.delivered(url).isEmpty());
    QVERIFY(!dialog.isVisible());
    const QJsonObject record = session.delivered(url);
    // Compared as a JSON value and not as text, so a string "true" in place of the boolean would
    // fail.
    QCOMPARE(record.value(QStringLiteral("NoTipNextTime")), QJsonValue(checked));
    // The location is the same for both ways, which leaves fnTrigger as the field that tells a key
    // press from a click.
    QCOMPARE(record.value(QStringLiteral("fnTrigger")).toString(),
             escape ? QStringLiteral("KeyTrigger") : QStringLiteral("MouseTrigger"));
}

QTEST_MAIN(TestStandardBQPlugins)
#include "tst_plugins_standardbq.moc"
