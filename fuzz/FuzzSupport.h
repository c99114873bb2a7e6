#pragma once

// What the fuzz targets share: the application object, the input split into
// fields, a log sink that only counts, and stand-ins for the host objects.

#include "ITRVUserActionCurWid.h"
#include "ITRVUserLogFunction.h"
#include "ITRVUserLogSink.h"
#include "IPMXYNVTableViewControl.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// One offscreen application for the whole run, and a scratch directory.
class Environment
{
public:
    static Environment &instance()
    {
        static Environment *environment = new Environment;
        return *environment;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    Environment()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "userlog-fuzz";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
        // The library's debug lines for millions of inputs help nobody.
        QLoggingCategory::setFilterRules(QStringLiteral("userlog.*=false\nqt.*=false"));
    }

    QTemporaryDir m_dir;
};

// The input as lines; fields past the end are empty.
class Fields
{
public:
    Fields(const uint8_t *data, size_t size)
        : m_bytes(reinterpret_cast<const char *>(data), int(size))
    {
        m_lines = m_bytes.split('\n');
    }

    QString text(int index) const { return QString::fromUtf8(bytes(index)); }
    QByteArray bytes(int index) const { return index < m_lines.size() ? m_lines.at(index) : QByteArray(); }
    // Everything from the line on, newlines included.
    QByteArray restFrom(int index) const
    {
        QList<QByteArray> rest = m_lines.mid(index);
        return rest.isEmpty() ? QByteArray() : joined(rest);
    }
    const QByteArray &all() const { return m_bytes; }
    int count() const { return m_lines.size(); }
    // A small number taken from the first byte of the line.
    int number(int index) const
    {
        const QByteArray line = bytes(index);
        return line.isEmpty() ? 0 : quint8(line.at(0));
    }

    // Any JSON value: the text of the line as JSON, or else the text itself.
    QJsonValue value(int index) const
    {
        const QJsonDocument document = QJsonDocument::fromJson('[' + bytes(index) + ']');
        if (document.isArray() && !document.array().isEmpty())
            return document.array().at(0);
        return text(index);
    }

    QJsonObject object(int index) const
    {
        return QJsonDocument::fromJson(bytes(index)).object();
    }

private:
    static QByteArray joined(const QList<QByteArray> &lines)
    {
        QByteArray result;
        for (int i = 0; i < lines.size(); ++i) {
            if (i)
                result += '\n';
            result += lines.at(i);
        }
        return result;
    }

    QByteArray m_bytes;
    QList<QByteArray> m_lines;
};

class CountingSink : public ITRVUserLogSink
{
public:
    virtual ~CountingSink() = default;
    void writeLog(const QString &url, const QString &text) override
    {
        ++calls;
        bytes += url.size() + text.size();
    }

    int calls = 0;
    qint64 bytes = 0;
};

class WorkWindow : public QWidget, public ITRVUserActionCurWid
{
    Q_OBJECT
public:
    QString framePath() override { return frame; }
    QJsonObject windowData() override { return data; }

    QString frame;
    QJsonObject data;
};

class FunctionObject : public QObject, public ITRVUserLogFunction
{
    Q_OBJECT
public:
    QJsonObject functionData() override { return data; }
    QString functionName() override { return name; }

    QString name;
    QJsonObject data;
};

// A grid whose captions and cells come from the input. Out-of-range cells
// are empty, as a host grid's would be.
class Grid : public QObject, public IPMXYNVTableViewControl, public IPMXYNVTableViewControl2
{
    Q_OBJECT
public:
    QString logCaption() override { return caption; }
    QString logState() override { return state; }
    QString columnName(const int &column) override { return columns.value(column); }
    QVariant cellValue(const int &row, const int &column) override
    {
        if (row < 0 || row >= cells.size() || column < 0 || column >= cells.at(row).size())
            return QVariant();
        return cells.at(row).at(column);
    }
    int columnNumber(const QString &name) override { return columns.indexOf(name) + 1; }

    QString caption;
    QString state;
    QStringList columns;
    QList<QStringList> cells;
};

} // namespace fuzz
