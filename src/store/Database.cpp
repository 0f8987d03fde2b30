/*
 * Wraps one QtSql connection to either the shop's SQLite file or a PostgreSQL server, and turns
 * every failed statement into a DbError that carries the user's message, the driver text with the
 * statement, and the engine's error code. open() picks the engine by whether server settings exist
 * in the data folder. openSchema() then checks the stored schema version, sets up write-ahead
 * logging on the file, and creates or upgrades the tables. Statements run either through exec() or
 * through a per-connection cache of prepared queries shared by run(), scalar(), row() and rows().
 * begin(), commit() and rollback() keep a depth counter, so only the outermost level reaches the
 * engine, and retrying() runs conflicting outermost work again.
 */
#include "store/Database.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "store/Schema.h"
#include "store/SecretBox.h"
#include "store/ServerSettings.h"
#include "store/WalCheckpointer.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>
#include <QAtomicInt>
#include <memory>

#include <sqlite3.h>

namespace merxa {

// what() joins message and detail with a space, so a handler that only catches std::exception
// still sees the driver text. The three parts stay separate for message(), detail() and code().
DbError::DbError(const QString& message, const QString& detail, const QString& code)
    : std::runtime_error((message + QStringLiteral(" ") + detail).toStdString())
    , m_message(message)
    , m_detail(detail)
    , m_code(code)
{
}

// The codes are SQLSTATE values, which the server reports through nativeErrorCode. retrying()
// relies on this test alone to decide whether to run work again.
bool DbError::isConflict() const
{
    // serialization failure, deadlock, unique violation (a number or a
    // stock row taken by another till at the same moment)
    return m_code == QLatin1String("40001") || m_code == QLatin1String("40P01")
        || m_code == QLatin1String("23505");
}

namespace {
// Each Database takes the next number. QSqlDatabase keys connections by name across the whole
// process, so two objects never share one connection. The counter is atomic so that objects made
// on different threads still get distinct numbers.
QAtomicInt g_connCounter;

// The native error code becomes DbError::code(), which isConflict() reads. The failing statement
// is appended to the driver text after a newline.
[[noreturn]] void fail(const QString& what, const QSqlError& err, const QString& sql)
{
    throw DbError(what, err.text() + QStringLiteral("\n") + sql, err.nativeErrorCode());
}

// Why a server could not be reached, in words the shop understands; empty
// when the driver's text says nothing known.
QString serverReason(const QString& driverText)
{
    // Lowercased so the matches ignore case. The tests run in order and the first match wins: a
    // text with both "role" and "does not exist" reports a missing user even if it also names a
    // database.
    const QString t = driverText.toLower();
    if (t.contains(QLatin1String("password authentication failed")) || t.contains(QLatin1String("no password supplied")))
        return QStringLiteral("用户名或密码错误。");
    if (t.contains(QLatin1String("role")) && t.contains(QLatin1String("does not exist")))
        return QStringLiteral("服务器上没有这个用户。");
    if (t.contains(QLatin1String("database")) && t.contains(QLatin1String("does not exist")))
        return QStringLiteral("服务器上没有这个数据库。");
    if (t.contains(QLatin1String("connection refused")))
        return QStringLiteral("服务器拒绝连接（服务没有运行，或端口不对）。");
    if (t.contains(QLatin1String("could not translate host name")))
        return QStringLiteral("找不到这个服务器地址。");
    if (t.contains(QLatin1String("timeout")) || t.contains(QLatin1String("timed out")))
        return QStringLiteral("连接服务器超时。");
    if (t.contains(QLatin1String("driver not loaded")))
        return QStringLiteral("缺少数据库服务器的驱动（libqt6sql6-psql）。");
    return {};
}
} // namespace

// fetchAndAddOrdered returns the value before adding, so the first object is "merxa-0" and the
// next is "merxa-1".
Database::Database()
    : m_connName(QStringLiteral("merxa-%1").arg(g_connCounter.fetchAndAddOrdered(1)))
{
}

Database::~Database()
{
    close();
}

QString Database::filePath() const
{
    return QDir(m_dataDir).filePath(QString::fromLatin1(FileName));
}

QString Database::location() const
{
    return isServer() ? m_serverName : filePath();
}

QSqlDatabase Database::connection() const
{
    // false keeps QSqlDatabase from opening the connection as a side effect. After close() has
    // removed the name, the handle returned is invalid.
    return QSqlDatabase::database(m_connName, false);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connName) && connection().isOpen();
}

void Database::close()
{
    // The checkpointer and the cached queries go first. Every QSqlQuery in m_prepared belongs to
    // this connection, and Qt warns when removeDatabase runs while queries still use it.
    m_checkpointer.reset();
    qDeleteAll(m_prepared);
    m_prepared.clear();
    if (QSqlDatabase::contains(m_connName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connName);
    }
    // The state returns to a closed file. m_openError is kept, because every failing open sets it
    // first and then calls close(), and the caller reads it afterwards.
    m_depth = 0;
    m_rollbackOnly = false;
    m_engine = Engine::Sqlite;
    m_serverName.clear();
    m_server = {};
}

Database::OpenStatus Database::open(const QString& dataDir)
{
    close();
    m_openError.clear();
    m_dataDir = QDir(dataDir).absolutePath();
    // A server.ini in the folder wins over pos.mdb. A password that cannot be read gives
    // CannotOpen without trying the server.
    if (ServerSettings::exists(m_dataDir)) {
        std::optional<ServerSettings> server;
        try {
            server = ServerSettings::read(m_dataDir);
        } catch (const SecretBox::Error& e) {
            m_openError = QStringLiteral("无法读取服务器的密码：%1").arg(e.message());
            return OpenStatus::CannotOpen;
        }
        return openServer(*server, m_dataDir);
    }
    const QString path = filePath();
    const QFileInfo info(path);
    // Whether the file existed decides "fresh": a missing file gets the whole schema, while an
    // existing one, even an empty one, is checked by Schema::version.
    const bool existed = info.exists();

    if (existed && !info.isFile()) {
        m_openError = QStringLiteral("数据库文件 %1 不是一个文件，无法打开。").arg(path);
        return OpenStatus::CannotOpen;
    }
    if (!existed && !QDir().mkpath(m_dataDir)) {
        m_openError = QStringLiteral("无法创建数据文件夹 %1。").arg(m_dataDir);
        return OpenStatus::CannotOpen;
    }

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connName);
        db.setDatabaseName(path);
        // Statements wait up to BusyTimeoutMs (5000 ms) for another connection's lock instead of
        // failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
        if (!db.open()) {
            m_openError = QStringLiteral("无法打开数据库文件 %1：%2").arg(path, db.lastError().text());
            // close() removes the half-made connection, so the same name can be added again on the
            // next open.
            close();
            return OpenStatus::CannotOpen;
        }
    }
    return openSchema(!existed);
}

// The server's lock for making and upgrading the tables (any number no
// other program on the database uses).
static constexpr qint64 SchemaLockKey = 0x6d65727861; // "merxa"

Database::OpenStatus Database::openServer(const ServerSettings& server, const QString& dataDir)
{
    close();
    m_openError.clear();
    m_dataDir = QDir(dataDir).absolutePath();
    // The engine is set before connecting, so close() on any failure below resets it to Sqlite.
    // connect_timeout bounds the wait for an unreachable host.
    m_engine = Engine::Postgres;
    m_server = server;
    m_serverName = server.describe();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connName);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName(server.database);
        db.setUserName(server.user);
        db.setPassword(server.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=merxa"));
        if (!db.open()) {
            // The driver's own (English) text only when no known reason
            // explains it: the technician then reads the server's words.
            const QString text = db.lastError().text();
            // An empty reason makes the message quote the driver's text instead.
            const QString reason = serverReason(text);
            m_openError = reason.isEmpty()
                ? QStringLiteral("无法连接数据库服务器 %1。服务器的回答：%2").arg(m_serverName, text.simplified())
                : QStringLiteral("无法连接数据库服务器 %1：%2").arg(m_serverName, reason);
            close();
            return OpenStatus::CannotOpen;
        }
    }
    // Counts the tables in the current schema: zero makes openSchema create the whole schema
    // rather than read a version.
    bool empty = false;
    try {
        // Tills that start together make or upgrade the server's tables one
        // at a time: each waits here for the one before it, then finds the
        // tables as that one left them. (A till that fails closes its
        // connection, which lets the lock go.)
        scalar(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(SchemaLockKey));
        // An empty database becomes a new shop; any other needs our version table.
        empty = scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                      "WHERE table_schema=current_schema()"))
                    .toInt()
             == 0;
    } catch (const DbError& e) {
        m_openError = QStringLiteral("无法使用数据库服务器 %1：%2").arg(m_serverName, e.message());
        close();
        return OpenStatus::CannotOpen;
    }
    // openSchema closes the connection on every failure it reports, so the lock is released
    // explicitly only after success. Its status is returned unless the unlock itself fails.
    const OpenStatus status = openSchema(empty);
    if (isOpen()) {
        try {
            scalar(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(SchemaLockKey));
        } catch (const DbError& e) {
            m_openError = QStringLiteral("无法使用数据库服务器 %1：%2").arg(m_serverName, e.message());
            close();
            return OpenStatus::CannotOpen;
        }
    }
    return status;
}

// fresh skips reading the version and treats it as 0. A negative version means the tables are not
// Merxa's, and one above Schema::CurrentVersion means a newer program wrote them; both leave the
// data untouched and close.
Database::OpenStatus Database::openSchema(bool fresh)
{
    const QString where = location();
    try {
        const int version = fresh ? 0 : Schema::version(*this);
        if (version < 0) {
            m_openError = QStringLiteral("%1 不是 Merxa 的数据库，程序不会改动它。\n"
                                         "请把它移走，或用 --data-dir 指定另一个数据文件夹。")
                              .arg(isServer() ? QStringLiteral("服务器上的数据库 ") + where
                                              : QStringLiteral("文件 ") + where);
            close();
            return OpenStatus::NotMerxa;
        }
        if (version > Schema::CurrentVersion) {
            m_openError = QStringLiteral("数据库 %1 由更新版本的 Merxa 建立（版本 %2），请使用新版程序打开。")
                              .arg(where)
                              .arg(version);
            close();
            return OpenStatus::TooNew;
        }
        if (!isServer()) {
            // A posted sale survives a crash or a power cut: write-ahead
            // log, synced at every commit.
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            exec(QStringLiteral("PRAGMA synchronous=FULL"));
            // The log is copied into the file from a thread of its own
            // after each commit; this connection copies it itself only if
            // the log has grown past about 16 MB all the same.
            m_checkpointer = std::make_unique<WalCheckpointer>(filePath());
            // When the thread did not start, the engine's default automatic checkpoint stays in
            // force, and this connection copies the log itself at that smaller size.
            if (m_checkpointer->running())
                exec(QStringLiteral("PRAGMA wal_autocheckpoint=4000"));
        }
        if (fresh) {
            Schema::create(*this);
            return OpenStatus::Created;
        }
        // The notice fires only for a strictly older version. Schema::upgrade is called even when
        // the version is current, and then without the notice.
        if (version < Schema::CurrentVersion && m_upgradeNotice)
            m_upgradeNotice();
        Schema::upgrade(*this);
        // The first commit on a new write-ahead log also syncs the folder
        // that holds it (once, so a power cut cannot lose the log itself):
        // one small write now pays that here instead of on the first sale.
        // (A row set to what it holds writes nothing: it is changed and
        // changed back.)
        if (!isServer()) {
            // Both updates run in one transaction, so no other connection sees the negated value:
            // a stored 12 becomes -12 and then 12 again.
            Transaction tx(*this);
            run(QStringLiteral("UPDATE merxa_schema SET version=-version"));
            run(QStringLiteral("UPDATE merxa_schema SET version=-version"));
            tx.commit();
        }
    } catch (const DbError& e) {
        // The full detail goes to the log, while the user's text carries only message().
        qWarning("%s", qPrintable(e.detail()));
        m_openError = (isServer() ? QStringLiteral("无法使用数据库服务器 %1：%2") : QStringLiteral("无法使用数据库文件 %1：%2"))
                          .arg(where, e.message());
        close();
        return OpenStatus::CannotOpen;
    }
    return OpenStatus::Opened;
}

sqlite3* Database::sqliteHandle() const
{
    // Qt's SQLite driver hands out its handle as a QVariant holding a sqlite3*. The type name
    // check makes this return nullptr on the server, whose driver gives another type.
    QVariant v = connection().driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3**>(v.data());
    return nullptr;
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& binds) const
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库没有打开。"), sql);
    // exec() builds a new query on every call instead of using the cache. Forward-only reading
    // keeps the driver from buffering rows for going back.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The server prepares no CREATE, ALTER or DROP: a statement without
    // values runs as it is.
    if (binds.isEmpty() && isServer()) {
        if (!q.exec(sql))
            fail(QStringLiteral("数据库读写失败。"), q.lastError(), sql);
        return q;
    }
    // On the file even a statement without values is prepared. Values are bound by position in the
    // order given.
    if (!q.prepare(sql))
        fail(QStringLiteral("数据库语句有误。"), q.lastError(), sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        fail(QStringLiteral("数据库读写失败。"), q.lastError(), sql);
    return q;
}

// The cache key is the exact SQL text, so statements whose text differs, such as batches with
// different numbers of marks, each get their own entry. Entries live until close(). The hash
// stores pointers, so a returned reference stays valid when the hash grows.
QSqlQuery& Database::prepared(const QString& sql) const
{
    auto it = m_prepared.constFind(sql);
    if (it != m_prepared.constEnd())
        return **it;
    QSqlDatabase db = connection();
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库没有打开。"), sql);
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        fail(QStringLiteral("数据库语句有误。"), q->lastError(), sql);
    return *m_prepared.insert(sql, q.release()).value();
}

void Database::execPrepared(QSqlQuery& q, const QString& sql, const QVariantList& binds) const
{
    // Binding by index overwrites the previous call's values in place. finish() runs before
    // throwing, so a failed statement does not stay active on the connection.
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec()) {
        const QSqlError err = q.lastError();
        q.finish();
        fail(QStringLiteral("数据库读写失败。"), err, sql);
    }
}

int Database::run(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery& q = prepared(sql);
    execPrepared(q, sql, binds);
    // The count is read before finish(), which resets the query.
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

// Keys are column names. If two columns share a name, the later one replaces the earlier, because
// QVariantMap::insert overwrites.
static QVariantMap recordMap(const QSqlQuery& q)
{
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i), q.value(i));
    return m;
}

QVariant Database::scalar(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery& q = prepared(sql);
    execPrepared(q, sql, binds);
    // Only the first row is read; any further rows are dropped by finish().
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish(); // no statement stays open between calls
    return v;
}

QVariantMap Database::row(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery& q = prepared(sql);
    execPrepared(q, sql, binds);
    const QVariantMap m = q.next() ? recordMap(q) : QVariantMap();
    q.finish();
    return m;
}

QList<QVariantMap> Database::rows(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery& q = prepared(sql);
    execPrepared(q, sql, binds);
    QList<QVariantMap> out;
    while (q.next())
        out.append(recordMap(q));
    q.finish();
    return out;
}

// Columns follow QVariantMap's sorted key order, and binds are appended in the same pass, so they
// line up. For example, {b:2, a:1} gives ("a","b") VALUES (?,?) bound 1, 2. The table name goes in
// unquoted.
static QString insertSql(const QString& table, const QVariantMap& values, QVariantList& binds)
{
    QStringList cols, marks;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cols << QStringLiteral("\"%1\"").arg(it.key());
        marks << QStringLiteral("?");
        binds << it.value();
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u','));
}

void Database::insert(const QString& table, const QVariantMap& values) const
{
    QVariantList binds;
    const QString sql = insertSql(table, values, binds);
    // Because the text depends only on the column names, every insert into the same columns reuses
    // one prepared statement.
    run(sql, binds);
}

// Statements bind at most this many values (the file's limit is 32766).
static constexpr int MaxBinds = 30000;

// Consecutive rows with identical key lists share one statement, and a row with other keys starts
// a new one, so order is kept. With 7 columns, a statement takes 4285 rows: 29995 binds, plus 7
// more would pass MaxBinds.
void Database::insertRows(const QString& table, const QList<QVariantMap>& rows) const
{
    int i = 0;
    while (i < rows.size()) {
        const QStringList cols = rows[i].keys();
        QStringList quoted;
        for (const QString& c : cols)
            quoted << QStringLiteral("\"%1\"").arg(c);
        const QString mark = QStringLiteral("(") + QStringList(cols.size(), QStringLiteral("?")).join(u',')
                             + QStringLiteral(")");
        QStringList marks;
        QVariantList binds;
        // The run of rows with the same columns, up to the bind limit.
        while (i < rows.size() && rows[i].keys() == cols && binds.size() + cols.size() <= MaxBinds) {
            for (auto it = rows[i].cbegin(); it != rows[i].cend(); ++it)
                binds << it.value();
            marks << mark;
            ++i;
        }
        run(QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, quoted.join(u','), marks.join(u',')), binds);
    }
}

QList<QVariantMap> Database::rowsByKeys(const QString& table, const QString& keyColumn, const QStringList& columns,
                                        QStringList keys, bool lock) const
{
    // Empty keys are dropped, and an empty list returns without running a statement. Sorting and
    // removing duplicates give the key order that locks are taken in.
    keys.removeAll(QString());
    if (keys.isEmpty())
        return {};
    keys.sort();
    keys.removeDuplicates();
    QStringList cols{QStringLiteral("\"%1\"").arg(keyColumn)};
    for (const QString& c : columns)
        cols << QStringLiteral("\"%1\"").arg(c);
    // One statement for any number of keys: on the server the keys joined
    // by a character no code holds and split again; the file reads them
    // from a JSON array.
    if (isServer())
        return rows(QStringLiteral("SELECT %1 FROM %2 WHERE \"%3\" = ANY(string_to_array(?, chr(31))) ORDER BY \"%3\"%4")
                        .arg(cols.join(u','), table, keyColumn, lock ? QStringLiteral(" FOR UPDATE") : QString()),
                    {keys.join(QChar(0x1f))});
    return rows(QStringLiteral("SELECT %1 FROM %2 WHERE \"%3\" IN (SELECT value FROM json_each(?))")
                    .arg(cols.join(u','), table, keyColumn),
                {QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact))});
}

// With columns {a, b}, each entry of values is {key, a, b} and the set becomes "a"=v.column2,
// "b"=v.column3. Both engines name the VALUES columns column1 onwards, and the key is column1.
// Each entry must hold exactly columns.size()+1 items to match the mark.
void Database::updateNumbers(const QString& table, const QString& keyColumn, const QStringList& columns,
                             const QList<QVariantList>& values) const
{
    if (values.isEmpty())
        return;
    // UPDATE … FROM a list of rows; the server reads the listed values as
    // text until told they are numbers.
    QStringList sets;
    for (int c = 0; c < columns.size(); ++c)
        sets << (isServer() ? QStringLiteral("\"%1\"=CAST(v.column%2 AS NUMERIC(18,4))")
                            : QStringLiteral("\"%1\"=v.column%2"))
                    .arg(columns[c])
                    .arg(c + 2);
    const QString mark = QStringLiteral("(") + QStringList(columns.size() + 1, QStringLiteral("?")).join(u',')
                         + QStringLiteral(")");
    int i = 0;
    while (i < values.size()) {
        QStringList marks;
        QVariantList binds;
        // Three binds per row allow 10000 rows in each statement. A last, shorter batch has its
        // own text and so its own cache entry.
        while (i < values.size() && binds.size() + columns.size() + 1 <= MaxBinds) {
            binds += values[i];
            marks << mark;
            ++i;
        }
        run(QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS v WHERE %1.\"%4\"=v.column1")
                .arg(table, sets.join(u','), marks.join(u','), keyColumn),
            binds);
    }
}

qint64 Database::insertReturningId(const QString& table, const QVariantMap& values) const
{
    QVariantList binds;
    const QString sql = insertSql(table, values, binds);
    // exec() is used instead of the cache because the id is read from the very query that ran the
    // INSERT.
    return exec(sql, binds).lastInsertId().toLongLong();
}

bool Database::hasTable(const QString& table) const
{
    QSqlDatabase db = connection();
    // False when the connection is closed; otherwise an exact match against the driver's table
    // list.
    return db.isOpen() && db.tables().contains(table);
}

void Database::begin()
{
    // Only depth 0 starts an engine transaction and clears the rollback-only mark. If starting
    // fails, fail() throws before the depth is raised.
    if (m_depth == 0) {
        QSqlDatabase db = connection();
        if (!db.transaction())
            fail(QStringLiteral("无法开始数据库事务。"), db.lastError(), QStringLiteral("BEGIN"));
        m_rollbackOnly = false;
    }
    ++m_depth;
}

void Database::commit()
{
    // An extra commit at depth 0 is ignored, and an inner commit only lowers the depth. For
    // example, outer begin (1), inner begin (2), inner rollback (1, marked), outer commit (0): the
    // whole transaction is rolled back and this throws.
    if (m_depth <= 0)
        return;
    if (--m_depth > 0)
        return;
    QSqlDatabase db = connection();
    if (m_rollbackOnly) {
        db.rollback();
        m_rollbackOnly = false;
        throw DbError(QStringLiteral("数据库事务已撤销，没有保存。"));
    }
    // A failed commit is rolled back before the throw, with the depth already at 0. The
    // checkpointer hears only of commits that succeeded.
    if (!db.commit()) {
        const QSqlError err = db.lastError();
        db.rollback();
        fail(QStringLiteral("数据库保存失败，没有保存。"), err, QStringLiteral("COMMIT"));
    }
    if (m_checkpointer)
        m_checkpointer->committed();
}

int Database::backgroundCheckpoints() const
{
    return m_checkpointer ? m_checkpointer->copies() : 0;
}

void Database::rollback()
{
    if (m_depth <= 0)
        return;
    // An inner rollback cannot undo only its own part, so it marks the whole transaction, and the
    // outermost commit will refuse.
    if (--m_depth > 0) {
        m_rollbackOnly = true;
        return;
    }
    connection().rollback();
    m_rollbackOnly = false;
}

void Database::lockRows(const QString& table, const QString& column, QStringList keys) const
{
    // Asks for no extra columns and drops the result; only the locking matters.
    if (isServer())
        rowsByKeys(table, column, {}, std::move(keys), true);
}

void Database::retrying(const std::function<void()>& work)
{
    // At depth above 0, a rerun could not undo the enclosing transaction's work, so work runs
    // once.
    if (m_depth > 0) {
        work();
        return;
    }
    for (int attempt = 0;; ++attempt) {
        try {
            work();
            return;
        } catch (const DbError& e) {
            // work runs at most ConflictRetries times (20), at once and with no pause between
            // tries. Errors that are not conflicts, and exceptions that are not DbError, pass
            // straight through.
            if (!e.isConflict() || attempt + 1 >= ConflictRetries)
                throw;
        }
    }
}

Transaction::Transaction(Database& db)
    : m_db(db)
{
    // If begin() throws, the constructor never completes, so the destructor does not roll back a
    // level that was never opened.
    m_db.begin();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    // m_done is set first, so if commit throws, the destructor does not roll back a second time.
    m_done = true;
    m_db.commit();
}

} // namespace merxa
