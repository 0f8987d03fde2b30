// The document engine in a shop with years of documents: the synthetic shop
// grown by 100,000 stored documents of each of the nine kinds (5 lines
// each), then
//   - a 50-line purchase receipt saved again durably through
//     DocumentStore::post (take back the stored posting, delete, write, post;
//     WAL, synchronous FULL): median and percentiles;
//   - the first rows of each kind's history browser (HistoryBrowser's
//     header rows in the list model);
//   - a one-month date range in each browser: first rows and all of them.
//   bench_docs [--data-dir DIR] [--goods N] [--documents D] [--lines L] [--resaves K]
// The data folder is filled by the shop generator when it holds fewer goods,
// and grown by the document history when a kind holds fewer documents.
#include "BenchSupport.h"
#include "Machine.h"
#include "ShopGenerator.h"

#include "core/ListModel.h"
#include "stockdocs/DocumentStore.h"
#include "stockdocs/HistoryBrowser.h"
#include "store/Database.h"
#include "store/DocumentKinds.h"
#include "store/Format.h"
#include "store/Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <cstdio>
#include <sqlite3.h>

using namespace merxa;
using namespace merxa::bench;

namespace {

// The nine document kinds, looked up by name; their order sets the order in which growHistory
// writes them each day and in which main prints them.
const char* const kKinds[] = {"零售", "零售退货", "配送", "批发销售", "批发退货", "采购入库", "入库退货", "报废", "盘点"};

// One catalogue item as main reads it from 商品信息, with the retail price as a double.
struct Goods {
    QString code, name, category, spec, unit, brand;
    double price;
};

// What one generated row holds; each column of a table takes one of these.
enum class Slot {
    Empty, Number, Date, Time, Person, Kind, LineKind, No, Flow, Party, Quantity, Amount, Cost, CostAmount, Profit, Zero, One,
    Code, Name, Category, Spec, Unit, Brand, Price, BookQuantity, Difference, Expiry,
};

// Maps a column name to the slot that fills it. 类别 is checked first, and line tables consult the
// line names before the common ones. For example, 金额 gives Amount in a line table, but in a header
// table it is in neither map and gives Empty, which is written as an empty string.
Slot slotOf(const QString& column, bool line)
{
    static const QHash<QString, Slot> common = {
        {QStringLiteral("单号"), Slot::Number},     {QStringLiteral("日期"), Slot::Date},
        {QStringLiteral("时间"), Slot::Time},       {QStringLiteral("操作员"), Slot::Person},
        {QStringLiteral("经手人"), Slot::Person},   {QStringLiteral("挂单"), Slot::No},
        {QStringLiteral("流程"), Slot::Flow},       {QStringLiteral("客户"), Slot::Party},
        {QStringLiteral("供应商"), Slot::Party},    {QStringLiteral("合计数量"), Slot::Quantity},
        {QStringLiteral("合计金额"), Slot::Amount}, {QStringLiteral("应付金额"), Slot::Amount},
        {QStringLiteral("实付金额"), Slot::Amount},
        {QStringLiteral("利润额"), Slot::Profit},   {QStringLiteral("折扣"), Slot::One},
        {QStringLiteral("成本金额"), Slot::CostAmount},
        {QStringLiteral("优惠金额"), Slot::Zero},   {QStringLiteral("欠款金额"), Slot::Zero},
        {QStringLiteral("还款金额"), Slot::Zero},   {QStringLiteral("运费"), Slot::Zero},
        {QStringLiteral("送货费"), Slot::Zero},
    };
    static const QHash<QString, Slot> lines = {
        {QStringLiteral("商品编号"), Slot::Code},   {QStringLiteral("商品名称"), Slot::Name},
        {QStringLiteral("商品类别"), Slot::Category}, {QStringLiteral("商品规格"), Slot::Spec},
        {QStringLiteral("商品单位"), Slot::Unit},   {QStringLiteral("商品品牌"), Slot::Brand},
        {QStringLiteral("数量"), Slot::Quantity},   {QStringLiteral("实盘数量"), Slot::Quantity},
        {QStringLiteral("账面数量"), Slot::BookQuantity}, {QStringLiteral("盈亏"), Slot::Difference},
        {QStringLiteral("吊牌价"), Slot::Price},    {QStringLiteral("原价"), Slot::Price},
        {QStringLiteral("价格"), Slot::Price},      {QStringLiteral("单价"), Slot::Price},
        {QStringLiteral("折后单价"), Slot::Price},  {QStringLiteral("金额"), Slot::Amount},
        {QStringLiteral("成本价"), Slot::Cost},
        {QStringLiteral("分类"), Slot::LineKind},   {QStringLiteral("过期日期"), Slot::Expiry},
    };
    // Header and line rows both take the document kind here, because a line copies the header's
    // values.
    if (column == QStringLiteral("类别"))
        return Slot::Kind;
    if (line && lines.contains(column))
        return lines.value(column);
    return common.value(column, Slot::Empty);
}

// A prepared INSERT of every column of a table, each filled from its slot.
struct RowWriter {
    QSqlQuery q;
    QVector<Slot> slots;
    RowWriter(Database& db, const QString& table, bool line)
        : q(db.connection())
    {
        // The columns come in the schema's order, and slots[i] matches the i-th placeholder, so
        // write() binds by position.
        const QStringList columns = Schema::table(table)->columns;
        QStringList quoted, marks;
        for (const QString& c : columns) {
            slots << slotOf(c, line);
            // Column names are double-quoted as SQL identifiers.
            quoted << u'"' + c + u'"';
            marks << QStringLiteral("?");
        }
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, quoted.join(u','), marks.join(u',')));
    }
};

// One row's values; a line starts as a copy of its header's values and then gets its goods,
// quantity, price, amount and unit cost.
struct RowValues {
    QString number, date, kind, lineKind, flow, party;
    const Goods* goods = nullptr;
    double quantity = 0, price = 0, amount = 0;
    double cost = 0; // a line: the unit cost; a header: the total cost
    // A line gives quantity × unit cost, so 3 × 7.7 = 23.1; a header's cost is already the total
    // and is only rounded.
    double costAmount() const { return roundHalfAway(goods ? quantity * cost : cost); }
};

void write(RowWriter& w, const RowValues& v)
{
    // Code through Brand read goods, and slotOf() yields them only for line tables, so a line row
    // needs goods set.
    for (int i = 0; i < w.slots.size(); ++i) {
        QVariant x;
        switch (w.slots[i]) {
        case Slot::Empty: x = QString(); break;
        case Slot::Number: x = v.number; break;
        case Slot::Date: x = v.date; break;
        case Slot::Time: x = QStringLiteral("10:00:00"); break;
        case Slot::Person: x = QStringLiteral("老板"); break;
        case Slot::Kind: x = v.kind; break;
        case Slot::LineKind: x = v.lineKind; break;
        case Slot::No: x = QStringLiteral("N"); break;
        case Slot::Flow: x = v.flow; break;
        case Slot::Party: x = v.party; break;
        case Slot::Quantity: x = v.quantity; break;
        case Slot::Amount: x = v.amount; break;
        case Slot::Cost: x = v.cost; break;
        case Slot::CostAmount: x = v.costAmount(); break;
        // Profit is the rounded amount minus the cost amount, e.g. 33 − 23.1 = 9.9.
        case Slot::Profit: x = roundHalfAway(v.amount - v.costAmount()); break;
        case Slot::Zero: x = 0.0; break;
        case Slot::One: x = 1.0; break;
        case Slot::Code: x = v.goods->code; break;
        case Slot::Name: x = v.goods->name; break;
        case Slot::Category: x = v.goods->category; break;
        case Slot::Spec: x = v.goods->spec; break;
        case Slot::Unit: x = v.goods->unit; break;
        case Slot::Brand: x = v.goods->brand; break;
        case Slot::Price: x = v.price; break;
        // The book quantity is one above the counted one, matching Difference −1 and a stocktake
        // amount of −price.
        case Slot::BookQuantity: x = v.quantity + 1; break;
        case Slot::Difference: x = -1.0; break;
        case Slot::Expiry: x = QStringLiteral("2027-06-30"); break;
        }
        w.q.bindValue(i, x);
    }
    if (!w.q.exec())
        throw DbError(QStringLiteral("写入单据失败。"), v.number);
}

int storedOf(Database& db, const DocumentKindDef& k)
{
    // A kind without a kind value is counted over its whole header table; the others share a table
    // and are counted by 类别.
    if (k.kindValue.isEmpty())
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.headerTable)).toInt();
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 类别=?").arg(k.headerTable), {k.kindValue}).toInt();
}

// documents of each kind with linesPer lines over the past two years, the
// kinds interleaved by day as a shop writes them, posted (with costs), written
// straight into the tables 10,000 documents to a transaction.
void growHistory(Database& db, const QVector<Goods>& goods, int documents, int linesPer)
{
    // stored is the count a kind already holds; the loop skips numbers up to it, so a run with a
    // larger D only appends.
    struct Kind {
        const DocumentKindDef* def;
        int stored;
        std::unique_ptr<RowWriter> header, lines;
    };
    std::vector<Kind> kinds;
    for (const char* name : kKinds) {
        const DocumentKindDef* k = DocumentKinds::byName(QString::fromUtf8(name));
        const int stored = storedOf(db, *k);
        // Kinds that already hold enough documents are left out, and their writers are not
        // prepared.
        if (stored < documents)
            kinds.push_back({k, stored, std::make_unique<RowWriter>(db, k->headerTable, false),
                             std::make_unique<RowWriter>(db, k->lineTable, true)});
    }
    if (kinds.empty())
        return;
    QElapsedTimer t;
    t.start();
    // A fixed seed makes the goods and quantities picked repeat from run to run for the same
    // inputs.
    QRandomGenerator rng(20261213);
    const QDate first = QDate::currentDate().addDays(-730);
    std::unique_ptr<Transaction> tx;
    for (int d = 1; d <= documents; ++d) {
        if (!tx)
            tx = std::make_unique<Transaction>(db);
        // Spreads day numbers over 730 days: with 100,000 documents, d = 50,000 lands 365 days
        // after first and d = 100,000 lands on today.
        const QString date = fmtDate(first.addDays(qint64(d) * 730 / documents));
        for (Kind& k : kinds) {
            if (d <= k.stored)
                continue;
            RowValues v;
            // The number is the kind's prefix plus d padded to 8 digits, e.g. d = 42 gives prefix
            // + "00000042", so numbers stay unique within a kind.
            v.number = k.def->prefix + QString::number(d).rightJustified(8, u'0');
            v.date = date;
            v.kind = k.def->kindValue;
            v.lineKind = k.def->lineKindValue;
            // Every tenth document is still in delivery; the rest are complete.
            v.flow = d % 10 == 0 ? QStringLiteral("送货中") : QStringLiteral("交易完成");
            // There are 500 parties in turn: d = 1000 gives 客户1 or 供应商1, depending on the kind's
            // party.
            v.party = (k.def->party == QStringLiteral("供应商") ? QStringLiteral("供应商") : QStringLiteral("客户"))
                      + QString::number(1 + d % 500);
            double quantity = 0, amount = 0, cost = 0;
            for (int i = 0; i < linesPer; ++i) {
                RowValues l = v;
                l.goods = &goods.at(rng.bounded(int(goods.size())));
                // Each line has a quantity of 1 to 3 and a unit cost of 70 % of the price,
                // rounded.
                l.quantity = 1 + rng.bounded(3);
                l.price = l.goods->price;
                // A stocktake line counts one less than the book: 金额 = 盈亏 × 单价.
                l.amount = k.def->lineShape == LineShape::Stocktake ? -l.price : roundHalfAway(l.quantity * l.price);
                l.cost = roundHalfAway(l.price * 0.7);
                write(*k.lines, l);
                // The header's cost total is the unrounded sum of quantity × unit cost;
                // costAmount() rounds it when the header is written.
                quantity += l.quantity, amount += l.amount, cost += l.quantity * l.cost;
            }
            v.quantity = quantity, v.amount = roundHalfAway(amount), v.cost = cost;
            write(*k.header, v);
        }
        // Commits every 10,000 days and on the last one; resetting tx makes the next day open a
        // fresh transaction.
        if (d % 10000 == 0 || d == documents) {
            tx->commit();
            tx.reset();
            std::printf("  %d documents of each kind (%.0f s)\n", d, t.elapsed() / 1000.0);
            std::fflush(stdout);
        }
    }
    std::printf("history grown to %d documents of each kind in %.1f s\n", documents, t.elapsed() / 1000.0);
}

// One history browser list as its panel fills it: the browser's header
// rows under its stored condition, read a page at a time into the list
// model (the first page at once).
struct BrowserList {
    HistoryBrowser browser;
    ListModel model;
    BrowserList(Database& db, const history::HistoryKindDef& def, const QDate& from = {}, const QDate& to = {})
        : browser(db, def)
    {
        // Without a valid from, the browser keeps its stored condition; with one, only the date
        // range is set and the first two arguments stay empty.
        if (from.isValid())
            browser.setCondition({}, {}, from, to);
        model.setColumns(def.headerColumns);
        // Setting the source reads the first page at once, which is what the first-rows timings
        // include.
        model.setSource(browser.headers());
    }
};

// The medians of the nine kinds: their median and the slowest.
QString summary(const char* what, const std::vector<double>& medians)
{
    // Quantile 1.0 is the largest of the kind medians, i.e. the slowest kind.
    return QStringLiteral("%1: median of the kinds %2 ms, slowest kind %3 ms")
        .arg(QString::fromUtf8(what))
        .arg(quantile(medians, 0.5), 0, 'f', 1)
        .arg(quantile(medians, 1.0), 0, 'f', 1);
}

} // namespace

int main(int argc, char* argv[])
{
    // A core application only: this benchmark shows no windows.
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    merxa::bench::ShopOptions shop;
    shop.dir.setDefaultValue(QDir::tempPath() + QStringLiteral("/merxa-bench-docs"));
    QCommandLineOption docs(QStringLiteral("documents"), QStringLiteral("documents stored of each kind"),
                            QStringLiteral("D"), QStringLiteral("100000"));
    QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("lines of each stored document"),
                             QStringLiteral("L"), QStringLiteral("5"));
    QCommandLineOption resaves(QStringLiteral("resaves"), QStringLiteral("times the 50-line purchase is saved again"),
                               QStringLiteral("K"), QStringLiteral("200"));
    p.addOptions({shop.dir, shop.goods, docs, lines, resaves});
    p.process(app);

    ShopSize size;
    size.goods = p.value(shop.goods).toInt();
    QVector<Goods> goods;
    try {
        // The generating connection lives only inside this block, so the timed work below opens
        // its own connection.
        Database gen;
        QString error;
        QElapsedTimer t;
        t.start();
        if (!ensureShop(gen, p.value(shop.dir), size, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // The whole catalogue is kept in memory for growHistory and for picking the purchase's 50
        // goods.
        QSqlQuery q = gen.exec(
            QStringLiteral("SELECT 商品编号, 商品名称, 商品类别, 商品规格, 商品单位, 商品品牌, 零售价 FROM 商品信息"));
        while (q.next())
            goods.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             q.value(4).toString(), q.value(5).toString(), toNumber(q.value(6))});
        stockEverything(gen);
        growHistory(gen, goods, p.value(docs).toInt(), p.value(lines).toInt());
        // Folds the WAL written by the growth back into the database file and truncates it, so the
        // timed saves do not start behind a large WAL.
        gen.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        std::printf("shop ready in %.1f s (%s): %lld goods\n", t.elapsed() / 1000.0, qPrintable(gen.filePath()),
                    qlonglong(goods.size()));
        for (const char* name : kKinds) {
            const DocumentKindDef& k = *DocumentKinds::byName(QString::fromUtf8(name));
            std::printf("  %s: %d documents (%s %lld rows, %s %lld rows)\n", name, storedOf(gen, k),
                        qPrintable(k.headerTable),
                        gen.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.headerTable)).toLongLong(),
                        qPrintable(k.lineTable),
                        gen.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.lineTable)).toLongLong());
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s %s\n", qPrintable(e.message()), qPrintable(e.detail()));
        return 1;
    }

    // Taken before the timed connection opens, for the memory line at the end.
    const long rssBefore = statusKb("VmRSS:");
    Database db;
    db.open(p.value(shop.dir));
    // Made from the opened database's path, so the scratch file for the sync floor sits in the
    // same folder.
    Machine machine(db.filePath());
    std::printf("journal_mode=%s synchronous=%s (2 = FULL)\n",
                qPrintable(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString()),
                qPrintable(db.scalar(QStringLiteral("PRAGMA synchronous")).toString()));

    // (a) A 50-line purchase receipt, saved once, then saved again and again
    // with other quantities: each save takes the stored posting back,
    // deletes the stored rows, writes the new ones and posts them, in one
    // transaction synced at its commit.
    try {
        const DocumentKindDef& purchase = *DocumentKinds::byName(QStringLiteral("采购入库"));
        DocumentStore store(db, purchase);
        QRandomGenerator rng(7);
        DocumentToSave doc;
        doc.number = store.nextNumber();
        doc.operatorName = QStringLiteral("老板");
        // The supplier is set both for the stock posting and in the header.
        doc.stockExtra.insert(QStringLiteral("供应商"), QStringLiteral("供应商1"));
        doc.header.insert(QStringLiteral("供应商"), QStringLiteral("供应商1"));
        for (int i = 0; i < 50; ++i) {
            const GoodsInfo g = *goodsdata::find(db, goods.at(rng.bounded(int(goods.size()))).code);
            DocumentLine l = DocumentLine::fromGoods(g);
            l.side = g.side();
            l.listPrice = l.unitPrice = Decimal::product(g.retailPrice, Decimal::fromUnits(7000));
            doc.lines << l;
        }
        auto setQuantities = [&](int round) {
            Decimal quantity, amount;
            for (int i = 0; i < doc.lines.size(); ++i) {
                DocumentLine& l = doc.lines[i];
                l.quantity = 1 + (round + i) % 7;
                l.amount = Decimal::product(l.quantity, l.unitPrice);
                quantity += l.quantity, amount += l.amount;
            }
            doc.header.insert(QStringLiteral("合计数量"), quantity.toVariant());
            doc.header.insert(QStringLiteral("合计金额"), amount.toVariant());
            doc.header.insert(QStringLiteral("应付金额"), amount.toVariant());
            doc.header.insert(QStringLiteral("实付金额"), amount.toVariant());
            doc.header.insert(QStringLiteral("欠款金额"), 0.0);
        };
        setQuantities(0);
        Timings firstSave;
        // The first save has no stored rows to take back, so it is timed apart from the resaves.
        firstSave.measure([&] { return store.post(doc); });
        Timings saves;
        const int k = p.value(resaves).toInt();
        for (int r = 1; r <= k; ++r) {
            setQuantities(r);
            saves.measure([&] { return store.post(doc); });
        }
        // The statements one more save runs, transaction control included.
        int statements = 0;
        // The SQLITE_TRACE_STMT callback runs as each statement starts and counts it through the
        // context pointer.
        sqlite3_trace_v2(
            db.sqliteHandle(), SQLITE_TRACE_STMT,
            [](unsigned, void* n, void*, void*) {
                ++*static_cast<int*>(n);
                return 0;
            },
            &statements);
        // Fresh quantities make this save change the rows as the timed ones did.
        setQuantities(k + 1);
        store.post(doc);
        // Tracing is switched off before anything else is timed.
        sqlite3_trace_v2(db.sqliteHandle(), 0, nullptr, nullptr);
        std::printf("one save of the 50-line purchase runs %d statements\n", statements);
        machine.figure(quantile(saves.wall, 0.5),
                       "(a) 50-line purchase %s: first save %.2f ms; saved again %d times: median %.2f ms, "
                       "p90 %.2f ms, p99 %.2f ms, max %.2f ms; processor time median %.2f ms",
                       qPrintable(doc.number), firstSave.wall.front(), k, quantile(saves.wall, 0.5),
                       quantile(saves.wall, 0.9), quantile(saves.wall, 0.99), quantile(saves.wall, 1.0),
                       quantile(saves.cpu, 0.5));
        // Removes the purchase so repeated runs do not leave it stored.
        store.remove(doc.number);
        // What the disk alone takes: a transaction writing one small row, synced.
        Timings syncs;
        // 100 transactions, each writing a different value into the first goods item's stock note,
        // so every commit has a change to sync.
        for (int i = 0; i < 100; ++i)
            syncs.measure([&] {
                Transaction tx(db);
                db.run(QStringLiteral("UPDATE 库存 SET 备注=? WHERE 商品编号=?"), {QString::number(i), goods.front().code});
                tx.commit();
                return 0;
            });
        machine.figure(quantile(syncs.wall, 0.5),
                       "one row written in a synced transaction (the disk's share): median %.2f ms, p90 %.2f ms",
                       quantile(syncs.wall, 0.5), quantile(syncs.wall, 0.9));
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s %s\n", qPrintable(e.message()), qPrintable(e.detail()));
        return 1;
    }

    // (b) and (c): each kind's history browser, its first rows; then one
    // month in the middle of the history: its first rows and all of them.
    const QDate middle = QDate::currentDate().addDays(-365);
    // from is the first day of the month a year back and to is that month's last day; a middle in
    // March gives March 1 to March 31.
    const QDate from(middle.year(), middle.month(), 1), to = from.addMonths(1).addDays(-1);
    std::printf("history browsers through HistoryBrowser::headers + ListModel, %s to %s for the range\n",
                qPrintable(fmtDate(from)), qPrintable(fmtDate(to)));
    Timings allFirst, allRange, allRangeAll;
    for (const history::HistoryKindDef& def : history::kinds()) {
        // Settlement entries are not measured.
        if (def.entry == history::Entry::Settlement)
            continue;
        Timings first, range, rangeAll;
        int shown = 0, inRange = 0;
        // Five runs per kind; each builds a fresh BrowserList, so browser and model construction
        // are inside every timing.
        for (int i = 0; i < 5; ++i) {
            shown = first.measure([&] {
                BrowserList list(db, def);
                return list.model.rowCount();
            });
            range.measure([&] {
                BrowserList list(db, def, from, to);
                return list.model.rowCount();
            });
            inRange = rangeAll.measure([&] {
                BrowserList list(db, def, from, to);
                list.model.fetchAll();
                return list.model.rowCount();
            });
        }
        // Each kind's medians are collected so summary() can give their median and slowest value.
        allFirst.wall.push_back(quantile(first.wall, 0.5));
        allRange.wall.push_back(quantile(range.wall, 0.5));
        allRangeAll.wall.push_back(quantile(rangeAll.wall, 0.5));
        machine.figure(quantile(first.wall, 0.5),
                       "  %s: (b) first %d rows: first %.1f ms, median %.1f ms; (c) month, first rows: median %.1f ms; "
                       "all %d rows: median %.1f ms",
                       qPrintable(def.kind), shown, first.wall.front(), quantile(first.wall, 0.5),
                       quantile(range.wall, 0.5), inRange, quantile(rangeAll.wall, 0.5));
    }
    machine.figure(quantile(allFirst.wall, 0.5), "%s", qPrintable(summary("(b) first rows", allFirst.wall)));
    machine.figure(quantile(allRange.wall, 0.5), "%s", qPrintable(summary("(c) month, first rows", allRange.wall)));
    machine.figure(quantile(allRangeAll.wall, 0.5), "%s", qPrintable(summary("(c) month, all rows", allRangeAll.wall)));
    // statusKb values are in KiB, so dividing by 1024 gives MB; VmHWM is the peak resident size.
    machine.note("memory: RSS %ld MB before opening the database, %ld MB now, peak %ld MB", rssBefore / 1024,
                 statusKb("VmRSS:") / 1024, statusKb("VmHWM:") / 1024);
    return 0;
}
