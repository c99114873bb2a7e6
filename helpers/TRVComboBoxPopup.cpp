/*
 * Goes from an object to its window and, if that is a popup, to the combo box that is its parent.
 */
#include "TRVComboBoxPopup.h"

#include <QComboBox>
#include <QWidget>

QComboBox *TRVComboBoxPopup::comboBoxOf(QObject *obj)
{
    if (!obj || !obj->isWidgetType())
        return nullptr;
    QWidget *window = static_cast<QWidget *>(obj)->window();
    if (!window || window->windowType() != Qt::Popup)
        return nullptr;
    return qobject_cast<QComboBox *>(window->parentWidget());
}
