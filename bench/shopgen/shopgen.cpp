// Fills a data folder with the synthetic shop:
//   shopgen --data-dir DIR [--goods N] [--seed S]
#include "ShopGenerator.h"

#include "store/Database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    // --data-dir has no default; its absence is checked at 423.
    QCommandLineOption dir(QStringLiteral("data-dir"), QStringLiteral("data folder"), QStringLiteral("DIR"));
    // The defaults match ShopSize's goods count and seed.
    QCommandLineOption goods(QStringLiteral("goods"), QStringLiteral("number of goods"), QStringLiteral("N"),
                             QStringLiteral("300000"));
    QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("S"),
                            QStringLiteral("20240601"));
    p.addOptions({dir, goods, seed});
    p.process(app);
    if (!p.isSet(dir)) {
        std::fprintf(stderr, "usage: shopgen --data-dir DIR [--goods N] [--seed S]\n");
        // Exit code 2 means a usage error; 1 means opening or generating failed.
        return 2;
    }
    merxa::Database db;
    const auto st = db.open(p.value(dir));
    if (st != merxa::Database::OpenStatus::Opened && st != merxa::Database::OpenStatus::Created) {
        std::fprintf(stderr, "%s\n", qPrintable(db.openError()));
        return 1;
    }
    merxa::ShopSize size;
    // A value that is not a number becomes 0.
    size.goods = p.value(goods).toInt();
    size.seed = p.value(seed).toUInt();
    QElapsedTimer t;
    t.start();
    try {
        // Always regenerates, even when the folder already holds a shop, unlike ensureShop.
        const merxa::ShopSummary s = merxa::generateShop(db, size);
        std::printf("%d goods, %d categories (depth %d) in %.1f s: %s\n", s.goods, s.categories, s.depth,
                    t.elapsed() / 1000.0, qPrintable(db.filePath()));
    } catch (const merxa::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
