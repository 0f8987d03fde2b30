#pragma once
// A helper process that writes to the shop is killed (SIGKILL) at random
// moments, again and again; after every kill the caller's check reads the
// shop as the next start of the program would find it. The helper prints
// "ready" once its database is open and keeps writing until it is killed.
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QtTest>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <functional>

namespace merxa::test {

struct KillOutcome {
    int kills = 0;
    int documents = 0; // stored after the last kill
    int grew = 0;      // kills after which more documents were stored than before
    QString failure;   // empty when every check passed
};

// Kills `program args` up to maxKills times, stopping early after maxMs.
// check() returns whatever is wrong with the stored data (empty when all is
// well) and the number of documents stored; it reopens the shop itself.
inline KillOutcome killAtRandomMoments(const QString& program, const QStringList& args, int maxKills, qint64 maxMs,
                                       const std::function<QStringList(int* documents)>& check)
{
    KillOutcome out;
    QRandomGenerator rng(QRandomGenerator::global()->generate());
    QElapsedTimer clock;
    clock.start();
    int previous = 0;
    while (out.kills < maxKills && clock.elapsed() < maxMs) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForStarted(30000)) {
            out.failure = p.errorString();
            return out;
        }
        while (!p.canReadLine() && p.state() == QProcess::Running)
            p.waitForReadyRead(30000);
        const QByteArray first = p.readLine().trimmed();
        if (first != "ready") {
            out.failure = QStringLiteral("the helper did not start: %1 %2")
                              .arg(QString::fromUtf8(first), QString::fromLocal8Bit(p.readAllStandardError()));
            return out;
        }
        // A random moment after opening: before, between or inside writes.
        QThread::msleep(rng.bounded(250));
        if (p.state() != QProcess::Running) {
            out.failure = QStringLiteral("the helper stopped on its own: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return out;
        }
        p.kill();
        p.waitForFinished(30000);
        ++out.kills;

        const QStringList found = check(&out.documents);
        if (!found.isEmpty()) {
            out.failure = QStringLiteral("after kill %1:\n").arg(out.kills) + found.join(u'\n');
            return out;
        }
        out.grew += out.documents > previous;
        previous = out.documents;
    }
    return out;
}

// The opening shop of a kill test: goods that each hold `stock` at `cost`.
// Every line the helper writes is priced at that cost, so 金额 stays
// 库存量 × cost whichever way the goods move.
struct KillShop {
    int goods;
    QString (*code)(int);
    double stock, cost;
};

// 库存 against the opening stock plus the quantities the stored documents
// moved; empty when they agree.
inline QStringList stockFaults(Database& db, const KillShop& shop, const QHash<QString, double>& moved)
{
    QStringList out;
    if (const int stray = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 库存")).toInt() - shop.goods)
        out << QStringLiteral("%1 库存 rows too many").arg(stray);
    for (int g = 0; g < shop.goods; ++g) {
        const QString code = shop.code(g);
        const StockRow s = stock(db, code);
        const double quantity = shop.stock + moved.value(code);
        if (!s.exists || s.quantity != quantity || s.value != quantity * shop.cost || s.cost != shop.cost)
            out << QStringLiteral("库存 %1: %2 / %3 / %4, replay %5 / %6 / %7")
                       .arg(code)
                       .arg(s.quantity)
                       .arg(s.value)
                       .arg(s.cost)
                       .arg(quantity)
                       .arg(quantity * shop.cost)
                       .arg(shop.cost);
    }
    return out;
}

// The whole test: the helper named by the environment variable helperEnv
// writes to a fresh shop and is killed up to 40 times (at most two minutes
// on a slow machine); after every kill faults() must find nothing.
inline void killAndCheck(const char* helperEnv, const KillShop& opening,
                         const std::function<QStringList(Database& db, int* documents)>& faults)
{
    const QString helper = qEnvironmentVariable(helperEnv);
    QVERIFY2(QFileInfo::exists(helper), "the writing helper is not built");
    TempShop shop;
    for (int g = 0; g < opening.goods; ++g) {
        addGoods(shop.db(), opening.code(g), 12.5);
        setStock(shop.db(), opening.code(g), opening.stock, opening.stock * opening.cost, opening.cost);
    }
    const KillOutcome out = killAtRandomMoments(helper, {shop.dir()}, 40, 120000, [&](int* documents) {
        shop.reopen();
        return faults(shop.db(), documents);
    });
    QVERIFY2(out.failure.isEmpty(), qPrintable(out.failure));
    qInfo("%d kills, %d documents stored", out.kills, out.documents);
    QVERIFY(out.kills >= 5);
    QVERIFY2(out.grew >= out.kills / 3, "the helper hardly wrote anything between the kills");
}

} // namespace merxa::test
