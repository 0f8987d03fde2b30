#pragma once
// The users of the shop (table 用户): the users list as a record list, the
// saving of a user with his rights, and the change of one's own password.
// Passwords are stored as hashes only; the list never shows them.
#include "core/Records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace merxa {

class Database;
class Prompt;

namespace users {

// The users list: 编号, 用户, 密码 (shown "******"), the rights, the
// role the rights make (角色), then the row's identity (hidden, so neither
// printed nor exported). Chooser items
// "编号" and "用户" (searching 名称). Lines are read, searched and deleted
// by the record-list routines (records::lines, records::condition,
// records::remove, records::rowId).
const RecordKind& kind();
enum Column { ColCode = 0, ColName = 1, ColPassword = 2, ColFirstRight = 3 };

// The list line of one row; empty when the row is gone.
ListRow line(const Database& db, qint64 rowId);
// The rights of a list line, 'Y' only counting as granted.
QList<bool> rightsOf(const ListRow& line);
// The next user code (YH0001 for the first user).
QString proposeUserCode(const Database& db);

// What the user window hands over.
struct UserEdit {
    qint64 rowId = 0;    // the row shown when the window opened; 0 adds a user
    QString code;        // 编号
    QString name;        // 名称
    QString password;    // as typed; when changing a user, empty keeps the stored one
    QList<bool> rights;  // the rights in column order
    QString by = {};     // who saves: the audit log names him when rights change
};

// A role: a name and the rights (用户 columns) it grants; every other
// right is refused. The user form fills its boxes from one with a click.
struct Role {
    QString name;
    QStringList rights;
};
// 收银员, 店长, 库管, 财务, 管理员.
const QList<Role>& roles();
// The role whose rights are exactly these (column order); "自定义" otherwise.
QString roleOf(const QList<bool>& rights);
// The rights of a role in column order (nothing for a name that is none).
QList<bool> rightsOfRole(const QString& role);
// The right that manages the users; the last user holding it keeps it
// while other users remain.
inline const QString kUserAdminRight = QStringLiteral("用户管理");
inline const QString kLastUserAdmin = QStringLiteral("至少保留一个有用户管理权限的用户。");
// Why a user may not be deleted ("" when he may): the last holder of
// 用户管理 stays while other users remain.
QString keepUser(const Database& db, qint64 rowId);

enum class Field { None, Code, Name, Password, Rights };
struct SaveResult {
    Field refused = Field::None; // the box to correct (a message was shown); None when saved
    qint64 rowId = 0;            // the saved row
    bool saved() const { return refused == Field::None && rowId != 0; }
};

// Checks and stores one user (one transaction). Code and name are stored
// trimmed; the password as the hash of its trimmed text. A 名称 that another
// user holds, in any letter case, is refused; a repeated 编号 is accepted.
// Taking 用户管理 from its last holder while other users remain is refused
// (Field::Rights). A new user, or rights granted or taken, leave a row of
// the audit log.
SaveResult save(Database& db, Prompt& prompt, const UserEdit& edit);

// frmPass: checks the old password the way the login does (trimmed), the
// repeated new one, and stores the hash of the trimmed new password for
// the user with this login name (letter case ignored). True only when the
// stored password was changed.
bool changePassword(Database& db, Prompt& prompt, const QString& loginName, const QString& oldPassword,
                    const QString& newPassword, const QString& repeated);

} // namespace users
} // namespace merxa
