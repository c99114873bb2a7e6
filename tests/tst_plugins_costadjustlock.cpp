// Cost adjustment and material lock plugins, driven through the plugin
// registry as the control manager drives them.

#include "PluginTestSupport.h"
#include "TRVCostAdjustLockPlugins.h"
#include "TRVFunctionDataPluginRegistry.h"

#include "PMXButton.h"
#include "TestRibbonDialogSession.h"

#include <QLoggingCategory>
#include <QtTest>

namespace {

// The options the adjustment and lock dialogs report, of several JSON types.
QJsonObject dialogOptions()
{
    // The flags differ within each group, such as ResClassify_RG true and ResClassify_CL false, so
    // many mix-ups between keys show in the values. SaveFactor is a fraction, which a conversion
    // to an integer would spoil. No row lists NotListed, so copying the whole object gives data no
    // row expects.
    return {
        {QStringLiteral("ExcludeOSM"), true},
        {QStringLiteral("ExcludeProvisional"), false},
        {QStringLiteral("ExcludeFirstSpecify"), true},
        {QStringLiteral("ExcludeLabor"), false},
        {QStringLiteral("NoAdjustIntegerUnit"), true},
        {QStringLiteral("SaveFactor"), 1.05},
        {QStringLiteral("AdjustProjStyle"), 2},
        {QStringLiteral("AdjustStyle"), QStringLiteral("按系数")},
        {QStringLiteral("filterText"), QStringLiteral("钢筋")},
        {QStringLiteral("ResClassify"), QStringLiteral("全部")},
        {QStringLiteral("ResClassify_RG"), true},
        {QStringLiteral("ResClassify_CL"), false},
        {QStringLiteral("ResClassify_JX"), true},
        {QStringLiteral("ResClassify_ZC"), false},
        {QStringLiteral("ResClassify_SB"), true},
        {QStringLiteral("NotListed"), QStringLiteral("never copied")},
    };
}

// Both the data each record starts with and the base of the expected data. A row expecting only
// this object states that no option was added.
const QJsonObject triggerData{{QStringLiteral("fnTrigger"), QStringLiteral("MouseTrigger")}};

// Takes the expected values from the same options the plugin is given, so a row names only its
// keys. For example {SaveFactor} gives fnTrigger plus SaveFactor = 1.05.
QJsonObject withOptions(const QStringList &keys)
{
    return pickKeys(dialogOptions(), keys, triggerData);
}

// AdjustProjStyle has to stay first: the rows that open the lock dialog drop it with mid(1) and
// expect the other seven. The order of the rest is free.
const QStringList adjustKeys = {
    QStringLiteral("AdjustProjStyle"), QStringLiteral("AdjustStyle"), QStringLiteral("ExcludeOSM"),
    QStringLiteral("ExcludeProvisional"), QStringLiteral("ExcludeFirstSpecify"), QStringLiteral("ExcludeLabor"),
    QStringLiteral("NoAdjustIntegerUnit"), QStringLiteral("SaveFactor"),
};

} // namespace

// The host's unit-project form of the cost factor adjustment; its 调整
// button applies the adjustment and closes the dialog.
class TRVJobFactorAdjustCostForm : public TestButtonForm<PMXButton>
{
    Q_OBJECT
public:
    // The caption is the last field of the URL in factorAdjustmentEndToEnd(). The class name is
    // the step that the plugin must remove from the location, so it has to stay spelled as in the
    // dispatch rows.
    TRVJobFactorAdjustCostForm() : TestButtonForm(QStringLiteral("调整"), AcceptsDialog) {}
};

// dispatch() covers the plugins one location at a time from the table. factorAdjustmentEndToEnd()
// then takes one of those cases, the unit dialog's 调整, through a complete session.
class TestCostAdjustLockPlugins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registryRows();
    void dispatch_data();
    void dispatch();
    void factorAdjustmentEndToEnd();
};

// Applies to the whole process from before the first test. Without the rule, messages of a
// "userlog." category could be filtered out and the row that expects an error would find none.
void TestCostAdjustLockPlugins::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("userlog.*=true"));
}

void TestCostAdjustLockPlugins::registryRows()
{
    auto &registry = TRVFunctionDataPluginRegistry::instance();
    // A null result from the cast means either no plugin under this key or one of another class.
    QVERIFY(dynamic_cast<TRVReverseAdjustCostFunctionPlguin *>(registry.plugin(QStringLiteral("ReverseAdjustCostForm"))));
    QVERIFY(dynamic_cast<TRVFactorAdjustCostFunctionPlguin *>(registry.plugin(QStringLiteral("FactorAdjustCostForm"))));
    QVERIFY(dynamic_cast<TRVGlobalLockResItemFunctionPlguin *>(registry.plugin(QStringLiteral("GlobalLockResItemForm"))));

    // Rows 16 to 18, in this order; earlier rows of other features may
    // still be missing, so a row is at its place or before it.
    const QStringList keys = registry.keys();
    // Row 16 is index 15, as indexes count from 0. The lock plugin must come exactly two places
    // later, so the three rows have no other between them.
    const int reverse = keys.indexOf(QStringLiteral("ReverseAdjustCostForm"));
    QVERIFY(reverse <= 15);
    QCOMPARE(keys.indexOf(QStringLiteral("FactorAdjustCostForm")), reverse + 1);
    QCOMPARE(keys.indexOf(QStringLiteral("GlobalLockResItemForm")), reverse + 2);
}

void TestCostAdjustLockPlugins::dispatch_data()
{
    // The rows below stream the function name, the options offered, the location, the expected
    // location, the expected data and the list of expected errors, in that order.
    addDispatchColumns();

    const QJsonObject options = dialogOptions();
    const QString factor = QStringLiteral("FactorAdjustCostForm");
    const QString reverse = QStringLiteral("ReverseAdjustCostForm");
    const QString lock = QStringLiteral("GlobalLockResItemForm");
    const QString bq = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
    const QString measure = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
    const QString bidResSum = QStringLiteral("BidSum|BidResSumGroupFrame|BidResSumModuleFrame|Master");
    // Each menu part begins with '-' to follow a frame path or the "%" that replaces it. The
    // expected locations reuse it, as the plugins leave these fields alone.
    const QString factorMenu = QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-造价系数调整");
    const QString reverseMenu = QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-指定造价调整");
    // Ends in '-' so that a button caption can follow. The lock dialog's own class name is part of
    // it and stays in the expected locations; only the adjustment dialog before it is removed.
    const QString lockButton = QStringLiteral("-PMXButton-锁定材料-TRVGlobalLockResItemForm-PMXButton-");

    // Both variants of a dialog give one location.
    QTest::newRow("factor, unit dialog, adjust")
        << factor << options << bq + factorMenu + QStringLiteral("-TRVJobFactorAdjustCostForm-PMXButton-调整")
        << QStringLiteral("%") + factorMenu + QStringLiteral("-PMXButton-调整") << withOptions(adjustKeys) << QStringList();
    // Frame path and dialog class both differ from the row before, yet location and options come
    // out equal. Both kinds of dialog are therefore counted as one function.
    QTest::newRow("factor, bid dialog, adjust")
        << factor << options << bidResSum + factorMenu + QStringLiteral("-TRVBidFactorAdjustCostForm-PMXButton-调整")
        << QStringLiteral("%") + factorMenu + QStringLiteral("-PMXButton-调整") << withOptions(adjustKeys) << QStringList();
    // A check box reports only the option it belongs to, where 调整 reports all eight.
    QTest::newRow("factor, check box")
        << factor << options << bq + factorMenu + QStringLiteral("-TRVJobFactorAdjustCostForm-PMXCheckBox-保留系数")
        << QStringLiteral("%") + factorMenu + QStringLiteral("-PMXCheckBox-保留系数")
        << withOptions({QStringLiteral("SaveFactor")}) << QStringList();
    // The same dialog as for 调整, but this button expects seven options: AdjustProjStyle is left
    // out.
    QTest::newRow("factor, open lock dialog")
        << factor << options << measure + factorMenu + QStringLiteral("-TRVJobFactorAdjustCostForm-PMXButton-锁定材料")
        << QStringLiteral("%") + factorMenu + QStringLiteral("-PMXButton-锁定材料")
        << withOptions(adjustKeys.mid(1)) << QStringList();
    // ExcludeLabor is false in the options, so the row also fails if a false value is taken for a
    // missing one.
    QTest::newRow("reverse, unit dialog, check box")
        << reverse << options << measure + reverseMenu + QStringLiteral("-TRVJobReverseAdjustCostForm-PMXCheckBox-人工不参与调整")
        << QStringLiteral("%") + reverseMenu + QStringLiteral("-PMXCheckBox-人工不参与调整")
        << withOptions({QStringLiteral("ExcludeLabor")}) << QStringList();
    QTest::newRow("reverse, bid dialog, adjust")
        << reverse << options << bidResSum + reverseMenu + QStringLiteral("-TRVBidReverseAdjustCostForm-PMXButton-调整")
        << QStringLiteral("%") + reverseMenu + QStringLiteral("-PMXButton-调整") << withOptions(adjustKeys) << QStringList();
    // Each adjustment plugin removes only its own dialog.
    QTest::newRow("reverse keeps the factor dialog step")
        << reverse << options << bq + factorMenu + QStringLiteral("-TRVJobFactorAdjustCostForm-PMXButton-调整")
        << QStringLiteral("%") + factorMenu + QStringLiteral("-TRVJobFactorAdjustCostForm-PMXButton-调整")
        << triggerData << QStringList();
    // Generalising the frame path to "%" does not depend on the steps that follow. TRVOtherForm is
    // not an adjustment dialog and stays in the location.
    QTest::newRow("factor, unrelated location is only generalised")
        << factor << options << bq + QStringLiteral("-TRVOtherForm-PMXButton-确定")
        << QStringLiteral("%-TRVOtherForm-PMXButton-确定") << triggerData << QStringList();

    // The lock dialog, opened from either adjustment.
    QTest::newRow("lock from factor, confirm")
        << lock << options << bq + factorMenu + QStringLiteral("-TRVJobFactorAdjustCostForm") + lockButton + QStringLiteral("确定")
        << QStringLiteral("%") + factorMenu + lockButton + QStringLiteral("确定")
        << withOptions({QStringLiteral("ResClassify_RG"), QStringLiteral("ResClassify_CL"), QStringLiteral("ResClassify_JX"),
                        QStringLiteral("ResClassify_ZC"), QStringLiteral("ResClassify_SB")})
        << QStringList();
    // The lock plugin removes the dialog of either adjustment, here the reverse one of a bid,
    // while its own dialog remains. The filter button brings the filter text and none of the
    // classification flags.
    QTest::newRow("lock from reverse, filter by name")
        << lock << options << bidResSum + reverseMenu + QStringLiteral("-TRVBidReverseAdjustCostForm") + lockButton + QStringLiteral("按名字过滤")
        << QStringLiteral("%") + reverseMenu + lockButton + QStringLiteral("按名字过滤")
        << withOptions({QStringLiteral("filterText")}) << QStringList();
    // Expects the single ResClassify value and not the five flags that 确定 brings. The bid dialog
    // appears under a bill path here, so its removal cannot depend on the frame path.
    QTest::newRow("lock from factor, select none")
        << lock << options << bq + factorMenu + QStringLiteral("-TRVBidFactorAdjustCostForm") + lockButton + QStringLiteral("全不选择")
        << QStringLiteral("%") + factorMenu + lockButton + QStringLiteral("全不选择")
        << withOptions({QStringLiteral("ResClassify")}) << QStringList();

    // Category buttons share one caption, except under the reverse plugin.
    const QString categories = QStringLiteral("选择人材机分类");
    // The caption 主材 is replaced by the common one, so all categories count under a single
    // location. No option is added, although the flag ResClassify_ZC is on offer.
    QTest::newRow("lock, category 主材")
        << lock << options << bq + reverseMenu + QStringLiteral("-TRVJobReverseAdjustCostForm") + lockButton + QStringLiteral("主材")
        << QStringLiteral("%") + reverseMenu + lockButton + categories << triggerData << QStringList();
    QTest::newRow("lock, category 所有人材机")
        << lock << options << bq + factorMenu + QStringLiteral("-TRVJobFactorAdjustCostForm") + lockButton + QStringLiteral("所有人材机")
        << QStringLiteral("%") + factorMenu + lockButton + categories << triggerData << QStringList();
    // The category 人工 is recognised further inside the location, but the field replaced is the
    // last one. DialogEscClose becomes 选择人材机分类, while 人工 and the empty field behind it stay.
    QTest::newRow("lock, category with a further step: the last field goes")
        << lock << options
        << bq + factorMenu + QStringLiteral("-TRVJobFactorAdjustCostForm") + lockButton + QStringLiteral("人工--PMXMessageBox-DialogEscClose")
        << QStringLiteral("%") + factorMenu + lockButton + QStringLiteral("人工--PMXMessageBox-") + categories
        << triggerData << QStringList();
    // The factor plugin merges the categories as the lock plugin does, and still removes its own
    // dialog from the middle of the location.
    QTest::newRow("factor, category")
        << factor << options << bq + factorMenu + QStringLiteral("-TRVJobFactorAdjustCostForm") + lockButton + QStringLiteral("设备")
        << QStringLiteral("%") + factorMenu + lockButton + categories << triggerData << QStringList();
    // Only the dialog step is removed here. 机械 stays, so the reverse plugin gives each category a
    // location of its own.
    QTest::newRow("reverse keeps the category caption")
        << reverse << options << bq + reverseMenu + QStringLiteral("-TRVJobReverseAdjustCostForm") + lockButton + QStringLiteral("机械")
        << QStringLiteral("%") + reverseMenu + lockButton + QStringLiteral("机械") << triggerData << QStringList();

    // Bad input.
    QJsonObject withoutStyle = options;
    // Removing the key changes this copy alone; QJsonObject has value semantics, so the rows that
    // use options keep AdjustStyle.
    withoutStyle.remove(QStringLiteral("AdjustStyle"));
    // Starts from the seven options of 锁定材料, after which AdjustStyle is overwritten with an empty
    // string. The record is thus expected to keep the key without a value.
    QJsonObject emptyStyle = withOptions(adjustKeys.mid(1));
    emptyStyle.insert(QStringLiteral("AdjustStyle"), QString());
    // One missing option must not stop the others from being copied. The key is delivered empty,
    // and a single error line names it.
    QTest::newRow("option missing from the function data")
        << factor << withoutStyle << bq + factorMenu + QStringLiteral("-TRVJobFactorAdjustCostForm-PMXButton-锁定材料")
        << QStringLiteral("%") + factorMenu + QStringLiteral("-PMXButton-锁定材料") << emptyStyle
        << QStringList{QStringLiteral("TRVUserLogError:function 的 key 不匹配: AdjustStyle")};
    // Without a '-' the whole text is frame path, so 锁定材料 disappears and only "%" is left.
    QTest::newRow("location without any field is all frame path")
        << lock << options << QStringLiteral("锁定材料") << QStringLiteral("%") << triggerData
        << QStringList();
}

void TestCostAdjustLockPlugins::dispatch()
{
    // The trigger data passed here is the input of the record, and the rows' expectations build on
    // the same object through withOptions().
    verifyDispatchRow(triggerData);
}

// The adjustment started from the ribbon menu of the bill module and applied
// in the unit-project dialog: the dialog's own step is gone from the
// delivered location and the adjustment's options come with it.
void TestCostAdjustLockPlugins::factorAdjustmentEndToEnd()
{
    // Neither the bill path given to the session nor the name of the dialog class appears in this
    // URL. Both must be gone before the record is matched with its cost type and delivered.
    const QString url = QStringLiteral("%-Qtitan::RibbonBar-PMXBaseMenu-QAction-造价系数调整-PMXButton-调整");
    TestRibbonDialogSession session({{url, QStringLiteral("UserLogCostType=造价系数调整")}},
                                    QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master"));
    // Ends the test before the form is created if the session could not be set up.
    QVERIFY(session.isReady());

    auto *form = new TRVJobFactorAdjustCostForm;
    QVERIFY(session.run(QStringLiteral("造价系数调整"), form, form->button,
                        QStringLiteral("FactorAdjustCostForm"), dialogOptions()));

    // Exactly one delivery is allowed, so a second record from the click or from closing the
    // dialog would fail here.
    QCOMPARE(session.urls(), QStringList{url});
    const QJsonObject record = session.delivered(url);
    QCOMPARE(record.value(QStringLiteral("UserLogCostType")).toString(), QStringLiteral("造价系数调整"));
    const QJsonObject options = dialogOptions();
    // Checks all eight options against the values that went in, including the fraction 1.05, after
    // their way through the delivered record.
    verifySameValues(record, options, adjustKeys);
    // ResClassify is offered to the plugin too but belongs to the lock dialog, so finding it would
    // mean that options were copied without regard to the location.
    QVERIFY(!record.contains(QStringLiteral("ResClassify")));
}

// Provides the application object that the form needs before any test runs. The moc include has to
// follow the classes, as its code uses their full definitions.
QTEST_MAIN(TestCostAdjustLockPlugins)
#include "tst_plugins_costadjustlock.moc"
