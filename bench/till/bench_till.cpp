// The till with a shop that has sold for years: the synthetic shop grown by
// 1,000,000 retail lines in 100,000 documents, then
//   - scan -> line: the calls Enter in the code box makes, p50 / p99;
//   - a 20-line sale posted durably (WAL, synchronous FULL), paid half by
//     card and half in cash (its payment lines and shift written too): median;
//   - the same statements, one transaction each on the same connection, and
//     one connection and one transaction each;
//   - opening the till (next number included);
//   - memory of the process.
//   bench_till [--data-dir DIR] [--goods N] [--documents D] [--sales K]
// The data folder is filled by the shop generator when it holds fewer goods,
// and grown by the retail history when it holds fewer documents.
#include "BenchSupport.h"
#include "Machine.h"
#include "ShopGenerator.h"

#include "core/ListModel.h"
#include "core/ListQuery.h"
#include "core/Session.h"
#include "masterdata/Goods.h"
#include "output/Receipt.h"
#include "frontdesk/FixedPrompt.h"
#include "frontdesk/RetailSale.h"
#include "store/Database.h"
#include "store/Format.h"
#include "store/Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <sqlite3.h>

using namespace merxa;
using namespace merxa::bench;

namespace {

QString number(int n)
{
    return QStringLiteral("LSD") + QString::number(n).rightJustified(8, u'0');
}

// documents retail sales of linesPer lines each over the past two years,
// written straight into the tables (posted, with cost and profit).
void growHistory(Database& db, const QStringList& codes, int documents, int linesPer)
{
    const int stored = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 零售单")).toInt();
    if (stored >= documents)
        return;
    QElapsedTimer t;
    t.start();
    Transaction tx(db);
    QSqlQuery h(db.connection()), l(db.connection());
    h.prepare(QStringLiteral("INSERT INTO 零售单 (单号, 日期, 时间, 操作员, 客户, 折扣, 合计数量, 合计金额, 优惠金额, 应付金额, "
                             "实付金额, 欠款金额, 还款金额, 成本金额, 利润额, 类别, 挂单, 备注) "
                             "VALUES (?,?,?,?,'',1,?,?,0,?,?,0,0,?,?,'零售','N','')"));
    l.prepare(QStringLiteral("INSERT INTO 零售单明细 (单号, 日期, 经手人, 商品编号, 商品名称, 商品类别, 商品规格, 商品单位, "
                             "商品品牌, 商品图片, 数量, 吊牌价, 折扣, 折后单价, 金额, 成本价, 成本金额, 利润额, 分类, 挂单, "
                             "备注, 会员卡号) VALUES (?,?,?,?,?,'类别','规格','件','品牌','',?,?,1,?,?,?,?,?,'零售','N','','')"));
    QRandomGenerator rng(20261213);
    const QDate first = QDate::currentDate().addDays(-730);
    for (int d = stored + 1; d <= documents; ++d) {
        const QString no = number(d);
        const QString date = fmtDate(first.addDays(qint64(d) * 730 / documents));
        double qty = 0, amount = 0, cost = 0;
        for (int i = 0; i < linesPer; ++i) {
            const QString code = codes.at(rng.bounded(int(codes.size())));
            const double q = 1 + rng.bounded(3);
            const double price = (50 + rng.bounded(2000)) / 10.0;
            const double c = roundHalfAway(price * 0.7);
            const QVariantList v = {no, date, QStringLiteral("收银员"), code, QStringLiteral("商品") + code,
                                    q, price, price, q * price, c, roundHalfAway(q * c), roundHalfAway(q * (price - c))};
            for (int k = 0; k < v.size(); ++k)
                l.bindValue(k, v.at(k));
            if (!l.exec())
                throw DbError(QStringLiteral("写入零售明细失败。"), no);
            qty += q, amount += q * price, cost += q * c;
        }
        const QVariantList v = {no, date, QStringLiteral("10:00:00"), QStringLiteral("收银员"), qty,
                                roundHalfAway(amount), roundHalfAway(amount), roundHalfAway(amount),
                                roundHalfAway(cost), roundHalfAway(amount - cost)};
        for (int k = 0; k < v.size(); ++k)
            h.bindValue(k, v.at(k));
        if (!h.exec())
            throw DbError(QStringLiteral("写入零售单失败。"), no);
    }
    tx.commit();
    std::printf("retail history grown to %d documents in %.1f s\n", documents, t.elapsed() / 1000.0);
}

// The statements a posting runs, as executed (values written in).
struct StatementLog {
    QStringList sql;
    static int onStatement(unsigned, void* ctx, void* p, void*)
    {
        char* text = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
        if (text) {
            const QString s = QString::fromUtf8(text).trimmed();
            const QString head = s.section(u' ', 0, 0).toUpper();
            if (head != QStringLiteral("BEGIN") && head != QStringLiteral("COMMIT") && head != QStringLiteral("ROLLBACK")
                && head != QStringLiteral("SAVEPOINT") && head != QStringLiteral("RELEASE"))
                static_cast<StatementLog*>(ctx)->sql << s;
            sqlite3_free(text);
        }
        return 0;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    const merxa::bench::ShopOptions shop;
    const QCommandLineOption &dir = shop.dir, &goods = shop.goods;
    QCommandLineOption docs(QStringLiteral("documents"), QStringLiteral("retail documents stored (10 lines each)"),
                            QStringLiteral("D"), QStringLiteral("100000"));
    QCommandLineOption sales(QStringLiteral("sales"), QStringLiteral("20-line sales to post"), QStringLiteral("K"),
                             QStringLiteral("200"));
    QCommandLineOption statements(QStringLiteral("statements"),
                                  QStringLiteral("write the statements of one posting to FILE"), QStringLiteral("FILE"));
    p.addOptions({dir, goods, docs, sales, statements});
    p.process(app);

    ShopSize size;
    size.goods = p.value(goods).toInt();
    QStringList codes;
    try {
        Database gen;
        QString error;
        QElapsedTimer t;
        t.start();
        if (!ensureShop(gen, p.value(dir), size, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        QSqlQuery q = gen.exec(QStringLiteral("SELECT 商品编号 FROM 商品信息"));
        while (q.next())
            codes << q.value(0).toString();
        stockEverything(gen);
        // A shop made by the program has its walk-in customer (the first
        // administrator's window adds it); the till finds it by its index.
        Schema::ensureWalkInCustomer(gen);
        growHistory(gen, codes, p.value(docs).toInt(), 10);
        gen.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        std::printf("shop ready in %.1f s (%s): %lld goods, %lld retail documents, %lld retail lines\n",
                    t.elapsed() / 1000.0, qPrintable(gen.filePath()), codes.size(),
                    gen.scalar(QStringLiteral("SELECT COUNT(*) FROM 零售单")).toLongLong(),
                    gen.scalar(QStringLiteral("SELECT COUNT(*) FROM 零售单明细")).toLongLong());
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s %s\n", qPrintable(e.message()), qPrintable(e.detail()));
        return 1;
    }

    const long rssBefore = statusKb("VmRSS:");
    Database db;
    db.open(p.value(dir));
    Machine machine(db.filePath());
    std::printf("journal_mode=%s synchronous=%s (2 = FULL)\n",
                qPrintable(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString()),
                qPrintable(db.scalar(QStringLiteral("PRAGMA synchronous")).toString()));
    Session session;
    session.currentUser = QStringLiteral("收银员");
    FixedPrompt prompt;

    // Opening the till: the first time, then the median of further openings.
    Timings opens;
    RetailSale sale(db, session);
    for (int i = 0; i < 21; ++i)
        opens.measure([&] {
            sale.open(QStringLiteral("零售"));
            return 0;
        });
    machine.figure(quantile(opens.wall, 0.5), "open the till (next number %s): first %.2f ms, median %.2f ms",
                   qPrintable(sale.number()), opens.wall.front(), quantile(opens.wall, 0.5));

    // Scan -> line: twenty different codes a sale, Enter each.
    QRandomGenerator rng(7);
    Timings scans;
    for (int s = 0; s < 250; ++s) {
        sale.clearLines();
        for (int i = 0; i < 20; ++i) {
            const QString code = codes.at(rng.bounded(int(codes.size())));
            const int row = scans.measure([&] { return sale.enterGoods(prompt, code); });
            if (row < 0) {
                std::fprintf(stderr, "scan refused: %s\n", qPrintable(prompt.messages.join(u' ')));
                return 1;
            }
        }
    }
    sale.clearLines();
    machine.figure(quantile(scans.wall, 0.99),
                   "scan -> line (%zu scans): p50 %.3f ms, p99 %.3f ms, max %.3f ms; processor time p50 %.3f ms, "
                   "p99 %.3f ms",
                   scans.wall.size(), quantile(scans.wall, 0.5), quantile(scans.wall, 0.99), quantile(scans.wall, 1.0),
                   quantile(scans.cpu, 0.5), quantile(scans.cpu, 0.99));

    // A 20-line sale posted: one transaction, synced at the commit.
    Timings posts;
    StatementLog log;
    QString loggedNumber;
    const int saleCount = p.value(sales).toInt();
    for (int s = 0; s < saleCount; ++s) {
        for (int i = 0; i < 20; ++i)
            sale.enterGoods(prompt, codes.at(rng.bounded(int(codes.size()))));
        Settlement figures = sale.beginSettlement(prompt).figures;
        // Split: half by card, the rest in cash, so that every sale writes
        // its payment lines (and its shift) too.
        const Decimal byCard = figures.due > 1 ? Decimal::quotient(figures.due, Decimal(2), 0)
                                                          : Decimal();
        figures.payments = {Payment{QStringLiteral("银行卡"), byCard, {}},
                            Payment{payments::kCash, figures.due - byCard, {}}};
        figures.paid = figures.due;
        const bool logIt = s == saleCount - 1;
        if (logIt) {
            loggedNumber = sale.number();
            sqlite3_trace_v2(db.sqliteHandle(), SQLITE_TRACE_STMT, &StatementLog::onStatement, &log);
        }
        const auto out = posts.measure([&] { return sale.post(prompt, figures); });
        if (logIt)
            sqlite3_trace_v2(db.sqliteHandle(), 0, nullptr, nullptr);
        if (out.status != RetailSale::PostOutcome::Posted) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(prompt.messages.join(u' ')));
            return 1;
        }
    }
    const double postMedian = quantile(posts.wall, 0.5);
    machine.figure(postMedian,
                   "20-line sale posted, one transaction (%d sales): median %.2f ms, p90 %.2f ms; processor time "
                   "median %.2f ms",
                   saleCount, postMedian, quantile(posts.wall, 0.9), quantile(posts.cpu, 0.5));

    // F8 -> Enter: what the till's logic does from the settlement to the
    // next sale: the figures, the posting, the receipt as the printer gets
    // it, and the goods list's first rows read again (it shows stock).
    Timings whole, afterPost;
    ListModel goodsList;
    goodsList.setColumns(goods::listColumns());
    const ListQuery allGoodsQuery;
    const int wholeCount = std::max(20, saleCount / 2);
    for (int s = 0; s < wholeCount; ++s) {
        for (int i = 0; i < 20; ++i)
            sale.enterGoods(prompt, codes.at(rng.bounded(int(codes.size()))));
        QElapsedTimer tail;
        const int rows = whole.measure([&] {
            Settlement figures = sale.beginSettlement(prompt).figures;
            figures.paid = figures.due + Decimal(50);
            const auto out = sale.post(prompt, figures);
            if (out.status != RetailSale::PostOutcome::Posted) {
                std::fprintf(stderr, "posting failed: %s\n", qPrintable(prompt.messages.join(u' ')));
                std::exit(1);
            }
            tail.start();
            const QStringList lines = fitToPaper(receiptLines(receiptOfSale(out.receipt)), receiptColumns(80));
            const QByteArray bytes = escPosDocument(lines, receiptColumns(80));
            goodsList.setSource(goods::allGoods(db, allGoodsQuery), 200);
            return int(bytes.size() > 0) + goodsList.rowCount();
        });
        afterPost.wall.push_back(tail.nsecsElapsed() / 1e6);
        if (rows <= 1) {
            std::fprintf(stderr, "the goods list read nothing\n");
            return 1;
        }
    }
    machine.figure(quantile(whole.wall, 0.5),
                   "F8 -> Enter, the whole path (%d sales): median %.2f ms, p90 %.2f ms; of it the receipt and the goods "
                   "list's first rows: median %.2f ms, p90 %.2f ms",
                   wholeCount, quantile(whole.wall, 0.5), quantile(whole.wall, 0.9), quantile(afterPost.wall, 0.5),
                   quantile(afterPost.wall, 0.9));

    if (p.isSet(statements)) {
        QFile f(p.value(statements));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write((log.sql.join(QStringLiteral(";\n")) + QStringLiteral(";\n")).toUtf8());
    }

    // The same statements replayed on the same connection, by turns: all in
    // one transaction, and each its own transaction (each synced).
    Timings grouped, singles;
    int next = sale.number().mid(3).toInt() + 1;
    auto run = [&](const QString& sql) {
        const QByteArray text = sql.toUtf8();
        char* err = nullptr;
        if (sqlite3_exec(db.sqliteHandle(), text.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "replay failed: %s\n", err);
            sqlite3_free(err);
            std::exit(1);
        }
    };
    for (int s = 0; s < 60; ++s) {
        const bool oneTransaction = s % 2 == 0;
        const QString no = number(next++);
        (oneTransaction ? grouped : singles).measure([&] {
            if (oneTransaction)
                run(QStringLiteral("BEGIN"));
            for (const QString& stmt : log.sql)
                run(QString(stmt).replace(loggedNumber, no));
            if (oneTransaction)
                run(QStringLiteral("COMMIT"));
            return 0;
        });
    }
    // The old way of working: every statement opens its own connection to
    // the file, runs in a transaction of its own and closes it again.
    Timings separate;
    const QByteArray file = db.filePath().toUtf8();
    for (int s = 0; s < 30; ++s) {
        const QString no = number(next++);
        separate.measure([&] {
            for (const QString& stmt : log.sql) {
                sqlite3* c = nullptr;
                if (sqlite3_open_v2(file.constData(), &c, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                    std::fprintf(stderr, "open failed: %s\n", sqlite3_errmsg(c));
                    std::exit(1);
                }
                sqlite3_busy_timeout(c, 5000);
                char* err = nullptr;
                const QByteArray text = ("PRAGMA synchronous=FULL; " + QString(stmt).replace(loggedNumber, no)).toUtf8();
                if (sqlite3_exec(c, text.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
                    std::fprintf(stderr, "replay failed: %s\n", err);
                    std::exit(1);
                }
                sqlite3_close(c);
            }
            return 0;
        });
    }
    const double separateMedian = quantile(separate.wall, 0.5);
    const double groupedMedian = quantile(grouped.wall, 0.5), singleMedian = quantile(singles.wall, 0.5);
    machine.figure(groupedMedian,
                   "the same %lld statements replayed in one transaction: median %.2f ms (processor %.2f ms)",
                   log.sql.size(), groupedMedian, quantile(grouped.cpu, 0.5));
    machine.figure(singleMedian,
                   "the same %lld statements, one transaction each: median %.2f ms (processor %.2f ms): "
                   "%.1f times the one-transaction replay, %.1f times the posting",
                   log.sql.size(), singleMedian, quantile(singles.cpu, 0.5), singleMedian / groupedMedian,
                   singleMedian / postMedian);
    machine.figure(separateMedian,
                   "the same %lld statements, one connection and one transaction each: median %.2f ms: %.1f times the "
                   "posting",
                   log.sql.size(), separateMedian, separateMedian / postMedian);

    // Opening the till again, after the new sales.
    RetailSale again(db, session);
    Timings reopen;
    reopen.measure([&] {
        again.open(QStringLiteral("零售"));
        return 0;
    });
    machine.figure(reopen.wall.front(), "open the till again (next number %s): %.2f ms", qPrintable(again.number()),
                   reopen.wall.front());
    machine.note("memory: RSS %ld MB before opening the database, %ld MB now, peak %ld MB", rssBefore / 1024,
                 statusKb("VmRSS:") / 1024, statusKb("VmHWM:") / 1024);
    return 0;
}
