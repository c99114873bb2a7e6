// Installation-cost plugins, driven through the registry as the control
// manager drives them.

#include "PluginMessageCapture.h"
#include "PluginTestSupport.h"
#include "TRVAddiCostPlugins.h"
#include "TestDialogSession.h"
#include "TestFunctionWindow.h"

#include <QPushButton>
#include <QtTest>

// The host's location settings form.
class TRVAddiCostLocationSettingForm : public TestButtonForm<QPushButton>
{
    Q_OBJECT
public:
    // The delivery test expects a url holding both this class's name and this caption, so renaming
    // the class or changing the caption means changing that url too.
    TRVAddiCostLocationSettingForm() : TestButtonForm(QStringLiteral("确定")) {}
};

namespace {

// The frame path uses "|" between its parts and holds no "-". The first "-" of a full location
// therefore marks where the frame path ends and the user's steps begin.
const QString BQ = QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master");
// A second frame path, so that the rows show the same generalised result whichever module the user
// worked in.
const QString Measure = QStringLiteral("Job|MeasureGroupFrame|MeasureModuleFrame|Master");
// The two ribbon entries into the feature.
const QString Button = QStringLiteral("-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-安装费用");
// Like the other step constants it starts with "-", so a location is built by plain concatenation:
// frame path, ribbon entry, then the dialogs in the order they were opened.
const QString Menu = QStringLiteral("-Qtitan::RibbonBar-PMXBaseMenu-QAction-记取安装费用");
const QString Global = QStringLiteral("-TRVAddiCostGlobalSettingForm");

// These lists give the fields each editor's confirm is expected to copy. QJsonObject keeps its
// keys sorted, so the order within a list has no effect on a comparison.
const QStringList KSys = {QStringLiteral("LblDescription"), QStringLiteral("Location"),
                          QStringLiteral("SpecificItem")};
// Contains every key of KSys and KScope as well. functionData() relies on that: a key added only
// to one of those lists would be absent from the reported data.
const QStringList KCustom = {
    QStringLiteral("LblDescription"), QStringLiteral("LblCode"), QStringLiteral("Location"),
    QStringLiteral("SpecificItem"), QStringLiteral("CalcScope"), QStringLiteral("ApportionStyle"),
    QStringLiteral("LblCalcBaseAmount"), QStringLiteral("LblRatio"), QStringLiteral("DspbLaborPercent"),
    QStringLiteral("DspbMaterialPercent"), QStringLiteral("DspbMachinePercent"),
    QStringLiteral("DspbNonLaborPercent"), QStringLiteral("DspbNonMaterialPercent"),
    QStringLiteral("DspbNonMachinePercent")};
// KCustom without LblDescription, LblCode and Location, so a scope rule that copied one of those
// three would differ from the expected data.
const QStringList KScope = {
    QStringLiteral("SpecificItem"), QStringLiteral("CalcScope"), QStringLiteral("ApportionStyle"),
    QStringLiteral("LblCalcBaseAmount"), QStringLiteral("LblRatio"), QStringLiteral("DspbLaborPercent"),
    QStringLiteral("DspbMaterialPercent"), QStringLiteral("DspbMachinePercent"),
    QStringLiteral("DspbNonLaborPercent"), QStringLiteral("DspbNonMaterialPercent"),
    QStringLiteral("DspbNonMachinePercent")};
// Shares no key with the other lists; LedtCalcScope is a different field from CalcScope.
const QStringList KNewScope = {QStringLiteral("LedtCalcScope"), QStringLiteral("LedtRuleDescription")};

// What the host reports for the dialogs: every field the plugins may copy,
// in several JSON types, plus one field no table lists.
QJsonObject functionData()
{
    QJsonObject data;
    // "Unlisted" is reported but expected in no row, so a plugin that copied everything it was
    // given would produce a mismatch.
    const QStringList fields = KCustom + KNewScope
        + QStringList{QStringLiteral("BorrowSignStyle"), QStringLiteral("BQAddiCostStyle"),
                      QStringLiteral("filterText"), QStringLiteral("Unlisted")};
    // Each value is made from its own key, for example "Location的值" for Location, so a value
    // copied under the wrong key can be told apart.
    for (const QString &field : fields)
        data.insert(field, field + QStringLiteral("的值"));
    // Must follow the loop, which has already stored a string under this key; insert() replaces
    // it. The number here and the boolean below show that a value keeps its JSON type when it is
    // copied.
    data.insert(QStringLiteral("DspbLaborPercent"), 12.5);
    data.insert(QStringLiteral("BorrowSignStyle"), true);
    return data;
}

// Takes the expected values from the same functionData() that dispatched() uses by default, so
// input and expectation cannot drift apart.
QJsonObject pick(const QStringList &keys)
{
    return pickKeys(functionData(), keys);
}

// An empty label still yields the key with an empty string. That differs from the plain
// QJsonObject() used in rows where no label is expected at all.
QJsonObject sourceLocation(const QString &label)
{
    return QJsonObject{{QStringLiteral("SourceLocation"), label}};
}

// The record leaves the control manager with an empty rawLocation here, so
// that only a plugin that sets it shows one.
TRVUserLogRecord dispatched(const QString &functionName, const QString &location,
                            const QJsonObject &data = functionData())
{
    // Only the location is filled in, so whatever the returned record holds in rawLocation or data
    // was added during the dispatch.
    TRVUserLogRecord record;
    record.location = location;
    TestFunctionWindow function(functionName, data);
    // A record is not a QString, so this call resolves to the two-argument overload and does not
    // recurse. The window is a local object and lives until the call has returned its record by
    // value.
    return dispatched(record, &function);
}

} // namespace

// Most tests here hand a prepared record to one plugin and compare what comes back. Only
// confirmedDialogIsDelivered() starts from a mouse click on a shown form and looks at the
// delivered record, so it also covers the way from the widget to the plugin.
class TestAddiCostPlugins : public QObject
{
    Q_OBJECT

private slots:
    void registryRows_data();
    void registryRows();
    void dispatch_data();
    void dispatch();
    void missingFunctionKey();
    void confirmedDialogIsDelivered();
};

void TestAddiCostPlugins::registryRows_data()
{
    // Qt Test needs the columns before the first row is added.
    addRegistryColumns();

    // The names in these rows are the function names that dispatch_data() uses to reach each
    // plugin, so a renamed function has to change in both tables.
    addRegistryRow<TRVAddiCostGlobalSettingFunctionPlguin>(22, "TRVAddiCostGlobalSettingForm");
    addRegistryRow<TRVAddiCostAdvancedSettingFunctionPlguin>(23, "TRVAddiCostAdvancedSettingForm");
    addRegistryRow<TRVAddiCostRuleFunctionPlguin>(24, "TRVAddiCostRuleFrame");
    addRegistryRow<TRVAddiCostLocationSettingFunctionPlguin>(25, "TRVAddiCostLocationSettingForm");
    addRegistryRow<TRVNewCustomAddiCostRuleFunctionPlguin>(26, "TRVNewCustomAddiCostRuleForm");
    addRegistryRow<TRVQueryAddiCostNeedCreateBQItemFunctionPlguin>(27, "TRVQueryAddiCostNeedCreateBQItemForm");
}

void TestAddiCostPlugins::registryRows()
{
    verifyRegistryRow();
}

void TestAddiCostPlugins::dispatch_data()
{
    // Each row below must stream its values in this column order and with these exact types. That
    // is why plain literals are wrapped in QStringLiteral or fromUtf8().
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QString>("expectedRaw");
    QTest::addColumn<QJsonObject>("expectedData");

    // The function name decides which plugin handles a row; the location alone does not.
    const QString rule = QStringLiteral("TRVAddiCostRuleFrame");
    const QString locationForm = QStringLiteral("TRVAddiCostLocationSettingForm");

    // Rule plugin: each editor's confirm, through both ribbon entries.
    const struct { const char *name; QString steps; QStringList keys; } editors[] = {
        {"system rule", QStringLiteral("-TRVEditSysAddiCostRuleForm-QPushButton-确定"), KSys},
        {"system rule from global", Global + QStringLiteral("-PMXBaseMenu-QAction-编辑费用项-TRVEditSysAddiCostRuleForm-QPushButton-确定"), KSys},
        {"new custom rule", Global + QStringLiteral("-PMXBaseMenu-QAction-增加费用项-TRVNewCustomAddiCostRuleForm-QPushButton-确定"), KCustom},
        {"custom rule", QStringLiteral("-TRVEditCustomAddiCostRuleForm-QPushButton-确定"), KCustom},
        {"custom rule from global", Global + QStringLiteral("-PMXBaseMenu-QAction-编辑费用项-TRVEditCustomAddiCostRuleForm-QPushButton-确定"), KCustom},
        {"scope rule", Global + QStringLiteral("-PMXBaseMenu-QAction-修改规则-TRVEditCalcScopeAddiCostRuleForm-QPushButton-确定"), KScope},
        {"new scope rule", Global + QStringLiteral("-PMXBaseMenu-QAction-新增章计算范围-TRVNewCalcScopeAddiCostRuleForm-QPushButton-确定"), KNewScope},
    };
    // Each editor gives two rows. In the first,
    // "Job|BQGroupFrame|BQModuleFrame|Master-Qtitan::RibbonBar-…" becomes "%-Qtitan::RibbonBar-…":
    // only the text before the first "-" is replaced, while rawLocation keeps the full input.
    for (const auto &editor : editors) {
        QTest::addRow("rule: %s, button", editor.name)
            << rule << BQ + Button + editor.steps << QStringLiteral("%") + Button + editor.steps
            << BQ + Button + editor.steps << pick(editor.keys);
        // Changes the frame path together with the ribbon entry. The expected fields stay the
        // same, as they depend on the editor and not on how it was reached.
        QTest::addRow("rule: %s, menu", editor.name)
            << rule << Measure + Menu + editor.steps << QStringLiteral("%") + Menu + editor.steps
            << Measure + Menu + editor.steps << pick(editor.keys);
    }

    // Scope label: which dialog opened the calculation-scope settings.
    const QString scopeConfirm = QStringLiteral("-TRVAddiCostCalcScopeSettingForm-QPushButton-确定");
    // No "-" follows the "%", because here the cut goes right up to the dialog's class name. The
    // opener is lost from the location and survives only in SourceLocation and rawLocation.
    const QString generalScope = QStringLiteral("%TRVAddiCostCalcScopeSettingForm-QPushButton-确定");
    // The label follows the last opener in the chain: the ribbon entry alone and the button in the
    // global settings give the same one. An opener that is not known gives an empty label, not a
    // missing key.
    const struct { const char *name; QString chain; const char *label; } scopes[] = {
        {"modify rule", Button + Global + QStringLiteral("-PMXBaseMenu-QAction-修改规则-TRVEditCalcScopeAddiCostRuleForm-PMXButton-..."), "右键_修改规则_计算范围"},
        {"add cost item", Button + Global + QStringLiteral("-PMXBaseMenu-QAction-增加费用项-TRVNewCustomAddiCostRuleForm-PMXButton-..."), "新增费用项_计算范围"},
        {"edit cost item", Menu + Global + QStringLiteral("-PMXBaseMenu-QAction-编辑费用项-TRVEditCustomAddiCostRuleForm-PMXButton-..."), "新增安装费用_右键_编辑费用项_计算范围"},
        {"new chapter scope", Button + Global + QStringLiteral("-PMXBaseMenu-QAction-新增章计算范围-TRVNewCalcScopeAddiCostRuleForm-PMXButton-..."), "右键_新增章计算范围_计算范围"},
        {"global settings button", Button + Global + QStringLiteral("-QPushButton-..."), "界面列章节"},
        {"ribbon button", Button, "界面列章节"},
        {"unknown opener", QStringLiteral("-TRVSomeOtherForm-PMXButton-..."), ""},
    };
    for (const auto &scope : scopes) {
        QTest::addRow("scope label: %s", scope.name)
            << rule << BQ + scope.chain + scopeConfirm << generalScope << BQ + scope.chain + scopeConfirm
            << sourceLocation(QString::fromUtf8(scope.label));
    }

    // Query label, and the query label replacing the scope label.
    const QString queryConfirm = QStringLiteral("-TRVQueryAddiCostForm-QPushButton-确定");
    // Cut at the dialog's class name in the same way as the scope dialog above.
    const QString generalQuery = QStringLiteral("%TRVQueryAddiCostForm-QPushButton-确定");
    // The "new chapter scope" chain is the same as in the scope table but ends in "_规则说明" instead
    // of "_计算范围", so the label depends on the opened dialog as well as on the opener. An empty
    // chain, with no ribbon entry at all, stands for the property window and has a label of its
    // own.
    const struct { const char *name; QString chain; const char *label; } queries[] = {
        {"query rules", Button + QStringLiteral("-TRVEditSysAddiCostRuleForm-PMXButton-查询计算规则"), "查询计算规则"},
        {"new chapter scope", Button + Global + QStringLiteral("-PMXBaseMenu-QAction-新增章计算范围-TRVNewCalcScopeAddiCostRuleForm-PMXButton-..."), "右键_新增章计算范围_规则说明"},
        {"ribbon button", Button, "规则说明（可下拉选择）_更多"},
        {"batch norm items", Button + QStringLiteral("-TRVAddiCostGlobalSettingForm-PMXBaseMenu-QAction-批量设置子目安装费用-TRVAddiCostExceptionalRuleSettingForm-PMXButton-..."), "批量设置子目安装费用_计算规则"},
        {"property window", QString(), "属性窗口_安装费用_规则说明（可下拉选择）_更多"},
    };
    for (const auto &query : queries) {
        QTest::addRow("query label: %s", query.name)
            << rule << BQ + query.chain + queryConfirm << generalQuery << BQ + query.chain + queryConfirm
            << sourceLocation(QString::fromUtf8(query.label));
    }
    // Both dialog classes occur in this path. The location is cut at the scope dialog, which comes
    // first, yet the label is the one for the query dialog.
    const QString throughBoth = BQ + Button + QStringLiteral("-TRVAddiCostCalcScopeSettingForm-PMXButton-查询计算规则")
        + queryConfirm;
    QTest::newRow("query label wins over scope label")
        << rule << throughBoth
        << QStringLiteral("%TRVAddiCostCalcScopeSettingForm-PMXButton-查询计算规则-TRVQueryAddiCostForm-QPushButton-确定")
        << throughBoth << sourceLocation(QStringLiteral("查询计算规则"));

    // The radio buttons of one choice share the caption "记取位置".
    for (const char *radio : {"对应清单", "指定清单", "指定措施"}) {
        const QString steps = QStringLiteral("-TRVEditSysAddiCostRuleForm-PMXRadioButton-") + QString::fromUtf8(radio);
        // Only the location gets the shared caption; rawLocation still tells which radio button
        // was chosen. No fields are expected, since choosing a radio button does not confirm the
        // editor.
        QTest::addRow("rule: radio %s", radio)
            << rule << BQ + Button + steps
            << QStringLiteral("%") + Button + QStringLiteral("-TRVEditSysAddiCostRuleForm-PMXRadioButton-记取位置")
            << BQ + Button + steps << QJsonObject();
    }
    QTest::newRow("rule: other radio button keeps its caption")
        << rule << BQ + Button + QStringLiteral("-TRVEditSysAddiCostRuleForm-PMXRadioButton-全部")
        << QStringLiteral("%") + Button + QStringLiteral("-TRVEditSysAddiCostRuleForm-PMXRadioButton-全部")
        << BQ + Button + QStringLiteral("-TRVEditSysAddiCostRuleForm-PMXRadioButton-全部") << QJsonObject();
    // The class name is the last segment here, with nothing after it. The location is still cut to
    // "%TRVQueryAddiCostForm", and SourceLocation is present but empty.
    QTest::newRow("rule: dialog class only as a caption gives an empty label")
        << rule << BQ + QStringLiteral("-TRVFoo-QPushButton-TRVQueryAddiCostForm")
        << QStringLiteral("%TRVQueryAddiCostForm") << BQ + QStringLiteral("-TRVFoo-QPushButton-TRVQueryAddiCostForm")
        << sourceLocation(QString());
    // A location that already starts with "%-" comes out unchanged, without a second "%", and the
    // confirm still copies its fields. rawLocation is the input as received, so it is the
    // generalised text too.
    QTest::newRow("rule: already generalised")
        << rule << QStringLiteral("%") + Button + QStringLiteral("-TRVEditSysAddiCostRuleForm-QPushButton-确定")
        << QStringLiteral("%") + Button + QStringLiteral("-TRVEditSysAddiCostRuleForm-QPushButton-确定")
        << QStringLiteral("%") + Button + QStringLiteral("-TRVEditSysAddiCostRuleForm-QPushButton-确定")
        << pick(KSys);

    // Location settings: one location per control, the opener in the label.
    const struct { const char *name; QString chain; const char *label; } openers[] = {
        {"global settings button", Button + Global + QStringLiteral("-QPushButton-..."), "具体项"},
        {"system rule from global", Button + Global + QStringLiteral("-PMXBaseMenu-QAction-编辑费用项-TRVEditSysAddiCostRuleForm-PMXButton-..."), "原有安装费用_右键_编辑费用项_具体项"},
        {"system rule from ribbon", Menu + QStringLiteral("-TRVEditSysAddiCostRuleForm-PMXButton-..."), "记取位置_编辑费用项_具体项"},
        {"new custom rule", Menu + Global + QStringLiteral("-PMXBaseMenu-QAction-增加费用项-TRVNewCustomAddiCostRuleForm-PMXButton-..."), "新增费用项_具体项"},
        {"custom rule from global", Button + Global + QStringLiteral("-PMXBaseMenu-QAction-编辑费用项-TRVEditCustomAddiCostRuleForm-PMXButton-..."), "新增安装费用_右键_编辑费用项_具体项"},
        {"scope rule", Button + Global + QStringLiteral("-PMXBaseMenu-QAction-修改规则-TRVEditCalcScopeAddiCostRuleForm-PMXButton-..."), "右键_修改规则_编辑计算规则_具体项"},
    };
    // The filter button copies filterText just as the confirm button does; the row for the cancel
    // button shows the contrast.
    const QString filter = QStringLiteral("-TRVAddiCostLocationSettingForm-PMXButton-过滤");
    const QString locationConfirm = QStringLiteral("-TRVAddiCostLocationSettingForm-QPushButton-确定");
    for (const auto &opener : openers) {
        // Two things are expected together: the field copied from the dialog and the label worked
        // out from the path. Editing a system rule has different labels from the global settings
        // and straight from the ribbon, so the whole chain matters and not just the last form.
        QTest::addRow("location label: %s", opener.name)
            << locationForm << BQ + opener.chain + locationConfirm
            << QStringLiteral("%TRVAddiCostLocationSettingForm-QPushButton-确定") << BQ + opener.chain + locationConfirm
            << with(pick({QStringLiteral("filterText")}), QStringLiteral("SourceLocation"), QString::fromUtf8(opener.label));
    }
    QTest::newRow("location: filter button, unknown opener")
        << locationForm << BQ + filter << QStringLiteral("%TRVAddiCostLocationSettingForm-PMXButton-过滤") << BQ + filter
        << with(pick({QStringLiteral("filterText")}), QStringLiteral("SourceLocation"), QString());
    // The label is set for any control of this dialog in these rows, even with an unknown opener,
    // but filterText is left out on cancel.
    QTest::newRow("location: other control copies nothing")
        << locationForm << BQ + QStringLiteral("-TRVAddiCostLocationSettingForm-QPushButton-取消")
        << QStringLiteral("%TRVAddiCostLocationSettingForm-QPushButton-取消")
        << BQ + QStringLiteral("-TRVAddiCostLocationSettingForm-QPushButton-取消") << sourceLocation(QString());
    // Without the dialog's class name the cut falls back to the first "-", giving "%-TRVOther-…"
    // with the "-" kept. No SourceLocation is added in that case.
    QTest::newRow("location: without the dialog only the frame path goes")
        << locationForm << BQ + QStringLiteral("-TRVOther-QPushButton-确定")
        << QStringLiteral("%-TRVOther-QPushButton-确定") << BQ + QStringLiteral("-TRVOther-QPushButton-确定")
        << QJsonObject();

    // Advanced options and the need-create question: both entries copy.
    const QString advanced = Global + QStringLiteral("-QToolButton-QAction-高级选项-TRVAddiCostAdvancedSettingForm-QPushButton-确定");
    // BorrowSignStyle is reported as a boolean, so these rows also check that a non-string value
    // is copied as it is.
    const QStringList advancedKeys = {QStringLiteral("BorrowSignStyle"), QStringLiteral("BQAddiCostStyle")};
    // An empty expected rawLocation means that this plugin does not set it, unlike the rule and
    // location plugins above.
    QTest::newRow("advanced: menu entry")
        << QStringLiteral("TRVAddiCostAdvancedSettingForm") << Measure + Menu + advanced
        << QStringLiteral("%") + Menu + advanced << QString() << pick(advancedKeys);
    QTest::newRow("advanced: button entry")
        << QStringLiteral("TRVAddiCostAdvancedSettingForm") << BQ + Button + advanced
        << QStringLiteral("%") + Button + advanced << QString() << pick(advancedKeys);
    // Cancel still has its location generalised; only the copying of fields depends on the confirm
    // button.
    QTest::newRow("advanced: cancel copies nothing")
        << QStringLiteral("TRVAddiCostAdvancedSettingForm")
        << BQ + Button + Global + QStringLiteral("-QToolButton-QAction-高级选项-TRVAddiCostAdvancedSettingForm-QPushButton-取消")
        << QStringLiteral("%") + Button + Global + QStringLiteral("-QToolButton-QAction-高级选项-TRVAddiCostAdvancedSettingForm-QPushButton-取消")
        << QString() << QJsonObject();

    // The path holds two confirms: the one in the global settings that raised the question, and
    // the one that answers it.
    const QString needCreate = Global + QStringLiteral("-QPushButton-确定-TRVQueryAddiCostNeedCreateBQItemForm-QPushButton-确定");
    for (const QString &entry : {Button, Menu}) {
        QTest::addRow("need create: %s", entry == Button ? "button entry" : "menu entry")
            << QStringLiteral("TRVQueryAddiCostNeedCreateBQItemForm") << BQ + entry + needCreate
            << QStringLiteral("%") + entry + needCreate << QString() << pick({QStringLiteral("Location")});
    }

    // Global settings and new custom rule only generalise.
    QTest::newRow("global settings: generalised, no data")
        << QStringLiteral("TRVAddiCostGlobalSettingForm") << Measure + Menu + Global + QStringLiteral("-QPushButton-确定")
        << QStringLiteral("%") + Menu + Global + QStringLiteral("-QPushButton-确定") << QString() << QJsonObject();
    // The same location appears above under the rule plugin, where it copies the KCustom fields
    // and sets rawLocation. Under this function name it does neither.
    QTest::newRow("new custom rule: generalised, no data")
        << QStringLiteral("TRVNewCustomAddiCostRuleForm")
        << BQ + Button + Global + QStringLiteral("-PMXBaseMenu-QAction-增加费用项-TRVNewCustomAddiCostRuleForm-QPushButton-确定")
        << QStringLiteral("%") + Button + Global + QStringLiteral("-PMXBaseMenu-QAction-增加费用项-TRVNewCustomAddiCostRuleForm-QPushButton-确定")
        << QString() << QJsonObject();
    // With no "-" there is no end of the frame path to find, so nothing is replaced and no "%" is
    // added.
    QTest::newRow("global settings: location without \"-\" unchanged")
        << QStringLiteral("TRVAddiCostGlobalSettingForm") << QStringLiteral("Job|BQGroupFrame")
        << QStringLiteral("Job|BQGroupFrame") << QString() << QJsonObject();
}

void TestAddiCostPlugins::dispatch()
{
    // QFETCH looks a column up by the variable's name, so these names and types must match the
    // columns declared in dispatch_data().
    QFETCH(QString, function);
    QFETCH(QString, location);
    QFETCH(QString, expectedLocation);
    QFETCH(QString, expectedRaw);
    QFETCH(QJsonObject, expectedData);

    verifyRecord(dispatched(function, location), expectedLocation, expectedRaw, expectedData);
}

// A field the host does not report must not stop the others from being copied. It arrives as an
// empty string under its key, and one error line names it.
void TestAddiCostPlugins::missingFunctionKey()
{
    QJsonObject data = functionData();
    data.remove(QStringLiteral("Location"));
    // Has to exist before the dispatch, since that is when the message is written.
    PluginMessageCapture errors;
    const TRVUserLogRecord record = dispatched(
        QStringLiteral("TRVAddiCostRuleFrame"), BQ + Button + QStringLiteral("-TRVEditSysAddiCostRuleForm-QPushButton-确定"), data);

    // pick() reads the complete data, so its "Location的值" is overwritten with an empty string to
    // describe the expected result.
    QCOMPARE(compact(record.data), compact(with(pick(KSys), QStringLiteral("Location"), QString())));
    // Compares the whole list, so a second message or a repeated one fails the test as well.
    QCOMPARE(errors.lines(), QStringList{QStringLiteral("TRVUserLogError:function 的 key 不匹配: Location")});
}

void TestAddiCostPlugins::confirmedDialogIsDelivered()
{
    // Already in generalised form, because it serves both as the key of the session's url table
    // and as the key for finding the delivered record.
    const QString url = QStringLiteral("%TRVAddiCostLocationSettingForm-QPushButton-确定");
    TestDialogSession session({{url, QStringLiteral("source=location dialog")}}, Measure,
                              QStringLiteral("TRVAddiCostLocationSettingForm"),
                              {{QStringLiteral("filterText"), QStringLiteral("给排水")}});
    // Stops here if the session did not start, before a form is shown and clicked in vain.
    QVERIFY(session.isReady());
    auto *form = new TRVAddiCostLocationSettingForm;
    session.showForm(form);

    // The click on the button is the only trigger; the test builds no record itself.
    QTest::mouseClick(form->button, Qt::LeftButton);

    // SourceLocation is compared below as a QJsonValue and not through toString(), which would
    // return an empty string for a missing key too and hide its absence.
    const QJsonObject record = session.delivered(url);
    QCOMPARE(record.value(QStringLiteral("filterText")).toString(), QStringLiteral("给排水"));
    // Opened straight from the module: no known opener.
    QCOMPARE(record.value(QStringLiteral("SourceLocation")), QJsonValue(QString()));
    // Comes from the "source=location dialog" text given for this url, not from the dialog or the
    // plugin, so it shows that both sets of fields end up in one record.
    QCOMPARE(record.value(QStringLiteral("source")).toString(), QStringLiteral("location dialog"));
}

// Provides the QApplication that the widgets in these tests need.
QTEST_MAIN(TestAddiCostPlugins)
#include "tst_plugins_addicost.moc"
