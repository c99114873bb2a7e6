#include "TRVComboBoxPopup.h"

#include <QApplication>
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

QComboBox *TRVComboBoxPopup::comboBoxOfInput(QObject *obj)
{
    // An input reaches a popup only while one is open (Qt registers a popup
    // as open after its children's Show events, so comboBoxOf itself cannot
    // ask this).
    if (!QApplication::activePopupWidget())
        return nullptr;
    return comboBoxOf(obj);
}
