/*
 * Qt Test cases for the store layer of the shop database: money and date formatting, the table
 * definitions and first rows of a new file, upgrades from each older version, refusal of foreign
 * or newer files, document and master-code numbering, nested transactions, row numbers across the
 * version 9 rebuild and VACUUM, and the background copy of the write-ahead log. Each case builds
 * its own shop through test::TempShop, which can also create a file at an older schema version. On
 * such a file, reopen() is what brings the version up to Schema::CurrentVersion. Cases that rely
 * on the SQLite file itself are skipped when test::onServer() is true. storedSchema() turns a
 * file's layout into a list of strings, so two files can be compared.
 */
#include "store/Database.h"
#include "store/Format.h"
#include "store/Numbering.h"
#include "store/Schema.h"
#include "store/SecretBox.h"
#include "store/SettingsStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace merxa;

// QTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot of
// the same name.
class TestStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formats_data();
    void formats();
    void moneyText();
    void halfEven();
    void schemaHasEveryTableAndColumn();
    void schemaFirstRows();
    void goodsCodeIsUniqueInGoodsAndStock();
    void upgradeFromVersion1KeepsData();
    void everyOlderVersionUpgradesToANewFile();
    void failedUpgradeLeavesTheOlderFile();
    void openRefusesForeignFiles();
    void documentNumbers();
    void masterCodes_data();
    void masterCodes();
    void transactionRollsBackUnlessCommitted();
    void upgradeToVersion8KeepsReceiptsAndAddsTheWalkInCustomer();
    void rowNumbersSurviveTheRebuildAndVacuum();
    void theFilesLogIsCopiedInTheBackground();
};

// The rows pin rounding to cents as the decimal reads, half away from zero. 2.675 is held as a
// double just below 2.675, yet it must give 2.68. 0.9*12.35 (11.115) gives 11.12, and 1.005 gives
// 1.01 where half-even would give 1.00. A negative that rounds to zero prints without a sign.
void TestStore::formats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("2.675") << 2.675 << "2.68";
    QTest::newRow("0.9*12.35") << 0.9 * 12.35 << "11.12";
    QTest::newRow("1.005") << 1.005 << "1.01";
    QTest::newRow("negative half") << -2.675 << "-2.68";
    QTest::newRow("tiny negative") << -0.001 << "0.00";
    QTest::newRow("whole") << 12.0 << "12.00";
    QTest::newRow("large") << 1234567.891 << "1234567.89";
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.30";
}

// Runs once per row of formats_data, with that row's value and expected text.
void TestStore::formats()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(fmtMoney(value), text);
}

// The QString and QVariant overloads of fmtMoney are expected to trim spaces and to read
// unparsable, empty or null input as zero, so ' 3.456 ' gives 3.46 but '1.2.3' gives 0.00.
// leadingNumber reads only the digits at the start, so '0012ab' is 12, and 'ab12', having none, is
// 0.
void TestStore::moneyText()
{
    QCOMPARE(fmtMoney(QStringLiteral("abc")), QStringLiteral("0.00"));
    QCOMPARE(fmtMoney(QStringLiteral(" 3.456 ")), QStringLiteral("3.46"));
    QCOMPARE(fmtMoney(QStringLiteral("")), QStringLiteral("0.00"));
    QCOMPARE(fmtMoney(QStringLiteral("1.2.3")), QStringLiteral("0.00"));
    QCOMPARE(fmtMoney(QVariant()), QStringLiteral("0.00"));
    QCOMPARE(fmtMoney(QVariant(7)), QStringLiteral("7.00"));
    QCOMPARE(fmtDate(QDate(2026, 1, 5)), QStringLiteral("2026-01-05"));
    QCOMPARE(fmtTime(QTime(7, 3, 9)), QStringLiteral("07:03:09"));
    QCOMPARE(leadingNumber(QStringLiteral("0012ab")), 12);
    QCOMPARE(leadingNumber(QStringLiteral("ab12")), 0);
}

// Unlike fmtMoney, roundHalfEven sends an exact tie to the even neighbour: 2.5 and -2.5 go to 2
// and -2, and 3.5 goes to 4. 2.51 is no tie and goes up to 3. 0.125 is exact in binary, so at two
// places it is a true tie and ends on the even 0.12.
void TestStore::halfEven()
{
    QCOMPARE(roundHalfEven(2.5), 2.0);
    QCOMPARE(roundHalfEven(3.5), 4.0);
    QCOMPARE(roundHalfEven(2.51), 3.0);
    QCOMPARE(roundHalfEven(-2.5), -2.0);
    QCOMPARE(roundHalfEven(0.125, 2), 0.12);
}

void TestStore::schemaHasEveryTableAndColumn()
{
    test::TempShop shop;
    const QSqlDatabase c = shop.db().connection();
    // The columns of a table after its row number, which comes first on
    // both engines.
    const auto columnsOf = [&](const QString& table) {
        const QSqlRecord r = c.record(table);
        QStringList names;
        for (int i = 0; i < r.count(); ++i)
            names << r.fieldName(i);
        // A table whose first column is not the row number yields a one-item list that no expected
        // list matches, so the failure shows instead of a column being dropped unnoticed.
        return names.value(0) == QString::fromLatin1(Schema::RowId) ? names.mid(1) : QStringList{"no row number"};
    };
    // A sample of the tables with their exact column lists.
    const QList<QPair<QString, QString>> expected = {
        {"用户", "编号,名称,密码," + Schema::rightColumns().join(u',')},
        {"商品信息", "商品编号,商品名称,商品类别,商品规格,商品单位,商品品牌,供应商,零售价,批发价,库存上限,库存下限,"
                     "过期日期,商品图片,备注"},
        {"零售单明细", "单号,日期,经手人,商品编号,商品名称,商品类别,商品规格,商品单位,商品品牌,商品图片,数量,"
                       "吊牌价,折扣,折后单价,金额,成本价,成本金额,利润额,分类,挂单,备注,会员卡号"},
        {"采购单", "单号,日期,时间,操作员,供应商,合计数量,运费,合计金额,优惠金额,应付金额,实付金额,欠款金额,"
                   "还款金额,类别,挂单,备注"},
        {"付款单明细", "付款单号,单号,日期,供应商,付款方式,单据金额,已付金额,本次付款金额,欠付金额,备注"},
        {"商品类别", "key,parent,text,image,selectedimage"},
    };
    for (const auto& [table, columns] : expected) {
        const QStringList names = columnsOf(table);
        QCOMPARE(names.join(u','), columns);
    }
    // Pinned counts: adding to Schema::rightColumns() or Schema::tables() fails here until the
    // number is raised.
    QCOMPARE(Schema::rightColumns().size(), 54);
    // Every table of the definition exists with exactly its columns.
    for (const TableDef& t : Schema::tables()) {
        // Each definition must match the file's columns exactly and in order; the table name is
        // the failure message.
        const QStringList names = columnsOf(t.name);
        QVERIFY2(names == t.columns, qPrintable(t.name));
    }
    QCOMPARE(Schema::tables().size(), 42); // with 操作日志
    // Money keeps its decimals.
    shop.db().exec(QStringLiteral("INSERT INTO 库存 (商品编号, 库存量, 成本价) VALUES ('A', ?, ?)"), {"12.35", "0.05"});
    // 12.35 × 0.05 is 0.6175, which rounds to 0.62; a column that lost the decimals of either
    // bound text would give another figure.
    QCOMPARE(fmtMoney(shop.db().scalar(QStringLiteral("SELECT 成本价 * 库存量 FROM 库存"))), QStringLiteral("0.62"));
}

void TestStore::schemaFirstRows()
{
    test::TempShop shop;
    Database& db = shop.db();
    // A new file has no 用户 rows, but it has one row of settings defaults and a root 商品类别 node
    // keyed 1_ under parent 0_.
    QCOMPARE(test::count(db, "用户"), 0);
    const QVariantMap s = SettingsStore(db).load();
    QCOMPARE(s.value("信息编号").toString(), QStringLiteral("NO1"));
    QCOMPARE(s.value("发送时间").toString(), QStringLiteral("20:00"));
    QCOMPARE(s.value("N元积一分").toString(), QStringLiteral("1"));
    QCOMPARE(s.value("会员自动升级").toString(), QStringLiteral("Y"));
    QCOMPARE(s.value("自动发送邮件").toString(), QStringLiteral("N"));
    QCOMPARE(s.value("自动发送当天清单").toString(), QStringLiteral("Y"));
    QCOMPARE(s.value("邮箱用户名").toString(), QStringLiteral("123456"));
    QVERIFY(s.value("商品图片位置").toString().endsWith(QStringLiteral("/")));
    QVERIFY(!s.value("网站地址").toString().isEmpty());
    const QVariantMap root = db.row(QStringLiteral("SELECT * FROM 商品类别"));
    QCOMPARE(root.value("key").toString(), QStringLiteral("1_"));
    QCOMPARE(root.value("parent").toString(), QStringLiteral("0_"));
    QCOMPARE(Schema::version(db), Schema::CurrentVersion);
}

void TestStore::goodsCodeIsUniqueInGoodsAndStock()
{
    test::TempShop shop;
    // Both tables must reject a second row with the same 商品编号 by throwing DbError, and the failed
    // insert must leave the count at one.
    for (const char* table : {"商品信息", "库存"}) {
        const QString t = QString::fromUtf8(table);
        shop.db().insert(t, {{"商品编号", "6901234567892"}});
        QVERIFY_THROWS_EXCEPTION(DbError, shop.db().insert(t, {{"商品编号", "6901234567892"}}));
        QCOMPARE(test::count(shop.db(), t), 1);
    }
}

namespace {

// Every table's columns with their types and every index, as stored.
QStringList storedSchema(Database& db)
{
    QStringList out;
    // Ordering by type and then name makes the list independent of the order in which objects were
    // created; SQLite's own sqlite_ objects are left out.
    for (const QVariantMap& t : db.rows(QStringLiteral(
             "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"))) {
        const QString name = t.value(QStringLiteral("name")).toString();
        // Indexes and triggers are kept as their stored CREATE text, so any change to them also
        // shows in the comparison.
        if (t.value(QStringLiteral("type")).toString() != QStringLiteral("table")) {
            out << t.value(QStringLiteral("sql")).toString();
            continue;
        }
        QStringList columns;
        for (const QVariantMap& c : db.rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name)))
            columns << c.value(QStringLiteral("name")).toString() + u' ' + c.value(QStringLiteral("type")).toString();
        out << name + u':' + columns.join(u',');
    }
    return out;
}

} // namespace

void TestStore::upgradeFromVersion1KeepsData()
{
    test::TempShop shop(1);
    Database& db = shop.db();
    QCOMPARE(Schema::version(db), 1);
    // The missing 网站地址 column confirms that TempShop(1) really made the old layout.
    QVERIFY(!db.connection().record(QStringLiteral("系统设置")).contains(QStringLiteral("网站地址")));
    // 邮箱密码 is written in clear, as an older version kept it, so the upgrade has something to seal.
    db.exec(QStringLiteral("UPDATE 系统设置 SET 店铺名称='老店', 邮箱密码='旧密码pw'"));
    db.insert(QStringLiteral("商品信息"), {{"商品编号", "001"}, {"商品名称", "可乐"}});
    QTemporaryDir config;
    // The key file goes to a temporary config directory, so the user's own key is never touched.
    // It must be set before reopen(), because the upgrade seals with that key.
    qputenv("MERXA_CONFIG_DIR", config.path().toUtf8());
    shop.reopen();
    // The password an older version kept in clear is sealed by the upgrade.
    const QString stored = SettingsStore(db).value("邮箱密码");
    QVERIFY(SecretBox::isSealed(stored));
    QCOMPARE(SecretBox::open(stored), QStringLiteral("旧密码pw"));
    // The 0x0077 mask keeps only the group and other permission bits, and none of them may be set
    // on the key file.
    QCOMPARE(QFile::permissions(SecretBox::keyFilePath()) & 0x0077, QFileDevice::Permissions());
    qunsetenv("MERXA_CONFIG_DIR");
    QCOMPARE(Schema::version(db), Schema::CurrentVersion);
    QCOMPARE(SettingsStore(db).value("店铺名称"), QStringLiteral("老店"));
    QVERIFY(!SettingsStore(db).value("网站地址").isEmpty());
    // Columns added by later versions take their defaults in the upgraded settings row.
    QCOMPARE(SettingsStore(db).value("邮箱端口"), QStringLiteral("25"));
    QCOMPARE(SettingsStore(db).value("邮箱加密方式"), QStringLiteral("无"));
    QCOMPARE(SettingsStore(db).value("小票纸宽"), QStringLiteral("80"));
    QCOMPARE(SettingsStore(db).receiptPaperWidth(), 80);
    QCOMPARE(db.scalar(QStringLiteral("SELECT 商品名称 FROM 商品信息")).toString(), QStringLiteral("可乐"));
}

void TestStore::everyOlderVersionUpgradesToANewFile()
{
    if (test::onServer())
        QSKIP("the layout of the file: the server has its row number column too");
    test::TempShop fresh;
    // The fresh file's layout is the target. Finding 小票纸宽 INTEGER between other columns shows that
    // storedSchema records declared types.
    const QStringList expected = storedSchema(fresh.db());
    QVERIFY(expected.filter(QStringLiteral("系统设置:")).value(0).contains(QStringLiteral(",小票纸宽 INTEGER,")));
    const QVariantMap settings = SettingsStore(fresh.db()).load();
    // Versions 1 up to the one before the current are checked in turn. Each layout must differ
    // from the target before reopen() and equal it after, and the settings must equal a fresh
    // file's defaults.
    for (int v = 1; v < Schema::CurrentVersion; ++v) {
        test::TempShop old(v);
        QCOMPARE(Schema::version(old.db()), v);
        QVERIFY(storedSchema(old.db()) != expected);
        old.reopen();
        QCOMPARE(Schema::version(old.db()), Schema::CurrentVersion);
        QCOMPARE(storedSchema(old.db()), expected);
        QCOMPARE(SettingsStore(old.db()).load(), settings);
    }
}

void TestStore::failedUpgradeLeavesTheOlderFile()
{
    if (test::onServer())
        QSKIP("the layout of the file: the server has its row number column too");
    // The file is one version behind: version 9 rebuilt every table with
    // its declared columns, so a column made by hand in a file older than
    // that would not reach a later step.
    const int older = Schema::CurrentVersion - 1;
    test::TempShop shop(older);
    Database& db = shop.db();
    db.exec(QStringLiteral("UPDATE 系统设置 SET 店铺名称='老店'"));
    db.insert(QStringLiteral("商品信息"), {{"商品编号", "001"}, {"商品名称", "可乐"}});
    const QStringList before = storedSchema(db);
    // A column of the last step that adds one is already there (a file
    // changed by hand): the step makes its tables and the columns before
    // it, then fails, and all of it is rolled back. The column is one of a
    // table the older file has (a table added later has all of its columns
    // from its own step).
    const ColumnDef* last = nullptr;
    const TableDef* owner = nullptr;
    // Among tables that exist at the older version, this picks the column with the greatest since;
    // with >=, a later column of equal since wins the tie.
    for (const TableDef& t : Schema::tables())
        for (const ColumnDef& c : t.defs)
            if (t.since <= older)
                if (!last || c.since >= last->since)
                    last = &c, owner = &t;
    QVERIFY(last);
    // This guards the premise: the chosen column must come from a step the older file has not run
    // yet.
    QVERIFY(last->since > older);
    // Adding the column by hand makes that step's own creation of the column collide, so
    // Schema::upgrade throws.
    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN \"%2\" TEXT").arg(owner->name, last->name));
    const QStringList changed = storedSchema(db);
    QVERIFY_THROWS_EXCEPTION(DbError, Schema::upgrade(db));
    // A depth of zero shows the upgrade's transaction was rolled back and closed. The version,
    // layout and rows are then those of the hand-changed file.
    QCOMPARE(db.transactionDepth(), 0);
    QCOMPARE(Schema::version(db), older);
    QCOMPARE(storedSchema(db), changed);
    QVERIFY(changed != before);
    QCOMPARE(SettingsStore(db).value("店铺名称"), QStringLiteral("老店"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT 商品名称 FROM 商品信息")).toString(), QStringLiteral("可乐"));
    // Opening the file says it cannot be used and leaves it as it is.
    Database other;
    // A second connection to the same directory must report CannotOpen with a message and leave
    // the version and layout as they were.
    QCOMPARE(other.open(shop.dir()), Database::OpenStatus::CannotOpen);
    QVERIFY(other.openError().contains(QStringLiteral("无法使用数据库文件")));
    QCOMPARE(Schema::version(db), older);
    QCOMPARE(storedSchema(db), changed);
}

void TestStore::openRefusesForeignFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pos.mdb"));
    // Bytes of another format, written as pos.mdb in the directory given to open().
    const QByteArray junk = "Standard Jet DB\0\0\0not ours";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    Database db;
    // open() must refuse with NotMerxa and a message and must leave the file's bytes as written.
    QCOMPARE(db.open(dir.path()), Database::OpenStatus::NotMerxa);
    QVERIFY(db.openError().contains(QStringLiteral("不是 Merxa 的数据库")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), junk); // never overwritten

    // A real database of another program.
    QTemporaryDir other;
    {
        // Each Database is scoped, so its connection is closed before db opens the same directory.
        Database mine;
        QCOMPARE(mine.open(other.path()), Database::OpenStatus::Created);
        // Without merxa_schema, a file that Merxa itself created counts as another program's.
        mine.exec(QStringLiteral("DROP TABLE merxa_schema"));
    }
    QCOMPARE(db.open(other.path()), Database::OpenStatus::NotMerxa);
    // A newer program's database.
    QTemporaryDir newer;
    {
        Database mine;
        mine.open(newer.path());
        // A version above CurrentVersion must be refused as TooNew.
        mine.exec(QStringLiteral("UPDATE merxa_schema SET version=999"));
    }
    QCOMPARE(db.open(newer.path()), Database::OpenStatus::TooNew);
}

void TestStore::documentNumbers()
{
    test::TempShop shop;
    Database& db = shop.db();
    // A number is the prefix and eight digits, one more than the greatest stored number with that
    // prefix; an empty table starts at 00000001.
    QCOMPARE(nextDocumentNumber(db, "LSD"), QStringLiteral("LSD00000001"));
    auto addSale = [&](const QString& no, const QString& kind, const QString& held = "N") {
        db.insert(QStringLiteral("零售单"), {{"单号", no}, {"类别", kind}, {"挂单", held}});
    };
    addSale("LSD00000009", "零售", "Y"); // held documents count
    QCOMPARE(nextDocumentNumber(db, "LSD"), QStringLiteral("LSD00000010"));
    // LSTD numbers live in the same 零售单 table, yet they are counted apart from LSD.
    QCOMPARE(nextDocumentNumber(db, "LSTD"), QStringLiteral("LSTD00000001"));
    addSale("LSTD00000004", "零售退货");
    QCOMPARE(nextDocumentNumber(db, "LSTD"), QStringLiteral("LSTD00000005"));
    QCOMPARE(nextDocumentNumber(db, "LSD"), QStringLiteral("LSD00000010"));
    addSale("LSD99999999", "零售");
    // After LSD99999999 the digits grow to nine.
    QCOMPARE(nextDocumentNumber(db, "LSD"), QStringLiteral("LSD100000000"));
    addSale("LSD100000000", "零售"); // sorts below LSD99999999 as text
    // The greatest number is taken as text, so LSD100000000 sorts below LSD99999999 and the same
    // next number comes out again.
    QCOMPARE(nextDocumentNumber(db, "LSD"), QStringLiteral("LSD100000000"));
    QCOMPARE(nextDocumentNumber(db, "PDD"), QStringLiteral("PDD00000001"));
    // 盘点单 is numbered from its own table with the PDD prefix.
    db.insert(QStringLiteral("盘点单"), {{"单号", "PDD00000041"}});
    QCOMPARE(nextDocumentNumber(db, "PDD"), QStringLiteral("PDD00000042"));
    QCOMPARE(nextNumber("CGD", "  ", true, 8), QStringLiteral("CGD"));
}

void TestStore::masterCodes_data()
{
    // The next 用户 code is YH and four digits after the greatest stored code, compared as text.
    // YHabcd, with a non-digit tail, restarts at YH0001 even though YH0003 exists. YH10000 sorts
    // below YH9999, so YH10000 comes out again.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("next");
    QTest::newRow("first") << QStringList{} << "YH0001";
    QTest::newRow("after 0009") << QStringList{"YH0009"} << "YH0010";
    QTest::newRow("non-digit tail") << QStringList{"YH0003", "YHabcd"} << "YH0001";
    QTest::newRow("YH9999 forever") << QStringList{"YH9999", "YH10000"} << "YH10000";
    QTest::newRow("empty greatest") << QStringList{""} << "YH";
}

void TestStore::masterCodes()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, next);
    test::TempShop shop;
    for (const QString& code : stored)
        shop.db().insert(QStringLiteral("用户"), {{"编号", code}, {"名称", "u" + code}});
    QCOMPARE(nextMasterCode(shop.db(), "用户"), next);
}

void TestStore::transactionRollsBackUnlessCommitted()
{
    test::TempShop shop;
    Database& db = shop.db();
    try {
        // When exec throws on the missing table, commit() is never reached, and leaving the scope
        // undoes the insert.
        Transaction tx(db);
        db.insert(QStringLiteral("零售单"), {{"单号", "LSD00000001"}});
        db.exec(QStringLiteral("UPDATE no_such_table SET x=1"));
        tx.commit();
    } catch (const DbError& e) {
        QVERIFY(!e.message().isEmpty());
    }
    QCOMPARE(test::count(db, "零售单"), 0);
    QCOMPARE(db.transactionDepth(), 0);
    {
        Transaction outer(db);
        db.insert(QStringLiteral("零售单"), {{"单号", "LSD00000001"}});
        {
            // The inner Transaction nests in the outer one; its row is kept once both commit.
            Transaction inner(db);
            db.insert(QStringLiteral("零售单明细"), {{"单号", "LSD00000001"}});
            inner.commit();
        }
        outer.commit();
    }
    QCOMPARE(test::count(db, "零售单明细"), 1);
    // An inner failure spoils the outer transaction.
    {
        Transaction outer(db);
        db.insert(QStringLiteral("零售单"), {{"单号", "LSD00000002"}});
        { Transaction inner(db); }
        QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
    }
    QCOMPARE(test::count(db, "零售单"), 1);
}

// Version 8: a shop that had chosen its receipt printer keeps printing
// receipts; one without prints none; the walk-in customer is there once.
void TestStore::upgradeToVersion8KeepsReceiptsAndAddsTheWalkInCustomer()
{
    // The printer name set before the upgrade, whether a walk-in row already exists, and the 打印小票
    // value expected afterwards.
    struct Case {
        QString printer;
        bool walkInThere;
        QString printReceipt;
    };
    for (const Case& c : {Case{"EPSON-TM", false, "Y"}, Case{"无", true, "N"}, Case{"", false, "N"}}) {
        // TempShop(5) starts below version 8, so the version 8 step runs on reopen().
        test::TempShop shop(5);
        Database& db = shop.db();
        db.exec(QStringLiteral("UPDATE 系统设置 SET 小票打印机名称=?"), {c.printer});
        db.insert(QStringLiteral("客户"), {{"编号", "KH0001"}, {"名称", "东街小吃店"}});
        // The existing walk-in row has a trailing space; the trim() count below requires that it
        // be recognised and not added again.
        if (c.walkInThere)
            db.insert(QStringLiteral("客户"), {{"编号", "KH0002"}, {"名称", "零售客户 "}});
        // The program is told before an upgrade starts, and only then.
        int notices = 0;
        db.setUpgradeNotice([&notices] { ++notices; });
        shop.reopen();
        QCOMPARE(notices, 1);
        QCOMPARE(Schema::version(db), Schema::CurrentVersion);
        QCOMPARE(SettingsStore(db).value("打印小票"), c.printReceipt);
        QCOMPARE(SettingsStore(db).value("登录后打开"), QStringLiteral("商品信息"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 客户 WHERE trim(名称)='零售客户'")).toInt(), 1);
        // When the row was missing, the upgrade adds it under the next customer code after KH0001.
        if (!c.walkInThere)
            QCOMPARE(db.scalar(QStringLiteral("SELECT 编号 FROM 客户 WHERE 名称='零售客户'")).toString(),
                     QStringLiteral("KH0002"));
        // The file is now current, so a second reopen gives no notice.
        shop.reopen();
        QCOMPARE(notices, 1);
        // Cleared before notices goes out of scope, because the callback holds a reference to it.
        db.setUpgradeNotice({});
    }
}

// Version 9 rebuilds every table of an older file with its row number
// declared: the rows keep their numbers (gaps too), order and values, the
// indexes and the goods search's triggers are back, and a VACUUM changes
// no number.
void TestStore::rowNumbersSurviveTheRebuildAndVacuum()
{
    if (test::onServer())
        QSKIP("the file's rebuild: a server database has its row numbers from the start");
    // TempShop(8) makes a file from before the version 9 rebuild.
    test::TempShop shop(8);
    Database& db = shop.db();
    // The codes run from G6 down to G1 while the row numbers run from 1 to 6, so any reordering by
    // code during the rebuild would show.
    for (int i = 1; i <= 6; ++i)
        db.insert(QStringLiteral("商品信息"), {{QStringLiteral("商品编号"), QStringLiteral("G%1").arg(7 - i)},
                                              {QStringLiteral("商品名称"), QStringLiteral("货%1").arg(i)},
                                              {QStringLiteral("零售价"), QStringLiteral("%1.25").arg(i)}});
    for (const char* card : {"M3", "M1", "M2"})
        db.insert(QStringLiteral("会员"), {{QStringLiteral("会员卡号"), QString::fromUtf8(card)}, {QStringLiteral("积分"), 7}});
    // Removing G6 (row 1) and G3 (row 4) leaves goods at rows 2, 3, 5 and 6. Removing M1 leaves
    // members at rows 1 and 3.
    db.exec(QStringLiteral("DELETE FROM 商品信息 WHERE 商品编号 IN ('G6','G3')"));
    db.exec(QStringLiteral("DELETE FROM 会员 WHERE 会员卡号='M1'"));
    const auto snapshot = [&] {
        QList<QVariantMap> all =
            db.rows(QStringLiteral("SELECT rowid AS n, 商品编号, 商品名称, 零售价 FROM 商品信息 ORDER BY rowid"));
        all += db.rows(QStringLiteral("SELECT rowid AS n, 会员卡号, 积分 FROM 会员 ORDER BY rowid"));
        all += db.rows(QStringLiteral("SELECT rowid AS n, \"key\", text FROM 商品类别 ORDER BY rowid"));
        return all;
    };
    const QList<QVariantMap> before = snapshot();
    // The first goods row is number 2 and the third is 5, so the gaps are there before the
    // rebuild.
    QCOMPARE(before.first().value(QStringLiteral("n")).toLongLong(), 2);
    QCOMPARE(before.at(2).value(QStringLiteral("n")).toLongLong(), 5);

    shop.reopen();
    QCOMPARE(Schema::version(db), Schema::CurrentVersion);
    QCOMPARE(snapshot(), before);
    // After the rebuild, the row number is the declared first column.
    QCOMPARE(db.connection().record(QStringLiteral("会员")).fieldName(0), QString::fromLatin1(Schema::RowId));
    test::TempShop fresh;
    const QString objects = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type=? AND tbl_name=?");
    // The rebuilt 商品信息 must have as many indexes and triggers as a fresh file's.
    for (const char* type : {"index", "trigger"})
        QCOMPARE(db.scalar(objects, {QString::fromUtf8(type), QStringLiteral("商品信息")}).toInt(),
                 fresh.db().scalar(objects, {QString::fromUtf8(type), QStringLiteral("商品信息")}).toInt());
    // A second G1 must be rejected, so the unique index on 商品编号 is back.
    QVERIFY_THROWS_EXCEPTION(DbError, db.insert(QStringLiteral("商品信息"), {{QStringLiteral("商品编号"), QStringLiteral("G1")}}));

    db.exec(QStringLiteral("VACUUM"));
    QCOMPARE(snapshot(), before);
    // A new row is numbered after the last.
    db.insert(QStringLiteral("会员"), {{QStringLiteral("会员卡号"), QStringLiteral("M4")}});
    // M4 gets number 4, after the greatest number (3), not the gap at 2 left by M1.
    QCOMPARE(db.scalar(QStringLiteral("SELECT rowid FROM 会员 WHERE 会员卡号='M4'")).toLongLong(), 4);
}

QTEST_GUILESS_MAIN(TestStore)
// After commits the write-ahead log is copied into the file by a thread of
// its own, not by the connection that commits: all of it, rows intact.
void TestStore::theFilesLogIsCopiedInTheBackground()
{
    if (test::onServer())
        QSKIP("the file's write-ahead log");
    test::TempShop shop;
    Database& db = shop.db();
    // This baseline lets the wait below detect a new background checkpoint.
    const int before = db.backgroundCheckpoints();
    for (int i = 0; i < 5; ++i) {
        Transaction tx(db);
        db.insert(QStringLiteral("客户"), {{"编号", QStringLiteral("KH9%1").arg(i)}, {"名称", QStringLiteral("客户%1").arg(i)}});
        tx.commit();
    }
    // Waits up to ten seconds, processing events, for the counter to rise.
    QTRY_VERIFY_WITH_TIMEOUT(db.backgroundCheckpoints() > before, 10000);
    // wal_checkpoint returns three columns: busy, pages in the log, and pages checkpointed.
    QSqlQuery left = db.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    QVERIFY(left.next());
    QCOMPARE(left.value(0).toInt(), 0);                    // not busy
    QCOMPARE(left.value(2).toInt(), left.value(1).toInt()); // every logged page copied
    // Releases the statement before the connection is reopened.
    left.finish();
    shop.reopen();
    // All five committed rows, KH90 to KH94, are still there after reopening.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 客户 WHERE 编号 LIKE 'KH9%'")).toInt(), 5);
}

#include "tst_store.moc"
