// Logging in on a supermarket's catalogue, through the windows main() builds:
//   - the program's start: the main window wired, the login window shown;
//   - the password check alone (LoginLogic::submit: the user read, the
//     Argon2id hash checked);
//   - 确定 -> main window shown: the password check, the rights and the main
//     window's loaders (the goods panel's first rows, the lists and
//     drop-downs of every subsystem), laid out and painted.
// Each run builds the program afresh on the same open database; the first
// run meets cold caches.
//   bench_login [--data-dir DIR] [--goods N] [--runs K]
// The data folder is filled by the shop generator when it holds fewer goods;
// the administrator 老板 / boss is added when the shop has no user.
#include "BenchSupport.h"
#include "Machine.h"
#include "ShopGenerator.h"
#include "WiredProgram.h"

#include <QCommandLineParser>
#include <cstdio>

using namespace merxa;
using namespace merxa::bench;

int main(int argc, char* argv[])
{
    offscreenByDefault();
    Application app(argc, argv);
    QCommandLineParser p;
    const ShopOptions shop;
    QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("logins, each in a fresh program"),
                            QStringLiteral("K"), QStringLiteral("5"));
    p.addOptions({shop.dir, shop.goods, runs});
    p.process(app);
    applyProgramLook(app);

    Database db;
    {
        ShopSize size;
        size.goods = p.value(shop.goods).toInt();
        QString error;
        QElapsedTimer t;
        t.start();
        if (!ensureShop(db, p.value(shop.dir), size, &error) || !ensureAdmin(db)) {
            std::fprintf(stderr, "%s\n", qPrintable(error.isEmpty() ? QStringLiteral("no administrator") : error));
            return 1;
        }
        std::printf("shop ready in %.1f s (%s): %lld goods\n", t.elapsed() / 1000.0, qPrintable(db.filePath()),
                    db.scalar(QStringLiteral("SELECT COUNT(*) FROM 商品信息")).toLongLong());
    }
    Machine machine(db.filePath());

    Timings starts, logins, checks;
    const int k = std::max(1, p.value(runs).toInt());
    for (int i = 0; i < k; ++i) {
        std::unique_ptr<WiredProgram> program(starts.measure([&] { return new WiredProgram(db); }));
        const bool shown = logins.measure([&] { return program->logIn(); });
        if (!shown) {
            std::fprintf(stderr, "login refused: %s\n", qPrintable(program->prompt.messages.join(u' ')));
            return 1;
        }
        Session session;
        FixedPrompt prompt;
        LoginLogic logic(db, session, prompt);
        checks.measure([&] { return logic.submit(benchAdmin(), benchPassword()).outcome; });
    }
    auto later = [](const std::vector<double>& v) {
        return v.size() > 1 ? quantile(std::vector<double>(v.begin() + 1, v.end()), 0.5) : v.front();
    };
    machine.figure(later(starts.wall),
                   "program start -> login window shown (%d runs): first %.3f s, median %.3f s (processor %.3f s)", k,
                   starts.wall.front() / 1000, later(starts.wall) / 1000, later(starts.cpu) / 1000);
    machine.figure(quantile(checks.wall, 0.5), "password check alone: median %.3f s, processor %.3f s",
                   quantile(checks.wall, 0.5) / 1000, quantile(checks.cpu, 0.5) / 1000);
    machine.figure(later(logins.wall),
                   "login -> main window shown: first %.3f s, median %.3f s (processor %.3f s); without the password "
                   "check %.3f s",
                   logins.wall.front() / 1000, later(logins.wall) / 1000, later(logins.cpu) / 1000,
                   (later(logins.wall) - quantile(checks.wall, 0.5)) / 1000);
    machine.note("memory: RSS %ld MB, peak %ld MB", statusKb("VmRSS:") / 1024, statusKb("VmHWM:") / 1024);
    return 0;
}
