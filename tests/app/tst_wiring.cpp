// The main window as the program wires it: the entries reach the panels and
// windows of the subsystems.
#include "app/Subsystems.h"
#include "frontdesk/DeliveryScreen.h"
#include "frontdesk/RetailScreen.h"
#include "shell/Login.h"
#include "core/Clock.h"
#include "shell/MainWindow.h"
#include "core/Session.h"
#include "support/ScriptedPrompt.h"
#include "support/WiredMainWindow.h"
#include "support/TestSupport.h"
#include "core/ListModel.h"
#include "ui/ListView.h"
#include "ui/Panel.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace merxa;

class TestWiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entriesReachTheSubsystems();
    void tillIsWiredIntoPanel5();
    void deliveryTillIsWiredIntoPanel34();
};

namespace {
// A shop with its first administrator logged in and the main window wired
// as the program wires it.
struct WiredShop {
    test::TempShop shop;
    test::ScriptedPrompt prompt;
    std::unique_ptr<test::WiredMainWindow> wired;
    MainWindow* main = nullptr;
    // The session lives in the WiredMainWindow, not in the shop.
    Session& session() { return wired->session; }

    WiredShop()
    {
        // qFatal stops the run if the administrator cannot be created, since every test here needs
        // the login.
        if (!FirstAdmin::create(shop.db(), prompt, "老板", "boss", "boss"))
            qFatal("no first administrator");
        wired = std::make_unique<test::WiredMainWindow>(shop.db(), prompt);
        main = &wired->main;
    }
};
} // namespace

// The rows of the list named objectName inside a panel.
static int listRows(Panel* panel, const char* objectName)
{
    // Returns -1 when the list is missing or has no model, so that case differs from an empty
    // list.
    auto* view = panel->findChild<ListView*>(QString::fromLatin1(objectName));
    return view && view->model() ? view->model()->rowCount() : -1;
}

void TestWiring::entriesReachTheSubsystems()
{
    test::TempShop shop;
    Database& db = shop.db();
    test::ScriptedPrompt prompt;
    QVERIFY(FirstAdmin::create(db, prompt, "老板", "boss", "boss"));
    // One goods row and one supplier are inserted; the first panel's list must show the goods row
    // from the start.
    db.insert("商品信息", {{"商品编号", "6901234567892"}, {"商品名称", "矿泉水"}, {"零售价", 2}});
    db.insert("供应商", {{"编号", "GYS0001"}, {"名称", "批发站"}});
    test::WiredMainWindow wired(db, prompt);
    MainWindow& main = wired.main;

    QCOMPARE(main.currentPanel(), main.panel(1));
    QCOMPARE(listRows(main.panel(1), "ListView1_1"), 1);

    main.runEntry("S65");
    QCOMPARE(main.currentPanel(), main.panel(17));
    // This supplier is added after the panel opened, and it only shows because rerunning S65
    // reloads the list: 2 rows, GYS0001 and GYS0002.
    db.insert("供应商", {{"编号", "GYS0002"}, {"名称", "食品厂"}});
    main.runEntry("S65"); // the entry reloads the list
    // The supplier panel must hold exactly one ListView.
    QList<ListView*> lists = main.panel(17)->findChildren<ListView*>();
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first()->model()->rowCount(), 2);

    main.runEntry("mnuSysUser");
    QCOMPARE(main.currentPanel(), main.panel(25));
    // The users list holds only the first administrator.
    QCOMPARE(listRows(main.panel(25), "ListView1_33"), 1);

    // 系统信息 opens the settings window, not the placeholder message.
    bool opened = false;
    // The runner rejects every dialog, so nothing is saved; it only records which window opened.
    main.runDialog = [&](QDialog& w) {
        opened = w.objectName() == "frmSys";
        return int(QDialog::Rejected);
    };
    main.runEntry("mnuSysInfo");
    QVERIFY(opened);
    QString picture;
    main.runDialog = [&](QDialog& w) {
        picture = w.objectName();
        return int(QDialog::Rejected);
    };
    main.runEntry("mnuToolPic");
    QCOMPARE(picture, QStringLiteral("frmTaoBaoPic"));
    QVERIFY(!prompt.shown.contains("该功能尚未提供。"));
    // The wiring must set sendDailyMail.
    QVERIFY(bool(main.sendDailyMail));
}

void TestWiring::tillIsWiredIntoPanel5()
{
    WiredShop w;
    MainWindow& main = *w.main;
    Session& session = w.session();
    test::ScriptedPrompt& prompt = w.prompt;

    auto* till = main.panel(5)->findChild<RetailScreen*>();
    QVERIFY(till);
    // The buttons the function keys press are the till's own.
    for (int i : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        QCOMPARE(main.tillButton(5, i), till->button(i));
    // Every till callback must be set by the wiring.
    QVERIFY(till->printReceipt && till->openDrawer && till->pickMember && till->addMember && till->addParty
            && till->stockChanged);

    // S11 and S13 share the till in panel 5. Each sets its caption and kind, and resets the number
    // box to the first number of its kind.
    main.runEntry("S11");
    QCOMPARE(main.currentPanel(), main.panel(5));
    QCOMPARE(main.panel(5)->caption(), QStringLiteral("前台零售"));
    QCOMPARE(session.documentKind(), QStringLiteral("零售"));
    QCOMPARE(till->findChild<QLineEdit*>("Text1_0")->text(), QStringLiteral("LSD00000001"));
    main.runEntry("S13");
    QCOMPARE(main.panel(5)->caption(), QStringLiteral("零售退货"));
    QCOMPARE(session.documentKind(), QStringLiteral("零售退货"));
    QCOMPARE(till->findChild<QLineEdit*>("Text1_0")->text(), QStringLiteral("LSTD00000001"));
    QVERIFY(prompt.shown.isEmpty() || !prompt.shown.contains("该功能尚未提供。"));
}

void TestWiring::deliveryTillIsWiredIntoPanel34()
{
    WiredShop w;
    MainWindow& main = *w.main;
    Session& session = w.session();
    test::ScriptedPrompt& prompt = w.prompt;

    auto* till = main.panel(34)->findChild<DeliveryScreen*>();
    QVERIFY(till);
    // The delivery till has one more function-key button than the retail till, index 13.
    for (int i : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
        QCOMPARE(main.tillButton(34, i), till->button(i));
    QVERIFY(till->printNote && till->stockChanged);

    main.runEntry("mnuSaleSong");
    QCOMPARE(main.currentPanel(), main.panel(34));
    QCOMPARE(main.panel(34)->caption(), QStringLiteral("配送销售"));
    QCOMPARE(session.documentKind(), QStringLiteral("配送"));
    QCOMPARE(till->findChild<QLineEdit*>("Text1_41")->text(), QStringLiteral("PSD00000001"));
    QCOMPARE(till->findChild<QLineEdit*>("Text1_51")->text(), QStringLiteral("配送申请中"));
    // F8 (交易完成) on the empty form asks for the deliverer first.
    prompt.shown.clear();
    main.tillButton(34, 2)->click();
    // Only the deliverer message appears, with no other prompt before or after it.
    QCOMPARE(prompt.shown, QStringList{QStringLiteral("请输入送货人名称。")});
}

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
