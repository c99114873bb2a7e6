#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The project options form, shown in a decorated dialog.
class TRVProjectOptionForm : public QWidget
{
    Q_OBJECT
public:
    explicit TRVProjectOptionForm(QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }

signals:
    void confirmed();
    void cancelled();

private:
    QLineEdit *m_name;
};
