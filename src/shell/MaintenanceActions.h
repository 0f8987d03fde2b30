#pragma once
// The 系统管理 menu's database maintenance with its questions and messages:
// initialise, back up, restore, and the silent backup of the exit window.
#include <QString>

namespace merxa {

class Clock;
class Database;
class FileChooser;
class Prompt;

class MaintenanceActions {
public:
    // user: who asks, named in the audit log for initialise and restore.
    MaintenanceActions(Database& db, Prompt& prompt, const Clock& clock, const QString& user = {})
        : m_db(db)
        , m_prompt(prompt)
        , m_clock(clock)
        , m_user(user)
    {
    }

    // The backup folder as the exit window names it: the folder the backups
    // go to, or the setting as typed when it cannot be a folder here.
    QString backupFolderText() const;
    // Asks (No is the default), then empties the business tables. True when done.
    bool initialise();
    // Backs up the day's copy into the folder of 数据库备份地址 and says where.
    bool backup();
    // The exit window's backup: no message on success; a failure is said.
    bool backupSilently();
    // Asks (No is the default), lets the user choose a file in the backup
    // folder, then restores it. True when the data was replaced.
    bool restore(FileChooser& files);

private:
    bool copy(QString* target);
    QString setting() const;

    Database& m_db;
    Prompt& m_prompt;
    const Clock& m_clock;
    QString m_user;
};

} // namespace merxa
