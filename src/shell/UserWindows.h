#pragma once
// The users panel (panel 25) and the user window frmUser with the 53 rights.
#include "shell/Users.h"
#include "ui/RecordScreen.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace merxa {

class Database;
class Prompt;
class RecordPanel;
class Session;

// frmUser "用户信息": adds a user, or changes the one of a list line.
class UserForm : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };
    UserForm(Database& db, Prompt& prompt, Mode mode, const ListRow& line = {}, QWidget* parent = nullptr);

    // The list line of the saved user (after the window was accepted).
    const ListRow& savedLine() const { return m_saved; }
    QCheckBox* right(int index) const { return m_rights.at(index); }
    // 全选 / 全不选.
    void tickAll(bool on);
    // A role's button: its rights ticked, every other box cleared.
    void applyRole(const QString& role);
    // The boxes' rights in column order.
    QList<bool> rights() const;
    // "角色：收银员" beside the role buttons ("自定义" for any other mix).
    QLabel* roleLabel() const { return m_role; }
    // Who saves, named in the audit log when rights change.
    void setAuditUser(const QString& by) { m_by = by; }

private:
    void save();
    void showRole();

    Database& m_db;
    Prompt& m_prompt;
    qint64 m_rowId = 0;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QList<QCheckBox*> m_rights;
    QLabel* m_role;
    ListRow m_saved;
    QString m_by;
};

// Panel 25 用户管理: the users list as a record panel (ListView1_33, 查询
// Command25_7, 添加 1, 修改 2, 删除 3, Excel 输出 4, 打印 6) whose 添加 and
// 修改 open the user window. Its load() is LoadYongHu.
const RecordScreen& usersScreen();
RecordPanel* makeUsersPanel(Database& db, Prompt& prompt, QWidget* parent = nullptr);
// The same, its forms naming the session's user in the audit log.
RecordPanel* makeUsersPanel(Database& db, Prompt& prompt, const Session& session, QWidget* parent = nullptr);

} // namespace merxa
