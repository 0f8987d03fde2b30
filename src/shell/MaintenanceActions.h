#pragma once
// The 系统管理 menu's database maintenance with its questions and messages:
// initialise, back up, restore, and the silent backup of the exit window.
#include <QDate>
#include <QString>
#include <functional>

namespace merxa {

class Database;
class Prompt;

class MaintenanceActions {
public:
    MaintenanceActions(Database& db, Prompt& prompt)
        : m_db(db)
        , m_prompt(prompt)
    {
    }

    // Asks, then empties the business tables. True when done.
    bool initialise();
    // Backs up into the folder of 数据库备份地址 and says where.
    bool backup(const QDate& day = QDate::currentDate());
    // The exit window's backup: no message on success; a failure is said.
    bool backupSilently(const QDate& day = QDate::currentDate());
    // Asks, lets the user choose a file (chooseFile returns "" when none is
    // chosen), then restores it. True when the data was replaced.
    bool restore(const std::function<QString()>& chooseFile);

private:
    bool copy(const QDate& day, QString* target);

    Database& m_db;
    Prompt& m_prompt;
};

} // namespace merxa
