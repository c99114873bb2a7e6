/*
 * Serves project tables from memory: a name maps to a list of field maps, and a successful lookup
 * wraps copies of them in a new table or record object. A table handed out earlier therefore keeps
 * its content when the database is changed or destroyed afterwards. Table requests are counted per
 * instance, destructions across all instances.
 */
#include "TestProjectDatabase.h"

namespace {
// Lives on between tests, so a test that expects an exact number has to call resetDeletions()
// first.
int s_deletions = 0;
}

QSharedPointer<ITRVProjectRecord> TestProjectTable::findRecord(const QString &fieldName,
                                                               const QVariant &value)
{
    for (const QVariantMap &record : qAsConst(m_records)) {
        // Without contains() a record lacking the field would match an invalid value, since
        // value() returns an invalid QVariant for a missing key.
        if (record.contains(fieldName) && record.value(fieldName) == value)
            return QSharedPointer<ITRVProjectRecord>(new TestProjectRecord(record));
    }
    return {};
}

QSharedPointer<ITRVProjectRecord> TestProjectTable::recordAt(int index)
{
    if (index < 0 || index >= m_records.size())
        return {};
    return QSharedPointer<ITRVProjectRecord>(new TestProjectRecord(m_records.at(index)));
}

TestProjectDatabase::TestProjectDatabase()
{
    setOption(QStringLiteral("{A1B2-C3D4}"), 1);
    setTable(QStringLiteral("ProjectInfo"),
             {{{QStringLiteral("ProjectInfoID"), 1002},
               {QStringLiteral("Content"), QStringLiteral("Estimate A")}}});
    setTable(QStringLiteral("BidOption"), {{{QStringLiteral("BidType"), 2}}});
}

TestProjectDatabase::~TestProjectDatabase()
{
    ++s_deletions;
}

QSharedPointer<ITRVProjectTable> TestProjectDatabase::table(const QString &name)
{
    // Counted before the lookup, so a request for an absent table counts too.
    ++m_tableRequests;
    const auto it = m_tables.constFind(name);
    if (it == m_tables.constEnd())
        return {};
    return QSharedPointer<ITRVProjectTable>(new TestProjectTable(it.value()));
}

void TestProjectDatabase::setTable(const QString &name, const QList<QVariantMap> &records)
{
    m_tables.insert(name, records);
}

void TestProjectDatabase::removeTable(const QString &name)
{
    m_tables.remove(name);
}

void TestProjectDatabase::setOption(const QVariant &projGuid, const QVariant &estiType)
{
    QVariantMap record;
    // An invalid argument leaves its field out; with both invalid the table still has one record,
    // an empty one.
    if (projGuid.isValid())
        record.insert(QStringLiteral("ProjGUID"), projGuid);
    if (estiType.isValid())
        record.insert(QStringLiteral("EstiType"), estiType);
    setTable(QStringLiteral("option"), {record});
}

void TestProjectDatabase::setBidName(const QString &name)
{
    QList<QVariantMap> records = m_tables.value(QStringLiteral("ProjectInfo"));
    // Prepended, so after the default setup the bid name is at index 0 and "Estimate A" moves to
    // index 1. A second call puts a further record in front, and findRecord() then meets the
    // newest name first.
    records.prepend({{QStringLiteral("code"), QStringLiteral("BidName")},
                     {QStringLiteral("Content"), name}});
    setTable(QStringLiteral("ProjectInfo"), records);
}

int TestProjectDatabase::deletions()
{
    return s_deletions;
}

void TestProjectDatabase::resetDeletions()
{
    s_deletions = 0;
}
