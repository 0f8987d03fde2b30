// Four till processes post sales, returns and purchases of the same goods
// to one server at once; then no number is stored twice, every document is
// whole, 库存 is the opening stock plus the replay of every stored
// document, and every member's points are the opening points plus the
// replay of the member's sales. The same with one till killed (SIGKILL)
// while it posts. Runs on the test server only.
#include "TillCrowd.h"

#include "members/MemberPoints.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "support/KillLoop.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <vector>

using namespace merxa;
using namespace merxa::test;

class TestConcurrentTills : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void fourTillsLoseNothing();
    void aTillKilledWhilePostingLosesNothing();
    void tillsStartingTogetherMakeAndUpgradeTheTablesOnce();
};

namespace {

constexpr int kTills = 4;

// Sales per till: MERXA_CROWD_SALES, else a count that keeps the test to
// about a minute on a small machine (bench/tills runs the full size).
int salesPerTill()
{
    const int n = qEnvironmentVariableIntValue("MERXA_CROWD_SALES");
    return n > 0 ? n : 300;
}

const KillShop kOpening{kCrowdGoods, crowdGoodsCode, kCrowdStock, kCrowdCost};

std::unique_ptr<QProcess> startTill(const QString& dir, int count)
{
    auto p = std::make_unique<QProcess>();
    p->start(qEnvironmentVariable("MERXA_TILL_CROWD"), {dir, QString::number(count), QStringLiteral("0")});
    return p;
}

// The stock sign of a stored document of the retail and purchase tables.
int signOf(const QString& kind)
{
    if (kind == QStringLiteral("零售"))
        return -1;
    if (kind == QStringLiteral("零售退货") || kind == QStringLiteral("采购入库"))
        return 1;
    return 0;
}

// Whatever is wrong with the stored data; *documents is what is stored.
QStringList faults(Database& db, int* documents)
{
    QStringList out;
    QHash<QString, double> moved;
    QHash<QString, double> points;
    *documents = 0;
    for (const auto& [header, lines] : {std::pair{"零售单", "零售单明细"}, std::pair{"采购单", "采购单明细"}}) {
        const QString h = QString::fromUtf8(header), l = QString::fromUtf8(lines);
        if (const int twice = db.scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT 单号) FROM %1").arg(h)).toInt())
            out << QStringLiteral("%1: %2 numbers stored twice").arg(h).arg(twice);
        if (const int orphans = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 单号 NOT IN (SELECT 单号 FROM %2)")
                                              .arg(l, h))
                                    .toInt())
            out << QStringLiteral("%1: %2 lines without a header").arg(l).arg(orphans);
        // Each document's lines against its header.
        for (const QVariantMap& r :
             db.rows(QStringLiteral("SELECT h.单号 AS no, h.类别 AS kind, h.合计数量 AS total, h.日期 AS day, "
                                    "COUNT(l.单号) AS n, SUM(l.数量) AS q, SUM(l.金额) AS amount, "
                                    "MIN(l.日期) AS first_day, MAX(l.日期) AS last_day "
                                    "FROM %1 h LEFT JOIN %2 l ON l.单号=h.单号 "
                                    "GROUP BY h.单号, h.类别, h.合计数量, h.日期")
                         .arg(h, l))) {
            ++*documents;
            const QString no = r.value(QStringLiteral("no")).toString();
            if (r.value(QStringLiteral("n")).toInt() == 0
                || r.value(QStringLiteral("q")).toDouble() != r.value(QStringLiteral("total")).toDouble())
                out << QStringLiteral("%1: lines hold %2, the header %3")
                           .arg(no, r.value(QStringLiteral("q")).toString(), r.value(QStringLiteral("total")).toString());
            if (r.value(QStringLiteral("first_day")) != r.value(QStringLiteral("day"))
                || r.value(QStringLiteral("last_day")) != r.value(QStringLiteral("day")))
                out << QStringLiteral("%1: a line of another day").arg(no);
        }
        for (const QVariantMap& r :
             db.rows(QStringLiteral("SELECT h.类别 AS kind, l.商品编号 AS code, SUM(l.数量) AS q FROM %1 h "
                                    "JOIN %2 l ON l.单号=h.单号 GROUP BY h.类别, l.商品编号")
                         .arg(h, l)))
            moved[r.value(QStringLiteral("code")).toString()] +=
                signOf(r.value(QStringLiteral("kind")).toString()) * r.value(QStringLiteral("q")).toDouble();
    }
    // Points: every member sale earns its amount's points.
    for (const QVariantMap& r : db.rows(QStringLiteral(
             "SELECT h.单号 AS no, MAX(l.会员卡号) AS card, SUM(l.金额) AS amount FROM 零售单 h "
             "JOIN 零售单明细 l ON l.单号=h.单号 WHERE h.类别='零售' AND COALESCE(l.会员卡号,'')<>'' GROUP BY h.单号")))
        points[r.value(QStringLiteral("card")).toString()] +=
            MemberPoints::earned(db, r.value(QStringLiteral("amount")).toDouble());
    for (int m = 0; m < kCrowdMembers; ++m) {
        const QString card = crowdMemberCard(m);
        const double want = kCrowdPoints + points.value(card);
        if (memberPoints(db, card) != want)
            out << QStringLiteral("会员 %1: %2 points, replay %3").arg(card).arg(memberPoints(db, card)).arg(want);
    }
    out << stockFaults(db, kOpening, moved);
    return out;
}

int postedBy(QProcess& p)
{
    const QList<QByteArray> words = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (words.value(0) != "done")
        return -1;
    qInfo("till: %s sales, p50 %s ms, p99 %s ms, max %s ms", words.value(1).constData(), words.value(2).constData(),
          words.value(3).constData(), words.value(4).constData());
    return words.value(1).toInt();
}

} // namespace

void TestConcurrentTills::init()
{
    if (!onServer())
        QSKIP("the tills share a server: this test runs on the test server only");
    QVERIFY2(QFileInfo::exists(qEnvironmentVariable("MERXA_TILL_CROWD")), "till_crowd is not built");
}

void TestConcurrentTills::fourTillsLoseNothing()
{
    TempShop shop;
    openCrowdShop(shop.db());
    std::vector<std::unique_ptr<QProcess>> tills;
    for (int t = 0; t < kTills; ++t)
        tills.push_back(startTill(shop.dir(), salesPerTill()));
    int posted = 0;
    for (auto& p : tills) {
        QVERIFY(p->waitForFinished(600000));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        posted += postedBy(*p);
    }
    shop.reopen();
    int documents = 0;
    const QStringList found = faults(shop.db(), &documents);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    QCOMPARE(documents, kTills * salesPerTill());
    QCOMPARE(posted, kTills * salesPerTill());
}

void TestConcurrentTills::aTillKilledWhilePostingLosesNothing()
{
    TempShop shop;
    openCrowdShop(shop.db());
    std::vector<std::unique_ptr<QProcess>> tills;
    for (int t = 0; t < kTills; ++t)
        tills.push_back(startTill(shop.dir(), salesPerTill()));
    // The first till is killed at a random moment once it posts.
    QProcess& victim = *tills.front();
    QVERIFY(victim.waitForReadyRead(60000));
    QTest::qWait(200 + QRandomGenerator::global()->bounded(1500));
    QVERIFY2(victim.state() == QProcess::Running, "the till finished before it could be killed");
    victim.kill();
    victim.waitForFinished(30000);
    int posted = 0;
    for (size_t t = 1; t < tills.size(); ++t) {
        QProcess& p = *tills[t];
        QVERIFY(p.waitForFinished(600000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        posted += postedBy(p);
    }
    shop.reopen();
    int documents = 0;
    const QStringList found = faults(shop.db(), &documents);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    // The killed till's last sale is stored whole or not at all.
    QVERIFY(documents >= posted);
    QVERIFY(documents < kTills * salesPerTill());
}

QTEST_GUILESS_MAIN(TestConcurrentTills)
// Four tills started at once on an empty server database, and on one of
// an older version: one makes or upgrades the tables, the others wait and
// open what it made.
void TestConcurrentTills::tillsStartingTogetherMakeAndUpgradeTheTablesOnce()
{
    for (const int version : {0, 9}) {
        QTemporaryDir dir;
        const QString name = makeServerDatabase(dir.path());
        if (version > 0) {
            Database db;
            QCOMPARE(db.open(dir.path()), Database::OpenStatus::Created);
            db.exec(QStringLiteral("DROP SCHEMA public CASCADE"));
            db.exec(QStringLiteral("CREATE SCHEMA public"));
            Schema::createAt(db, version);
            db.close();
        }
        std::vector<std::unique_ptr<QProcess>> tills;
        for (int t = 0; t < kTills; ++t)
            tills.push_back(startTill(dir.path(), 0));
        for (auto& p : tills) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        {
            Database db;
            QCOMPARE(db.open(dir.path()), Database::OpenStatus::Opened);
            QCOMPARE(Schema::version(db), Schema::CurrentVersion);
        }
        dropServerDatabase(name);
    }
}

#include "tst_concurrent_tills.moc"
