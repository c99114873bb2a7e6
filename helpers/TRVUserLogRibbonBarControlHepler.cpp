#include "TRVUserLogRibbonBarControlHepler.h"

#include "IPMXMainFormControl.h"

#include <QEvent>

namespace {

// +1 for a begin event type, -1 for its end event, 0 for any other event.
int hostEventKind(int type)
{
    if (type == 5571)
        return 1;
    if (type == 5572)
        return -1;
    return 0;
}

IPMXMainFormControl *hostControl(QObject *obj)
{
    return dynamic_cast<IPMXMainFormControl *>(obj);
}

} // namespace

TRVUserLogRibbonBarControlHepler::TRVUserLogRibbonBarControlHepler(TRVControlManager *manager)
    : TRVUserLogBaseControlHelper(manager)
{
}

bool TRVUserLogRibbonBarControlHepler::isMatchWidget(QObject *obj)
{
    return hostControl(obj) != nullptr;
}

QString TRVUserLogRibbonBarControlHepler::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(hint)
    IPMXMainFormControl *host = hostControl(control);
    return host ? host->logCaption() : QString();
}

QString TRVUserLogRibbonBarControlHepler::controlState(QObject *control)
{
    IPMXMainFormControl *host = hostControl(control);
    return host ? host->logState() : QString();
}

bool TRVUserLogRibbonBarControlHepler::eventFilter(QObject *watched, QEvent *event)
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
