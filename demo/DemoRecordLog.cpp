/*
 * Compares what the library announced with what arrived. A process-wide message handler picks URLs
 * out of the delivery log lines into the captured list, and writeLog adds each record that arrives
 * to the delivered list, prints it and optionally appends it to a file. The handler is static and
 * finds its object through s_instance, so one log at a time receives messages. The mutex guards
 * both lists.
 */
#include "DemoRecordLog.h"

#include "ActionTimeline.h"
#include "ConsoleText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

#include <cstdio>

DemoRecordLog *DemoRecordLog::s_instance = nullptr;
QtMessageHandler DemoRecordLog::s_previousHandler = nullptr;

namespace {

const char deliveryCategory[] = "userlog.delivery";
const QString deliveryPrefix = QStringLiteral("Userlog: url:");
const QString dataMarker = QStringLiteral(" data:");

void printLine(FILE *stream, const QString &line)
{
    ConsoleText::write(stream, line + QLatin1Char('\n'));
}

// Harmless notes of a headless run: the offscreen platform cannot raise or
// resize windows on request, and a root session has no runtime directory.
bool isPlatformNoise(const QString &message)
{
    return message.startsWith(QLatin1String("This plugin does not support"))
        || message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

} // namespace

DemoRecordLog::DemoRecordLog() = default;

DemoRecordLog::~DemoRecordLog()
{
    removeMessageHandler();
}

bool DemoRecordLog::setRecordsFile(const QString &path)
{
    m_recordsFile.setFileName(path);
    return m_recordsFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void DemoRecordLog::installMessageHandler()
{
    // Set before the handler goes in, so that the first message already finds its object.
    s_instance = this;
    s_previousHandler = qInstallMessageHandler(&DemoRecordLog::handleMessage);
}

void DemoRecordLog::removeMessageHandler()
{
    // The destructor also comes through here: a log that is not the installed one, or was already
    // removed, must leave the current handler alone.
    if (s_instance != this)
        return;
    qInstallMessageHandler(s_previousHandler);
    s_instance = nullptr;
    s_previousHandler = nullptr;
}

void DemoRecordLog::handleMessage(QtMsgType type, const QMessageLogContext &context,
                                  const QString &message)
{
    DemoRecordLog *self = s_instance;
    const bool delivery = context.category && qstrcmp(context.category, deliveryCategory) == 0;
    // Counted ahead of the filter below, so delivery lines hidden from the output still count.
    if (self && delivery)
        self->countDeliveryLine(message);

    // The library's trace and delivery lines are many; they are shown only on
    // request. Its error lines and everything from Qt itself always are.
    const bool libraryChatter = context.category
        && qstrncmp(context.category, "userlog.", 8) == 0
        && qstrcmp(context.category, "userlog.error") != 0;
    if (self && !self->m_verbose && (libraryChatter || isPlatformNoise(message)))
        return;
    if (s_previousHandler)
        s_previousHandler(type, context, message);
    else
        printLine(stderr, message);
}

void DemoRecordLog::countDeliveryLine(const QString &message)
{
    if (!message.startsWith(deliveryPrefix))
        return;
    // For "Userlog: url:/a/b data:{}" the prefix is 13 long and the marker is at 17, so mid(13, 4)
    // gives "/a/b". Without a marker the rest of the line is the URL.
    const int end = message.indexOf(dataMarker, deliveryPrefix.size());
    const QString url = message.mid(deliveryPrefix.size(),
                                    end < 0 ? -1 : end - deliveryPrefix.size());
    QMutexLocker lock(&m_mutex);
    m_captured.append(url);
}

void DemoRecordLog::writeLog(const QString &url, const QString &text)
{
    if (m_timeline)
        m_timeline->recordDelivered(url, text);
    int number = 0;
    {
        // Append and size share one lock, so each record gets its own number; the lock is released
        // before any output.
        QMutexLocker lock(&m_mutex);
        m_delivered.append(url);
        number = m_delivered.size();
    }
    printLine(stdout, QStringLiteral("  record %1  url:  %2").arg(number).arg(url));
    // The padding equals "record " plus the digits of the number, 9 spaces for record 12, which
    // lines up json: under url:. Passing both arguments in one call keeps a "%1" inside the JSON
    // text from being replaced.
    printLine(stdout, QStringLiteral("  %1  json: %2")
                          .arg(QString(QString::number(number).size() + 7, QLatin1Char(' ')),
                               text));

    if (m_recordsFile.isOpen()) {
        // One compact object per line; text that does not parse to a JSON object is stored as an
        // empty record.
        const QJsonObject line{
            {QStringLiteral("url"), url},
            {QStringLiteral("record"), QJsonDocument::fromJson(text.toUtf8()).object()}};
        m_recordsFile.write(QJsonDocument(line).toJson(QJsonDocument::Compact));
        m_recordsFile.write("\n");
        m_recordsFile.flush();
    }
}

void DemoRecordLog::countNamedAction(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    // Shares the list with the URLs, so dropped() reports the name unless an equal string was
    // delivered.
    m_captured.append(name);
}

int DemoRecordLog::captured() const
{
    QMutexLocker lock(&m_mutex);
    return m_captured.size();
}

int DemoRecordLog::delivered() const
{
    QMutexLocker lock(&m_mutex);
    return m_delivered.size();
}

QStringList DemoRecordLog::dropped() const
{
    QMutexLocker lock(&m_mutex);
    QStringList unmatched = m_delivered;
    QStringList result;
    // Duplicates are matched one for one: captured a, a, b against delivered a leaves a, b.
    // Deliveries that were never captured are ignored.
    for (const QString &url : m_captured) {
        if (!unmatched.removeOne(url))
            result.append(url);
    }
    return result;
}
