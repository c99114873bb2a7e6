#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

// The host's batch conversion form, shown inside a decorated dialog. Its
// 确定 button accepts the dialog while the click is being handled, as the
// host's forms do.
class TRVResBatchConvForm : public QWidget
{
    Q_OBJECT
public:
    explicit TRVResBatchConvForm(QWidget *parent = nullptr)
        : QWidget(parent), m_ok(new QPushButton(QStringLiteral("确定"), this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(m_ok);
        connect(m_ok, &QPushButton::clicked, this, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(window()))
                dialog->accept();
        });
    }

    QPushButton *okButton() const { return m_ok; }

private:
    QPushButton *m_ok;
};
