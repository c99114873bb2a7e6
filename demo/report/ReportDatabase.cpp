/*
 * Loads record files into an SQLite database and tells new records from those already there. open
 * has to succeed before load, since it creates the tables and prepares the two statements that
 * insert and reject run. load streams a file through RecordStream, whose callbacks hand one object
 * at a time to insert or reject. Both count their writes in m_inBatch: the first write opens a
 * transaction, and a full batch or the end of the file commits it. When open or load returns
 * false, m_error says why.
 */
#include "ReportDatabase.h"

#include "RecordFields.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlError>
#include <QVariant>

namespace {

// Writes per transaction; records and kept excerpts count together.
constexpr int batchSize = 5000;
// Excerpts of rejected input kept per file; all are counted.
constexpr int maxExcerpts = 50;

// The insert's ON CONFLICT works on the UNIQUE of fingerprint. hour, duration_ms, dialog and
// outcome may be NULL, and the page's queries filter on that. The index holds each feature's
// durations in ascending order, which is the order ReportPage::durations reads them in.
const char *const schema[] = {
    "CREATE TABLE IF NOT EXISTS records ("
    " id INTEGER PRIMARY KEY,"
    " fingerprint TEXT NOT NULL UNIQUE,"
    " source TEXT NOT NULL,"
    " url TEXT NOT NULL,"
    " feature TEXT NOT NULL,"
    " fncode TEXT NOT NULL,"
    " fnname TEXT NOT NULL,"
    " action_name TEXT NOT NULL,"
    " trigger TEXT NOT NULL,"
    " user TEXT NOT NULL,"
    " trigger_time TEXT NOT NULL,"
    " day TEXT NOT NULL,"
    " hour INTEGER,"
    " duration_ms INTEGER,"
    " dialog TEXT,"
    " outcome TEXT,"
    " json TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS records_feature_duration ON records (feature, duration_ms)",
    "CREATE TABLE IF NOT EXISTS loads ("
    " source TEXT NOT NULL, loaded_at TEXT NOT NULL, added INTEGER NOT NULL,"
    " duplicates INTEGER NOT NULL, rejected INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS rejected ("
    " source TEXT NOT NULL, reason TEXT NOT NULL, excerpt TEXT NOT NULL)",
};

} // namespace

// The object's address in the name keeps two live objects from sharing one connection.
ReportDatabase::ReportDatabase()
    : m_connection(QStringLiteral("userlog-report-%1").arg(reinterpret_cast<quintptr>(this)))
{
}

ReportDatabase::~ReportDatabase()
{
    // The queries hold on to the connection, so they go before it is closed and removed. Either
    // may still be null if open failed early, which delete accepts.
    delete m_insert;
    delete m_reject;
    {
        // The inner block ends this handle before removeDatabase, which expects no handle or query
        // of the connection to be left. The false argument fetches the connection without opening
        // it.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase ReportDatabase::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

bool ReportDatabase::exec(const QString &statement)
{
    QSqlQuery query(database());
    if (!query.exec(statement)) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

bool ReportDatabase::open(const QString &path)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        m_error = QStringLiteral("Qt's SQLite driver is missing (Debian: libqt5sql5-sqlite, "
                                 "libqt6sql6-sqlite for Qt 6)");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        m_error = db.lastError().text();
        return false;
    }
    // A report's database is rebuilt from its input if lost: speed over
    // the journal's safety.
    if (!exec(QStringLiteral("PRAGMA journal_mode = MEMORY"))
        || !exec(QStringLiteral("PRAGMA synchronous = OFF")))
        return false;
    // IF NOT EXISTS in each statement lets a kept database be opened again with its rows
    // untouched.
    for (const char *statement : schema) {
        if (!exec(QString::fromLatin1(statement)))
            return false;
    }
    // Prepared after the schema because SQLite looks up the tables while preparing. An insert that
    // only takes over a url adds no row, so load counts that record as a duplicate.
    m_insert = new QSqlQuery(db);
    if (!m_insert->prepare(QStringLiteral(
            "INSERT INTO records (fingerprint, source, url, feature, fncode, fnname,"
            " action_name, trigger, user, trigger_time, day, hour, duration_ms, dialog, outcome, json)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
            // The same record from a local log file (no url) and from a log
            // sink's line: the line's url is kept.
            " ON CONFLICT (fingerprint) DO UPDATE SET url = excluded.url, feature = excluded.feature,"
            " dialog = excluded.dialog, outcome = excluded.outcome"
            " WHERE records.url = '' AND excluded.url <> ''"))) {
        m_error = m_insert->lastError().text();
        return false;
    }
    m_reject = new QSqlQuery(db);
    if (!m_reject->prepare(QStringLiteral(
            "INSERT INTO rejected (source, reason, excerpt) VALUES (?, ?, ?)"))) {
        m_error = m_reject->lastError().text();
        return false;
    }
    return true;
}

qint64 ReportDatabase::recordCount()
{
    QSqlQuery query(database());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM records")) && query.next()
        ? query.value(0).toLongLong() : 0;
}

bool ReportDatabase::commitBatch()
{
    // No write means no open transaction to commit. This happens with an empty file, and when the
    // last write of a file had just filled a batch.
    if (m_inBatch == 0)
        return true;
    m_inBatch = 0;
    if (!database().commit()) {
        m_error = database().lastError().text();
        return false;
    }
    return true;
}

bool ReportDatabase::load(const QString &path, LoadCounts *counts)
{
    const QString source = QFileInfo(path).absoluteFilePath();
    m_second.clear();
    m_sameSecond.clear();
    m_rejectExcerpts = 0;
    bool failed = false;
    const qint64 before = recordCount();
    const bool readable = RecordStream::read(
        path,
        [&](const RecordStream::Record &record) {
            // After a failed insert the file is read to its end, but no further record is
            // inserted.
            if (!failed && !insert(source, record, counts))
                failed = true;
        },
        [&](const QString &reason, const QByteArray &excerpt) {
            ++counts->rejected;
            reject(source, reason, excerpt);
        });
    // The commit comes first so that the open transaction ends even when an insert failed; the
    // rows written before the failure stay.
    if (!commitBatch() || failed)
        return false;
    // insert counted each stored record in duplicates, new or not. The table's growth gives the
    // new ones and the rest were known: 10 records and a growth of 4 leave 4 added and 6
    // duplicates. The caller passes counts that start at zero.
    counts->added = recordCount() - before;
    counts->duplicates -= counts->added;
    if (!readable) {
        m_error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QSqlQuery loadRow(database());
    loadRow.prepare(QStringLiteral(
        "INSERT INTO loads (source, loaded_at, added, duplicates, rejected) VALUES (?, ?, ?, ?, ?)"));
    loadRow.addBindValue(source);
    loadRow.addBindValue(QDateTime::currentDateTime().toString(Qt::ISODate));
    loadRow.addBindValue(counts->added);
    loadRow.addBindValue(counts->duplicates);
    loadRow.addBindValue(counts->rejected);
    if (!loadRow.exec()) {
        m_error = loadRow.lastError().text();
        return false;
    }
    return true;
}

void ReportDatabase::reject(const QString &source, const QString &reason, const QByteArray &excerpt)
{
    // The caller has already counted the rejection, so only the excerpt is dropped here.
    if (++m_rejectExcerpts > maxExcerpts)
        return;
    if (m_inBatch++ == 0)
        database().transaction();
    m_reject->addBindValue(source);
    m_reject->addBindValue(reason);
    m_reject->addBindValue(QString::fromUtf8(excerpt));
    m_reject->exec();
    if (m_inBatch >= batchSize)
        commitBatch();
}

bool ReportDatabase::insert(const QString &source, const RecordStream::Record &record,
                            LoadCounts *counts)
{
    const RecordFields fields(record.url, record.record);
    // The compact form is hashed, not the text from the file, so indentation makes no difference
    // to the fingerprint.
    const QByteArray json = QJsonDocument(record.record).toJson(QJsonDocument::Compact);

    // The record's JSON, which the local log file and the log sink's line
    // share (the url is only in the line). Identical records (the same
    // action twice within one second) stay apart by their order within that
    // second; the same file, or another file with the same records, loaded
    // again gives the same fingerprints.
    const QByteArray content = QCryptographicHash::hash(json, QCryptographicHash::Sha1).toHex();
    if (fields.triggerTime != m_second) {
        m_second = fields.triggerTime;
        m_sameSecond.clear();
    }
    // The first of two identical records in a second ends in #0, the next in #1. Loading the file
    // again yields the same two fingerprints, and both then conflict.
    const int occurrence = m_sameSecond[content]++;
    const QString fingerprint = QString::fromLatin1(content) + QLatin1Char('#') + QString::number(occurrence);

    if (m_inBatch++ == 0 && !database().transaction()) {
        m_error = database().lastError().text();
        return false;
    }
    const QVariant none;
    // A null QString is bound as NULL: texts that are absent are empty.
    const auto text = [](const QString &value) { return QVariant(value.isNull() ? QStringLiteral("") : value); };
    // Bound by position, so the order must match the column list of the prepared INSERT. A
    // negative hour or duration becomes NULL while 0 is kept as a value; without an outcome,
    // dialog is NULL too.
    const QVariant values[] = {
        fingerprint, source, text(record.url), text(fields.feature), text(fields.fncode),
        text(fields.fnname), text(fields.actionName), text(fields.trigger), text(fields.user),
        text(fields.triggerTime), text(fields.day),
        fields.hour >= 0 ? QVariant(fields.hour) : none,
        fields.durationMs >= 0 ? QVariant(fields.durationMs) : none,
        fields.outcome.isEmpty() ? none : QVariant(fields.dialog),
        fields.outcome.isEmpty() ? none : QVariant(fields.outcome),
        QString::fromUtf8(json),
    };
    for (const QVariant &value : values)
        m_insert->addBindValue(value);
    if (!m_insert->exec()) {
        m_error = m_insert->lastError().text();
        return false;
    }
    ++counts->duplicates;   // until the file's count tells what was new
    if (m_inBatch >= batchSize)
        return commitBatch();
    return true;
}
