#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>

// Reads the files records come in, one top-level JSON object after another,
// without holding a file in memory: the library's local log file (indented
// records one after the other, no url), JSON Lines of {"url":…,"record":{…}}
// (the demo's and the preload's --records/--output) and JSON Lines of bare
// records. Whatever is not a record (text between objects, an object that
// does not parse, an object that is no record) is counted, never fatal.
class RecordStream
{
public:
    struct Record
    {
        QString url;          // empty for a local log file's record
        QJsonObject record;
        QByteArray text;      // the object as it stood in the file
    };
    using Sink = std::function<void(const Record &)>;
    using Reject = std::function<void(const QString &reason, const QByteArray &excerpt)>;

    // False when the file cannot be opened.
    static bool read(const QString &path, const Sink &sink, const Reject &reject);

private:
    static void take(const QByteArray &object, const Sink &sink, const Reject &reject);
};
