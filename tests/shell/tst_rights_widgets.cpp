// The rights on the main window: a right closes every way to its function,
// the menu entry, its toolbar button, the function keys and the entry run
// from elsewhere.
#include "core/Session.h"
#include "shell/Login.h"
#include "core/Clock.h"
#include "shell/MainWindow.h"
#include "shell/Passwords.h"
#include "shell/Rights.h"
#include "store/Schema.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"
#include "ui/Panel.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QPushButton>
#include <QtTest>

using namespace merxa;

class TestRightsWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void toolbarGoesWithItsMenuEntry();
    void noTillWithoutItsRight();
    void reloginMovesOffAPanelTheUserMayNotOpen();
    void landingPanelByRights();
    void keyboardReachesMenusAndTill();

private:
    void addUser(const QString& name, const QStringList& granted);
    void logIn(const QString& name);
    QAction* tool(int index) { return m_main->findChild<QAction*>(QStringLiteral("Toolbar1_%1").arg(index)); }

    std::unique_ptr<test::TempShop> m_shop;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<test::ScriptedPrompt> m_prompt;
    test::ScriptedFileChooser m_files;
    std::unique_ptr<MainWindow> m_main;
};

void TestRightsWidgets::init()
{
    m_shop = std::make_unique<test::TempShop>();
    m_session = std::make_unique<Session>();
    m_prompt = std::make_unique<test::ScriptedPrompt>();
    QVERIFY(FirstAdmin::create(m_shop->db(), *m_prompt, "老板", "boss", "boss"));
    m_main = std::make_unique<MainWindow>(m_shop->db(), *m_session, *m_prompt, m_files, Clock::system());
}

void TestRightsWidgets::addUser(const QString& name, const QStringList& granted)
{
    QVariantMap v{{"编号", "YH0009"}, {"名称", name}, {"密码", hashPassword("x")}};
    for (const QString& r : Schema::rightColumns())
        v.insert(r, granted.contains(r) ? "Y" : "N");
    m_shop->db().insert("用户", v);
}

void TestRightsWidgets::logIn(const QString& name)
{
    m_session->loginName = m_session->currentUser = name;
    m_main->UserQuanXian();
}

void TestRightsWidgets::toolbarGoesWithItsMenuEntry()
{
    // Every toolbar button but 帮助 and 系统信息 runs an entry with a right of its own.
    addUser("店员", {"商品信息", "前台零售", "批发销售", "库存商品明细", "销售统计", "用户管理"});
    logIn("店员");
    const QHash<int, bool> expected{{2, true},  {4, true},   {5, false},  {6, true},   {7, false},  {9, false},
                                    {10, false}, {12, false}, {13, false}, {14, true},  {16, false}, {17, false},
                                    {18, false}, {20, true},  {21, false}, {23, false}, {24, true}};
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QVERIFY2(tool(it.key())->isEnabled() == it.value(), qPrintable(QString::number(it.key())));
    // 系统信息 has no right of its own: the closed 系统管理 menu closes its button too.
    QVERIFY(!m_main->menuAction("mnuSys")->isEnabled());
    QVERIFY(m_main->menuAction("mnuSysInfo")->isEnabled());
    QVERIFY(!m_main->menuAction("S13")->isEnabled());

    // The owner gets every button back after a lock-screen login.
    logIn("老板");
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QVERIFY(tool(it.key())->isEnabled());
}

void TestRightsWidgets::noTillWithoutItsRight()
{
    // A clerk who may browse the retail documents but not sell.
    addUser("店员", {"商品零售单据", "零售退货单据"});
    logIn("店员");
    MainWindow& w = *m_main;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    int tillLoads = 0;
    w.setPanelLoader(5, [&] { ++tillLoads; });
    int presses = 0;
    for (QPushButton* b : w.findChildren<QPushButton*>(QRegularExpression("^Command(5|34)_")))
        connect(b, &QPushButton::clicked, this, [&presses] { ++presses; });

    QVERIFY(!w.menuAction("S11")->isEnabled());
    QVERIFY(!tool(4)->isEnabled());
    // Triggered anyway (another screen runs the entry): refused with a message.
    for (const QString& entry : {QStringLiteral("S11"), QStringLiteral("S13"), QStringLiteral("mnuSaleSong")}) {
        w.runEntry(entry);
        QCOMPARE(w.currentPanel(), w.panel(1));
    }
    QCOMPARE(m_prompt->shown, (QStringList{"当前用户没有“前台零售”的权限。", "当前用户没有“零售退货”的权限。",
                                           "当前用户没有“配送销售”的权限。"}));
    QCOMPARE(tillLoads, 0);

    // The retail browsers set the kind the function keys follow; the keys stay off the till.
    w.runEntry("S12");
    QCOMPARE(m_session->documentKind(), QStringLiteral("零售"));
    QCOMPARE(w.currentPanel(), w.panel(21));
    for (Qt::Key key : {Qt::Key_F8, Qt::Key_F1, Qt::Key_F11, Qt::Key_Escape})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, key);
    w.runEntry("S14");
    QCOMPARE(m_session->documentKind(), QStringLiteral("零售退货"));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F8);
    QCOMPARE(presses, 0);
    QCOMPARE(w.currentPanel(), w.panel(22));

    // A browser handing a document over to the till asks the gate first; the
    // main window refuses the till panel anyway.
    QVERIFY(!Rights::checkTill(*m_session, *m_prompt, "零售"));
    m_prompt->shown.clear();
    w.bringToFront(5);
    w.bringToFront(34); // 配送销售 is not his either
    QCOMPARE(w.currentPanel(), w.panel(22));
    QCOMPARE(m_prompt->shown, (QStringList{"当前用户没有“前台零售”的权限。", "当前用户没有“配送销售”的权限。"}));

    // With the right, the same key drives the till.
    logIn("老板");
    w.runEntry("S12");
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F8);
    QCOMPARE(presses, 1);
}

void TestRightsWidgets::reloginMovesOffAPanelTheUserMayNotOpen()
{
    addUser("店员", {"员工信息"});
    logIn("老板");
    m_main->runEntry("S11");
    QCOMPARE(m_main->currentPanel(), m_main->panel(5));
    logIn("店员"); // the lock screen's login as another user
    QCOMPARE(m_main->currentPanel(), m_main->panel(1));

    // The goods panel, in front after every start, cannot be used without 商品信息.
    QVERIFY(!m_main->panel(1)->body()->isEnabled());
    QVERIFY(m_main->panel(19)->body()->isEnabled());

    logIn("老板");
    QVERIFY(m_main->panel(1)->body()->isEnabled());
    m_main->runEntry("S67");
    logIn("店员");
    QCOMPARE(m_main->currentPanel(), m_main->panel(19)); // his own panel stays
}

// After the login a user starts where his work is: the till for a cashier,
// the goods list for who may see it (the owner's setting decides for who
// may do both), an empty window for who may do neither.
void TestRightsWidgets::landingPanelByRights()
{
    struct Case {
        const char* name;
        QStringList rights;
        const char* setting;
        int panel;
    };
    const QList<Case> cases{
        {"收银", {"前台零售", "零售退货", "会员信息"}, "商品信息", 5},
        {"理货", {"商品信息"}, "前台零售", 1},
        {"店长甲", {"商品信息", "前台零售"}, "商品信息", 1},
        {"店长乙", {"商品信息", "前台零售"}, "前台零售", 5},
        {"会计", {"员工信息", "员工工资管理"}, "前台零售", 0},
    };
    for (const Case& c : cases) {
        addUser(QString::fromUtf8(c.name), c.rights);
        m_shop->db().exec("UPDATE 系统设置 SET 登录后打开=?", {QString::fromUtf8(c.setting)});
        logIn(QString::fromUtf8(c.name));
        QVERIFY2(m_main->landingPanel() == c.panel, c.name);
    }
    // The first login lands there: the till opened for a sale.
    m_shop->db().exec("UPDATE 系统设置 SET 登录后打开='商品信息'");
    m_session->loginName = m_session->currentUser = QStringLiteral("收银");
    m_main->load();
    QCOMPARE(m_main->currentPanel(), m_main->panel(5));
    QCOMPARE(m_session->documentKind(), QStringLiteral("零售"));
    QVERIFY(m_prompt->shown.isEmpty());
    // A lock-screen login as someone who may use neither: an empty window
    // under the toolbar, no greyed goods list with its prices.
    logIn("会计");
    m_main->landAfterRelogin();
    QCOMPARE(m_main->currentPanel(), nullptr);
    QCOMPARE(m_main->findChild<QStackedWidget*>("panels")->currentWidget()->objectName(),
             QStringLiteral("PanelEmpty"));
    m_main->resize(m_main->width() + 10, m_main->height());
    QCOMPARE(m_main->currentPanel(), nullptr);
    // Back as the cashier on the till: it stays in front.
    logIn("收银");
    m_main->landAfterRelogin();
    QCOMPARE(m_main->currentPanel(), m_main->panel(5));
    m_main->runEntry("mnuHuiYuan");
    logIn("收银");
    m_main->landAfterRelogin();
    QCOMPARE(m_main->currentPanel(), m_main->panel(2));
}

void TestRightsWidgets::keyboardReachesMenusAndTill()
{
    MainWindow& w = *m_main;
    addUser("收银", {"前台零售", "商品信息"});
    logIn("收银");
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Every menu of the bar has its letter.
    for (QAction* a : w.menuBar()->actions())
        QVERIFY2(a->text().contains(QRegularExpression("\\(&[A-Z]\\)$")), qPrintable(a->text()));
    // F10 opens the menu bar.
    QTest::keyClick(&w, Qt::Key_F10);
    QTRY_VERIFY(w.menuBar()->activeAction() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &w, Qt::Key_Escape);
    // Ctrl+T opens the till from any panel for who may sell.
    QCOMPARE(w.menuAction("S11")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    w.runEntry("S63");
    QCOMPARE(w.currentPanel(), w.panel(1));
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    QTRY_COMPARE(w.currentPanel(), w.panel(5));
    // Without the right the shortcut does nothing.
    addUser("理货", {"商品信息"});
    logIn("理货");
    w.runEntry("S63");
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(w.currentPanel(), w.panel(1));
    QVERIFY(m_prompt->shown.isEmpty());
}

QTEST_MAIN(TestRightsWidgets)
#include "tst_rights_widgets.moc"
