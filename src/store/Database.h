#pragma once
#include "store/ServerSettings.h"
// The shop's database: the file pos.mdb in the data folder, or the server
// named by the data folder's server.ini, reached through QtSql. Every statement goes through exec() with bound values; a failed
// statement throws DbError, which the application reports and survives.
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <stdexcept>

struct sqlite3;

namespace merxa {

class WalCheckpointer;

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& detail = {}, const QString& code = {});
    // What the user reads, in Chinese.
    QString message() const { return m_message; }
    // The driver's own text and the statement, for the details.
    QString detail() const { return m_detail; }
    // The engine's error code (SQLSTATE on the server), empty when none.
    QString code() const { return m_code; }
    // Another connection's work stood in the way (serialization failure,
    // deadlock, a number taken at the same moment): running the whole
    // transaction again is expected to succeed.
    bool isConflict() const;

private:
    QString m_message;
    QString m_detail;
    QString m_code;
};

class Database {
public:
    static constexpr const char* FileName = "pos.mdb";
    // How long a statement waits for another connection's lock.
    static constexpr int BusyTimeoutMs = 5000;
    // How often a transaction that met a conflict is run again.
    static constexpr int ConflictRetries = 20;

    enum class Engine { Sqlite, Postgres };

    enum class OpenStatus {
        Opened,     // an existing Merxa database, upgraded to this version
        Created,    // the file was missing and has been created
        NotMerxa,   // the file exists but is no Merxa database; left untouched
        TooNew,     // written by a newer Merxa; left untouched
        CannotOpen, // the file or folder cannot be opened or written
    };

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the server named by dataDir/server.ini when there is one, else
    // dataDir/pos.mdb; a missing file or an empty server database is
    // created with the whole schema.
    OpenStatus open(const QString& dataDir);
    // Opens the given server (dataDir keeps backups and pictures).
    OpenStatus openServer(const ServerSettings& server, const QString& dataDir);
    // A Chinese explanation of the last failed open.
    QString openError() const { return m_openError; }
    // Called once when opening finds tables of an older version, before
    // they are upgraded (on a big shop that takes a minute or more).
    void setUpgradeNotice(std::function<void()> notice) { m_upgradeNotice = std::move(notice); }
    void close();
    bool isOpen() const;

    QString dataDir() const { return m_dataDir; }
    QString filePath() const;
    Engine engine() const { return m_engine; }
    bool isServer() const { return m_engine == Engine::Postgres; }
    // What is open, for messages: the file's path or "host:port/database".
    QString location() const;
    // The server's connection, for the backup tools (empty on a file).
    const ServerSettings& server() const { return m_server; }
    QSqlDatabase connection() const;
    // The engine handle, for whole-file operations (backup and restore).
    sqlite3* sqliteHandle() const;

    // Runs one statement with its values bound in order. Throws DbError.
    QSqlQuery exec(const QString& sql, const QVariantList& binds = {}) const;
    // Runs a statement that returns no rows (UPDATE, DELETE); returns the
    // number of rows it changed. Throws DbError.
    int run(const QString& sql, const QVariantList& binds = {}) const;
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString& sql, const QVariantList& binds = {}) const;
    // First row by column name, empty when no row.
    QVariantMap row(const QString& sql, const QVariantList& binds = {}) const;
    QList<QVariantMap> rows(const QString& sql, const QVariantList& binds = {}) const;
    // Adds one row; the column names come from the program, never from input.
    void insert(const QString& table, const QVariantMap& values) const;
    // Adds rows that name the same columns, in few statements (many rows
    // to one INSERT); rows naming other columns go in statements of their own.
    void insertRows(const QString& table, const QList<QVariantMap>& rows) const;
    // The given columns (and the key) of the rows of table whose keyColumn
    // holds one of the keys, in one statement; on the server, with lock,
    // the rows stay locked until the transaction ends, taken in key order
    // (see lockRows).
    QList<QVariantMap> rowsByKeys(const QString& table, const QString& keyColumn, const QStringList& columns,
                                  QStringList keys, bool lock) const;
    // Sets number columns of many rows in one statement: each of values is
    // the key followed by the new numbers in the order of columns.
    void updateNumbers(const QString& table, const QString& keyColumn, const QStringList& columns,
                       const QList<QVariantList>& values) const;
    // The same, returning the new row's rowid.
    qint64 insertReturningId(const QString& table, const QVariantMap& values) const;
    bool hasTable(const QString& table) const;

    // Transaction nesting: only the outermost Transaction begins and ends.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // How often the file's log has been copied into it in the background.
    int backgroundCheckpoints() const;
    // On the server, locks the rows of table whose column holds one of the
    // keys until the transaction ends, taken in key order so that two
    // connections locking overlapping keys never wait on each other in a
    // circle. Does nothing on a file, where one writer works at a time.
    void lockRows(const QString& table, const QString& column, QStringList keys) const;
    // Runs work, which makes its own Transaction; when it fails on a
    // conflict with another connection (DbError::isConflict), its
    // transaction has been rolled back and it is run again, up to
    // ConflictRetries times. Inside an open transaction it just runs work:
    // the outermost caller retries.
    void retrying(const std::function<void()>& work);

private:
    OpenStatus openSchema(bool created);
    // run(), scalar(), row(), rows() and insert() keep their statements
    // prepared for the life of the connection: a posting runs the same few
    // statements for every line.
    QSqlQuery& prepared(const QString& sql) const;
    void execPrepared(QSqlQuery& q, const QString& sql, const QVariantList& binds) const;

    mutable QHash<QString, QSqlQuery*> m_prepared;
    QString m_connName;
    QString m_dataDir;
    QString m_openError;
    // The file's log is copied into it from a thread of its own.
    std::unique_ptr<WalCheckpointer> m_checkpointer;
    std::function<void()> m_upgradeNotice;
    QString m_serverName;
    ServerSettings m_server;
    Engine m_engine = Engine::Sqlite;
    int m_depth = 0;
    bool m_rollbackOnly = false;
};

// Scoped transaction: commits only when commit() is called; otherwise the
// destructor rolls back, so an exception leaves the data as it was.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace merxa
