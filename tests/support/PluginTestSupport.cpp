/*
 * Builds records, runs them through the plugin registry singleton and compares the outcome with
 * expected values. For data-driven tests, a function that adds columns is paired with one that
 * fetches the current row by the same column names and types, so the two must change together. The
 * dispatch check creates its own function window, dispatches with error capture on, then compares
 * errors, locations and data.
 */
#include "PluginTestSupport.h"

#include "PluginMessageCapture.h"
#include "TRVBaseFunctionDataPlugin.h"
#include "TestFunctionWindow.h"

#include <QJsonDocument>

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject pickKeys(const QJsonObject &source, const QStringList &keys, QJsonObject base)
{
    // A missing key reads as Undefined, and inserting Undefined removes the key: with base {a:1}
    // and a source without a, the result has no a.
    for (const QString &key : keys)
        base.insert(key, source.value(key));
    return base;
}

QJsonObject pickKeysOrEmpty(const QJsonObject &source, const QStringList &keys)
{
    QJsonObject picked;
    // The contains test separates absent from null: a key that holds null keeps null, and only an
    // absent one becomes an empty string.
    for (const QString &key : keys)
        picked.insert(key, source.contains(key) ? source.value(key) : QJsonValue(QString()));
    return picked;
}

QJsonObject merged(QJsonObject base, const QJsonObject &extra)
{
    // On a shared key the value from extra replaces the one in base.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    object.insert(key, value);
    return object;
}

TRVUserLogRecord pluginRecord(const QString &location, const QJsonObject &data, QObject *widget)
{
    TRVUserLogRecord record;
    record.location = location;
    record.rawLocation = location;
    record.data = data;
    record.widget = widget;
    return record;
}

TRVUserLogRecord dispatched(TRVUserLogRecord record, ITRVUserLogFunction *function, QStringList *errorLines)
{
    // Without errorLines no message handler is installed, so log output takes its usual route.
    if (!errorLines) {
        TRVFunctionDataPluginRegistry::instance().dispatch(function, record);
        return record;
    }
    // The capture replaces the process-wide message handler until this function returns. It cannot
    // be nested, so a caller must not hold another capture while asking for error lines.
    PluginMessageCapture errors;
    TRVFunctionDataPluginRegistry::instance().dispatch(function, record);
    *errorLines = errors.lines();
    return record;
}

QStringList errorLinesOf(const QString &line)
{
    return line.isEmpty() ? QStringList() : QStringList{line};
}

QJsonObject loggedData(ITRVUserLogFunction *function, const QString &location, QJsonObject json)
{
    TRVFunctionDataPluginRegistry::instance().dispatchLogData(function, location, json);
    return json;
}

void verifyRecord(const TRVUserLogRecord &record, const QString &expectedLocation,
                  const QString &expectedRawLocation, const QJsonObject &expectedData)
{
    // A failed QCOMPARE returns from this function only; the caller carries on unless it checks
    // for the failure itself.
    QCOMPARE(record.location, expectedLocation);
    QCOMPARE(record.rawLocation, expectedRawLocation);
    QCOMPARE(compact(record.data), compact(expectedData));
}

void verifySameValues(const QJsonObject &record, const QJsonObject &source, const QStringList &keys)
{
    for (const QString &key : keys)
        QCOMPARE(record.value(key), source.value(key));
}

void addDispatchColumns()
{
    QTest::addColumn<QString>("functionName");
    QTest::addColumn<QJsonObject>("functionData");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedLocation");
    QTest::addColumn<QJsonObject>("expectedData");
    QTest::addColumn<QStringList>("expectedErrors");
}

void verifyDispatchRow(const QJsonObject &data)
{
    QFETCH(QString, functionName);
    QFETCH(QJsonObject, functionData);
    QFETCH(QString, location);
    QFETCH(QString, expectedLocation);
    QFETCH(QJsonObject, expectedData);
    QFETCH(QStringList, expectedErrors);

    TestFunctionWindow function(functionName, functionData);
    QStringList errors;
    const TRVUserLogRecord record = dispatched(pluginRecord(location, data), &function, &errors);

    // Errors come first, so an unexpected error line is reported before any difference in the
    // record. The raw location is expected to stay equal to the input even where the location is
    // rewritten.
    QCOMPARE(errors, expectedErrors);
    verifyRecord(record, expectedLocation, location, expectedData);
}

void addRegistryColumns()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("rightClass");
}

void verifyRegistryRow()
{
    QFETCH(int, row);
    QFETCH(QString, key);
    QFETCH(bool, rightClass);
    // Rows count from 1 and the key list from 0, so row 1 reads index 0. Past the end, value gives
    // an empty key, which fails the comparison instead of reading out of range.
    QCOMPARE(TRVFunctionDataPluginRegistry::instance().keys().value(row - 1), key);
    QVERIFY(rightClass);
}

void addTableSizeColumns()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("logKeys");
    QTest::addColumn<int>("aliases");
    QTest::addColumn<int>("functionKeys");
}

void verifyTableSizes()
{
    QFETCH(QString, key);
    QFETCH(int, logKeys);
    QFETCH(int, aliases);
    QFETCH(int, functionKeys);
    TRVBaseFunctionDataPlugin *plugin = TRVFunctionDataPluginRegistry::instance().plugin(key);
    // Ends the check when no plugin is found under the key, before the pointer is used below.
    QVERIFY(plugin);
    QCOMPARE(plugin->logKeyTable().size(), logKeys);
    QCOMPARE(plugin->aliasTable().size(), aliases);
    QCOMPARE(plugin->functionKeyTable().size(), functionKeys);
}
