// The nine reports over one small shop holding posted documents of every
// kind (two per kind, on two days), held documents and a delivery still on
// its way: which lines each report lists, how each search item finds them,
// the date bounds, the running 序号 across pages and the index the first
// page is read through.
#include "core/ListModel.h"
#include "reports/Reports.h"
#include "stockdocs/DocumentStore.h"
#include "stockdocs/LineModel.h"
#include "store/DocumentKinds.h"
#include "store/Schema.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using namespace merxa::test;

namespace {

const QDate kDay1(2026, 3, 1);
const QDate kDay2(2026, 3, 5);

// What the fixture posted for one kind.
struct Posted {
    QString first;  // 单号 of the document of day 1: goods A and B, handled by 老板
    QString second; // 单号 of the document of day 2: goods B, handled by 小王
};

// Goods A "可'乐" (supplier 甲供应) and B "雪碧" (supplier 乙供应). Every
// kind gets two posted documents; the purchase documents name the other
// supplier in their header (day 1: 乙供应, day 2: 甲供应), the deliveries
// the carriers 老李 / 老赵. Held kinds also get a held document, the
// delivery a third one still 送货中; none of those may show.
class Shop {
public:
    Shop()
    {
        Database& db = m_shop.db();
        addGoods(db, QStringLiteral("A"), 3, QStringLiteral("可'乐"));
        addGoods(db, QStringLiteral("B"), 5, QStringLiteral("雪碧"));
        db.exec(QStringLiteral("UPDATE 商品信息 SET 供应商='甲供应' WHERE 商品编号='A'"));
        db.exec(QStringLiteral("UPDATE 商品信息 SET 供应商='乙供应' WHERE 商品编号='B'"));
        setStock(db, QStringLiteral("A"), 1000, 3000, 3);
        setStock(db, QStringLiteral("B"), 1000, 5000, 5);
        for (const reports::ReportDef& r : reports::all()) {
            const DocumentKindDef& k = r.kind();
            DocumentStore store(db, k);
            Posted p;
            p.first = post(store, {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("老板"), kDay1,
                           {{QStringLiteral("供应商"), QStringLiteral("乙供应")}, {QStringLiteral("送货人"), QStringLiteral("老李")}});
            p.second = post(store, {QStringLiteral("B")}, QStringLiteral("小王"), kDay2,
                            {{QStringLiteral("供应商"), QStringLiteral("甲供应")}, {QStringLiteral("送货人"), QStringLiteral("老赵")}});
            if (k.holdable) {
                DocumentToSave held = document(store, {QStringLiteral("A")}, QStringLiteral("老板"));
                QVERIFY(store.hold(held));
                db.exec(QStringLiteral("UPDATE %1 SET 日期=? WHERE 单号=?").arg(k.lineTable), {fmtDay(kDay1), held.number});
            }
            if (k.onlyCompletedPosts)
                post(store, {QStringLiteral("A")}, QStringLiteral("老板"), kDay1,
                     {{QStringLiteral("流程"), QStringLiteral("送货中")}, {QStringLiteral("送货人"), QStringLiteral("老李")}});
            m_posted.insert(r.name, p);
        }
    }

    Database& db() { return m_shop.db(); }
    Posted posted(const QString& report) const { return m_posted.value(report); }

private:
    static QString fmtDay(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

    DocumentToSave document(DocumentStore& store, const QStringList& codes, const QString& user)
    {
        DocumentLineModel m(store.kind().lineShape);
        for (const QString& code : codes)
            m.enter(m.lineFor(*goodsdata::find(db(), code), 1.0, 10));
        for (int i = 0; i < m.lines().size(); ++i)
            m.setQuantity(i, 2);
        DocumentToSave doc;
        doc.number = store.nextNumber();
        doc.operatorName = user;
        doc.lines = m.lines();
        return doc;
    }

    QString post(DocumentStore& store, const QStringList& codes, const QString& user, const QDate& day,
                 const QVariantMap& header)
    {
        const DocumentKindDef& k = store.kind();
        DocumentToSave doc = document(store, codes, user);
        if (k.onlyCompletedPosts)
            doc.header.insert(QStringLiteral("流程"), QStringLiteral("交易完成"));
        for (auto it = header.begin(); it != header.end(); ++it)
            if (Schema::table(k.headerTable)->columns.contains(it.key()))
                doc.header.insert(it.key(), it.value());
        store.post(doc);
        db().exec(QStringLiteral("UPDATE %1 SET 日期=? WHERE 单号=?").arg(k.lineTable), {fmtDay(day), doc.number});
        return doc.number;
    }

    TempShop m_shop;
    QHash<QString, Posted> m_posted;
};

// The report's rows under a condition, read in pages of `page` rows.
QVector<ListRow> read(Database& db, const reports::ReportDef& r, const ListQuery& cond = {}, int page = 500)
{
    ListModel::Fetcher f = reports::rows(db, r, cond);
    QVector<ListRow> out;
    while (f(out, page)) {
    }
    return out;
}

// The 单号 column of the rows, in order.
QStringList numbers(const QVector<ListRow>& rows)
{
    QStringList n;
    for (const ListRow& r : rows)
        n << r.at(1);
    return n;
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_shop = std::make_unique<Shop>(); }
    void cleanupTestCase() { m_shop.reset(); }
    void everyReportListsThePostedLinesOfItsKind();
    void searchItems_data();
    void searchItems();
    void dateBoundsAreInclusive_data();
    void dateBoundsAreInclusive();
    void pagesRunTheNumberOnWithoutGapsOrRepeats();
    void firstPageIsReadThroughADateIndex();
    void olderFileGetsTheDateIndexWhenOpened();

private:
    std::unique_ptr<Shop> m_shop;
};

void TestReports::everyReportListsThePostedLinesOfItsKind()
{
    QCOMPARE(reports::all().size(), 9);
    for (const reports::ReportDef& r : reports::all()) {
        const Posted p = m_shop->posted(r.name);
        const QVector<ListRow> rows = read(m_shop->db(), r);
        // Day 1's two lines, then day 2's: no held copy, no delivery on its
        // way, no line of the table's other kind.
        QCOMPARE(numbers(rows), (QStringList{p.first, p.first, p.second}));
        const QVector<ListColumn> cols = reports::columns(r);
        QCOMPARE(cols.first().heading, QStringLiteral("序号"));
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i).size(), cols.size());
            QCOMPARE(rows.at(i).at(0), QString::number(i + 1));
        }
        const ListRow& first = rows.first();
        QCOMPARE(first.at(2), QStringLiteral("2026-03-01"));
        QCOMPARE(first.at(3), QStringLiteral("老板"));
        QCOMPARE(first.at(4), QStringLiteral("A"));
        QCOMPARE(first.at(5), QStringLiteral("可'乐"));
        QCOMPARE(first.at(6), QStringLiteral("饮料"));
        QCOMPARE(first.at(9), QStringLiteral("清泉"));
        auto cell = [&](const char* heading) {
            for (int c = 0; c < cols.size(); ++c)
                if (cols.at(c).heading == QString::fromUtf8(heading))
                    return first.at(c);
            return QStringLiteral("<none>");
        };
        if (r.kind().lineShape == LineShape::Stocktake) {
            // Book 10, counted 2: the difference as the stocktake screen shows it.
            QCOMPARE(cell("账面数量"), QStringLiteral("10.00"));
            QCOMPARE(cell("实盘数量"), QStringLiteral("2.00"));
            QCOMPARE(cell("盈亏"), QStringLiteral("-8.00"));
            QCOMPARE(cell("原价"), QStringLiteral("3.00"));
        } else {
            QCOMPARE(cell("数量"), QStringLiteral("2.00"));
            QCOMPARE(cell("金额"), QStringLiteral("6.00"));
            QCOMPARE(cell(r.kind().lineShape == LineShape::Scrap ? "价格" : "原价"), QStringLiteral("3.00"));
        }
    }
}

void TestReports::searchItems_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // the lines found: day 1's A and B, day 2's B
    const QString all = QStringLiteral("1A 1B 2B");
    // 供应商: the purchase document's supplier on the purchase reports, the
    // goods' supplier on the others.
    QTest::newRow("purchase 供应商 header") << "采购进货报表" << "供应商" << "乙供应" << "1A 1B";
    QTest::newRow("purchase return 供应商 header") << "采购退货报表" << "供应商" << "甲供应" << "2B";
    QTest::newRow("retail 供应商 goods") << "零售报表" << "供应商" << "乙供应" << "1B 2B";
    QTest::newRow("wholesale 供应商 goods") << "批发销售报表" << "供应商" << "甲供应" << "1A";
    QTest::newRow("scrap 供应商 goods") << "库存报废报表" << "供应商" << "甲" << "1A";
    QTest::newRow("delivery 供应商 goods") << "配送销售报表" << "供应商" << "乙供应" << "1B 2B";
    // 操作员 of scrap and stocktake is the line's 经手人.
    QTest::newRow("scrap 操作员") << "库存报废报表" << "操作员" << "小王" << "2B";
    QTest::newRow("stocktake 操作员") << "库存盘点报表" << "操作员" << "老板" << "1A 1B";
    QTest::newRow("wholesale return 经手人") << "批发退货报表" << "经手人" << "小王" << "2B";
    // 送货人 from the delivery's header; the delivery on its way stays out.
    QTest::newRow("delivery 送货人") << "配送销售报表" << "送货人" << "老赵" << "2B";
    QTest::newRow("delivery 送货人 part") << "配送销售报表" << "送货人" << "老" << all;
    QTest::newRow("单号") << "零售退货报表" << "单号" << "LSTD00000001" << "1A 1B";
    QTest::newRow("商品名称") << "批发退货报表" << "商品名称" << "雪碧" << "1B 2B";
    QTest::newRow("商品编号") << "采购进货报表" << "商品编号" << "A" << "1A";
    QTest::newRow("商品品牌 none") << "零售报表" << "商品品牌" << "别牌" << "";
    // A quote is text like any other; a typed % is a wildcard.
    QTest::newRow("quote") << "零售报表" << "商品名称" << "'" << "1A";
    QTest::newRow("quote stocktake") << "库存盘点报表" << "商品名称" << "可'乐" << "1A";
    QTest::newRow("percent") << "零售报表" << "商品名称" << "%" << all;
    // An item the report does not offer gives no text condition.
    QTest::newRow("送货人 not on retail") << "零售报表" << "送货人" << "nobody" << all;
    QTest::newRow("操作员 not on purchase") << "采购进货报表" << "操作员" << "nobody" << all;
    QTest::newRow("unknown item") << "库存盘点报表" << "单价\" OR 1=1 --" << "x" << all;
}

void TestReports::searchItems()
{
    QFETCH(QString, report);
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const reports::ReportDef* r = reports::byName(report);
    QVERIFY(r);
    const Posted p = m_shop->posted(report);
    QStringList got;
    for (const ListRow& row : read(m_shop->db(), *r, reports::condition(*r, item, text, kDay1, kDay2)))
        got << (row.at(1) == p.first ? QStringLiteral("1") : QStringLiteral("2")) + row.at(4);
    QCOMPARE(got.join(u' '), expected);
}

void TestReports::dateBoundsAreInclusive_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("expected");
    QTest::newRow("day 1 only") << kDay1 << kDay1 << "1";
    QTest::newRow("day 2 only") << kDay2 << kDay2 << "2";
    QTest::newRow("both ends") << kDay1 << kDay2 << "12";
    QTest::newRow("between") << kDay1.addDays(1) << kDay2.addDays(-1) << "";
    QTest::newRow("to before from") << kDay2 << kDay1 << "";
    QTest::newRow("open start") << QDate() << kDay1 << "1";
    QTest::newRow("open end") << kDay2 << QDate() << "2";
}

void TestReports::dateBoundsAreInclusive()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, expected);
    for (const reports::ReportDef& r : reports::all()) {
        const Posted p = m_shop->posted(r.name);
        QStringList want;
        if (expected.contains(u'1'))
            want << p.first << p.first;
        if (expected.contains(u'2'))
            want << p.second;
        // An empty search text matches every line.
        const ListQuery cond = reports::condition(r, r.items.first(), QString(), from, to);
        QCOMPARE(numbers(read(m_shop->db(), r, cond)), want);
    }
}

void TestReports::pagesRunTheNumberOnWithoutGapsOrRepeats()
{
    // Day 1 holds two lines of one document: a page ending between them
    // must neither skip nor repeat the second.
    for (int page : {1, 2}) {
        for (const reports::ReportDef& r : reports::all()) {
            const QVector<ListRow> rows = read(m_shop->db(), r, {}, page);
            QCOMPARE(rows, read(m_shop->db(), r));
        }
    }
    // A fill in a model starts at 1 again.
    const reports::ReportDef& retail = *reports::byName(QStringLiteral("零售报表"));
    ListModel m;
    m.setColumns(reports::columns(retail));
    for (int fill = 0; fill < 2; ++fill) {
        m.setSource(reports::rows(m_shop->db(), retail), 2);
        m.fetchAll();
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.cell(0, 0), QStringLiteral("1"));
        QCOMPARE(m.cell(2, 0), QStringLiteral("3"));
    }
}

void TestReports::firstPageIsReadThroughADateIndex()
{
    if (test::onServer())
        QSKIP("the file's query plans: the server plans by its statistics");
    // The first rows of a date range come from an index in date order:
    // no scan of the line table, no sort of all its matching lines.
    for (const reports::ReportDef& r : reports::all()) {
        for (const ListQuery& cond : {ListQuery(), reports::condition(r, r.items.at(0), QStringLiteral("X"), kDay1, kDay2),
                                      reports::condition(r, QStringLiteral("供应商"), QStringLiteral("X"), kDay1, kDay2)}) {
            const QString plan = reports::queryPlan(m_shop->db(), r, cond);
            const QString first = plan.section(u'\n', 0, 0);
            QVERIFY2(first.contains(QStringLiteral("USING INDEX")) && !plan.contains(QStringLiteral("TEMP B-TREE")),
                     qPrintable(r.name + u'\n' + plan));
            if (!r.kind().lineKindValue.isEmpty())
                QVERIFY2(first.contains(QStringLiteral("ix_day_")), qPrintable(r.name + u'\n' + plan));
        }
    }
}

void TestReports::olderFileGetsTheDateIndexWhenOpened()
{
    if (test::onServer())
        QSKIP("the file's query plans: the server plans by its statistics");
    TempShop shop;
    shop.db().exec(QStringLiteral("DROP INDEX \"ix_day_零售单明细\""));
    const reports::ReportDef& retail = *reports::byName(QStringLiteral("零售报表"));
    QVERIFY(!reports::queryPlan(shop.db(), retail).contains(QStringLiteral("ix_day_")));
    shop.reopen();
    QVERIFY(reports::queryPlan(shop.db(), retail).contains(QStringLiteral("ix_day_零售单明细")));
}

QTEST_GUILESS_MAIN(TestReports)
#include "tst_reports.moc"
