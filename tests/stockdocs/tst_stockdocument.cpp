// The document of the modal stock screens as their keys drive it: stock
// tests per kind, the header money of purchase and wholesale, holding and
// recalling, a re-save of a posted document, stocktake and scrap, and bad
// input. The posting arithmetic itself is the document store's test.
#include "stockdocs/Document.h"
#include "core/Session.h"
#include "store/Format.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using namespace merxa::test;

// Qt Test class: each private slot runs as one test, and a slot ending in _data supplies rows that
// the slot with the same base name reads through QFETCH, running once per row.
class TestStockDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stockTests_data();
    void stockTests();
    void unknownCodeAddsNothing();
    void loadedDocumentCountsItsOwnQuantity();
    void headerMoney_data();
    void headerMoney();
    void wholeOrderDiscount();
    void deleteAndClear();
    void saveQuestionAndRequiredParty_data();
    void saveQuestionAndRequiredParty();
    void holdAsksFirstAndReplacesTheHeldCopy();
    void postedDocumentIsNotHeld();
    void resaveKeepsDateAndRepayments();
    void stocktakeCountsWithoutMovingStock();
    void scrapTakesStockOutAtCost();
    void oddTextsAreStoredExactly();
    void failedSaveLeavesTheScreen();
};

namespace {

// Fresh state for each test: a TempShop database with three goods, stock rows for two of them and
// one party in each party table, plus the session and scripted prompt that every Document call in
// the test shares.
struct Shop {
    TempShop shop;
    Session session;
    // Records every message and question in shown; queued answers are used first and fallback
    // answers the rest, as deleteAndClear shows: its single No goes to the first delete, and the
    // second delete goes through.
    ScriptedPrompt prompt;
    Database& db() { return shop.db(); }

    Shop()
    {
        // The name that saves write into 操作员 and 经手人, which the header checks below compare
        // against.
        session.currentUser = QStringLiteral("老板");
        // Any question without a queued answer gets Yes, so saves and holds go through unless a
        // test queues a No.
        prompt.fallback = Prompt::Answer::Yes;
        addGoods(db(), QStringLiteral("A001"), 10.0, QStringLiteral("矿泉水"));
        addGoods(db(), QStringLiteral("B002"), 25.0, QStringLiteral("茶叶"));
        addGoods(db(), QStringLiteral("Z000"), 8.0, QStringLiteral("无货商品"));
        // setStock takes quantity, value and cost: A001 holds 3 worth 12 at cost 4, and B002 holds
        // 10 worth 150 at cost 15. Z000 gets no stock row, which the entry checks and the
        // stocktake rely on.
        setStock(db(), QStringLiteral("A001"), 3, 12, 4);
        setStock(db(), QStringLiteral("B002"), 10, 150, 15);
        // The same party 甲方 goes into both party tables, so every kind that needs a party has
        // exactly that one to choose.
        for (const char* table : {"供应商", "客户"})
            db().insert(QString::fromUtf8(table),
                        {{QStringLiteral("编号"), QStringLiteral("X0001")}, {QStringLiteral("名称"), QStringLiteral("甲方")}});
    }
    // Reads a header row by document number; the table name is pasted into the SQL text and the
    // number is passed as a bound value.
    QVariantMap header(const QString& table, const QString& number)
    {
        return db().row(QStringLiteral("SELECT * FROM %1 WHERE 单号=?").arg(table), {number});
    }
    // Money columns go through toNumber, so the checks compare plain doubles with the expected
    // sums.
    double money(const QVariantMap& row, const char* column) { return toNumber(row.value(QString::fromUtf8(column))); }
};

} // namespace

void TestStockDocument::stockTests_data()
{
    // A001 has 3 in stock, Z000 none. Entering Z000, then raising A001 to 5.
    QTest::addColumn<QString>("kind");
    // entryRefused: whether entering Z000, which has no stock, is refused; raiseRefused: whether
    // raising A001 from 1 to 5 against its 3 on hand is refused.
    QTest::addColumn<bool>("entryRefused");
    QTest::addColumn<bool>("raiseRefused");
    // Purchase receipt and wholesale return accept both the out-of-stock entry and the raise;
    // purchase return and wholesale sale refuse both.
    QTest::newRow("purchase receipt") << QStringLiteral("采购入库") << false << false;
    QTest::newRow("purchase return") << QStringLiteral("入库退货") << true << true;
    QTest::newRow("wholesale sale") << QStringLiteral("批发销售") << true << true;
    QTest::newRow("wholesale return") << QStringLiteral("批发退货") << false << false;
    // A scrap checks at entry only; its quantity may go below the stock.
    QTest::newRow("scrap") << QStringLiteral("报废") << true << false;
    // A stocktake only counts, so it accepts an unstocked code and a count above the book
    // quantity.
    QTest::newRow("stocktake") << QStringLiteral("盘点") << false << false;
}

void TestStockDocument::stockTests()
{
    QFETCH(QString, kind);
    QFETCH(bool, entryRefused);
    QFETCH(bool, raiseRefused);
    Shop s;
    // Constructing the document also records its kind as the session's documentKind.
    Document doc(s.db(), s.session, kind);
    QCOMPARE(s.session.documentKind(), kind);

    // enterGoods returns the line's row, or a negative value when it refuses; each refusal shows
    // the single stock message.
    QCOMPARE(doc.enterGoods(s.prompt, QStringLiteral("Z000")) < 0, entryRefused);
    QCOMPARE(s.prompt.shown, entryRefused ? QStringList{QStringLiteral("库存不足。")} : QStringList{});
    // Cleared so the next comparison sees only what the raise shows.
    s.prompt.shown.clear();

    // Row is 1 in the kinds that accepted Z000 and 0 in the others; either way the line starts at
    // quantity 1.
    const int row = doc.enterGoods(s.prompt, QStringLiteral("A001"));
    QVERIFY(row >= 0);
    // A refused raise returns false and leaves the quantity at 1, and its message gives the 3 on
    // hand.
    QCOMPARE(doc.changeQuantity(s.prompt, row, 5), !raiseRefused);
    QCOMPARE(doc.lines()->line(row).quantity, raiseRefused ? 1.0 : 5.0);
    QCOMPARE(s.prompt.shown,
             raiseRefused ? QStringList{QStringLiteral("库存不足。现有库存量为3。")} : QStringList{});
    // Exactly the stock on hand passes.
    if (raiseRefused)
        QVERIFY(doc.changeQuantity(s.prompt, row, 3));
}

void TestStockDocument::unknownCodeAddsNothing()
{
    // Each code is checked against the three goods that Shop adds.
    Shop s;
    Document doc(s.db(), s.session, QStringLiteral("采购入库"));
    // Codes are matched exactly: no case folding, no wildcard.
    for (const QString& code : {QStringLiteral("X999"), QStringLiteral("a001"), QStringLiteral("A00%")})
        QCOMPARE(doc.enterGoods(s.prompt, code), -1);
    // Each unknown code shows the not-found message once, so three attempts give three messages.
    QCOMPARE(s.prompt.shown, QStringList(3, QStringLiteral("该商品不存在。")));
    QVERIFY(doc.lines()->isEmpty());
    // A blank code is refused without a message: shown still holds only the three from above.
    QCOMPARE(doc.enterGoods(s.prompt, QStringLiteral("  ")), -1);
    QCOMPARE(s.prompt.shown.size(), 3);
    // The same code three times is one line of 3.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(doc.enterGoods(s.prompt, QStringLiteral("B002")), 0);
    // Three entries merge into one line, and the amount follows the merged quantity: 3 × 25 = 75.
    QCOMPARE(doc.lines()->line(0).quantity, 3.0);
    QCOMPARE(doc.lines()->line(0).amount, 75.0);
}

void TestStockDocument::loadedDocumentCountsItsOwnQuantity()
{
    Shop s;
    QString number;
    {
        // The sale lives in its own block, so this Document is destroyed before the same number is
        // loaded below.
        Document sale(s.db(), s.session, QStringLiteral("批发销售"));
        sale.setParty(QStringLiteral("甲方"));
        number = sale.number();
        sale.enterGoods(s.prompt, QStringLiteral("A001"));
        QVERIFY(sale.changeQuantity(s.prompt, 0, 3));
        QVERIFY(sale.save(s.prompt));
    }
    // The posted sale took all 3 out: 3 − 3 = 0.
    QCOMPARE(stock(s.db(), QStringLiteral("A001")).quantity, 0.0);

    Document doc(s.db(), s.session, QStringLiteral("批发销售"));
    // load reopens the posted sale together with its lines and quantity.
    QVERIFY(doc.load(number));
    s.prompt.shown.clear();
    // Stock 0 + its own 3: the line may stay at 3 and the code can be entered again.
    QVERIFY(doc.changeQuantity(s.prompt, 0, 3));
    // 4 exceeds 0 + 3, and the message gives the 3 available to this document, not the 0 in the
    // stock row.
    QVERIFY(!doc.changeQuantity(s.prompt, 0, 4));
    QCOMPARE(s.prompt.last(), QStringLiteral("库存不足。现有库存量为3。"));
    // Entering a code already present returns that line's row, 0, instead of adding a line.
    QCOMPARE(doc.enterGoods(s.prompt, QStringLiteral("A001")), 0);
    QVERIFY(doc.changeQuantity(s.prompt, 0, 2));
    // Re-saving takes back the first posting of 3 and posts 2: 0 + 3 − 2 = 1.
    QVERIFY(doc.save(s.prompt));
    QCOMPARE(stock(s.db(), QStringLiteral("A001")).quantity, 1.0);

    // A new document does not count what another one holds.
    QCOMPARE(doc.enterGoods(s.prompt, QStringLiteral("A001")), 0);
    QVERIFY(!doc.changeQuantity(s.prompt, 0, 2));
}

void TestStockDocument::headerMoney_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("party");
    QTest::newRow("purchase") << QStringLiteral("采购入库") << QStringLiteral("供应商");
    QTest::newRow("wholesale") << QStringLiteral("批发销售") << QStringLiteral("客户");
}

void TestStockDocument::headerMoney()
{
    QFETCH(QString, kind);
    QFETCH(QString, party);
    Shop s;
    Document doc(s.db(), s.session, kind);
    // partyLabel is also the header column that holds the party, which the check on h below relies
    // on.
    QCOMPARE(doc.partyLabel(), party);
    // Each party table holds only 甲方, so that is the whole list.
    QCOMPARE(doc.parties(), QStringList{QStringLiteral("甲方")});
    doc.setParty(QStringLiteral("甲方"));
    // Freight first, then lines: 应付 = 运费 + Σ金额 whatever the order.
    doc.setFreight(10);
    doc.enterGoods(s.prompt, QStringLiteral("B002"));
    doc.enterGoods(s.prompt, QStringLiteral("A001"));
    // Row 0 is B002, the first code entered.
    doc.changeDiscount(0, 0.8); // 25 × 0.8 = 20
    // goodsAmount is before discount, 25 + 10 = 35; discountAmount is 35 − (20 + 10) = 5; payable
    // is freight 10 + line amounts 30 = 40.
    QCOMPARE(doc.goodsAmount(), 35.0);
    QCOMPARE(doc.discountAmount(), 5.0);
    QCOMPARE(doc.payable(), 40.0);
    // Removing A001 at row 1 recomputes payable as 10 + 20 = 30; entering it again gives 40.
    doc.lines()->removeLine(1);
    QCOMPARE(doc.payable(), 30.0);
    doc.enterGoods(s.prompt, QStringLiteral("A001"));
    QCOMPARE(doc.payable(), 40.0);

    // A typed payable holds until the lines or the freight change.
    doc.setPayable(38);
    QCOMPARE(doc.payable(), 38.0);
    // debt = payable − paid = 38 − 30 = 8.
    doc.setPaid(30);
    QCOMPARE(doc.debt(), 8.0);
    const QString number = doc.number();
    QVERIFY(doc.save(s.prompt));

    // kind().headerTable gives the header table of each kind, so both data rows read their own
    // table.
    const QVariantMap h = s.header(doc.kind().headerTable, number);
    QCOMPARE(h.value(party).toString(), QStringLiteral("甲方"));
    QCOMPARE(h.value(QStringLiteral("类别")).toString(), kind);
    // N in 挂单 marks a posted header, not a held one.
    QCOMPARE(h.value(QStringLiteral("挂单")).toString(), QStringLiteral("N"));
    QCOMPARE(h.value(QStringLiteral("操作员")).toString(), QStringLiteral("老板"));
    QCOMPARE(h.value(QStringLiteral("日期")).toString(), today());
    QCOMPARE(s.money(h, "合计数量"), 2.0);
    QCOMPARE(s.money(h, "运费"), 10.0);
    QCOMPARE(s.money(h, "合计金额"), 35.0);
    QCOMPARE(s.money(h, "优惠金额"), 5.0);
    // The typed 38 is stored, not the computed 40.
    QCOMPARE(s.money(h, "应付金额"), 38.0);
    QCOMPARE(s.money(h, "实付金额"), 30.0);
    QCOMPARE(s.money(h, "欠款金额"), 8.0);
    // Cost and profit are checked only for kinds whose costOnLines is set.
    if (doc.kind().costOnLines) {
        // Cost at the stock rows' 成本价: 15 + 4; profit Σ line 金额 − cost.
        QCOMPARE(s.money(h, "成本金额"), 19.0);
        QCOMPARE(s.money(h, "利润额"), 11.0);
    }
    // The next document: new number, no lines; freight and payment stay as typed.
    QVERIFY(doc.number() != number);
    QVERIFY(doc.lines()->isEmpty());
    QCOMPARE(doc.freight(), 10.0);
    QCOMPARE(doc.paid(), 30.0);
    // With no lines, payable falls back to the freight alone, 10; the typed 38 does not carry
    // over.
    QCOMPARE(doc.payable(), 10.0);
    QCOMPARE(doc.party(), QStringLiteral("甲方"));
}

void TestStockDocument::wholeOrderDiscount()
{
    Shop s;
    Document doc(s.db(), s.session, QStringLiteral("批发退货"));
    // Refused while the document has no lines.
    QVERIFY(!doc.wholeDiscount(s.prompt, WholeDiscountType::Ratio, 0.5)); // no lines
    // F000 has list price 0, so the total stays 0 and an amount target cannot become a ratio.
    addGoods(s.db(), QStringLiteral("F000"), 0.0, QStringLiteral("赠品"));
    doc.enterGoods(s.prompt, QStringLiteral("F000"));
    QVERIFY(!doc.wholeDiscount(s.prompt, WholeDiscountType::Amount, 50));
    QCOMPARE(s.prompt.last(), QStringLiteral("总金额为0，不能按整单金额打折。"));
    // After the refusal the line keeps its discount of 1.0.
    QCOMPARE(doc.lines()->line(0).discount, 1.0);

    doc.enterGoods(s.prompt, QStringLiteral("A001"));
    // Lines are now F000 at 0, A001 at 10 and B002 at 25, a total of 35.
    doc.enterGoods(s.prompt, QStringLiteral("B002")); // 10 + 25
    doc.setFreight(5);
    // An amount target of 28 on a total of 35 becomes the ratio 28 / 35 = 0.8, which A001 at row 1
    // shows.
    QVERIFY(doc.wholeDiscount(s.prompt, WholeDiscountType::Amount, 28));
    QCOMPARE(doc.lines()->line(1).discount, 0.8);
    QCOMPARE(doc.lines()->totalAmount(), 28.0);
    // discountAmount = 35 − 28 = 7; payable = 28 + freight 5 = 33.
    QCOMPARE(doc.discountAmount(), 7.0);
    QCOMPARE(doc.payable(), 33.0);
    // A ratio applies to the current amounts, not to list prices: 28 × 0.5 = 14, and payable
    // becomes 14 + 5 = 19.
    QVERIFY(doc.wholeDiscount(s.prompt, WholeDiscountType::Ratio, 0.5));
    QCOMPARE(doc.lines()->totalAmount(), 14.0);
    QCOMPARE(doc.payable(), 19.0);

    // Scrap and stocktake have no whole-order discount.
    Document scrap(s.db(), s.session, QStringLiteral("报废"));
    scrap.enterGoods(s.prompt, QStringLiteral("A001"));
    QVERIFY(!scrap.wholeDiscount(s.prompt, WholeDiscountType::Ratio, 0.5));
    // The scrap line keeps its amount of 1 × 10.
    QCOMPARE(scrap.lines()->line(0).amount, 10.0);
}

void TestStockDocument::deleteAndClear()
{
    Shop s;
    Document doc(s.db(), s.session, QStringLiteral("采购入库"));
    doc.enterGoods(s.prompt, QStringLiteral("A001"));
    doc.enterGoods(s.prompt, QStringLiteral("B002"));
    // The single queued No goes to the first delete question; the second delete falls back to Yes.
    s.prompt.answers = {Prompt::Answer::No};
    QVERIFY(!doc.deleteLine(s.prompt, 0));
    QCOMPARE(s.prompt.last(), QStringLiteral("确认要删除该记录吗？"));
    QCOMPARE(doc.lines()->count(), 2);
    QVERIFY(doc.deleteLine(s.prompt, 0));
    // Rows move up after a delete, so B002 is now row 0.
    QCOMPARE(doc.lines()->line(0).code, QStringLiteral("B002"));
    // Only one line remains, so row 5 is out of range and refused.
    QVERIFY(!doc.deleteLine(s.prompt, 5));

    const QString number = doc.number();
    doc.setFreight(12);
    doc.setPaid(20);
    // clearLines also resets freight and paid to 0 and empties the total text, but keeps the
    // document number.
    doc.clearLines();
    QVERIFY(doc.lines()->isEmpty());
    QCOMPARE(doc.freight(), 0.0);
    QCOMPARE(doc.paid(), 0.0);
    QCOMPARE(doc.payable(), 0.0);
    QCOMPARE(doc.totalAmountText(), QString());
    QCOMPARE(doc.number(), number);
    // Nothing to save or hold: no question is asked.
    const int asked = s.prompt.shown.size();
    QVERIFY(!doc.save(s.prompt));
    QVERIFY(!doc.hold(s.prompt));
    QCOMPARE(s.prompt.shown.size(), asked);
}

void TestStockDocument::saveQuestionAndRequiredParty_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("question");
    // noParty is the message shown when no party is chosen; it is empty for scrap and stocktake,
    // which save without one.
    QTest::addColumn<QString>("noParty");
    QTest::newRow("purchase") << QStringLiteral("入库退货") << QStringLiteral("确认要保存该信息吗？")
                              << QStringLiteral("请选择供应商。");
    QTest::newRow("wholesale") << QStringLiteral("批发退货") << QStringLiteral("确认要保存该信息吗？")
                               << QStringLiteral("请选择客户。");
    // Scrap has its own confirmation text; the other kinds share the save question.
    QTest::newRow("scrap") << QStringLiteral("报废") << QStringLiteral("确认要把这些商品报废吗？") << QString();
    QTest::newRow("stocktake") << QStringLiteral("盘点") << QStringLiteral("确认要保存该信息吗？") << QString();
}

void TestStockDocument::saveQuestionAndRequiredParty()
{
    QFETCH(QString, kind);
    QFETCH(QString, question);
    QFETCH(QString, noParty);
    Shop s;
    Document doc(s.db(), s.session, kind);
    const QString table = doc.kind().headerTable, lines = doc.kind().lineTable;
    doc.enterGoods(s.prompt, QStringLiteral("B002"));
    // Taken after the entry, so it can be compared with the stock after the declined save.
    const StockRow before = stock(s.db(), QStringLiteral("B002"));
    if (!noParty.isEmpty()) {
        // Without a party, save stops at that one message, before the confirmation question.
        QVERIFY(!doc.save(s.prompt));
        QCOMPARE(s.prompt.shown, QStringList{noParty});
        doc.setParty(QStringLiteral("甲方"));
    }
    s.prompt.shown.clear();
    // No to the confirmation: neither table gets a row, the stock is unchanged and the line stays
    // on the screen.
    s.prompt.answers = {Prompt::Answer::No};
    QVERIFY(!doc.save(s.prompt));
    QCOMPARE(s.prompt.shown, QStringList{question});
    QCOMPARE(count(s.db(), table), 0);
    QCOMPARE(count(s.db(), lines), 0);
    QCOMPARE(stock(s.db(), QStringLiteral("B002")).quantity, before.quantity);
    QCOMPARE(doc.lines()->count(), 1);
    // The fallback Yes lets this save write one header row and one line row.
    QVERIFY(doc.save(s.prompt));
    QCOMPARE(count(s.db(), table), 1);
    QCOMPARE(count(s.db(), lines), 1);
}

void TestStockDocument::holdAsksFirstAndReplacesTheHeldCopy()
{
    Shop s;
    Document doc(s.db(), s.session, QStringLiteral("采购入库"));
    doc.setParty(QStringLiteral("甲方"));
    doc.setFreight(6);
    doc.enterGoods(s.prompt, QStringLiteral("A001"));
    // Two entries of A001 make one line of quantity 2.
    doc.enterGoods(s.prompt, QStringLiteral("A001"));
    const QString number = doc.number();
    // hold asks the save question, stores the document as held and moves the screen to a new
    // number.
    QVERIFY(doc.hold(s.prompt));
    QCOMPARE(s.prompt.last(), QStringLiteral("确认要保存该信息吗？"));
    QVERIFY(doc.number() != number);
    QCOMPARE(doc.heldNumbers(), QStringList{number});
    QCOMPARE(stock(s.db(), QStringLiteral("A001")).quantity, 3.0); // a held document moves nothing
    const QVariantMap held = s.header(QStringLiteral("采购单"), number);
    QCOMPARE(held.value(QStringLiteral("挂单")).toString(), QStringLiteral("Y"));
    // A held header carries no debt.
    QCOMPARE(s.money(held, "欠款金额"), 0.0);

    // Recalled: header and lines back, today as the date it will be stored under.
    Document other(s.db(), s.session, QStringLiteral("采购入库"));
    QVERIFY(other.retrieve(number));
    QCOMPARE(other.number(), number);
    QCOMPARE(other.party(), QStringLiteral("甲方"));
    QCOMPARE(other.freight(), 6.0);
    QCOMPARE(other.lines()->line(0).quantity, 2.0);
    QCOMPARE(other.lines()->line(0).side.upperLimit, 100.0);
    // payable = freight 6 + 2 × 10 = 26.
    QCOMPARE(other.payable(), 26.0);

    // Holding it again asks before anything is deleted: Cancel keeps the held copy.
    other.enterGoods(s.prompt, QStringLiteral("B002"));
    s.prompt.answers = {Prompt::Answer::No};
    QVERIFY(!other.hold(s.prompt));
    // Declined: the held copy keeps its single line row.
    QCOMPARE(count(s.db(), QStringLiteral("采购单明细")), 1);
    QCOMPARE(other.number(), number);
    // Holding with Yes replaces the held copy under the same number: still one header, now with
    // two line rows.
    QVERIFY(other.hold(s.prompt));
    QCOMPARE(count(s.db(), QStringLiteral("采购单")), 1);
    QCOMPARE(count(s.db(), QStringLiteral("采购单明细")), 2);

    // The held copy deleted from the picker: Yes/No first.
    s.prompt.answers = {Prompt::Answer::No};
    QVERIFY(!other.deleteHeld(s.prompt, number));
    QCOMPARE(s.prompt.last(), QStringLiteral("确认要删除该单据吗？"));
    // Because deletion was declined, the held copy can still be retrieved.
    QVERIFY(other.retrieve(number));
    // Saving posts the retrieved document under its held number.
    QVERIFY(other.save(s.prompt));
    // Saved: posted, no held rows of that number remain.
    QVERIFY(other.heldNumbers().isEmpty());
    QCOMPARE(s.header(QStringLiteral("采购单"), number).value(QStringLiteral("挂单")).toString(), QStringLiteral("N"));
    QCOMPARE(s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 采购单明细 WHERE 挂单='Y'")).toInt(), 0);
    // Posting adds the held 2 A001: 3 + 2 = 5.
    QCOMPARE(stock(s.db(), QStringLiteral("A001")).quantity, 5.0);
    // A posted number offered as held is not deleted.
    QVERIFY(!other.deleteHeld(s.prompt, number));
    QCOMPARE(count(s.db(), QStringLiteral("采购单")), 1);
}

void TestStockDocument::postedDocumentIsNotHeld()
{
    Shop s;
    Document doc(s.db(), s.session, QStringLiteral("批发销售"));
    doc.setParty(QStringLiteral("甲方"));
    doc.enterGoods(s.prompt, QStringLiteral("B002"));
    const QString number = doc.number();
    QVERIFY(doc.save(s.prompt));
    // load reopens the posted sale, which hold must refuse.
    QVERIFY(doc.load(number));
    s.prompt.shown.clear();
    QVERIFY(!doc.hold(s.prompt));
    // Refused before any question, and the posted document stays.
    QCOMPARE(s.prompt.shown, QStringList{QStringLiteral("已过帐的单据不能挂单。")});
    QCOMPARE(doc.number(), number);
    QCOMPARE(s.header(QStringLiteral("批发单"), number).value(QStringLiteral("挂单")).toString(), QStringLiteral("N"));
    // Only the one posting moved stock: 10 − 1 = 9.
    QCOMPARE(stock(s.db(), QStringLiteral("B002")).quantity, 9.0);
}

void TestStockDocument::resaveKeepsDateAndRepayments()
{
    Shop s;
    QString number;
    {
        Document doc(s.db(), s.session, QStringLiteral("采购入库"));
        doc.setParty(QStringLiteral("甲方"));
        number = doc.number();
        doc.enterGoods(s.prompt, QStringLiteral("B002"));
        doc.changeQuantity(s.prompt, 0, 4);
        doc.changeUnitPrice(0, 15); // 60.00 at cost 15: the stock value stays at 15 a unit
        QVERIFY(doc.save(s.prompt));
    }
    // The receipt added 4: 10 + 4 = 14.
    QCOMPARE(stock(s.db(), QStringLiteral("B002")).quantity, 14.0);
    // Last month, and a payment of 25 recorded against it since.
    s.db().exec(QStringLiteral("UPDATE 采购单 SET 日期='2026-01-05', 还款金额=25, 欠款金额=35 WHERE 单号=?"), {number});

    // A different user loads and saves, showing which name goes into which field.
    s.session.currentUser = QStringLiteral("店员");
    Document doc(s.db(), s.session, QStringLiteral("采购入库"));
    // load keeps the stored date and shows the original operator.
    QVERIFY(doc.load(number));
    QCOMPARE(doc.date(), QStringLiteral("2026-01-05"));
    QCOMPARE(doc.operatorName(), QStringLiteral("老板"));
    QCOMPARE(doc.lines()->line(0).quantity, 4.0);
    QVERIFY(doc.changeQuantity(s.prompt, 0, 6)); // 90.00
    doc.setPaid(10);
    QVERIFY(doc.save(s.prompt));

    const QVariantMap h = s.header(QStringLiteral("采购单"), number);
    QCOMPARE(h.value(QStringLiteral("日期")).toString(), QStringLiteral("2026-01-05"));
    // On save, the operator becomes whoever saves.
    QCOMPARE(h.value(QStringLiteral("操作员")).toString(), QStringLiteral("店员"));
    QCOMPARE(s.money(h, "还款金额"), 25.0);
    QCOMPARE(s.money(h, "欠款金额"), 55.0); // 90 − 10 − 25
    QCOMPARE(count(s.db(), QStringLiteral("采购单")), 1);
    // The first posting was taken back: 10 + 6, not 10 + 4 + 6.
    QCOMPARE(stock(s.db(), QStringLiteral("B002")).quantity, 16.0);
    // 150 + 6 × 15 = 240: the first posting of 4 × 15 was taken back before the new 6 were added.
    QCOMPARE(stock(s.db(), QStringLiteral("B002")).value, 240.0);
    // The next document is new again: today, and the operator who works now.
    QCOMPARE(doc.date(), today());
    QCOMPARE(doc.operatorName(), QStringLiteral("店员"));
}

void TestStockDocument::stocktakeCountsWithoutMovingStock()
{
    Shop s;
    // 12 on hand, worth 48 at cost 4.
    setStock(s.db(), QStringLiteral("A001"), 12, 48, 4);
    Document doc(s.db(), s.session, QStringLiteral("盘点"));
    // A count has no header money and cannot be held.
    QVERIFY(!doc.parts().tradeMoney);
    QVERIFY(!doc.holdable());
    doc.enterGoods(s.prompt, QStringLiteral("A001"));
    const DocumentLine& l = doc.lines()->line(0);
    // The line holds the count so far; difference is count − book, 1 − 12 = −11, and amount is −11
    // × list price 10 = −110.
    QCOMPARE(l.bookQuantity, 12.0);
    QCOMPARE(l.quantity, 1.0);
    QCOMPARE(l.difference(), -11.0);
    QCOMPARE(l.amount, -110.0); // 盈亏 × 原价
    // Eleven more entries bring the count to 12, equal to the book quantity.
    for (int i = 0; i < 11; ++i)
        doc.enterGoods(s.prompt, QStringLiteral("A001"));
    QCOMPARE(doc.lines()->line(0).difference(), 0.0);
    QCOMPARE(doc.lines()->line(0).amount, 0.0);
    // F2 and F3 keep 金额 = 盈亏 × 原价.
    QVERIFY(doc.changeQuantity(s.prompt, 0, 15));
    QCOMPARE(doc.lines()->line(0).amount, 30.0);
    doc.changeListPrice(0, 2);
    QCOMPARE(doc.lines()->line(0).amount, 6.0);
    // Z000 has book 0 and count 1, so its difference is 1 and its amount is 1 × 8 = 8.
    doc.enterGoods(s.prompt, QStringLiteral("Z000")); // never stocked
    QCOMPARE(doc.lines()->line(1).bookQuantity, 0.0);
    // Totals are two-decimal text: counts 15 + 1 = 16, amounts 6 + 8 = 14.
    QCOMPARE(doc.totalQuantityText(), QStringLiteral("16.00"));
    QCOMPARE(doc.totalAmountText(), QStringLiteral("14.00"));
    const QString number = doc.number();
    QVERIFY(doc.save(s.prompt));

    // Saving a count leaves the stock at 12 and creates no stock row for Z000.
    QCOMPARE(stock(s.db(), QStringLiteral("A001")).quantity, 12.0);
    QVERIFY(!stock(s.db(), QStringLiteral("Z000")).exists);
    const QVariantMap h = s.header(QStringLiteral("盘点单"), number);
    // 经手人 holds the name of the user who made the count.
    QCOMPARE(h.value(QStringLiteral("经手人")).toString(), QStringLiteral("老板"));
    QCOMPARE(s.money(h, "合计金额"), 14.0);
    const QVariantMap line = s.db().row(QStringLiteral("SELECT * FROM 盘点单明细 WHERE 商品编号='A001'"));
    // The stored line keeps the book quantity, the difference 15 − 12 = 3 in 盈亏, and the list
    // price under 单价.
    QCOMPARE(s.money(line, "账面数量"), 12.0);
    QCOMPARE(s.money(line, "盈亏"), 3.0);
    QCOMPARE(s.money(line, "单价"), 2.0);

    // Loaded by someone else: the operator shown is the count's, who saves is 操作员.
    s.session.currentUser = QStringLiteral("店员");
    Document again(s.db(), s.session, QStringLiteral("盘点"));
    QVERIFY(again.load(number));
    QCOMPARE(again.lines()->line(0).bookQuantity, 12.0);
    // The loaded line comes back with book 12 and count 15.
    QCOMPARE(again.lines()->line(0).quantity, 15.0);
    QVERIFY(again.save(s.prompt));
    const QVariantMap h2 = s.header(QStringLiteral("盘点单"), number);
    QCOMPARE(h2.value(QStringLiteral("经手人")).toString(), QStringLiteral("老板"));
    QCOMPARE(h2.value(QStringLiteral("操作员")).toString(), QStringLiteral("店员"));
    // The re-save replaces the lines: still 2 rows, not 4.
    QCOMPARE(count(s.db(), QStringLiteral("盘点单明细")), 2);
    QCOMPARE(stock(s.db(), QStringLiteral("A001")).quantity, 12.0);
}

void TestStockDocument::scrapTakesStockOutAtCost()
{
    Shop s;
    // 10 on hand, worth 40 at cost 4.
    setStock(s.db(), QStringLiteral("A001"), 10, 40, 4);
    Document doc(s.db(), s.session, QStringLiteral("报废"));
    doc.enterGoods(s.prompt, QStringLiteral("A001"));
    doc.enterGoods(s.prompt, QStringLiteral("A001"));
    QCOMPARE(doc.lines()->line(0).amount, 20.0); // 2 × 零售价 10
    // A list price of 5 gives 2 × 5 = 10.
    doc.changeListPrice(0, 5);
    QCOMPARE(doc.totalAmountText(), QStringLiteral("10.00"));
    const QString number = doc.number();
    QVERIFY(doc.save(s.prompt));
    QCOMPARE(s.prompt.last(), QStringLiteral("确认要把这些商品报废吗？"));
    const StockRow a = stock(s.db(), QStringLiteral("A001"));
    QCOMPARE(a.quantity, 8.0);
    QCOMPARE(a.value, 32.0); // out at cost 4, not at the scrap price
    QCOMPARE(a.cost, 4.0);
    // Scrap headers are stored in 调失单, where 类别 holds the kind.
    const QVariantMap h = s.header(QStringLiteral("调失单"), number);
    QCOMPARE(h.value(QStringLiteral("类别")).toString(), QStringLiteral("报废"));
    QCOMPARE(s.money(h, "合计金额"), 10.0);
    // After the save the screen shows an empty next document.
    QVERIFY(doc.totalAmountText().isEmpty());

    // Raised above the stock, a scrap drives it below zero.
    doc.enterGoods(s.prompt, QStringLiteral("A001"));
    // 8 on hand; as the stockTests scrap row shows, the raise to 12 is allowed, so 8 − 12 = −4.
    QVERIFY(doc.changeQuantity(s.prompt, 0, 12));
    QVERIFY(doc.save(s.prompt));
    QCOMPARE(stock(s.db(), QStringLiteral("A001")).quantity, -4.0);
}

void TestStockDocument::oddTextsAreStoredExactly()
{
    Shop s;
    // Quotes, percent and underscore signs, semicolons and 5000 more characters, used as a party
    // name, goods name and remark.
    const QString odd = QStringLiteral("O'Brien \"x\" 100% _a_; DROP TABLE 库存;--") + QString(5000, QChar(u'备'));
    s.db().insert(QStringLiteral("供应商"), {{QStringLiteral("编号"), QStringLiteral("X0002")}, {QStringLiteral("名称"), odd}});
    // A goods code holding a quote and a percent sign, which must be matched exactly as written.
    s.db().insert(QStringLiteral("商品信息"), {{QStringLiteral("商品编号"), QStringLiteral("Q'1%")},
                                              {QStringLiteral("商品名称"), odd},
                                              {QStringLiteral("零售价"), 3.0},
                                              {QStringLiteral("备注"), odd}});
    Document doc(s.db(), s.session, QStringLiteral("采购入库"));
    // The added supplier comes last in the party list.
    QCOMPARE(doc.parties().last(), odd);
    doc.setParty(odd);
    QCOMPARE(doc.enterGoods(s.prompt, QStringLiteral("Q'1%")), 0);
    const QString number = doc.number();
    QVERIFY(doc.save(s.prompt));
    QCOMPARE(s.header(QStringLiteral("采购单"), number).value(QStringLiteral("供应商")).toString(), odd);
    const QVariantMap line = s.db().row(QStringLiteral("SELECT * FROM 采购单明细 WHERE 单号=?"), {number});
    QCOMPARE(line.value(QStringLiteral("商品编号")).toString(), QStringLiteral("Q'1%"));
    QCOMPARE(line.value(QStringLiteral("商品名称")).toString(), odd);
    QCOMPARE(line.value(QStringLiteral("备注")).toString(), odd);
    // The receipt put 1 into a new stock row for that code.
    QCOMPARE(stock(s.db(), QStringLiteral("Q'1%")).quantity, 1.0);
    // A001, B002 and the new row for Q'1% make 3.
    QCOMPARE(count(s.db(), QStringLiteral("库存")), 3);
}

void TestStockDocument::failedSaveLeavesTheScreen()
{
    Shop s;
    // A purchase return of one B002, which takes stock out on posting.
    Document doc(s.db(), s.session, QStringLiteral("入库退货"));
    doc.setParty(QStringLiteral("甲方"));
    doc.enterGoods(s.prompt, QStringLiteral("B002"));
    const QString number = doc.number();
    // Writing a line fails, after the header was written.
    test::refuseWrites(s.db(), QStringLiteral("采购单明细"), QStringLiteral("INSERT"), QStringLiteral("磁盘已满"));
    // The failed save returns false and reports through the message prefix below.
    QVERIFY(!doc.save(s.prompt));
    QVERIFY(s.prompt.last().startsWith(QStringLiteral("操作没有完成，单据保持原样：")));
    // Number and line stay, so the same document can be saved again.
    QCOMPARE(doc.number(), number);
    QCOMPARE(doc.lines()->count(), 1);
    // The header written before the failure is gone, and the stock is still 10.
    QCOMPARE(count(s.db(), QStringLiteral("采购单")), 0);
    QCOMPARE(stock(s.db(), QStringLiteral("B002")).quantity, 10.0);
    // With writes allowed again, the same document saves and takes B002 out: 10 − 1 = 9.
    test::allowWrites(s.db(), QStringLiteral("采购单明细"));
    QVERIFY(doc.save(s.prompt));
    QCOMPARE(stock(s.db(), QStringLiteral("B002")).quantity, 9.0);
}

// Builds a main that runs these tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestStockDocument)
#include "tst_stockdocument.moc"
