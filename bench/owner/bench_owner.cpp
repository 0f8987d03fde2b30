// The shop owner's side with a year of trade: the synthetic shop grown to
// 1,000,000 retail lines over the past year, then
//   (a) a year's profit statistics grouped by the 200 brands;
//   (b) a report's first rows for a date range (query + lazy model);
//   (c) 100,000 report rows exported to .xlsx through the list export.
//   bench_owner [--data-dir DIR] [--goods N] [--lines L] [--export-rows R] [--runs K]
// The data folder is filled by the shop generator when it holds fewer goods,
// and grown by the year of retail trade when it holds fewer lines.
#include "BenchSupport.h"
#include "Machine.h"
#include "ShopGenerator.h"

#include "core/ListModel.h"
#include "frontdesk/FixedPrompt.h"
#include "output/ListExport.h"
#include "reports/Reports.h"
#include "reports/Statistics.h"
#include "store/Database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace merxa;
using namespace merxa::bench;

namespace {

// A fetcher that stops after limit rows.
ListModel::Fetcher limited(ListModel::Fetcher source, int limit)
{
    auto left = std::make_shared<int>(limit);
    return [source = std::move(source), left](QVector<ListRow>& out, int max) {
        if (*left <= 0)
            return false;
        const int before = int(out.size());
        const bool more = source(out, std::min(max, *left));
        *left -= int(out.size()) - before;
        return more && *left > 0;
    };
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    ShopOptions shop;
    shop.dir.setDefaultValue(QDir::tempPath() + QStringLiteral("/merxa-bench-owner"));
    QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("retail lines of the year"), QStringLiteral("L"),
                             QStringLiteral("1000000"));
    QCommandLineOption exportRows(QStringLiteral("export-rows"), QStringLiteral("rows exported"), QStringLiteral("R"),
                                  QStringLiteral("100000"));
    QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("repetitions of each measure"), QStringLiteral("K"),
                            QStringLiteral("5"));
    p.addOptions({shop.dir, shop.goods, lines, exportRows, runs});
    p.process(app);
    const QDate today = QDate::currentDate();
    const int repeat = std::max(1, p.value(runs).toInt());

    try {
        Database gen;
        QString error;
        ShopSize size;
        size.goods = p.value(shop.goods).toInt();
        QElapsedTimer t;
        t.start();
        if (!ensureShop(gen, p.value(shop.dir), size, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const qint64 stored = growRetailYear(gen, p.value(lines).toLongLong(), 10, today);
        gen.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        std::printf("shop ready in %.1f s (%s): %lld goods, %lld brands, %lld retail lines\n", t.elapsed() / 1000.0,
                    qPrintable(gen.filePath()), gen.scalar(QStringLiteral("SELECT COUNT(*) FROM 商品信息")).toLongLong(),
                    gen.scalar(QStringLiteral("SELECT COUNT(*) FROM 商品品牌")).toLongLong(), stored);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s %s\n", qPrintable(e.message()), qPrintable(e.detail()));
        return 1;
    }

    Database db;
    db.open(p.value(shop.dir));
    Machine machine(db.filePath());
    const stats::Period year{today.addDays(-364), today};

    // (a) A year's profit statistics by brand: the first run (cold caches of
    // the connection) and the median of the runs after it.
    {
        Timings byBrand;
        QVector<stats::StatisticsRow> rows;
        for (int i = 0; i <= repeat; ++i)
            rows = byBrand.measure([&] { return stats::computeStatistics(db, QStringLiteral("商品品牌"), year); });
        double lines = 0, profit = 0;
        for (const stats::StatisticsRow& r : rows)
            for (const stats::KindSums& k : r.kinds)
                lines += k.lines, profit += k.profit.toDouble();
        const std::vector<double> after(byBrand.wall.begin() + 1, byBrand.wall.end());
        machine.figure(quantile(after, 0.5),
                       "(a) profit statistics of a year by brand (%lld rows, %.0f lines, profit %.2f): first %.3f s, "
                       "median %.3f s, processor %.3f s (target < 1 s)",
                       rows.size(), lines, profit, byBrand.wall.front() / 1000, quantile(after, 0.5) / 1000,
                       quantile(std::vector<double>(byBrand.cpu.begin() + 1, byBrand.cpu.end()), 0.5) / 1000);
    }

    // (b) A report's first rows for a date range: the model set up with its
    // columns and its lazy source, the first page read.
    const reports::ReportDef* retail = reports::byName(QStringLiteral("零售报表"));
    auto retailReport = [&](const QDate& from, const QDate& to) {
        return reports::rows(db, *retail, reports::condition(*retail, QStringLiteral("商品名称"), QString(), from, to));
    };
    {
        struct Range {
            const char* name;
            QDate from, to;
        };
        for (const Range& r : {Range{"one month", today.addMonths(-1), today},
                               Range{"the year", year.from, year.to},
                               Range{"a month a year ago", year.from, year.from.addMonths(1)}}) {
            Timings first;
            int shown = 0;
            for (int i = 0; i <= repeat; ++i)
                shown = first.measure([&] {
                    ListModel model;
                    model.setColumns(reports::columns(*retail));
                    model.setSource(retailReport(r.from, r.to));
                    return model.rowCount();
                });
            const std::vector<double> after(first.wall.begin() + 1, first.wall.end());
            machine.figure(quantile(after, 0.5),
                           "(b) 零售报表 first %d rows, %s: first %.4f s, median %.4f s (target < 0.3 s)", shown,
                           r.name, first.wall.front() / 1000, quantile(after, 0.5) / 1000);
        }
    }

    // (c) Report rows exported to .xlsx: the rows read from the database as
    // the file is written, through the list export every panel uses.
    {
        QTemporaryDir dir;
        const int want = p.value(exportRows).toInt();
        Timings reading, exports;
        qint64 bytes = 0;
        int rowsWritten = 0;
        for (int i = 0; i < std::min(repeat, 3); ++i) {
            ListModel model;
            model.setColumns(reports::columns(*retail));
            model.setSource(limited(retailReport(year.from, year.to), want));
            const QString path = dir.filePath(QStringLiteral("零售报表%1.xlsx").arg(i));
            reading.measure([&] {
                model.fetchAll();
                return 0;
            });
            FixedPrompt everyRow(false); // "only the selected rows?" No: every row
            const bool ok = exports.measure([&] {
                return ExportListView(everyRow, model, 0, {}, path, kXlsxFormat);
            });
            if (!ok) {
                std::fprintf(stderr, "export failed: %s\n", qPrintable(everyRow.messages.join(u' ')));
                return 1;
            }
            bytes = QFileInfo(path).size();
            rowsWritten = model.rowCount();
        }
        const double wall = quantile(reading.wall, 0.5) + quantile(exports.wall, 0.5);
        const double cpu = quantile(reading.cpu, 0.5) + quantile(exports.cpu, 0.5);
        machine.figure(wall,
                       "(c) %d report rows exported to .xlsx (%.1f MB): median %.2f s, processor %.2f s "
                       "(target < 5 s); of which reading the rows %.2f s (processor %.2f s), writing the file %.2f s "
                       "(processor %.2f s)",
                       rowsWritten, bytes / 1e6, wall / 1000, cpu / 1000, quantile(reading.wall, 0.5) / 1000,
                       quantile(reading.cpu, 0.5) / 1000, quantile(exports.wall, 0.5) / 1000,
                       quantile(exports.cpu, 0.5) / 1000);
    }
    machine.note("memory: RSS %ld MB, peak %ld MB", statusKb("VmRSS:") / 1024, statusKb("VmHWM:") / 1024);
    return 0;
}
