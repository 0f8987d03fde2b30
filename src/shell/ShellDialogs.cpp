/*
 * Builds the small fixed-size dialogs around start-up and exit: choosing a local or server
 * database, creating the first administrator, confirming exit with an optional backup, and an
 * about box. DatabaseChoiceDialog and FirstAdminDialog use the 确定/取消 row from okCancelButtons, and
 * override accept so the dialog closes only when its work succeeds; otherwise it stays open for
 * another try. ExitDialog records the chosen button in m_choice before closing, and messages go
 * through the Prompt each dialog is given.
 */
#include "shell/ShellDialogs.h"

#include "shell/Login.h"
#include "core/Prompt.h"
#include "store/ServerSettings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace merxa {

namespace {
Qt::WindowFlags dialogFlags()
{
    // Fixed size with only a title bar and a close button, so there is no minimise or maximise.
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

QLabel* titleLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("lblTitle"));
    QFont f = l->font();
    // Twice the inherited point size, scaled from the current font rather than set to a fixed
    // size.
    f.setPointSizeF(f.pointSizeF() * 2);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
} // namespace

QDialogButtonBox* okCancelButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(dialog);
    auto* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // The default button, so Enter presses 确定.
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdCancel"));
    // Connected to the virtual QDialog::accept, so the accept overrides in the dialogs below run
    // and can refuse to close.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

DatabaseChoiceDialog::DatabaseChoiceDialog(const QString& dataDir, Prompt& prompt, QWidget* parent)
    : QDialog(parent, dialogFlags())
    , m_dataDir(dataDir)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmDatabaseChoice"));
    setWindowTitle(QStringLiteral("选择数据库"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel(QStringLiteral("Merxa"), this));
    auto* intro = new QLabel(QStringLiteral("这个数据文件夹里还没有店铺数据。\n"
                                            "一台电脑单独使用，选“本机数据库”；几台收银机和办公室共用一个数据库，选“连接服务器”。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_local = new QRadioButton(QStringLiteral("本机数据库"), this);
    m_local->setObjectName(QStringLiteral("optLocal"));
    // Local is preselected, so the server fields start disabled.
    m_local->setChecked(true);
    m_server = new QRadioButton(QStringLiteral("连接服务器"), this);
    m_server->setObjectName(QStringLiteral("optServer"));
    layout->addWidget(m_local);
    layout->addWidget(m_server);

    m_serverBox = new QWidget(this);
    auto* form = new QFormLayout(m_serverBox);
    m_host = new QLineEdit(m_serverBox);
    m_host->setObjectName(QStringLiteral("txtHost"));
    m_port = new QSpinBox(m_serverBox);
    m_port->setObjectName(QStringLiteral("txtPort"));
    // The same port range that the settings checks enforce.
    m_port->setRange(1, 65535);
    m_port->setValue(ServerSettings::DefaultPort);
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
    // The two radio buttons share a parent and are auto-exclusive, so picking 本机数据库 also fires
    // this with server unchecked, which disables the fields.
    connect(m_server, &QRadioButton::toggled, this, [this] { showServerFields(); });
    // Called once here so the initial enabled state matches the preselected radio.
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
    // The local choice needs no checks and closes at once.
    if (m_local->isChecked()) {
        QDialog::accept();
        return;
    }
    ServerSettings s;
    s.host = m_host->text().trimmed();
    s.port = m_port->value();
    s.database = m_database->text().trimmed();
    s.user = m_user->text().trimmed();
    // The password is not trimmed, unlike the other fields, so its spaces are kept.
    s.password = m_password->text();
    // Wait cursor during the blocking connect; it is restored before any message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = connectServer(s, m_dataDir);
    QApplication::restoreOverrideCursor();
    // connectServer returns an empty string on success, otherwise the text to show.
    if (!error.isEmpty()) {
        m_prompt.message(error + QStringLiteral("\n\n请检查后按“确定”重试。"), QStringLiteral("连接服务器"),
                         Prompt::Icon::Warning);
        // Returns without closing, so the user can correct the fields and press 确定 again.
        return;
    }
    QDialog::accept();
}

FirstAdminDialog::FirstAdminDialog(Database& db, Prompt& prompt, QWidget* parent)
    : QDialog(parent, dialogFlags())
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
    // The prompt is passed to create, so its messages reach the user directly; only success closes
    // the dialog.
    if (FirstAdmin::create(m_db, m_prompt, m_name->text(), m_password->text(), m_repeated->text())) {
        QDialog::accept();
        return;
    }
    // Focuses the name box when it is blank after trimming, otherwise the password box.
    if (m_name->text().trimmed().isEmpty())
        m_name->setFocus();
    else
        m_password->setFocus();
}

QString ExitDialog::text(const QString& backupFolder)
{
    // The backup folder is inserted as given, between 【】.
    return QStringLiteral("        单击【备份后退出】按钮，退出前先备份数据库文件到系统指定目录。这样可以有效保护数据，"
                          "在数据库损坏时可以进行恢复。系统指定的备份地址为【") +
           backupFolder + QStringLiteral("】。");
}

ExitDialog::ExitDialog(const QString& backupFolder, std::function<bool()> backup, QWidget* parent)
    : QDialog(parent, dialogFlags())
    , m_backup(std::move(backup))
{
    setObjectName(QStringLiteral("frmExit"));
    setWindowTitle(QStringLiteral("退出系统"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text(backupFolder), this);
    label->setObjectName(QStringLiteral("Label1"));
    // Plain text, so a folder path is shown literally and never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(400);
    layout->addWidget(label);

    auto* row = new QHBoxLayout;
    row->addStretch();
    // Each row gives a button's object name, caption and the choice it reports.
    const struct { const char* name; const char* caption; Choice choice; } buttons[] = {
        {"cmdExit", "直接退出", Exit},
        {"cmdBackupExit", "备份后退出", BackupThenExit},
        {"cmdCancel", "取消退出", Cancel},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        const Choice c = b.choice;
        // c is captured by value, since the loop variable b goes out of scope.
        connect(button, &QPushButton::clicked, this, [this, c] { choose(c); });
        row->addWidget(button);
        // Cancel is the default button; the others have autoDefault off, so Enter never triggers
        // an exit, even when an exit button has focus.
        if (c == Cancel) {
            button->setDefault(true);
            button->setFocus();
        } else {
            button->setAutoDefault(false);
        }
    }
    layout->addLayout(row);
}

void ExitDialog::choose(Choice c)
{
    // With no backup callback, 备份后退出 exits the same way as a plain exit.
    if (c == BackupThenExit && m_backup) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ok = m_backup();
        QApplication::restoreOverrideCursor();
        // A failed backup leaves the dialog open and m_choice unchanged.
        if (!ok)
            return;
    }
    // Set before closing, so the caller can read the choice after exec returns.
    m_choice = c;
    // Only Cancel rejects; both exit choices accept.
    if (c == Cancel)
        reject();
    else
        accept();
}

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, dialogFlags())
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于 Merxa"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel(QStringLiteral("Merxa"), this));
    auto* version = new QLabel(QStringLiteral("版本：2.0"), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* about = new QLabel(QStringLiteral("商店与超市的前台收银和后台管理系统"), this);
    about->setAlignment(Qt::AlignCenter);
    layout->addWidget(about);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    // The single button closes the dialog through accept.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addStretch();
    layout->addLayout(row);
    setMinimumWidth(320);
}

} // namespace merxa
