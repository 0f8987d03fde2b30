// Every kind of document that moves stock, walked through held → saved →
// re-saved with other lines → deleted, with the stock, the line costs, the
// header money and the debts checked after every step against figures
// worked out by hand from the posting rules:
//   out of stock (零售, 配送 交易完成, 批发销售, 入库退货, 报废) and customer
//   returns in (零售退货, 批发退货) move value at the row's cost price c;
//   a purchase receipt moves value at its 折后单价; then 成本价 = 金额 ÷
//   库存量 and 金额 = 成本价 × 库存量, or 金额 0.00 when nothing is left;
//   a code without a 库存 row gets one (库存量 ±q, 金额 ±a, 成本价 p),
//   except from a scrap; a re-save or a delete first takes the stored
//   posting back.
#include "stockdocs/DocumentStore.h"
#include "stockdocs/StockPosting.h"
#include "store/DocumentKinds.h"
#include "store/Format.h"
#include "store/Schema.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using namespace merxa::test;

class TestPostingRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKindSavedResavedDeleted_data();
    void everyKindSavedResavedDeleted();
    void aLineRecordsTheCostItsStockMovedAt();
    void theHeaderCostIsTheSumOfTheLines();
    void receiptSetsTheExpiryOfTheStock_data();
    void receiptSetsTheExpiryOfTheStock();
};

namespace {

struct Stock {
    bool exists;
    double quantity, value, cost;
};
const Stock kStart{true, 10, 100, 10};
const Stock kNone{false, 0, 0, 0};

// Goods A starts as `start`, goods B has no 库存 row. The save holds A qA1
// at 15.00 and B 1 at 8.00; the re-save A qA2 at 15.00 and B 2 at 8.00.
// cA/cB: the 成本价 written on the lines (kinds that keep it; -1 otherwise).
struct Case {
    const char* name;
    const char* kind;
    const char* flow1; // 流程 of a delivery at the save and at the re-save
    const char* flow2;
    bool resaveRefused; // a completed delivery is final
    Stock start;
    double qA1, qA2;
    Stock a1, b1;
    double cA1, cB1;
    Stock a2, b2;
    double cA2, cB2;
    Stock a3, b3; // after the delete
};

const Case kCases[] = {
    {"零售", "零售", "", "", false, kStart, 2, 3,
     {true, 8, 80, 10}, {true, -1, -8, 8}, 10, 8,
     {true, 7, 70, 10}, {true, -2, -16, 8}, 10, 8,
     kStart, {true, 0, 0, 8}},
    {"零售 sells out a stock whose value is not 库存量 × 成本价", "零售", "", "", false, {true, 3, 10, 3.33}, 3, 1,
     {true, 0, 0, 3.33}, {true, -1, -8, 8}, 3.33, 8,
     {true, 2, 6.66, 3.33}, {true, -2, -16, 8}, 3.33, 8,
     {true, 3, 9.99, 3.33}, {true, 0, 0, 8}},
    {"零售退货", "零售退货", "", "", false, kStart, 2, 3,
     {true, 12, 120, 10}, {true, 1, 8, 8}, 10, 8,
     {true, 13, 130, 10}, {true, 2, 16, 8}, 10, 8,
     kStart, {true, 0, 0, 8}},
    {"批发销售", "批发销售", "", "", false, kStart, 2, 3,
     {true, 8, 80, 10}, {true, -1, -8, 8}, 10, 8,
     {true, 7, 70, 10}, {true, -2, -16, 8}, 10, 8,
     kStart, {true, 0, 0, 8}},
    {"批发退货", "批发退货", "", "", false, kStart, 2, 3,
     {true, 12, 120, 10}, {true, 1, 8, 8}, 10, 8,
     {true, 13, 130, 10}, {true, 2, 16, 8}, 10, 8,
     kStart, {true, 0, 0, 8}},
    {"配送 交易完成 is final", "配送", "交易完成", "交易完成", true, kStart, 2, 3,
     {true, 8, 80, 10}, {true, -1, -8, 8}, 10, 8,
     {true, 8, 80, 10}, {true, -1, -8, 8}, 10, 8,
     kStart, {true, 0, 0, 8}},
    {"配送 送货中 then 交易完成", "配送", "送货中", "交易完成", false, kStart, 2, 3,
     kStart, kNone, 10, 8,
     {true, 7, 70, 10}, {true, -2, -16, 8}, 10, 8,
     kStart, {true, 0, 0, 8}},
    {"配送 送货中 then 交易取消", "配送", "送货中", "交易取消", false, kStart, 2, 3,
     kStart, kNone, 10, 8,
     kStart, kNone, 10, 8,
     kStart, kNone},
    // 130.00 / 12 = 10.83; back out at 15.00: 99.96 / 10 = 10.00; 145.00 / 13 = 11.15;
    // back out: 144.95 − 45.00 = 99.95, / 10 = 9.995 → 10.00.
    {"采购入库", "采购入库", "", "", false, kStart, 2, 3,
     {true, 12, 129.96, 10.83}, {true, 1, 8, 8}, -1, -1,
     {true, 13, 144.95, 11.15}, {true, 2, 16, 8}, -1, -1,
     kStart, {true, 0, 0, 8}},
    {"入库退货", "入库退货", "", "", false, kStart, 2, 3,
     {true, 8, 80, 10}, {true, -1, -8, 8}, -1, -1,
     {true, 7, 70, 10}, {true, -2, -16, 8}, -1, -1,
     kStart, {true, 0, 0, 8}},
    {"报废 (B never stocked: not posted)", "报废", "", "", false, kStart, 2, 3,
     {true, 8, 80, 10}, kNone, -1, -1,
     {true, 7, 70, 10}, kNone, -1, -1,
     kStart, kNone},
    {"盘点 moves nothing", "盘点", "", "", false, kStart, 2, 3,
     kStart, kNone, -1, -1,
     kStart, kNone, -1, -1,
     kStart, kNone},
};

const QString kOldDay = QStringLiteral("2026-01-15");

QString A()
{
    return QStringLiteral("A");
}
QString B()
{
    return QStringLiteral("B");
}

DocumentLine lineOf(Database& db, const DocumentKindDef& k, const QString& code, double q, double price)
{
    const GoodsInfo g = *goodsdata::find(db, code);
    DocumentLine l = DocumentLine::fromGoods(g);
    l.side = g.side();
    l.listPrice = price;
    l.unitPrice = price;
    l.discount = 1;
    if (k.lineShape == LineShape::Stocktake) {
        l.bookQuantity = 10;
        l.quantity = q;
        l.amount = roundHalfAway(l.difference() * price);
    } else {
        l.quantity = q;
        l.amount = roundHalfAway(q * price);
    }
    if (k.lineShape == LineShape::PricedWithExpiry)
        l.expiry = QStringLiteral("2027-06-30");
    return l;
}

// The document of a step: its lines and the header money a screen would give
// (paid 20.00, the rest owed).
DocumentToSave documentOf(Database& db, const DocumentKindDef& k, const QString& number, double qA, double qB,
                          const QString& flow)
{
    DocumentToSave d;
    d.number = number;
    d.operatorName = QStringLiteral("老板");
    d.lines = {lineOf(db, k, A(), qA, 15), lineOf(db, k, B(), qB, 8)};
    double total = 0;
    for (const DocumentLine& l : d.lines)
        total += l.amount;
    QVariantMap& h = d.header;
    h.insert(QStringLiteral("合计数量"), qA + qB);
    h.insert(QStringLiteral("合计金额"), total);
    h.insert(QStringLiteral("优惠金额"), 0.0);
    h.insert(QStringLiteral("应付金额"), total);
    h.insert(QStringLiteral("实付金额"), 20.0);
    h.insert(QStringLiteral("欠款金额"), total - 20);
    if (!flow.isEmpty())
        h.insert(QStringLiteral("流程"), flow);
    return d;
}

void compareStock(Database& db, const QString& code, const Stock& e, const char* step)
{
    const StockRow s = stock(db, code);
    const QString where = QStringLiteral("%1, %2").arg(QString::fromUtf8(step), code);
    QVERIFY2(s.exists == e.exists, qPrintable(where + QStringLiteral(": 库存 row")));
    if (!e.exists)
        return;
    QVERIFY2(s.quantity == e.quantity && s.value == e.value && s.cost == e.cost,
             qPrintable(where
                        + QStringLiteral(": 库存 %1 / %2 / %3, expected %4 / %5 / %6")
                              .arg(s.quantity)
                              .arg(s.value)
                              .arg(s.cost)
                              .arg(e.quantity)
                              .arg(e.value)
                              .arg(e.cost)));
}

double num(const QVariantMap& m, const char* column)
{
    return m.value(QString::fromUtf8(column)).toDouble();
}

// The stored lines' cost fields and the header's cost and profit.
void compareCosts(const DocumentKindDef& k, const StoredDocument& s, const DocumentToSave& d, double cA, double cB)
{
    QCOMPARE(s.lines.size(), d.lines.size());
    if (!k.costOnLines)
        return;
    const double costs[] = {cA, cB};
    double cost = 0, profit = 0;
    for (int i = 0; i < 2; ++i) {
        const QVariantMap& l = s.lines[i];
        const double q = d.lines[i].quantity, a = d.lines[i].amount;
        QCOMPARE(num(l, "成本价"), costs[i]);
        QCOMPARE(num(l, "成本金额"), roundHalfAway(q * costs[i]));
        QCOMPARE(num(l, "利润额"), roundHalfAway(a - q * costs[i]));
        cost += q * costs[i];
        profit += roundHalfAway(a - q * costs[i]);
    }
    QCOMPARE(num(s.header, "成本金额"), roundHalfAway(cost));
    QCOMPARE(num(s.header, "利润额"), roundHalfAway(profit));
}

} // namespace

void TestPostingRules::everyKindSavedResavedDeleted_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kCases)); ++i)
        QTest::newRow(kCases[i].name) << i;
}

void TestPostingRules::everyKindSavedResavedDeleted()
{
    QFETCH(int, row);
    const Case& c = kCases[row];
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, A(), 15);
    addGoods(db, B(), 8);
    setStock(db, A(), c.start.quantity, c.start.value, c.start.cost);
    const DocumentKindDef& k = *DocumentKinds::byName(QString::fromUtf8(c.kind));
    DocumentStore store(db, k);
    const QString number = store.nextNumber();
    const QString flow1 = QString::fromUtf8(c.flow1), flow2 = QString::fromUtf8(c.flow2);
    const bool keepsDebts = Schema::table(k.headerTable)->columns.contains(QStringLiteral("还款金额"));

    // Held: stored, nothing moves, nothing owed.
    DocumentToSave first = documentOf(db, k, number, c.qA1, 1, flow1);
    if (k.holdable) {
        QVERIFY(store.hold(first));
        QVERIFY(store.read(number).held());
        QCOMPARE(store.heldNumbers(), QStringList{number});
        QCOMPARE(num(store.read(number).header, "欠款金额"), 0.0);
        compareStock(db, A(), c.start, "held");
        compareStock(db, B(), kNone, "held");
    }

    // Saved (the held copy replaced).
    const SaveResult saved = store.post(first);
    QCOMPARE(saved.date, today());
    StoredDocument s = store.read(number);
    QVERIFY(s.exists() && !s.held());
    QVERIFY(store.heldNumbers().isEmpty());
    compareStock(db, A(), c.a1, "saved");
    compareStock(db, B(), c.b1, "saved");
    compareCosts(k, s, first, c.cA1, c.cB1);
    if (keepsDebts) {
        QCOMPARE(num(s.header, "欠款金额"), num(first.header, "应付金额") - 20);
        QCOMPARE(num(s.header, "还款金额"), 0.0);
    }

    // Last month's document that has since received a repayment of 5.00.
    db.exec(QStringLiteral("UPDATE %1 SET 日期=? WHERE 单号=?").arg(k.headerTable), {kOldDay, number});
    db.exec(QStringLiteral("UPDATE %1 SET 日期=? WHERE 单号=?").arg(k.lineTable), {kOldDay, number});
    if (keepsDebts) {
        db.exec(QStringLiteral("UPDATE %1 SET 还款金额=5, 欠款金额=欠款金额-5 WHERE 单号=?").arg(k.headerTable),
                {number});
        QCOMPARE(store.remove(number), DocumentStore::RemoveResult::HasRepayments);
        QCOMPARE(store.read(number).lines.size(), 2);
        compareStock(db, A(), c.a1, "delete refused");
        compareStock(db, B(), c.b1, "delete refused");
    }

    // Re-saved with other lines: the stored posting is taken back first; the
    // day and the repayment stay.
    DocumentToSave second = documentOf(db, k, number, c.qA2, 2, flow2);
    if (c.resaveRefused) {
        QVERIFY_THROWS_EXCEPTION(DbError, store.post(second));
        QCOMPARE(db.transactionDepth(), 0);
        second = first;
    } else {
        QCOMPARE(store.post(second).date, kOldDay);
    }
    s = store.read(number);
    compareStock(db, A(), c.a2, "re-saved");
    compareStock(db, B(), c.b2, "re-saved");
    compareCosts(k, s, second, c.cA2, c.cB2);
    QCOMPARE(s.header.value(QStringLiteral("日期")).toString(), kOldDay);
    for (const QVariantMap& l : s.lines)
        QCOMPARE(l.value(QStringLiteral("日期")).toString(), kOldDay);
    if (!flow2.isEmpty())
        QCOMPARE(s.header.value(QStringLiteral("流程")).toString(), c.resaveRefused ? flow1 : flow2);
    if (keepsDebts) {
        QCOMPARE(num(s.header, "还款金额"), 5.0);
        QCOMPARE(num(s.header, "欠款金额"), num(second.header, "应付金额") - 20 - 5);
        // The repayment is undone in the finance screens; then the document may go.
        db.exec(QStringLiteral("UPDATE %1 SET 还款金额=0 WHERE 单号=?").arg(k.headerTable), {number});
    }

    // Deleted: the posting is taken back.
    QCOMPARE(store.remove(number), DocumentStore::RemoveResult::Removed);
    QVERIFY(!store.read(number).exists());
    QVERIFY(store.read(number).lines.isEmpty());
    compareStock(db, A(), c.a3, "deleted");
    compareStock(db, B(), c.b3, "deleted");
    QCOMPARE(store.remove(number), DocumentStore::RemoveResult::NotFound);
}

void TestPostingRules::aLineRecordsTheCostItsStockMovedAt()
{
    // B has no stock row; a return brings it back on two lines at 8.00 and
    // 10.00. The first line makes the row at 8.00, so the second comes in at
    // c = 8.00 and records 8.00: taking the document back leaves nothing.
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, B(), 8);
    const DocumentKindDef& k = *DocumentKinds::byName(QStringLiteral("零售退货"));
    DocumentStore store(db, k);
    DocumentToSave d;
    d.number = store.nextNumber();
    d.lines = {lineOf(db, k, B(), 1, 8), lineOf(db, k, B(), 1, 10)};
    const SaveResult r = store.post(d);
    QCOMPARE(r.lineCosts, (QVector<double>{8, 8}));
    const StoredDocument s = store.read(d.number);
    QCOMPARE(num(s.lines[1], "成本价"), 8.0);
    QCOMPARE(num(s.lines[1], "利润额"), 2.0);
    compareStock(db, B(), {true, 2, 16, 8}, "saved");
    // Keep one of the two: the other goes back at the 8.00 it came in at.
    d.lines.removeLast();
    store.post(d);
    compareStock(db, B(), {true, 1, 8, 8}, "re-saved");
}

void TestPostingRules::theHeaderCostIsTheSumOfTheLines()
{
    // Two lines of half a unit at a cost of 0.05: each line's 成本金额 is
    // 0.025 → 0.03, so the header's is 0.06 (not 0.05 from the unrounded sum),
    // and its 利润额 0.48 + 0.48.
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, A(), 1);
    addGoods(db, B(), 1);
    setStock(db, A(), 10, 0.5, 0.05);
    setStock(db, B(), 10, 0.5, 0.05);
    const DocumentKindDef& k = *DocumentKinds::byName(QStringLiteral("批发销售"));
    DocumentStore store(db, k);
    DocumentToSave d;
    d.number = store.nextNumber();
    d.lines = {lineOf(db, k, A(), 0.5, 1), lineOf(db, k, B(), 0.5, 1)};
    const SaveResult r = store.post(d);
    const StoredDocument s = store.read(d.number);
    QCOMPARE(num(s.lines[0], "成本金额"), 0.03);
    QCOMPARE(num(s.lines[1], "利润额"), 0.48);
    QCOMPARE(num(s.header, "成本金额"), 0.06);
    QCOMPARE(num(s.header, "利润额"), 0.96);
    QCOMPARE(r.cost, 0.06);
}

void TestPostingRules::receiptSetsTheExpiryOfTheStock_data()
{
    // The stock row's 过期日期 and 库存量 before a receipt of goods expiring
    // 2027-06-30, and its 过期日期 after.
    QTest::addColumn<QString>("before");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("after");
    QTest::newRow("stock left, earlier date kept") << "2027-01-31" << 5.0 << "2027-01-31";
    QTest::newRow("stock left, later date: the earlier") << "2028-01-31" << 5.0 << "2027-06-30";
    QTest::newRow("stock left, no date") << "" << 5.0 << "2027-06-30";
    QTest::newRow("sold out: the new goods' date") << "2027-01-31" << 0.0 << "2027-06-30";
    QTest::newRow("oversold: the new goods' date") << "2027-01-31" << -2.0 << "2027-06-30";
}

void TestPostingRules::receiptSetsTheExpiryOfTheStock()
{
    QFETCH(QString, before);
    QFETCH(double, quantity);
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, A(), 15);
    setStock(db, A(), quantity, quantity * 10, 10);
    db.exec(QStringLiteral("UPDATE 库存 SET 过期日期=?"), {before});
    const DocumentKindDef& k = *DocumentKinds::byName(QStringLiteral("采购入库"));
    DocumentStore store(db, k);
    DocumentToSave d;
    d.number = store.nextNumber();
    d.lines = {lineOf(db, k, A(), 3, 10)};
    store.post(d);
    QTEST(db.scalar(QStringLiteral("SELECT 过期日期 FROM 库存 WHERE 商品编号='A'")).toString(), "after");
    QCOMPARE(stock(db, A()).quantity, quantity + 3);
}

QTEST_GUILESS_MAIN(TestPostingRules)
#include "tst_postingrules.moc"
