// A shop moved from its file to the server: the demo shop's pos.mdb copied
// into an empty server database gives the same reports and statistics on
// both; a server that already holds a shop is refused, and the file is
// never written. Runs on the test server only.
#include "reports/Reports.h"
#include "reports/Statistics.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/ServerCopy.h"
#include "support/TestSupport.h"
#include "tools/DemoShop.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

using namespace merxa;
using namespace merxa::test;

class TestCopyToServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void demoShopGivesTheSameReportsOnBoth();
    void aServerHoldingAShopIsRefused();
    void lettersInANumberColumnArriveAsNoNumber();
};

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

demo::Options smallShop()
{
    demo::Options o;
    o.lastDay = QDate(2026, 3, 31);
    o.days = 21;
    o.retailPerDay = 6;
    o.goodsPerSection = 2;
    o.seed = 1613;
    o.admin = {u("店长"), u("admin-pw")};
    o.cashier = {u("小李"), u("1234")};
    return o;
}

QVector<ListRow> everyRow(const ListModel::Fetcher& fetch)
{
    QVector<ListRow> out;
    while (fetch(out, 500)) {
    }
    return out;
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

void TestCopyToServer::init()
{
    if (!onServer())
        QSKIP("copies to the test server: this test runs on the test server only");
}

void TestCopyToServer::demoShopGivesTheSameReportsOnBoth()
{
    TempShop file(Schema::CurrentVersion); // a file on either engine
    demo::makeShop(file.db(), smallShop());
    file.db().close();
    const QString mdb = file.dir() + u("/pos.mdb");
    const QByteArray before = fileHash(mdb);
    file.reopen();

    TempShop server;
    QVERIFY(server.db().isServer());
    const ServerCopy::Result r = ServerCopy::copy(file.dir(), server.db());
    QVERIFY2(r.ok, qPrintable(r.report.join(u'\n')));
    file.db().close();
    QCOMPARE(fileHash(mdb), before);
    file.reopen();

    for (const reports::ReportDef& def : reports::all()) {
        const QVector<ListRow> a = everyRow(reports::rows(file.db(), def));
        const QVector<ListRow> b = everyRow(reports::rows(server.db(), def));
        QVERIFY2(!a.isEmpty() || def.name.contains(u("报废")) || def.name.contains(u("退货")) || def.name.contains(u("盘点"))
                     || def.name.contains(u("配送")) || def.name.contains(u("批发")),
                 qPrintable(def.name));
        QCOMPARE(b, a);
    }
    const stats::Period month{QDate(2026, 3, 1), QDate(2026, 3, 31)};
    for (const stats::StatisticsDef& def : stats::statisticsPanels())
        for (const QString& g : stats::groupings())
            QCOMPARE(stats::totalsRows(def, stats::computeStatistics(server.db(), g, month)),
                     stats::totalsRows(def, stats::computeStatistics(file.db(), g, month)));

    // New rows are numbered after the copied ones.
    const qint64 last = server.db().scalar(u("SELECT MAX(rowid) FROM 零售单")).toLongLong();
    QCOMPARE(server.db().insertReturningId(u("零售单"), {{u("单号"), u("LSD99999999")}}), last + 1);
}

void TestCopyToServer::aServerHoldingAShopIsRefused()
{
    TempShop file(Schema::CurrentVersion);
    file.db().insert(u("商品信息"), {{u("商品编号"), u("001")}, {u("商品名称"), u("可乐")}});
    TempShop server;
    server.db().insert(u("商品信息"), {{u("商品编号"), u("002")}, {u("商品名称"), u("雪碧")}});
    const ServerCopy::Result r = ServerCopy::copy(file.dir(), server.db());
    QVERIFY(!r.ok);
    QVERIFY2(r.report.join(u'\n').contains(u("已有数据")), qPrintable(r.report.join(u'\n')));
    QCOMPARE(count(server.db(), u("商品信息")), 1);
}

void TestCopyToServer::lettersInANumberColumnArriveAsNoNumber()
{
    // An older file, as an older program left it: letters and an empty
    // text where numbers belong. The till read both as no number.
    TempShop file(8);
    file.db().insert(u("会员"), {{u("会员卡号"), u("C1")}, {u("折扣"), u("九折")}, {u("积分"), u("")}});
    file.db().insert(u("会员"), {{u("会员卡号"), u("C2")}, {u("折扣"), 0.9}, {u("积分"), 12}});
    TempShop server;
    const ServerCopy::Result r = ServerCopy::copy(file.dir(), server.db());
    QVERIFY2(r.ok, qPrintable(r.report.join(u'\n')));
    QVERIFY2(r.report.contains(u("会员：1 个数字栏里的文字不是数字，按空值复制")), qPrintable(r.report.join(u'\n')));
    const QVariantMap c1 = server.db().row(u("SELECT 折扣, 积分 FROM 会员 WHERE 会员卡号='C1'"));
    QVERIFY(c1.value(u("折扣")).isNull());
    QVERIFY(c1.value(u("积分")).isNull());
    QCOMPARE(server.db().scalar(u("SELECT 折扣 FROM 会员 WHERE 会员卡号='C2'")).toDouble(), 0.9);
}

QTEST_GUILESS_MAIN(TestCopyToServer)
#include "tst_copy_to_server.moc"
