/*
 * Lays out a project name, an auto-save box and two buttons, and reports the buttons as confirmed
 * and cancelled, leaving the surrounding dialog to close itself.
 */
#include "TRVProjectOptionForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRVProjectOptionForm::TRVProjectOptionForm(QWidget *parent)
    : QWidget(parent), m_name(new QLineEdit(QStringLiteral("演示工程-教学楼"), this))
{
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("工程名称"), this));
    nameRow->addWidget(m_name);
    layout->addLayout(nameRow);
    layout->addWidget(new QCheckBox(QStringLiteral("自动保存"), this));

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    auto *buttons = new QHBoxLayout;
    // Comes before the buttons, so they sit at the right.
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Signals are chained directly; the form keeps its state and stays open by itself.
    connect(ok, &QPushButton::clicked, this, &TRVProjectOptionForm::confirmed);
    connect(cancel, &QPushButton::clicked, this, &TRVProjectOptionForm::cancelled);
}
