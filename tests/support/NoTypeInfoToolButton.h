#pragma once

#include <QToolButton>

// A tool button whose class is compiled without type information
// (-fno-rtti), as in plugins and some Qt builds: its virtual table has no
// type_info. No Q_OBJECT, so the table is emitted in that file alone.
class NoTypeInfoToolButton : public QToolButton
{
public:
    explicit NoTypeInfoToolButton(QWidget *parent = nullptr);
    ~NoTypeInfoToolButton() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
