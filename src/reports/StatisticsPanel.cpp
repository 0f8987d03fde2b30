#include "reports/StatisticsPanel.h"

#include "core/ListModel.h"
#include "core/Prompt.h"
#include "store/Format.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"
#include "ui/QueryRow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace merxa {

namespace {

// The Chinese sans-serif of the chart's title, axes and legend.
QFont chartFont(int points, bool bold = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                   QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QDateEdit* dateBox(const QString& name, QWidget* parent)
{
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

// A category of the chart: the row's 项目, "合计" for the one row without
// grouping.
QString categoryOf(const stats::StatisticsRow& row)
{
    const QString key = row.key.trimmed();
    return key.isEmpty() ? QStringLiteral("合计") : key;
}

// The bar chart of a statistic: one bar set per sales kind, one category
// per totals row, the panel's chart measure as shown in the list.
void fillBarChart(QChart* chart, const stats::StatisticsDef& def, const QVector<stats::StatisticsRow>& rows)
{
    chart->setTitleFont(chartFont(10, true));
    chart->legend()->setFont(chartFont(9));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->removeAllSeries();
    chart->setTitle(stats::measureCaption(def.chartMeasure));
    // The axes are made once and refilled: the chart keeps one of each.
    auto* x = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    if (!x) {
        x = new QBarCategoryAxis(chart);
        x->setLabelsFont(chartFont(8));
        chart->addAxis(x, Qt::AlignBottom);
    }
    if (!y) {
        y = new QValueAxis(chart);
        y->setLabelsFont(chartFont(8));
        y->setLabelFormat(QStringLiteral("%.2f"));
        chart->addAxis(y, Qt::AlignLeft);
    }
    // Beyond a dozen groups the bars would be too thin to read: the chart
    // keeps the groups with the largest totals, in the list's order, and
    // adds the others up under "其他" (the list shows every group).
    constexpr int kMostBars = 12;
    auto value = [&def](const stats::StatisticsRow& r, int k) { return stats::measureValue(r.kinds[k], def.chartMeasure); };
    QVector<int> shown;
    for (int i = 0; i < rows.size(); ++i)
        shown << i;
    if (rows.size() > kMostBars) {
        auto weight = [&](int i) {
            double w = 0;
            for (int k = 0; k < stats::KindCount; ++k)
                w += std::abs(value(rows[i], k));
            return w;
        };
        std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) { return weight(a) > weight(b); });
        shown.resize(kMostBars - 1);
        std::sort(shown.begin(), shown.end());
    }
    const bool others = shown.size() < rows.size();
    auto* series = new QBarSeries;
    QStringList categories;
    for (int i : shown)
        categories << categoryOf(rows[i]);
    if (others)
        categories << QStringLiteral("其他");
    double low = 0, high = 0;
    for (int k = 0; k < stats::KindCount; ++k) {
        auto* set = new QBarSet(stats::salesKinds()[k].name);
        QVector<double> values;
        for (int i : shown)
            values << value(rows[i], k);
        if (others) {
            double rest = 0;
            for (int i = 0; i < rows.size(); ++i)
                if (!std::binary_search(shown.begin(), shown.end(), i))
                    rest += value(rows[i], k);
            values << rest;
        }
        for (double raw : values) {
            const double v = roundHalfAway(raw, 2);
            *set << v;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        series->append(set);
    }
    chart->addSeries(series);
    x->clear();
    x->append(categories);
    x->setLabelsAngle(categories.size() > 5 ? -60 : 0);
    x->setTruncateLabels(false); // a brand name is read whole, slanted when crowded
    y->setRange(low, high > low ? high : low + 1);
    y->applyNiceNumbers();
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace

StatisticsPanel::StatisticsPanel(const stats::StatisticsDef& def, Database& db, Prompt& prompt,
                                 StatisticsOutputs outputs, QWidget* parent)
    : QWidget(parent)
    , m_def(def)
    , m_db(db)
    , m_prompt(prompt)
    , m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("StatisticsPanel%1").arg(def.panel));
    m_grouping = new QComboBox(this);
    m_grouping->setObjectName(def.grouping);
    m_grouping->setEditable(false); // a grouping only from the list
    m_grouping->addItems(stats::groupings());
    m_grouping->setMinimumContentsLength(6);
    m_from = dateBox(def.fromDate, this);
    if (!def.toDate.isEmpty())
        m_to = dateBox(def.toDate, this);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("统计方式"), this));
    row->addWidget(m_grouping);
    row->addSpacing(12);
    row->addWidget(new QLabel(m_to ? QStringLiteral("日期从") : QStringLiteral("日期"), this));
    row->addWidget(m_from);
    if (m_to) {
        row->addWidget(new QLabel(QStringLiteral("到"), this));
        row->addWidget(m_to);
    }
    row->addStretch(1);
    auto button = [&](const QString& name, const QString& caption) { return addRowButton(row, this, name, caption); };
    auto* run = button(def.runButton, QStringLiteral("统计"));
    auto* exportList = button(def.exportButton, QStringLiteral("Excel 输出"));
    auto* print = button(def.printButton, QStringLiteral("打印"));

    m_totals = new ListModel(this);
    m_totals->setColumns(stats::totalsColumns(def));
    m_totalsView = new ListView(this);
    m_totalsView->setObjectName(def.totalsList);
    m_totalsView->setListModel(m_totals);
    m_lines = new ListModel(this);
    m_lines->setColumns(stats::lineColumns(!def.sales));
    m_linesView = new ListView(this);
    m_linesView->setObjectName(def.linesList);
    m_linesView->setListModel(m_lines);

    m_chart = new QChart;
    m_chartView = new QChartView(m_chart, this);
    m_chartView->setObjectName(def.chart);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumWidth(320);
    fillChart();

    auto* top = new QSplitter(Qt::Horizontal, this);
    top->addWidget(m_totalsView);
    top->addWidget(m_chartView);
    top->setStretchFactor(0, 3);
    top->setStretchFactor(1, 2);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(top);
    split->addWidget(m_linesView);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(split, 1);

    connect(run, &QPushButton::clicked, this, &StatisticsPanel::runStatistics);
    connect(exportList, &QPushButton::clicked, this, [this] {
        if (m_outputs.exportList)
            m_outputs.exportList(this, m_totalsView, sheetChart());
    });
    connect(print, &QPushButton::clicked, this, [this] {
        if (m_outputs.print)
            m_outputs.print(this, m_totalsView, m_def.printTitle, chartImage());
    });
    connect(m_totalsView, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { showLines(index.row()); });
    connect(m_totalsView, &ListView::rowActivated, this, &StatisticsPanel::showLines);
}

stats::Period StatisticsPanel::period() const
{
    const QDate from = m_from->date();
    return {from, m_to ? m_to->date() : from};
}

void StatisticsPanel::runStatistics()
{
    const stats::Period p = period();
    if (p.to < p.from) {
        m_prompt.message(QStringLiteral("开始日期不能晚于结束日期。"));
        return;
    }
    const QString grouping = m_grouping->currentText();
    QVector<stats::StatisticsRow> rows;
    if (!guarded(this, [&] { rows = stats::computeStatistics(m_db, grouping, p); }))
        return;
    m_rows = rows;
    m_shownGrouping = grouping;
    m_shownPeriod = p;
    m_totals->setRows(stats::totalsRows(m_def, m_rows));
    fillChart();
    m_lines->clear();
    if (!m_rows.isEmpty()) {
        m_totalsView->selectFirstRow();
        showLines(0);
    }
}

void StatisticsPanel::showLines(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    guarded(this, [&] {
        m_lines->setSource(
            stats::statisticLines(m_db, m_shownGrouping, m_rows[row].key, m_shownPeriod, !m_def.sales), 300);
    });
}

void StatisticsPanel::fillChart()
{
    fillBarChart(m_chart, m_def, m_rows);
}

QImage StatisticsPanel::chartImage() const
{
    // Drawn at a fixed size, about as wide as a printed table, whatever
    // the panel's size on screen.
    auto* chart = new QChart;
    fillBarChart(chart, m_def, m_rows);
    QChartView view(chart);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(1200, 700);
    view.show();
    chart->layout()->activate();
    return view.grab().toImage();
}

SheetChart StatisticsPanel::sheetChart() const
{
    SheetChart c;
    c.title = stats::measureCaption(m_def.chartMeasure);
    c.categoryColumn = 1; // 项目
    const QList<stats::TotalsColumn> cols = stats::totalsKindColumns(m_def);
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].measure == m_def.chartMeasure)
            c.valueColumns << i + 2; // after 序号 and 项目
    return c;
}

} // namespace merxa
