// MERXA_SQLITE_ONLY: copies of the file; the server's backup and restore are
// tested in tests/server/tst_server_store.cpp.
#include "store/Maintenance.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace merxa;

class TestMaintenance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initialiseEmptiesBusinessTablesOnly();
    void backupTwiceKeepsOneLaterCopy();
    void backupRefusesEmptyFolder();
    void backupThatCannotWriteSaysWhy();
    void restoreReplacesDataAndKeepsOld();
    void restoreRefusesForeignFiles();
    void restoreWhileAListIsReading();
};

// Puts one row into each of several business and reference tables and sets a shop name, so the
// later checks can tell cleared tables from kept ones.
static void fill(Database& db)
{
    db.insert("用户", {{"编号", "YH0001"}, {"名称", "老板"}});
    db.insert("商品信息", {{"商品编号", "001"}, {"商品名称", "可乐"}});
    db.insert("库存", {{"商品编号", "001"}, {"库存量", 5}});
    db.insert("零售单", {{"单号", "LSD00000001"}, {"类别", "零售"}});
    db.insert("商品品牌", {{"编号", "PP0001"}, {"名称", "可口"}});
    db.insert("会员类别", {{"编号", "HYLB0001"}, {"名称", "金卡"}});
    db.insert("供应商", {{"编号", "GYS0001"}, {"名称", "批发站"}});
    db.exec("UPDATE 系统设置 SET 店铺名称='小店'");
}

// initialise empties each listed table except 系统设置. 用户, 商品类别, 商品品牌 and 会员类别 are each expected to
// keep one row. The settings row returns to its defaults, with an empty shop name and a send time
// of 20:00.
void TestMaintenance::initialiseEmptiesBusinessTablesOnly()
{
    test::TempShop shop;
    Database& db = shop.db();
    fill(db);
    Maintenance(db).initialise();
    for (const QString& t : Maintenance::initialisedTables())
        if (t != "系统设置")
            QVERIFY2(test::count(db, t) == 0, qPrintable(t));
    for (const char* kept : {"用户", "商品类别", "商品品牌", "会员类别"})
        QCOMPARE(test::count(db, QString::fromUtf8(kept)), 1);
    // The settings row comes back with its defaults.
    QCOMPARE(test::count(db, "系统设置"), 1);
    QCOMPARE(SettingsStore(db).value("店铺名称"), QString());
    QCOMPARE(SettingsStore(db).value("发送时间"), QStringLiteral("20:00"));
}

// The backup file is named pos plus the day in yyyy-MM-dd form with the .mdb suffix. A second
// backup on the same day replaces the first, so the folder holds one file, and that file has the
// later shop name.
void TestMaintenance::backupTwiceKeepsOneLaterCopy()
{
    test::TempShop shop;
    Database& db = shop.db();
    fill(db);
    const QString folder = shop.dir() + "/备份/新/"; // created when missing, trailing separator
    const QDate day(2026, 12, 13);
    QString target, error;
    QVERIFY2(Maintenance(db).backup(folder, day, &target, &error), qPrintable(error));
    QCOMPARE(QFileInfo(target).fileName(), QStringLiteral("pos2026-12-13.mdb"));
    db.exec("UPDATE 系统设置 SET 店铺名称='改名后'");
    QVERIFY(Maintenance(db).backup(folder, day, &target, &error));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"pos2026-12-13.mdb"});

    Database copy;
    // Opening an empty folder reports Created, which shows that open takes a folder rather than a
    // file.
    QCOMPARE(copy.open(QFileInfo(target).path() + "/x"), Database::OpenStatus::Created); // sanity: other folder
    copy.close();
    QVERIFY(Maintenance::isMerxaDatabase(target));
    QTemporaryDir check;
    // The copy is named pos.mdb in a fresh folder so that open on that folder finds it.
    QVERIFY(QFile::copy(target, check.filePath("pos.mdb")));
    QCOMPARE(copy.open(check.path()), Database::OpenStatus::Opened);
    QCOMPARE(SettingsStore(copy).value("店铺名称"), QStringLiteral("改名后"));
    QCOMPARE(test::count(copy, "零售单"), 1);
}

void TestMaintenance::backupRefusesEmptyFolder()
{
    test::TempShop shop;
    QString target, error;
    // A folder made only of spaces is refused, and the error names 备份地址.
    QVERIFY(!Maintenance(shop.db()).backup("  ", QDate::currentDate(), &target, &error));
    QVERIFY(error.contains("备份地址"));
}

void TestMaintenance::backupThatCannotWriteSaysWhy()
{
    test::TempShop shop;
    const QString folder = shop.dir() + "/bak";
    const QDate day(2026, 5, 6);
    QString target, error;
    QVERIFY(Maintenance(shop.db()).backup(folder, day, &target, &error));
    // Something in the way of the new copy: the reason is said in Chinese
    // and the day's earlier backup stays.
    QVERIFY(QDir().mkpath(target + ".part/x"));
    QVERIFY(!Maintenance(shop.db()).backup(folder, day, &target, &error));
    QVERIFY2(error.startsWith("数据备份失败：无法建立或打开文件"), qPrintable(error));
    QVERIFY2(!error.contains(QRegularExpression("[A-Za-z]")), qPrintable(error));
    QVERIFY(Maintenance::isMerxaDatabase(target));
}

// A restore also brings back users. The data it replaces is kept as a file in the live database's
// folder, and that file still opens with the user added after the backup.
void TestMaintenance::restoreReplacesDataAndKeepsOld()
{
    test::TempShop shop;
    Database& db = shop.db();
    fill(db);
    QString target, error, kept;
    QVERIFY(Maintenance(db).backup(shop.dir() + "/bak", QDate(2026, 1, 1), &target, &error));
    // Changes after the backup, including users and rights.
    db.exec("DELETE FROM 用户");
    db.insert("用户", {{"编号", "YH0002"}, {"名称", "新人"}});
    db.exec("DELETE FROM 零售单");
    QVERIFY2(Maintenance(db).restore(target, &kept, &error), qPrintable(error));
    QCOMPARE(db.scalar("SELECT 名称 FROM 用户").toString(), QStringLiteral("老板"));
    QCOMPARE(test::count(db, "零售单"), 1);
    // The replaced data is kept beside pos.mdb.
    QVERIFY(QFileInfo(kept).isFile());
    QCOMPARE(QFileInfo(kept).path(), QFileInfo(db.filePath()).path());
    QTemporaryDir check;
    QVERIFY(QFile::copy(kept, check.filePath("pos.mdb")));
    Database old;
    QCOMPARE(old.open(check.path()), Database::OpenStatus::Opened);
    QCOMPARE(old.scalar("SELECT 名称 FROM 用户").toString(), QStringLiteral("新人"));
    // Still usable after the restore.
    db.insert("零售单", {{"单号", "LSD00000002"}, {"类别", "零售"}});
    // After the restore, an insert survives a reopen, so the restored file is the one in use.
    shop.reopen();
    QCOMPARE(test::count(db, "零售单"), 2);
}

void TestMaintenance::restoreRefusesForeignFiles()
{
    test::TempShop shop;
    Database& db = shop.db();
    fill(db);
    const QString junk = shop.dir() + "/junk.mdb";
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is not a database at all");
    f.close();
    QString error, kept;
    // The live database itself is refused at once, without waiting for it.
    int waits = 0;
    // The second constructor argument is asked whether to keep waiting and is given a counter.
    // Restoring the live file is refused before that callback is ever called.
    QVERIFY(!Maintenance(db, [&waits](int) { return ++waits, false; }).restore(db.filePath(), &kept, &error));
    QVERIFY2(error.contains("就是正在使用的数据库") && error.contains("原有数据没有改动"), qPrintable(error));
    QCOMPARE(waits, 0);
    // A file that is not a database and a file that does not exist are both refused, and the
    // existing data is left unchanged.
    for (const QString& source : {junk, shop.dir() + "/missing.mdb"}) {
        QVERIFY(!Maintenance(db).restore(source, &kept, &error));
        QVERIFY(error.contains("原有数据没有改动"));
    }
    QCOMPARE(test::count(db, "零售单"), 1);
    QCOMPARE(db.scalar("SELECT 名称 FROM 用户").toString(), QStringLiteral("老板"));
}

// Fifty extra receipts make the open query stop partway through reading. While it is still open, a
// restore may either succeed or be refused, but it must never leave the data half replaced.
void TestMaintenance::restoreWhileAListIsReading()
{
    test::TempShop shop;
    Database& db = shop.db();
    fill(db);
    for (int i = 0; i < 50; ++i)
        db.insert("零售单", {{"单号", QString("LSD%1").arg(i + 2, 8, 10, QChar('0'))}, {"类别", "零售"}});
    QString target, error, kept;
    QVERIFY(Maintenance(db).backup(shop.dir() + "/bak", QDate(2026, 1, 1), &target, &error));
    db.exec("DELETE FROM 用户");
    {
        QSqlQuery open = db.exec("SELECT * FROM 零售单");
        QVERIFY(open.next()); // a list still holds a half-read query
        const bool ok = Maintenance(db, [](int) { return false; }).restore(target, &kept, &error);
        if (ok)
            QCOMPARE(test::count(db, "用户"), 1);
        else {
            QVERIFY(error.contains("原有数据没有改动"));
            QCOMPARE(test::count(db, "用户"), 0); // refused cleanly, nothing half-done
        }
    }
    db.exec("DELETE FROM 用户");

    // Another program writing to the file keeps it busy: the copy asks the
    // wait (here it answers at once, without sleeping) and gives up cleanly.
    Database other;
    QCOMPARE(other.open(shop.dir()), Database::OpenStatus::Opened);
    other.begin();
    other.exec("UPDATE 系统设置 SET 店铺名称='别处'");
    QList<int> waits;
    QVERIFY(!Maintenance(db, [&waits](int n) {
                 waits << n;
                 return n < 2;
             }).restore(target, &kept, &error));
    QCOMPARE(waits, (QList<int>{0, 1, 2}));
    QVERIFY2(error.contains("数据库正在使用中") && error.contains("原有数据没有改动"), qPrintable(error));
    // The transaction is rolled back before the count, and the user table is still empty because
    // the refused restore changed nothing.
    other.rollback();
    QCOMPARE(test::count(db, "用户"), 0);
}

QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
