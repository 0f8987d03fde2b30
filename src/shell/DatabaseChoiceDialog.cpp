/*
 * Shows the first-start choice between a local database file and a server. The server's connection
 * fields are enabled only while 连接服务器 is checked. accept either closes at once for the local
 * choice, or gathers the fields into ServerSettings and calls connectServer, which tries the
 * server and saves its settings into the data folder. A failed connection shows its reason through
 * the Prompt and leaves the dialog open with the fields as typed.
 */
#include "shell/DatabaseChoiceDialog.h"

#include "core/Prompt.h"
#include "shell/FixedDialog.h"
#include "shell/Login.h"
#include "store/ServerSettings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QIntValidator>
#include <QVBoxLayout>

namespace merxa {

DatabaseChoiceDialog::DatabaseChoiceDialog(const QString& dataDir, Prompt& prompt, QWidget* parent)
    : QDialog(parent, fixedDialogFlags())
    , m_dataDir(dataDir)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmDatabaseChoice"));
    setWindowTitle(QStringLiteral("选择数据库"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel(QStringLiteral("Merxa"), this));
    auto* intro = new QLabel(QStringLiteral("这个数据文件夹里还没有店铺数据。\n"
                                            "一台电脑单独使用，选“本机数据库”；\n"
                                            "几台收银机和办公室共用一个数据库，选“连接服务器”。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_local = new QRadioButton(QStringLiteral("本机数据库"), this);
    m_local->setObjectName(QStringLiteral("optLocal"));
    // 本机数据库 starts checked, so accepting the dialog untouched closes it with no server settings
    // written.
    m_local->setChecked(true);
    m_server = new QRadioButton(QStringLiteral("连接服务器"), this);
    m_server->setObjectName(QStringLiteral("optServer"));
    layout->addWidget(m_local);
    layout->addWidget(m_server);

    m_serverBox = new QWidget(this);
    auto* form = new QFormLayout(m_serverBox);
    m_host = new QLineEdit(m_serverBox);
    m_host->setObjectName(QStringLiteral("txtHost"));
    // A plain field like the mail port of 系统设置, digits only.
    m_port = new QLineEdit(QString::number(ServerSettings::DefaultPort), m_serverBox);
    m_port->setObjectName(QStringLiteral("txtPort"));
    // The validator accepts only whole numbers from 1 to 65535.
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    m_database = new QLineEdit(QStringLiteral("merxa"), m_serverBox);
    m_database->setObjectName(QStringLiteral("txtDatabase"));
    m_user = new QLineEdit(m_serverBox);
    m_user->setObjectName(QStringLiteral("txtUser"));
    m_password = new QLineEdit(m_serverBox);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("服务器地址:"), m_host);
    form->addRow(QStringLiteral("端口:"), m_port);
    form->addRow(QStringLiteral("数据库:"), m_database);
    form->addRow(QStringLiteral("用户名:"), m_user);
    form->addRow(QStringLiteral("密码:"), m_password);
    layout->addWidget(m_serverBox);
    // The two radio buttons are exclusive, so toggled on m_server fires when either choice is
    // made, and the box follows it.
    connect(m_server, &QRadioButton::toggled, this, [this] { showServerFields(); });
    // Called once here because no toggle has happened yet: with 本机数据库 checked, the server fields
    // start disabled.
    showServerFields();

    layout->addWidget(okCancelButtons(this));
    setMinimumWidth(420);
}

void DatabaseChoiceDialog::showServerFields()
{
    m_serverBox->setEnabled(m_server->isChecked());
}

void DatabaseChoiceDialog::accept()
{
    if (m_local->isChecked()) {
        QDialog::accept();
        return;
    }
    ServerSettings s;
    s.host = m_host->text().trimmed();
    // An empty port falls back to ServerSettings::DefaultPort instead of the 0 that toInt would
    // give.
    s.port = m_port->text().isEmpty() ? ServerSettings::DefaultPort : m_port->text().toInt();
    s.database = m_database->text().trimmed();
    s.user = m_user->text().trimmed();
    // The password is the only field that is not trimmed.
    s.password = m_password->text();
    // connectServer blocks while it opens the server, so the wait cursor is shown around it and
    // restored before any message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = connectServer(s, m_dataDir);
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        m_prompt.message(error + QStringLiteral("\n\n请检查后按“确定”重试。"), QStringLiteral("连接服务器"),
                         Prompt::Icon::Warning);
        return;
    }
    QDialog::accept();
}

} // namespace merxa
