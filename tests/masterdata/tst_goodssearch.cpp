// The goods search through the index finds exactly what a LIKE scan of the
// table finds, in the same order, while goods are added, changed and
// deleted, and on a file upgraded from before the index.
#include "masterdata/Goods.h"
#include "store/Database.h"
#include "store/GoodsSearch.h"
#include "store/Schema.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using merxa::test::TempShop;

namespace {

// The names exercise LIKE wildcards, quotes, letter case, accents, characters outside the basic
// plane, surrounding spaces, an empty name and repeated substrings.
const QStringList kNames = {
    "米粉", "婴儿米粉 250g", "金源米粉", "东北大米", "粉丝", "米", "Coca-Cola 330ml", "coca cola", "COCA",
    "50% 折扣", "5_0 型号", "100%纯果汁", "老王's \"好\"酒", "a\"b", "it's", "", "ÉCLAIR éclair", "𠀀字🍚饭",
    "  空格 前后  ", "abcabcabc", "ab", "a",
};

void addGoods(Database& db, const QString& code, const QVariant& name)
{
    db.insert(QStringLiteral("商品信息"), {{QStringLiteral("商品编号"), code}, {QStringLiteral("商品名称"), name}});
}

void fill(Database& db)
{
    int n = 0;
    for (const QString& name : kNames)
        addGoods(db, QStringLiteral("6910%1").arg(++n * 37, 9, 10, QChar(u'0')), name);
    addGoods(db, QStringLiteral("AB-12_x%"), QVariant()); // no name at all
    addGoods(db, QStringLiteral("ab1200"), QString(300, QChar(u'长')) + QStringLiteral("米粉尾")); // longer than usual
    // Codes with letters of both cases, other scripts and marks, and one
    // longer than the number table.
    addGoods(db, QStringLiteral("Ab-Cd-1234567"), QStringLiteral("编码一"));
    // Codes mixing scripts, marks and quotes must be found by substring like plain ones.
    addGoods(db, QStringLiteral("码-甲乙丙丁戊己庚"), QStringLiteral("编码二"));
    addGoods(db, QStringLiteral("X\"Y'Z%_9 É"), QStringLiteral("编码三"));
    addGoods(db, QStringLiteral("Q") + QString(300, QChar(u'7')) + QStringLiteral("尾号"), QStringLiteral("编码四"));
}

// Gives codes in the order the goods list query returns them, loading every row.
QStringList viaList(Database& db, const QString& field, const QString& text)
{
    ListModel m;
    m.setColumns(goods::listColumns());
    m.setSource(goods::allGoods(db, ListQuery::make(goods::queryFields(), field, text)), 2);
    m.fetchAll();
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cell(r, goods::ColCode);
    return out;
}

// The reference search: lower() on both sides of a LIKE, in rowid order, with the text trimmed and
// wrapped in %, so any % or _ in the text acts as a wildcard.
QStringList viaScan(Database& db, const QString& field, const QString& text)
{
    QStringList out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 商品编号 FROM 商品信息 WHERE lower(\"%1\") LIKE lower(?) ORDER BY rowid")
                                            .arg(field),
                                        {QStringLiteral("%") + text.trimmed() + QStringLiteral("%")}))
        out << r.value(QStringLiteral("商品编号")).toString();
    return out;
}

// The texts include bare wildcards, quotes, partial and mixed-case codes, a space, the empty text,
// and pieces of the very long code and name.
const QStringList kTexts = {
    "米粉", "米", "粉", "大米", "米粉尾", "金源米粉", "婴儿米粉 250g", "不存在", "cola", "COLA", "Coca-Cola", "ca-c",
    "o", "ml", "50%", "%", "_", "5_0", "5%0", "%纯", "'", "'s", "\"", "\"好\"", "a\"b", "ÉCLAIR", "é", "É", "𠀀",
    "🍚", "字🍚", "空格 前", " ", "", "abc", "bca", "ab", "a", "b", "691", "0000", "6910000", "37", "AB-12", "12_x",
    "x%", "ab12", "长长长", "长米", "cd-12345", "CD-1234567", "d-1234567", "%d_1", "b-c", "甲乙丙丁戊己",
    "乙丙丁戊己庚", "-甲", "\"y'", "'z%_9", "É", "é", "6910000000", "69100000000", "0370", "910000000", "777777777",
    "7尾号", "77尾",
};

} // namespace

class TestGoodsSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameAsScan_data();
    void sameAsScan();
    void keptInStepWithTheGoods();
    void builtWhenAnOlderFileIsUpgraded();
    void codeIndexMadeWhenMissing();
    void narrowsOnlyWhatItCovers();
};

void TestGoodsSearch::sameAsScan_data()
{
    QTest::addColumn<QString>("field");
    for (const char* field : {"商品名称", "商品编号"})
        QTest::newRow(field) << QString::fromUtf8(field);
}

void TestGoodsSearch::sameAsScan()
{
    QFETCH(QString, field);
    TempShop shop;
    // Each field gets a fresh shop filled the same way.
    fill(shop.db());
    for (const QString& text : kTexts)
        QVERIFY2(viaList(shop.db(), field, text) == viaScan(shop.db(), field, text), qPrintable(text));
    // Whole names and codes, each found as itself.
    for (const QVariantMap& r : shop.db().rows(QStringLiteral("SELECT \"%1\" AS v FROM 商品信息").arg(field))) {
        // The null name reads as empty text, so it is searched as "".
        const QString v = r.value(QStringLiteral("v")).toString();
        QVERIFY2(viaList(shop.db(), field, v) == viaScan(shop.db(), field, v), qPrintable(v));
    }
}

void TestGoodsSearch::keptInStepWithTheGoods()
{
    TempShop shop;
    Database& db = shop.db();
    fill(db);
    // Renaming 米粉 changes the indexed name column. The next line rewrites codes, so the code index
    // must follow as well.
    db.exec(QStringLiteral("UPDATE 商品信息 SET 商品名称='米线' WHERE 商品名称='米粉'"));
    db.exec(QStringLiteral("UPDATE 商品信息 SET 商品编号='X'||商品编号 WHERE 商品名称 LIKE '%cola%'"));
    db.exec(QStringLiteral("UPDATE 商品信息 SET 商品品牌='康师' WHERE 商品名称='粉丝'")); // not an indexed column
    db.exec(QStringLiteral("DELETE FROM 商品信息 WHERE 商品名称 IN ('金源米粉', 'a')"));
    addGoods(db, QStringLiteral("N1"), QStringLiteral("新米粉"));
    // Only the renamed row, 6910000000037, now carries 米线.
    QCOMPARE(viaList(db, QStringLiteral("商品名称"), QStringLiteral("米线")), QStringList({"6910000000037"}));
    for (const QString& field : {QStringLiteral("商品名称"), QStringLiteral("商品编号")})
        for (const QString& text : kTexts + QStringList{"米线", "X69", "新米"})
            QVERIFY2(viaList(db, field, text) == viaScan(db, field, text), qPrintable(field + u' ' + text));
    // Emptying the table empties the index (the file's own table; the
    // server's index belongs to the goods table).
    db.exec(QStringLiteral("DELETE FROM 商品信息"));
    // A server database has no 商品检索 table, so the direct check below applies only to a file.
    if (db.isServer())
        return;
    // Queries the file's name index directly with a column filter, which must find nothing once
    // the table is empty.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 商品检索 WHERE 商品检索 MATCH ?"),
                       {QStringLiteral("{名称} : \"米粉\"")})
                 .toInt(),
             0);
}

void TestGoodsSearch::builtWhenAnOlderFileIsUpgraded()
{
    TempShop shop(5);
    fill(shop.db());
    // The file starts without the index, and the goods are already stored.
    QVERIFY(!GoodsSearch::present(shop.db()));
    // Reopening upgrades the schema and builds the index from the goods already there.
    shop.reopen();
    QCOMPARE(Schema::version(shop.db()), Schema::CurrentVersion);
    QVERIFY(GoodsSearch::present(shop.db()));
    for (const QString& text : kTexts)
        QVERIFY2(viaList(shop.db(), QStringLiteral("商品名称"), text) ==
                     viaScan(shop.db(), QStringLiteral("商品名称"), text),
                 qPrintable(text));
}

// A file whose index an earlier program made (names and codes in one) gets
// the codes' index of its own when it is opened, filled from the goods.
void TestGoodsSearch::codeIndexMadeWhenMissing()
{
    if (merxa::test::onServer())
        QSKIP("an older file's search tables: the server's index is on the goods table");
    TempShop shop;
    // Dropping the code index's triggers and table leaves the file in the state described above.
    for (const char* t : {"新增", "删除", "修改"})
        shop.db().exec(QStringLiteral("DROP TRIGGER 商品编号检索_%1").arg(QString::fromUtf8(t)));
    shop.db().exec(QStringLiteral("DROP TABLE 商品编号检索"));
    QVERIFY(!GoodsSearch::present(shop.db()));
    fill(shop.db());
    shop.reopen();
    QVERIFY(GoodsSearch::present(shop.db()));
    for (const QString& field : {QStringLiteral("商品名称"), QStringLiteral("商品编号")})
        for (const QString& text : kTexts)
            QVERIFY2(viaList(shop.db(), field, text) == viaScan(shop.db(), field, text),
                     qPrintable(field + u' ' + text));
    // The lowercase text finds the mixed-case code through the rebuilt code index.
    QCOMPARE(viaList(shop.db(), QStringLiteral("商品编号"), QStringLiteral("cd-1234")), QStringList{"Ab-Cd-1234567"});
}

void TestGoodsSearch::narrowsOnlyWhatItCovers()
{
    // On the server the list's plain condition goes through the goods
    // table's own index, which the server keeps.
    TempShop shop;
    QVERIFY(GoodsSearch::present(shop.db()));
    // Given the database, plan returns a plan only on a file, not on a server.
    QCOMPARE(bool(GoodsSearch::plan(shop.db(), QStringLiteral("商品名称"), QStringLiteral("%米粉%"))),
             !shop.db().isServer());

    // Without a database, plan covers name and code patterns, including ones with _ inside.
    QVERIFY(GoodsSearch::plan(QStringLiteral("商品名称"), QStringLiteral("%米粉%")));
    QVERIFY(GoodsSearch::plan(QStringLiteral("商品编号"), QStringLiteral("%6_1%")));
    // Other columns are never narrowed by the index.
    QVERIFY(!GoodsSearch::plan(QStringLiteral("商品品牌"), QStringLiteral("%米粉%")));
    // Patterns made only of wildcards give no plan, so the list falls back to the plain condition.
    for (const char* wild : {"%%", "%_%", "%%%"})
        QVERIFY(!GoodsSearch::plan(QStringLiteral("商品名称"), QString::fromUtf8(wild)));
}

QTEST_GUILESS_MAIN(TestGoodsSearch)
#include "tst_goodssearch.moc"
