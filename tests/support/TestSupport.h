#pragma once
// Shared test fixtures: a fresh data folder with an open database.
#include "store/Database.h"
#include "support/DecimalSupport.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace merxa::test {

// The engine the tests run on: MERXA_TEST_ENGINE=pg runs them on the
// server named by MERXA_TEST_PG_HOST/PORT/USER, anything else on SQLite.
bool onServer();
// A server.ini naming a new, empty database on the test server, written
// into dir; the database is dropped by dropServerDatabase(). Throws when
// the server cannot be reached.
QString makeServerDatabase(const QString& dir);
void dropServerDatabase(const QString& name);
// The same, holding a new shop (every table and its first rows).
QString makeServerShop(const QString& dir);

// A temporary data folder holding a new shop, removed at the end: a new
// pos.mdb, or on the test server a new database of its own (dropped at the
// end) named by the folder's server.ini.
class TempShop {
public:
    TempShop();
    // A pos.mdb as the given older version wrote it, built from the schema
    // table and left at that version (reopen() upgrades it). Older versions
    // exist only as files, so this shop is a file on either engine.
    explicit TempShop(int schemaVersion);
    ~TempShop();
    Database& db() { return *m_db; }
    QString dir() const { return m_dir.path(); }
    // Closes and opens the database again (to check what was stored).
    void reopen();

private:
    explicit TempShop(bool server);

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    QString m_serverDb; // the test server's database, empty for a file
};

// The number of rows of a table.
int count(Database& db, const QString& table);

// The row number column a test's own table starts with, as the shop's
// tables declare it on this engine ("rowid INTEGER PRIMARY KEY" or an
// identity column).
QString rowIdColumn(const Database& db);

// Makes the database refuse every row written to table by event ("INSERT"
// or "UPDATE") with message, as a full disk would, until allowWrites();
// when is a condition on NEW ("NEW.商品编号='B'"), empty for every row.
// A trigger on either engine.
void refuseWrites(Database& db, const QString& table, const QString& event, const QString& message,
                  const QString& when = {});
void allowWrites(Database& db, const QString& table);

// In a process a test starts (a till or a poster it may kill): opens the
// shop of the data folder and tells the test "ready" on stdout; false, with
// the reason on stderr, when the shop does not open.
bool openChildShop(Database& db, const char* dataDir);

} // namespace merxa::test
