#pragma once
// The first administrator of a new shop: the window that creates him.
#include <QDialog>

class QLineEdit;

namespace merxa {

class Database;
class Prompt;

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

} // namespace merxa
