#pragma once
// The users of the shop (table 用户): the users list, its search, adding,
// changing and deleting a user with his 53 rights, and the change of one's
// own password. Passwords are stored as hashes only; the list never shows them.
#include "core/ListModel.h"
#include "masterdata/ListQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace merxa {

class Database;
class Prompt;

namespace users {

// The list's columns: 编号, 用户, 密码, the 53 rights, then the row's
// identity (hidden: width 0, so neither printed nor exported).
enum Column { ColCode = 0, ColName = 1, ColPassword = 2, ColFirstRight = 3 };
int identityColumn();
QVector<ListColumn> listColumns();
// What the 密码 column shows for every user.
QString hiddenPassword();

// The items of the condition box and the column each searches.
const QStringList& queryItems(); // "编号", "用户"
ListQuery condition(const QString& item, const QString& text);

// Every user matching the condition, in table order, as list lines.
QVector<ListRow> lines(const Database& db, const ListQuery& condition = {});
// The list line of one row; empty when the row is gone.
ListRow line(const Database& db, qint64 rowId);
// The row identity a list line carries; 0 when it has none.
qint64 rowIdOf(const ListRow& line);

// The next user code (YH0001 for the first user).
QString proposeCode(const Database& db);

// What the user window hands over.
struct UserEdit {
    qint64 rowId = 0;    // the row shown when the window opened; 0 adds a user
    QString code;        // 编号
    QString name;        // 名称
    QString password;    // as typed; when changing a user, empty keeps the stored one
    QList<bool> rights;  // the 53 rights in column order
};

enum class Field { None, Code, Name, Password };
struct SaveResult {
    Field refused = Field::None; // the box to correct (a message was shown); None when saved
    qint64 rowId = 0;            // the saved row
    bool saved() const { return refused == Field::None && rowId != 0; }
};

// Checks and stores one user (one transaction). Code and name are stored
// trimmed; the password as the hash of its trimmed text. A 名称 that another
// user holds, in any letter case, is refused.
SaveResult save(Database& db, Prompt& prompt, const UserEdit& edit);

// Asks "确认删除[code]吗?" and deletes that one row. True when the row is
// gone afterwards (the list line is then removed).
bool remove(Database& db, Prompt& prompt, qint64 rowId, const QString& code);

// The rights of a list line, 'Y' only counting as granted.
QList<bool> rightsOf(const ListRow& line);

// frmPass: checks the old password the way the login does (trimmed), the
// repeated new one, and stores the hash of the trimmed new password for
// the user with this login name (letter case ignored). True only when the
// stored password was changed.
bool changePassword(Database& db, Prompt& prompt, const QString& loginName, const QString& oldPassword,
                    const QString& newPassword, const QString& repeated);

} // namespace users
} // namespace merxa
