/*
 * Runs whole-database maintenance: on a file through SQLite's online backup, on the server through
 * ServerDump. Backup and restore share copyDatabase, which runs one backup to the end and lets the
 * stored busyWait decide whether to retry while the database is busy. copyToFile wraps it for a
 * new file, and writeBeside writes into a ".part" file and renames it only after success. Restore
 * checks the chosen file, keeps a dated copy of the live data, and only then overwrites the live
 * handle and upgrades the schema. Failures return false with a Chinese reason in *error.
 */
#include "store/Maintenance.h"

#include "store/AuditLog.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/ServerDump.h"
#include "store/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

namespace merxa {

namespace {

// The engine's result code as a reason the shop owner can act on.
QString engineReason(int rc)
{
    // Masking with 0xff turns an extended code such as an I/O write error into its primary code,
    // so each family gets one message; other codes show the engine's own text for rc.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库正在使用中，请关闭正在读取的列表后再试");
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间不足");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法建立或打开文件，请检查文件夹是否存在、能否写入");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有写入的权限");
    case SQLITE_IOERR:
        return QStringLiteral("读写磁盘时出错");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件已损坏");
    default:
        return QStringLiteral("数据库出错（%1）").arg(QString::fromUtf8(sqlite3_errstr(rc)));
    }
}

// Copies the whole of src into dst with the engine's online backup.
bool copyDatabase(sqlite3* src, sqlite3* dst, QString* error, const Maintenance::BusyWait& busyWait)
{
    // When the backup cannot start, the reason is read from dst, where sqlite3_backup_init records
    // its error.
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) {
        *error = engineReason(sqlite3_errcode(dst));
        return false;
    }
    // A busy database is retried while busyWait agrees, never for ever: a
    // list still reading the live database would otherwise hold the copy up.
    // Only busyWait waits: the connections' own lock timeout is off meanwhile.
    sqlite3_busy_timeout(src, 0);
    sqlite3_busy_timeout(dst, 0);
    int rc;
    int waits = 0;
    do {
        // A step of -1 copies every remaining page at once. SQLITE_OK means pages remain, and BUSY
        // or LOCKED loop again while busyWait agrees. Any other code, SQLITE_DONE included, ends
        // the loop.
        rc = sqlite3_backup_step(b, -1);
        // waits counts from 0, one more per busy result. An empty busyWait gives up at the first
        // busy result, which leaves rc as BUSY or LOCKED.
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !(busyWait && busyWait(waits++)))
            break;
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // The result of finish is not kept; rc from the last step decides success. The timeouts are
    // restored on every path, failure included.
    sqlite3_backup_finish(b);
    sqlite3_busy_timeout(src, Database::BusyTimeoutMs);
    sqlite3_busy_timeout(dst, Database::BusyTimeoutMs);
    // Only SQLITE_DONE means the whole database was copied; a copy abandoned while busy reports
    // that the database is in use.
    if (rc != SQLITE_DONE) {
        *error = engineReason(rc);
        return false;
    }
    return true;
}

// Copies the open database into a new file at path.
bool copyToFile(sqlite3* src, const QString& path, QString* error, const Maintenance::BusyWait& busyWait)
{
    QFile::remove(path);
    sqlite3* dst = nullptr;
    // sqlite3_open_v2 may hand back a handle even when it fails, so dst is closed in both cases;
    // closing a null handle does nothing.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ok = rc == SQLITE_OK;
    if (!ok)
        *error = engineReason(rc);
    else
        ok = copyDatabase(src, dst, error, busyWait);
    sqlite3_close(dst);
    // A failed copy leaves no half-written file at path.
    if (!ok)
        QFile::remove(path);
    return ok;
}

} // namespace

bool Maintenance::waitBriefly(int waits)
{
    // With waits counting earlier waits from 0, there are at most 100 sleeps of 50 ms, about five
    // seconds, before the copy gives up.
    if (waits >= 100)
        return false;
    sqlite3_sleep(50);
    return true;
}

const QStringList& Maintenance::initialisedTables()
{
    // Split from one UTF-8 literal into 29 names, built once; initialise reports this count in the
    // audit log.
    static const QStringList t = QString::fromUtf8(
                                     "采购单,采购单明细,采购计划,仓库,调失单,调失单明细,付款单,付款单明细,公司信息,"
                                     "供应商,会员,交班结算,客户,库存,零售单,零售单明细,盘点单,盘点单明细,配送单,"
                                     "配送单明细,批发单,批发单明细,商品信息,收款单,收款单明细,数据统计,系统设置,"
                                     "业务员,员工工资")
                                     .split(u',');
    return t;
}

void Maintenance::initialise(const QString& user)
{
    // The commit is the last step, so the emptied tables, the new settings row and the audit entry
    // are committed together.
    Transaction tx(m_db);
    for (const QString& t : initialisedTables())
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(t));
    // 系统设置 is among the emptied tables, so its row has to be written again here.
    SettingsStore(m_db).ensureRow();
    AuditLog::add(m_db, user, AuditLog::kInitialised, QStringLiteral("清空了%1个表").arg(initialisedTables().size()));
    tx.commit();
}

QString Maintenance::backupFilePath(const QString& folder, const QDate& date)
{
    // One name per day (yyyy-MM-dd), so a second backup on the same day has the same path and
    // replaces the first.
    return QDir(folder).filePath(QStringLiteral("pos") + date.toString(QStringLiteral("yyyy-MM-dd")) +
                                 QStringLiteral(".mdb"));
}

QString Maintenance::serverBackupFilePath(const QString& folder, const QDate& date)
{
    return QDir(folder).filePath(QStringLiteral("pos") + date.toString(QStringLiteral("yyyy-MM-dd")) +
                                 QString::fromLatin1(ServerBackupSuffix));
}

QString Maintenance::backupFolder(const QString& setting, const QString& dataDir, QString* error)
{
    const QString s = setting.trimmed();
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    // "无" counts as no setting, like an empty text.
    if (s.isEmpty() || s == QStringLiteral("无"))
        return refuse(QStringLiteral("没有设置数据库备份地址，请先在“系统信息”中设置。"));
    // The default older shops kept: the folder 备份 of the data folder here.
    static const QRegularExpression oldDefault(QStringLiteral("^[Dd]:\\\\Merxa\\\\?$"));
    // Matches D:\Merxa with or without a trailing backslash and with either case of the drive
    // letter. It is checked before the next test, which would otherwise refuse it.
    if (oldDefault.match(s).hasMatch())
        return QDir::cleanPath(QDir(dataDir).filePath(QStringLiteral("备份")));
    // The pattern has two alternatives: a drive letter at the start, or a backslash anywhere.
    // "E:\备份" and "备份\日" are refused, while "备份" or "备份/日" go on.
    static const QRegularExpression otherComputer(QStringLiteral("^[A-Za-z]:|\\\\"));
    if (otherComputer.match(s).hasMatch())
        return refuse(QStringLiteral("数据库备份地址“%1”是另一台电脑上的写法，这台电脑上没有这个文件夹。"
                                     "请在“系统信息”中改为本机的文件夹，例如“备份”（数据文件夹里的备份文件夹）。")
                          .arg(s));
    const QString dir = QDir::cleanPath(QDir(dataDir).filePath(s)); // an absolute path stays as it is
    const QFileInfo info(dir);
    // A folder that does not exist yet is accepted; backup creates it with mkpath.
    if (info.exists() && !info.isDir())
        return refuse(QStringLiteral("数据库备份地址“%1”是一个文件，不是文件夹，请在“系统信息”中改正。")
                          .arg(QDir::toNativeSeparators(dir)));
    return dir;
}

bool Maintenance::backup(const QString& folderSetting, const QDate& date, QString* target, QString* error)
{
    const QString dir = backupFolder(folderSetting, m_db.dataDir(), error);
    // backupFolder has already written the reason into *error.
    if (dir.isEmpty())
        return false;
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("无法建立备份文件夹 %1。").arg(dir);
        return false;
    }
    const QString path = m_db.isServer() ? serverBackupFilePath(dir, date) : backupFilePath(dir, date);
    // The path is reported before the copy, so the caller knows the file name even when the copy
    // fails.
    if (target)
        *target = path;
    if (m_db.isServer())
        return backupServer(path, error);
    sqlite3* src = m_db.sqliteHandle();
    if (!src) {
        *error = QStringLiteral("数据库没有打开。");
        return false;
    }
    // The copy goes into the temporary file, and writeBeside puts it in place only after it
    // succeeds.
    return writeBeside(path, error, [&](const QString& temp, QString* why) {
        return copyToFile(src, temp, why, m_busyWait);
    });
}

bool Maintenance::writeBeside(const QString& path, QString* error,
                              const std::function<bool(const QString& temp, QString* why)>& write)
{
    // Write beside the target first, so a failed copy never spoils the
    // day's earlier backup.
    const QString temp = path + QStringLiteral(".part");
    QString why;
    if (!write(temp, &why)) {
        QFile::remove(temp);
        *error = QStringLiteral("数据备份失败：%1。").arg(why);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the earlier copy of the day is removed
    // first.
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        *error = QStringLiteral("数据备份失败：无法写入 %1。").arg(path);
        return false;
    }
    return true;
}

bool Maintenance::isMerxaDatabase(const QString& path, QString* reason)
{
    auto say = [reason](const QString& r) {
        if (reason)
            *reason = r;
        return false;
    };
    if (!QFileInfo(path).isFile())
        return say(QStringLiteral("文件不存在。"));
    sqlite3* h = nullptr;
    // Opened read-only so that checking a file never changes it. The handle is closed even when
    // the open fails, because the engine may still allocate one.
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return say(QStringLiteral("无法打开这个文件。"));
    }
    int version = -1;
    int tables = 0;
    sqlite3_stmt* st = nullptr;
    // A file without merxa_schema fails to prepare here and keeps version -1.
    if (sqlite3_prepare_v2(h, "SELECT version FROM merxa_schema", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    // finalize accepts the null statement left by a failed prepare.
    sqlite3_finalize(st);
    st = nullptr;
    if (sqlite3_prepare_v2(h,
                           "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name IN "
                           "('系统设置','用户','商品信息','库存','零售单','零售单明细')",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        tables = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    // All six core tables and a version of at least 1 are required. An older version, such as 5,
    // passes, because restore upgrades it afterwards.
    if (version < 1 || tables != 6)
        return say(QStringLiteral("这个文件不是 Merxa 的数据库。"));
    if (version > Schema::CurrentVersion)
        return say(QStringLiteral("这个数据库来自更新版本的 Merxa，无法恢复。"));
    return true;
}

bool Maintenance::backupServer(const QString& path, QString* error)
{
    return writeBeside(path, error, [&](const QString& temp, QString* why) {
        return ServerDump::dump(m_db.server(), temp, why);
    });
}

bool Maintenance::restoreServer(const QString& source, QString* keptCopy, QString* error)
{
    if (!ServerDump::isDumpFile(source)) {
        *error = QStringLiteral("数据恢复失败：这个文件不是服务器数据库的备份。原有数据没有改动。");
        return false;
    }
    QString why;
    // The kept copy goes in the data folder as "pos-恢复前-" plus a timestamp to the second plus
    // ".dump", so repeated restores never overwrite each other.
    const QString kept = QDir(m_db.dataDir())
                             .filePath(QStringLiteral("pos-恢复前-") +
                                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
                                       QString::fromLatin1(ServerBackupSuffix));
    // The current data must be saved before anything is replaced; if it cannot be, the server is
    // left as it was.
    if (!ServerDump::dump(m_db.server(), kept, &why)) {
        *error = QStringLiteral("数据恢复失败：无法保留现有数据（%1）。原有数据没有改动。").arg(why);
        return false;
    }
    if (keptCopy)
        *keptCopy = kept;
    // The restore replaces the tables this connection has statements
    // prepared on: it lets go of them first and opens the database anew.
    const QString dataDir = m_db.dataDir();
    const ServerSettings server = m_db.server();
    m_db.close();
    const bool ok = ServerDump::restore(server, source, &why);
    // The connection is opened again whether or not the restore worked. A restore failure is
    // reported ahead of any failure to reopen.
    const Database::OpenStatus st = m_db.openServer(server, dataDir);
    if (!ok) {
        *error = QStringLiteral("数据恢复失败：%1。原有数据没有改动。").arg(why);
        return false;
    }
    if (st != Database::OpenStatus::Opened) {
        *error = QStringLiteral("数据恢复失败：%1").arg(m_db.openError());
        return false;
    }
    return true;
}

bool Maintenance::restore(const QString& source, QString* keptCopy, QString* error)
{
    if (m_db.isServer())
        return restoreServer(source, keptCopy, error);
    QString why;
    // Canonical paths resolve links and different spellings of the same file; the result is empty
    // for a file that does not exist.
    const QString live = QFileInfo(m_db.filePath()).canonicalFilePath();
    if (!live.isEmpty() && QFileInfo(source).canonicalFilePath() == live) {
        *error = QStringLiteral("数据恢复失败：所选的文件就是正在使用的数据库，不能把它恢复到它自己上面。"
                                "请选择备份文件夹里的备份文件。原有数据没有改动。");
        return false;
    }
    if (!isMerxaDatabase(source, &why)) {
        *error = QStringLiteral("数据恢复失败：%1原有数据没有改动。").arg(why);
        return false;
    }
    sqlite3* handle = m_db.sqliteHandle();
    if (!handle) {
        *error = QStringLiteral("数据库没有打开。");
        return false;
    }
    // Keep what is about to be replaced.
    const QString kept = QDir(m_db.dataDir())
                             .filePath(QStringLiteral("pos-恢复前-") +
                                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
                                       QStringLiteral(".mdb"));
    // The live data is copied with the same busy wait as a backup, before the source is opened.
    if (!copyToFile(handle, kept, &why, m_busyWait)) {
        *error = QStringLiteral("数据恢复失败：无法保留现有数据（%1）。原有数据没有改动。").arg(why);
        return false;
    }
    if (keptCopy)
        *keptCopy = kept;

    sqlite3* src = nullptr;
    // The source is opened read-only, and it is closed again on both paths.
    if (sqlite3_open_v2(source.toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(src);
        *error = QStringLiteral("数据恢复失败：无法打开 %1。原有数据没有改动。").arg(source);
        return false;
    }
    // The backup into the live database is all or nothing.
    const bool ok = copyDatabase(src, handle, &why, m_busyWait);
    sqlite3_close(src);
    if (!ok) {
        *error = QStringLiteral("数据恢复失败：%1。原有数据没有改动。").arg(why);
        return false;
    }
    // Brings a restored file from an older version up to the current one. It also makes any
    // missing indexes and the goods search index, even for a file that is already current.
    Schema::upgrade(m_db);
    return true;
}

} // namespace merxa
