#include "TRVUserLogSliderControlHelper.h"

#include "TRVControlLocator.h"

#include <QEvent>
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
    if (event->type() == QEvent::MouseButtonPress) {
        m_triggerKind = QStringLiteral("MouseTrigger");
        setTrigger(watched, m_triggerKind);
    }
    return false;
}
