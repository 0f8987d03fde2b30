#pragma once
// Shared test fixtures: a fresh data folder with an open database.
#include "store/Database.h"
#include "support/DecimalSupport.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace merxa::test {

// A temporary data folder holding a new pos.mdb, removed at the end.
class TempShop {
public:
    TempShop();
    // A pos.mdb as the given older version wrote it, built from the schema
    // table and left at that version (reopen() upgrades it).
    explicit TempShop(int schemaVersion);
    Database& db() { return *m_db; }
    QString dir() const { return m_dir.path(); }
    // Closes and opens the database again (to check what was stored).
    void reopen();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};

// The number of rows of a table.
int count(Database& db, const QString& table);

} // namespace merxa::test
