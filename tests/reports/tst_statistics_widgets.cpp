#include "app/Subsystems.h"
#include "core/Clock.h"
#include "core/ListModel.h"
#include "core/Session.h"
#include "shell/MainWindow.h"
#include "ui/Panel.h"
#include "reports/StatisticsPanel.h"
#include "store/Format.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"
#include "ui/ListView.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QtTest>

using namespace merxa;

namespace {

// Today's lines: 清泉 sells 2 and 3 at retail (one of 1 returned), 4 by
// delivery; 山泉 2 wholesale. Each line's 利润额 is its 数量, 金额 ten times.
void fillShop(Database& db)
{
    for (const char* b : {"清泉", "山泉"})
        db.insert(QStringLiteral("商品品牌"), {{QStringLiteral("名称"), QString::fromUtf8(b)}});
    const QString today = fmtDate(QDate::currentDate());
    auto line = [&](const char* table, const char* brand, double q, const char* kind) {
        QVariantMap v{{QStringLiteral("单号"), QStringLiteral("X1")},   {QStringLiteral("日期"), today},
                      {QStringLiteral("商品品牌"), QString::fromUtf8(brand)}, {QStringLiteral("数量"), q},
                      {QStringLiteral("金额"), 10 * q},                  {QStringLiteral("成本金额"), 9 * q},
                      {QStringLiteral("利润额"), q},                     {QStringLiteral("挂单"), QStringLiteral("N")}};
        if (QString::fromUtf8(table) == QStringLiteral("配送单明细"))
            v.insert(QStringLiteral("流程"), QStringLiteral("交易完成"));
        else
            v.insert(QStringLiteral("分类"), QString::fromUtf8(kind));
        db.insert(QString::fromUtf8(table), v);
    };
    line("零售单明细", "清泉", 2, "零售");
    line("零售单明细", "清泉", 3, "零售");
    line("零售单明细", "清泉", 1, "零售退货");
    line("配送单明细", "清泉", 4, "");
    line("批发单明细", "山泉", 2, "批发销售");
}

template <typename W>
W* child(QWidget& w, const QString& name)
{
    W* c = w.findChild<W*>(name);
    if (!c)
        qWarning() << "missing" << name;
    return c;
}

} // namespace

class TestStatisticsWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panels_data();
    void panels();
    void manyGroupsShowTheTenLargest();
    void wiredIntoMainWindow();
};

void TestStatisticsWidgets::panels_data()
{
    QTest::addColumn<int>("panel");
    // Chart values per kind (零售, 批发, 配送) for 清泉 and 山泉: 利润额 on the
    // profit panels, 应收金额 on the sales panel.
    QTest::addColumn<QList<QList<double>>>("bars");
    QTest::newRow("利润统计") << 11 << QList<QList<double>>{{4, 0}, {0, 2}, {4, 0}};
    QTest::newRow("销售统计") << 42 << QList<QList<double>>{{40, 0}, {0, 20}, {40, 0}};
    QTest::newRow("单日销售统计") << 43 << QList<QList<double>>{{4, 0}, {0, 2}, {4, 0}};
}

void TestStatisticsWidgets::panels()
{
    QFETCH(int, panel);
    QFETCH(QList<QList<double>>, bars);
    test::TempShop shop;
    fillShop(shop.db());
    test::ScriptedPrompt prompt;
    const stats::StatisticsDef& def = *stats::statisticsPanel(panel);
    QString printedTitle;
    QImage printedChart;
    SheetChart exported;
    StatisticsOutputs outputs;
    outputs.print = [&](QWidget*, ListView* view, const QString& title, const QImage& chart) {
        QCOMPARE(view->objectName(), def.totalsList);
        printedTitle = title;
        printedChart = chart;
    };
    outputs.exportList = [&](QWidget*, ListView* view, const SheetChart& chart) {
        QCOMPARE(view->objectName(), def.totalsList);
        exported = chart;
    };
    StatisticsPanel w(def, shop.db(), prompt, outputs);

    // The controls under their names and captions.
    auto* grouping = child<QComboBox>(w, def.grouping);
    QVERIFY(grouping);
    QVERIFY(!grouping->isEditable());
    QCOMPARE(grouping->currentText(), QString());
    QCOMPARE(grouping->count(), 6);
    auto* from = child<QDateEdit>(w, def.fromDate);
    QVERIFY(from);
    QCOMPARE(from->date(), QDate::currentDate());
    QCOMPARE(def.toDate.isEmpty(), panel == 43);
    if (!def.toDate.isEmpty())
        QVERIFY(child<QDateEdit>(w, def.toDate));
    auto* run = child<QPushButton>(w, def.runButton);
    QVERIFY(run);
    QCOMPARE(run->text(), QStringLiteral("统计"));
    QCOMPARE(child<QPushButton>(w, def.exportButton)->text(), QStringLiteral("Excel 输出"));
    QCOMPARE(child<QPushButton>(w, def.printButton)->text(), QStringLiteral("打印"));
    auto* totals = child<ListView>(w, def.totalsList);
    auto* lines = child<ListView>(w, def.linesList);
    QVERIFY(totals && lines);
    QVERIFY(child<QChartView>(w, def.chart));
    QCOMPARE(w.totalsModel()->rowCount(), 0); // nothing until 统计

    grouping->setCurrentText(QStringLiteral("商品品牌"));
    run->click();
    QCOMPARE(w.totalsModel()->rowCount(), 2);
    QCOMPARE(w.totalsModel()->cell(0, 1), QStringLiteral("清泉"));
    QCOMPARE(w.linesModel()->rowCount(), 4); // the first row's lines
    QCOMPARE(w.linesModel()->columnCount(), def.sales ? 15 : 16);

    // One bar set per kind, the grouped values of the chart's measure, as
    // horizontal bars from the bottom up: the largest (清泉) on top.
    const QList<QAbstractSeries*> series = w.chart()->series();
    QCOMPARE(series.size(), 1);
    auto* barSeries = qobject_cast<QHorizontalBarSeries*>(series.first());
    QVERIFY(barSeries);
    const QList<QBarSet*> sets = barSeries->barSets();
    QCOMPARE(sets.size(), 3);
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(sets[k]->label(), stats::salesKinds()[k].name);
        QCOMPARE(sets[k]->count(), 2);
        for (int r = 0; r < 2; ++r)
            QCOMPARE(sets[k]->at(1 - r), bars[k][r]);
    }
    QVERIFY(barSeries->isLabelsVisible());
    auto* axis = qobject_cast<QBarCategoryAxis*>(w.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(axis);
    QCOMPARE(axis->categories(), (QStringList{QStringLiteral("山泉"), QStringLiteral("清泉")}));
    QVERIFY(w.othersLabel()->isHidden());
    QCOMPARE(w.chart()->axes().size(), 2); // refilled, never added twice

    // A click on a row lists its lines.
    totals->selectRow(1);
    w.showLines(1);
    QCOMPARE(w.linesModel()->rowCount(), 1);

    // Printing hands over the title and the chart; the export the chart's columns.
    child<QPushButton>(w, def.printButton)->click();
    QCOMPARE(printedTitle, def.printTitle);
    QVERIFY(!printedChart.isNull());
    child<QPushButton>(w, def.exportButton)->click();
    QCOMPARE(exported.categoryColumn, 1);
    QCOMPARE(exported.valueColumns.size(), 3);
    QCOMPARE(exported.bars.categories, (QStringList{QStringLiteral("清泉"), QStringLiteral("山泉")}));
    QCOMPARE(exported.bars.seriesNames.size(), 3);
    for (int c : exported.valueColumns)
        QVERIFY(w.totalsModel()->column(c).heading.endsWith(stats::measureCaption(def.chartMeasure)));

    // No grouping: one row, the chart's one category "合计".
    grouping->setCurrentIndex(0);
    run->click();
    QCOMPARE(w.totalsModel()->rowCount(), 1);
    QCOMPARE(w.totalsModel()->cell(0, 1), QString());
    QCOMPARE(axis->categories(), QStringList{QStringLiteral("合计")});
    QCOMPARE(w.linesModel()->rowCount(), 5);

    // Dates the wrong way round are refused with a message.
    if (!def.toDate.isEmpty()) {
        from->setDate(QDate::currentDate().addDays(1));
        run->click();
        QCOMPARE(prompt.last(), QStringLiteral("开始日期不能晚于结束日期。"));
        QCOMPARE(w.totalsModel()->rowCount(), 1);
    }
}

// Twenty brands: the chart shows the ten with the largest profit as bars,
// the largest on top, and names the other ten in the line under it, on
// screen, on paper and in the workbook; the list keeps all.
void TestStatisticsWidgets::manyGroupsShowTheTenLargest()
{
    test::TempShop shop;
    const QString today = fmtDate(QDate::currentDate());
    for (int i = 1; i <= 20; ++i) {
        const QString brand = QStringLiteral("品牌%1").arg(i, 2, 10, QLatin1Char('0'));
        shop.db().insert(QStringLiteral("商品品牌"), {{QStringLiteral("名称"), brand}});
        const double profit = i; // brands 11..20 are the largest
        shop.db().insert(QStringLiteral("零售单明细"),
                         {{QStringLiteral("单号"), QStringLiteral("X1")}, {QStringLiteral("日期"), today},
                          {QStringLiteral("商品品牌"), brand}, {QStringLiteral("数量"), 1.0},
                          {QStringLiteral("金额"), 10.0 + i}, {QStringLiteral("成本金额"), 10.0},
                          {QStringLiteral("利润额"), profit}, {QStringLiteral("挂单"), QStringLiteral("N")},
                          {QStringLiteral("分类"), QStringLiteral("零售")}});
    }
    test::ScriptedPrompt prompt;
    QImage printed;
    SheetChart exported;
    StatisticsOutputs outputs;
    outputs.print = [&](QWidget*, ListView*, const QString&, const QImage& chart) { printed = chart; };
    outputs.exportList = [&](QWidget*, ListView*, const SheetChart& chart) { exported = chart; };
    const stats::StatisticsDef& def = *stats::statisticsPanel(11);
    StatisticsPanel w(def, shop.db(), prompt, outputs);
    child<QComboBox>(w, def.grouping)->setCurrentText(QStringLiteral("商品品牌"));
    child<QPushButton>(w, def.runButton)->click();
    QCOMPARE(w.totalsModel()->rowCount(), 20);

    auto* axis = qobject_cast<QBarCategoryAxis*>(w.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(axis);
    QStringList expected;
    for (int i = 11; i <= 20; ++i)
        expected << QStringLiteral("品牌%1").arg(i);
    QCOMPARE(axis->categories(), expected);
    auto* bars = qobject_cast<QHorizontalBarSeries*>(w.chart()->series().value(0));
    QVERIFY(bars);
    QCOMPARE(bars->count(), 1); // only retail sold: one bar set
    QBarSet* retail = bars->barSets().value(0);
    QCOMPARE(retail->count(), 10);
    QCOMPARE(retail->at(9), 20.0);
    const QString others = QStringLiteral("其他 10 项：零售 55.00");
    QCOMPARE(w.othersLabel()->text(), others);
    QVERIFY(!w.othersLabel()->isHidden());

    // Paper gets the line under the chart (a taller picture); the workbook
    // the same ten bars, largest first, and the line.
    child<QPushButton>(w, def.printButton)->click();
    QVERIFY(!printed.isNull());
    QVERIFY(printed.height() > 400);
    child<QPushButton>(w, def.exportButton)->click();
    QCOMPARE(exported.bars.categories.size(), 10);
    QCOMPARE(exported.bars.categories.first(), QStringLiteral("品牌20"));
    QCOMPARE(exported.bars.values.size(), 1);
    QCOMPARE(exported.bars.values[0].first(), 20.0);
    QCOMPARE(exported.bars.note, others);
}

void TestStatisticsWidgets::wiredIntoMainWindow()
{
    test::TempShop shop;
    Database& db = shop.db();
    fillShop(db);
    test::ScriptedPrompt prompt;
    test::ScriptedFileChooser files;
    QTemporaryDir dir;
    files.names << dir.filePath(QStringLiteral("利润"));
    Session session;
    session.loginName = session.currentUser = QStringLiteral("老板");
    MainWindow main(db, session, prompt, files, Clock::system());
    wireStatistics(main, db, session);
    for (const auto& [entry, panel] : {std::pair{"S52", 11}, {"mnuSalePH", 42}, {"mnuSaleToday", 43}}) {
        main.runEntry(QString::fromLatin1(entry));
        QCOMPARE(main.currentPanel(), main.panel(panel));
        auto* w = main.panel(panel)->findChild<StatisticsPanel*>();
        QVERIFY(w);
        QCOMPARE(w->totalsModel()->rowCount(), 0); // opening does not count
    }
    // 利润统计 exported: a workbook (offered first) with its chart.
    auto* profit = main.panel(11)->findChild<StatisticsPanel*>();
    profit->runStatistics();
    main.panel(11)->findChild<QPushButton*>(QStringLiteral("Command31_11"))->click();
    QVERIFY2(QFile::exists(dir.filePath(QStringLiteral("利润.xlsx"))), qPrintable(prompt.shown.join(u'|')));
}

QTEST_MAIN(TestStatisticsWidgets)
#include "tst_statistics_widgets.moc"
