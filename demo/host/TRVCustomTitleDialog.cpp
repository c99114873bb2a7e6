/*
 * Stacks a title bar above the content in a frameless dialog and makes the bar's close button
 * reject the dialog.
 */
#include "TRVCustomTitleDialog.h"

#include "TRVCustomTitleBar.h"

#include <QVBoxLayout>

TRVCustomTitleDialog::TRVCustomTitleDialog(const QString &title, QWidget *parent)
    : QDialog(parent), m_titleBar(new TRVCustomTitleBar(title, this))
{
    // The host draws its own title bar instead of the window system's.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_titleBar);
    connect(m_titleBar, &TRVCustomTitleBar::closeClicked, this, &QDialog::reject);
}

void TRVCustomTitleDialog::setContentForm(QWidget *form)
{
    form->setParent(this);
    // This is the box layout from the constructor, so the form lands below the title bar.
    layout()->addWidget(form);
}
