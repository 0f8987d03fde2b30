#pragma once
// The first start's choice of where the shop's data lives.
#include <QDialog>
#include <QString>

class QLineEdit;
class QRadioButton;

namespace merxa {

class Prompt;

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
    QLineEdit* m_port = nullptr;
    QLineEdit* m_database = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
};

} // namespace merxa
