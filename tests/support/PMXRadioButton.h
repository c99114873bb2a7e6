#pragma once

#include <QRadioButton>

// The host's radio button class; locations name it "PMXRadioButton".
class PMXRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;
};
