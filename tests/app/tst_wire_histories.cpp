// The history panels as the program wires them: each menu entry fills its
// panel, the retail browser's 修改 puts the document on the till, and a
// hand-over to the till asks the till's right.
#include "app/Subsystems.h"
#include "core/Clock.h"
#include "core/ListModel.h"
#include "core/Session.h"
#include "finance/Settlements.h"
#include "shell/Login.h"
#include "shell/MainWindow.h"
#include "stockdocs/HistoryPanel.h"
#include "support/PostedDocument.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "store/Panels.h"
#include "support/TestSupport.h"
#include "ui/ListView.h"
#include "ui/Panel.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace merxa;

class TestWireHistories : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entriesFillTheirHistoryPanels();
    void tillModifyLoadsTheTill_data();
    void tillModifyLoadsTheTill();
    void tillHandOverAsksTheTillRight();
    void purchaseModifyOpensItsScreenOnTheNumber();
    void paymentDeleteTakesTheAmountOffTheDocument();
};

namespace {

// Each test builds its own Shop. It holds a temporary database with an administrator and goods A
// in stock, a logged-in session, and a main window wired as the program wires it. main is declared
// last, so it is built after, and destroyed before, the shop, prompt, files and session it uses.
struct Shop {
    test::TempShop shop;
    test::ScriptedPrompt prompt;
    test::ScriptedFileChooser files;
    Session session;
    std::unique_ptr<MainWindow> main;

    Shop()
    {
        Database& db = shop.db();
        // The administrator must exist before the session names it as both login and current user.
        FirstAdmin::create(db, prompt, "老板", "boss", "boss");
        test::addGoods(db, QStringLiteral("A"), 15);
        test::setStock(db, QStringLiteral("A"), 10, 100, 10);
        session.loginName = session.currentUser = QStringLiteral("老板");
        main = std::make_unique<MainWindow>(db, session, prompt, files, Clock::system());
        wireSubsystems(*main, db, session);
        main->load();
    }
    // Returns null if the panel holds no HistoryPanel; the tests check for that before using it.
    HistoryPanel* history(int panel) { return main->panel(panel)->findChild<HistoryPanel*>(); }
};

} // namespace

void TestWireHistories::entriesFillTheirHistoryPanels()
{
    Shop s;
    // Only one 采购入库 and one 批发退货 are posted, so only those two cases expect 1 row; every other
    // browser expects 0.
    const QString purchase = test::postDocument(s.shop.db(), QStringLiteral("采购入库"), 2);
    test::postDocument(s.shop.db(), QStringLiteral("批发退货"), 2);
    struct Case {
        const char* entry;
        int panel;
        QString kind;
        int rows;
    };
    const QList<Case> cases{
        {"S21", 3, QStringLiteral("采购入库"), 1},   {"S23", 4, QStringLiteral("入库退货"), 0},
        {"mnuSalePSTJ", 6, QStringLiteral("配送"), 0}, {"S33", 7, QStringLiteral("报废"), 0},
        {"S35", 8, QStringLiteral("盘点"), 0},       {"S12", 21, QStringLiteral("零售"), 0},
        {"S14", 22, QStringLiteral("零售退货"), 0},   {"mnuPFSale", 23, QStringLiteral("批发销售"), 0},
        {"mnuPFTuiHuo", 24, QStringLiteral("批发退货"), 1},
    };
    // Each entry must make its panel current, set the session's document kind, and show a
    // HistoryPanel of that kind with the expected row count.
    for (const Case& c : cases) {
        s.main->runEntry(QString::fromLatin1(c.entry));
        QCOMPARE(s.main->currentPanel(), s.main->panel(c.panel));
        QCOMPARE(s.session.documentKind(), c.kind);
        HistoryPanel* h = s.history(c.panel);
        QVERIFY2(h, c.entry);
        QCOMPARE(h->def().kind, c.kind);
        QCOMPARE(h->headerModel()->rowCount(), c.rows);
    }
    // The only purchase row's first cell is the number postDocument returned.
    QCOMPARE(s.history(3)->headerModel()->cell(0, 0), purchase);
    QCOMPARE(s.main->panel(3)->caption(), QStringLiteral("采购入库"));
    // A query is kept when the menu opens the panel again.
    s.history(3)->findChild<QLineEdit*>(QStringLiteral("Text1_5"))->setText(QStringLiteral("没有这张单"));
    // A number that matches nothing empties the list. Rerunning S21 must not reload it, so the
    // count stays 0.
    s.history(3)->runQuery();
    QCOMPARE(s.history(3)->headerModel()->rowCount(), 0);
    s.main->runEntry(QStringLiteral("S21"));
    QCOMPARE(s.history(3)->headerModel()->rowCount(), 0);
    // The two settlement entries only need to open a panel that holds a history browser.
    for (const auto& [entry, panel] : QList<QPair<QString, int>>{{"mnuFinProvPay", 28}, {"mnuFinCustPay", 29}}) {
        s.main->runEntry(entry);
        QCOMPARE(s.main->currentPanel(), s.main->panel(panel));
        QVERIFY(s.history(panel));
    }
    QVERIFY(!s.prompt.shown.contains(QStringLiteral("该功能尚未提供。")));
}

void TestWireHistories::tillModifyLoadsTheTill_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("entry");     // the browser's menu entry
    QTest::addColumn<int>("browser");
    QTest::addColumn<QString>("buttons");   // the browser's button array
    QTest::addColumn<int>("till");
    QTest::addColumn<QString>("numberBox"); // the till's 单号 box
    QTest::addColumn<QString>("newNumber"); // what 添加 opens
    // Two documents of the kind are posted in the test, so 添加 opens the third number, for example
    // LSD00000003 for 零售.
    QTest::newRow("零售") << QStringLiteral("零售") << QStringLiteral("S12") << 21 << QStringLiteral("Command21") << 5
                        << QStringLiteral("Text1_0") << QStringLiteral("LSD00000003");
    QTest::newRow("零售退货") << QStringLiteral("零售退货") << QStringLiteral("S14") << 22 << QStringLiteral("Command22")
                          << 5 << QStringLiteral("Text1_0") << QStringLiteral("LSTD00000003");
    QTest::newRow("配送") << QStringLiteral("配送") << QStringLiteral("mnuSalePSTJ") << 6 << QStringLiteral("Command6")
                        << 34 << QStringLiteral("Text1_41") << QStringLiteral("PSD00000003");
}

// Two documents are posted and row 1 is selected, which checks that 修改 hands the selected
// document, not the first, to the till.
void TestWireHistories::tillModifyLoadsTheTill()
{
    QFETCH(QString, kind);
    QFETCH(QString, entry);
    QFETCH(int, browser);
    QFETCH(QString, buttons);
    QFETCH(int, till);
    QFETCH(QString, numberBox);
    QFETCH(QString, newNumber);
    Shop s;
    test::postDocument(s.shop.db(), kind, 1);
    const QString second = test::postDocument(s.shop.db(), kind, 2);
    s.main->runEntry(entry);
    HistoryPanel* h = s.history(browser);
    QCOMPARE(h->headerModel()->rowCount(), 2);
    h->headerView()->selectRow(1);
    // The button names are the browser's array name plus an index: _2 is 修改 and _1 is 添加.
    h->findChild<QPushButton*>(buttons + QStringLiteral("_2"))->click();
    QCOMPARE(s.main->currentPanel(), s.main->panel(till));
    QCOMPARE(s.session.documentKind(), kind);
    // The same number box is read again after 添加, so the till must reuse it for the new document.
    auto* number = s.main->panel(till)->findChild<QLineEdit*>(numberBox);
    QCOMPARE(number->text(), second);

    // 添加 opens the till on a new document of the kind.
    s.main->runEntry(entry);
    // h from the first run is reused; the second runEntry must show the same HistoryPanel again.
    h->findChild<QPushButton*>(buttons + QStringLiteral("_1"))->click();
    QCOMPARE(s.main->currentPanel(), s.main->panel(till));
    QCOMPARE(s.session.documentKind(), kind);
    QCOMPARE(number->text(), newNumber);
    QVERIFY(s.prompt.shown.isEmpty());
}

void TestWireHistories::tillHandOverAsksTheTillRight()
{
    Shop s;
    // The rights now hold only 零售退货. The 零售 browser's 添加 must therefore be refused, while the
    // return browser's 添加 reaches openDocument.
    s.session.setRights({QStringLiteral("零售退货")}); // the return, not the sale
    s.prompt.shown.clear();
    int opened = 0;
    for (int panel : {Panels::RetailHistory, Panels::RetailReturnHistory}) {
        HistoryPanel* h = s.history(panel);
        // openDocument is replaced so that hand-overs are counted instead of opening the till.
        h->openDocument = [&](const QString&) {
            ++opened;
            return false;
        };
        h->add();
    }
    // Exactly one hand-over got through, and the single message names the till's right, 前台零售.
    QCOMPARE(opened, 1);
    QCOMPARE(s.prompt.shown, QStringList{QStringLiteral("当前用户没有“前台零售”的权限。")});
}

void TestWireHistories::purchaseModifyOpensItsScreenOnTheNumber()
{
    Shop s;
    test::postDocument(s.shop.db(), QStringLiteral("采购入库"), 2);
    const QString second = test::postDocument(s.shop.db(), QStringLiteral("采购入库"), 3);
    QStringList seen;
    // Records each dialog's object name and its Text1_0 number, then rejects the dialog, so
    // nothing is saved.
    s.main->runDialog = [&](QDialog& d) {
        auto* number = d.findChild<QLineEdit*>(QStringLiteral("Text1_0"));
        seen << d.objectName() + u' ' + (number ? number->text() : QString());
        return int(QDialog::Rejected);
    };
    s.main->runEntry(QStringLiteral("S21"));
    HistoryPanel* h = s.history(3);
    h->headerView()->selectRow(1);
    h->findChild<QPushButton*>(QStringLiteral("Command3_2"))->click();
    h->findChild<QPushButton*>(QStringLiteral("Command3_1"))->click();
    // 修改 opens frmCGJH on the selected second number. 添加 opens it on CGD00000003, the next number
    // after the two posted.
    QCOMPARE(seen, (QStringList{QStringLiteral("frmCGJH ") + second, QStringLiteral("frmCGJH CGD00000003")}));
    QCOMPARE(s.session.documentKind(), QStringLiteral("采购入库"));
}

void TestWireHistories::paymentDeleteTakesTheAmountOffTheDocument()
{
    Shop s;
    Database& db = s.shop.db();
    const QString purchase = test::postDocument(db, QStringLiteral("采购入库"), 2);
    // The purchase owes 30 with nothing paid, so the payment of 10 leaves 20 owing.
    db.exec(QStringLiteral("UPDATE 采购单 SET 应付金额=30, 实付金额=0, 欠款金额=30"));
    DebtSettlement pay(db, SettlementSides::supplier(), QStringLiteral("老板"));
    pay.startNew();
    QVERIFY(pay.setAmount(0, 10.0, s.prompt));
    QCOMPARE(pay.saveNow(s.prompt), DebtSettlement::SaveResult::Saved);
    QCOMPARE(db.scalar(QStringLiteral("SELECT 欠款金额 FROM 采购单")).toDouble(), 20.0);

    // A purchase with a repayment is not deleted from its browser.
    s.prompt.answers = {Prompt::Answer::Yes, Prompt::Answer::Yes};
    // Both answers are Yes, so any confirmation is accepted; the refusal must come from the
    // repayment check.
    s.main->runEntry(QStringLiteral("S21"));
    s.history(3)->findChild<QPushButton*>(QStringLiteral("Command3_3"))->click();
    QCOMPARE(s.prompt.last(), QStringLiteral("该单据已有收款或付款记录，不能删除。"));
    // Deleting the payment takes its amount back; then the purchase may go.
    s.main->runEntry(QStringLiteral("mnuFinProvPay"));
    // The supplier-payment browser lists the one payment, and its line points at the purchase.
    HistoryPanel* h = s.history(28);
    QCOMPARE(h->headerModel()->rowCount(), 1);
    QCOMPARE(h->lineModel()->cell(0, 0), purchase);
    // Deleting the payment restores 欠款金额 to 30 and 还款金额 to 0.
    h->findChild<QPushButton*>(QStringLiteral("Command28_3"))->click();
    QCOMPARE(h->headerModel()->rowCount(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT 欠款金额 FROM 采购单")).toDouble(), 30.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT 还款金额 FROM 采购单")).toDouble(), 0.0);
    // The confirmation was shown twice: once for the refused purchase delete and once for the
    // payment.
    QCOMPARE(s.prompt.shown.count(QStringLiteral("确定要删除下列历史单据吗？")), 2);
}

QTEST_MAIN(TestWireHistories)
#include "tst_wire_histories.moc"
