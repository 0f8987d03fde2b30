#pragma once
// The small windows of the shell: the first administrator of a new shop,
// the exit window frmExit and the about box frmAbout.
#include <QDialog>
#include <functional>

class QDialogButtonBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace merxa {

class Database;
class Prompt;

// The 确定 (cmdOK, the default button) and 取消 (cmdCancel) buttons of a
// small window, wired to its accept and reject.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

// The first start's choice: the shop's data in this computer's file
// (本机数据库, the default) or on a server (连接服务器: host, port, database,
// user, password). A server that cannot be reached keeps the dialog open
// with the reason, to mend and try again.
class DatabaseChoiceDialog : public QDialog {
    Q_OBJECT
public:
    DatabaseChoiceDialog(const QString& dataDir, Prompt& prompt, QWidget* parent = nullptr);
    void accept() override;

private:
    void showServerFields();

    QString m_dataDir;
    Prompt& m_prompt;
    QRadioButton* m_local = nullptr;
    QRadioButton* m_server = nullptr;
    QWidget* m_serverBox = nullptr;
    QLineEdit* m_host = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_database = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
};

// Asks for the first administrator's name and password (typed twice).
class FirstAdminDialog : public QDialog {
    Q_OBJECT
public:
    FirstAdminDialog(Database& db, Prompt& prompt, QWidget* parent = nullptr);
    void accept() override;

private:
    Database& m_db;
    Prompt& m_prompt;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_repeated;
};

// frmExit: 直接退出, 备份后退出 or 取消退出.
class ExitDialog : public QDialog {
    Q_OBJECT
public:
    enum Choice { Cancel, Exit, BackupThenExit };

    // backup copies the database and says why when it fails; the window
    // then stays open.
    ExitDialog(const QString& backupFolder, std::function<bool()> backup, QWidget* parent = nullptr);
    Choice choice() const { return m_choice; }
    // True for 直接退出 and 备份后退出.
    bool bolExit() const { return m_choice != Cancel; }
    static QString text(const QString& backupFolder);

private:
    void choose(Choice c);
    std::function<bool()> m_backup;
    Choice m_choice = Cancel;
};

// frmAbout.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace merxa
