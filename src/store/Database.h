#pragma once
// The shop's database: the file pos.mdb in the data folder, reached through
// QtSql. Every statement goes through exec() with bound values; a failed
// statement throws DbError, which the application reports and survives.
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <stdexcept>

struct sqlite3;

namespace merxa {

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& detail = {});
    // What the user reads, in Chinese.
    QString message() const { return m_message; }
    // The driver's own text and the statement, for the details.
    QString detail() const { return m_detail; }

private:
    QString m_message;
    QString m_detail;
};

class Database {
public:
    static constexpr const char* FileName = "pos.mdb";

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

    // Opens dataDir/pos.mdb, creating it with the whole schema when missing.
    OpenStatus open(const QString& dataDir);
    // A Chinese explanation of the last failed open.
    QString openError() const { return m_openError; }
    void close();
    bool isOpen() const;

    QString dataDir() const { return m_dataDir; }
    QString filePath() const;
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
    bool hasTable(const QString& table) const;

    // Transaction nesting: only the outermost Transaction begins and ends.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

private:
    // run(), scalar(), row(), rows() and insert() keep their statements
    // prepared for the life of the connection: a posting runs the same few
    // statements for every line.
    QSqlQuery& prepared(const QString& sql) const;
    void execPrepared(QSqlQuery& q, const QString& sql, const QVariantList& binds) const;

    mutable QHash<QString, QSqlQuery*> m_prepared;
    QString m_connName;
    QString m_dataDir;
    QString m_openError;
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

// The LIKE pattern of a search: the typed text between % wildcards. A typed
// % or _ keeps acting as a wildcard.
QString likePattern(const QString& text);

} // namespace merxa
