#pragma once

class QComboBox;
class QObject;

// A combo box's popup is a window of its own (a list view in a frame), a
// child of the combo box: what the user does in it is done to the combo box.
class TRVComboBoxPopup
{
public:
    // The combo box whose open popup holds obj, or null.
    static QComboBox *comboBoxOf(QObject *obj);
};
