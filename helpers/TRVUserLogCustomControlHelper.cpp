#include "TRVUserLogCustomControlHelper.h"

#include "IPMXCustomControl.h"

#include <QEvent>

namespace {

// +1 for a begin event type, -1 for its end event, 0 for any other event.
int hostEventKind(int type)
{
    if (type == 5539)
        return 1;
    if (type == 5540)
        return -1;
    return 0;
}

IPMXCustomControl *hostControl(QObject *obj)
{
    return dynamic_cast<IPMXCustomControl *>(obj);
}

} // namespace

TRVUserLogCustomControlHelper::TRVUserLogCustomControlHelper(TRVControlManager *manager)
    : TRVUserLogBaseControlHelper(manager)
{
}

bool TRVUserLogCustomControlHelper::isMatchWidget(QObject *obj)
{
    return hostControl(obj) != nullptr;
}

QString TRVUserLogCustomControlHelper::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(hint)
    IPMXCustomControl *host = hostControl(control);
    return host ? host->logCaption() : QString();
}

QString TRVUserLogCustomControlHelper::controlState(QObject *control)
{
    IPMXCustomControl *host = hostControl(control);
    return host ? host->logState() : QString();
}

bool TRVUserLogCustomControlHelper::eventFilter(QObject *watched, QEvent *event)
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
