#pragma once

#include <QFile>
#include <QJsonObject>
#include <QString>

// Writes a trace in the Trace Event Format's JSON array form, one event per
// line, each line written to the file at once. The array is closed only by
// close(): a program killed half-way leaves "[", complete event lines each
// ending in ",", and no "]". The format allows a trace to end so, and the
// viewers read it as it is (make trace-viewer opens one in speedscope).
class TraceEventWriter
{
public:
    TraceEventWriter() = default;
    ~TraceEventWriter();
    TraceEventWriter(const TraceEventWriter &) = delete;
    TraceEventWriter &operator=(const TraceEventWriter &) = delete;

    // Creates or truncates the file and writes the array's opening line.
    bool open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    // Why open failed.
    QString errorString() const { return m_error; }
    QString fileName() const { return m_file.fileName(); }

    // One complete event ("ph": "X"): ts and dur in microseconds.
    void writeComplete(int pid, int tid, const QString &name, qint64 tsMicroseconds,
                       qint64 durMicroseconds, const QJsonObject &args);
    // Metadata ("ph": "M") naming the process or a track.
    void writeProcessName(int pid, const QString &name);
    void writeThreadName(int pid, int tid, const QString &name, int sortIndex);

    // Ends the array; nothing is written after it.
    void close();

private:
    void writeEvent(const QJsonObject &event);

    QFile m_file;
    QString m_error;
    int m_events = 0;
    QJsonObject m_lastMetadata;   // ends the array where the file cannot seek
};
