#include "TRVUserLogYNVTableViewControlHepler.h"

#include "IPMXYNVTableViewControl.h"

#include <QStringList>

TRVUserLogYNVTableViewControlHepler::TRVUserLogYNVTableViewControlHepler(TRVOperationChain *chain)
    : TRVUserLogHostReportedControlHelper(chain, hostInterface<IPMXYNVTableViewControl>(),
                                          {5541, 5543, 5545, 5547, 5549, 5551, 5553, 5555,
                                           5557, 5559, 5573})
{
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
