#include "TRVUserLogYNVTreeViewControlHepler.h"

#include "IPMXYNVTreeViewControl.h"

#include <QEvent>

namespace {

// +1 for a begin event type, -1 for its end event, 0 for any other event.
int hostEventKind(int type)
{
    switch (type) {
    case 5547:
    case 5563:
        return 1;
    case 5548:
    case 5564:
        return -1;
    default:
        return 0;
    }
}

IPMXYNVTreeViewControl *hostControl(QObject *obj)
{
    return dynamic_cast<IPMXYNVTreeViewControl *>(obj);
}

} // namespace

TRVUserLogYNVTreeViewControlHepler::TRVUserLogYNVTreeViewControlHepler(TRVControlManager *manager)
    : TRVUserLogBaseControlHelper(manager)
{
}

bool TRVUserLogYNVTreeViewControlHepler::isMatchWidget(QObject *obj)
{
    return hostControl(obj) != nullptr;
}

QString TRVUserLogYNVTreeViewControlHepler::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(hint)
    IPMXYNVTreeViewControl *host = hostControl(control);
    return host ? host->logCaption() : QString();
}

QString TRVUserLogYNVTreeViewControlHepler::controlState(QObject *control)
{
    IPMXYNVTreeViewControl *host = hostControl(control);
    return host ? host->logState() : QString();
}

bool TRVUserLogYNVTreeViewControlHepler::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the watched control passes here: one range test first.
    switch (hostEventKind(event->type())) {
    case 1:
        beginHostAction(watched);
        break;
    case -1:
        endHostAction(watched);
        break;
    default:
        break;
    }
    return false;
}
