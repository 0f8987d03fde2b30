// The server as the shop's database: a server that cannot be reached says
// why in Chinese (refused, wrong password, no such database) and opens
// nothing; the row numbers and the unique document numbers; backup with
// pg_dump and restore with pg_restore. Runs on the test server only.
#include "store/Database.h"
#include "store/Maintenance.h"
#include "store/Schema.h"
#include "store/ServerSettings.h"
#include "store/SettingsStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace merxa;
using namespace merxa::test;

// Each slot needs a live server: init runs before every slot and skips it when onServer() is
// false, so no test body checks for the server itself.
class TestServerStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void unreachableServerSaysWhy_data();
    void unreachableServerSaysWhy();
    void serverSettingsSealThePassword();
    void rowNumbersAndUniqueDocumentNumbers();
    void backupAndRestoreWithTheServersTools();
};

namespace {

// Reads a UTF-8 literal into a QString, so the Chinese table names, column names and expected
// messages can be passed and compared.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Takes host, port and user from the MERXA_TEST_PG_* environment and names the postgres database,
// which a PostgreSQL server normally holds; no password is set here, so each case below spoils
// only the one field it tests.
ServerSettings testServer()
{
    ServerSettings s;
    s.host = qEnvironmentVariable("MERXA_TEST_PG_HOST");
    s.port = qEnvironmentVariableIntValue("MERXA_TEST_PG_PORT");
    s.user = qEnvironmentVariable("MERXA_TEST_PG_USER");
    s.database = u("postgres");
    return s;
}

} // namespace

void TestServerStore::init()
{
    if (!onServer())
        QSKIP("needs the test server: this test runs on the test server only");
}

// Each row names the one setting to spoil and the Chinese phrase that the open error must contain
// for that cause.
void TestServerStore::unreachableServerSaysWhy_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused") << u("port") << u("服务器拒绝连接");
    QTest::newRow("no database") << u("database") << u("服务器上没有这个数据库");
    QTest::newRow("wrong password") << u("password") << u("用户名或密码错误");
}

void TestServerStore::unreachableServerSaysWhy()
{
    QFETCH(QString, what);
    QFETCH(QString, reason);
    ServerSettings s = testServer();
    if (what == u("port")) {
        s.port = 1; // nothing listens there
    } else if (what == u("database")) {
        s.database = u("merxa_no_such_database");
    } else {
        // merxa_pw signs in with a password (scripts/test.sh)
        TempShop shop;
        // The role is created through an open test shop's connection, and only if it is missing,
        // so a rerun does not fail on CREATE ROLE; the wrong password then meets a real user with
        // a password and is refused for the password alone.
        shop.db().exec(u("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname='merxa_pw') THEN "
                         "CREATE ROLE merxa_pw LOGIN PASSWORD 'right-pw'; END IF; END$$"));
        s.user = u("merxa_pw");
        s.password = u("wrong-pw");
    }
    QTemporaryDir dir;
    Database db;
    // CannotOpen alone is not enough: the error text must name this case's cause, and the handle
    // must stay closed.
    QCOMPARE(db.openServer(s, dir.path()), Database::OpenStatus::CannotOpen);
    QVERIFY2(db.openError().contains(reason), qPrintable(db.openError()));
    QVERIFY(!db.isOpen());
}

// MERXA_CONFIG_DIR points at a second temporary directory, so the user's own config is left alone;
// server.ini must not hold the bytes "pw", which the password contains, yet read() must give the
// password back and describe() must match.
void TestServerStore::serverSettingsSealThePassword()
{
    QTemporaryDir dir, config;
    qputenv("MERXA_CONFIG_DIR", config.path().toUtf8());
    ServerSettings s = testServer();
    s.password = u("秘密pw");
    QVERIFY(s.write(dir.path()));
    QFile ini(QDir(dir.path()).filePath(u("server.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(!ini.readAll().contains("pw"));
    const std::optional<ServerSettings> back = ServerSettings::read(dir.path());
    qunsetenv("MERXA_CONFIG_DIR");
    QVERIFY(back.has_value());
    QCOMPARE(back->password, u("秘密pw"));
    QCOMPARE(back->describe(), s.describe());
    // Reading from the config directory instead of the shop directory must give no settings.
    QVERIFY(!ServerSettings::read(config.path()).has_value());
}

// Consecutive inserts get consecutive ids; a second row with the same 单号 and the same 类别 throws a
// DbError that isConflict() marks, while the same 单号 with another 类别 is accepted, so uniqueness
// covers the pair.
void TestServerStore::rowNumbersAndUniqueDocumentNumbers()
{
    TempShop shop;
    Database& db = shop.db();
    QVERIFY(db.isServer());
    QCOMPARE(Schema::version(db), Schema::CurrentVersion);
    const qint64 first = db.insertReturningId(u("会员"), {{u("会员卡号"), u("A1")}});
    const qint64 second = db.insertReturningId(u("会员"), {{u("会员卡号"), u("A2")}});
    QCOMPARE(second, first + 1);
    db.insert(u("零售单"), {{u("单号"), u("LSD00000001")}, {u("类别"), u("零售")}});
    try {
        db.insert(u("零售单"), {{u("单号"), u("LSD00000001")}, {u("类别"), u("零售")}});
        QFAIL("a number was stored twice");
    } catch (const DbError& e) {
        QVERIFY(e.isConflict()); // a till saving it again takes the next number
    }
    // The same number of another kind of the same table is another document.
    db.insert(u("零售单"), {{u("单号"), u("LSD00000001")}, {u("类别"), u("零售退货")}});
}

// The backup is named after the date passed in, here pos2026-03-04.dump, and no target.part file
// may remain beside it.
void TestServerStore::backupAndRestoreWithTheServersTools()
{
    TempShop shop;
    Database& db = shop.db();
    SettingsStore(db).update({{u("店铺名称"), u("老店")}, {u("数据库备份地址"), u("备份")}});
    db.insert(u("商品信息"), {{u("商品编号"), u("001")}, {u("商品名称"), u("可乐")}});
    QString target, error;
    QVERIFY2(Maintenance(db).backup(u("备份"), QDate(2026, 3, 4), &target, &error), qPrintable(error));
    QCOMPARE(QFileInfo(target).fileName(), u("pos2026-03-04.dump"));
    QVERIFY(!QFile::exists(target + u(".part")));

    // Changes made after the backup, which the restore must undo while the handle stays open.
    db.exec(u("DELETE FROM 商品信息"));
    SettingsStore(db).update({{u("店铺名称"), u("新店")}});
    QString kept;
    QVERIFY2(Maintenance(db).restore(target, &kept, &error), qPrintable(error));
    QVERIFY(db.isOpen());
    QCOMPARE(SettingsStore(db).value("店铺名称"), u("老店"));
    QCOMPARE(db.scalar(u("SELECT 商品名称 FROM 商品信息")).toString(), u("可乐"));
    QVERIFY(kept.endsWith(u(".dump")) && QFile::exists(kept));

    // A file that is no server backup changes nothing.
    QFile junk(QDir(shop.dir()).filePath(u("junk.dump")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a dump");
    junk.close();
    // A file that is not a dump must fail, say in its error that the existing data was not
    // touched, and leave the goods row in place.
    QVERIFY(!Maintenance(db).restore(junk.fileName(), &kept, &error));
    QVERIFY2(error.contains(u("原有数据没有改动")), qPrintable(error));
    QCOMPARE(db.scalar(u("SELECT 商品名称 FROM 商品信息")).toString(), u("可乐"));
}

QTEST_GUILESS_MAIN(TestServerStore)
#include "tst_server_store.moc"
