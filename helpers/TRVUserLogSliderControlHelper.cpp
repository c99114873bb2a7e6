#include "TRVUserLogSliderControlHelper.h"

#include "TRVControlLocator.h"
#include "TRVValueInput.h"

#include <QEvent>
#include <QKeyEvent>
#include <QSlider>

TRVUserLogSliderControlHelper::TRVUserLogSliderControlHelper(TRVOperationChain *chain)
    : TRVUserLogBaseControlHelper(chain)
{
    takeApplicationEvents({});
    claimWatchedSignal(&QAbstractSlider::staticMetaObject, "valueChanged(int)");
}

bool TRVUserLogSliderControlHelper::isMatchWidget(QObject *obj)
{
    return qobject_cast<QSlider *>(obj) != nullptr;
}

void TRVUserLogSliderControlHelper::logAction(const TRVUserLogRecord &record)
{
    // The record arrives const, so the value goes into a copy. Its widget may already be null, in
    // which case no value is added.
    TRVUserLogRecord finished = record;
    if (auto *slider = qobject_cast<QSlider *>(finished.widget.data()))
        finished.data.insert(QStringLiteral("SliderValue"), slider->value());
    TRVUserLogBaseControlHelper::logAction(finished);
}

QString TRVUserLogSliderControlHelper::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(hint)
    auto *widget = qobject_cast<QWidget *>(control);
    if (widget && widget->parentWidget())
        return TRVControlLocator::labelFor(widget->parentWidget()->layout(), control);
    return QStringLiteral("Slider");
}

bool TRVUserLogSliderControlHelper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        m_triggerKind = QStringLiteral("MouseTrigger");
        break;
    case QEvent::KeyPress:
        // A slider moves on the key's press.
        if (!TRVValueInput::movesSlider(static_cast<QKeyEvent *>(event)))
            return false;
        m_triggerKind = QStringLiteral("KeyTrigger");
        break;
    default:
        return false;
    }
    setTrigger(watched, m_triggerKind);
    return false;
}
