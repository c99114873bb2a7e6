#pragma once

#include "ITRVProjectDatabase.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

// The demo project's database: a few fixed tables with the fields the
// library reads for its project fields. The service owns it once handed over.
class DemoProjectDatabase : public ITRVProjectDatabase
{
public:
    using Rows = QList<QVariantMap>;

    // A unit project priced by bill of quantities.
    static DemoProjectDatabase *unitProject();

    void addTable(const QString &name, const Rows &rows) { m_tables.insert(name, rows); }
    QSharedPointer<ITRVProjectTable> table(const QString &name) override;

private:
    QHash<QString, Rows> m_tables;
};
