#include "store/Database.h"

#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>
#include <QAtomicInt>
#include <memory>

#include <sqlite3.h>

namespace merxa {

DbError::DbError(const QString& message, const QString& detail)
    : std::runtime_error((message + QStringLiteral(" ") + detail).toStdString())
    , m_message(message)
    , m_detail(detail)
{
}

namespace {
QAtomicInt g_connCounter;

[[noreturn]] void fail(const QString& what, const QSqlError& err, const QString& sql)
{
    throw DbError(what, err.text() + QStringLiteral("\n") + sql);
}
} // namespace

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

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connName, false);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connName) && connection().isOpen();
}

void Database::close()
{
    qDeleteAll(m_prepared);
    m_prepared.clear();
    if (QSqlDatabase::contains(m_connName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connName);
    }
    m_depth = 0;
    m_rollbackOnly = false;
}

Database::OpenStatus Database::open(const QString& dataDir)
{
    close();
    m_openError.clear();
    m_dataDir = QDir(dataDir).absolutePath();
    const QString path = filePath();
    const QFileInfo info(path);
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
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            m_openError = QStringLiteral("无法打开数据库文件 %1：%2").arg(path, db.lastError().text());
            close();
            return OpenStatus::CannotOpen;
        }
    }

    try {
        const int version = existed ? Schema::version(*this) : 0;
        if (version < 0) {
            m_openError = QStringLiteral("文件 %1 不是 Merxa 的数据库，程序不会改动它。\n"
                                         "请把它移走，或用 --data-dir 指定另一个数据文件夹。")
                              .arg(path);
            close();
            return OpenStatus::NotMerxa;
        }
        if (version > Schema::CurrentVersion) {
            m_openError = QStringLiteral("数据库 %1 由更新版本的 Merxa 建立（版本 %2），请使用新版程序打开。")
                              .arg(path)
                              .arg(version);
            close();
            return OpenStatus::TooNew;
        }
        // A posted sale survives a crash or a power cut: write-ahead log,
        // synced at every commit.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        if (!existed) {
            Schema::create(*this);
            return OpenStatus::Created;
        }
        Schema::upgrade(*this);
    } catch (const DbError& e) {
        m_openError = QStringLiteral("无法使用数据库文件 %1：%2").arg(path, e.message());
        close();
        return OpenStatus::CannotOpen;
    }
    return OpenStatus::Opened;
}

sqlite3* Database::sqliteHandle() const
{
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
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(QStringLiteral("数据库语句有误。"), q.lastError(), sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        fail(QStringLiteral("数据库读写失败。"), q.lastError(), sql);
    return q;
}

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
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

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

void Database::insert(const QString& table, const QVariantMap& values) const
{
    QStringList cols, marks;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cols << QStringLiteral("\"%1\"").arg(it.key());
        marks << QStringLiteral("?");
        binds << it.value();
    }
    run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), binds);
}

bool Database::hasTable(const QString& table) const
{
    QSqlDatabase db = connection();
    return db.isOpen() && db.tables().contains(table);
}

void Database::begin()
{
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
    if (!db.commit()) {
        const QSqlError err = db.lastError();
        db.rollback();
        fail(QStringLiteral("数据库保存失败，没有保存。"), err, QStringLiteral("COMMIT"));
    }
}

void Database::rollback()
{
    if (m_depth <= 0)
        return;
    if (--m_depth > 0) {
        m_rollbackOnly = true;
        return;
    }
    connection().rollback();
    m_rollbackOnly = false;
}

Transaction::Transaction(Database& db)
    : m_db(db)
{
    m_db.begin();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    m_done = true;
    m_db.commit();
}

QString likePattern(const QString& text)
{
    return QStringLiteral("%") + text + QStringLiteral("%");
}

} // namespace merxa
