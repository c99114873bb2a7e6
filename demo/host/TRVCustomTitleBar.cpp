/*
 * Lays out a caption and a close button and passes the button's click on as closeClicked, leaving
 * the owner to decide what closing means.
 */
#include "TRVCustomTitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TRVCustomTitleBar::TRVCustomTitleBar(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(new QLabel(title, this)), m_closeButton(new QToolButton(this))
{
    m_closeButton->setObjectName(QStringLiteral("m_pQueryClose"));
    m_closeButton->setText(QStringLiteral("×"));
    m_closeButton->setAutoRaise(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 2, 2);
    layout->addWidget(m_title);
    // Takes the spare width, which keeps the button at the right edge.
    layout->addStretch();
    layout->addWidget(m_closeButton);

    connect(m_closeButton, &QToolButton::clicked, this, &TRVCustomTitleBar::closeClicked);
}
