#pragma once

#include <QToolButton>
#include <QWidget>

// Stand-ins for the ribbon component the host uses. Only their class names
// matter to the library: "Qtitan::RibbonBar" names the container of ribbon
// commands and "Qtitan::RibbonButton" the widget class of a ribbon button.
namespace Qtitan {

class RibbonBar : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonBar(QWidget *parent = nullptr) : QWidget(parent) {}
};

class RibbonButton : public QToolButton
{
    Q_OBJECT
public:
    explicit RibbonButton(QWidget *parent = nullptr) : QToolButton(parent) {}
};

} // namespace Qtitan
