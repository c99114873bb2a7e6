#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The title bar the host draws on its decorated dialogs: a caption and a close
// button named "m_pQueryClose".
class TRVCustomTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit TRVCustomTitleBar(const QString &title, QWidget *parent = nullptr);

    QToolButton *closeButton() const { return m_closeButton; }

signals:
    void closeClicked();

private:
    QLabel *m_title;
    QToolButton *m_closeButton;
};
