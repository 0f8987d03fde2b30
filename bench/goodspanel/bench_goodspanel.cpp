// The goods work panel with a supermarket's catalogue: time to the first
// rows, a query, a click on the root category, and peak memory.
//   bench_goodspanel [--data-dir DIR] [--goods N]
// The data folder is filled by the shop generator when it holds fewer goods.
#include "BenchSupport.h"
#include "Machine.h"
#include "ShopGenerator.h"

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

double settle(QElapsedTimer& t)
{
    QApplication::processEvents();
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e9;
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
    p.addOptions({dir, goods});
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
    t.restart();
    model->fetchAll();
    const double all = settle(t);
    const long peak = statusKb("VmHWM:");

    machine.figure(firstRows * 1e3, "first rows shown        %7.3f s  (%d rows in the first batch)", firstRows,
                   shownFirst);
    machine.figure(treeLoad * 1e3, "category tree load      %7.3f s  (%d nodes)", treeLoad, nodes);
    machine.figure(query * 1e3, "query 商品名称          %7.3f s  (%d rows in the first batch)", query, queryRows);
    machine.figure(queryCode * 1e3, "query 商品编号          %7.3f s", queryCode);
    machine.figure(rootClick * 1e3, "click on the root       %7.3f s  (%d rows in the first batch)", rootClick,
                   rootRows);
    machine.figure(all * 1e3, "read all %d rows    %7.3f s", model->rowCount(), all);
    machine.note("memory before panel     %7.1f MB", rssBefore / 1024.0);
    machine.note("peak memory             %7.1f MB", peak / 1024.0);
    return 0;
}
