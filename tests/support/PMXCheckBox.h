#pragma once

#include <QCheckBox>

// The host's check box class; locations name it "PMXCheckBox".
class PMXCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
};
