#include "TRVUserLogQuickAccessBarControlHepler.h"

#include "ITRVProjectFormControl.h"

#include <QEvent>

namespace {

// +1 for a begin event type, -1 for its end event, 0 for any other event.
int hostEventKind(int type)
{
    // Begins 5567 and 5569; each end is the next number.
    if (type >= 5567 && type <= 5570)
        return (type & 1) ? 1 : -1;
    return 0;
}

ITRVProjectFormControl *hostControl(QObject *obj)
{
    return dynamic_cast<ITRVProjectFormControl *>(obj);
}

} // namespace

TRVUserLogQuickAccessBarControlHepler::TRVUserLogQuickAccessBarControlHepler(TRVControlManager *manager)
    : TRVUserLogBaseControlHelper(manager)
{
}

bool TRVUserLogQuickAccessBarControlHepler::isMatchWidget(QObject *obj)
{
    return hostControl(obj) != nullptr;
}

QString TRVUserLogQuickAccessBarControlHepler::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(hint)
    ITRVProjectFormControl *host = hostControl(control);
    return host ? host->logCaption() : QString();
}

QString TRVUserLogQuickAccessBarControlHepler::controlState(QObject *control)
{
    ITRVProjectFormControl *host = hostControl(control);
    return host ? host->logState() : QString();
}

bool TRVUserLogQuickAccessBarControlHepler::eventFilter(QObject *watched, QEvent *event)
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
