/*
 * Holds the non-widget logic behind the login window and the first-start checks.
 * databaseChoiceNeeded and connectServer decide and save where the data lives. LoginLogic checks a
 * name and password against the 用户 table, logs each attempt to the audit log, and tells the window
 * what to do next. The lock screen is a flag in the shared Session: lock sets it, a successful
 * submit reports and clears it, and cancel asks for confirmation while it is set. FirstAdmin
 * stores the first user with every right.
 */
#include "shell/Login.h"

#include "shell/Passwords.h"
#include "core/Session.h"
#include "store/AuditLog.h"
#include "store/Database.h"
#include "store/Numbering.h"
#include "store/Schema.h"
#include "store/ServerSettings.h"
#include "store/SettingsStore.h"

#include <QDir>
#include <QFile>
#include "core/Prompt.h"

namespace merxa {

bool databaseChoiceNeeded(const QString& dataDir)
{
    // The choice is needed only when the folder holds neither the local database file nor saved
    // server settings.
    return !QFile::exists(QDir(dataDir).filePath(QString::fromLatin1(Database::FileName)))
        && !ServerSettings::exists(dataDir);
}

QString connectServer(const ServerSettings& server, const QString& dataDir)
{
    if (server.host.trimmed().isEmpty() || server.database.trimmed().isEmpty() || server.user.trimmed().isEmpty())
        return QStringLiteral("请输入服务器地址、数据库名和用户名。");
    // The probe connection only proves the settings work. It is closed before they are written, so
    // nothing is saved for a server that failed.
    Database probe;
    const Database::OpenStatus st = probe.openServer(server, dataDir);
    if (st != Database::OpenStatus::Opened && st != Database::OpenStatus::Created)
        return probe.openError();
    probe.close();
    if (!server.write(dataDir))
        return QStringLiteral("无法在数据文件夹 %1 里保存服务器的连接设置。").arg(dataDir);
    return {};
}

QString databaseText(const Database& db)
{
    return db.isServer() ? QStringLiteral("服务器 %1").arg(db.location())
                         : QStringLiteral("本机数据库（%1）").arg(db.location());
}

QString openedShopText(Database& db)
{
    QString shop;
    // A database error while reading the settings leaves the name empty, which is shown like an
    // unset name; 无 also counts as unset.
    try {
        shop = SettingsStore(db).value(QStringLiteral("店铺名称")).trimmed();
    } catch (const DbError&) {
    }
    if (shop.isEmpty() || shop == QStringLiteral("无"))
        shop = QStringLiteral("（未设置店名）");
    return QStringLiteral("店铺：%1\n数据库：%2").arg(shop, databaseText(db));
}

LoginLogic::LoginLogic(Database& db, Session& session, Prompt& prompt)
    : m_db(db)
    , m_session(session)
    , m_prompt(prompt)
{
}

QStringList LoginLogic::userNames() const
{
    QStringList names;
    for (const QVariantMap& r : m_db.rows(QStringLiteral("SELECT * FROM 用户")))
        names << r.value(QStringLiteral("名称")).toString();
    return names;
}

LoginLogic::Result LoginLogic::submit(const QString& name, const QString& password)
{
    if (name.isEmpty()) {
        m_prompt.message(QStringLiteral("请输入用户名！"), QStringLiteral("Merxa"));
        return {Outcome::Stay, Focus::UserName};
    }
    // loginName is set before the lookup, even for a name that turns out to be unknown; the lookup
    // matches the name case-insensitively.
    m_session.loginName = name;
    const QVariantMap row =
        m_db.row(QStringLiteral("SELECT 编号, 密码 FROM 用户 WHERE lower(名称)=lower(?)"), {name});
    if (row.isEmpty()) {
        AuditLog::add(m_db, name, AuditLog::kLoginFailed, QStringLiteral("用户名不存在"));
        m_prompt.message(QStringLiteral("用户名不存在，请重新输入。"), QStringLiteral("提示窗口"));
        return {Outcome::Stay, Focus::UserName};
    }
    const QString stored = row.value(QStringLiteral("密码")).toString().trimmed();
    const QString typed = password.trimmed();
    // On a match with a stored value that is not a hash, the UPDATE also requires the old raw 密码,
    // so a row changed in the meantime is left alone.
    if (passwordMatches(stored, typed)) {
        // A password kept from before hashing is hashed on its first use.
        if (!stored.isEmpty() && !isPasswordHash(stored))
            m_db.exec(QStringLiteral("UPDATE 用户 SET 密码=? WHERE 编号=? AND 密码=?"),
                      {hashPassword(typed), row.value(QStringLiteral("编号")), row.value(QStringLiteral("密码"))});
        m_session.currentUser = name;
        AuditLog::add(m_db, name, AuditLog::kLogin, m_session.lockScreen ? QStringLiteral("解除锁屏") : QString());
        // relogin is read from lockScreen before the flag is cleared, so a login from the lock
        // screen reports it exactly once.
        Result r{Outcome::LoggedIn, Focus::None, m_session.lockScreen};
        m_session.lockScreen = false;
        return r;
    }
    // Traced: the first wrong password logs 第1次 and m_failed becomes 1. After three wrong
    // passwords m_failed is 3, so the fourth logs 第4次 and returns Quit instead of another try.
    AuditLog::add(m_db, name, AuditLog::kLoginFailed, QStringLiteral("密码错误（第%1次）").arg(m_failed + 1));
    if (m_failed >= 3) {
        m_prompt.message(QStringLiteral("密码输入错误,请向系统管理员查询!"), QString());
        return {Outcome::Quit, Focus::None};
    }
    m_prompt.message(QStringLiteral("密码错误,请重新输入密码!"), QStringLiteral("Merxa"));
    ++m_failed;
    return {Outcome::Stay, Focus::Password};
}

LoginLogic::CancelOutcome LoginLogic::cancel()
{
    if (!m_session.lockScreen)
        return CancelOutcome::Quit;
    if (!m_prompt.askOkCancel(QStringLiteral("当前处于锁屏状态，确定退出吗？"), QStringLiteral("Merxa")))
        return CancelOutcome::StayOpen;
    return CancelOutcome::ExitMain;
}

void LoginLogic::lock()
{
    m_session.lockScreen = true;
}

namespace FirstAdmin {

bool needed(const Database& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 用户")).toInt() == 0;
}

bool create(Database& db, Prompt& prompt, const QString& name, const QString& password, const QString& repeated)
{
    const QString user = name.trimmed();
    if (user.isEmpty()) {
        prompt.message(QStringLiteral("请输入用户名。"));
        return false;
    }
    if (password.trimmed().isEmpty()) {
        prompt.message(QStringLiteral("请输入密码。"));
        return false;
    }
    if (password != repeated) {
        prompt.message(QStringLiteral("两次输入的密码不一样，请重新输入。"));
        return false;
    }
    QVariantMap values{{QStringLiteral("编号"), nextMasterCode(db, QStringLiteral("用户"))},
                       {QStringLiteral("名称"), user},
                       {QStringLiteral("密码"), hashPassword(password.trimmed())}};
    // Every right column is set to Y for the first user.
    for (const QString& right : Schema::rightColumns())
        values.insert(right, QStringLiteral("Y"));
    // needed is checked again inside the transaction. If a user was added since the window opened,
    // nothing is inserted and the transaction is never committed.
    Transaction tx(db);
    if (!needed(db)) {
        prompt.message(QStringLiteral("已经有用户了，请直接登录。"));
        return false;
    }
    db.insert(QStringLiteral("用户"), values);
    tx.commit();
    return true;
}

} // namespace FirstAdmin
} // namespace merxa
