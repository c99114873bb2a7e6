#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class RealInputSession;

// The expected side of a real-input case: captured actions are "url data",
// the data being what the library's record carries from the action
// (fnTrigger, fnControlState, ...). Nested actions arrive innermost first
// when the outermost ends.
namespace RealInputRecords {

QString action(const QString &url, const QString &data);

// Settings that configure every url of the expected actions, each with a
// fncode of its own, so the log sink's records can be compared too.
QByteArray settingsFor(const QStringList &expected);

// Every delivered record is the captured action's data, the settings
// entry's fields and the library's own keys, and nothing else (QTest
// comparisons: a difference fails the running test).
void compareRecords(const RealInputSession &session, const QStringList &expected);

} // namespace RealInputRecords
