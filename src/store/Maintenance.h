#pragma once
// Whole-database operations: initialise, back up, restore.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace merxa {

class Database;

class Maintenance {
public:
    // Asked when the database is busy during a copy (a list still reading
    // it), with the number of waits so far; true after waiting a little to
    // try again, false to give up.
    using BusyWait = std::function<bool(int waits)>;
    // Waits 50 ms at a time, for five seconds at most.
    static bool waitBriefly(int waits);

    explicit Maintenance(Database& db, BusyWait busyWait = waitBriefly)
        : m_db(db)
        , m_busyWait(std::move(busyWait))
    {
    }

    // Tables emptied by initialise, in order; users, the category tree, the
    // attribute lists and member types are kept.
    static const QStringList& initialisedTables();

    // Empties the business tables in one transaction, then writes the
    // settings row 'NO1' anew with its defaults. The audit log is kept and
    // gains the row of this, naming user.
    void initialise(const QString& user = {});

    // folder + "pos" + date + ".mdb".
    static QString backupFilePath(const QString& folder, const QDate& date);
    // A server's backup (pg_dump custom format): folder + "pos" + date + ".dump".
    static constexpr const char* ServerBackupSuffix = ".dump";
    static QString serverBackupFilePath(const QString& folder, const QDate& date);

    // The folder a 数据库备份地址 names on this computer: a relative path is
    // taken from the data folder, and so is the default of older shops
    // ("D:\Merxa\"), which becomes the folder 备份 in the data folder. Empty
    // with a Chinese reason in *error when the text cannot be a folder here
    // (empty, another computer's drive, a file).
    static QString backupFolder(const QString& setting, const QString& dataDir, QString* error);

    // A consistent copy of the open database into the folder the setting
    // names (created when missing), replacing that day's earlier copy. On
    // failure returns false with a Chinese reason in *error.
    bool backup(const QString& folderSetting, const QDate& date, QString* target, QString* error);

    // True when the file is a Merxa database this program can open.
    static bool isMerxaDatabase(const QString& path, QString* reason = nullptr);

    // Replaces the open database with the chosen file after checking it; the
    // replaced data is kept beside pos.mdb as a dated copy (*keptCopy). On
    // failure the open database is left as it was.
    bool restore(const QString& source, QString* keptCopy, QString* error);

private:
    bool backupServer(const QString& path, QString* error);
    // Writes path through a temporary file beside it, replaced only when
    // write succeeded.
    static bool writeBeside(const QString& path, QString* error,
                            const std::function<bool(const QString& temp, QString* why)>& write);
    bool restoreServer(const QString& source, QString* keptCopy, QString* error);

    Database& m_db;
    BusyWait m_busyWait;
};

} // namespace merxa
