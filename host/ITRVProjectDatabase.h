#pragma once

#include "TRVHostInterface.h"

#include <QSharedPointer>
#include <QString>
#include <QVariant>

// The host's project database, as far as the library reads it.

class TRV_HOST_INTERFACE ITRVProjectRecord
{
public:
    virtual ~ITRVProjectRecord() = default;         // slot 1
    virtual QVariant fieldValue(const QString &fieldName) = 0;
};

class TRV_HOST_INTERFACE ITRVProjectTable
{
public:
    virtual ~ITRVProjectTable() = default;          // slot 1 (placeholder)
    virtual void reservedTableSlot2() {}            // slot 2, never called
    // First record whose field equals the value; null when there is none.
    virtual QSharedPointer<ITRVProjectRecord> findRecord(const QString &fieldName,
                                                         const QVariant &value) = 0;
    virtual QSharedPointer<ITRVProjectRecord> recordAt(int index) = 0;
};

class TRV_HOST_INTERFACE ITRVProjectDatabase
{
public:
    virtual ~ITRVProjectDatabase() = default;       // slot 1: deleting destructor
    virtual void reservedDatabaseSlot2() {}         // slot 2, never called
    // Null when there is no such table.
    virtual QSharedPointer<ITRVProjectTable> table(const QString &name) = 0;
};
