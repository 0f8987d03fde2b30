/*
 * Drives the real main and login windows through Qt Test, against a temporary shop that holds an
 * administrator and a clerk who has only the retail right. init builds a fresh shop, session,
 * prompt and pair of windows for every test. It swaps the quit hooks for counters, and it swaps
 * runDialog for a hook that clicks whichever button clickInNextModal named last, so no modal
 * window ever waits for a person. Tests log in through the real combo box and password field,
 * trigger menu entries and toolbar actions, and then check the visible state, the session, the
 * prompt's record and the files on disk. The fixed clock is shared with the main window, so moving
 * it moves the main window's timer and backup dates.
 */
#include "shell/Application.h"
#include "shell/Login.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "shell/Navigation.h"
#include "shell/Passwords.h"
#include "shell/Rights.h"
#include "shell/Skins.h"
#include "core/Session.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"
#include "ui/Panel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>
#include <utility>

using namespace merxa;

class TestShellWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void namesAndCaptions();
    void loginWindowControls();
    void loginChecksTheNameAsTyped();
    void longUserNameKeepsTheWindowNarrow();
    void entriesSetKindCaptionAndLoader();
    void keysGoByKindNotByPanel_data();
    void keysGoByKindNotByPanel();
    void resizeBringsGoodsPanelToFront();
    void lockAndReloginAsAnotherUser();
    void exitCancelKeepsEverything();
    void lockScreenExitCancelKeepsLockScreen();
    void exitWindowBacksUpWhereItSays();
    void timerSendsOncePerMinute();
    void helpAndWebEntriesSayWhatFails();
    void qtDialogsSpeakChinese();
    void everySkinFillsTheTemplate();

private:
    // Shows the login window, fills in both fields and presses Return, the same path a user takes.
    // The name is set as combo text, so it does not have to be one of the listed entries.
    void login(const QString& name, const QString& password);
    // The next modal window of the main window is answered by clicking
    // this button of it.
    void clickInNextModal(const QString& buttonName);

    std::unique_ptr<test::TempShop> m_shop;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<test::ScriptedPrompt> m_prompt;
    test::ScriptedFileChooser m_files;
    // Starts 30 seconds before 20:00, so the timer test reaches the sending minute by moving the
    // clock just once.
    test::FixedClock m_clock{QDateTime(QDate(2026, 12, 13), QTime(19, 59, 30))};
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<LoginWindow> m_login;
    int m_quits = 0;
    // Cleared by runDialog each time it is used, so one scripted answer serves exactly one modal
    // window.
    QString m_nextButton; // the button that answers the next modal window
};

void TestShellWidgets::init()
{
    m_shop = std::make_unique<test::TempShop>();
    m_session = std::make_unique<Session>();
    m_prompt = std::make_unique<test::ScriptedPrompt>();
    // The first administrator, who holds every right, is created through the real first-run path.
    QVERIFY(FirstAdmin::create(m_shop->db(), *m_prompt, "老板", "boss", "boss"));
    // The clerk gets "N" for every right except 前台零售, so menu enabling can be checked against the
    // administrator.
    QVariantMap clerk{{"编号", "YH0002"}, {"名称", "收银员"}, {"密码", hashPassword("c")}};
    for (const QString& r : Schema::rightColumns())
        clerk.insert(r, "N");
    clerk["前台零售"] = "Y";
    m_shop->db().insert("用户", clerk);
    m_main = std::make_unique<MainWindow>(m_shop->db(), *m_session, *m_prompt, m_files, m_clock);
    m_login = std::make_unique<LoginWindow>(m_shop->db(), *m_session, *m_main, *m_prompt);
    m_quits = 0;
    m_main->quitProgram = [this] { ++m_quits; };
    // The main window's modal windows are answered here, never waited for.
    m_nextButton.clear();
    // The button name is taken and cleared in one step. A window that opens with no answer set
    // aborts the run with qFatal instead of blocking forever. The hook returns the dialog's result
    // after the click, as exec would.
    m_main->runDialog = [this](QDialog& d) {
        const QString name = std::exchange(m_nextButton, QString());
        auto* b = name.isEmpty() ? nullptr : d.findChild<QPushButton*>(name);
        if (!b)
            qFatal("window %s opened without an answer", qPrintable(d.objectName()));
        b->click();
        return d.result();
    };
    m_login->quitProgram = [this] { ++m_quits; };
}

void TestShellWidgets::cleanup()
{
    // The login window holds a reference to the main window, so it is destroyed first.
    m_login.reset();
    m_main.reset();
}

void TestShellWidgets::login(const QString& name, const QString& password)
{
    m_login->show();
    m_login->findChild<QComboBox*>("Combo1")->setCurrentText(name);
    m_login->findChild<QLineEdit*>("txtPassword")->setText(password);
    QTest::keyClick(m_login->findChild<QLineEdit*>("txtPassword"), Qt::Key_Return);
}

void TestShellWidgets::clickInNextModal(const QString& buttonName)
{
    m_nextButton = buttonName;
}

void TestShellWidgets::namesAndCaptions()
{
    MainWindow& w = *m_main;
    QCOMPARE(w.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Merxa"));
    QStringList top;
    for (QAction* a : w.menuBar()->actions()) {
        // Each title carries its Alt letter, "系统管理(&S)".
        QVERIFY2(QRegularExpression(QStringLiteral("\\(&[A-Z]\\)$")).match(a->text()).hasMatch(), qPrintable(a->text()));
        // Every top title ends in four characters such as "(&S)", so chopped(4) leaves the bare
        // title.
        top << a->text().chopped(4);
    }
    QCOMPARE(top, (QStringList{"系统管理", "档案管理", "销售管理", "库存管理", "财务管理", "报表管理", "决策管理",
                               "实用工具", "帮助"}));
    for (const MenuEntry& e : Navigation::entries()) {
        QAction* a = w.findChild<QAction*>(e.objectName);
        QVERIFY2(a && a->text() == e.caption, qPrintable(e.objectName));
    }
    // Every gate that names a menu must find an action in the real window, and hidden gates are
    // skipped.
    for (const RightGate& g : Rights::gates())
        QVERIFY2(g.menu.isEmpty() || w.menuAction(g.menu), qPrintable(g.menu));

    auto* bar = w.findChild<QToolBar*>("Toolbar1");
    QVERIFY(bar);
    QStringList buttons;
    for (QAction* a : bar->actions())
        buttons << (a->isSeparator() ? "|" : a->text());
    QCOMPARE(buttons.join(' '), QStringLiteral("商品信息 | 前台零售 零售退货 批发销售 批发退货 | 采购入库 采购退货 | 报废 "
                                               "盘点 明细 | 付款管理 收款管理 工资管理 | 销售统计 利润统计 | 系统信息 帮助"));
    QVERIFY(w.findChild<QAction*>("Toolbar1_23"));

    for (const PanelDef& d : Navigation::panels()) {
        auto* p = w.findChild<Panel*>(QStringLiteral("Panel1_%1").arg(d.number));
        QVERIFY2(p && p->caption() == d.title, qPrintable(d.title));
        QCOMPARE(w.panel(d.number), p);
    }
    // Panel numbers are sparse, and an unused number gives nullptr, not some default panel.
    QCOMPARE(w.panel(10), nullptr);
    // Panel bodies use the normal weight; only the titles are bold.
    QVERIFY(w.panel(1)->font().bold());
    QVERIFY(!w.tillButton(5, 2)->font().bold());
    for (const TillButton& b : Navigation::tillButtons()) {
        auto* button = w.findChild<QPushButton*>(QStringLiteral("Command%1_%2").arg(b.panel).arg(b.index));
        QVERIFY2(button && button->text() == b.caption, qPrintable(b.caption));
    }
}

void TestShellWidgets::loginWindowControls()
{
    LoginWindow& l = *m_login;
    QCOMPARE(l.objectName(), QStringLiteral("frmLogin"));
    QCOMPARE(l.windowTitle(), QStringLiteral("登录"));
    auto* combo = l.findChild<QComboBox*>("Combo1");
    QVERIFY(combo->isEditable());
    // Two users exist, the administrator and the clerk, and the administrator is shown first.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("老板"));
    QCOMPARE(l.findChild<QLineEdit*>("txtPassword")->echoMode(), QLineEdit::Password);
    auto* ok = l.findChild<QPushButton*>("cmdOK");
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->text(), QStringLiteral("确定"));
    QCOMPARE(l.findChild<QPushButton*>("cmdCancel")->text(), QStringLiteral("取消"));
    QStringList labels;
    for (QLabel* label : l.findChildren<QLabel*>())
        labels << label->text();
    for (const char* t : {"Merxa", "用户名:", "密码:"})
        QVERIFY(labels.contains(QString::fromUtf8(t)));

    // Esc on a plain login window ends the program without a question.
    l.show();
    QTest::keyClick(&l, Qt::Key_Escape);
    QCOMPARE(m_quits, 1);
    QVERIFY(m_prompt->shown.isEmpty());
}

void TestShellWidgets::loginChecksTheNameAsTyped()
{
    // A user whose name begins with what is typed.
    QVariantMap user{{"编号", "YH0003"}, {"名称", "50%_off"}, {"密码", hashPassword("p")}};
    for (const QString& r : Schema::rightColumns())
        user.insert(r, "Y");
    m_shop->db().insert("用户", user);
    LoginWindow login(m_shop->db(), *m_session, *m_main, *m_prompt);
    login.show();
    auto* combo = login.findChild<QComboBox*>("Combo1");
    combo->lineEdit()->clear();
    combo->lineEdit()->setFocus();
    QTest::keyClicks(combo->lineEdit(), "50%");
    QCOMPARE(combo->currentText(), QStringLiteral("50%"));
    login.findChild<QLineEdit*>("txtPassword")->setText("p");
    login.accept();
    QVERIFY(m_session->currentUser.isEmpty());
    QVERIFY(!m_main->isVisible());
    QCOMPARE(m_prompt->shown, QStringList{"用户名不存在，请重新输入。"});
}

void TestShellWidgets::longUserNameKeepsTheWindowNarrow()
{
    // A 300-character name tests that the list elides long entries on the right instead of
    // widening the window.
    const QString longName = QString(300, QChar(u'长'));
    QVariantMap user{{"编号", "YH0003"}, {"名称", longName}, {"密码", hashPassword("p")}};
    m_shop->db().insert("用户", user);
    LoginWindow login(m_shop->db(), *m_session, *m_main, *m_prompt);
    login.show();
    auto* combo = login.findChild<QComboBox*>("Combo1");
    QCOMPARE(combo->count(), 3);
    QVERIFY2(login.width() < 600, qPrintable(QString::number(login.width())));
    QVERIFY(combo->width() >= 200);
    QCOMPARE(combo->view()->textElideMode(), Qt::ElideRight);
    // The window is as wide as with short names only.
    m_shop->db().exec("DELETE FROM 用户 WHERE 编号='YH0003'");
    LoginWindow shortNames(m_shop->db(), *m_session, *m_main, *m_prompt);
    shortNames.show();
    // The window built after the long name is deleted must come out exactly as wide, so the width
    // ignores name length.
    QCOMPARE(login.width(), shortNames.width());
}

void TestShellWidgets::entriesSetKindCaptionAndLoader()
{
    MainWindow& w = *m_main;
    int loads = 0;
    // The loader checks order: the session's kind is already 零售退货 while the panel is not yet on
    // top.
    w.setPanelLoader(5, [&] {
        ++loads;
        // The loader runs after the kind is set and before the panel is on top.
        QCOMPARE(m_session->documentKind(), QStringLiteral("零售退货"));
        QVERIFY(w.currentPanel() != w.panel(5));
    });
    w.menuAction("S13")->trigger();
    QCOMPARE(loads, 1);
    QCOMPARE(w.currentPanel(), w.panel(5));
    QCOMPARE(w.panel(5)->caption(), QStringLiteral("零售退货"));

    w.setPanelLoader(5, [&] { ++loads; });
    // Toolbar1_4 works like the 前台零售 entry, so the same panel is reloaded with kind 零售 and the
    // caption changes with it.
    w.findChild<QAction*>("Toolbar1_4")->trigger(); // as 前台零售
    QCOMPARE(loads, 2);
    QCOMPARE(m_session->documentKind(), QStringLiteral("零售"));
    QCOMPARE(w.panel(5)->caption(), QStringLiteral("前台零售"));

    // This entry opens panel 6 and sets no kind, so the session keeps 零售 from before.
    w.menuAction("mnuSalePSTJ")->trigger(); // a browser without a kind keeps it
    QCOMPARE(w.currentPanel(), w.panel(6));
    QCOMPARE(m_session->documentKind(), QStringLiteral("零售"));

    // A window that comes later says so; a hooked action replaces it.
    w.findChild<QAction*>("Toolbar1_23")->trigger();
    QCOMPARE(m_prompt->last(), QStringLiteral("该功能尚未提供。"));
    int settings = 0;
    w.setMenuAction("mnuSysInfo", [&] { ++settings; });
    w.findChild<QAction*>("Toolbar1_23")->trigger();
    QCOMPARE(settings, 1);
    QCOMPARE(m_prompt->shown.size(), 1);
}

void TestShellWidgets::keysGoByKindNotByPanel_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("key");
    // An empty button means the kind, 批发销售 here, has no keys, so no till button may be clicked.
    QTest::addColumn<QString>("button"); // "" when no button may be pressed
    QTest::newRow("F8 in the retail browser") << "S12" << int(Qt::Key_F8) << "Command5_2";
    QTest::newRow("Esc after retail return") << "S13" << int(Qt::Key_Escape) << "Command5_8";
    QTest::newRow("F10 delivery") << "mnuSaleSong" << int(Qt::Key_F10) << "Command34_13";
    QTest::newRow("wholesale") << "mnuPFSale" << int(Qt::Key_F8) << "";
}

void TestShellWidgets::keysGoByKindNotByPanel()
{
    QFETCH(QString, entry);
    QFETCH(int, key);
    QFETCH(QString, button);
    MainWindow& w = *m_main;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Every button of both till panels is watched, so a key that presses the wrong button also
    // fails.
    QList<QPushButton*> all = w.findChildren<QPushButton*>(QRegularExpression("^Command(5|34)_"));
    QHash<QString, int> clicks;
    for (QPushButton* b : all)
        connect(b, &QPushButton::clicked, this, [&clicks, b] { ++clicks[b->objectName()]; });
    w.menuAction(entry)->trigger();
    // After S13, panel S63 is put on top, so the Esc still has to reach panel 5's button through
    // the kind and not through the visible panel.
    if (entry == "S13")
        w.menuAction("S63")->trigger(); // another panel on top
    QVERIFY(w.currentPanel() != nullptr);
    // The key goes to whatever has focus, as a real keypress would, and to the window itself when
    // nothing has focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QTest::keyClick(target, Qt::Key(key));
    if (button.isEmpty()) {
        QVERIFY(clicks.isEmpty());
    } else {
        QCOMPARE(clicks.keys(), QStringList{button});
        QCOMPARE(clicks.value(button), 1);
    }
}

void TestShellWidgets::resizeBringsGoodsPanelToFront()
{
    MainWindow& w = *m_main;
    w.show();
    w.menuAction("S11")->trigger();
    QCOMPARE(w.currentPanel(), w.panel(5));
    w.resize(w.width() + 40, w.height() + 30);
    // A resize brings panel 1 back on top. QTRY_COMPARE keeps the event loop running until the
    // resize has been handled.
    QTRY_COMPARE(w.currentPanel(), w.panel(1));
}

void TestShellWidgets::lockAndReloginAsAnotherUser()
{
    login("老板", "boss");
    QVERIFY(m_main->isVisible());
    QVERIFY(!m_login->isVisible());
    QVERIFY(m_main->menuAction("mnuSys")->isEnabled());
    QVERIFY(m_main->menuAction("mnuSysInit")->isEnabled());

    m_main->menuAction("mnuSysSP")->trigger();
    // Locking hides the main window and shows the login again, with the password cleared and the
    // last user's name kept.
    QVERIFY(m_session->lockScreen);
    QVERIFY(!m_main->isVisible());
    QVERIFY(m_login->isVisible());
    QVERIFY(m_login->findChild<QLineEdit*>("txtPassword")->text().isEmpty());
    QCOMPARE(m_login->findChild<QComboBox*>("Combo1")->currentText(), QStringLiteral("老板"));

    login("收银员", "c");
    QVERIFY(m_main->isVisible());
    QVERIFY(!m_session->lockScreen);
    QCOMPARE(m_session->currentUser, QStringLiteral("收银员"));
    // The clerk's rights disable the system menu and retail return, while entries with no gate,
    // such as mnuToolWeiXin and mnuHelpAbout, stay enabled.
    QVERIFY(!m_main->menuAction("mnuSys")->isEnabled());
    QVERIFY(!m_main->menuAction("S13")->isEnabled());
    QVERIFY(m_main->menuAction("S11")->isEnabled());
    QVERIFY(m_main->menuAction("mnuToolWeiXin")->isEnabled());
    QVERIFY(m_main->menuAction("mnuHelpAbout")->isEnabled());
    // The toolbar button goes with its menu entry.
    QVERIFY(!m_main->findChild<QAction*>("Toolbar1_5")->isEnabled());
    QVERIFY(m_main->findChild<QAction*>("Toolbar1_4")->isEnabled());
    m_main->findChild<QAction*>("Toolbar1_4")->trigger();
    QCOMPARE(m_main->currentPanel(), m_main->panel(5));
    QCOMPARE(m_session->documentKind(), QStringLiteral("零售"));
}

void TestShellWidgets::exitCancelKeepsEverything()
{
    login("老板", "boss");
    m_main->menuAction("S11")->trigger();
    // Cancel in the exit window must leave the window, the panel and the kind just as they were.
    clickInNextModal("cmdCancel");
    m_main->menuAction("mnuSysExit")->trigger();
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_main->currentPanel(), m_main->panel(5));
    QCOMPARE(m_session->documentKind(), QStringLiteral("零售"));
    QCOMPARE(m_quits, 0);

    // The close box goes through the same window.
    clickInNextModal("cmdCancel");
    // close() goes through the same exit window. It returns false when that window is cancelled,
    // and true once cmdExit has been chosen.
    QVERIFY(!m_main->close());
    QVERIFY(m_main->isVisible());
    clickInNextModal("cmdExit");
    QVERIFY(m_main->close());
    QCOMPARE(m_quits, 1);
}

void TestShellWidgets::lockScreenExitCancelKeepsLockScreen()
{
    login("老板", "boss");
    m_main->menuAction("mnuSysSP")->trigger();
    // On the lock screen the login window first asks whether to quit. No keeps it open. Yes leads
    // on to the exit window, where Cancel keeps the lock screen and Exit quits.
    m_prompt->answers = {Prompt::Answer::No};
    m_login->reject();
    QCOMPARE(m_prompt->last(), QStringLiteral("当前处于锁屏状态，确定退出吗？"));
    QVERIFY(m_login->isVisible());

    m_prompt->answers = {Prompt::Answer::Yes};
    clickInNextModal("cmdCancel");
    m_login->reject();
    QVERIFY(m_login->isVisible());
    QVERIFY(!m_main->isVisible());
    QVERIFY(m_session->lockScreen);
    QCOMPARE(m_quits, 0);

    m_prompt->answers = {Prompt::Answer::Yes};
    clickInNextModal("cmdExit");
    m_login->reject();
    QCOMPARE(m_quits, 1);
    QVERIFY(!m_login->isVisible());
}

void TestShellWidgets::exitWindowBacksUpWhereItSays()
{
    login("老板", "boss");
    SettingsStore(m_shop->db()).update({{"数据库备份地址", "备份/"}});
    const QString folder = QDir(m_shop->dir()).filePath("备份");
    QString said;
    // This replaces the scripted hook to read the window's text and choose backup-and-exit. The
    // backup must land in the folder that the text names.
    m_main->runDialog = [&said](QDialog& d) {
        said = d.findChild<QLabel*>("Label1")->text();
        d.findChild<QPushButton*>("cmdBackupExit")->click();
        return d.result();
    };
    QVERIFY(m_main->close());
    QCOMPARE(m_quits, 1);
    // The named folder is the setting resolved under the data folder, with native separators and a
    // trailing separator inside 【】.
    QVERIFY2(said.endsWith("【" + QDir::toNativeSeparators(folder) + QDir::separator() + "】。"), qPrintable(said));
    QVERIFY(QFile::exists(folder + "/pos" + m_clock.time.date().toString("yyyy-MM-dd") + ".mdb"));
    // Backing up on exit shows no prompt of its own.
    QVERIFY(m_prompt->shown.isEmpty());
}

void TestShellWidgets::timerSendsOncePerMinute()
{
    login("老板", "boss");
    // The flag is read from the settings when the window loads, and "N" there means the timer
    // polls every 1000 ms.
    QCOMPARE(m_main->timerInterval(), 1000);
    QCOMPARE(m_main->mailRule().flag(), QStringLiteral("N")); // read from the settings at load
    int sent = 0;
    m_main->sendDailyMail = [&] {
        ++sent;
        return true;
    };
    m_main->setAutoMail("Y", "20:00");
    m_main->onTimer(); // 19:59:30
    QCOMPARE(sent, 0);
    QCOMPARE(m_main->timerInterval(), 1000);
    m_clock.time = m_clock.time.addSecs(30);
    m_main->onTimer(); // 20:00:00
    QCOMPARE(sent, 1);
    // With the clock at 20:00:00 the mail is sent once and the next interval becomes 60001 ms.
    // Adding that interval reaches 20:01:00.001, which is past the sending minute, so nothing is
    // sent and the interval drops back to 1000.
    QCOMPARE(m_main->timerInterval(), 60001);
    // The next tick comes a minute later: the send time has passed.
    m_clock.time = m_clock.time.addMSecs(m_main->timerInterval());
    m_main->onTimer();
    QCOMPARE(sent, 1);
    QCOMPARE(m_main->timerInterval(), 1000);
}

void TestShellWidgets::helpAndWebEntriesSayWhatFails()
{
    MainWindow& w = *m_main;
    QSignalSpy ended(&w, &MainWindow::urlOpenerFinished);
    // No manual beside this program: the entry says where it was looked for.
    w.runEntry("mnuHelpContent");
    QVERIFY2(m_prompt->last().startsWith("找不到帮助文件"), qPrintable(m_prompt->last()));
    QVERIFY(m_prompt->last().contains("index.html"));
    QCOMPARE(ended.count(), 0);

    // The web entries hand the addresses kept in the settings to the opener.
    QTemporaryDir dir;
    const QString log = dir.filePath("opened");
    // The opener is a program and its arguments, and the URL is appended last. With sh -c, the log
    // path after the script becomes $0 and the URL becomes $1, so each URL opened is appended as
    // one line.
    w.urlOpener = {"sh", "-c", "printf '%s\\n' \"$1\" >> \"$0\"", log};
    const int said = m_prompt->shown.size();
    w.runEntry("mnuHelpWeb");
    QVERIFY(ended.wait(10000));
    w.runEntry("mnuToolWeiXin");
    QVERIFY(ended.wait(10000));
    // Successful openings add no message.
    QCOMPARE(m_prompt->shown.size(), said);
    QCOMPARE(ended.at(0).at(0).toBool(), true);
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts),
             (QStringList{SettingsStore(m_shop->db()).value("网站地址"), SettingsStore(m_shop->db()).value("微信网站地址")}));

    // An opener that fails, or that cannot be started: the message is shown
    // once the opener has answered.
    const QString url = SettingsStore(m_shop->db()).value("网站地址");
    // "false" starts but exits with a non-zero status, and the missing program cannot start at
    // all. Both must report failure through the signal and the same message.
    for (const QStringList& opener : {QStringList{"false"}, QStringList{dir.filePath("no-such-opener")}}) {
        w.urlOpener = opener;
        ended.clear();
        w.runEntry("mnuHelpWeb");
        // A start failure may already have been signalled during runEntry, so the test waits only
        // when no signal has come yet.
        if (ended.isEmpty())
            QVERIFY(ended.wait(10000));
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toBool(), false);
        QCOMPARE(m_prompt->last(), QStringLiteral("无法打开网址 %1，请检查电脑上是否装有网页浏览器。").arg(url));
    }
}

void TestShellWidgets::qtDialogsSpeakChinese()
{
    // Qt's own windows, such as the save dialog of every list export.
    QVERIFY(installQtChinese(*qApp));
    QFileDialog dlg(nullptr, QStringLiteral("保存"));
    // The non-native dialog is built from Qt widgets, so its buttons and labels can be read and
    // checked for English text.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    QStringList texts;
    for (const QPushButton* b : dlg.findChildren<QPushButton*>())
        texts << b->text();
    for (const QLabel* l : dlg.findChildren<QLabel*>())
        texts << l->text();
    const QString all = texts.join(u'|');
    for (const char* english : {"Save", "Cancel", "File name", "Look in", "Files of type"})
        QVERIFY2(!all.contains(QLatin1String(english)), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("保存")) && all.contains(QStringLiteral("取消")), qPrintable(all));
}

void TestShellWidgets::everySkinFillsTheTemplate()
{
    // Skin files are read from the source tree named by MERXA_SOURCE_DIR. read gives an empty
    // string for a file that will not open.
    const QDir skins(qEnvironmentVariable("MERXA_SOURCE_DIR") + QStringLiteral("/skin"));
    auto read = [&skins](const QString& name) {
        QFile f(skins.filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString sheet = read("template.qss");
    QVERIFY(sheet.contains("${accent}"));
    QSet<QString> sheets;
    for (const SkinDef& s : Navigation::skins()) {
        QStringList missing;
        // skinStyleSheet fills the ${name} placeholders of the template from a skin's name = value
        // lines and lists every name that got no value in missing.
        const QString filled = skinStyleSheet(sheet, read(s.file), &missing);
        QVERIFY2(missing.isEmpty(), qPrintable(s.file + ": " + missing.join(',')));
        QVERIFY2(!filled.contains("${"), qPrintable(s.file));
        QVERIFY2(filled.contains("/* Merxa skin: " + s.caption + " */"), qPrintable(s.file));
        sheets.insert(filled);
    }
    // Every filled sheet must be distinct, so no two skins come out alike.
    QCOMPARE(sheets.size(), Navigation::skins().size());
    // 中国红 as it always looked.
    const QString red = skinStyleSheet(sheet, read(Navigation::skins().first().file));
    QVERIFY(red.contains("QMenuBar {\n    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #c8161d, "
                         "stop:1 #9e0b0f);"));
    QVERIFY(red.contains("qproperty-roundedCorners: 6;"));
    // A palette that lacks a value is refused.
    QStringList missing;
    // A palette that gives only a name leaves accent unfilled, and accent is reported as missing.
    skinStyleSheet(sheet, "name = 空\n", &missing);
    QVERIFY(missing.contains("accent"));
}

// The widget tests need a full QApplication, so QTEST_MAIN is used here instead of the GUI-less
// main.
QTEST_MAIN(TestShellWidgets)
#include "tst_shell_widgets.moc"
