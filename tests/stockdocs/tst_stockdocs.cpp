// The line arithmetic, the stock posting of every kind that moves stock,
// re-saving and deleting a posted document, holding, and a failure in the
// middle of a posting.
#include "members/MemberPoints.h"
#include "stockdocs/DocumentStore.h"
#include "stockdocs/LineModel.h"
#include "stockdocs/StockPosting.h"
#include "store/DocumentKinds.h"
#include "store/Format.h"
#include "store/Numbering.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using namespace merxa::test;

// Tests DocumentLineModel's edits, counting up and whole-order scaling with plain numbers, then
// DocumentStore against a temporary shop. The store tests cover posting each kind that moves
// stock, re-saving and deleting, holding, reloading held lines, a write failure in the middle of a
// re-save, member points, unusual texts, the next-number index, the journal settings and the kind
// table. Most build a DocumentToSave from a model's lines, post it, and check the 库存 row, the
// stored header and lines and the next number. Re-saves and deletes are checked to leave the stock
// as if the earlier posting had been taken back first.
class TestStockDocs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineArithmetic_data();
    void lineArithmetic();
    void enteringTheSameCodeCountsUp();
    void wholeOrderDiscount();
    void modelShowsMoneyOnlyWhenDisplayed();
    void scrapAndStocktakeLines();
    void posting_data();
    void posting();
    void failureMidPostingChangesNothing();
    void resavingAMemberSaleCountsPointsOnce();
    void holdingAndHeldCopies();
    void recalledLinesCarrySideData();
    void oddTextsAreStoredExactly();
    void nextNumberComesFromAnIndex();
    void databaseIsDurable();
    void everyKindIsConsistent();
};

namespace {

// A GoodsInfo made in memory, for the tests that use a line model with no shop behind it.
GoodsInfo goods(const QString& code, double retail)
{
    GoodsInfo g;
    g.code = code;
    g.name = QStringLiteral("测试商品");
    g.category = QStringLiteral("饮料");
    g.retailPrice = retail;
    g.upperLimit = 100;
    g.lowerLimit = 5;
    return g;
}

// A document of the store's kind with one line of each code, at full price.
DocumentToSave documentOf(Database& db, const DocumentStore& store, const QStringList& codes)
{
    // Lines go through lineFor and enter at discount 1.0, so they are priced the way the model
    // prices them, and a repeated code counts up one line instead of adding another.
    DocumentLineModel m(store.kind().lineShape);
    for (const QString& code : codes)
        m.enter(m.lineFor(*goodsdata::find(db, code), 1.0));
    DocumentToSave doc;
    doc.number = store.nextNumber();
    doc.operatorName = QStringLiteral("老板");
    doc.lines = m.lines();
    return doc;
}

} // namespace

void TestStockDocs::lineArithmetic_data()
{
    // A line of 2 at 原价 12.50, 折扣 0.8 (折后单价 10.00, 金额 20.00), then one edit.
    QTest::addColumn<int>("edit");
    // v is the value the edit sets; the other columns are the whole line after it.
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("listPrice");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("unitPrice");
    QTest::addColumn<double>("amount");
    using A = DocAction;
    // Only the quantity changes: 5 × 10.00 = 50.00.
    QTest::newRow("F2 quantity 5") << int(A::ChangeQuantity) << 5.0 << 5.0 << 12.5 << 0.8 << 10.0 << 50.0;
    // A new list price keeps the discount: 20 × 0.8 = 16.00, and 2 × 16.00 = 32.00.
    QTest::newRow("F3 list price 20") << int(A::ChangeListPrice) << 20.0 << 2.0 << 20.0 << 0.8 << 16.0 << 32.0;
    // A new unit price moves the discount instead: 5 ÷ 12.50 = 0.4, and 2 × 5.00 = 10.00.
    QTest::newRow("F4 unit price 5") << int(A::ChangeUnitPrice) << 5.0 << 2.0 << 12.5 << 0.4 << 5.0 << 10.0;
    // 12.50 × 0.5 = 6.25, and 2 × 6.25 = 12.50.
    QTest::newRow("F5 discount 0.5") << int(A::ChangeDiscount) << 0.5 << 2.0 << 12.5 << 0.5 << 6.25 << 12.5;
    // Amounts come from the unrounded factors: 0.333 × 12.50 × 2 = 8.325 → 8.33, not 2 × 4.16.
    QTest::newRow("F5 unrounded product") << int(A::ChangeDiscount) << 0.333 << 2.0 << 12.5 << 0.33 << 4.16 << 8.33;
    // A quantity keeps three places (a weight): 0.1245 → 0.125.
    QTest::newRow("F2 fraction, half away") << int(A::ChangeQuantity) << 0.1245 << 0.125 << 12.5 << 0.8 << 10.0 << 1.25;
}

void TestStockDocs::lineArithmetic()
{
    QFETCH(int, edit);
    QFETCH(double, v);
    DocumentLineModel m(LineShape::Priced);
    m.enter(m.lineFor(goods(QStringLiteral("A"), 12.5), 0.8));
    m.setQuantity(0, 2);
    QCOMPARE(m.line(0).amount, 20.0);
    // Made after the set-up, the spy counts only the edit below, which must emit totalsChanged
    // exactly once.
    QSignalSpy totals(&m, &DocumentLineModel::totalsChanged);
    switch (DocAction(edit)) {
    case DocAction::ChangeQuantity: m.setQuantity(0, v); break;
    case DocAction::ChangeListPrice: m.setListPrice(0, v); break;
    case DocAction::ChangeUnitPrice: m.setUnitPrice(0, v); break;
    case DocAction::ChangeDiscount: m.setDiscount(0, v); break;
    default: QFAIL("no such edit");
    }
    const DocumentLine& l = m.line(0);
    QTEST(l.quantity, "quantity");
    QTEST(l.listPrice, "listPrice");
    QTEST(l.discount, "discount");
    QTEST(l.unitPrice, "unitPrice");
    QTEST(l.amount, "amount");
    // With one line the order total is that line's amount.
    QCOMPARE(m.totalAmount(), l.amount);
    QCOMPARE(totals.count(), 1);
}

void TestStockDocs::enteringTheSameCodeCountsUp()
{
    DocumentLineModel m(LineShape::Priced);
    // enter returns the row of the line it filled: a new code appends a row.
    QCOMPARE(m.enter(m.lineFor(goods(QStringLiteral("A"), 12.5), 1.0)), 0);
    QCOMPARE(m.enter(m.lineFor(goods(QStringLiteral("B"), 3.0), 1.0)), 1);
    // The second A adds one to row 0 instead of making a third line: 2 × 12.50 = 25.00, and the
    // totals are 3 and 25.00 + 3.00 = 28.00.
    QCOMPARE(m.enter(m.lineFor(goods(QStringLiteral("A"), 12.5), 1.0)), 0);
    QCOMPARE(m.count(), 2);
    QCOMPARE(m.line(0).quantity, 2.0);
    QCOMPARE(m.line(0).amount, 25.0);
    QCOMPARE(m.totalQuantity(), 3.0);
    QCOMPARE(m.totalAmount(), 28.0);
    // At discount 1 the list-price total equals the amount total.
    QCOMPARE(m.totalListAmount(), 28.0);

    // F4 on a line whose 原价 is 0 sets the price instead of dividing by zero.
    QCOMPARE(m.enter(m.lineFor(goods(QStringLiteral("Z"), 0), 1.0)), 2);
    m.setUnitPrice(2, 7.5);
    // With no list price to divide by, the new price also becomes the list price and the discount
    // stays 1.
    QCOMPARE(m.line(2).listPrice, 7.5);
    QCOMPARE(m.line(2).discount, 1.0);
    QCOMPARE(m.line(2).unitPrice, 7.5);
    QCOMPARE(m.line(2).amount, 7.5);

    // Removing row 0 moves B up; the total is 3.00 + 7.50 = 10.50.
    m.removeLine(0);
    QCOMPARE(m.count(), 2);
    QCOMPARE(m.line(0).code, QStringLiteral("B"));
    QCOMPARE(m.totalAmount(), 10.5);
    // clear empties the model, and its totals fall to 0.
    m.clear();
    QVERIFY(m.isEmpty());
    QCOMPARE(m.totalAmount(), 0.0);
}

void TestStockDocs::wholeOrderDiscount()
{
    DocumentLineModel m(LineShape::Priced);
    m.enter(m.lineFor(goods(QStringLiteral("A"), 60), 1.0));
    m.enter(m.lineFor(goods(QStringLiteral("B"), 40), 1.0));
    // A ratio of 0.8 twice compounds on the discount.
    m.applyRatio(0.8);
    m.applyRatio(0.8);
    // 0.8 × 0.8 = 0.64, so A is 60 × 0.64 = 38.40 and the two lines total 100 × 0.64 = 64.00.
    QCOMPARE(m.line(0).discount, 0.64);
    QCOMPARE(m.line(0).unitPrice, 38.4);
    QCOMPARE(m.totalAmount(), 64.0);

    // A new total scales every line.
    DocumentLineModel t(LineShape::Priced);
    t.enter(t.lineFor(goods(QStringLiteral("A"), 60), 1.0));
    t.enter(t.lineFor(goods(QStringLiteral("B"), 40), 1.0));
    // 90 over a total of 100 scales every line by 0.9: A 60 → 54, B's discount 1 → 0.9, and the
    // lines add to exactly 90.
    QVERIFY(t.applyAmount(90));
    QCOMPARE(t.line(0).amount, 54.0);
    QCOMPARE(t.line(1).discount, 0.9);
    QCOMPARE(t.totalAmount(), 90.0);

    // A new total on lines that total 0 divides by nothing: refused, lines unchanged.
    DocumentLineModel z(LineShape::Priced);
    z.enter(z.lineFor(goods(QStringLiteral("F"), 0), 1.0));
    QVERIFY(!z.applyAmount(50));
    QCOMPARE(z.line(0).amount, 0.0);
    QCOMPARE(z.line(0).discount, 1.0);
    // A finite unit price shows no 0 ÷ 0 was written into the line.
    QVERIFY(std::isfinite(z.line(0).unitPrice));
}

void TestStockDocs::modelShowsMoneyOnlyWhenDisplayed()
{
    DocumentLineModel m(LineShape::Priced);
    // A list price of 2.675 is kept as a double in ValueRole while the display text rounds it to
    // 2.68.
    m.enter(m.lineFor(goods(QStringLiteral("A"), 2.675), 1.0));
    // The Priced shape has 13 columns with 原价 at column 8; the shape with expiry has 14, with 过期日期
    // at column 6.
    QCOMPARE(m.columnCount(), 13);
    QCOMPARE(m.headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("原价"));
    const QModelIndex price = m.index(0, m.columnOf(DocumentLineModel::ListPrice));
    QCOMPARE(m.data(price, Qt::DisplayRole).toString(), QStringLiteral("2.68"));
    QCOMPARE(m.data(price, DocumentLineModel::ValueRole).typeId(), int(QMetaType::Double));
    // A quantity of 1 is shown with two places.
    QCOMPARE(m.data(m.index(0, m.columnOf(DocumentLineModel::Quantity)), Qt::DisplayRole).toString(),
             QStringLiteral("1.00"));
    QCOMPARE(m.data(m.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("A"));
    DocumentLineModel p(LineShape::PricedWithExpiry);
    QCOMPARE(p.columnCount(), 14);
    QCOMPARE(p.headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("过期日期"));
}

void TestStockDocs::scrapAndStocktakeLines()
{
    DocumentLineModel s(LineShape::Scrap);
    // The scrap shape has 11 columns and prices by list price: A entered twice gives 2 × 4 = 8, a
    // list price of 5 gives 10, a quantity of 3 gives 15.
    QCOMPARE(s.columnCount(), 11);
    s.enter(s.lineFor(goods(QStringLiteral("A"), 4), 1.0));
    s.enter(s.lineFor(goods(QStringLiteral("A"), 4), 1.0));
    QCOMPARE(s.line(0).amount, 8.0);
    s.setListPrice(0, 5);
    QCOMPARE(s.line(0).amount, 10.0);
    s.setQuantity(0, 3);
    QCOMPARE(s.line(0).amount, 15.0);

    DocumentLineModel t(LineShape::Stocktake);
    // A stocktake line's amount is its difference, counted less book, times the list price: 1 − 3
    // = −2, and −2 × 4 = −8.
    QCOMPARE(t.columnCount(), 12);
    t.enter(t.lineFor(goods(QStringLiteral("A"), 4), 1.0, 3)); // book 3, counted 1
    QCOMPARE(t.line(0).difference(), -2.0);
    QCOMPARE(t.line(0).amount, -8.0);
    // Entering A again counts the counted quantity up to 2, so the difference is −1 and the amount
    // −4.
    t.enter(t.lineFor(goods(QStringLiteral("A"), 4), 1.0, 3));
    QCOMPARE(t.line(0).quantity, 2.0);
    QCOMPARE(t.line(0).amount, -4.0);
    // Counted 5 against a book 3 gives +2 × 4 = 8; a list price of 2 then makes it 4.
    t.setQuantity(0, 5);
    QCOMPARE(t.line(0).amount, 8.0);
    t.setListPrice(0, 2);
    QCOMPARE(t.line(0).amount, 4.0);
}

void TestStockDocs::posting_data()
{
    // One line of 2 at 15.00 (金额 30.00); the goods starts with 10 in stock
    // worth 100.00 (成本价 10.00), or with no stock row.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("flow");
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<bool>("rowAfter");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("lineCost"); // 成本价 on the line, -1 when the kind keeps none

    // Out at cost: 10 − 2 = 8 left, worth 100 − 2 × 10 = 80, and the 成本价 stays 10.00.
    QTest::newRow("零售 out at cost") << "零售" << "" << true << true << 8.0 << 80.0 << 10.0 << 10.0;
    QTest::newRow("零售退货 in at cost") << "零售退货" << "" << true << true << 12.0 << 120.0 << 10.0 << 10.0;
    QTest::newRow("批发销售") << "批发销售" << "" << true << true << 8.0 << 80.0 << 10.0 << 10.0;
    QTest::newRow("批发退货") << "批发退货" << "" << true << true << 12.0 << 120.0 << 10.0 << 10.0;
    // A receipt moves value at its price: (100 + 30) ÷ 12 = 10.83, then 10.83 × 12 = 129.96 for
    // the 金额.
    QTest::newRow("采购入库 at its price") << "采购入库" << "" << true << true << 12.0 << 129.96 << 10.83 << -1.0;
    QTest::newRow("入库退货 at cost") << "入库退货" << "" << true << true << 8.0 << 80.0 << 10.0 << -1.0;
    QTest::newRow("报废 at cost") << "报废" << "" << true << true << 8.0 << 80.0 << 10.0 << -1.0;
    QTest::newRow("配送 completed") << "配送" << "交易完成" << true << true << 8.0 << 80.0 << 10.0 << 10.0;
    // A delivery still on its way moves no stock, though its line still records the cost 10.00.
    QTest::newRow("配送 on its way") << "配送" << "送货中" << true << true << 10.0 << 100.0 << 10.0 << 10.0;
    // With no 库存 row a sale makes one at −2, worth −30.00 at the line's price of 15.00.
    QTest::newRow("零售, no row") << "零售" << "" << false << true << -2.0 << -30.0 << 15.0 << 15.0;
    QTest::newRow("零售退货, no row") << "零售退货" << "" << false << true << 2.0 << 30.0 << 15.0 << 15.0;
    QTest::newRow("采购入库, no row") << "采购入库" << "" << false << true << 2.0 << 30.0 << 15.0 << -1.0;
    // A scrap of goods with no 库存 row makes none.
    QTest::newRow("报废, no row: nothing") << "报废" << "" << false << false << 0.0 << 0.0 << 0.0 << -1.0;
}

void TestStockDocs::posting()
{
    QFETCH(QString, kind);
    QFETCH(QString, flow);
    QFETCH(bool, hasRow);
    QFETCH(bool, rowAfter);
    QFETCH(double, lineCost);
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, QStringLiteral("A"), 15);
    if (hasRow)
        setStock(db, QStringLiteral("A"), 10, 100, 10);
    const DocumentKindDef& k = *DocumentKinds::byName(kind);
    DocumentStore store(db, k);

    DocumentLineModel m(k.lineShape);
    m.enter(m.lineFor(*goodsdata::find(db, QStringLiteral("A")), 1.0));
    m.setQuantity(0, 2);
    DocumentToSave doc;
    doc.number = store.nextNumber();
    doc.operatorName = QStringLiteral("老板");
    doc.lines = m.lines();
    if (!flow.isEmpty())
        doc.header.insert(QStringLiteral("流程"), flow);
    doc.header.insert(QStringLiteral("合计数量"), 2.0);
    doc.header.insert(QStringLiteral("合计金额"), 30.0);
    // In an empty shop a kind's first number is its prefix and 00000001.
    QCOMPARE(doc.number, k.prefix + QStringLiteral("00000001"));

    // Run after the post and again after the re-save, so both must leave the same stock, one
    // header and one line.
    auto checkPosted = [&] {
        const StockRow s = stock(db, QStringLiteral("A"));
        QCOMPARE(s.exists, rowAfter);
        if (rowAfter) {
            QTEST(s.quantity, "quantity");
            QTEST(s.value, "value");
            QTEST(s.cost, "cost");
        }
        QCOMPARE(count(db, k.headerTable), 1);
        QCOMPARE(count(db, k.lineTable), 1);
        const StoredDocument stored = store.read(doc.number);
        QVERIFY(stored.exists());
        QVERIFY(!stored.held());
        if (lineCost >= 0) {
            const QVariantMap& l = stored.lines.first();
            QCOMPARE(l.value(QStringLiteral("成本价")).toDouble(), lineCost);
            QCOMPARE(l.value(QStringLiteral("成本金额")).toDouble(), 2 * lineCost);
            QCOMPARE(l.value(QStringLiteral("利润额")).toDouble(), 30 - 2 * lineCost);
            QCOMPARE(stored.header.value(QStringLiteral("成本金额")).toDouble(), 2 * lineCost);
        }
        // A kind with a line kind value stores it in each line's 分类.
        if (!k.lineKindValue.isEmpty())
            QCOMPARE(stored.lines.first().value(QStringLiteral("分类")).toString(), k.lineKindValue);
    };

    store.post(doc);
    checkPosted();
    // Saving again takes the stored posting back first: no double posting.
    // A completed delivery is final: saving it again is refused.
    if (flow == QStringLiteral("交易完成"))
        QVERIFY_THROWS_EXCEPTION(DbError, store.post(doc));
    else
        store.post(doc);
    checkPosted();
    // The re-save kept the document's number, so the next one is 00000002.
    QCOMPARE(store.nextNumber(), k.prefix + QStringLiteral("00000002"));

    // Deleting takes it back.
    QCOMPARE(store.remove(doc.number), DocumentStore::RemoveResult::Removed);
    QCOMPARE(count(db, k.headerTable), 0);
    QCOMPARE(count(db, k.lineTable), 0);
    const StockRow s = stock(db, QStringLiteral("A"));
    QCOMPARE(s.exists, rowAfter);
    // Deleting puts a row that existed back to 10 / 100.00 / 10.00; a row the posting made stays,
    // at quantity 0.
    if (hasRow) {
        QCOMPARE(s.quantity, 10.0);
        QCOMPARE(s.value, 100.0);
        QCOMPARE(s.cost, 10.0);
    } else if (rowAfter) {
        QCOMPARE(s.quantity, 0.0);
        QCOMPARE(s.value, 0.0); // no goods keep no value
    }
}

void TestStockDocs::failureMidPostingChangesNothing()
{
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, QStringLiteral("A"), 15);
    addGoods(db, QStringLiteral("B"), 5);
    setStock(db, QStringLiteral("A"), 10, 100, 10);
    setStock(db, QStringLiteral("B"), 10, 30, 3);
    addMember(db, QStringLiteral("M1"), QStringLiteral("无"), 1.0, 7);
    const DocumentKindDef& k = *DocumentKinds::byName(QStringLiteral("零售"));
    // The store is handed the points step, which the points checks below depend on.
    DocumentStore store(db, k, &MemberPoints::postingStep());
    DocumentToSave doc = documentOf(db, store, {QStringLiteral("A")});
    doc.memberCard = QStringLiteral("M1");
    store.post(doc); // A: 9 left, member 7 + 15 points
    QCOMPARE(memberPoints(db, QStringLiteral("M1")), 22.0);

    // The disk refuses the second line of the re-save.
    test::refuseWrites(db, QStringLiteral("零售单明细"), QStringLiteral("INSERT"), QStringLiteral("disk full"),
                       QStringLiteral("NEW.商品编号='B'"));
    // Only the lines change, so this is a re-save of the stored sale with a second line, of B, the
    // one the refused insert stops.
    doc.lines = documentOf(db, store, {QStringLiteral("A"), QStringLiteral("B")}).lines;
    QVERIFY_THROWS_EXCEPTION(DbError, store.post(doc));
    // No transaction is left open after the throw.
    QCOMPARE(db.transactionDepth(), 0);

    // Everything as after the first posting: the stored sale, its stock, its points.
    const StoredDocument stored = store.read(doc.number);
    // The re-save's take-back of A's stock and of the points was rolled back with the rest: one
    // stored line, A at 9, B at 10, 22 points.
    QCOMPARE(stored.lines.size(), 1);
    QCOMPARE(count(db, QStringLiteral("零售单")), 1);
    QCOMPARE(stock(db, QStringLiteral("A")).quantity, 9.0);
    QCOMPARE(stock(db, QStringLiteral("B")).quantity, 10.0);
    QCOMPARE(memberPoints(db, QStringLiteral("M1")), 22.0);

    // A new sale that fails leaves no trace and uses no number.
    DocumentToSave other = doc;
    // other still has the line of B, so its post fails at the same insert.
    other.number = store.nextNumber();
    QVERIFY_THROWS_EXCEPTION(DbError, store.post(other));
    QCOMPARE(count(db, QStringLiteral("零售单")), 1);
    QCOMPARE(store.nextNumber(), other.number);

    // A member sale on a store not handed the points step is refused whole.
    test::allowWrites(db, QStringLiteral("零售单明细"));
    other.lines = documentOf(db, store, {QStringLiteral("A")}).lines;
    // A store without the points step refuses other, which still carries M1's card, and keeps none
    // of it: the sale count, A's stock and the points are unchanged.
    QVERIFY_THROWS_EXCEPTION(DbError, DocumentStore(db, k).post(other));
    QCOMPARE(count(db, QStringLiteral("零售单")), 1);
    QCOMPARE(stock(db, QStringLiteral("A")).quantity, 9.0);
    QCOMPARE(memberPoints(db, QStringLiteral("M1")), 22.0);
}

void TestStockDocs::resavingAMemberSaleCountsPointsOnce()
{
    TempShop shop;
    Database& db = shop.db();
    setPointsRule(db, QStringLiteral("1"), QStringLiteral("N"));
    addGoods(db, QStringLiteral("A"), 15);
    setStock(db, QStringLiteral("A"), 10, 100, 10);
    addMember(db, QStringLiteral("M1"), QStringLiteral("无"), 1.0, 5);
    DocumentStore store(db, *DocumentKinds::byName(QStringLiteral("零售")), &MemberPoints::postingStep());
    DocumentToSave doc = documentOf(db, store, {QStringLiteral("A")});
    doc.memberCard = QStringLiteral("M1");
    // The first post reports 15 points for the 15.00 sale, taking M1 from 5 to 20.
    QCOMPARE(store.post(doc).pointsChange, 15);
    doc.lines[0].quantity = 2;
    doc.lines[0].amount = 30;
    store.post(doc); // the stored sale's 15 points go back, the new 30 come
    // 5 + 30 = 35, not 5 + 15 + 30; the stock is 10 − 2 = 8.
    QCOMPARE(memberPoints(db, QStringLiteral("M1")), 35.0);
    QCOMPARE(stock(db, QStringLiteral("A")).quantity, 8.0);
    QCOMPARE(store.remove(doc.number), DocumentStore::RemoveResult::Removed);
    // Deleting takes back the 30 points and the 2 units.
    QCOMPARE(memberPoints(db, QStringLiteral("M1")), 5.0);
    QCOMPARE(stock(db, QStringLiteral("A")).quantity, 10.0);
}

void TestStockDocs::holdingAndHeldCopies()
{
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, QStringLiteral("A"), 15);
    setStock(db, QStringLiteral("A"), 10, 100, 10);
    const DocumentKindDef& sale = *DocumentKinds::byName(QStringLiteral("零售"));
    const DocumentKindDef& ret = *DocumentKinds::byName(QStringLiteral("零售退货"));
    DocumentStore store(db, sale);
    DocumentToSave doc = documentOf(db, store, {QStringLiteral("A")});
    QVERIFY(store.hold(doc));
    QVERIFY(store.hold(doc)); // holding again replaces the held copy
    QCOMPARE(count(db, QStringLiteral("零售单")), 1);
    QCOMPARE(count(db, QStringLiteral("零售单明细")), 1);
    QCOMPARE(stock(db, QStringLiteral("A")).quantity, 10.0); // no stock moves
    QCOMPARE(store.heldNumbers(), QStringList{doc.number});
    // Held numbers are listed per kind: a 零售退货 store sees none of the sale's.
    QVERIFY(DocumentStore(db, ret).heldNumbers().isEmpty());
    // Held lines are marked held and carry no day, so no report counts them.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 零售单明细 WHERE 挂单<>'Y'")).toInt(), 0);
    // The held copy keeps its number, so the next 零售 number is 2.
    QCOMPARE(store.nextNumber(), QStringLiteral("LSD00000002"));

    // Posting the held document leaves no held copy behind.
    store.post(doc);
    QVERIFY(store.heldNumbers().isEmpty());
    // Still one 零售单 row: posting replaced the held copy under the same number.
    QCOMPARE(count(db, QStringLiteral("零售单")), 1);
    // A posted document is neither held over nor deleted as a held copy.
    QVERIFY(!store.hold(doc));
    QVERIFY(!store.deleteHeld(doc.number));
    // The document is now posted as a 零售, with the stock moved once, to 9.
    QVERIFY(store.read(doc.number).posted(sale));
    QCOMPARE(stock(db, QStringLiteral("A")).quantity, 9.0);

    // A document that received repayments is not deleted.
    db.exec(QStringLiteral("UPDATE 零售单 SET 还款金额=5"));
    // With 还款金额 above 0, remove refuses and keeps the document.
    QCOMPARE(store.remove(doc.number), DocumentStore::RemoveResult::HasRepayments);
    // A re-save keeps the repayment and lowers the debt by it.
    doc.header.insert(QStringLiteral("应付金额"), 15.0);
    doc.header.insert(QStringLiteral("实付金额"), 0.0);
    doc.header.insert(QStringLiteral("欠款金额"), 15.0);
    store.post(doc);
    const QVariantMap h = store.read(doc.number).header;
    QCOMPARE(h.value(QStringLiteral("还款金额")).toDouble(), 5.0);
    // The re-save owes 15.00 less the 5.00 already repaid, and the stock stays at 9 because the
    // old posting was taken back before the new one.
    QCOMPARE(h.value(QStringLiteral("欠款金额")).toDouble(), 10.0);
    QCOMPARE(stock(db, QStringLiteral("A")).quantity, 9.0);
}

void TestStockDocs::recalledLinesCarrySideData()
{
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, QStringLiteral("A"), 15);
    addGoods(db, QStringLiteral("GONE"), 3);
    const DocumentKindDef& k = *DocumentKinds::byName(QStringLiteral("零售"));
    DocumentStore store(db, k);
    DocumentLineModel m(LineShape::Priced);
    m.enter(m.lineFor(*goodsdata::find(db, QStringLiteral("GONE")), 1.0));
    // A is entered at discount 0.5, so its line is 15.00 × 0.5 = 7.50.
    m.enter(m.lineFor(*goodsdata::find(db, QStringLiteral("A")), 0.5));
    DocumentToSave doc;
    doc.number = store.nextNumber();
    doc.lines = m.lines();
    QVERIFY(store.hold(doc));
    // After the hold, GONE's goods record is deleted and A's upper limit changed, so the reload
    // shows where side data is read from.
    db.exec(QStringLiteral("DELETE FROM 商品信息 WHERE 商品编号='GONE'"));
    db.exec(QStringLiteral("UPDATE 商品信息 SET 库存上限=50 WHERE 商品编号='A'"));

    // Prices and discount come from the stored lines, in their stored order.
    const QVector<DocumentLine> lines = store.loadLines(doc.number);
    QCOMPARE(lines.size(), 2);
    // One entry per line, in line order: empty for the goods that is gone.
    QCOMPARE(lines[0].code, QStringLiteral("GONE"));
    QVERIFY(lines[0].side.category.isEmpty());
    QCOMPARE(lines[0].side.upperLimit, 0.0);
    QCOMPARE(lines[1].side.category, QStringLiteral("饮料"));
    // 50 is the limit set after the hold, so side data is read from the goods as they are at load
    // time.
    QCOMPARE(lines[1].side.upperLimit, 50.0);
    QCOMPARE(lines[1].discount, 0.5);
    QCOMPARE(lines[1].unitPrice, 7.5);
    QCOMPARE(lines[1].listPrice, 15.0);
}

void TestStockDocs::oddTextsAreStoredExactly()
{
    TempShop shop;
    Database& db = shop.db();
    // Quotes, the LIKE wildcards % and _, a 5000-character text, characters outside the Basic
    // Multilingual Plane and a text that reads as SQL; each is used as goods code, name, operator,
    // customer and remarks.
    const QStringList texts{QStringLiteral("O'Brien's \"best\""), QStringLiteral("50%_off"),
                            QString(5000, QChar(u'码')), QStringLiteral("奶茶🧋😀"),
                            QStringLiteral("'); DROP TABLE 库存; --")};
    const DocumentKindDef& k = *DocumentKinds::byName(QStringLiteral("零售退货"));
    DocumentStore store(db, k);
    for (const QString& t : texts) {
        // Each text is its own goods code, so each pass posts a return of new goods.
        addGoods(db, t, 1.5, t);
        DocumentLineModel m(LineShape::Priced);
        m.enter(m.lineFor(*goodsdata::find(db, t), 1.0));
        DocumentToSave doc;
        doc.number = store.nextNumber();
        doc.operatorName = t;
        doc.header.insert(QStringLiteral("客户"), t);
        doc.header.insert(QStringLiteral("备注"), t);
        // stockExtra's 客户 is written to the 库存 row the return makes, checked below.
        doc.stockExtra.insert(QStringLiteral("客户"), t);
        doc.lines = m.lines();
        doc.lines[0].remark = t;
        store.post(doc);
        const StoredDocument s = store.read(doc.number);
        QCOMPARE(s.header.value(QStringLiteral("客户")).toString(), t);
        QCOMPARE(s.header.value(QStringLiteral("操作员")).toString(), t);
        QCOMPARE(s.header.value(QStringLiteral("备注")).toString(), t);
        QCOMPARE(s.lines.first().value(QStringLiteral("商品编号")).toString(), t);
        QCOMPARE(s.lines.first().value(QStringLiteral("商品名称")).toString(), t);
        QCOMPARE(s.lines.first().value(QStringLiteral("备注")).toString(), t);
        QCOMPARE(s.lines.first().value(QStringLiteral("经手人")).toString(), t);
        // A return of 1 into goods with no 库存 row makes one with quantity 1.
        QCOMPARE(stock(db, t).quantity, 1.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 客户 FROM 库存 WHERE 商品编号=?"), {t}).toString(), t);
    }
    // The 库存 table still exists after storing the text that reads as a DROP.
    QVERIFY(db.hasTable(QStringLiteral("库存")));
    // Five posts took numbers 1 to 5 of the 零售退货 prefix.
    QCOMPARE(store.nextNumber(), QStringLiteral("LSTD00000006"));
}

void TestStockDocs::nextNumberComesFromAnIndex()
{
    if (onServer())
        QSKIP("the file's query plans: the server plans by its statistics (its unique index: test_server_store)");
    TempShop shop;
    Database& db = shop.db();
    for (const char* table : {"零售单", "批发单", "采购单", "配送单", "调失单"}) {
        // One query per header table, in the shape of the next-number lookup: the highest 单号 of a
        // 类别.
        QSqlQuery q = db.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT 单号 FROM %1 WHERE 类别=? ORDER BY 单号 DESC LIMIT 1")
                                  .arg(QString::fromUtf8(table)),
                              {QStringLiteral("x")});
        QString plan;
        // Column 3 of SQLite's EXPLAIN QUERY PLAN is the text of each plan step.
        while (q.next())
            plan += q.value(3).toString() + u'\n';
        // The plan must search an ix_next_ index and must not sort through a temporary B-tree.
        QVERIFY2(plan.contains(QStringLiteral("ix_next_")) && !plan.contains(QStringLiteral("TEMP B-TREE")),
                 qPrintable(plan));
    }
    // An older file gets the index when it is opened.
    db.exec(QStringLiteral("DROP INDEX \"ix_next_零售单\""));
    shop.reopen();
    QVERIFY(shop.db().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='ix_next_零售单'")).toInt()
            == 1);
}

void TestStockDocs::databaseIsDurable()
{
    if (onServer())
        QSKIP("the file's journal: the server's durability is its own");
    TempShop shop;
    QCOMPARE(shop.db().scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(shop.db().scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
    // WAL mode is kept in the file, but SQLite's synchronous setting lasts only for a connection,
    // so it is checked again after the reopen.
    shop.reopen();
    QCOMPARE(shop.db().scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);
}

void TestStockDocs::everyKindIsConsistent()
{
    // Numbering knows every kind, and each kind's tables and columns exist.
    TempShop shop;
    for (const DocumentKindDef& k : DocumentKinds::all()) {
        // byPrefix must return this very definition, so no two kinds share a prefix.
        QVERIFY2(DocumentKinds::byPrefix(k.prefix) == &k, qPrintable(k.prefix));
        // In a fresh shop every prefix starts at 00000001.
        QCOMPARE(nextDocumentNumber(shop.db(), k.prefix), k.prefix + QStringLiteral("00000001"));
        QVERIFY(shop.db().hasTable(k.headerTable));
        QVERIFY(shop.db().hasTable(k.lineTable));
        QSet<int> keys;
        // A key bound twice within one kind fails, naming the kind.
        for (const KeyBinding& b : k.keys) {
            QVERIFY2(!keys.contains(b.key), qPrintable(k.name));
            keys << b.key;
        }
    }
    // What each kind stores and moves: 类别 / 分类, holding, stock check, costs, delivery's completion.
    struct Expect {
        const char* name;
        const char* kindValue;
        const char* lineKindValue;
        const char* lineKey;
        bool holdable, stockCheck, newRow, costOnLines, onlyCompleted;
    };
    // 收款's lines are keyed by 收款单号 rather than 单号; 盘点 and 收款 store no 类别 value and take part in
    // none of holding, the stock check, new stock rows or line costs.
    const Expect expected[] = {
        {"零售", "零售", "零售", "单号", true, true, true, true, false},
        {"零售退货", "零售退货", "零售退货", "单号", true, false, true, true, false},
        {"配送", "配送", "", "单号", true, true, true, true, true},
        {"批发退货", "批发退货", "批发退货", "单号", true, false, true, true, false},
        {"入库退货", "入库退货", "入库退货", "单号", true, true, true, false, false},
        {"报废", "报废", "", "单号", false, true, false, false, false},
        {"盘点", "", "", "单号", false, false, false, false, false},
        {"收款", "", "", "收款单号", false, false, false, false, false},
    };
    for (const Expect& e : expected) {
        const DocumentKindDef& k = *DocumentKinds::byName(QString::fromUtf8(e.name));
        QCOMPARE(k.kindValue, QString::fromUtf8(e.kindValue));
        QCOMPARE(k.lineKindValue, QString::fromUtf8(e.lineKindValue));
        QCOMPARE(k.lineKey, QString::fromUtf8(e.lineKey));
        QCOMPARE(k.holdable, e.holdable);
        QCOMPARE(k.stockCheck, e.stockCheck);
        QCOMPARE(k.newStockRow, e.newRow);
        QCOMPARE(k.costOnLines, e.costOnLines);
        QCOMPARE(k.onlyCompletedPosts, e.onlyCompleted);
    }
    // F4 changes the unit price on a sale but the discount on a delivery; F7 and F10 have no
    // action on a sale.
    QCOMPARE(DocumentKinds::actionForKey(QStringLiteral("零售"), Qt::Key_F4), DocAction::ChangeUnitPrice);
    QCOMPARE(DocumentKinds::actionForKey(QStringLiteral("配送"), Qt::Key_F4), DocAction::ChangeDiscount);
    QCOMPARE(DocumentKinds::actionForKey(QStringLiteral("零售"), Qt::Key_F7), DocAction::None);
    QCOMPARE(DocumentKinds::actionForKey(QStringLiteral("零售"), Qt::Key_F10), DocAction::None);
}

QTEST_GUILESS_MAIN(TestStockDocs)
#include "tst_stockdocs.moc"
