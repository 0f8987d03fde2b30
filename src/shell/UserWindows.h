#pragma once
// The users panel (Panel1_25: list ListView1_33, 查询, 添加, 修改, 删除,
// Excel 输出, 打印) and the user window frmUser with the 53 rights.
#include "core/ListModel.h"
#include "shell/Users.h"

#include <QDialog>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace merxa {

class Database;
class ListView;
class Prompt;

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

private:
    void save();

    Database& m_db;
    Prompt& m_prompt;
    qint64 m_rowId = 0;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QList<QCheckBox*> m_rights;
    ListRow m_saved;
};

class UsersPanel : public QWidget {
    Q_OBJECT
public:
    // prompt: where messages go; null for message boxes over this panel.
    UsersPanel(Database& db, Prompt* prompt = nullptr, QWidget* parent = nullptr);
    ~UsersPanel() override;

    // LoadYongHu: every user under the stored condition, first line selected.
    void LoadYongHu();
    void runQuery();
    void add();
    void modify();
    void removeLine();

    ListView* listView() const { return m_view; }
    const ListQuery& storedCondition() const { return m_condition; }

private:
    void openForm(UserForm::Mode mode);

    Database& m_db;
    std::unique_ptr<Prompt> m_ownPrompt;
    Prompt& m_prompt;
    ListQuery m_condition;
    QComboBox* m_chooser;
    QLineEdit* m_text;
    ListModel* m_model;
    ListView* m_view;
};

} // namespace merxa
