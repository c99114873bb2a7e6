/*
 * Sends host action events to the widget itself: a begin event, then an end event whose type is
 * one higher.
 */
#include "TestReportingControls.h"

#include <QCoreApplication>
#include <QEvent>

void TestReportingWidget::sendAction(int beginType, const QString &caption, const QString &state)
{
    m_caption = caption;
    sendEvent(beginType);
    // Changed only now, so a handler of the begin event reads the old state.
    m_state = state;
    sendEvent(beginType + 1);
}

void TestReportingWidget::sendEvent(int type)
{
    QEvent event(static_cast<QEvent::Type>(type));
    QCoreApplication::sendEvent(this, &event);
}
