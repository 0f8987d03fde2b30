#include "shell/Application.h"
#include "shell/Login.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "shell/Navigation.h"
#include "shell/Passwords.h"
#include "shell/Rights.h"
#include "core/Session.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"
#include "ui/Panel.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

using namespace merxa;

class TestShellWidgets : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void openedUrl(const QUrl& url) { m_opened << url; }

private Q_SLOTS:
    void init();
    void cleanup();
    void namesAndCaptions();
    void loginWindowControls();
    void entriesSetKindCaptionAndLoader();
    void keysGoByKindNotByPanel_data();
    void keysGoByKindNotByPanel();
    void resizeBringsGoodsPanelToFront();
    void lockAndReloginAsAnotherUser();
    void exitCancelKeepsEverything();
    void lockScreenExitCancelKeepsLockScreen();
    void timerSendsOncePerMinute();
    void helpAndWebEntriesSayWhatFails();
    void qtDialogsSpeakChinese();

private:
    void login(const QString& name, const QString& password);
    // Clicks a button of the next modal window once it is open.
    void clickInNextModal(const QString& buttonName);

    std::unique_ptr<test::TempShop> m_shop;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<test::ScriptedPrompt> m_prompt;
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<LoginWindow> m_login;
    int m_quits = 0;
    QList<QUrl> m_opened;
};

void TestShellWidgets::init()
{
    m_shop = std::make_unique<test::TempShop>();
    m_session = std::make_unique<Session>();
    m_prompt = std::make_unique<test::ScriptedPrompt>();
    QVERIFY(FirstAdmin::create(m_shop->db(), *m_prompt, "老板", "boss", "boss"));
    QVariantMap clerk{{"编号", "YH0002"}, {"名称", "收银员"}, {"密码", hashPassword("c")}};
    for (const QString& r : Schema::rightColumns())
        clerk.insert(r, "N");
    clerk["前台零售"] = "Y";
    m_shop->db().insert("用户", clerk);
    m_main = std::make_unique<MainWindow>(m_shop->db(), *m_session, m_prompt.get());
    m_login = std::make_unique<LoginWindow>(m_shop->db(), *m_session, *m_main, m_prompt.get());
    m_quits = 0;
    m_main->quitProgram = [this] { ++m_quits; };
    m_login->quitProgram = [this] { ++m_quits; };
}

void TestShellWidgets::cleanup()
{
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
    QTimer::singleShot(0, this, [buttonName] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        auto* b = modal->findChild<QPushButton*>(buttonName);
        QVERIFY(b);
        b->click();
    });
}

void TestShellWidgets::namesAndCaptions()
{
    MainWindow& w = *m_main;
    QCOMPARE(w.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Merxa"));
    QStringList top;
    for (QAction* a : w.menuBar()->actions())
        top << a->text();
    QCOMPARE(top, (QStringList{"系统管理", "档案管理", "销售管理", "库存管理", "财务管理", "报表管理", "决策管理",
                               "实用工具", "帮助"}));
    for (const MenuEntry& e : Navigation::entries()) {
        QAction* a = w.findChild<QAction*>(e.objectName);
        QVERIFY2(a && a->text() == e.caption, qPrintable(e.objectName));
    }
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

void TestShellWidgets::entriesSetKindCaptionAndLoader()
{
    MainWindow& w = *m_main;
    int loads = 0;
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
    w.findChild<QAction*>("Toolbar1_4")->trigger(); // as 前台零售
    QCOMPARE(loads, 2);
    QCOMPARE(m_session->documentKind(), QStringLiteral("零售"));
    QCOMPARE(w.panel(5)->caption(), QStringLiteral("前台零售"));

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
    QList<QPushButton*> all = w.findChildren<QPushButton*>(QRegularExpression("^Command(5|34)_"));
    QHash<QString, int> clicks;
    for (QPushButton* b : all)
        connect(b, &QPushButton::clicked, this, [&clicks, b] { ++clicks[b->objectName()]; });
    w.menuAction(entry)->trigger();
    if (entry == "S13")
        w.menuAction("S63")->trigger(); // another panel on top
    QVERIFY(w.currentPanel() != nullptr);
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
    QVERIFY(m_session->lockScreen);
    QVERIFY(!m_main->isVisible());
    QVERIFY(m_login->isVisible());
    QVERIFY(m_login->findChild<QLineEdit*>("txtPassword")->text().isEmpty());
    QCOMPARE(m_login->findChild<QComboBox*>("Combo1")->currentText(), QStringLiteral("老板"));

    login("收银员", "c");
    QVERIFY(m_main->isVisible());
    QVERIFY(!m_session->lockScreen);
    QCOMPARE(m_session->currentUser, QStringLiteral("收银员"));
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
    clickInNextModal("cmdCancel");
    m_main->menuAction("mnuSysExit")->trigger();
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_main->currentPanel(), m_main->panel(5));
    QCOMPARE(m_session->documentKind(), QStringLiteral("零售"));
    QCOMPARE(m_quits, 0);

    // The close box goes through the same window.
    clickInNextModal("cmdCancel");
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

void TestShellWidgets::timerSendsOncePerMinute()
{
    login("老板", "boss");
    QCOMPARE(m_main->timerInterval(), 1000);
    QCOMPARE(m_main->mailRule().flag(), QStringLiteral("N")); // read from the settings at load
    int sent = 0;
    m_main->sendDailyMail = [&] {
        ++sent;
        return true;
    };
    m_main->onTimer();
    QCOMPARE(sent, 0);
    m_main->setAutoMail("Y", QTime::currentTime().toString("hh:mm"));
    m_main->onTimer();
    if (sent == 0) // the minute turned over in between
        m_main->setAutoMail("Y", QTime::currentTime().toString("hh:mm")), m_main->onTimer();
    QCOMPARE(sent, 1);
    QCOMPARE(m_main->timerInterval(), 60001);
}

void TestShellWidgets::helpAndWebEntriesSayWhatFails()
{
    MainWindow& w = *m_main;
    // No manual beside this program: the entry says where it was looked for.
    w.runEntry("mnuHelpContent");
    QVERIFY2(m_prompt->last().startsWith("找不到帮助文件"), qPrintable(m_prompt->last()));
    QVERIFY(m_prompt->last().contains("index.html"));

    // The web entries open the addresses kept in the settings.
    m_opened.clear();
    QDesktopServices::setUrlHandler("https", this, "openedUrl");
    const int said = m_prompt->shown.size();
    w.runEntry("mnuHelpWeb");
    w.runEntry("mnuToolWeiXin");
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(m_prompt->shown.size(), said);
    QCOMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened.at(0).toString(), SettingsStore(m_shop->db()).value("网站地址"));
    QCOMPARE(m_opened.at(1).toString(), SettingsStore(m_shop->db()).value("微信网站地址"));
}

void TestShellWidgets::qtDialogsSpeakChinese()
{
    // Qt's own windows, such as the save dialog of every list export.
    QVERIFY(installQtChinese(*qApp));
    QFileDialog dlg(nullptr, QStringLiteral("保存"));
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

QTEST_MAIN(TestShellWidgets)
#include "tst_shell_widgets.moc"
