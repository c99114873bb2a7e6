#include "TRVUserLogYNVTableViewControlHepler.h"

#include "IPMXYNVTableViewControl.h"

#include <QEvent>
#include <QStringList>

namespace {

// +1 for a begin event type, -1 for its end event, 0 for any other event.
int hostEventKind(int type)
{
    // Begins 5541, 5543, ..., 5559 and 5573; each end is the next number.
    if (type >= 5541 && type <= 5560)
        return (type & 1) ? 1 : -1;
    if (type == 5573)
        return 1;
    if (type == 5574)
        return -1;
    return 0;
}

IPMXYNVTableViewControl *hostControl(QObject *obj)
{
    return dynamic_cast<IPMXYNVTableViewControl *>(obj);
}

} // namespace

TRVUserLogYNVTableViewControlHepler::TRVUserLogYNVTableViewControlHepler(TRVControlManager *manager)
    : TRVUserLogBaseControlHelper(manager)
{
}

bool TRVUserLogYNVTableViewControlHepler::isMatchWidget(QObject *obj)
{
    return hostControl(obj) != nullptr;
}

QString TRVUserLogYNVTableViewControlHepler::controlCaption(QObject *control, const QVariant &hint)
{
    Q_UNUSED(hint)
    IPMXYNVTableViewControl *host = hostControl(control);
    return host ? host->logCaption() : QString();
}

QString TRVUserLogYNVTableViewControlHepler::controlState(QObject *control)
{
    IPMXYNVTableViewControl *host = hostControl(control);
    return host ? host->logState() : QString();
}

bool TRVUserLogYNVTableViewControlHepler::eventFilter(QObject *watched, QEvent *event)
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

void TRVUserLogYNVTableViewControlHepler::logAction(const TRVUserLogRecord &record)
{
    TRVUserLogRecord finished = record;
    // A cell edit or check-cell toggle of the host grid class reports a
    // "-"-separated state whose second field is the edited column.
    auto *grid = dynamic_cast<IPMXYNVTableViewControl2 *>(finished.widget.data());
    if (grid
        && (finished.stepLocation.contains(QLatin1String("-ZXRYNVTableView-edit"))
            || finished.stepLocation.contains(QLatin1String("-ZXRYNVTableView-setBoolEditValue")))) {
        const QStringList fields =
            finished.data.value(QStringLiteral("fnControlState")).toString().split(QLatin1Char('-'));
        if (fields.size() > 2) {
            const int column = fields.at(1).toInt();
            finished.data.insert(QStringLiteral("fnColName"), grid->columnName(column));
        }
    }
    TRVUserLogBaseControlHelper::logAction(finished);
}
