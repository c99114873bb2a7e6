#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The report: one self-contained HTML page, its charts inline SVG, from the
// records in the database (and, with the settings file, the configured
// locations no record used). Every query is a fixed statement; every value
// from a record is escaped where it is written.
class ReportPage
{
public:
    struct InputSummary
    {
        QString path;
        qint64 added = 0;
        qint64 duplicates = 0;
        qint64 rejected = 0;
        bool readable = true;
    };

    ReportPage(const QSqlDatabase &database, const QList<InputSummary> &inputs,
               const QString &settingsPath)
        : m_db(database), m_inputs(inputs), m_settingsPath(settingsPath) {}

    // False with errorString() when a query fails.
    bool write(const QString &path);
    QString errorString() const { return m_error; }

private:
    QString features();
    QString triggers();
    QString dialogs();
    QString durations();
    QString activity();
    QString unusedSettings();
    QString rejectedInput();

    QSqlDatabase m_db;
    QList<InputSummary> m_inputs;
    QString m_settingsPath;
    QString m_error;
};
