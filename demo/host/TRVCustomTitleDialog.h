#pragma once

#include <QDialog>

class TRVCustomTitleBar;

// The host's decorated dialog: its own title bar above one content form. The
// form is added last, so it is the dialog's last direct child widget; the
// capture engine names a control in the title bar after that form.
class TRVCustomTitleDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TRVCustomTitleDialog(const QString &title, QWidget *parent = nullptr);

    // Takes ownership of the form.
    void setContentForm(QWidget *form);
    TRVCustomTitleBar *titleBar() const { return m_titleBar; }

private:
    TRVCustomTitleBar *m_titleBar;
};
