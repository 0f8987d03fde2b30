#pragma once
// frmPass "更改用户密码": the logged-in user changes his own password.
#include <QDialog>

class QLineEdit;

namespace merxa {

class Database;
class Prompt;
class Session;

class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    ChangePasswordDialog(Database& db, const Session& session, Prompt& prompt, QWidget* parent = nullptr);
    // 确定: closes the window only when the password was changed.
    void accept() override;

private:
    Database& m_db;
    const Session& m_session;
    Prompt& m_prompt;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_repeated;
};

} // namespace merxa
