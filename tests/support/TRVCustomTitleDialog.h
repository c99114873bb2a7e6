#pragma once

#include <QDialog>
#include <QToolButton>
#include <QWidget>

// The title bar of the host's decorated windows; its close button carries the
// object name "m_pQueryClose" and has no text.
class TRVCustomTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit TRVCustomTitleBar(QWidget *parent = nullptr);

    QToolButton *closeButton() const { return m_close; }

private:
    QToolButton *m_close;
};

// A decorated dialog: a title bar above the form it decorates. The form is the
// last child widget, so the library names it as the container of controls in
// the title bar as well as of those in the form.
class TRVCustomTitleDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TRVCustomTitleDialog(QWidget *parent = nullptr);

    // Takes ownership of the form and lays it out below the title bar.
    void setForm(QWidget *form);

    TRVCustomTitleBar *titleBar() const { return m_titleBar; }
    QWidget *form() const { return m_form; }

private:
    TRVCustomTitleBar *m_titleBar;
    QWidget *m_form = nullptr;
};
