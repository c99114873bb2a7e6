#include "NoTypeInfoToolButton.h"

NoTypeInfoToolButton::NoTypeInfoToolButton(QWidget *parent)
    : QToolButton(parent)
{
}

NoTypeInfoToolButton::~NoTypeInfoToolButton() = default;

void NoTypeInfoToolButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
}
