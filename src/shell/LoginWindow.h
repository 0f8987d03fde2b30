#pragma once
// frmLogin: the first window of the program, and later the lock screen.
#include "shell/Login.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;

namespace merxa {

class Database;
class MainWindow;
class Prompt;
class Session;

class LoginWindow : public QDialog {
    Q_OBJECT
public:
    // prompt: where messages and questions go; the caller keeps it.
    LoginWindow(Database& db, Session& session, MainWindow& main, Prompt& prompt, QWidget* parent = nullptr);
    ~LoginWindow() override;

    // Ends the program at once (default: exit the application).
    std::function<void()> quitProgram;

    // The main window's 锁屏: hide it, show this window with an empty password.
    void showLockScreen();
    const LoginLogic& logic() const { return m_logic; }

public Q_SLOTS:
    void accept() override; // 确定
    void reject() override; // 取消, Esc and the close box

protected:
    void showEvent(QShowEvent* event) override;

private:
    Session& m_session;
    MainWindow& m_main;
    LoginLogic m_logic;
    QComboBox* m_user;
    QLineEdit* m_password;
};

} // namespace merxa
