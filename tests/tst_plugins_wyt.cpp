// Contract-product plugins: inside and outside contract items, the
// price-difference views, the bid resource summary and the symbolic
// locations of its dialogs, driven through the registry. Expected data
// include what the ribbon and fallback plugins add for the same record.

#include "PluginTestSupport.h"
#include "TRVBaseFunctionDataPlugin.h"
#include "TRVCustomTitleDialog.h"
#include "TestDialogSession.h"
#include "TestFunctionWindow.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Locations are paths: "|" separates the nested frames, and after Master each "-" adds a step,
// usually a class name followed by the text or object name of the control used. N and B differ
// only in their first field, WYTHTN_Job against Job. The rows for contract-internal items start
// from N or adjustFrame, those for the external bill grid from B.
const QString N = QStringLiteral("WYTHTN_Job|BQGroupFrame|BQModuleFrame|Master");
const QString B = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
const QString M = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
// Expected form of the bid summary locations, where "%" stands in place of the module frame. S +
// rest equals bidView("%", rest), so a change to the fixed text in one has to be made in the other
// too.
const QString S = QStringLiteral("BidSum|BidResSumGroupFrame|%|Master-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-");
const QString AdjustBase = QStringLiteral("Job|ResSumGroupFrame|WYTHTWAdjustBaseFrame|Master");
// Path of the dialog after its menu command: tree view, menu, action, then the form itself. Rows
// append the control that ends the dialog, so "-QPushButton-取消" makes the cancel case.
const QString Owner = QStringLiteral("WYTUnifiedNavWorkSpaceFrame|Master-TRVUnifiedNavTreeView-PMXBaseMenu-QAction-工程归属-WYTPrjOwnerForm");

// Builds a ribbon menu location in the price-difference frames. The command comes last, so callers
// can append dialog steps to it. adjustFrame("WYTRGAdjustFrame", "导出") gives
// "WYTHTN_Job|ResSumGroupFrame|WYTRGAdjustFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-导出".
QString adjustFrame(const QString &frame, const QString &command)
{
    return "WYTHTN_Job|ResSumGroupFrame|" + frame + "|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-" + command;
}

// Same idea for the bid summary, but the action hangs below a RibbonButton instead of a
// PMXBaseMenu. Rows that need the menu form spell the whole location out.
QString bidView(const QString &frame, const QString &rest)
{
    return "BidSum|BidResSumGroupFrame|" + frame + "|Master-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-" + rest;
}

// Data that dispatch() offers through the function window for each row. The types are mixed on
// purpose of comparison: a JSON true, 5 or 3.5 does not equal the same value as a string. The four
// adjustment method texts all differ, so a value taken from the wrong key shows up in the
// comparison.
QJsonObject functionData()
{
    return QJsonObject{
        {QStringLiteral("调差方式"), QStringLiteral("造价信息价格差额调整法")},
        {QStringLiteral("是否包含人工"), true}, {QStringLiteral("是否包含材料"), false},
        {QStringLiteral("是否包含机械"), true}, {QStringLiteral("是否包含主材"), false},
        {QStringLiteral("风险幅度范围"), 5}, {QStringLiteral("是否调整风险幅度范围"), true},
        {QStringLiteral("界面调差方式_人工"), QStringLiteral("价格指数差额调整法")},
        {QStringLiteral("界面调差方式_材料"), QStringLiteral("结算价与基期价差额调整法")},
        {QStringLiteral("界面调差方式_机械"), QStringLiteral("结算价与合同价差额调整法")},
        {QStringLiteral("合同外人才机是否参与调差"), false},
        {QStringLiteral("风险幅度是否调整"), true}, {QStringLiteral("风险幅度调整数值"), 3.5},
        {QStringLiteral("插入类型"), QStringLiteral("清单")}, {QStringLiteral("点击位置"), QStringLiteral("依据文件按钮")},
    };
}

// Function data of the listed keys, then the pairs the plugins write.
QJsonObject expect(const QStringList &keys, const QJsonObject &own = QJsonObject())
{
    return pickKeys(functionData(), keys, own);
}

// Builds objects whose values are all strings; booleans and numbers come from functionData()
// through expect(). If a key is listed twice, the later pair replaces the earlier one.
QJsonObject pairs(std::initializer_list<QPair<QString, QString>> list)
{
    QJsonObject object;
    for (const auto &pair : list)
        object.insert(pair.first, pair.second);
    return object;
}

} // namespace

// The contract product's project owner form; 确定 accepts its dialog.
class WYTPrjOwnerForm : public TestButtonForm<QPushButton>
{
    Q_OBJECT
public:
    // Q_OBJECT gives the metaobject this class's own name instead of an ancestor's. The same name
    // occurs in Owner and is passed to the session below, so renaming the class means changing
    // those strings as well.
    WYTPrjOwnerForm() : TestButtonForm(QStringLiteral("确定"), AcceptsDialog) {}
};

// Qt Test runs the private slots in declaration order and finds the rows of a test by adding
// "_data" to its name. The two slots of a pair must therefore be renamed together, or QFETCH finds
// no data.
class TestContractPlugins : public QObject
{
    Q_OBJECT

private slots:
    void tableSizes_data();
    void tableSizes();
    void dispatch_data();
    void dispatch();
    void projectOwnerInTheHost_data();
    void projectOwnerInTheHost();
};

void TestContractPlugins::dispatch_data()
{
    QTest::addColumn<QString>("functionName");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");

    // An empty object as expectation means that nothing is to be added to the record, which is how
    // the rows for non-matching locations are written.
    const QJsonObject none;
    const QJsonObject inside = pairs({{"合同节点", "合同内"}});
    const QJsonObject outside = pairs({{"合同节点", "合同外"}});

    // Price-difference grids of the contract-internal items.
    const QString grid = QStringLiteral("WYTJsonParserGridFrame");
    const QString base = QStringLiteral("基期价批量载价");
    const QString settled = QStringLiteral("结算单价批量载价");
    // The frame name decides both labels: RG gives 人工调差, and the _Period suffix turns 是否调整的分期 into
    // 是. The adjustment method is the one value that comes from the function data, here
    // 造价信息价格差额调整法.
    QTest::newRow("labour period frame, base prices")
        << grid << adjustFrame("WYTRGAdjustFrame_Period", base) << adjustFrame("WYTRGAdjustFrame_Period", base)
        << expect({"调差方式"}, pairs({{"界面", "人工调差"}, {"是否调整的分期", "是"}}));
    // The same command without the suffix expects an explicit 否 rather than a missing key.
    QTest::newRow("labour plain frame, base prices")
        << grid << adjustFrame("WYTRGAdjustFrame", base) << adjustFrame("WYTRGAdjustFrame", base)
        << expect({"调差方式"}, pairs({{"界面", "人工调差"}, {"是否调整的分期", "否"}}));
    // This plain frame gets no period flag at all with the settlement price command, unlike the
    // plain labour frame with base prices above.
    QTest::newRow("material frame, settlement prices")
        << grid << adjustFrame("WYTCLAdjustFrame", settled) << adjustFrame("WYTCLAdjustFrame", settled)
        << expect({"调差方式"}, pairs({{"界面", "材料调差"}}));
    // The location goes on past the menu command into a dialog. Both labels are still expected,
    // but 调差方式 is not, so the labels tolerate trailing steps while the function data does not.
    QTest::newRow("machine period frame with a dialog step")
        << grid << adjustFrame("WYTJXAdjustFrame_Period", base) + "-WYTLoadPriceForm-QPushButton-确定"
        << adjustFrame("WYTJXAdjustFrame_Period", base) + "-WYTLoadPriceForm-QPushButton-确定"
        << pairs({{"界面", "机械调差"}, {"是否调整的分期", "是"}});
    QTest::newRow("provisional material period frame: labels, no table entry")
        << grid << adjustFrame("WYTZGCLAdjustFrame_Period", base) << adjustFrame("WYTZGCLAdjustFrame_Period", base)
        << pairs({{"界面", "暂估材料调差"}, {"是否调整的分期", "是"}});
    QTest::newRow("other ribbon command of the frame")
        << grid << adjustFrame("WYTRGAdjustFrame", "导出") << adjustFrame("WYTRGAdjustFrame", "导出") << none;

    // Bid resource summary: five module views, one location form.
    const QString bid = QStringLiteral("WYTBidHTNResSumModuleFrame");
    // All three method keys are expected although the location names the labour view only, and no
    // 界面 label is added for this command.
    QTest::newRow("labour view applies a change")
        << bid << bidView("WYTBidHTNRGAdjustModuleFrame", "应用修改") << S + "应用修改"
        << expect({"界面调差方式_人工", "界面调差方式_材料", "界面调差方式_机械", "合同外人才机是否参与调差"});
    // Two of the four flags are false in functionData(), so false values have to arrive as well as
    // true ones. The space in the command text is part of the location and must be kept.
    QTest::newRow("summary selection confirmed")
        << bid << bidView("WYTBidHTNResSumModuleFrame", "从人材机 汇总中选择-WYTSelectFromResSummaryForm-QPushButton-确定")
        << S + "从人材机 汇总中选择-WYTSelectFromResSummaryForm-QPushButton-确定"
        << expect({"是否包含人工", "是否包含材料", "是否包含机械", "是否包含主材"});
    // Opening the selection yields just the view label, while confirming it in the row above
    // yields just the flags. The shorter location is a prefix of the longer one, so the two must
    // be told apart by what follows.
    QTest::newRow("summary selection opened")
        << bid << bidView("WYTBidHTNResSumModuleFrame", "从人材机 汇总中选择") << S + "从人材机 汇总中选择"
        << pairs({{"界面", "所有人材机"}});
    // Combines both sources: 5 and true come from the function data, and the label 材料调差 follows
    // from the CL frame that "%" replaces in the expected location.
    QTest::newRow("material view risk scope confirmed")
        << bid << bidView("WYTBidHTNCLAdjustModuleFrame", "风险幅度 范围-WYTRiskScopeToolbarFrame-QPushButton-确定")
        << S + "风险幅度 范围-WYTRiskScopeToolbarFrame-QPushButton-确定"
        << expect({"风险幅度范围", "是否调整风险幅度范围"}, pairs({{"界面", "材料调差"}}));
    QTest::newRow("labour view adjustment method")
        << bid << bidView("WYTBidHTNRGAdjustModuleFrame", "造价信息价格差额调整法") << S + "造价信息价格差额调整法"
        << pairs({{"界面", "人工调差"}});
    QTest::newRow("machine view index method")
        << bid << bidView("WYTBidHTNJXAdjustModuleFrame", "价格指数差额调整法") << S + "价格指数差额调整法"
        << pairs({{"界面", "机械调差"}});
    QTest::newRow("outside-contract summary: no view label")
        << bid << bidView("WYTBidHTWResSumModuleFrame", "基期价批量载价") << S + "基期价批量载价" << none;
    // The label depends on the module frame, HTW for outside and HTN for inside the contract, yet
    // the expected location holds "%" there. It can only be derived from the incoming location, so
    // generalising must not discard the frame before the label is chosen.
    QTest::newRow("matching items outside the contract, with a view marker")
        << bid
        << "BidSum|BidResSumGroupFrame|WYTBidHTWResSumModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-结算单价批量载价-WYTLoadPriceForm-PMXButton-显示对应子目"
        << "BidSum|BidResSumGroupFrame|%|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-结算单价批量载价-WYTLoadPriceForm-PMXButton-显示对应子目"
        << pairs({{"执行功能位置", "合同外所有人材机"}});
    QTest::newRow("matching items inside the contract")
        << bid << "BidSum|BidResSumGroupFrame|WYTBidHTNResSumModuleFrame|Master--PMXBaseMenu-QAction-显示对应子目"
        << "BidSum|BidResSumGroupFrame|%|Master--PMXBaseMenu-QAction-显示对应子目"
        << pairs({{"执行功能位置", "合同内所有人材机"}});
    // Without the WYT prefix the module frame stays as it is, so the replacement must not apply to
    // whatever frame sits below BidResSumGroupFrame.
    QTest::newRow("host's own bid summary is not generalised")
        << bid << bidView("BidResSumModuleFrame", "应用修改") << bidView("BidResSumModuleFrame", "应用修改") << none;
    // The location ends right after the module frame. Replacing the third field must work without
    // a Master field behind it.
    QTest::newRow("module view without further fields")
        << bid << "BidSum|BidResSumGroupFrame|WYTBidHTNResSumModuleFrame" << "BidSum|BidResSumGroupFrame|%" << none;

    // Adjust base and risk scope of the contract-external items.
    QTest::newRow("risk scope from the context menu")
        << "WYTHTWAdjustBaseFrame" << AdjustBase + "--PMXBaseMenu-QAction-风险幅度范围"
        << AdjustBase + "--PMXBaseMenu-QAction-风险幅度范围" << pairs({{"入口", "右键"}});
    QTest::newRow("risk scope from the ribbon has no entry")
        << "WYTHTWAdjustBaseFrame" << AdjustBase + "-Qtitan::RibbonBar-PMXBaseMenu-QAction-风险幅度范围"
        << AdjustBase + "-Qtitan::RibbonBar-PMXBaseMenu-QAction-风险幅度范围" << none;
    QTest::newRow("risk scope dialog confirmed")
        << "WYTHTWRiskScopeFrame" << AdjustBase + "-WYTHTWRiskScopeFrame-QPushButton-确定"
        << AdjustBase + "-WYTHTWRiskScopeFrame-QPushButton-确定" << expect({"风险幅度是否调整", "风险幅度调整数值"});
    // The confirmation is recognised behind the menu step too, with the same data as the direct
    // path. No 入口 is expected, even though the location contains the context menu command.
    QTest::newRow("risk scope dialog confirmed after the context menu")
        << "WYTHTWRiskScopeFrame" << AdjustBase + "--PMXBaseMenu-QAction-风险幅度范围-WYTHTWRiskScopeFrame-QPushButton-确定"
        << AdjustBase + "--PMXBaseMenu-QAction-风险幅度范围-WYTHTWRiskScopeFrame-QPushButton-确定"
        << expect({"风险幅度是否调整", "风险幅度调整数值"});

    // Bill grid of the contract-internal items.
    const QString htn = QStringLiteral("WYTHTNBQGridFrame");
    // 插入类型 comes from the function data as 清单, and 合同节点 is a fixed label for this grid.
    QTest::newRow("internal insert from the ribbon button")
        << htn << N + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-插入"
        << N + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-插入" << expect({"插入类型"}, inside);
    // 插入清单 already says what is inserted: the contract label remains, but 插入类型 is not expected.
    QTest::newRow("internal bill inserted from the context menu")
        << htn << N + "--PMXBaseMenu-QAction-插入清单" << N + "--PMXBaseMenu-QAction-插入清单" << inside;
    QTest::newRow("internal insert from the grid menu")
        << htn << N + "--WYTHTNBQGridFrame-QAction-插入" << N + "--WYTHTNBQGridFrame-QAction-插入"
        << expect({"插入类型"}, inside);
    // A query gets no 合同节点, since that label belongs to the insert commands. It gets the two
    // English keys instead, which the internal insert rows do not expect.
    QTest::newRow("internal query from the context menu")
        << htn << N + "--PMXBaseMenu-QAction-查询清单" << N + "--PMXBaseMenu-QAction-查询清单"
        << pairs({{"FunctionLocation", "分部分项"}, {"OperationLocation", "右键"}});

    // Bill grid of the contract-external items.
    const QString htw = QStringLiteral("WYTHTWBQGridFrame");
    // The ribbon text has a space, "关联 合同清单", and the context menu text has none. Both spellings
    // are needed, because each belongs to a different entry value.
    QTest::newRow("relate contract items from the ribbon")
        << htw << B + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-关联 合同清单"
        << B + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-关联 合同清单" << pairs({{"入口", "工具栏"}});
    QTest::newRow("relate contract items from the context menu")
        << htw << B + "--PMXBaseMenu-QAction-关联合同清单" << B + "--PMXBaseMenu-QAction-关联合同清单"
        << pairs({{"入口", "右键"}});
    QTest::newRow("external insert from the context menu")
        << htw << B + "--PMXBaseMenu-QAction-插入" << B + "--PMXBaseMenu-QAction-插入" << expect({"插入类型"}, outside);
    // "插入清单" starts with "插入", which is enough for 合同节点. 插入类型 needs the exact command, as in the
    // row above, and is absent here.
    QTest::newRow("external bill inserted: the insert prefix matches too")
        << htw << B + "--PMXBaseMenu-QAction-插入清单" << B + "--PMXBaseMenu-QAction-插入清单"
        << pairs({{"合同节点", "合同外"}, {"FunctionLocation", "分部分项"}, {"OperationLocation", "右键"}});
    QTest::newRow("external norm item from the ribbon menu")
        << htw << B + "-Qtitan::RibbonBar-PMXBaseMenu-QAction-插入子目" << B + "-Qtitan::RibbonBar-PMXBaseMenu-QAction-插入子目"
        << pairs({{"合同节点", "合同外"}, {"CurWin", "FBFX"}, {"OperationLocation", "工具栏"}});
    QTest::newRow("basis file button")
        << htw << B + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-依据文件"
        << B + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-依据文件" << expect({"点击位置"});

    // Measure grid of the contract-external items.
    const QString measure = QStringLiteral("WYTHTWMeasureGridFrame");
    // The ribbon location in this grid goes from RibbonButton straight to the text. The next row
    // has the extra QAction step of the bill grid and expects no data, so the two grids cannot
    // share one ribbon pattern.
    QTest::newRow("measure: relate from the ribbon, no action field")
        << measure << M + "-Qtitan::RibbonBar-Qtitan::RibbonButton-关联 合同清单"
        << M + "-Qtitan::RibbonBar-Qtitan::RibbonButton-关联 合同清单" << pairs({{"入口", "工具栏"}});
    QTest::newRow("measure: the bill view's ribbon form does not match")
        << measure << M + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-关联 合同清单"
        << M + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-关联 合同清单" << none;
    QTest::newRow("measure: relate from the context menu")
        << measure << M + "--PMXBaseMenu-QAction-关联合同清单" << M + "--PMXBaseMenu-QAction-关联合同清单"
        << pairs({{"入口", "右键"}});
    // Reached through the grid's own class instead of PMXBaseMenu, the insert keeps 合同节点 but
    // expects no FunctionLocation or OperationLocation. The 插入措施项 row below, with PMXBaseMenu,
    // expects all three.
    QTest::newRow("measure: norm item from the grid menu")
        << measure << M + "--WYTHTWMeasureGridFrame-QAction-插入子目" << M + "--WYTHTWMeasureGridFrame-QAction-插入子目"
        << outside;
    QTest::newRow("measure: insert from the context menu")
        << measure << M + "--PMXBaseMenu-QAction-插入" << M + "--PMXBaseMenu-QAction-插入" << expect({"插入类型"}, outside);
    QTest::newRow("measure: measure item, prefix rule")
        << measure << M + "--PMXBaseMenu-QAction-插入措施项" << M + "--PMXBaseMenu-QAction-插入措施项"
        << pairs({{"合同节点", "合同外"}, {"FunctionLocation", "措施"}, {"OperationLocation", "右键"}});

    // Contract item dialogs lose their frame path.
    QTest::newRow("relation dialog confirmed")
        << "WYTHTWRelationContractDataForm"
        << B + "--PMXBaseMenu-QAction-关联合同清单-WYTHTWRelationContractItemForm-QPushButton-确定"
        << "%--PMXBaseMenu-QAction-关联合同清单-WYTHTWRelationContractItemForm-QPushButton-确定"
        << none;
    // The location is the one used in the next row, with only the function name changed. It has to
    // stay whole here and be shortened there, which ties the rule to the pairing of function and
    // dialog.
    QTest::newRow("relation plugin ignores the show dialog")
        << "WYTHTWRelationContractDataForm" << M + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-查看合同清单-WYTHTWShowContractItemForm-QToolButton-m_pQueryClose"
        << M + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-查看合同清单-WYTHTWShowContractItemForm-QToolButton-m_pQueryClose"
        << none;
    QTest::newRow("show dialog closed")
        << "WYTHTWShowContractDataForm" << M + "-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-查看合同清单-WYTHTWShowContractItemForm-QToolButton-m_pQueryClose"
        << "%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-查看合同清单-WYTHTWShowContractItemForm-QToolButton-m_pQueryClose"
        << none;
    // The empty name makes dispatch() pass a null function, so the plugin has to be found from the
    // location alone.
    QTest::newRow("reuse dialog reached as container, without function")
        << QString() << B + "-WYTHTWReuseHistoricalDataForm-QPushButton-确定"
        << "%-WYTHTWReuseHistoricalDataForm-QPushButton-确定" << none;

    // Project owner dialog: symbolic locations.
    const QString owner = QStringLiteral("WYTPrjOwnerForm");
    // These locations are replaced as a whole by a symbolic one, not shortened. Cancel button,
    // close button and Escape all lead to the same cancel location.
    QTest::newRow("owner help") << owner << Owner + "-QMenu-QAction-帮助"
                                << "WYTUnifiedNavWorkSpaceFrame|doPrjOwner|Help" << none;
    QTest::newRow("owner confirmed") << owner << Owner + "-QPushButton-确定"
                                     << "WYTUnifiedNavWorkSpaceFrame|doPrjOwner|accepted" << none;
    QTest::newRow("owner cancelled") << owner << Owner + "-QPushButton-取消"
                                     << "WYTUnifiedNavWorkSpaceFrame|doPrjOwner|cancel" << none;
    QTest::newRow("owner closed") << owner << Owner + "-QToolButton-m_pQueryClose"
                                  << "WYTUnifiedNavWorkSpaceFrame|doPrjOwner|cancel" << none;
    QTest::newRow("owner escape logs as cancel") << owner << Owner + "-QToolButton-DialogEscClose"
                                                 << "WYTUnifiedNavWorkSpaceFrame|doPrjOwner|cancel" << none;
    // The confirm step is present but no longer last, since a message box follows. The location
    // must stay unchanged, so a test for the dialog path as a mere prefix would be too broad.
    QTest::newRow("owner confirmed, then a message")
        << owner << Owner + "-QPushButton-确定-PMXMessageBox-QPushButton-确定"
        << Owner + "-QPushButton-确定-PMXMessageBox-QPushButton-确定" << none;
    QTest::newRow("owner dialog without its menu step")
        << owner << "WYTUnifiedNavWorkSpaceFrame|Master-WYTPrjOwnerForm-QPushButton-确定"
        << "WYTUnifiedNavWorkSpaceFrame|Master-WYTPrjOwnerForm-QPushButton-确定" << none;
}

void TestContractPlugins::dispatch()
{
    QFETCH(QString, functionName);
    QFETCH(QString, location);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);

    // Each row offers the full functionData(), so the expected object alone states which of its
    // keys are to be taken over.
    TestFunctionWindow function(functionName, functionData());
    // The expected location comes before the original one. Both are strings, so swapping them
    // would compile without complaint.
    verifyRecord(dispatched(pluginRecord(location), functionName.isEmpty() ? nullptr : &function),
                 expectedLocation, location, expectedData);
}

void TestContractPlugins::tableSizes_data()
{
    // Direct entries: no module variants.
    addTableSizeColumns();
    // The row name repeats the function name so that a failure report names the table concerned.
    // When entries are added to or removed from a table, its last number changes with them.
    QTest::newRow("WYTJsonParserGridFrame") << "WYTJsonParserGridFrame" << 0 << 0 << 9;
    QTest::newRow("WYTBidHTNResSumModuleFrame") << "WYTBidHTNResSumModuleFrame" << 0 << 0 << 3;
    QTest::newRow("WYTHTWRiskScopeFrame") << "WYTHTWRiskScopeFrame" << 0 << 0 << 2;
    QTest::newRow("WYTHTNBQGridFrame") << "WYTHTNBQGridFrame" << 0 << 0 << 3;
    QTest::newRow("WYTHTWBQGridFrame") << "WYTHTWBQGridFrame" << 0 << 0 << 4;
    QTest::newRow("WYTHTWMeasureGridFrame") << "WYTHTWMeasureGridFrame" << 0 << 0 << 3;
}

void TestContractPlugins::tableSizes()
{
    verifyTableSizes();
}

void TestContractPlugins::projectOwnerInTheHost_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QString>("expectedUrl");
    QTest::newRow("confirmed") << false << "WYTUnifiedNavWorkSpaceFrame|doPrjOwner|accepted";
    QTest::newRow("escape logs as cancel") << true << "WYTUnifiedNavWorkSpaceFrame|doPrjOwner|cancel";
}

// The project owner command opens its dialog modally; the dialog's step is
// chained to the command and the chain ends in a symbolic location.
void TestContractPlugins::projectOwnerInTheHost()
{
    QFETCH(bool, escape);
    QFETCH(QString, expectedUrl);

    // The keys are the symbolic locations, and the two values differ, so the final comparison
    // tells which entry was applied.
    const QJsonObject settings{
        {QStringLiteral("WYTUnifiedNavWorkSpaceFrame|doPrjOwner|accepted"), QStringLiteral("UserLogCostType=ok")},
        {QStringLiteral("WYTUnifiedNavWorkSpaceFrame|doPrjOwner|cancel"), QStringLiteral("UserLogCostType=cancel")},
    };
    TestDialogSession session(settings, QStringLiteral("WYTUnifiedNavWorkSpaceFrame|Master"),
                              QStringLiteral("WYTPrjOwnerForm"), QJsonObject());
    QVERIFY(session.isReady());

    QPushButton command(QStringLiteral("工程归属"));
    bool answered = false;
    // The handler may capture locals by reference because the click below is delivered
    // synchronously, and it returns only after dialog.exec() has finished.
    connect(&command, &QPushButton::clicked, this, [&] {
        TRVCustomTitleDialog dialog;
        auto *form = new WYTPrjOwnerForm;
        dialog.setForm(form);
        // Answered from inside the dialog's own event loop, as a user would.
        QTimer::singleShot(0, &dialog, [&] {
            // Escape goes to the dialog itself and leaves the form's button untouched. The click
            // goes to the button, which accepts the dialog.
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(form->button, Qt::LeftButton);
            // Accepting or rejecting only asks the dialog's event loop to end, so this line still
            // runs before exec() returns.
            answered = true;
        });
        dialog.exec();
    });
    command.show();
    QVERIFY(QTest::qWaitForWindowExposed(&command));

    QTest::mouseClick(&command, Qt::LeftButton);
    // A plain check is enough, since the modal dialog has already closed when mouseClick returns.
    // It fails if the handler or its timer did not run, before any time is spent waiting for a
    // delivery.
    QVERIFY(answered);
    // Delivery may come later, so this check is retried while events are processed. The count
    // after it demands a single call for opening the dialog and answering it together.
    QTRY_VERIFY(!session.delivered(expectedUrl).isEmpty());
    QCOMPARE(session.sink().calls.size(), 1);
    QCOMPARE(session.delivered(expectedUrl).value(QStringLiteral("UserLogCostType")).toString(),
             escape ? QStringLiteral("cancel") : QStringLiteral("ok"));
}

// Supplies main() with the application object that the widgets need. The moc include after it is
// required because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestContractPlugins)
#include "tst_plugins_wyt.moc"
