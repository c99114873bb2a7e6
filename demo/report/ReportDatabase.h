#pragma once

#include "RecordStream.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The records of the report in an SQLite database (Qt's SQLite driver). The
// file can be kept (--db) and queried; loading the same records again adds
// nothing: each record has a fingerprint (its JSON, and which of several
// identical records of one second it is), and a record whose fingerprint is
// known is skipped (a local log file's copy, which has no url, takes the url
// of a log sink's copy of it). Records go in through one prepared
// statement, one transaction per batch, so memory stays bounded whatever
// the input's size. Every value from the input is bound, never written into
// the statement's text.
class ReportDatabase
{
public:
    ReportDatabase();
    ~ReportDatabase();

    bool open(const QString &path);
    QString errorString() const { return m_error; }
    QSqlDatabase database() const;

    struct LoadCounts
    {
        qint64 added = 0;
        qint64 duplicates = 0;
        qint64 rejected = 0;
    };
    // Streams one input file into the database; false when it cannot be read.
    bool load(const QString &path, LoadCounts *counts);

private:
    bool exec(const QString &statement);
    bool insert(const QString &source, const RecordStream::Record &record, LoadCounts *counts);
    void reject(const QString &source, const QString &reason, const QByteArray &excerpt);
    bool commitBatch();
    qint64 recordCount();

    QString m_connection;
    QString m_error;
    QSqlQuery *m_insert = nullptr;
    QSqlQuery *m_reject = nullptr;
    int m_inBatch = 0;
    // Identical records of the same trigger time seen so far in the file.
    QString m_second;
    QHash<QByteArray, int> m_sameSecond;
    int m_rejectExcerpts = 0;
};
