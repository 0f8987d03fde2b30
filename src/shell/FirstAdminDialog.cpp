/*
 * Shows the window for the first administrator of a new shop. accept passes the typed name and
 * both passwords to FirstAdmin::create, which shows its own messages, and the window closes only
 * once that user is stored.
 */
#include "shell/FirstAdminDialog.h"

#include "shell/FixedDialog.h"
#include "shell/Login.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace merxa {

FirstAdminDialog::FirstAdminDialog(Database& db, Prompt& prompt, QWidget* parent)
    : QDialog(parent, fixedDialogFlags())
    , m_db(db)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmFirstAdmin"));
    setWindowTitle(QStringLiteral("建立系统管理员"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel(QStringLiteral("Merxa"), this));
    auto* intro = new QLabel(QStringLiteral("这是新的店铺数据，还没有任何用户。\n请建立第一个用户，他将是拥有全部权限的系统管理员。"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_repeated = new QLineEdit(this);
    m_repeated->setObjectName(QStringLiteral("txtPassword2"));
    for (QLineEdit* e : {m_password, m_repeated})
        e->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("用户名:"), m_name);
    form->addRow(QStringLiteral("密码:"), m_password);
    form->addRow(QStringLiteral("重复密码:"), m_repeated);
    layout->addLayout(form);

    layout->addWidget(okCancelButtons(this));
    setMinimumWidth(360);
}

void FirstAdminDialog::accept()
{
    if (FirstAdmin::create(m_db, m_prompt, m_name->text(), m_password->text(), m_repeated->text())) {
        QDialog::accept();
        return;
    }
    // On a refusal, focus goes where retyping helps: to the name when it is blank, otherwise to
    // the password, as for an empty or mismatched password or a shop that already has users.
    if (m_name->text().trimmed().isEmpty())
        m_name->setFocus();
    else
        m_password->setFocus();
}

} // namespace merxa
