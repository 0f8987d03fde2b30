// The till screen driven as a cashier does: codes and Enter, the function
// keys (through the buttons the main window's key table presses), and the
// dialogs they open, answered by script. The logic's own results are the
// logic tests' business; here: wiring, captions, messages and focus.
#include "docscreens/HeldDocumentPicker.h"
#include "frontdesk/RetailScreen.h"
#include "frontdesk/SettlementDialog.h"
#include "docscreens/ValueDialog.h"
#include "docscreens/WholeOrderDiscountDialog.h"
#include "core/Session.h"
#include "devices/CustomerDisplay.h"
#include "shell/Navigation.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "TillDriver.h"
#include "output/TillReceipts.h"
#include "stockdocs/ScreenActions.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "support/TestSupport.h"
#include "core/ListModel.h"
#include "ui/ListView.h"
#include "ui/MoneyBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>
#include <functional>

using namespace merxa;
using namespace merxa::test;

namespace {

class Till : public TillDriver<RetailScreen> {
public:
    QList<ReceiptSnapshot> receipts; // what went to the receipt printer
    int stockRefills = 0;

    Till()
        : TillDriver(5)
    {
        session.currentUser = QStringLiteral("收银员");
        Database& db = shop.db();
        addGoods(db, QStringLiteral("A001"), 12.5, QStringLiteral("矿泉水"));
        addGoods(db, QStringLiteral("B002"), 100.0, QStringLiteral("茶叶"));
        addGoods(db, QStringLiteral("Z000"), 8.0, QStringLiteral("缺货商品"));
        setStock(db, QStringLiteral("A001"), 10, 50, 5);
        setStock(db, QStringLiteral("B002"), 10, 600, 60);
        db.insert(QStringLiteral("客户"), {{QStringLiteral("编号"), QStringLiteral("KH0001")},
                                          {QStringLiteral("名称"), QStringLiteral("散客")}});
        attach(std::make_unique<RetailScreen>(db, session, prompt, tillKeys(5)));
        screen->printReceipt = [this](const ReceiptSnapshot& r) { receipts << r; };
        screen->stockChanged = [this] { ++stockRefills; };
        screen->open(QStringLiteral("零售"));
    }
};

} // namespace

class TestTillScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsAndStart();
    void scanSettleAndPost();
    void lineKeys();
    void refusalsAndMembers();
    void holdRetrieveAndDelete();
    void discardAndBadDiscount();
    void returnMode();
    void rescanSelectsTheLineCountedUp();
    void quantityTimesCode();
    void walkInCustomerByDefault();
    void noReceiptPrinterNoNagging();
    void displayFollowsThePayment();
};

void TestTillScreen::captionsAndStart()
{
    Till t;
    // Every button a key presses carries the key's caption.
    for (const TillButton& b : Navigation::tillButtons())
        if (b.panel == 5) {
            QPushButton* button = t.screen->button(b.index);
            QVERIFY2(button, qPrintable(b.caption));
            QCOMPARE(button->objectName(), QStringLiteral("Command5_%1").arg(b.index));
            QCOMPARE(button->text(), b.caption);
        }
    for (int i : {1, 13, 14, 15})
        QVERIFY(t.screen->button(i) && !t.screen->button(i)->text().isEmpty());
    QCOMPARE(t.text("Text1_0"), QStringLiteral("LSD00000001"));
    QCOMPARE(t.text("Text1_2"), QStringLiteral("收银员"));
    QCOMPARE(t.text("Text1_60"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(t.text("Text7"), QStringLiteral("1.00"));
    QCOMPARE(t.child<QComboBox>("Combo1_0")->currentText(), QStringLiteral("散客"));
    QCOMPARE(t.session.documentKind(), QStringLiteral("零售"));
    QVERIFY(t.child<QTableView>("ListView1_7"));
    QVERIFY(t.codeHasFocus());
    // F7 and F10 do nothing on the till.
    QVERIFY(!t.key(Qt::Key_F7));
    QVERIFY(!t.key(Qt::Key_F10));
    // Keys that need lines open nothing on an empty till.
    for (int k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F8, Qt::Key_F11})
        QVERIFY(t.key(k));
    QVERIFY(t.opened.isEmpty());
    QVERIFY(t.prompt.shown.isEmpty());
}

void TestTillScreen::scanSettleAndPost()
{
    Till t;
    t.scan(QStringLiteral("A001"));
    QCOMPARE(t.rows(), 1);
    QVERIFY(t.screen->codeBox()->text().isEmpty());
    QCOMPARE(t.screen->selectedRow(), 0);
    QCOMPARE(t.text("TextQtys"), QStringLiteral("1.00"));
    QCOMPARE(t.text("TextMoneys"), QStringLiteral("12.50"));
    // The same code again counts the line up.
    t.scan(QStringLiteral("A001"));
    t.scan(QStringLiteral("B002"));
    QCOMPARE(t.rows(), 2);
    QCOMPARE(t.cell(0, DocumentLineModel::Quantity), QStringLiteral("2.00"));
    QCOMPARE(t.text("TextQtys"), QStringLiteral("3.00"));
    QCOMPARE(t.text("TextMoneys"), QStringLiteral("125.00"));
    QCOMPARE(t.screen->selectedRow(), 1);
    QVERIFY(t.codeHasFocus());

    // F8, pay 200.00, Enter posts.
    t.scripts << typeThen(QStringLiteral("200"));
    QVERIFY(t.key(Qt::Key_F8));
    QCOMPARE(t.opened, QStringList{QStringLiteral("frmOut13 结算中心")});
    QVERIFY(t.prompt.shown.isEmpty());
    Database& db = t.shop.db();
    QCOMPARE(db.scalar(QStringLiteral("SELECT 实付金额 FROM 零售单 WHERE 单号='LSD00000001' AND 挂单='N'")).toDouble(),
             200.0);
    QCOMPARE(count(db, QStringLiteral("零售单明细")), 2);
    // The next number, an empty till, the receipt of the posted sale.
    QCOMPARE(t.text("Text1_0"), QStringLiteral("LSD00000002"));
    QCOMPARE(t.rows(), 0);
    QCOMPARE(t.text("TextQtys"), QString());
    QCOMPARE(t.text("TextMoneys"), QString());
    QCOMPARE(t.receipts.size(), 1);
    QCOMPARE(t.receipts[0].number, QStringLiteral("LSD00000001"));
    QCOMPARE(t.receipts[0].lines.size(), 2);
    QCOMPARE(t.receipts[0].change, 75.0);
    QCOMPARE(t.stockRefills, 1);
    QVERIFY(t.screen->lastSaleLabel()->text().contains(QStringLiteral("找回 75.00")));
    QVERIFY(t.codeHasFocus());

    // ESC in the dialog goes back to the lines; nothing stored, nothing printed.
    t.scan(QStringLiteral("A001"));
    t.scripts << pressKey(Qt::Key_Escape);
    QVERIFY(t.key(Qt::Key_F8));
    QCOMPARE(t.rows(), 1);
    QCOMPARE(t.text("Text1_0"), QStringLiteral("LSD00000002"));
    QCOMPARE(t.receipts.size(), 1);

    // Paying less: the debt question; No stays in the dialog, then ESC.
    t.prompt.answers = {Prompt::Answer::No};
    t.scripts << [](QDialog& d) {
        typeThen(QStringLiteral("5"))(d);
        const bool stayed = d.result() == 0 && d.focusWidget() == static_cast<SettlementDialog&>(d).paidBox();
        QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
        return stayed ? d.result() : 99;
    };
    QVERIFY(t.key(Qt::Key_F8));
    QCOMPARE(t.prompt.shown, QStringList{QStringLiteral("付款金额小于实付金额, 是否允许欠款？")});
    QCOMPARE(t.rows(), 1);
    QCOMPARE(count(db, QStringLiteral("零售单")), 1);

    // The documents browser's 修改 puts the posted sale back on the till,
    // its customer too (none stored: the box shows none, not the last one).
    QVERIFY(!t.child<QComboBox>("Combo1_0")->currentText().isEmpty());
    db.exec(QStringLiteral("UPDATE 零售单 SET 客户='' WHERE 单号='LSD00000001'"));
    QVERIFY(t.screen->loadDocument(QStringLiteral("LSD00000001")));
    QCOMPARE(t.child<QComboBox>("Combo1_0")->currentText(), QString());
    QCOMPARE(t.text("Text1_0"), QStringLiteral("LSD00000001"));
    QCOMPARE(t.rows(), 2);
    QCOMPARE(t.screen->selectedRow(), 1);
    QCOMPARE(t.text("TextMoneys"), QStringLiteral("125.00"));
    QVERIFY(!t.screen->loadDocument(QStringLiteral("LSD09999999")));
    QCOMPARE(t.text("Text1_0"), QStringLiteral("LSD00000001"));
}

void TestTillScreen::lineKeys()
{
    Till t;
    t.scan(QStringLiteral("A001"));
    // F2: quantity 3.
    t.scripts << typeThen(QStringLiteral("3"));
    QVERIFY(t.key(Qt::Key_F2));
    QCOMPARE(t.opened.last(), QStringLiteral("frmOut15 修改数量"));
    QCOMPARE(t.cell(0, DocumentLineModel::Quantity), QStringLiteral("3.00"));
    QCOMPARE(t.text("TextMoneys"), QStringLiteral("37.50"));
    // F2 beyond the stock on hand: refused, line unchanged.
    t.scripts << typeThen(QStringLiteral("20"));
    QVERIFY(t.key(Qt::Key_F2));
    QCOMPARE(t.prompt.last(), QStringLiteral("库存不足。现有库存量为10。"));
    QCOMPARE(t.cell(0, DocumentLineModel::Quantity), QStringLiteral("3.00"));
    // F2 cancelled: nothing changes.
    t.scripts << typeThen(QStringLiteral("7"), Qt::Key_Escape);
    QVERIFY(t.key(Qt::Key_F2));
    QCOMPARE(t.cell(0, DocumentLineModel::Quantity), QStringLiteral("3.00"));
    // F5 discount, F3 tag price, F4 unit price: the captions and the line.
    t.scripts << typeThen(QStringLiteral("0.8"));
    QVERIFY(t.key(Qt::Key_F5));
    QCOMPARE(t.opened.last(), QStringLiteral("frmOut15 修改折扣"));
    QCOMPARE(t.cell(0, DocumentLineModel::UnitPrice), QStringLiteral("10.00"));
    t.scripts << typeThen(QStringLiteral("20"));
    QVERIFY(t.key(Qt::Key_F3));
    QCOMPARE(t.opened.last(), QStringLiteral("frmOut15 修改吊牌价"));
    QCOMPARE(t.cell(0, DocumentLineModel::ListPrice), QStringLiteral("20.00"));
    QCOMPARE(t.cell(0, DocumentLineModel::UnitPrice), QStringLiteral("16.00"));
    t.scripts << typeThen(QStringLiteral("10"));
    QVERIFY(t.key(Qt::Key_F4));
    QCOMPARE(t.opened.last(), QStringLiteral("frmOut15 修改单价"));
    QCOMPARE(t.cell(0, DocumentLineModel::Discount), QStringLiteral("0.50"));
    QCOMPARE(t.text("TextMoneys"), QStringLiteral("30.00"));
    QVERIFY(t.codeHasFocus());

    // F1: a whole-order amount of 15.
    t.scripts << [](QDialog& d) {
        static_cast<WholeOrderDiscountDialog&>(d).amountOption()->click();
        return typeThen(QStringLiteral("15"))(d);
    };
    QVERIFY(t.key(Qt::Key_F1));
    QCOMPARE(t.opened.last(), QStringLiteral("frmZDDZ 整单打折"));
    QCOMPARE(t.text("TextMoneys"), QStringLiteral("15.00"));

    // F6: Cancel keeps the line, OK deletes it.
    t.scan(QStringLiteral("B002"));
    t.prompt.answers = {Prompt::Answer::No};
    QVERIFY(t.key(Qt::Key_F6));
    QCOMPARE(t.prompt.last(), QStringLiteral("确认要删除该记录吗？"));
    QCOMPARE(t.rows(), 2);
    t.prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(t.key(Qt::Key_F6));
    QCOMPARE(t.rows(), 1);
    QCOMPARE(t.text("TextMoneys"), QStringLiteral("15.00"));

    // With no line selected the line keys open nothing.
    t.screen->lineView()->clearSelection();
    const int opened = t.opened.size();
    QVERIFY(t.key(Qt::Key_F2));
    QVERIFY(t.key(Qt::Key_F6));
    QCOMPARE(t.opened.size(), opened);

    // ESC clears the lines and keeps the number.
    QVERIFY(t.key(Qt::Key_Escape));
    QCOMPARE(t.rows(), 0);
    QCOMPARE(t.text("TextMoneys"), QString());
    QCOMPARE(t.text("Text1_0"), QStringLiteral("LSD00000001"));
}

void TestTillScreen::refusalsAndMembers()
{
    Till t;
    Database& db = t.shop.db();
    // Unknown code, no stock: the message, the code stays to be corrected.
    t.scan(QStringLiteral("NOPE'%_"));
    QCOMPARE(t.prompt.last(), QStringLiteral("该商品不存在。"));
    QCOMPARE(t.screen->codeBox()->text(), QStringLiteral("NOPE'%_"));
    t.screen->codeBox()->clear();
    t.scan(QStringLiteral("Z000"));
    QCOMPARE(t.prompt.last(), QStringLiteral("库存不足。"));
    QCOMPARE(t.rows(), 0);
    QCOMPARE(t.prompt.titles, QStringList(2, QStringLiteral("提示")));

    // Members: an unknown card changes nothing; a known one re-prices.
    addMemberType(db, QStringLiteral("金卡"), 0.9, 100);
    addMember(db, QStringLiteral("M001"), QStringLiteral("金卡"), 0.9, 0);
    t.scan(QStringLiteral("B002"));
    QTest::keyClicks(t.screen->cardBox(), QStringLiteral("M999"));
    QTest::keyClick(t.screen->cardBox(), Qt::Key_Return);
    QCOMPARE(t.prompt.last(), QStringLiteral("该会员不存在。"));
    QCOMPARE(t.text("Text1_6"), QString());
    QCOMPARE(t.text("TextMoneys"), QStringLiteral("100.00"));
    t.screen->cardBox()->clear();
    QTest::keyClicks(t.screen->cardBox(), QStringLiteral("M001"));
    QTest::keyClick(t.screen->cardBox(), Qt::Key_Return);
    QCOMPARE(t.text("Text1_3"), QStringLiteral("金卡"));
    QCOMPARE(t.text("Text1_6"), QStringLiteral("张三"));
    QCOMPARE(t.text("Text7"), QStringLiteral("0.90"));
    QCOMPARE(t.text("TextMoneys"), QStringLiteral("90.00"));
    QVERIFY(t.codeHasFocus());

    // The member buttons hand their card to the same lookup.
    t.screen->pickMember = [] { return QStringLiteral("M001"); };
    t.screen->cardBox()->clear();
    t.screen->button(13)->click();
    QCOMPARE(t.screen->cardBox()->text(), QStringLiteral("M001"));
    QCOMPARE(t.text("Text1_6"), QStringLiteral("张三"));
    // A new customer is chosen at once.
    t.screen->addParty = [&db] {
        db.insert(QStringLiteral("客户"), {{QStringLiteral("编号"), QStringLiteral("KH0002")},
                                          {QStringLiteral("名称"), QStringLiteral("新客户")}});
        return true;
    };
    t.screen->button(15)->click();
    QCOMPARE(t.child<QComboBox>("Combo1_0")->currentText(), QStringLiteral("新客户"));
    QCOMPARE(t.screen->sale().party(), QStringLiteral("新客户"));
}

void TestTillScreen::holdRetrieveAndDelete()
{
    Till t;
    Database& db = t.shop.db();
    t.scan(QStringLiteral("A001"));
    t.scan(QStringLiteral("B002"));
    // F11: Cancel keeps the lines; OK holds and moves to the next number.
    t.prompt.answers = {Prompt::Answer::No};
    QVERIFY(t.key(Qt::Key_F11));
    QCOMPARE(t.prompt.last(), QStringLiteral("确认要保存该信息吗？"));
    QCOMPARE(t.rows(), 2);
    t.prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(t.key(Qt::Key_F11));
    QCOMPARE(t.rows(), 0);
    QCOMPARE(t.text("Text1_0"), QStringLiteral("LSD00000002"));
    t.scan(QStringLiteral("A001"));
    t.prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(t.key(Qt::Key_F11));

    // F12: the picker lists both; F4 deletes the first (Yes), Enter takes the other.
    t.prompt.answers = {Prompt::Answer::Yes};
    t.scripts << [](QDialog& d) {
        auto& picker = static_cast<HeldDocumentPicker&>(d);
        if (picker.view()->listModel()->rowCount() != 2)
            return -1;
        QTest::keyClick(picker.view(), Qt::Key_F4);
        QTest::keyClick(picker.view(), Qt::Key_Return);
        return d.result();
    };
    QVERIFY(t.key(Qt::Key_F12));
    QCOMPARE(t.opened.last(), QStringLiteral("frmOut14 单据选择"));
    QCOMPARE(t.prompt.last(), QStringLiteral("确认要删除该单据吗？"));
    QCOMPARE(t.text("Text1_0"), QStringLiteral("LSD00000002"));
    QCOMPARE(t.rows(), 1);
    QCOMPARE(t.screen->selectedRow(), 0);
    QCOMPARE(t.text("TextMoneys"), QStringLiteral("12.50"));
    QCOMPARE(count(db, QStringLiteral("零售单")), 1);
    QVERIFY(t.codeHasFocus());

    // F12 closed with ESC: the till stays as it is.
    t.scripts << pressKey(Qt::Key_Escape);
    QVERIFY(t.key(Qt::Key_F12));
    QCOMPARE(t.text("Text1_0"), QStringLiteral("LSD00000002"));
    QCOMPARE(t.rows(), 1);
}

void TestTillScreen::discardAndBadDiscount()
{
    Till t;
    Database& db = t.shop.db();
    t.scan(QStringLiteral("A001"));
    // A 折扣 of "0" stops F8 before the dialog; the focus goes to 折扣.
    QLineEdit* discount = t.child<QLineEdit>("Text7");
    discount->selectAll();
    QTest::keyClicks(discount, QStringLiteral("0"));
    QVERIFY(t.key(Qt::Key_F8));
    QCOMPARE(t.prompt.last(), QStringLiteral("请填上折扣。"));
    QVERIFY(t.opened.isEmpty());
    QCOMPARE(t.screen->focusWidget(), discount);
    discount->selectAll();
    QTest::keyClicks(discount, QStringLiteral("1.5"));
    QVERIFY(t.key(Qt::Key_F8));
    QCOMPARE(t.prompt.last(), QStringLiteral("折扣大小应该界于0和1之间。"));
    discount->selectAll();
    QTest::keyClicks(discount, QStringLiteral("1"));

    // F12 in the dialog, answered Yes: discarded, nothing stored, so the
    // next number is the same one.
    t.prompt.answers = {Prompt::Answer::Yes};
    t.scripts << pressKey(Qt::Key_F12);
    QVERIFY(t.key(Qt::Key_F8));
    QCOMPARE(t.prompt.last(), QStringLiteral("确认要废弃该单吗？"));
    QCOMPARE(t.rows(), 0);
    QCOMPARE(t.text("Text1_0"), QStringLiteral("LSD00000001"));
    QVERIFY(t.codeHasFocus());
    QCOMPARE(count(db, QStringLiteral("零售单")), 0);
    QVERIFY(t.receipts.isEmpty());
}

void TestTillScreen::returnMode()
{
    Till t;
    t.session.setDocumentKind(QStringLiteral("零售退货"));
    t.screen->open(t.session.documentKind());
    QCOMPARE(t.text("Text1_0"), QStringLiteral("LSTD00000001"));
    QCOMPARE(t.child<QLabel>("LabelKind")->text(), QStringLiteral("零售退货"));
    // No stock check on a return; the keys follow the return kind.
    t.scan(QStringLiteral("Z000"));
    QCOMPARE(t.rows(), 1);
    t.scripts << typeThen(QStringLiteral("8"));
    QVERIFY(t.key(Qt::Key_F8));
    QCOMPARE(stock(t.shop.db(), QStringLiteral("Z000")).quantity, 1.0);
    QCOMPARE(t.text("Text1_0"), QStringLiteral("LSTD00000002"));
    QCOMPARE(t.receipts.size(), 1);
    QCOMPARE(t.receipts[0].kind, QStringLiteral("零售退货"));
}

// F2 and F6 act on the goods just scanned, even when the scan only counted
// an earlier line up.
void TestTillScreen::rescanSelectsTheLineCountedUp()
{
    Till t;
    t.scan(QStringLiteral("A001"));
    t.scan(QStringLiteral("B002"));
    QCOMPARE(t.screen->selectedRow(), 1);
    t.scan(QStringLiteral("A001"));
    QCOMPARE(t.rows(), 2);
    QCOMPARE(t.screen->selectedRow(), 0);
    t.scripts << typeThen(QStringLiteral("5"));
    QVERIFY(t.key(Qt::Key_F2));
    QCOMPARE(t.cell(0, DocumentLineModel::Quantity), QStringLiteral("5.00"));
    QCOMPARE(t.cell(1, DocumentLineModel::Quantity), QStringLiteral("1.00"));
}

void TestTillScreen::quantityTimesCode()
{
    Till t;
    // A quantity before "*" or "×" enters that many; again counts up by it.
    t.scan(QStringLiteral("3*A001"));
    QCOMPARE(t.rows(), 1);
    QCOMPARE(t.cell(0, DocumentLineModel::Quantity), QStringLiteral("3.00"));
    QCOMPARE(t.text("TextMoneys"), QStringLiteral("37.50"));
    t.scan(QStringLiteral("0.5×B002"));
    QCOMPARE(t.cell(1, DocumentLineModel::Quantity), QStringLiteral("0.50"));
    QCOMPARE(t.cell(1, DocumentLineModel::Amount), QStringLiteral("50.00"));
    t.scan(QStringLiteral("2*A001"));
    QCOMPARE(t.cell(0, DocumentLineModel::Quantity), QStringLiteral("5.00"));
    QCOMPARE(t.screen->selectedRow(), 0);
    QVERIFY(t.prompt.shown.isEmpty());

    // A bad quantity, a missing code or more than the stock: a message,
    // nothing entered, the text kept selected for the correction.
    struct Bad {
        QString typed, message;
    };
    const QList<Bad> bad{
        {"x*A001", "数量“x”不对：请在“*”前输入大于0的数量，最多三位小数，如 3*商品编号。"},
        {"0*A001", "数量“0”不对：请在“*”前输入大于0的数量，最多三位小数，如 3*商品编号。"},
        {"1.0005*A001", "数量“1.0005”不对：请在“*”前输入大于0的数量，最多三位小数，如 3*商品编号。"},
        {"6920010010001*A001", "数量“6920010010001”不对：请在“*”前输入大于0的数量，最多三位小数，如 3*商品编号。"},
        {"3*", "请在“*”后输入商品编号。"},
        {"3*NONE", "该商品不存在。"},
        {"6*A001", "库存不足。现有库存量为10。"},
    };
    for (const Bad& b : bad) {
        t.prompt.shown.clear();
        t.screen->codeBox()->clear();
        t.scan(b.typed);
        QCOMPARE(t.prompt.shown, QStringList{b.message});
        QCOMPARE(t.screen->codeBox()->selectedText(), b.typed);
    }
    QCOMPARE(t.rows(), 2);
    QCOMPARE(t.cell(0, DocumentLineModel::Quantity), QStringLiteral("5.00"));

    // The reading itself, for every screen that takes a code.
    QCOMPARE(screenactions::parseCodeEntry(QStringLiteral(" 12 ")).code, QStringLiteral("12"));
    QCOMPARE(screenactions::parseCodeEntry(QStringLiteral("2 * 69")).quantity, 2.0);
    QCOMPARE(screenactions::parseCodeEntry(QStringLiteral(".5*69")).quantity, 0.5);
}

// Walk-in sales go to 零售客户 (made by the schema step), not to the first
// customer in the list, and the next sale goes back to it.
void TestTillScreen::walkInCustomerByDefault()
{
    Till t;
    Database& db = t.shop.db();
    Schema::ensureWalkInCustomer(db);
    Schema::ensureWalkInCustomer(db); // once only
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 客户 WHERE 名称='零售客户'")).toInt(), 1);
    t.screen->open(QStringLiteral("零售"));
    auto* customer = t.child<QComboBox>("Combo1_0");
    QCOMPARE(customer->currentText(), QStringLiteral("零售客户"));

    customer->setCurrentText(QStringLiteral("散客"));
    t.scan(QStringLiteral("A001"));
    t.scripts << typeThen(QStringLiteral("20"));
    QVERIFY(t.key(Qt::Key_F8));
    QCOMPARE(db.scalar(QStringLiteral("SELECT 客户 FROM 零售单 WHERE 单号='LSD00000001'")).toString(),
             QStringLiteral("散客"));
    QCOMPARE(customer->currentText(), QStringLiteral("零售客户"));
    t.scan(QStringLiteral("A001"));
    t.scripts << typeThen(QStringLiteral("20"));
    QVERIFY(t.key(Qt::Key_F8));
    QCOMPARE(db.scalar(QStringLiteral("SELECT 客户 FROM 零售单 WHERE 单号='LSD00000002'")).toString(),
             QStringLiteral("零售客户"));
}

// Without a receipt printer the till prints nothing and asks nothing; with
// 打印小票 是 and a printer that is gone, one message per login names it and
// the status line keeps saying it; F9 the same.
void TestTillScreen::noReceiptPrinterNoNagging()
{
    Till t;
    Database& db = t.shop.db();
    TillReceipts receipts(db, t.prompt, t.session);
    int printed = 0;
    t.screen->printReceipt = [&](const ReceiptSnapshot&) {
        if (receipts.mayPrint())
            ++printed;
        t.screen->setPrinterNotice(receipts.notice());
    };
    t.screen->openDrawer = [&] {
        if (receipts.mayPrint())
            ++printed;
        t.screen->setPrinterNotice(receipts.notice());
    };
    auto sell = [&t] {
        t.scan(QStringLiteral("A001"));
        t.scripts << typeThen(QStringLiteral("20"));
        QVERIFY(t.key(Qt::Key_F8));
    };
    // A new shop: no printer chosen, 打印小票 否.
    QCOMPARE(SettingsStore(db).value(QStringLiteral("打印小票")), QStringLiteral("N"));
    sell();
    sell();
    QVERIFY(t.key(Qt::Key_F9));
    QCOMPARE(t.opened.size(), 2); // the two settlement windows, nothing else
    QVERIFY(t.prompt.shown.isEmpty());
    QCOMPARE(printed, 0);
    QVERIFY(t.screen->printerNoticeLabel()->text().isEmpty());

    // 是 with a printer that is not there.
    const QString gone = QStringLiteral("前台热敏打印机-已拆");
    SettingsStore(db).update({{QStringLiteral("小票打印机名称"), gone}, {QStringLiteral("打印小票"), QStringLiteral("Y")}});
    t.session.setRights({QStringLiteral("前台零售")}); // a login
    sell();
    QCOMPARE(t.prompt.shown, QStringList{TillReceipts::missingMessage(gone)});
    QVERIFY(t.prompt.shown.first().contains(gone));
    QCOMPARE(t.screen->printerNoticeLabel()->text(), TillReceipts::missingNotice(gone));
    sell();
    QVERIFY(t.key(Qt::Key_F9));
    QCOMPARE(t.prompt.shown.size(), 1); // once per login
    QCOMPARE(t.screen->printerNoticeLabel()->text(), TillReceipts::missingNotice(gone));
    t.session.setRights({QStringLiteral("前台零售")}); // the next login is told again
    sell();
    QCOMPARE(t.prompt.shown.size(), 2);
    QCOMPARE(printed, 0);
    QCOMPARE(count(db, QStringLiteral("零售单")), 5); // every sale stored all the same
}

QTEST_MAIN(TestTillScreen)
void TestTillScreen::displayFollowsThePayment()
{
    CustomerDisplay display; // no device: what it shows is its state
    Till t;
    t.screen->setCustomerDisplay(&display);
    t.scan(QStringLiteral("A001"));
    using Shown = QPair<poledisplay::Lamp, Decimal>;
    const auto shown = [&] { return Shown{display.state().lamp, display.state().figure}; };
    QList<Shown> seen;
    t.scripts << [&](QDialog& d) {
        QLineEdit* paid = static_cast<SettlementDialog&>(d).paidBox();
        seen << shown();
        paid->selectAll();
        QTest::keyClicks(paid, QStringLiteral("5"));
        seen << shown();
        QTest::keyClicks(paid, QStringLiteral("0"));
        seen << shown();
        QTest::keyClick(paid, Qt::Key_Escape);
        return d.result();
    };
    QVERIFY(t.key(Qt::Key_F8));
    QCOMPARE(seen, (QList<Shown>{{poledisplay::Lamp::Total, Decimal(12.5)},
                                 {poledisplay::Lamp::Paid, Decimal(5)},
                                 {poledisplay::Lamp::Change, Decimal(37.5)}}));
    QCOMPARE(display.state().paid, Decimal(50));
    // 返回修改: the amount due again.
    QCOMPARE(shown(), (Shown{poledisplay::Lamp::Total, Decimal(12.5)}));
}

#include "tst_till_screen.moc"
