/*
 * Builds the login window, which also serves as the lock screen, and turns LoginLogic's answers
 * into window actions. The constructor fills the user box and registers showLockScreen as the main
 * window's onLock, which the destructor clears. accept either keeps the window open with focus
 * moved, ends the program, or shows the main window. It loads the main window on the first login
 * and reapplies rights after a lock. reject quits, stays open, or hands over to the main window's
 * exit.
 */
#include "shell/LoginWindow.h"

#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "core/Session.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

LoginWindow::LoginWindow(Database& db, Session& session, MainWindow& main, Prompt& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_main(main)
    , m_logic(db, session, prompt)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("登录"));
    // The default ends the event loop; quitProgram is public and can be replaced.
    quitProgram = [] { QCoreApplication::exit(0); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    auto* title = new QLabel(QStringLiteral("Merxa"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 2.2);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* where = new QLabel(openedShopText(db), this);
    where->setObjectName(QStringLiteral("lblWhere"));
    where->setAlignment(Qt::AlignCenter);
    layout->addWidget(where);
    layout->addSpacing(8);

    auto* grid = new QGridLayout;
    auto* userLabel = new QLabel(QStringLiteral("用户名:"), this);
    userLabel->setObjectName(QStringLiteral("Label1"));
    auto* passwordLabel = new QLabel(QStringLiteral("密码:"), this);
    passwordLabel->setObjectName(QStringLiteral("Label2"));
    m_user = new QComboBox(this);
    m_user->setObjectName(QStringLiteral("Combo1"));
    m_user->setEditable(true);
    // NoInsert keeps a typed name out of the list, so the list stays exactly the stored names.
    m_user->setInsertPolicy(QComboBox::NoInsert);
    // The name typed is the name checked: nothing is completed into the box.
    m_user->setCompleter(nullptr);
    // A long user name neither widens the window nor the box: it is elided.
    m_user->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_user->setMinimumContentsLength(16);
    // The width is fixed at the size hint for 16 characters, but never below 200 pixels.
    m_user->setFixedWidth(qMax(200, m_user->sizeHint().width()));
    m_user->view()->setTextElideMode(Qt::ElideRight);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    userLabel->setBuddy(m_user);
    passwordLabel->setBuddy(m_password);
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(m_user, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    layout->addLayout(grid);
    layout->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &LoginWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &LoginWindow::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // SetFixedSize makes the window take its layout's size and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_user->addItems(m_logic.userNames());
    // With no users, the box starts empty at index -1 instead of showing a name.
    m_user->setCurrentIndex(m_user->count() ? 0 : -1);

    m_main.onLock = [this] { showLockScreen(); };
}

LoginWindow::~LoginWindow()
{
    // Cleared so the main window cannot call into this window after it is destroyed.
    m_main.onLock = nullptr;
}

void LoginWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every show, including the lock screen, puts focus in the user box.
    m_user->setFocus();
}

void LoginWindow::showLockScreen()
{
    // The Session flag is set before the window appears, so the next 确定 reports relogin and 取消
    // asks before leaving.
    m_logic.lock();
    m_password->clear();
    m_main.hide();
    show();
    raise();
    activateWindow();
}

void LoginWindow::accept()
{
    LoginLogic::Result r;
    // When guarded returns false, no outcome is acted on and the window stays as it is.
    if (!guarded(this, [&] { r = m_logic.submit(m_user->currentText(), m_password->text()); }))
        return;
    switch (r.outcome) {
    case LoginLogic::Outcome::Stay:
        if (r.focus == LoginLogic::Focus::UserName)
            m_user->setFocus();
        else if (r.focus == LoginLogic::Focus::Password)
            m_password->setFocus();
        return;
    case LoginLogic::Outcome::Quit:
        if (quitProgram)
            quitProgram();
        return;
    case LoginLogic::Outcome::LoggedIn:
        if (r.relogin) {
            // After a lock-screen login the main window is already loaded; only its rights and
            // landing are redone, since submit accepts any listed user.
            m_main.UserQuanXian();
            m_main.landAfterRelogin();
        }
        else if (!m_main.isLoaded())
            m_main.load();
        hide();
        m_main.show();
        m_main.raise();
        m_main.activateWindow();
        return;
    }
}

void LoginWindow::reject()
{
    switch (m_logic.cancel()) {
    case LoginLogic::CancelOutcome::Quit:
        // The window hides before quitProgram, which by default only ends the event loop.
        hide();
        if (quitProgram)
            quitProgram();
        return;
    case LoginLogic::CancelOutcome::StayOpen:
        return;
    case LoginLogic::CancelOutcome::ExitMain:
        // Cancelling the exit window leaves the lock screen open.
        if (m_main.requestExit())
            hide();
        return;
    }
}

} // namespace merxa
