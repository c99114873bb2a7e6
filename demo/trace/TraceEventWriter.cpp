#include "TraceEventWriter.h"

#include <QJsonDocument>

TraceEventWriter::~TraceEventWriter()
{
    close();
}

bool TraceEventWriter::open(const QString &path)
{
    close();
    m_file.setFileName(path);
    // Unbuffered: every event line goes to the file in one write, so a kill
    // never leaves half of one behind a buffer.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        m_error = m_file.errorString();
        return false;
    }
    // A device that takes nothing (a full disk, /dev/full) fails here.
    if (m_file.write("[\n") != 2) {
        m_error = m_file.errorString();
        m_file.close();
        return false;
    }
    m_error.clear();
    return true;
}

void TraceEventWriter::writeEvent(const QJsonObject &event)
{
    if (!m_file.isOpen())
        return;
    if (m_file.write(QJsonDocument(event).toJson(QJsonDocument::Compact) + ",\n") > 0)
        ++m_events;
    if (event.value(QStringLiteral("ph")).toString() == QLatin1String("M"))
        m_lastMetadata = event;
}

void TraceEventWriter::writeComplete(int pid, int tid, const QString &name,
                                     qint64 tsMicroseconds, qint64 durMicroseconds,
                                     const QJsonObject &args)
{
    writeEvent(QJsonObject{{QStringLiteral("ph"), QStringLiteral("X")},
                           {QStringLiteral("cat"), QStringLiteral("userlog")},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("pid"), pid},
                           {QStringLiteral("tid"), tid},
                           {QStringLiteral("ts"), double(tsMicroseconds)},
                           // Times are in whole milliseconds; an event that begins
                           // and ends within one still ends after it begins, which
                           // viewers need to keep events of one moment in order.
                           {QStringLiteral("dur"), double(qMax<qint64>(durMicroseconds, 1))},
                           {QStringLiteral("args"), args}});
}

void TraceEventWriter::writeProcessName(int pid, const QString &name)
{
    writeEvent(QJsonObject{{QStringLiteral("ph"), QStringLiteral("M")},
                           {QStringLiteral("name"), QStringLiteral("process_name")},
                           {QStringLiteral("pid"), pid},
                           {QStringLiteral("tid"), 0},
                           {QStringLiteral("args"), QJsonObject{{QStringLiteral("name"), name}}}});
}

void TraceEventWriter::writeThreadName(int pid, int tid, const QString &name, int sortIndex)
{
    writeEvent(QJsonObject{{QStringLiteral("ph"), QStringLiteral("M")},
                           {QStringLiteral("name"), QStringLiteral("thread_name")},
                           {QStringLiteral("pid"), pid},
                           {QStringLiteral("tid"), tid},
                           {QStringLiteral("args"), QJsonObject{{QStringLiteral("name"), name}}}});
    writeEvent(QJsonObject{{QStringLiteral("ph"), QStringLiteral("M")},
                           {QStringLiteral("name"), QStringLiteral("thread_sort_index")},
                           {QStringLiteral("pid"), pid},
                           {QStringLiteral("tid"), tid},
                           {QStringLiteral("args"),
                            QJsonObject{{QStringLiteral("sort_index"), sortIndex}}}});
}

void TraceEventWriter::close()
{
    if (!m_file.isOpen())
        return;
    // A complete trace is strict JSON: the last event's "," gives way to
    // the array's end. Where the file cannot go back (a pipe), the array
    // ends with a last metadata event written again instead, which a
    // viewer reads as the same naming once more.
    if (m_events > 0) {
        if (!m_file.isSequential() && m_file.seek(m_file.size() - 2))
            m_file.write("\n]\n");
        else
            m_file.write(QJsonDocument(m_lastMetadata).toJson(QJsonDocument::Compact) + "\n]\n");
    } else {
        m_file.write("]\n");
    }
    m_file.close();
    m_events = 0;
}
