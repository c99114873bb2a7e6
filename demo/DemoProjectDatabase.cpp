/*
 * Answers project lookups from rows held in memory. A lookup goes from the database to a table by
 * name, then to a record by field value or index, then to a field. Each step hands out an object
 * with its own copy of the data, so a table or record stays usable after the object it came from
 * is gone.
 */
#include "DemoProjectDatabase.h"

namespace {

class DemoProjectRecord : public ITRVProjectRecord
{
public:
    explicit DemoProjectRecord(const QVariantMap &fields) : m_fields(fields) {}
    QVariant fieldValue(const QString &fieldName) override { return m_fields.value(fieldName); }

private:
    QVariantMap m_fields;
};

class DemoProjectTable : public ITRVProjectTable
{
public:
    explicit DemoProjectTable(const DemoProjectDatabase::Rows &rows) : m_rows(rows) {}

    // The first matching row wins: code = "ProjectName" in ProjectInfo gives the row with ID 1002.
    // No match gives a null pointer.
    QSharedPointer<ITRVProjectRecord> findRecord(const QString &fieldName,
                                                 const QVariant &value) override
    {
        for (const QVariantMap &row : qAsConst(m_rows)) {
            // Without the contains test, a row lacking the field would yield an invalid QVariant
            // and match a search for an invalid value.
            if (row.contains(fieldName) && row.value(fieldName) == value)
                return QSharedPointer<ITRVProjectRecord>(new DemoProjectRecord(row));
        }
        return {};
    }

    QSharedPointer<ITRVProjectRecord> recordAt(int index) override
    {
        if (index < 0 || index >= m_rows.size())
            return {};
        return QSharedPointer<ITRVProjectRecord>(new DemoProjectRecord(m_rows.at(index)));
    }

private:
    DemoProjectDatabase::Rows m_rows;
};

} // namespace

// The caller owns the returned object until it hands it over.
DemoProjectDatabase *DemoProjectDatabase::unitProject()
{
    auto *database = new DemoProjectDatabase;
    database->addTable(QStringLiteral("option"),
                       {{{QStringLiteral("ProjGUID"),
                          QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")},
                         {QStringLiteral("EstiType"), 1}}});
    database->addTable(QStringLiteral("ProjectInfo"),
                       {{{QStringLiteral("ProjectInfoID"), 1001},
                         {QStringLiteral("code"), QStringLiteral("ProjectCode")},
                         {QStringLiteral("Content"), QStringLiteral("JZ-2024-017")}},
                        {{QStringLiteral("ProjectInfoID"), 1002},
                         {QStringLiteral("code"), QStringLiteral("ProjectName")},
                         {QStringLiteral("Content"), QStringLiteral("演示工程-教学楼")}}});
    return database;
}

QSharedPointer<ITRVProjectTable> DemoProjectDatabase::table(const QString &name)
{
    const auto found = m_tables.constFind(name);
    // An unknown name gives a null pointer, while a known table without rows gives a table that
    // finds nothing.
    if (found == m_tables.constEnd())
        return {};
    return QSharedPointer<ITRVProjectTable>(new DemoProjectTable(found.value()));
}
