// The program's memory with the till open, on a supermarket's catalogue:
// the program built and logged in as main() does, the retail till opened,
// then goods scanned into one sale (the code typed into the code box,
// Enter). The resident memory after each step, and each step's own peak
// (the kernel's high-water mark is reset between steps).
//   bench_memory [--data-dir DIR] [--goods N] [--scans S]
// Offscreen unless QT_QPA_PLATFORM says otherwise; under Xvfb
// (QT_QPA_PLATFORM=xcb DISPLAY=:N) the window system's share counts too.
#include "BenchSupport.h"
#include "Machine.h"
#include "ShopGenerator.h"
#include "WiredProgram.h"

#include "frontdesk/RetailScreen.h"
#include "ui/Panel.h"

#include <QCommandLineParser>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>

using namespace merxa;
using namespace merxa::bench;

namespace {

// Starts a new peak from the memory in use now; false when the kernel
// does not allow it.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

struct Step {
    const char* name;
    long rssKb, peakKb;
};

} // namespace

int main(int argc, char* argv[])
{
    offscreenByDefault();
    Application app(argc, argv);
    QCommandLineParser p;
    const ShopOptions shop;
    QCommandLineOption scans(QStringLiteral("scans"), QStringLiteral("goods scanned into the sale"),
                             QStringLiteral("S"), QStringLiteral("200"));
    p.addOptions({shop.dir, shop.goods, scans});
    p.process(app);

    // The shop is made (or checked) in a database of its own, closed again
    // before the program opens the file, so that only the program counts.
    QStringList codes;
    {
        Database gen;
        ShopSize size;
        size.goods = p.value(shop.goods).toInt();
        QString error;
        if (!ensureShop(gen, p.value(shop.dir), size, &error) || !ensureAdmin(gen)) {
            std::fprintf(stderr, "%s\n", qPrintable(error.isEmpty() ? QStringLiteral("no administrator") : error));
            return 1;
        }
        stockEverything(gen);
        QRandomGenerator rng(11);
        const qint64 last = gen.scalar(QStringLiteral("SELECT MAX(rowid) FROM 商品信息")).toLongLong();
        for (int i = 0, n = p.value(scans).toInt(); i < n; ++i) {
            const QVariant code = gen.scalar(
                QStringLiteral("SELECT 商品编号 FROM 商品信息 WHERE rowid >= ? ORDER BY rowid LIMIT 1"),
                {rng.bounded(std::max<qint64>(1, last)) + 1});
            if (!code.isNull())
                codes << code.toString();
        }
        gen.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QVector<Step> steps;
    auto step = [&](const char* name) {
        WiredProgram::settle();
        steps.push_back({name, statusKb("VmRSS:"), statusKb("VmHWM:")});
        resetPeak();
    };
    const bool resettable = resetPeak();
    applyProgramLook(app);
    step("application, font and skin");

    Database db;
    db.open(p.value(shop.dir));
    auto program = std::make_unique<WiredProgram>(db);
    step("login window shown");
    if (!program->logIn()) {
        std::fprintf(stderr, "login refused: %s\n", qPrintable(program->prompt.messages.join(u' ')));
        return 1;
    }
    step("logged in, main window shown");

    program->main->runEntry(QStringLiteral("S11"));
    auto* till = program->main->panel(5)->findChild<RetailScreen*>();
    if (!till || program->main->currentPanel() != program->main->panel(5)) {
        std::fprintf(stderr, "the till did not open\n");
        return 1;
    }
    int dialogs = 0;
    till->runDialog = [&dialogs](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    };
    step("till open");

    Timings scanned;
    for (const QString& code : codes)
        scanned.measure([&] {
            QTest::keyClicks(till->codeBox(), code);
            QTest::keyClick(till->codeBox(), Qt::Key_Return);
            return 0;
        });
    step("goods scanned");
    const int lines = till->document().lines()->rowCount();

    Machine machine(db.filePath());
    machine.figure(quantile(scanned.wall, 0.99),
                   "%zu scans through the till's code box: %d lines, %d dialogs; p50 %.3f ms, p99 %.3f ms",
                   scanned.wall.size(), lines, dialogs, quantile(scanned.wall, 0.5), quantile(scanned.wall, 0.99));
    long peak = 0;
    for (const Step& s : steps) {
        machine.note("%-30s RSS %6.1f MB, peak of the step %6.1f MB", s.name, s.rssKb / 1024.0, s.peakKb / 1024.0);
        peak = std::max(peak, s.peakKb);
    }
    machine.note("the program with the till open and %lld goods scanned: RSS %.1f MB, peak %.1f MB%s", codes.size(),
                 steps.back().rssKb / 1024.0, peak / 1024.0,
                 resettable ? "" : " (peaks not reset between steps: each is the peak so far)");
    return 0;
}
