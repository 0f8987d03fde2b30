#pragma once
// The login window's logic, also used as the lock screen: user list,
// password check with its three messages, the failed-password count, and
// the first administrator of a new shop.
#include <QString>
#include <QStringList>

namespace merxa {

class Database;
class Prompt;
class Session;
struct ServerSettings;

// The first start in a data folder holding neither pos.mdb nor server.ini
// asks where the shop's data lives.
bool databaseChoiceNeeded(const QString& dataDir);
// Tries the server; on success writes server.ini into dataDir and returns
// an empty text, else the reason in Chinese (nothing written).
QString connectServer(const ServerSettings& server, const QString& dataDir);

// Which database the program works on, for the login window and 系统设置:
// "本机数据库（path）" or "服务器 host:port/database".
QString databaseText(const Database& db);
// The shop's name and its database, one line.
QString openedShopText(Database& db);

class LoginLogic {
public:
    enum class Outcome {
        Stay,     // a message was shown; the window stays open
        LoggedIn, // hide the login window, show the main window
        Quit,     // end the program at once
    };
    enum class Focus { None, UserName, Password };
    struct Result {
        Outcome outcome = Outcome::Stay;
        Focus focus = Focus::None;
        // Logged in from the lock screen: the main window re-applies rights.
        bool relogin = false;
    };
    enum class CancelOutcome {
        Quit,      // plain login window: the program ends
        StayOpen,  // lock screen, the user said Cancel
        ExitMain,  // lock screen, confirmed: run the main window's exit
    };

    LoginLogic(Database& db, Session& session, Prompt& prompt);

    // Every 用户.名称 in table order.
    QStringList userNames() const;
    // 确定 with the typed name and password.
    Result submit(const QString& name, const QString& password);
    // 取消 or Esc.
    CancelOutcome cancel();
    // The main window's 锁屏 entry.
    void lock();

    // Wrong passwords since this window was created; a later success keeps it.
    int failedCount() const { return m_failed; }

private:
    Database& m_db;
    Session& m_session;
    Prompt& m_prompt;
    int m_failed = 0;
};

// The first administrator of a shop whose 用户 table is empty.
namespace FirstAdmin {
bool needed(const Database& db);
// Checks the name and the password typed twice, then stores user YH0001
// with every right. Returns false after a message when something is wrong.
bool create(Database& db, Prompt& prompt, const QString& name, const QString& password, const QString& repeated);
} // namespace FirstAdmin

} // namespace merxa
