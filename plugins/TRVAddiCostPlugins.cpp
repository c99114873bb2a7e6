#include "TRVAddiCostPlugins.h"

#include <QVector>

namespace {

// The two ribbon entries into the feature. Every confirm pattern below is
// written for the ribbon button and registered for the menu item as well.
const QString &ribbonButtonEntry()
{
    static const QString entry = QStringLiteral("Qtitan::RibbonButton-QAction-安装费用");
    return entry;
}

const QString &ribbonMenuEntry()
{
    static const QString entry = QStringLiteral("PMXBaseMenu-QAction-记取安装费用");
    return entry;
}

// The dialog fields the host reports for each kind of rule editor.
const QStringList &systemRuleKeys()
{
    static const QStringList keys = {
        QStringLiteral("LblDescription"), QStringLiteral("Location"), QStringLiteral("SpecificItem"),
    };
    return keys;
}

const QStringList &customRuleKeys()
{
    static const QStringList keys = {
        QStringLiteral("LblDescription"),         QStringLiteral("LblCode"),
        QStringLiteral("Location"),               QStringLiteral("SpecificItem"),
        QStringLiteral("CalcScope"),              QStringLiteral("ApportionStyle"),
        QStringLiteral("LblCalcBaseAmount"),      QStringLiteral("LblRatio"),
        QStringLiteral("DspbLaborPercent"),       QStringLiteral("DspbMaterialPercent"),
        QStringLiteral("DspbMachinePercent"),     QStringLiteral("DspbNonLaborPercent"),
        QStringLiteral("DspbNonMaterialPercent"), QStringLiteral("DspbNonMachinePercent"),
    };
    return keys;
}

const QStringList &scopeRuleKeys()
{
    static const QStringList keys = {
        QStringLiteral("SpecificItem"),          QStringLiteral("CalcScope"),
        QStringLiteral("ApportionStyle"),        QStringLiteral("LblCalcBaseAmount"),
        QStringLiteral("LblRatio"),              QStringLiteral("DspbLaborPercent"),
        QStringLiteral("DspbMaterialPercent"),   QStringLiteral("DspbMachinePercent"),
        QStringLiteral("DspbNonLaborPercent"),   QStringLiteral("DspbNonMaterialPercent"),
        QStringLiteral("DspbNonMachinePercent"),
    };
    return keys;
}

const QStringList &newScopeRuleKeys()
{
    static const QStringList keys = {
        QStringLiteral("LedtCalcScope"), QStringLiteral("LedtRuleDescription"),
    };
    return keys;
}

// A pattern written for the ribbon button, and the same for the menu item.
QStringList bothEntries(const QString &buttonPattern)
{
    return {buttonPattern, QString(buttonPattern).replace(ribbonButtonEntry(), ribbonMenuEntry())};
}

struct MarkerLabel
{
    QString marker;
    QString label;
};

// Which dialog opened a shared dialog, read from the chain before it was
// generalised. Rows are tested in order; the first contained marker wins.
struct SourceLabelTable
{
    QString dialogClass;
    QVector<MarkerLabel> rows;
};

const SourceLabelTable &scopeLabels()
{
    static const SourceLabelTable table = {
        QStringLiteral("TRVAddiCostCalcScopeSettingForm"),
        {
            {QStringLiteral("-修改规则-TRVEditCalcScopeAddiCostRuleForm-PMXButton-...-TRVAddiCostCalcScopeSettingForm-"),
             QStringLiteral("右键_修改规则_计算范围")},
            {QStringLiteral("-增加费用项-TRVNewCustomAddiCostRuleForm-PMXButton-...-TRVAddiCostCalcScopeSettingForm-"),
             QStringLiteral("新增费用项_计算范围")},
            {QStringLiteral("-编辑费用项-TRVEditCustomAddiCostRuleForm-PMXButton-...-TRVAddiCostCalcScopeSettingForm-"),
             QStringLiteral("新增安装费用_右键_编辑费用项_计算范围")},
            {QStringLiteral("-新增章计算范围-TRVNewCalcScopeAddiCostRuleForm-PMXButton-...-TRVAddiCostCalcScopeSettingForm-"),
             QStringLiteral("右键_新增章计算范围_计算范围")},
            {QStringLiteral("安装费用-TRVAddiCostGlobalSettingForm-QPushButton-...-TRVAddiCostCalcScopeSettingForm-"),
             QStringLiteral("界面列章节")},
            {QStringLiteral("安装费用-TRVAddiCostCalcScopeSettingForm-"),
             QStringLiteral("界面列章节")},
        },
    };
    return table;
}

const SourceLabelTable &queryLabels()
{
    static const SourceLabelTable table = {
        QStringLiteral("TRVQueryAddiCostForm"),
        {
            {QStringLiteral("-查询计算规则-TRVQueryAddiCostForm-"),
             QStringLiteral("查询计算规则")},
            {QStringLiteral("-新增章计算范围-TRVNewCalcScopeAddiCostRuleForm-PMXButton-...-TRVQueryAddiCostForm-"),
             QStringLiteral("右键_新增章计算范围_规则说明")},
            {QStringLiteral("安装费用-TRVQueryAddiCostForm-"),
             QStringLiteral("规则说明（可下拉选择）_更多")},
            {QStringLiteral("-批量设置子目安装费用-TRVAddiCostExceptionalRuleSettingForm-PMXButton-...-TRVQueryAddiCostForm-"),
             QStringLiteral("批量设置子目安装费用_计算规则")},
            {QStringLiteral("Master-TRVQueryAddiCostForm-"),
             QStringLiteral("属性窗口_安装费用_规则说明（可下拉选择）_更多")},
        },
    };
    return table;
}

// The second row contains the third: it must be tested first.
const SourceLabelTable &locationLabels()
{
    static const SourceLabelTable table = {
        QStringLiteral("TRVAddiCostLocationSettingForm"),
        {
            {QStringLiteral("安装费用-TRVAddiCostGlobalSettingForm-QPushButton-...-TRVAddiCostLocationSettingForm-"),
             QStringLiteral("具体项")},
            {QStringLiteral("安装费用-TRVAddiCostGlobalSettingForm-PMXBaseMenu-QAction-编辑费用项-TRVEditSysAddiCostRuleForm-PMXButton-...-TRVAddiCostLocationSettingForm-"),
             QStringLiteral("原有安装费用_右键_编辑费用项_具体项")},
            {QStringLiteral("-TRVEditSysAddiCostRuleForm-PMXButton-...-TRVAddiCostLocationSettingForm-"),
             QStringLiteral("记取位置_编辑费用项_具体项")},
            {QStringLiteral("安装费用-TRVAddiCostGlobalSettingForm-PMXBaseMenu-QAction-增加费用项-TRVNewCustomAddiCostRuleForm-PMXButton-...-TRVAddiCostLocationSettingForm-"),
             QStringLiteral("新增费用项_具体项")},
            {QStringLiteral("安装费用-TRVAddiCostGlobalSettingForm-PMXBaseMenu-QAction-编辑费用项-TRVEditCustomAddiCostRuleForm-PMXButton-...-TRVAddiCostLocationSettingForm-"),
             QStringLiteral("新增安装费用_右键_编辑费用项_具体项")},
            {QStringLiteral("安装费用-TRVAddiCostGlobalSettingForm-PMXBaseMenu-QAction-修改规则-TRVEditCalcScopeAddiCostRuleForm-PMXButton-...-TRVAddiCostLocationSettingForm-"),
             QStringLiteral("右键_修改规则_编辑计算规则_具体项")},
        },
    };
    return table;
}

// Writes "SourceLocation" when the raw chain went through the table's
// dialog: the label of the first marker it contains, or "" for none.
void writeSourceLabel(const SourceLabelTable &table, TRVUserLogRecord &record)
{
    if (!record.rawLocation.contains(table.dialogClass))
        return;
    QString label;
    for (const MarkerLabel &row : table.rows) {
        if (record.rawLocation.contains(row.marker)) {
            label = row.label;
            break;
        }
    }
    record.data.insert(QStringLiteral("SourceLocation"), label);
}

// Radio buttons of the rule editors whose captions all mean the same choice.
const QStringList &locationRadioMarkers()
{
    static const QStringList markers = {
        QStringLiteral("-PMXRadioButton-对应清单"),
        QStringLiteral("-PMXRadioButton-指定清单"),
        QStringLiteral("-PMXRadioButton-指定措施"),
    };
    return markers;
}

void replaceLastField(QString &location, const QString &field)
{
    const int dash = location.lastIndexOf(QLatin1Char('-'));
    location = location.left(dash + 1) + field;
}

} // namespace

void TRVAddiCostGlobalSettingFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    generaliseLocation(record, QStringLiteral("-"));
}

TRVAddiCostAdvancedSettingFunctionPlguin::TRVAddiCostAdvancedSettingFunctionPlguin()
{
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-安装费用-TRVAddiCostGlobalSettingForm-QToolButton-QAction-高级选项-TRVAddiCostAdvancedSettingForm-QPushButton-确定"),
         {QStringLiteral("BorrowSignStyle"), QStringLiteral("BQAddiCostStyle")}},
    };
    for (const PatternKeys &row : rows)
        for (const QString &pattern : bothEntries(row.pattern))
            appendFunctionKeys(pattern, row.keys);
}

void TRVAddiCostAdvancedSettingFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    generaliseLocation(record, QStringLiteral("-"));
}

TRVAddiCostRuleFunctionPlguin::TRVAddiCostRuleFunctionPlguin()
{
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-安装费用-TRVEditSysAddiCostRuleForm-QPushButton-确定"),
         systemRuleKeys()},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-安装费用-TRVAddiCostGlobalSettingForm-PMXBaseMenu-QAction-编辑费用项-TRVEditSysAddiCostRuleForm-QPushButton-确定"),
         systemRuleKeys()},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-安装费用-TRVAddiCostGlobalSettingForm-PMXBaseMenu-QAction-增加费用项-TRVNewCustomAddiCostRuleForm-QPushButton-确定"),
         customRuleKeys()},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-安装费用-TRVEditCustomAddiCostRuleForm-QPushButton-确定"),
         customRuleKeys()},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-安装费用-TRVAddiCostGlobalSettingForm-PMXBaseMenu-QAction-编辑费用项-TRVEditCustomAddiCostRuleForm-QPushButton-确定"),
         customRuleKeys()},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-安装费用-TRVAddiCostGlobalSettingForm-PMXBaseMenu-QAction-修改规则-TRVEditCalcScopeAddiCostRuleForm-QPushButton-确定"),
         scopeRuleKeys()},
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-安装费用-TRVAddiCostGlobalSettingForm-PMXBaseMenu-QAction-新增章计算范围-TRVNewCalcScopeAddiCostRuleForm-QPushButton-确定"),
         newScopeRuleKeys()},
    };
    for (const PatternKeys &row : rows)
        for (const QString &pattern : bothEntries(row.pattern))
            appendFunctionKeys(pattern, row.keys);
}

void TRVAddiCostRuleFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    // The labels are read from the chain as it was before generalising.
    record.rawLocation = record.location;
    // A shared dialog keeps only its own steps, whichever dialog opened it.
    generaliseLocation(record, QStringLiteral("TRVAddiCostCalcScopeSettingForm"));
    generaliseLocation(record, QStringLiteral("TRVQueryAddiCostForm"));
    generaliseLocation(record, QStringLiteral("-"));

    for (const QString &marker : locationRadioMarkers()) {
        if (record.location.contains(marker)) {
            replaceLastField(record.location, QStringLiteral("记取位置"));
            break;
        }
    }
}

void TRVAddiCostRuleFunctionPlguin::collectFunctionData(ITRVUserLogFunction *function,
                                                        TRVUserLogRecord &record)
{
    // The query label runs second so it wins when both dialogs are in the chain.
    writeSourceLabel(scopeLabels(), record);
    writeSourceLabel(queryLabels(), record);
    TRVBaseFunctionDataPlugin::collectFunctionData(function, record);
}

TRVAddiCostLocationSettingFunctionPlguin::TRVAddiCostLocationSettingFunctionPlguin()
{
    // The location settings are generalised at their own class, so one
    // pattern per control covers every entry.
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%TRVAddiCostLocationSettingForm-PMXButton-过滤"), {QStringLiteral("filterText")}},
        {QStringLiteral("%TRVAddiCostLocationSettingForm-QPushButton-确定"), {QStringLiteral("filterText")}},
    };
    appendFunctionKeys(rows);
}

void TRVAddiCostLocationSettingFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    record.rawLocation = record.location;
    generaliseLocation(record, QStringLiteral("TRVAddiCostLocationSettingForm"));
    generaliseLocation(record, QStringLiteral("-"));
}

void TRVAddiCostLocationSettingFunctionPlguin::collectFunctionData(ITRVUserLogFunction *function,
                                                                   TRVUserLogRecord &record)
{
    writeSourceLabel(locationLabels(), record);
    TRVBaseFunctionDataPlugin::collectFunctionData(function, record);
}

void TRVNewCustomAddiCostRuleFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    generaliseLocation(record, QStringLiteral("-"));
}

TRVQueryAddiCostNeedCreateBQItemFunctionPlguin::TRVQueryAddiCostNeedCreateBQItemFunctionPlguin()
{
    const QVector<PatternKeys> rows = {
        {QStringLiteral("%-Qtitan::RibbonBar-Qtitan::RibbonButton-QAction-安装费用-TRVAddiCostGlobalSettingForm-QPushButton-确定-TRVQueryAddiCostNeedCreateBQItemForm-QPushButton-确定"),
         {QStringLiteral("Location")}},
    };
    for (const PatternKeys &row : rows)
        for (const QString &pattern : bothEntries(row.pattern))
            appendFunctionKeys(pattern, row.keys);
}

void TRVQueryAddiCostNeedCreateBQItemFunctionPlguin::adjustLocation(TRVUserLogRecord &record)
{
    generaliseLocation(record, QStringLiteral("-"));
}
