/*
 * Builds a dialog with a title bar on top and places a given form below it; a click on the bar's
 * button rejects the dialog around it.
 */
#include "TRVCustomTitleDialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TRVCustomTitleBar::TRVCustomTitleBar(QWidget *parent)
    : QWidget(parent), m_close(new QToolButton(this))
{
    m_close->setObjectName(QStringLiteral("m_pQueryClose"));
    auto *layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_close);
    // Like the host's close button: it rejects the window it decorates.
    connect(m_close, &QToolButton::clicked, this, [this] {
        // Looked up at click time; in a window that is not a QDialog the click does nothing.
        if (auto *dialog = qobject_cast<QDialog *>(window()))
            dialog->reject();
    });
}

TRVCustomTitleDialog::TRVCustomTitleDialog(QWidget *parent)
    : QDialog(parent), m_titleBar(new TRVCustomTitleBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_titleBar);
    resize(320, 200);
}

void TRVCustomTitleDialog::setForm(QWidget *form)
{
    // Reparenting puts the form behind the title bar in the child list. A second call would add
    // another form and leave the first in place.
    form->setParent(this);
    layout()->addWidget(form);
    m_form = form;
}
