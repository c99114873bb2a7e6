#include "TRVUserLogHostReportedControlHelper.h"

#include "TRVUserLogLogging.h"

#include <QEvent>

TRVUserLogHostReportedControlHelper::TRVUserLogHostReportedControlHelper(
    TRVOperationChain *chain, const HostInterface &host, std::initializer_list<int> beginTypes)
    : TRVUserLogBaseControlHelper(chain)
    , m_host(host)
{
    // Its controls report through their own events, seen by eventFilter.
    takeApplicationEvents({});
    for (int type : beginTypes) {
        const int slot = type - FirstHostEventType;
        if (slot < 0 || slot + 1 >= static_cast<int>(HostEventTypeCount)) {
            TRVUserLogLogging::error(QStringLiteral("host event type %1 out of range").arg(type));
            continue;
        }
        m_beginTypes.set(static_cast<std::size_t>(slot));
        m_endTypes.set(static_cast<std::size_t>(slot + 1));
    }
}

bool TRVUserLogHostReportedControlHelper::isMatchWidget(QObject *obj)
{
    return m_host.implementedBy(obj);
}

QString TRVUserLogHostReportedControlHelper::controlCaption(QObject *control, const QVariant &)
{
    return m_host.caption(control);
}

QString TRVUserLogHostReportedControlHelper::controlState(QObject *control)
{
    return m_host.state(control);
}

bool TRVUserLogHostReportedControlHelper::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of a watched control passes here: one range test first.
    const int slot = static_cast<int>(event->type()) - FirstHostEventType;
    if (slot < 0 || slot >= static_cast<int>(HostEventTypeCount))
        return false;
    // Begin is tested first, so a type marked as both counts as a begin.
    if (m_beginTypes.test(static_cast<std::size_t>(slot)))
        beginHostAction(watched);
    else if (m_endTypes.test(static_cast<std::size_t>(slot)))
        endHostAction(watched);
    return false;
}
