/*
 * Plays a host action as two synchronous events, the end type being the begin type plus one.
 */
#include "TestGrid.h"

#include <QCoreApplication>

void TestGrid::sendAction(int beginType, const QString &caption, const QString &state)
{
    m_caption = caption;
    QEvent begin(static_cast<QEvent::Type>(beginType));
    QCoreApplication::sendEvent(this, &begin);
    // Set between the events, so a handler of the begin event still reads the former state.
    m_state = state;
    QEvent end(static_cast<QEvent::Type>(beginType + 1));
    QCoreApplication::sendEvent(this, &end);
}
