/*
 * Builds test shops on either engine: a temporary folder holding a new pos.mdb, or a PostgreSQL
 * database of its own named by the folder's server.ini. Server databases are made and dropped by
 * one-statement connections to the server's "postgres" database. makeServerShop builds one full
 * shop per process and copies it for each later shop with CREATE DATABASE ... TEMPLATE. TempShop
 * owns the folder and the Database, opens through reopen() and drops its server database when
 * destroyed. The other helpers count rows, give the engine's row-id column, add and remove a
 * refusing trigger, and open the shop in a child process.
 */
#include "support/TestSupport.h"

#include "store/Schema.h"
#include "store/ServerSettings.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace merxa::test {

namespace {

QString env(const char* name, const char* fallback = "")
{
    const QString v = qEnvironmentVariable(name);
    // An unset and an empty variable both fall back, so with MERXA_TEST_PG_PASSWORD unset the
    // password is empty.
    return v.isEmpty() ? QString::fromUtf8(fallback) : v;
}

ServerSettings testServer(const QString& database)
{
    ServerSettings s;
    s.host = env("MERXA_TEST_PG_HOST", "127.0.0.1");
    // A port that is not a number becomes 0 through toInt.
    s.port = env("MERXA_TEST_PG_PORT", "5432").toInt();
    s.user = env("MERXA_TEST_PG_USER", "postgres");
    s.password = env("MERXA_TEST_PG_PASSWORD");
    s.database = database;
    return s;
}

// Runs one statement on the server's maintenance database.
void onMaintenanceDb(const QString& sql)
{
    static QAtomicInt counter;
    // Each call takes a new connection name from a process-wide counter, so no two calls share a
    // named Qt connection.
    const QString conn = QStringLiteral("merxa-test-admin-%1").arg(counter.fetchAndAddOrdered(1));
    {
        const ServerSettings s = testServer(QStringLiteral("postgres"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setDatabaseName(s.database);
        QString error;
        // The first failure wins: a failed open skips the statement, and the error text is kept to
        // throw after the connection is closed.
        if (!db.open())
            error = db.lastError().text();
        else if (QSqlQuery q(db); !q.exec(sql))
            error = q.lastError().text();
        db.close();
        if (!error.isEmpty()) {
            QSqlDatabase::removeDatabase(conn);
            // The message carries the statement, so a failing CREATE or DROP names the database it
            // was for.
            throw std::runtime_error(("test server: " + error + " (" + sql + ")").toStdString());
        }
    }
    QSqlDatabase::removeDatabase(conn);
}

} // namespace

bool onServer()
{
    return qEnvironmentVariable("MERXA_TEST_ENGINE") == QStringLiteral("pg");
}

QString makeServerDatabase(const QString& dir)
{
    static QAtomicInt counter;
    // Names are merxa_t, the process id and the counter: the third call in process 4120 gives
    // merxa_t4120_2, and the process id keeps test processes sharing one server apart.
    const QString name = QStringLiteral("merxa_t%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter.fetchAndAddOrdered(1));
    // Dropping first clears a database of the same name left by an earlier process that had the
    // same id.
    onMaintenanceDb(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    // Copying template0 with ENCODING 'UTF8' gives an empty database in UTF8 whatever template1
    // holds.
    onMaintenanceDb(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
    if (!testServer(name).write(dir))
        throw std::runtime_error("cannot write server.ini");
    return name;
}

QString makeServerShop(const QString& dir)
{
    // The first shop of a test process is made from scratch and kept as the
    // template of the others: copying a database is quicker than making its
    // tables and indexes anew for every test.
    static QString templateName;
    // templateName is static, so only the first call per process creates tables; the scratch
    // folder and its server.ini go when scratch leaves scope, but the template database stays on
    // the server.
    if (templateName.isEmpty()) {
        QTemporaryDir scratch;
        const QString name = makeServerDatabase(scratch.path());
        {
            Database db;
            const auto st = db.open(scratch.path());
            // Only Created is accepted here: opening the empty database must build the shop, and
            // any other status throws with the open error.
            if (st != Database::OpenStatus::Created)
                throw std::runtime_error(db.openError().toStdString());
        }
        // The Database closed at the end of the block before the name is kept, as PostgreSQL
        // refuses to copy a template another session is connected to.
        templateName = name;
    }
    static QAtomicInt counter;
    const QString name = QStringLiteral("merxa_s%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter.fetchAndAddOrdered(1));
    onMaintenanceDb(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    // Each shop is a copy named merxa_s<pid>_<n>, counted apart from the merxa_t names.
    onMaintenanceDb(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templateName));
    if (!testServer(name).write(dir))
        throw std::runtime_error("cannot write server.ini");
    return name;
}

void dropServerDatabase(const QString& name)
{
    try {
        // WITH (FORCE) ends sessions still connected, which a plain DROP would refuse; errors are
        // swallowed so the destructor calling this does not throw.
        onMaintenanceDb(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    } catch (const std::exception&) {
        // a database left behind goes with the test cluster
    }
}

TempShop::TempShop()
    : TempShop(onServer())
{
}

TempShop::TempShop(bool server)
    : m_db(std::make_unique<Database>())
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    // On the server the folder's server.ini is written before reopen(), so open() on the folder
    // connects to the new database instead of making a pos.mdb.
    if (server)
        m_serverDb = makeServerShop(m_dir.path());
    reopen();
}

TempShop::~TempShop()
{
    // The connection is closed before the forced drop, which would otherwise cut it.
    m_db->close();
    if (!m_serverDb.isEmpty())
        dropServerDatabase(m_serverDb);
}

// Delegates with false, so this shop is always a file, even when MERXA_TEST_ENGINE is pg.
TempShop::TempShop(int schemaVersion)
    : TempShop(false)
{
    // Replace the new file's tables by those of the older version (a
    // full-text table takes its own tables with it, hence IF EXISTS).
    Transaction tx(*m_db);
    // Tables are listed first and dropped afterwards; names starting with sqlite_ are left out
    // because SQLite keeps them for itself.
    const QList<QVariantMap> objects = m_db->rows(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
    for (const QVariantMap& o : objects)
        m_db->exec(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(o.value(QStringLiteral("name")).toString()));
    Schema::createAt(*m_db, schemaVersion);
    tx.commit();
}

void TempShop::reopen()
{
    m_db->close();
    const auto st = m_db->open(m_dir.path());
    // A new folder gives Created and a folder already holding a shop gives Opened; both count as
    // success.
    if (st != Database::OpenStatus::Opened && st != Database::OpenStatus::Created)
        throw std::runtime_error(m_db->openError().toStdString());
}

int count(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

QString rowIdColumn(const Database& db)
{
    return db.isServer() ? QStringLiteral("rowid BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                         : QStringLiteral("rowid INTEGER PRIMARY KEY");
}

void refuseWrites(Database& db, const QString& table, const QString& event, const QString& message,
                  const QString& when)
{
    // Doubling single quotes keeps the message a valid SQL literal: can't becomes can''t.
    const QString text = QString(message).replace(u'\'', QStringLiteral("''"));
    if (!db.isServer()) {
        // The SQLite trigger is named merxa_refuse and RAISE(ABORT) fails the statement with the
        // message; allowWrites drops it by that name alone, so one such trigger exists at a time.
        db.exec(QStringLiteral("CREATE TRIGGER merxa_refuse BEFORE %1 ON %2 %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                    .arg(event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when, text));
        return;
    }
    // On PostgreSQL the condition sits inside the function, true when when is empty; RETURN NEW
    // lets the row through when the condition is false.
    db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION merxa_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$BEGIN IF %1 THEN RAISE EXCEPTION '%2'; END IF; RETURN NEW; END$$")
                .arg(when.isEmpty() ? QStringLiteral("true") : when, text));
    db.exec(QStringLiteral("CREATE TRIGGER merxa_refuse BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION merxa_refuse()")
                .arg(event, table));
}

void allowWrites(Database& db, const QString& table)
{
    // SQLite trigger names belong to the database and PostgreSQL ones to a table, hence ON table
    // only on the server.
    db.exec(db.isServer() ? QStringLiteral("DROP TRIGGER merxa_refuse ON %1").arg(table)
                          : QStringLiteral("DROP TRIGGER merxa_refuse"));
}

bool openChildShop(Database& db, const char* dataDir)
{
    const auto status = db.open(QString::fromLocal8Bit(dataDir));
    if (status != Database::OpenStatus::Opened && status != Database::OpenStatus::Created) {
        std::fprintf(stderr, "%s\n", qPrintable(db.openError()));
        return false;
    }
    // "ready" is flushed at once so a parent reading stdout through a pipe sees it without waiting
    // for the buffer to fill.
    std::printf("ready\n");
    std::fflush(stdout);
    return true;
}

} // namespace merxa::test
