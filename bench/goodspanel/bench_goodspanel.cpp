// The goods work panel with a supermarket's catalogue: time to the first
// rows, a query, a click on the root category, and peak memory; then the
// first rows of searches by name and by code through the list's own logic
// (the search index), each the median of repeated runs.
//   bench_goodspanel [--data-dir DIR] [--goods N]
// The data folder is filled by the shop generator when it holds fewer goods;
// run it once on 300,000 goods and once on 3,000,000 in another folder
// (made once, about half an hour) to see how the searches grow.
#include "BenchSupport.h"
#include "Machine.h"
#include "ShopGenerator.h"

#include "masterdata/Goods.h"
#include "masterdata/GoodsPanel.h"
#include "ui/FileDialogChooser.h"
#include "ui/MessageBoxPrompt.h"
#include "store/Database.h"
#include "core/ListModel.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdio>

using merxa::bench::statusKb;

namespace {

// The searches measured: by name, texts of 1 to 5 characters the catalogue
// holds often, seldom or never; by code, a prefix many codes share, a few
// digits, the whole code of the last goods item and codes no item has.
struct Search {
    const char* field;
    QString text;
    const char* what;
};

QList<Search> searches(merxa::Database& db)
{
    const QString last = db.scalar(QStringLiteral("SELECT 商品编号 FROM 商品信息 ORDER BY rowid DESC LIMIT 1")).toString();
    const QString lastName =
        db.scalar(QStringLiteral("SELECT 商品名称 FROM 商品信息 ORDER BY rowid DESC LIMIT 1")).toString();
    return {
        {"商品名称", QStringLiteral("牛"), "1 character, often"},
        {"商品名称", QStringLiteral("米粉"), "2 characters"},
        {"商品名称", QStringLiteral("牛肉干 500g"), "a name and a size"},
        {"商品名称", lastName, "the last goods item's whole name"},
        {"商品名称", QStringLiteral("牛肉米粉"), "no such name"},
        {"商品编号", QStringLiteral("691"), "a prefix of every code"},
        {"商品编号", QStringLiteral("6910001"), "a prefix of 100,000 codes"},
        {"商品编号", QStringLiteral("12345"), "5 digits"},
        {"商品编号", last, "the last goods item's whole code"},
        {"商品编号", last.left(8), "its first 8 digits"},
        {"商品编号", last.right(6), "its last 6 digits"},
        {"商品编号", QStringLiteral("6920001"), "a prefix no code has"},
    };
}

// The first rows of a search as the goods list reads them: the times of
// repeated runs, with the rows found.
merxa::bench::Timings searchFirstRows(merxa::Database& db, const Search& s, int* rows)
{
    merxa::ListModel model;
    model.setColumns(merxa::goods::listColumns());
    const merxa::ListQuery query =
        merxa::ListQuery::make(merxa::goods::queryFields(), QString::fromUtf8(s.field), s.text);
    merxa::bench::Timings t;
    for (int i = 0; i < 21; ++i)
        *rows = t.measure([&] {
            model.setSource(merxa::goods::allGoods(db, query), 200);
            return model.rowCount();
        });
    return t;
}

double settle(QElapsedTimer& t)
{
    QApplication::processEvents();
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e9;
}

int measureSearches(merxa::Database& db, merxa::bench::Machine& machine)
{
    const int goodsCount = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 商品信息")).toInt();
    std::printf("first rows of a search, %d goods (median of 21 runs; up to 200 rows):\n", goodsCount);
    for (const Search& s : searches(db)) {
        int rows = 0;
        const merxa::bench::Timings t = searchFirstRows(db, s, &rows);
        const double ms = merxa::bench::quantile(t.wall, 0.5);
        machine.figure(ms, "  %s %-22s %7.3f ms (processor %6.3f ms)  %3d rows  (%s)", s.field, qPrintable(s.text),
                       ms, merxa::bench::quantile(t.cpu, 0.5), rows, s.what);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    const merxa::bench::ShopOptions shop;
    const QCommandLineOption &dir = shop.dir, &goods = shop.goods;
    const QCommandLineOption searchesOnly(QStringLiteral("searches-only"),
                                          QStringLiteral("only the searches (the panel left out)"));
    p.addOptions({dir, goods, searchesOnly});
    p.process(app);

    merxa::ShopSize size;
    size.goods = p.value(goods).toInt();
    QString error;
    {
        merxa::Database gen;
        QElapsedTimer t;
        t.start();
        if (!merxa::ensureShop(gen, p.value(dir), size, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("shop ready in %.1f s (%s)\n", t.elapsed() / 1000.0, qPrintable(gen.filePath()));
    }
    const long rssBefore = statusKb("VmRSS:");

    merxa::Database db;
    db.open(p.value(dir));
    merxa::bench::Machine machine(db.filePath());
    if (p.isSet(searchesOnly))
        return measureSearches(db, machine);
    merxa::MessageBoxPrompt prompt;
    QElapsedTimer t;
    t.start();
    merxa::FileDialogChooser files;
    merxa::GoodsPanel panel(db, prompt, files);
    panel.resize(1280, 720);
    panel.show();
    panel.LoadShangPinXiaoShou();
    const double firstRows = settle(t);
    merxa::ListModel* model = panel.listView()->listModel();
    const int shownFirst = model->rowCount();

    t.restart();
    panel.LoadFromTable();
    const double treeLoad = settle(t);
    int nodes = 0;
    for (QTreeWidgetItemIterator it(panel.treeView()); *it; ++it)
        ++nodes;

    panel.findChild<QComboBox*>(QStringLiteral("Combo1_14"))->setCurrentText(QStringLiteral("商品名称"));
    panel.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->setText(QStringLiteral("牛肉干 500g"));
    t.restart();
    panel.findChild<QPushButton*>(QStringLiteral("Command1_9"))->click();
    const double query = settle(t);
    const int queryRows = model->rowCount();

    panel.findChild<QComboBox*>(QStringLiteral("Combo1_14"))->setCurrentText(QStringLiteral("商品编号"));
    panel.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->setText(QStringLiteral("6910001"));
    t.restart();
    panel.findChild<QPushButton*>(QStringLiteral("Command1_9"))->click();
    const double queryCode = settle(t);

    QTreeWidgetItem* root = panel.treeView()->topLevelItem(0);
    t.restart();
    Q_EMIT panel.treeView()->itemClicked(root, 0);
    const double rootClick = settle(t);
    const int rootRows = model->rowCount();

    // Scrolling through a whole unfiltered list: every row read.
    panel.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->clear();
    panel.findChild<QPushButton*>(QStringLiteral("Command1_9"))->click();
    const long peakBeforeAll = statusKb("VmHWM:");
    const long rssBeforeAll = statusKb("VmRSS:");
    t.restart();
    model->fetchAll();
    const double all = settle(t);
    const long peak = statusKb("VmHWM:");
    const long rssAll = statusKb("VmRSS:");

    machine.figure(firstRows * 1e3, "first rows shown        %7.3f s  (%d rows in the first batch)", firstRows,
                   shownFirst);
    machine.figure(treeLoad * 1e3, "category tree load      %7.3f s  (%d nodes)", treeLoad, nodes);
    machine.figure(query * 1e3, "query 商品名称          %7.3f s  (%d rows in the first batch)", query, queryRows);
    machine.figure(queryCode * 1e3, "query 商品编号          %7.3f s", queryCode);
    machine.figure(rootClick * 1e3, "click on the root       %7.3f s  (%d rows in the first batch)", rootClick,
                   rootRows);
    machine.figure(all * 1e3, "read all %d rows    %7.3f s", model->rowCount(), all);
    machine.note("memory before panel     %7.1f MB", rssBefore / 1024.0);
    machine.note("before reading all      %7.1f MB (peak so far %.1f MB)", rssBeforeAll / 1024.0,
                 peakBeforeAll / 1024.0);
    machine.note("all rows read           %7.1f MB", rssAll / 1024.0);
    machine.note("peak memory             %7.1f MB", peak / 1024.0);

    return measureSearches(db, machine);
}
