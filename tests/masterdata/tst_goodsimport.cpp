// Goods from spreadsheets: the three readers, the heading matcher, and the
// import that refuses just the bad rows, stores nothing until applied and
// all or nothing when applied, with the goods search in step.
#include "masterdata/Goods.h"
#include "masterdata/GoodsImport.h"
#include "output/SheetReader.h"
#include "store/AuditLog.h"
#include "store/Database.h"
#include "support/TestSupport.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <xlsxwriter.h>

using namespace merxa;
using merxa::test::TempShop;
using namespace merxa::goodsimport;

namespace {

// Builds a Sheet from plain cell lists and numbers the rows from 1 in list order, as a reader
// would number a sheet with no blank rows. For example, the third list becomes row 3, and the
// refusal checks below depend on that number.
Sheet sheetOf(const QList<QStringList>& rows)
{
    Sheet s;
    for (int i = 0; i < rows.size(); ++i)
        s.rows.append({i + 1, rows.at(i)});
    return s;
}

// Keeps only each row's cells, in order, so a parsed sheet can be compared with an expected list
// without its row numbers.
QList<QStringList> cellsOf(const Sheet& s)
{
    QList<QStringList> out;
    for (const SheetRow& r : s.rows)
        out << r.cells;
    return out;
}

// Gives each kept row's sheet number in order. It is compared apart from the cells so the test can
// see that dropped blank rows still use up numbers, e.g. 1, 4 when rows 2 and 3 are empty.
QList<int> numbersOf(const Sheet& s)
{
    QList<int> out;
    for (const SheetRow& r : s.rows)
        out << r.number;
    return out;
}

// A shop with the lists goods refer to and one stored goods row.
void prepare(Database& db)
{
    // Each unit's code and name are the same text. "斤" is absent, so a row naming it is refused as
    // an unknown unit.
    for (const char* unit : {"瓶", "包", "千克"})
        db.insert(QStringLiteral("基本计量单位"), {{"编号", QString::fromUtf8(unit)}, {"名称", QString::fromUtf8(unit)}});
    // 饮料 is the only category, so a row naming 零食 is refused.
    db.insert(QStringLiteral("商品类别"), {{"key", "1_1"}, {"parent", "1_"}, {"text", "饮料"}});
    // 老牌 is the only stored brand, so 新牌 in a sheet counts as a brand the import must create.
    db.insert(QStringLiteral("商品品牌"), {{"编号", "PP0001"}, {"名称", "老牌"}});
    // OLD1 is refused when updates are not chosen and updated when they are. Its 备注 and 商品单位 let
    // the update test see that empty cells keep stored values.
    db.insert(QStringLiteral("商品信息"), {{"商品编号", "OLD1"}, {"商品名称", "旧商品"}, {"商品单位", "瓶"},
                                           {"零售价", "5.0000"}, {"备注", "原备注"}});
}

QString goodsValue(Database& db, const QString& code, const QString& column)
{
    // The column name is put into the SQL in quotes and the code is bound. A missing row gives an
    // invalid variant, which reads as empty text.
    return db.scalar(QStringLiteral("SELECT \"%1\" FROM 商品信息 WHERE 商品编号=?").arg(column), {code}).toString();
}

} // namespace

// Each slot that needs a database makes its own TempShop, so no slot sees another's rows.
class TestGoodsImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void csvReads_data();
    void csvReads();
    void gb18030IsDetectedOrChosen();
    void xlsxReadsTheFirstSheetsCells();
    void xlsReadsWithItsDates();
    void unreadableFilesSayWhy();
    void headingsMatchFields_data();
    void headingsMatchFields();
    void badRowsAreRefusedAlone();
    void nothingIsStoredBeforeApply();
    void updateKeepsWhatEmptyCellsDoNotSay();
    void aRefusedWriteStoresNothing();
    void importedGoodsAreFound();
};

void TestGoodsImport::csvReads_data()
{
    // Each row gives raw CSV bytes, the cells expected after parsing, and the sheet number of each
    // kept row.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("cells");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("plain") << QByteArray("编号,名称\n1,可乐\n") << QList<QStringList>{{"编号", "名称"}, {"1", "可乐"}}
                           << QList<int>{1, 2};
    QTest::newRow("bom crlf") << QByteArray("\xEF\xBB\xBF编号,名称\r\n1,可乐\r\n")
                              << QList<QStringList>{{"编号", "名称"}, {"1", "可乐"}} << QList<int>{1, 2};
    QTest::newRow("quotes") << QByteArray("a,b\n\"x, y\",\"say \"\"hi\"\"\"\n\"two\nlines\",z\nlast,1")
                            << QList<QStringList>{{"a", "b"}, {"x, y", "say \"hi\""}, {"two\nlines", "z"}, {"last", "1"}}
                            << QList<int>{1, 2, 3, 5};
    // Empty lines and lines holding only separators are dropped but still counted, so "b" keeps
    // number 4.
    QTest::newRow("blank rows keep numbers") << QByteArray("a\n\n,,\nb\n")
                                             << QList<QStringList>{{"a"}, {"b"}} << QList<int>{1, 4};
    // The expected cells show the tab taken as the separator, so the comma in "米, 大" stays inside
    // its cell.
    QTest::newRow("tabs") << QByteArray("编号\t名称\n1\t米, 大\n") << QList<QStringList>{{"编号", "名称"}, {"1", "米, 大"}}
                          << QList<int>{1, 2};
}

void TestGoodsImport::csvReads()
{
    QFETCH(QByteArray, bytes);
    // Detect is used for every row, so the BOM row also checks that the mark is stripped from the
    // first heading.
    const Sheet s = SheetReader::parseCsv(bytes, SheetReader::Encoding::Detect);
    QVERIFY(s.ok());
    QFETCH(QList<QStringList>, cells);
    QFETCH(QList<int>, numbers);
    QCOMPARE(cellsOf(s), cells);
    QCOMPARE(numbersOf(s), numbers);
}

void TestGoodsImport::gb18030IsDetectedOrChosen()
{
    QStringEncoder gb("GB18030");
    // Stops the test here if this Qt build has no GB18030 codec.
    QVERIFY(gb.isValid());
    const QByteArray bytes = gb(QStringLiteral("商品编号,商品名称\n001,康师傅红烧牛肉面\n"));
    SheetReader::Encoding used;
    // With Detect, the reader reports the encoding it settled on through the out parameter.
    Sheet s = SheetReader::parseCsv(bytes, SheetReader::Encoding::Detect, &used);
    QCOMPARE(used, SheetReader::Encoding::Gb18030);
    // value(1) gives an empty row instead of crashing if fewer rows came back, so a short parse
    // shows up as a failed compare.
    QCOMPARE(s.rows.value(1).cells, (QStringList{"001", "康师傅红烧牛肉面"}));
    s = SheetReader::parseCsv(bytes, SheetReader::Encoding::Gb18030);
    QCOMPARE(s.rows.value(1).cells.value(1), QStringLiteral("康师傅红烧牛肉面"));
    // UTF-8 chosen for these bytes reads them as UTF-8 would (no crash, no guess).
    s = SheetReader::parseCsv(QByteArray("编号\n1\n"), SheetReader::Encoding::Gb18030);
    // Forcing GB18030 on UTF-8 bytes yields a different heading, which shows the chosen encoding
    // is obeyed and not replaced by detection.
    QVERIFY(s.rows.value(0).cells.value(0) != QStringLiteral("编号"));
}

void TestGoodsImport::xlsxReadsTheFirstSheetsCells()
{
    // The workbook lives in a temporary directory that is removed when the test ends.
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("商品.xlsx")).toUtf8();
    // libxlsxwriter takes a C string, so the path is kept as UTF-8 bytes. The Chinese file name
    // checks that the reader opens non-ASCII paths.
    lxw_workbook* wb = workbook_new(path.constData());
    lxw_worksheet* first = workbook_add_worksheet(wb, "商品");
    lxw_worksheet* second = workbook_add_worksheet(wb, "其他");
    worksheet_write_string(first, 0, 0, "商品编号", nullptr);
    worksheet_write_string(first, 0, 2, "零售价", nullptr); // column B left empty
    // A 13-digit number stored as a number must read back as all its digits.
    worksheet_write_number(first, 1, 0, 6901234567890.0, nullptr);
    worksheet_write_number(first, 1, 2, 3.3, nullptr);
    worksheet_write_string(first, 3, 0, "A&<\"x\">", nullptr); // row 3 empty
    worksheet_write_string(first, 3, 1, "商品编号", nullptr);  // a shared string used twice
    // A boolean cell reads as "TRUE".
    worksheet_write_boolean(first, 3, 2, 1, nullptr);
    worksheet_write_number(first, 4, 27, 0.125, nullptr); // column AB
    worksheet_write_string(second, 0, 0, "不读", nullptr);
    // The file only exists once workbook_close has written it, so the read must come after this
    // line.
    QCOMPARE(workbook_close(wb), LXW_NO_ERROR);

    // Only the first worksheet is read, so "不读" from the second sheet must not appear.
    const Sheet s = SheetReader::read(QString::fromUtf8(path));
    QVERIFY2(s.ok(), qPrintable(s.error));
    // Row 5's only value is at index 27, so the expected row has 28 cells with empty ones before
    // it. Rows are as wide as their last filled cell and are not padded to the widest row.
    QStringList far(28);
    far[27] = QStringLiteral("0.125");
    QCOMPARE(cellsOf(s), (QList<QStringList>{{"商品编号", "", "零售价"},
                                             {"6901234567890", "", "3.3"},
                                             {"A&<\"x\">", "商品编号", "TRUE"},
                                             far}));
    // Row 3 is empty and skipped, so the numbers jump from 2 to 4.
    QCOMPARE(numbersOf(s), (QList<int>{1, 2, 4, 5}));
}

void TestGoodsImport::xlsReadsWithItsDates()
{
    // The .xls fixture is located through MERXA_SOURCE_DIR, which must point at the source tree
    // for this read to succeed.
    const Sheet s = SheetReader::read(qEnvironmentVariable("MERXA_SOURCE_DIR")
                                      + QStringLiteral("/tests/masterdata/data/goods.xls"));
    QVERIFY2(s.ok(), qPrintable(s.error));
    // The date cell comes out as ISO text. The third row stops at its last filled cell, so it has
    // four cells, not six.
    QCOMPARE(cellsOf(s), (QList<QStringList>{{"商品编号", "商品名称", "单位", "零售价", "过期日期", "备注"},
                                             {"6901234567890", "可口可乐 330ml", "瓶", "3.5", "2027-03-01", "冷藏"},
                                             {"A-002", "薯片", "", "12"}}));
}

void TestGoodsImport::unreadableFilesSayWhy()
{
    QTemporaryDir dir;
    // The same bytes go to every extension's reader, and each one, .ods included, must report an
    // error and give no rows.
    for (const char* name : {"坏.xlsx", "坏.xls", "坏.csv", "坏.ods"}) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xff\xfe not a sheet \x80\x81");
        f.close();
        const Sheet s = SheetReader::read(path); // the .csv is neither UTF-8 nor GB18030
        QVERIFY2(!s.ok(), name);
        QVERIFY(s.rows.isEmpty());
    }
    // A file that does not exist also fails instead of giving an empty sheet.
    QVERIFY(!SheetReader::read(dir.filePath(QStringLiteral("没有.xlsx"))).ok());
}

void TestGoodsImport::headingsMatchFields_data()
{
    // Each row pairs a heading list with the field each heading should map to; -1 means no field.
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QVector<int>>("fields");
    QTest::newRow("column names") << QStringList{"商品编号", "商品名称", "零售价", "商品单位"}
                                  << QVector<int>{Code, Name, Retail, Unit};
    // Headings are trimmed before matching, and the English heading matches nothing.
    QTest::newRow("other headings") << QStringList{" 条码 ", "品名", "售价", "单位", "规格型号", "Barcode"}
                                    << QVector<int>{Code, Name, Retail, Unit, Spec, -1};
    // "编号" gets -1 when another heading names the field exactly, so 商品编号 takes the code.
    QTest::newRow("exact name wins") << QStringList{"编号", "商品编号", "名称"} << QVector<int>{-1, Code, Name};
    // An empty heading maps to -1, just like an unknown one.
    QTest::newRow("unknown and empty") << QStringList{"颜色", "", "批发价"} << QVector<int>{-1, -1, Wholesale};
}

void TestGoodsImport::headingsMatchFields()
{
    QFETCH(QStringList, header);
    QFETCH(QVector<int>, fields);
    QCOMPARE(matchColumns(header), fields);
}

void TestGoodsImport::badRowsAreRefusedAlone()
{
    TempShop shop;
    Database& db = shop.db();
    prepare(db);
    const Sheet sheet = sheetOf({
        {"商品编号", "商品名称", "商品单位", "类别", "品牌", "零售价", "批发价", "过期日期", "备注"},
        {"G1", "可乐", "瓶", "饮料", "老牌", "¥3.50", "3", "2027/3/1", ""}, // 2
        {"", "没有编号", "瓶", "", "", "1", "", "", ""},                    // 3
        {"G2", "贵价", "瓶", "", "", "abc", "", "", ""},                    // 4
        {"G3", "负价", "瓶", "", "", "-1", "", "", ""},                     // 5
        {"G4", "散装", "斤", "", "", "1", "", "", ""},                      // 6
        {"G5", "怪类", "", "零食", "", "1", "", "", ""},                    // 7
        {"G1", "重复", "瓶", "", "", "1", "", "", ""},                      // 8
        {"G6", "", "瓶", "", "", "1", "", "", ""},                          // 9
        {"G7", "坏日期", "", "", "", "1", "", "2027-13-40", ""},            // 10
        {"OLD1", "旧的", "", "", "", "1", "", "", ""},                      // 11
        {"G8", "长备注", "", "", "", "1", "", "", QString(300, u'字')},      // 12
        {"", "", "", "", "", "", "", "", ""},                                // 13: nothing to read
        {"G9", "新品牌薯片", "包", "", "新牌", "1,200", "", "46000", ""},    // 14
    });
    // The false argument means codes already stored are refused, not updated, which is why row 11
    // is refused.
    const Plan plan = check(db, sheet, matchColumns(sheet.rows.first().cells), false);
    QList<int> refusedRows;
    for (const Refusal& r : plan.refused)
        refusedRows << r.row;
    // Row 13 is empty, so it is neither refused nor added. Rows 2 and 14 are the two added.
    QCOMPARE(refusedRows, (QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The reasons are checked in refusal order. Each one quotes the bad cell or names the earlier
    // row it repeats.
    const QStringList expected = {"缺少商品编号", "零售价不是有效的金额：abc", "零售价不是有效的金额：-1",
                                  "没有这个单位：斤", "没有这个类别：零食", "商品编号G1与第2行重复", "缺少商品名称",
                                  "过期日期不是有效的日期：2027-13-40", "商品编号OLD1已经有了（没有选择更新）"};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(plan.refused.at(i).reason, expected.at(i));
    // The tenth refusal, for row 12's 300-character 备注, is checked only for naming the column, not
    // for its wording.
    QVERIFY(plan.refused.at(9).reason.contains(QStringLiteral("备注")));
    QCOMPARE(plan.added.size(), 2);
    // check does not store 新牌; it lists the brand so that apply creates it.
    QCOMPARE(plan.newBrands, QStringList{"新牌"});
    // The summary's counts match the plan, and each refusal line names its sheet row.
    QVERIFY(summary(plan).startsWith(QStringLiteral("新增 2 行，更新 0 行，拒绝 10 行。")));
    QVERIFY(summary(plan).contains(QStringLiteral("第4行：零售价不是有效的金额：abc")));

    apply(db, plan, QStringLiteral("管理员"));
    // One stored row plus two added rows makes three.
    QCOMPARE(test::count(db, QStringLiteral("商品信息")), 3);
    // "¥3.50" was stored as 3.5, so the currency sign was dropped.
    QCOMPARE(goodsValue(db, "G1", "零售价").toDouble(), 3.5);
    QCOMPARE(goodsValue(db, "G1", "批发价").toDouble(), 3.0);
    QCOMPARE(goodsValue(db, "G1", "过期日期"), QStringLiteral("2027-03-01"));
    QCOMPARE(goodsValue(db, "G1", "商品类别"), QStringLiteral("饮料"));
    // "1,200" was stored as 1200, so the thousands separator was dropped.
    QCOMPARE(goodsValue(db, "G9", "零售价").toDouble(), 1200.0);
    QCOMPARE(goodsValue(db, "G9", "过期日期"), QStringLiteral("2025-12-09")); // a sheet's day number
    QCOMPARE(goodsValue(db, "G9", "商品规格"), QString()); // no column: empty, never NULL
    QVERIFY(!db.scalar(QStringLiteral("SELECT 商品规格 FROM 商品信息 WHERE 商品编号='G9'")).isNull());
    // apply gave the new brand a code when it stored it.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 商品品牌 WHERE 名称='新牌' AND 编号 IS NOT NULL")).toInt(), 1);
    // The import writes one log row carrying the user and the counts.
    const QVariantMap log = db.row(QStringLiteral("SELECT * FROM 操作日志"));
    QCOMPARE(log.value("用户").toString(), QStringLiteral("管理员"));
    QCOMPARE(log.value("操作").toString(), AuditLog::kGoodsImported);
    QCOMPARE(log.value("内容").toString(), QStringLiteral("新增2行，更新0行，拒绝10行"));
}

void TestGoodsImport::nothingIsStoredBeforeApply()
{
    TempShop shop;
    Database& db = shop.db();
    prepare(db);
    const Sheet sheet = sheetOf({{"商品编号", "商品名称", "品牌"}, {"N1", "新", "新牌"}, {"OLD1", "改名", ""}});
    // With true, OLD1 is planned as an update instead of being refused.
    const Plan plan = check(db, sheet, matchColumns(sheet.rows.first().cells), true);
    QCOMPARE(plan.added.size(), 1);
    QCOMPARE(plan.updated.size(), 1);
    // The owner saw the check and said no: nothing was written.
    QCOMPARE(test::count(db, QStringLiteral("商品信息")), 1);
    QCOMPARE(goodsValue(db, "OLD1", "商品名称"), QStringLiteral("旧商品"));
    // The new brand 新牌 is not created by check either.
    QCOMPARE(test::count(db, QStringLiteral("商品品牌")), 1);
    QCOMPARE(test::count(db, QStringLiteral("操作日志")), 0);
    // check leaves no transaction open.
    QCOMPARE(db.transactionDepth(), 0);
}

void TestGoodsImport::updateKeepsWhatEmptyCellsDoNotSay()
{
    TempShop shop;
    Database& db = shop.db();
    prepare(db);
    // The empty 商品名称 and 备注 cells mean the stored values are kept, while "6.80" replaces the
    // retail price.
    const Sheet sheet = sheetOf({{"商品编号", "商品名称", "零售价", "备注", "颜色"}, {"OLD1", "", "6.80", "", "红"}});
    QVector<int> columns = matchColumns(sheet.rows.first().cells);
    columns[4] = Spec; // the owner puts 颜色 into 商品规格
    // Updating is chosen, so OLD1 passes instead of being refused.
    const Plan plan = check(db, sheet, columns, true);
    QVERIFY(plan.refused.isEmpty());
    apply(db, plan, QStringLiteral("管理员"));
    QCOMPARE(test::count(db, QStringLiteral("商品信息")), 1);
    QCOMPARE(goodsValue(db, "OLD1", "商品名称"), QStringLiteral("旧商品"));
    QCOMPARE(goodsValue(db, "OLD1", "备注"), QStringLiteral("原备注"));
    // The sheet has no unit column, so the stored unit stays.
    QCOMPARE(goodsValue(db, "OLD1", "商品单位"), QStringLiteral("瓶"));
    QCOMPARE(goodsValue(db, "OLD1", "零售价").toDouble(), 6.8);
    QCOMPARE(goodsValue(db, "OLD1", "商品规格"), QStringLiteral("红"));
}

void TestGoodsImport::aRefusedWriteStoresNothing()
{
    TempShop shop;
    Database& db = shop.db();
    prepare(db);
    QList<QStringList> rows{{"商品编号", "商品名称", "品牌"}};
    for (int i = 0; i < 250; ++i) // more than one batch of rows
        rows << QStringList{QStringLiteral("B%1").arg(i), QStringLiteral("商品%1").arg(i), QStringLiteral("新牌")};
    // OLD1 is the only row that makes apply run an UPDATE on 商品信息, which is the write refused
    // below.
    rows << QStringList{"OLD1", "改名", ""};
    const Sheet sheet = sheetOf(rows);
    const Plan plan = check(db, sheet, matchColumns(sheet.rows.first().cells), true);
    // From here on, UPDATEs on the goods table fail with the given message, and apply must throw
    // DbError.
    test::refuseWrites(db, QStringLiteral("商品信息"), QStringLiteral("UPDATE"), QStringLiteral("磁盘已满"));
    QVERIFY_THROWS_EXCEPTION(DbError, apply(db, plan, QStringLiteral("管理员")));
    // Writes are allowed again before the checks. The counts show that the 250 inserts and brand
    // 新牌 were undone along with the failed update.
    test::allowWrites(db, QStringLiteral("商品信息"));
    // The throw left no transaction open.
    QCOMPARE(db.transactionDepth(), 0);
    QCOMPARE(test::count(db, QStringLiteral("商品信息")), 1);
    QCOMPARE(goodsValue(db, "OLD1", "商品名称"), QStringLiteral("旧商品"));
    QCOMPARE(test::count(db, QStringLiteral("商品品牌")), 1);
    QCOMPARE(test::count(db, QStringLiteral("操作日志")), 0);
}

void TestGoodsImport::importedGoodsAreFound()
{
    TempShop shop;
    Database& db = shop.db();
    prepare(db);
    // Lists goods codes matched by the goods list query, with every row fetched.
    auto found = [&db](const QString& field, const QString& text) {
        ListModel m;
        m.setColumns(goods::listColumns());
        m.setSource(goods::allGoods(db, ListQuery::make(goods::queryFields(), field, text)), 500);
        m.fetchAll();
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.cell(r, goods::ColCode);
        return out;
    };
    // A small import goes through the index row by row, a large one fills
    // it once after; both leave it answering for every row, changed ones too.
    for (int n : {3, 1200}) {
        QList<QStringList> rows{{"商品编号", "商品名称"}};
        for (int i = 0; i < n; ++i)
            rows << QStringList{QStringLiteral("N%1-%2").arg(n).arg(i), QStringLiteral("进口%1号米粉").arg(i)};
        // OLD1 is renamed in each round with n in the name, so the index must pick up changed rows
        // too.
        rows << QStringList{"OLD1", QStringLiteral("改名%1米线").arg(n)};
        const Sheet sheet = sheetOf(rows);
        apply(db, check(db, sheet, matchColumns(sheet.rows.first().cells), true), QStringLiteral("管理员"));
        // Only the last new row of this round has n-1 before "号米粉".
        QCOMPARE(found(QStringLiteral("商品名称"), QStringLiteral("%1号米粉").arg(n - 1)).size(), 1);
        QCOMPARE(found(QStringLiteral("商品名称"), QStringLiteral("改名%1米线").arg(n)), QStringList{"OLD1"});
        // Prefixes "N3-" and "N1200-" do not overlap, so each round finds exactly its own n rows.
        QCOMPARE(found(QStringLiteral("商品编号"), QStringLiteral("N%1-").arg(n)).size(), n);
        // The old name is no longer found, so the update removed it from the index.
        QCOMPARE(found(QStringLiteral("商品名称"), QStringLiteral("旧商品")), QStringList());
    }
}

QTEST_GUILESS_MAIN(TestGoodsImport)
#include "tst_goodsimport.moc"
