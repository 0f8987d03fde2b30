/*
 * Tests the sales statistics over a temporary shop. computeStatistics sums a period's lines for
 * each sales kind (retail, wholesale, delivery), either as one row or one row per brand, supplier,
 * customer, handler or member. statisticLines lists the lines behind a row, totalsColumns and
 * totalsRows lay the rows out for the panels, and chartGroups turns rows into chart bars. fillShop
 * posts a small set of documents through DocumentStore, so the groupings can be checked against
 * sums worked out by hand. Other tests write raw 零售单明细 rows to probe rounding, many groups and
 * exact decimals. Each test builds its own TempShop, so no test sees another's data.
 */
#include "members/MemberPoints.h"
#include "reports/Statistics.h"
#include "stockdocs/DocumentStore.h"
#include "store/DocumentKinds.h"
#include "store/Format.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using namespace merxa::stats;

namespace {

// Per kind: 数量, 应收金额, 成本金额, 利润额, 吊牌金额.
struct Expect {
    // Expected sums for one kind, in the order 数量, 应收金额, 成本金额, 利润额, 吊牌金额. RowExpect holds one of
    // these per sales kind, indexed like StatisticsRow::kinds.
    double q = 0, amount = 0, cost = 0, profit = 0, list = 0;
};
using RowExpect = std::array<Expect, KindCount>;

// One goods line to sell: goods code, quantity, list price and a discount factor.
struct Sold {
    const char* code;
    double quantity;
    double listPrice;
    // A factor of 1 sells at the full list price; 0.8 sells at 80 %.
    double discount = 1;
};

// Adds a row to a key table with the same text as 编号 and 名称. The groupings read their keys from
// these tables.
void addName(Database& db, const char* table, const char* name)
{
    db.insert(QString::fromUtf8(table), {{QStringLiteral("编号"), QString::fromUtf8(name)},
                                         {QStringLiteral("名称"), QString::fromUtf8(name)}});
}

// Creates goods with a brand and supplier, and 1000 in stock valued at 1000 × cost. Its unit cost
// is what the expected 成本金额 sums use, for example A at 4, so 3 sold cost 12.
void addGoodsOf(Database& db, const char* code, const char* brand, const char* supplier, double cost)
{
    test::addGoods(db, QString::fromUtf8(code), 10);
    db.exec(QStringLiteral("UPDATE 商品信息 SET 商品品牌=?, 供应商=? WHERE 商品编号=?"),
            {QString::fromUtf8(brand), QString::fromUtf8(supplier), QString::fromUtf8(code)});
    // The stock value is 1000 × cost, so the unit cost matches the argument exactly.
    test::setStock(db, QString::fromUtf8(code), 1000, 1000 * cost, cost);
}

// Posts (or holds) a document through the document store, as the screens do.
QString postDocument(Database& db, const char* kindName, const char* user, const char* customer, const char* card,
                     const QList<Sold>& sold, bool hold = false, const char* flow = nullptr)
{
    const DocumentKindDef& kind = *DocumentKinds::byName(QString::fromUtf8(kindName));
    // The store runs MemberPoints' posting step, so documents with a member card post as they
    // would at the counter.
    DocumentStore store(db, kind, &MemberPoints::postingStep());
    DocumentToSave doc;
    doc.number = store.nextNumber();
    doc.operatorName = QString::fromUtf8(user);
    doc.memberCard = QString::fromUtf8(card);
    doc.header.insert(QStringLiteral("客户"), QString::fromUtf8(customer));
    // Only deliveries pass a flow, 交易完成 or 送货中. Statistics count only the finished one.
    if (flow)
        doc.header.insert(QStringLiteral("流程"), QString::fromUtf8(flow));
    for (const Sold& s : sold) {
        const GoodsInfo g = *goodsdata::find(db, QString::fromUtf8(s.code));
        DocumentLine l = DocumentLine::fromGoods(g);
        // The line's side comes from the goods. This line and the price lines below fill
        // everything the posted line needs.
        l.side = g.side();
        l.quantity = s.quantity;
        l.listPrice = s.listPrice;
        l.discount = s.discount;
        // Unit price is list price × discount, and amount is quantity × unit price. For example B
        // 1 × 25 at 0.8 gives a unit price of 20 and an amount of 20, while 吊牌金额 stays 25.
        l.unitPrice = s.listPrice * s.discount;
        l.amount = s.quantity * l.unitPrice;
        doc.lines << l;
    }
    // A held document is saved but not posted. Its lines (LSD3) must be left out of every sum.
    if (hold)
        store.hold(doc);
    else
        store.post(doc);
    // Returns the document number the store handed out. The posting order in fillShop makes LSD2's
    // number LSD00000002, which singleDay relies on.
    return doc.number;
}

// The shop: goods A (brand 清泉, supplier 甲, cost 4) and B (山泉, 乙, cost 6);
// sales, returns, a held sale, a finished and an open delivery, all today.
//   LSD1  零售    老板      客户A  M1  A 3 × 10, B 1 × 25 at 0.8
//   LSD2  零售    xiaowang  -      -   A 2 × 10
//   LSTD1 零售退货 老板      客户A  M1  A 1 × 10
//   LSD3  零售 held          客户A      B 5 × 20
//   PFD1  批发销售 xiaowang  客户B      B 4 × 15
//   PFTD1 批发退货 xiaowang  客户B      B 1 × 15
//   PSD1  配送 交易完成 老板 客户A      A 2 × 11
//   PSD2  配送 送货中   老板 客户B      B 3 × 20
void fillShop(Database& db)
{
    for (const char* b : {"清泉", "山泉", "空牌"})
        addName(db, "商品品牌", b);
    for (const char* s : {"甲", "乙"})
        addName(db, "供应商", s);
    for (const char* c : {"客户A", "客户B"})
        addName(db, "客户", c);
    // The user is registered as XiaoWang, but the documents are posted by xiaowang. This lets the
    // 经手人 grouping show that keys match in any letter case.
    for (const char* u : {"老板", "XiaoWang"})
        addName(db, "用户", u);
    test::addMemberType(db, QStringLiteral("普通"), 1, 1000);
    test::addMember(db, QStringLiteral("M1"), QStringLiteral("普通"), 1, 100);
    // M2 has no sales, so under 会员 it yields a row of zeros.
    test::addMember(db, QStringLiteral("M2"), QStringLiteral("普通"), 1, 100);
    addGoodsOf(db, "A", "清泉", "甲", 4);
    addGoodsOf(db, "B", "山泉", "乙", 6);

    postDocument(db, "零售", "老板", "客户A", "M1", {{"A", 3, 10}, {"B", 1, 25, 0.8}});
    postDocument(db, "零售", "xiaowang", "", "", {{"A", 2, 10}});
    postDocument(db, "零售退货", "老板", "客户A", "M1", {{"A", 1, 10}});
    // Held sale: saved with hold = true, so it must never be counted.
    postDocument(db, "零售", "老板", "客户A", "", {{"B", 5, 20}}, true);
    postDocument(db, "批发销售", "xiaowang", "客户B", "", {{"B", 4, 15}});
    postDocument(db, "批发退货", "xiaowang", "客户B", "", {{"B", 1, 15}});
    postDocument(db, "配送", "老板", "客户A", "", {{"A", 2, 11}}, false, "交易完成");
    // A delivery still 送货中: posted, but left out like the held sale.
    postDocument(db, "配送", "老板", "客户B", "", {{"B", 3, 20}}, false, "送货中");
}

// The fixture posts everything today, so a one-day period for today covers every posted line.
Period thisDay()
{
    return Period::day(QDate::currentDate());
}

// qFuzzyCompare cannot compare against 0, so both sides are shifted by 1. The failure message
// names the row key, the kind and the measure.
void compareRow(const StatisticsRow& row, const RowExpect& e)
{
    for (int k = 0; k < KindCount; ++k) {
        const KindSums& s = row.kinds[k];
        const QByteArray where = (row.key + u' ' + salesKinds()[k].name).toUtf8();
        QVERIFY2(qFuzzyCompare(1 + s.quantity, 1 + e[k].q), where + " 数量 " + QByteArray::number(s.quantity));
        QVERIFY2(qFuzzyCompare(1 + s.amount, 1 + e[k].amount), where + " 金额 " + QByteArray::number(s.amount));
        QVERIFY2(qFuzzyCompare(1 + s.cost, 1 + e[k].cost), where + " 成本 " + QByteArray::number(s.cost));
        QVERIFY2(qFuzzyCompare(1 + s.profit, 1 + e[k].profit), where + " 利润 " + QByteArray::number(s.profit));
        QVERIFY2(qFuzzyCompare(1 + s.listAmount, 1 + e[k].list), where + " 吊牌 " + QByteArray::number(s.listAmount));
    }
}

// The line list of a totals row summed column by column.
struct LineTotals {
    double q = 0, amount = 0, cost = 0, profit = 0;
    int lines = 0;
};

// Fills a ListModel with a row's line list and adds up the quantity, amount, cost and profit
// columns (indexes 6, 10, 12 and 13 of lineColumns(true)). It also counts the rows, so each total
// can be compared with what computeStatistics counted.
LineTotals sumLines(Database& db, const QString& grouping, const QString& key, const Period& p)
{
    ListModel m;
    m.setColumns(lineColumns(true));
    // A batch of 2 makes the fetch cross from one kind's line table to the next in the middle of a
    // batch.
    m.setSource(statisticLines(db, grouping, key, p, true), 2); // small batches cross the tables
    m.fetchAll();
    LineTotals t;
    for (int r = 0; r < m.rowCount(); ++r) {
        t.q += toNumber(m.cell(r, 6));
        t.amount += toNumber(m.cell(r, 10));
        t.cost += toNumber(m.cell(r, 12));
        t.profit += toNumber(m.cell(r, 13));
        ++t.lines;
    }
    return t;
}

// Writes one raw posted retail line under a brand. Its amount equals its quantity, and every line
// shares one document number. The period tests can pass another date.
void insertLine(Database& db, const QString& brand, double quantity, const QString& date = fmtDate(QDate::currentDate()))
{
    db.insert(QStringLiteral("零售单明细"), {{QStringLiteral("单号"), QStringLiteral("LSD00000009")},
                                           {QStringLiteral("日期"), date},
                                           {QStringLiteral("商品品牌"), brand},
                                           {QStringLiteral("数量"), quantity},
                                           {QStringLiteral("金额"), quantity},
                                           {QStringLiteral("分类"), QStringLiteral("零售")},
                                           {QStringLiteral("挂单"), QStringLiteral("N")}});
}

} // namespace

Q_DECLARE_METATYPE(QList<RowExpect>)

class TestStatistics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows of this test: a grouping, its expected keys in order, and each key's expected sums per
    // kind.
    void groupings_data();
    void groupings();
    // Groupings the statistics do not offer must fall back to the ungrouped single row.
    void unknownGroupingIsNoGrouping();
    void emptyKeyTableGivesNoRows();
    void quantityRounding_data();
    void quantityRounding();
    // Sixty brands check that every group is kept and rows follow the brand table's order.
    void manyGroups();
    void exactSums_data();
    // Money sums must be exact decimals, not double additions.
    void exactSums();
    void singleDay();
    void panelsAndColumns();
    void chartKeepsTheTenLargest();
    // Edge cases of the chart: one bar, no bars, one group left over.
    void chartOfFewGroups();
};

void TestStatistics::groupings_data()
{
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<RowExpect>>("rows");
    // Kinds: 零售, 批发, 配送. Returns count negative; held lines and the
    // open delivery are left out.
    const Expect none;
    // Worked from fillShop. Retail: quantity 3 + 1 + 2 − 1 = 5; amount 30 + 20 + 20 − 10 = 60;
    // cost 12 + 6 + 8 − 4 = 22; profit 60 − 22 = 38; list 30 + 25 + 20 − 10 = 65. Wholesale: 4 − 1
    // = 3, 60 − 15 = 45, cost 24 − 6 = 18. The delivery counts only PSD1.
    const Expect retailAll{5, 60, 22, 38, 65}, wholesaleAll{3, 45, 18, 27, 45}, deliveryA{2, 22, 8, 14, 22};
    const Expect retailA{4, 40, 16, 24, 40}, retailB{1, 20, 6, 14, 25};
    // Customer A's retail is LSD1 less LSTD1: 4 − 1 = 3 units, 50 − 10 = 40, cost 18 − 4 = 14. The
    // handler xiaowang's retail is LSD2 alone.
    const Expect retailCustomerA{3, 40, 14, 26, 45}, retailWang{2, 20, 8, 12, 20};
    // Ungrouped: one row with an empty key.
    QTest::newRow("no grouping") << QString() << QStringList{QString()}
                                 << QList<RowExpect>{{retailAll, wholesaleAll, deliveryA}};
    // The brand 空牌 sold nothing but still gets a row, because keys come from the brand table.
    QTest::newRow("商品品牌") << QStringLiteral("商品品牌") << QStringList{"清泉", "山泉", "空牌"}
                          << QList<RowExpect>{{retailA, none, deliveryA}, {retailB, wholesaleAll, none},
                                              {none, none, none}};
    QTest::newRow("供应商: the goods' supplier")
        << QStringLiteral("供应商") << QStringList{"甲", "乙"}
        << QList<RowExpect>{{retailA, none, deliveryA}, {retailB, wholesaleAll, none}};
    QTest::newRow("客户: the document's customer")
        << QStringLiteral("客户") << QStringList{"客户A", "客户B"}
        << QList<RowExpect>{{retailCustomerA, none, deliveryA}, {none, wholesaleAll, none}};
    QTest::newRow("经手人: any letter case") << QStringLiteral("经手人") << QStringList{"老板", "XiaoWang"}
                                         << QList<RowExpect>{{retailCustomerA, none, deliveryA},
                                                             {retailWang, wholesaleAll, none}};
    // Under 会员 only retail lines carry a card, so M1 has no wholesale or delivery sums, even
    // though customer A also took the delivery.
    QTest::newRow("会员: retail lines only") << QStringLiteral("会员") << QStringList{"M1", "M2"}
                                         << QList<RowExpect>{{retailCustomerA, none, none}, {none, none, none}};
}

void TestStatistics::groupings()
{
    QFETCH(QString, grouping);
    QFETCH(QStringList, keys);
    QFETCH(QList<RowExpect>, rows);
    test::TempShop shop;
    fillShop(shop.db());
    // Rows must come in the order of the listed keys. Each row is checked against its expectation
    // and against its own line list.
    const QVector<StatisticsRow> got = computeStatistics(shop.db(), grouping, thisDay());
    QCOMPARE(got.size(), keys.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].key, keys[i]);
        compareRow(got[i], rows[i]);
        // The row's line list holds exactly the lines it counted.
        const LineTotals lines = sumLines(shop.db(), grouping, got[i].key, thisDay());
        double q = 0, amount = 0, cost = 0, profit = 0;
        int counted = 0;
        // Sums the row across the three kinds, which is what its line list must add up to.
        for (const KindSums& k : got[i].kinds) {
            q += k.quantity;
            amount += k.amount;
            cost += k.cost;
            profit += k.profit;
            counted += k.lines;
        }
        QCOMPARE(lines.lines, counted);
        QCOMPARE(lines.q, q);
        QCOMPARE(lines.amount, amount);
        QCOMPARE(lines.cost, cost);
        QCOMPARE(lines.profit, profit);
    }
}

void TestStatistics::unknownGroupingIsNoGrouping()
{
    test::TempShop shop;
    fillShop(shop.db());
    const QVector<StatisticsRow> plain = computeStatistics(shop.db(), QString(), thisDay());
    // A name that is not a grouping, and two strings shaped like SQL. Each must give the plain
    // single row.
    for (const QString& g : {QStringLiteral("商品类别"), QStringLiteral("商品品牌; DROP TABLE 用户"),
                             QStringLiteral("x' OR '1'='1")}) {
        const QVector<StatisticsRow> got = computeStatistics(shop.db(), g, thisDay());
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].key, QString());
        QCOMPARE(got[0].kinds[Retail].amount, plain[0].kinds[Retail].amount);
        // With an unknown grouping, the line list ignores the key and lists all seven counted
        // lines. That is LSD1's two lines plus LSD2, LSTD1, PFD1, PFTD1 and PSD1; held LSD3 and
        // the open PSD2 stay out.
        QCOMPARE(sumLines(shop.db(), g, QStringLiteral("x"), thisDay()).lines, 7);
    }
    // The table named in the second string must still exist afterwards.
    QVERIFY(shop.db().hasTable(QStringLiteral("用户")));
}

void TestStatistics::emptyKeyTableGivesNoRows()
{
    test::TempShop shop;
    // A grouping over an empty key table gives no rows at all.
    QVERIFY(computeStatistics(shop.db(), QStringLiteral("会员"), thisDay()).isEmpty());
    QVERIFY(computeStatistics(shop.db(), QStringLiteral("商品品牌"), thisDay()).isEmpty());
    // Without grouping an empty shop still has its one row of zeros.
    const QVector<StatisticsRow> one = computeStatistics(shop.db(), QString(), thisDay());
    QCOMPARE(one.size(), 1);
    QCOMPARE(one[0].kinds[Delivery].quantity, 0.0);
}

void TestStatistics::quantityRounding_data()
{
    QTest::addColumn<QList<double>>("quantities");
    QTest::addColumn<double>("total");
    // Per these rows, the running quantity total is rounded to a whole number after each line,
    // with halves going to the even neighbour. So 2.5 gives 2, 1 + 2.5 = 3.5 gives 4, and 0.5 +
    // 0.5 gives 0 then 0. Because 0.4 rounds to 0 each time, 0.4 + 0.4 stays 0.
    QTest::newRow("0.4 + 0.4: each addition rounded") << QList<double>{0.4, 0.4} << 0.0;
    QTest::newRow("0 + 2.5 -> 2") << QList<double>{2.5} << 2.0;
    QTest::newRow("1 + 2.5 -> 4") << QList<double>{1, 2.5} << 4.0;
    QTest::newRow("2.5 then 1 -> 3") << QList<double>{2.5, 1} << 3.0;
    QTest::newRow("0.5 + 0.5 -> 0") << QList<double>{0.5, 0.5} << 0.0;
    QTest::newRow("1.5 + 1 -> 3") << QList<double>{1.5, 1} << 3.0;
    QTest::newRow("0.6 + 0.6 -> 2") << QList<double>{0.6, 0.6} << 2.0;
    // A return counts negative: 3 − 1.5 = 1.5, which rounds to 2.
    QTest::newRow("a return of 1.5 from 3 -> 2") << QList<double>{3, -1.5} << 2.0;
}

void TestStatistics::quantityRounding()
{
    QFETCH(QList<double>, quantities);
    QFETCH(double, total);
    test::TempShop shop;
    Database& db = shop.db();
    for (const char* b : {"整", "散"})
        addName(db, "商品品牌", b);
    // Whole units under another brand in between: only its own lines count.
    insertLine(db, QStringLiteral("整"), 2);
    for (double q : quantities) {
        // The line is written with a positive quantity; a negative test value turns that line into
        // a return through 分类 instead.
        insertLine(db, QStringLiteral("散"), std::abs(q));
        if (q < 0)
            db.exec(QStringLiteral("UPDATE 零售单明细 SET 分类='零售退货' WHERE rowid=(SELECT max(rowid) FROM 零售单明细)"));
        insertLine(db, QStringLiteral("整"), 1.4);
    }
    const QVector<StatisticsRow> byBrand = computeStatistics(db, QStringLiteral("商品品牌"), thisDay());
    // The indexes follow the brand table's order: 整 was added first, so 散 is row 1.
    QCOMPARE(byBrand[1].kinds[Retail].quantity, total);
    // Each 1.4 rounds to 1 on its own addition. Two quantities give 2 + 1 + 1 = 4.
    QCOMPARE(byBrand[0].kinds[Retail].quantity, 2.0 + quantities.size()); // 1.4 adds 1 each time
}

void TestStatistics::manyGroups()
{
    test::TempShop shop;
    Database& db = shop.db();
    for (int i = 1; i <= 60; ++i) {
        const QString brand = QStringLiteral("品牌%1").arg(i);
        // 编号 is the number i, so the brands sort numerically. Row 54 is brand 55, not the tenth in
        // text order.
        db.insert(QStringLiteral("商品品牌"), {{QStringLiteral("编号"), i}, {QStringLiteral("名称"), brand}});
        insertLine(db, brand, i);
    }
    const QVector<StatisticsRow> rows = computeStatistics(db, QStringLiteral("商品品牌"), thisDay());
    QCOMPARE(rows.size(), 60);
    QCOMPARE(rows[54].key, QStringLiteral("品牌55"));
    // Brand i got one line of quantity and amount i, so brand 55 sums to 55 and brand 60 to 60.
    QCOMPARE(rows[54].kinds[Retail].quantity, 55.0);
    QCOMPARE(rows[59].kinds[Retail].amount, 60.0);
}

// Many lines whose values a double cannot hold exactly: the sums are the
// exact decimal ones, rounded once, halves away from zero. Summed as doubles
// each of these totals would end just under its half and round down.
void TestStatistics::exactSums_data()
{
    QTest::addColumn<int>("sold");     // lines sold
    QTest::addColumn<int>("returned"); // lines returned
    QTest::addColumn<double>("listPrice");
    // Per-line values: every line has quantity 1, and returned lines count negative.
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("profit");
    // 数量, 吊牌金额, 优惠金额, 应收金额, 成本金额, 利润额
    QTest::addColumn<QStringList>("sums");

    // 58 × 0.0125 = 0.725, rounded once, half away from zero, to 0.73.
    QTest::newRow("58 costs of 0.0125 are 0.725") << 58 << 0 << 0.0 << 0.0 << 0.0125 << 0.0
                                                   << QStringList{"58.00", "0.00", "0.00", "0.00", "0.73", "0.00"};
    QTest::newRow("142 profits of 0.0375 are 5.325") << 142 << 0 << 0.0 << 0.0 << 0.0 << 0.0375
                                                      << QStringList{"142.00", "0.00", "0.00", "0.00", "0.00", "5.33"};
    // 254 × 0.0875 = 22.225, giving 22.23. With no amount charged, the whole list amount is 优惠金额,
    // computed as list amount less amount.
    QTest::newRow("254 list prices of 0.0875 are 22.225, all of it discount")
        << 254 << 0 << 0.0875 << 0.0 << 0.0 << 0.0
        << QStringList{"254.00", "22.23", "22.23", "0.00", "0.00", "0.00"};
    QTest::newRow("50 amounts of 0.1125 are 5.625") << 50 << 0 << 0.1125 << 0.1125 << 0.0 << 0.0
                                                     << QStringList{"50.00", "5.63", "0.00", "5.63", "0.00", "0.00"};
    // 60 sold less 2 returned leaves 58 × 0.0125, the same 0.73 as the first row.
    QTest::newRow("returns count negative: 60 - 2 costs of 0.0125")
        << 60 << 2 << 0.0 << 0.0 << 0.0125 << 0.0 << QStringList{"58.00", "0.00", "0.00", "0.00", "0.73", "0.00"};
    // 990 net lines: 99.00 list and amount, 990 × 0.07 = 69.30 cost, 990 × 0.03 = 29.70 profit.
    QTest::newRow("a thousand amounts of 0.1, less ten returned, are 99.00")
        << 1000 << 10 << 0.1 << 0.1 << 0.07 << 0.03
        << QStringList{"990.00", "99.00", "0.00", "99.00", "69.30", "29.70"};
}

void TestStatistics::exactSums()
{
    QFETCH(int, sold);
    QFETCH(int, returned);
    QFETCH(double, listPrice);
    QFETCH(double, amount);
    QFETCH(double, cost);
    QFETCH(double, profit);
    QFETCH(QStringList, sums);

    test::TempShop shop;
    Database& db = shop.db();
    {
        // Up to 1010 inserts are grouped in one transaction and committed before the statistics
        // read them.
        Transaction tx(db);
        for (int i = 0; i < sold + returned; ++i)
            db.insert(QStringLiteral("零售单明细"),
                      {{QStringLiteral("单号"), QStringLiteral("LSD00000009")},
                       {QStringLiteral("日期"), fmtDate(QDate::currentDate())},
                       {QStringLiteral("数量"), 1},
                       {QStringLiteral("吊牌价"), listPrice},
                       {QStringLiteral("金额"), amount},
                       {QStringLiteral("成本金额"), cost},
                       {QStringLiteral("利润额"), profit},
                       {QStringLiteral("分类"), i < sold ? QStringLiteral("零售") : QStringLiteral("零售退货")},
                       {QStringLiteral("挂单"), QStringLiteral("N")}});
        tx.commit();
    }
    const KindSums k = computeStatistics(db, QString(), thisDay())[0].kinds[Retail];
    QStringList got;
    // The measures are read in the order of the expected strings, as measureValue formats them.
    for (Measure m : {Measure::Quantity, Measure::ListAmount, Measure::Discount, Measure::Amount, Measure::Cost,
                      Measure::Profit})
        got << measureValue(k, m).toString();
    QCOMPARE(got, sums);
}

void TestStatistics::singleDay()
{
    test::TempShop shop;
    Database& db = shop.db();
    fillShop(db);
    const QDate day = QDate::currentDate();
    // LSD2 (A 2 × 10 by xiaowang) moves to yesterday.
    db.exec(QStringLiteral("UPDATE 零售单明细 SET 日期=? WHERE 单号=?"),
            {fmtDate(day.addDays(-1)), QStringLiteral("LSD00000002")});
    const QVector<StatisticsRow> oneDay = computeStatistics(db, QString(), Period::day(day));
    // Without LSD2, today's retail equals customer A's retail. Wholesale and delivery are
    // unchanged.
    compareRow(oneDay[0], {Expect{3, 40, 14, 26, 45}, Expect{3, 45, 18, 27, 45}, Expect{2, 22, 8, 14, 22}});
    const QVector<StatisticsRow> yesterday = computeStatistics(db, QString(), Period::day(day.addDays(-1)));
    compareRow(yesterday[0], {Expect{2, 20, 8, 12, 20}, Expect{}, Expect{}});
    QCOMPARE(sumLines(db, QString(), QString(), Period::day(day.addDays(-1))).lines, 1);
    // A period spanning both days brings back the full retail amount of 60.
    const QVector<StatisticsRow> both = computeStatistics(db, QString(), {day.addDays(-1), day});
    QCOMPARE(both[0].kinds[Retail].amount, 60.0);
    // A long period reads the tables straight through: the same sums.
    const QVector<StatisticsRow> year = computeStatistics(db, QStringLiteral("经手人"), {day.addDays(-365), day});
    // Row 1 of the 经手人 grouping is XiaoWang: LSD2 from yesterday plus both wholesale documents.
    compareRow(year[1], {Expect{2, 20, 8, 12, 20}, Expect{3, 45, 18, 27, 45}, Expect{}});
    // Three lines for xiaowang (LSD2, PFD1, PFTD1), found under the lower-case key.
    QCOMPARE(sumLines(db, QStringLiteral("经手人"), QStringLiteral("xiaowang"), {day.addDays(-365), day}).lines, 3);
    // Tomorrow has no lines, but the ungrouped row still exists.
    QVERIFY(computeStatistics(db, QString(), Period::day(day.addDays(1)))[0].kinds[Retail].lines == 0);
}

void TestStatistics::panelsAndColumns()
{
    // The totals columns of the three panels, and their rows.
    const StatisticsDef& profit = *statisticsPanel(11);
    const StatisticsDef& sales = *statisticsPanel(42);
    QCOMPARE(statisticsPanel(43)->printTitle, QStringLiteral("单日利润统计"));
    QStringList profitHeads, salesHeads;
    for (const ListColumn& c : totalsColumns(profit))
        profitHeads << c.heading;
    for (const ListColumn& c : totalsColumns(sales))
        salesHeads << c.heading;
    QCOMPARE(profitHeads.join(u','),
             QStringLiteral("序号,项目,零售数量,零售应收金额,零售成本金额,零售利润额,批发数量,批发应收金额,"
                            "批发成本金额,批发利润额,配送数量,配送应收金额,配送成本金额,配送利润额"));
    QCOMPARE(salesHeads.join(u','),
             QStringLiteral("序号,项目,零售数量,零售吊牌金额,零售优惠金额,零售应收金额,零售成本金额,批发数量,"
                            "批发合计金额,批发优惠金额,批发应收金额,批发成本金额,配送数量,配送应收金额,配送成本金额"));
    test::TempShop shop;
    fillShop(shop.db());
    const QVector<StatisticsRow> rows = computeStatistics(shop.db(), QStringLiteral("商品品牌"), thisDay());
    // The 山泉 row's sales layout: retail 1 unit, list 25, discount 5, amount 20, cost 6. Wholesale
    // 合计金额 45 has no discount here. No delivery of B was finished.
    const QVector<ListRow> lines = totalsRows(sales, rows);
    QCOMPARE(lines[1].join(u','), QStringLiteral("2,山泉,1.00,25.00,5.00,20.00,6.00,3.00,45.00,0.00,45.00,18.00,"
                                                 "0.00,0.00,0.00"));
    // The profit layout for 清泉 starts with 序号 1, then retail quantity 4, amount 40, cost 16,
    // profit 24.
    QCOMPARE(totalsRows(profit, rows)[0].mid(0, 6).join(u','), QStringLiteral("1,清泉,4.00,40.00,16.00,24.00"));
}

// Forty brands, one of them a loss: the chart keeps the ten largest by
// size, largest first, and sums the other thirty; brands without sales are
// neither bars nor counted; a kind without any value is not drawn.
void TestStatistics::chartKeepsTheTenLargest()
{
    QVector<StatisticsRow> rows;
    double rest = 0;
    for (int i = 1; i <= 42; ++i) {
        StatisticsRow r;
        // Keys are zero-padded and end in a space. The expected labels have no trailing space.
        r.key = QStringLiteral("品牌%1 ").arg(i, 2, 10, QLatin1Char('0'));
        if (i <= 40) {
            // i + 0.125 rounds to i.13. Brand 5 is a loss of 100, and brand 40 also has a
            // wholesale profit of 1.
            r.kinds[Retail].profit = i == 5 ? -100.0 : i + 0.125; // rounded half away: i.13
            r.kinds[Wholesale].profit = i == 40 ? 1.0 : 0.0;
        }
        rows << r; // 41 and 42 sold nothing
    }
    // The expected leftover is brands 1 to 30 without brand 5, plus brand 31's 31.13 added at
    // 1041. That makes 30 brands; 41 and 42 sold nothing and are not counted.
    for (int i = 1; i <= 30; ++i)
        if (i != 5)
            rest += i + 0.13;
    const ChartGroups g = chartGroups(Measure::Profit, rows);
    QStringList labels;
    for (const ChartBar& b : g.bars)
        labels << b.label;
    // Brand 05's −100 is larger in size than every brand below 32, so it is among the ten. It is
    // shown last, after 40 down to 32.
    QCOMPARE(labels, (QStringList{"品牌40", "品牌39", "品牌38", "品牌37", "品牌36", "品牌35", "品牌34", "品牌33",
                                  "品牌32", "品牌05"}));
    QCOMPARE(g.bars[0].values[Retail], 40.13);
    QCOMPARE(g.bars[0].values[Wholesale], 1.0);
    // A bar's total adds its kinds: 40.13 + 1 = 41.13.
    QCOMPARE(g.bars[0].total, 41.13);
    QCOMPARE(g.bars[9].total, -100.0);
    // Delivery has no value in any row, so it is not among the drawn kinds.
    QCOMPARE(g.kinds, (QVector<int>{Retail, Wholesale}));
    QCOMPARE(g.otherCount, 30);
    QCOMPARE(fmtMoney(g.otherValues[Retail]), fmtMoney(rest + 31.13));
    // With two kinds drawn, the leftover line lists each kind and then 合计.
    QCOMPARE(g.otherLine(), QStringLiteral("其他 30 项：零售 %1，批发 0.00，合计 %1").arg(fmtMoney(rest + 31.13)));
}

void TestStatistics::chartOfFewGroups()
{
    // Without grouping: one bar "合计", nothing left over, one kind.
    StatisticsRow all;
    all.kinds[Delivery].amount = 12.5;
    // An ungrouped row has an empty key, and its bar is labelled 合计.
    ChartGroups g = chartGroups(Measure::Amount, {all});
    QCOMPARE(g.bars.size(), 1);
    QCOMPARE(g.bars[0].label, QStringLiteral("合计"));
    QCOMPARE(g.kinds, QVector<int>{Delivery});
    QCOMPARE(g.otherCount, 0);
    QCOMPARE(g.otherLine(), QString());
    // Nothing sold: no bars, no kinds.
    g = chartGroups(Measure::Amount, {StatisticsRow{}});
    QVERIFY(g.bars.isEmpty());
    QVERIFY(g.kinds.isEmpty());
    // Eleven groups: one left over, its line names the one kind drawn.
    QVector<StatisticsRow> rows(11);
    for (int i = 0; i < 11; ++i) {
        rows[i].key = QString::number(i);
        // Quantities run 11 down to 1. The ten largest are keys 0 to 9, and key 10's 1.00 is left
        // over.
        rows[i].kinds[Retail].quantity = 11 - i;
    }
    g = chartGroups(Measure::Quantity, rows);
    QCOMPARE(g.bars.size(), 10);
    QCOMPARE(g.bars.last().label, QStringLiteral("9"));
    // With only one kind drawn, the leftover line has no 合计 part.
    QCOMPARE(g.otherLine(), QStringLiteral("其他 1 项：零售 1.00"));
}

// No window is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
