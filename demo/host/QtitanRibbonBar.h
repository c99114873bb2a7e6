#pragma once

#include <QHBoxLayout>
#include <QWidget>

// The host's ribbon bar comes from an outside component library; the capture
// engine knows it only by its class name, so the demo's stand-in carries the
// same namespace and name.
namespace Qtitan {

class RibbonBar : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonBar(QWidget *parent = nullptr) : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addStretch();
    }

    // Ribbon buttons line up from the left.
    void addButton(QWidget *button)
    {
        auto *row = static_cast<QHBoxLayout *>(layout());
        row->insertWidget(row->count() - 1, button);
    }
};

} // namespace Qtitan
