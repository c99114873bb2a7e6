#pragma once

#include <QToolButton>

namespace Qtitan {

// A ribbon button: a tool button that shows its text under the icon.
class RibbonButton : public QToolButton
{
    Q_OBJECT
public:
    explicit RibbonButton(QWidget *parent = nullptr) : QToolButton(parent)
    {
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        setMinimumSize(72, 40);
    }
};

} // namespace Qtitan
