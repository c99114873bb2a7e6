#include "TRVResBatchConvForm.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

bool modified(const QDoubleSpinBox *factor)
{
    return !qFuzzyCompare(factor->value(), 1.0);
}

} // namespace

TRVResBatchConvForm::TRVResBatchConvForm(QWidget *parent)
    : QWidget(parent),
      m_replace(new QCheckBox(QStringLiteral("替换人材机"), this)),
      m_delete(new QCheckBox(QStringLiteral("删除人材机"), this)),
      m_ok(new QPushButton(QStringLiteral("确定"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_replace);
    layout->addWidget(m_delete);

    auto *factors = new QGridLayout;
    layout->addLayout(factors);
    auto addRow = [&](const QString &label, int row) {
        auto *spin = new QDoubleSpinBox(this);
        spin->setRange(0.0, 100.0);
        spin->setSingleStep(0.05);
        spin->setValue(1.0);
        factors->addWidget(new QLabel(label, this), row, 0);
        factors->addWidget(spin, row, 1);
        return spin;
    };
    m_labor = addRow(QStringLiteral("人工系数"), 0);
    m_material = addRow(QStringLiteral("材料系数"), 1);
    m_machine = addRow(QStringLiteral("机械系数"), 2);
    m_equipment = addRow(QStringLiteral("设备系数"), 3);
    m_primaryMaterial = addRow(QStringLiteral("主材系数"), 4);
    m_price = addRow(QStringLiteral("单价系数"), 5);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The conversion itself: the host prices every resource again before
        // the dialog closes. A pause of that order stands in for it, so that
        // the action's duration (and its box in a trace viewer) is a real one.
        QThread::msleep(120);
        emit confirmed();
    });
    connect(m_cancel, &QPushButton::clicked, this, &TRVResBatchConvForm::cancelled);
}

QJsonObject TRVResBatchConvForm::functionData()
{
    // The key names are the host's own, spelling included.
    return QJsonObject{
        {QStringLiteral("HasReplaceRes"), m_replace->isChecked()},
        {QStringLiteral("HasDeleteRes"), m_delete->isChecked()},
        {QStringLiteral("LaborFactoModfiedr"), modified(m_labor)},
        {QStringLiteral("MaterialFactorModfied"), modified(m_material)},
        {QStringLiteral("MachineFactorModfied"), modified(m_machine)},
        {QStringLiteral("EquipmentFactorModfied"), modified(m_equipment)},
        {QStringLiteral("PrimaryMaterialFactorModfied"), modified(m_primaryMaterial)},
        {QStringLiteral("PriceFactorModfied"), modified(m_price)},
    };
}
