// Tills posting 20-line sales at once: one till on its own pos.mdb, then 1
// and 4 tills on one server (the till_crowd helper, one process per till),
// their lines drawn from a shelf of kShelf goods; last, 4 tills all selling
// the crowd test's 30 goods, so that every sale waits for the others' locks.
// Prints sales per second and the posting time's p50 / p99 of each run,
// each with the load average and the machine's floors (Machine.h).
//   bench_tills [SALES_PER_TILL]   (default 2500)
// The server: MERXA_TEST_PG_HOST/PORT/USER (as scripts/test.sh sets them).
#include "Machine.h"
#include "TillCrowd.h"

#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

using namespace merxa;
using namespace merxa::test;

namespace {

constexpr int kLines = 20;
constexpr int kShelf = 2000;

void openShop(const QString& dir, int goods)
{
    Database db;
    const auto st = db.open(dir);
    if (st != Database::OpenStatus::Created && st != Database::OpenStatus::Opened)
        qFatal("%s", qPrintable(db.openError()));
    openCrowdShop(db, goods);
}

void run(bench::Machine& machine, const char* label, const QString& dir, int tills, int sales, int goods)
{
    std::vector<std::unique_ptr<QProcess>> ps;
    QElapsedTimer wall;
    wall.start();
    for (int t = 0; t < tills; ++t) {
        ps.push_back(std::make_unique<QProcess>());
        ps.back()->start(QStringLiteral(MERXA_TILL_CROWD), {dir, QString::number(sales), QString::number(kLines), QString::number(goods)});
    }
    double p50 = 0, p99 = 0;
    for (auto& p : ps) {
        p->waitForFinished(-1);
        const QList<QByteArray> w = p->readAllStandardOutput().trimmed().split('\n').last().split(' ');
        if (p->exitCode() != 0 || w.value(0) != "done")
            qFatal("till failed: %s", p->readAllStandardError().constData());
        p50 = std::max(p50, w.value(2).toDouble());
        p99 = std::max(p99, w.value(3).toDouble());
    }
    const double seconds = wall.nsecsElapsed() / 1e9;
    machine.figure(p99, "%s: %d × %d sales of %d lines: %.1f sales/s, p50 %.2f ms, p99 %.2f ms (worst till)", label,
                   tills, sales, kLines, tills * sales / seconds, p50, p99);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int sales = argc > 1 ? QByteArray(argv[1]).toInt() : 2500;
    QTemporaryDir file;
    openShop(file.path(), kShelf);
    bench::Machine machine(QDir(file.path()).filePath(QStringLiteral("pos.mdb")));
    run(machine, "one till on pos.mdb", file.path(), 1, sales, kShelf);
    if (qEnvironmentVariable("MERXA_TEST_PG_HOST").isEmpty()) {
        std::printf("no server (MERXA_TEST_PG_HOST): the server runs are skipped\n");
        return 0;
    }
    struct Run {
        const char* label;
        int tills, goods;
    };
    for (const Run& r : {Run{"one till on the server", 1, kShelf}, Run{"four tills on the server", 4, kShelf},
                         Run{"four tills, the same 30 goods", 4, kCrowdGoods}}) {
        QTemporaryDir dir;
        const QString name = makeServerDatabase(dir.path());
        openShop(dir.path(), r.goods);
        run(machine, r.label, dir.path(), r.tills, sales, r.goods);
        dropServerDatabase(name);
    }
    return 0;
}
