#include "RecordStream.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

constexpr qint64 chunkSize = 1 << 16;
// An object larger than this is no record: dropped whole, not kept growing.
constexpr int maxObjectSize = 16 << 20;

QByteArray excerptOf(const QByteArray &text)
{
    QByteArray excerpt = text.left(120).simplified();
    if (text.size() > 120)
        excerpt += "...";
    return excerpt;
}

} // namespace

bool RecordStream::read(const QString &path, const Sink &sink, const Reject &reject)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;

    QByteArray object;   // the object being read, from its "{"
    QByteArray junk;     // text outside any object on the current line
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    bool oversized = false;
    const auto flushJunk = [&] {
        if (!junk.trimmed().isEmpty())
            reject(QStringLiteral("text that is not a JSON object"), excerptOf(junk));
        junk.clear();
    };

    bool lineStart = true;
    QByteArray chunk;
    while (!(chunk = file.read(chunkSize)).isEmpty()) {
        for (const char c : qAsConst(chunk)) {
            const bool atLineStart = lineStart;
            lineStart = c == '\n';
            // Records begin at the start of a line (a JSON line; an indented
            // record's nested braces stand after a key). One that is still
            // open there was cut off: it must not swallow the next ones.
            if (depth > 0 && atLineStart && c == '{') {
                reject(QStringLiteral("an object cut off before the next one"), excerptOf(object));
                depth = 0;
                inString = false;
                escaped = false;
            }
            if (depth == 0) {
                if (c == '{') {
                    flushJunk();
                    depth = 1;
                    object = QByteArray(1, c);
                    oversized = false;
                } else if (c == '\n') {
                    flushJunk();
                } else {
                    junk.append(c);
                }
                continue;
            }
            if (!oversized) {
                object.append(c);
                if (object.size() > maxObjectSize) {
                    oversized = true;
                    object.clear();
                }
            }
            if (inString) {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0) {
                    if (oversized)
                        reject(QStringLiteral("an object of more than 16 MiB"), QByteArray());
                    else
                        take(object, sink, reject);
                    object.clear();
                }
            }
        }
    }
    if (depth > 0)
        reject(QStringLiteral("an object cut off at the end of the file"), excerptOf(object));
    flushJunk();
    return true;
}

void RecordStream::take(const QByteArray &object, const Sink &sink, const Reject &reject)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(object, &error);
    if (!document.isObject()) {
        reject(QStringLiteral("not valid JSON (%1)").arg(error.errorString()), excerptOf(object));
        return;
    }
    const QJsonObject top = document.object();
    Record record;
    record.text = object;
    // {"url":…,"record":{…}}: a log sink's line; otherwise the record itself.
    if (top.value(QStringLiteral("record")).isObject()) {
        record.url = top.value(QStringLiteral("url")).toString();
        record.record = top.value(QStringLiteral("record")).toObject();
    } else {
        record.record = top;
    }
    // Every record the library delivers has its trigger time.
    if (!record.record.value(QStringLiteral("trigertime")).isString()) {
        reject(QStringLiteral("a JSON object that is not a record (no \"trigertime\")"),
               excerptOf(object));
        return;
    }
    sink(record);
}
