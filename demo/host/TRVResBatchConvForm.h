#pragma once

#include "ITRVUserLogFunction.h"

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;

// The batch conversion form of the resource summary. It is a function window:
// the library asks it for its name and its state when it logs the dialog's
// actions.
class TRVResBatchConvForm : public QWidget, public ITRVUserLogFunction
{
    Q_OBJECT
public:
    explicit TRVResBatchConvForm(QWidget *parent = nullptr);

    QJsonObject functionData() override;
    QString functionName() override { return QStringLiteral("TRVResBatchConvForm"); }

    QCheckBox *replaceBox() const { return m_replace; }
    QPushButton *okButton() const { return m_ok; }

signals:
    void confirmed();
    void cancelled();

private:

    QCheckBox *m_replace;
    QCheckBox *m_delete;
    QDoubleSpinBox *m_labor = nullptr;
    QDoubleSpinBox *m_material = nullptr;
    QDoubleSpinBox *m_machine = nullptr;
    QDoubleSpinBox *m_equipment = nullptr;
    QDoubleSpinBox *m_primaryMaterial = nullptr;
    QDoubleSpinBox *m_price = nullptr;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
