#pragma once

#include "ITRVProjectDatabase.h"

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One record: a map of field names to values.
class TestProjectRecord : public ITRVProjectRecord
{
public:
    explicit TestProjectRecord(const QVariantMap &fields) : m_fields(fields) {}
    QVariant fieldValue(const QString &fieldName) override { return m_fields.value(fieldName); }

private:
    QVariantMap m_fields;
};

class TestProjectTable : public ITRVProjectTable
{
public:
    explicit TestProjectTable(const QList<QVariantMap> &records) : m_records(records) {}

    QSharedPointer<ITRVProjectRecord> findRecord(const QString &fieldName,
                                                 const QVariant &value) override;
    QSharedPointer<ITRVProjectRecord> recordAt(int index) override;

private:
    QList<QVariantMap> m_records;
};

// A host project database serving the tables the service reads: "option",
// "ProjectInfo" and "BidOption". It starts as an estimate project (no
// "BidName" record); every table can be replaced or removed. Deletions of
// any instance are counted so a test can see who deleted what.
class TestProjectDatabase : public ITRVProjectDatabase
{
public:
    // Default content: option {ProjGUID "{A1B2-C3D4}", EstiType 1},
    // ProjectInfo {ProjectInfoID 1002, Content "Estimate A"},
    // BidOption {BidType 2}.
    TestProjectDatabase();
    ~TestProjectDatabase() override;

    QSharedPointer<ITRVProjectTable> table(const QString &name) override;

    void setTable(const QString &name, const QList<QVariantMap> &records);
    void removeTable(const QString &name);

    // Shortcuts for the common shapes.
    void setOption(const QVariant &projGuid, const QVariant &estiType);
    // Makes it a bid project: a "BidName" record with this Content.
    void setBidName(const QString &name);

    int tableRequests() const { return m_tableRequests; }

    static int deletions();
    static void resetDeletions();

private:
    QHash<QString, QList<QVariantMap>> m_tables;
    int m_tableRequests = 0;
};
