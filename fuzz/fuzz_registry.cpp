// The registry dispatch: one record through every registered function name
// (and once without a function). Lines of the input: the location, the
// value of "fnControlState" (any JSON value), the function data (a JSON
// object), the grid's column captions (";"-separated), its cells (rows
// separated by ";", cells by ","), and the log JSON of the delivery step.

#include "FuzzSupport.h"
#include "TRVFunctionDataPluginRegistry.h"
#include "TRVUserLogRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Environment::instance();
    TRVFunctionDataPluginRegistry &registry = TRVFunctionDataPluginRegistry::instance();
    static const QStringList keys = registry.keys();
    const fuzz::Fields fields(data, size);
    const QString location = fields.text(0);

    fuzz::Grid grid;
    grid.columns = fields.text(3).split(QLatin1Char(';'));
    for (const QString &row : fields.text(4).split(QLatin1Char(';')).mid(0, 64))
        grid.cells.append(row.split(QLatin1Char(',')).mid(0, 64));
    grid.state = fields.text(1);

    fuzz::FunctionObject function;
    function.data = fields.object(2);
    const QJsonObject logData = fields.object(5);

    const auto runOnce = [&](ITRVUserLogFunction *current, bool withGrid) {
        TRVUserLogRecord record;
        record.widget = withGrid ? &grid : nullptr;
        record.location = location;
        record.rawLocation = location;
        record.stepLocation = location;
        record.data.insert(QStringLiteral("fnControlState"), fields.value(1));
        record.data.insert(QStringLiteral("fnTrigger"), QStringLiteral("MouseTrigger"));
        registry.dispatch(current, record);
        QJsonObject json = logData;
        registry.dispatchLogData(current, record.location, json);
        registry.dispatchLogData(current, location, json);
    };

    runOnce(nullptr, true);
    for (const QString &key : keys) {
        function.name = key;
        runOnce(&function, true);
    }
    // A function name the registry does not know, and a record whose control is gone.
    function.name = fields.text(6);
    runOnce(&function, false);
    return 0;
}
