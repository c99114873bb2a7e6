#pragma once

#include "TRVFunctionDataPluginRegistry.h"
#include "TRVUserLogRecord.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QJsonValue>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <QtTest>

class ITRVUserLogFunction;
class QObject;

// The harness the plugin suites share: records as the control manager hands
// them to the registry, dispatches through the registry, and the checks of
// what a dispatch or a delivery left behind. The verify functions use
// QCOMPARE, so a failure ends the helper and marks the running test failed.

// The JSON text of an object with its keys sorted, so a failing comparison
// of record data shows both sides.
QString compact(const QJsonObject &object);

// base with each listed key set to its value in source; a key source lacks
// stays out.
QJsonObject pickKeys(const QJsonObject &source, const QStringList &keys,
                     QJsonObject base = QJsonObject());
// The listed keys with their values in source; a key source lacks is set
// to "", as the plugins copy a key the function data does not hold.
QJsonObject pickKeysOrEmpty(const QJsonObject &source, const QStringList &keys);
// base with every pair of extra set in it.
QJsonObject merged(QJsonObject base, const QJsonObject &extra);
QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value);

// A record as the control manager hands it over: the location, its raw
// copy, the trigger's data and the control.
TRVUserLogRecord pluginRecord(const QString &location, const QJsonObject &data = QJsonObject(),
                              QObject *widget = nullptr);

// The record after the registry's dispatch with the function window
// (nullptr: no function window is active). With errorLines, the error lines
// the dispatch wrote are stored there.
TRVUserLogRecord dispatched(TRVUserLogRecord record, ITRVUserLogFunction *function = nullptr,
                            QStringList *errorLines = nullptr);

// The error lines a row expects when it names at most one: none for "".
QStringList errorLinesOf(const QString &line);

// The log JSON after the registry added the function data listed for the
// location.
QJsonObject loggedData(ITRVUserLogFunction *function, const QString &location,
                       QJsonObject json = QJsonObject());

// Compares a dispatched record's location, raw location and data.
void verifyRecord(const TRVUserLogRecord &record, const QString &expectedLocation,
                  const QString &expectedRawLocation, const QJsonObject &expectedData);

// Compares each listed key of a delivered record with its value in source.
void verifySameValues(const QJsonObject &record, const QJsonObject &source, const QStringList &keys);

// Dispatch rows that bring their own function data and expected error
// lines: functionName, functionData, location, expectedLocation,
// expectedData, expectedErrors.
void addDispatchColumns();
// Checks the current row of that table for a record that starts with data.
void verifyDispatchRow(const QJsonObject &data);

// Registry rows as a data table: the row's 1-based place in the registry,
// its key, and whether the plugin under the key is of the row's class.
void addRegistryColumns();
template <class Plugin>
void addRegistryRow(int row, const char *key)
{
    const QString name = QString::fromUtf8(key);
    QTest::addRow("%d %s", row, key)
        << row << name << (dynamic_cast<Plugin *>(TRVFunctionDataPluginRegistry::instance().plugin(name)) != nullptr);
}
// Checks the current row of that table.
void verifyRegistryRow();

// Table sizes of the plugin under a key as a data table: key, log keys,
// aliases, function keys.
void addTableSizeColumns();
// Checks the current row of that table.
void verifyTableSizes();

// A host feature form with one button. The host class name comes from the
// derived class (Q_OBJECT there), so the form is the container of the
// button's location. A confirming button accepts the dialog the form is
// shown in, as the host's do.
template <class Button>
class TestButtonForm : public QWidget
{
public:
    enum Closing { KeepsDialog, AcceptsDialog };

    explicit TestButtonForm(const QString &caption, Closing closing = KeepsDialog)
        : button(new Button(caption, this))
    {
        (new QHBoxLayout(this))->addWidget(button);
        if (closing == AcceptsDialog) {
            QObject::connect(button, &QAbstractButton::clicked, this, [this] {
                if (auto *dialog = qobject_cast<QDialog *>(window()))
                    dialog->accept();
            });
        }
    }

    Button *const button;
};
