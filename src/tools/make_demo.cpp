// Fills a new data folder with the demo shop:
//   merxa-demo --data-dir DIR --admin NAME --admin-password PW
//              --cashier NAME --cashier-password PW [--days N] [--seed S]
// The passwords come from the caller (scripts/run.sh --demo passes the demo
// logins written in the README); the program has none built in.
#include "core/Clock.h"
#include "devices/CustomerDisplay.h"
#include "store/Database.h"
#include "tools/DemoShop.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    // def is the option's default value, so only --days and --seed may be left out.
    auto option = [](const char* name, const char* help, const char* value, const QString& def = {}) {
        return QCommandLineOption(QString::fromUtf8(name), QString::fromUtf8(help), QString::fromUtf8(value), def);
    };
    const QCommandLineOption dir = option("data-dir", "data folder to create", "DIR");
    const QCommandLineOption admin = option("admin", "administrator's login name", "NAME");
    const QCommandLineOption adminPw = option("admin-password", "administrator's password", "PW");
    const QCommandLineOption cashier = option("cashier", "cashier's login name", "NAME");
    const QCommandLineOption cashierPw = option("cashier-password", "cashier's password", "PW");
    const QCommandLineOption days = option("days", "days of trading", "N", QStringLiteral("61"));
    const QCommandLineOption seed = option("seed", "random seed", "S", QStringLiteral("20261213"));
    p.addOptions({dir, admin, adminPw, cashier, cashierPw, days, seed});
    p.process(app);
    // Each of the five required options must be non-empty. The first one missing ends the program
    // with exit code 2, before any folder or file is created.
    for (const QCommandLineOption* o : {&dir, &admin, &adminPw, &cashier, &cashierPw})
        if (p.value(*o).isEmpty()) {
            std::fprintf(stderr, "merxa-demo: --%s is required\n", qPrintable(o->names().first()));
            return 2;
        }

    const QString folder = p.value(dir);
    // A folder that already holds the database file is refused before opening, so an existing shop
    // is never opened or changed here.
    if (QFile::exists(QDir(folder).filePath(QString::fromUtf8(merxa::Database::FileName)))) {
        std::fprintf(stderr, "merxa-demo: %s already holds a shop\n", qPrintable(folder));
        return 1;
    }
    QDir().mkpath(folder);
    merxa::Database db;
    // Only a newly created database goes on. Opening an existing one or failing to open both stop
    // with the open error.
    if (db.open(folder) != merxa::Database::OpenStatus::Created) {
        std::fprintf(stderr, "%s\n", qPrintable(db.openError()));
        return 1;
    }
    merxa::demo::Options o;
    // The last trading day is the system clock's today, so runs on different days give different
    // shops even with the same seed.
    o.lastDay = merxa::Clock::system().today();
    // A non-numeric or zero --days becomes 1. toUInt gives 0 for a non-numeric seed.
    o.days = std::max(1, p.value(days).toInt());
    o.seed = p.value(seed).toUInt();
    o.admin = {p.value(admin), p.value(adminPw)};
    o.cashier = {p.value(cashier), p.value(cashierPw)};
    QElapsedTimer t;
    t.start();
    try {
        const merxa::demo::Summary s = merxa::demo::makeShop(db, o);
        // The till's customer display: the welcome line, no device yet.
        merxa::DisplaySettings display;
        display.welcome = QStringLiteral("欢迎光临");
        // Written only after makeShop has succeeded.
        display.save(folder);
        std::printf("demo shop: %d goods, %d members, %d documents (%d held), %d retail lines in %.1f s: %s\n", s.goods,
                    s.members, s.documents, s.held, s.retailLines, t.elapsed() / 1000.0, qPrintable(db.filePath()));
    } catch (const merxa::DbError& e) {
        std::fprintf(stderr, "%s %s\n", qPrintable(e.message()), qPrintable(e.detail()));
        // The connection is closed before the file is removed, so the folder can take a new run.
        db.close();
        QFile::remove(QDir(folder).filePath(QString::fromUtf8(merxa::Database::FileName)));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
