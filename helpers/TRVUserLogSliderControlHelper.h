#pragma once

#include "TRVUserLogBaseControlHelper.h"

// Sliders: a value change after a mouse press on the slider.
class TRVUserLogSliderControlHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    explicit TRVUserLogSliderControlHelper(TRVOperationChain *chain);

    bool isMatchWidget(QObject *obj) override;
    // Adds the slider's value as "SliderValue".
    void logAction(const TRVUserLogRecord &record) override;
    // The label laid out before the slider; "Slider" when it has no parent
    // widget.
    QString controlCaption(QObject *control, const QVariant &hint) override;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
