/*
 * Tests the stock list queries against a temporary shop database. Each test fills the 库存 table
 * through addStock, builds a row fetcher with stock::rows or stock::byCategories, and reads codes
 * or formatted cells back through a ListModel using stock::listColumns. The tests cover four
 * things: how cells are formatted, the upper and lower limit alarms across edge values, how a
 * search field is checked against stock::queryFields and its text is matched, and prefix matching
 * on category names. The last test checks the three panel definitions and the mapping from alarm
 * chooser text to stock::Alarm.
 */
#include "core/ListModel.h"
#include "stockmon/StockLists.h"
#include "store/Database.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using merxa::test::TempShop;

namespace {

// Quantity and limits are QVariant so a row can hold numbers, empty strings or nulls. A null
// supplier pointer stores a null value instead of text.
struct Stock {
    const char* code;
    const char* category;
    QVariant qty, upper, lower;
    const char* supplier = "甲供应商";
};

// Inserts one stock row whose name is padded with spaces and whose cost is 2.675 and amount is 10,
// so the formatting test can check trimming, rounding to two decimals and the fixed amount.
void addStock(Database& db, const Stock& s)
{
    db.insert(QStringLiteral("库存"), {{QStringLiteral("商品编号"), QString::fromUtf8(s.code)},
                                      {QStringLiteral("商品名称"), QStringLiteral("  名%1 ").arg(QString::fromUtf8(s.code))},
                                      {QStringLiteral("商品类别"), QString::fromUtf8(s.category)},
                                      {QStringLiteral("供应商"), s.supplier ? QVariant(QString::fromUtf8(s.supplier)) : QVariant()},
                                      {QStringLiteral("过期日期"), QStringLiteral("2027-03-05")},
                                      {QStringLiteral("库存量"), s.qty},
                                      {QStringLiteral("成本价"), 2.675},
                                      {QStringLiteral("金额"), 10},
                                      {QStringLiteral("库存上限"), s.upper},
                                      {QStringLiteral("库存下限"), s.lower},
                                      {QStringLiteral("停用"), QStringLiteral("N")}});
}

// Loads every row from the fetcher into a fresh model, by default with a batch size of 2, and
// returns the code column in model order.
QStringList codes(ListModel::Fetcher f, int batch = 2)
{
    ListModel m;
    m.setColumns(stock::listColumns());
    m.setSource(std::move(f), batch);
    m.fetchAll();
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cell(r, stock::ColCode);
    return out;
}

} // namespace

class TestStockmonLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowShowsFifteenFormattedColumns();
    void alarmTests_data();
    void alarmTests();
    void searchIsBoundAndWhitelisted();
    void categoryPrefixPerNameKeepsRepeats();
    void panelsAreThreeConfigurations();
};

// The name comes back trimmed ("  名A1 " becomes "名A1"). Every numeric column shows two decimals,
// so the cost 2.675 shows as "2.68". The header of column 10 reads 成本金额, while the stored field is
// 金额.
void TestStockmonLogic::rowShowsFifteenFormattedColumns()
{
    TempShop shop;
    addStock(shop.db(), {"A1", "食品", 5, 9, 1});
    ListModel m;
    m.setColumns(stock::listColumns());
    m.setSource(stock::rows(shop.db(), {}));
    QCOMPARE(m.columnCount(), 15);
    QCOMPARE(m.rowCount(), 1);
    const ListRow r = m.rowAt(0);
    QCOMPARE(r.value(1), QStringLiteral("名A1"));
    QCOMPARE(r.value(7), QStringLiteral("2027-03-05"));
    QCOMPARE(r.value(8), QStringLiteral("5.00"));
    QCOMPARE(r.value(9), QStringLiteral("2.68"));
    QCOMPARE(r.value(10), QStringLiteral("10.00"));
    QCOMPARE(r.value(11), QStringLiteral("9.00"));
    QCOMPARE(r.value(12), QStringLiteral("1.00"));
    QCOMPARE(r.value(13), QStringLiteral("N"));
    QCOMPARE(m.headerData(10, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("成本金额"));
}

void TestStockmonLogic::alarmTests_data()
{
    QTest::addColumn<QVariant>("qty");
    QTest::addColumn<QVariant>("upper");
    QTest::addColumn<QVariant>("lower");
    QTest::addColumn<bool>("upperAlarm");
    QTest::addColumn<bool>("lowerAlarm");
    // A limit that is reached counts as an alarm: an upper alarm fires when the quantity is at or
    // above the upper limit, and a lower alarm fires when it is at or below the lower limit.
    QTest::newRow("between limits") << QVariant(5) << QVariant(10) << QVariant(2) << false << false;
    QTest::newRow("at the upper limit") << QVariant(10) << QVariant(10) << QVariant(2) << true << false;
    QTest::newRow("above the upper limit") << QVariant(11) << QVariant(10) << QVariant(2) << true << false;
    QTest::newRow("at the lower limit") << QVariant(2) << QVariant(10) << QVariant(2) << false << true;
    QTest::newRow("below the lower limit") << QVariant(-1) << QVariant(10) << QVariant(2) << false << true;
    QTest::newRow("zero limits, zero stock") << QVariant(0) << QVariant(0) << QVariant(0) << true << true;
    // An empty limit is treated as 0: a quantity of 3 is at least 0, so the upper alarm fires, and
    // 3 is not at most 0, so the lower alarm does not.
    QTest::newRow("empty limits count as 0") << QVariant(3) << QVariant(QString()) << QVariant(QString()) << true
                                             << false;
    // Null limits also count as 0: -2 is not at least 0, so there is no upper alarm, and -2 is at
    // most 0, so the lower alarm fires.
    QTest::newRow("null limits count as 0") << QVariant(-2) << QVariant() << QVariant() << false << true;
}

void TestStockmonLogic::alarmTests()
{
    QFETCH(QVariant, qty);
    QFETCH(QVariant, upper);
    QFETCH(QVariant, lower);
    QFETCH(bool, upperAlarm);
    QFETCH(bool, lowerAlarm);
    TempShop shop;
    addStock(shop.db(), {"X", "食品", qty, upper, lower});
    const QStringList one{QStringLiteral("X")};
    QCOMPARE(codes(stock::rows(shop.db(), {}, stock::Alarm::Upper)) == one, upperAlarm);
    QCOMPARE(codes(stock::rows(shop.db(), {}, stock::Alarm::Lower)) == one, lowerAlarm);
    // Alarm::None applies no limit test, so the single row is always listed.
    QCOMPARE(codes(stock::rows(shop.db(), {}, stock::Alarm::None)), one);
}

void TestStockmonLogic::searchIsBoundAndWhitelisted()
{
    TempShop shop;
    Database& db = shop.db();
    addStock(db, {"A1", "食品", 5, 9, 1});
    addStock(db, {"B'2", "食品", 5, 9, 1, "乙供应商"});
    addStock(db, {"C3", "食品", 5, 9, 1, nullptr});
    auto find = [&](const char* field, const QString& text) {
        return codes(stock::rows(db, ListQuery::make(stock::queryFields(), QString::fromUtf8(field), text)));
    };
    // A code that holds a quote is still found by its prefix "B'", so the search text must reach
    // the query as a bound value.
    QCOMPARE(find("商品编号", QStringLiteral("B'")), QStringList{QStringLiteral("B'2")});
    QCOMPARE(find("供应商", QStringLiteral("乙")), QStringList{QStringLiteral("B'2")});
    // An empty text lists every row whose field holds a value.
    QCOMPARE(find("供应商", QString()), (QStringList{QStringLiteral("A1"), QStringLiteral("B'2")}));
    // A field outside the choices gives no condition at all.
    QCOMPARE(find("1=1 OR 商品编号", QStringLiteral("zz")).size(), 3);
    // The alarm joins the search.
    db.exec(QStringLiteral("UPDATE 库存 SET 库存量=0 WHERE 商品编号='A1'"));
    // After A1's quantity drops to 0 it is at or below its lower limit of 1, and only A1's name
    // contains "A", so both conditions must hold together.
    QCOMPARE(codes(stock::rows(db, ListQuery::make(stock::queryFields(), QStringLiteral("商品名称"), QStringLiteral("A")),
                               stock::Alarm::Lower)),
             QStringList{QStringLiteral("A1")});
    // Limits changed on the goods count at once; a stock row whose goods is
    // gone keeps its own copy.
    db.insert(QStringLiteral("商品信息"), {{QStringLiteral("商品编号"), QStringLiteral("C3")},
                                          {QStringLiteral("库存上限"), 4},
                                          {QStringLiteral("库存下限"), 0}});
    // C3 has 5 in stock against the goods row's upper limit of 4, so it alarms; the other rows
    // still hold their own upper limit of 9.
    QCOMPARE(codes(stock::rows(db, {}, stock::Alarm::Upper)), QStringList{QStringLiteral("C3")});
    ListModel m;
    m.setColumns(stock::listColumns());
    m.setSource(stock::rows(db, {}));
    // Row 2 is C3 and shows the limit from the goods row; row 0 is A1 and shows the 9.00 stored on
    // its own stock row.
    QCOMPARE(m.cell(2, stock::ColUpper), QStringLiteral("4.00"));
    QCOMPARE(m.cell(0, stock::ColUpper), QStringLiteral("9.00"));
}

// Categories match by prefix, one name at a time, and the trailing space in "食品饮料 " is ignored. F2
// starts with both names, so it appears twice. F3 (熟食品) does not start with 食品 and is left out.
void TestStockmonLogic::categoryPrefixPerNameKeepsRepeats()
{
    TempShop shop;
    Database& db = shop.db();
    addStock(db, {"F1", "食品", 1, 9, 1});
    addStock(db, {"F2", "食品饮料", 1, 9, 1});
    addStock(db, {"G1", "日用", 1, 9, 1});
    addStock(db, {"F3", "熟食品", 1, 9, 1});
    // Parent first, then the child; a row of the child matches both names.
    QCOMPARE(codes(stock::byCategories(db, {QStringLiteral("食品"), QStringLiteral("食品饮料 ")}), 1),
             (QStringList{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F2")}));
    // A name with no matching category gives an empty list rather than every row.
    QCOMPARE(codes(stock::byCategories(db, {QStringLiteral("日用")})), QStringList{QStringLiteral("G1")});
    QVERIFY(codes(stock::byCategories(db, {QStringLiteral("无此类")})).isEmpty());
    // No alarm test on a category: a row far from its limits is listed.
    QCOMPARE(codes(stock::byCategories(db, {QStringLiteral("熟")})), QStringList{QStringLiteral("F3")});
}

// The panel ids used here are 9, 31 and 33. Only panel 31 is checked to have an alarm chooser.
// alarmOf returns false for text that names no alarm.
void TestStockmonLogic::panelsAreThreeConfigurations()
{
    QCOMPARE(stock::panels().size(), 3);
    const stock::StockPanelDef* alarm = stock::panelDef(31);
    QVERIFY(alarm && alarm->hasAlarm);
    QCOMPARE(alarm->printTitle, QStringLiteral("库存上下限报警"));
    QCOMPARE(stock::panelDef(9)->printTitle, QStringLiteral("库存信息"));
    QCOMPARE(stock::panelDef(33)->printTitle, QStringLiteral("库存有效期报警"));
    stock::Alarm a = stock::Alarm::None;
    QVERIFY(stock::alarmOf(QStringLiteral("库存上限报警"), &a) && a == stock::Alarm::Upper);
    QVERIFY(stock::alarmOf(QStringLiteral("库存下限报警"), &a) && a == stock::Alarm::Lower);
    QVERIFY(!stock::alarmOf(QStringLiteral("其他"), &a));
}

QTEST_GUILESS_MAIN(TestStockmonLogic)
#include "tst_stockmon_logic.moc"
