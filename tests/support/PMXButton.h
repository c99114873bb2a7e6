#pragma once

#include <QPushButton>

// The host's push button class; locations name it "PMXButton".
class PMXButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};
