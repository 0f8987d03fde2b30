/*
 * Builds one statistics panel from its StatisticsDef: a grouping box and one or two date boxes
 * above a totals list, a bar chart with two text lines beside it, and the counted lines below.
 * runStatistics reads the boxes, asks stats::computeStatistics for the rows, and keeps those rows
 * together with the grouping and period that produced them. Later clicks on a totals row fetch
 * lines with those kept filters, even if the boxes have since changed. The screen chart, the
 * printed image and the workbook chart all come from stats::chartGroups over the same kept rows,
 * so all three show the same bars.
 */
#include "reports/StatisticsPanel.h"

#include "core/ListModel.h"
#include "core/Payments.h"
#include "core/Prompt.h"
#include "store/Format.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"
#include "ui/QueryRow.h"

#include <QBarCategoryAxis>
#include <QHorizontalBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace merxa {

namespace {

// The Chinese sans-serif of the chart's title, axes and legend.
QFont chartFont(int points, bool bold = false)
{
    // setFamilies gives a fallback list, and the first family installed on the machine is used.
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                   QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QDateEdit* dateBox(const QString& name, QWidget* parent)
{
    // Each box starts at today's date. The def's name becomes its objectName, so the box can be
    // found by that name.
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

// The bar chart of a statistic: the largest groups as horizontal bars, the
// largest on top, one bar set per sales kind that has any value, each bar
// with its value written at its end; a pointer resting on a bar shows its
// exact figure. The groups left out are the line under the chart.
void fillBarChart(QChart* chart, const stats::StatisticsDef& def, const stats::ChartGroups& groups)
{
    // Called again on the panel's own chart after every run, and once on a fresh chart for the
    // printed image. removeAllSeries drops the previous run's bars before the new series is added.
    chart->setTitleFont(chartFont(10, true));
    chart->legend()->setFont(chartFont(9));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->removeAllSeries();
    chart->setTitle(stats::measureCaption(def.chartMeasure));
    // The axes are made once and refilled: the chart keeps one of each.
    auto* y = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Vertical).value(0));
    auto* x = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
    // A fresh chart has no axes yet, so they are made here. On a reused chart, the lookups above
    // find the ones already attached.
    if (!y) {
        y = new QBarCategoryAxis(chart);
        y->setLabelsFont(chartFont(9));
        chart->addAxis(y, Qt::AlignLeft);
    }
    if (!x) {
        x = new QValueAxis(chart);
        x->setLabelsFont(chartFont(8));
        chart->addAxis(x, Qt::AlignBottom);
    }
    // The bars from the bottom up: the largest comes last, on top.
    QStringList categories;
    // Example: bars A 500, B 300, C 100 (largest first) become the categories C, B, A, so A ends
    // up at the top.
    for (auto it = groups.bars.crbegin(); it != groups.bars.crend(); ++it)
        categories << it->label;
    auto* series = new QHorizontalBarSeries;
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // Labels are allowed many significant digits, so a large sum is written in full rather than
    // shortened.
    series->setLabelsPrecision(15);
    // Both bounds start at 0, so the value axis always includes zero, whatever the sign of the
    // values.
    double low = 0, high = 0;
    for (int k : groups.kinds) {
        auto* set = new QBarSet(stats::salesKinds()[k].name);
        set->setLabelFont(chartFont(8));
        set->setLabelColor(Qt::black);
        // Each set is filled in the same reversed order as the categories, so index i of every set
        // belongs to categories[i]. The hover handler relies on this.
        for (auto it = groups.bars.crbegin(); it != groups.bars.crend(); ++it) {
            const double v = it->values[k].toDouble();
            *set << v;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        const QString kindName = stats::salesKinds()[k].name;
        // The lambda takes its own copy of the category list. The index the hover signal gives is
        // therefore enough to name the bar and show its exact figure.
        QObject::connect(set, &QBarSet::hovered, set, [set, categories, kindName](bool on, int index) {
            if (!on) {
                QToolTip::hideText();
                return;
            }
            QToolTip::showText(QCursor::pos(), QStringLiteral("%1　%2：%3")
                                                   .arg(categories.value(index), kindName, fmtMoney(set->at(index))));
        });
        series->append(set);
    }
    chart->addSeries(series);
    // The reused axis is cleared first, so categories from the previous run do not remain.
    y->clear();
    y->append(categories);
    y->setTruncateLabels(false); // a brand name is read whole
    // Room at the ends of the bars for their values.
    const double span = high > low ? high - low : 1;
    x->setRange(low < 0 ? low - span * 0.18 : 0, high > 0 ? high + span * 0.18 : (low < 0 ? 0 : 1));
    // A span of 100 or more gets whole-number ticks; a smaller span keeps two decimals.
    x->setLabelFormat(span >= 100 ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    x->setTickCount(5);
    series->attachAxis(x);
    series->attachAxis(y);
    // With one kind drawn, the legend would only repeat that kind's name, so it is hidden.
    chart->legend()->setVisible(groups.kinds.size() > 1);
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
    // A def with an empty toDate gets one date box. m_to then stays null, and period() uses that
    // one date for both ends.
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
    // The line list has the profit column only on a panel that is not the sales kind.
    m_lines->setColumns(stats::lineColumns(!def.sales));
    m_linesView = new ListView(this);
    m_linesView->setObjectName(def.linesList);
    m_linesView->setListModel(m_lines);

    // The chart has no parent; the QChartView below takes ownership of it.
    m_chart = new QChart;
    auto* chartPane = new QWidget(this);
    m_chartView = new QChartView(m_chart, chartPane);
    m_chartView->setObjectName(def.chart);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_others = new QLabel(chartPane);
    m_others->setObjectName(def.chart + QStringLiteral("Others"));
    m_others->setWordWrap(true);
    m_others->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* paneLayout = new QVBoxLayout(chartPane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->addWidget(m_chartView, 1);
    paneLayout->addWidget(m_others);
    // What the till took per payment method over the period.
    m_takings = new QLabel(chartPane);
    m_takings->setObjectName(def.chart + QStringLiteral("Takings"));
    m_takings->setWordWrap(true);
    m_takings->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until a run finds any payments in its period.
    m_takings->setVisible(false);
    paneLayout->addWidget(m_takings);
    chartPane->setMinimumWidth(420);
    // m_rows is still empty here, so this draws an empty chart with its title and axes, and the
    // others line stays hidden.
    fillChart();

    // The chart gets half the width to start with; the handle between
    // gives it more.
    auto* top = new QSplitter(Qt::Horizontal, this);
    top->addWidget(m_totalsView);
    top->addWidget(chartPane);
    top->setChildrenCollapsible(false);
    top->setStretchFactor(0, 1);
    top->setStretchFactor(1, 1);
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
    // Each output is optional: an empty std::function leaves the button doing nothing.
    connect(exportList, &QPushButton::clicked, this, [this] {
        if (m_outputs.exportList)
            m_outputs.exportList(this, m_totalsView, sheetChart());
    });
    connect(print, &QPushButton::clicked, this, [this] {
        if (m_outputs.print)
            m_outputs.print(this, m_totalsView, m_def.printTitle, chartImage());
    });
    // A click and an activation both end in showLines, which takes the list's row number as an
    // index into m_rows.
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
    // A reversed period is refused with a message before any query runs. With one date box, from
    // equals to, so this never triggers.
    if (p.to < p.from) {
        m_prompt.message(QStringLiteral("开始日期不能晚于结束日期。"));
        return;
    }
    const QString grouping = m_grouping->currentText();
    QVector<stats::StatisticsRow> rows;
    // When the statistics query fails, the method returns here. The rows, grouping, period and
    // list shown before stay as they were.
    if (!guarded(this, [&] { rows = stats::computeStatistics(m_db, grouping, p); }))
        return;
    // These three are stored together so that showLines later repeats exactly the filters behind
    // the shown totals.
    m_rows = rows;
    m_shownGrouping = grouping;
    m_shownPeriod = p;
    m_totals->setRows(stats::totalsRows(m_def, m_rows));
    QVector<Payment> takings;
    // A failure here is not checked. The takings stay empty and their label is hidden, while the
    // new totals are still shown.
    guarded(this, [&] {
        // Both bounds are inclusive and compared as yyyy-MM-dd text, which sorts in date order.
        takings = payments::takings(m_db, QStringLiteral("日期>=? AND 日期<=?"),
                                    {p.from.toString(QStringLiteral("yyyy-MM-dd")), p.to.toString(QStringLiteral("yyyy-MM-dd"))});
    });
    QStringList byMethod;
    for (const Payment& t : takings)
        byMethod << t.method + QLatin1Char(' ') + t.amount.toString();
    m_takings->setText(QStringLiteral("前台收款：") + byMethod.join(QStringLiteral("，")));
    m_takings->setVisible(!byMethod.isEmpty());
    fillChart();
    // The old lines are cleared first, so a run that finds no rows does not leave the previous
    // run's lines on screen.
    m_lines->clear();
    if (!m_rows.isEmpty()) {
        m_totalsView->selectFirstRow();
        showLines(0);
    }
}

void StatisticsPanel::showLines(int row)
{
    // An invalid click index (-1) or a row beyond the kept rows is ignored.
    if (row < 0 || row >= m_rows.size())
        return;
    guarded(this, [&] {
        // The lines use the grouping and period of the last successful run, not what the boxes
        // show now.
        m_lines->setSource(
            stats::statisticLines(m_db, m_shownGrouping, m_rows[row].key, m_shownPeriod, !m_def.sales), 300);
    });
}

void StatisticsPanel::fillChart()
{
    // The chart groups are recomputed from the kept rows, not read back from the totals list.
    const stats::ChartGroups groups = stats::chartGroups(m_def.chartMeasure, m_rows);
    fillBarChart(m_chart, m_def, groups);
    m_others->setText(groups.otherLine());
    m_others->setVisible(groups.otherCount > 0);
}

QImage StatisticsPanel::chartImage() const
{
    // Drawn at a fixed width, about as wide as a printed table, whatever
    // the panel's size on screen; tall enough for every bar, with the line
    // of the other groups under it.
    const stats::ChartGroups groups = stats::chartGroups(m_def.chartMeasure, m_rows);
    // A separate chart and an off-screen view are used, so the on-screen chart keeps its size. The
    // view lives on the stack and takes the chart with it when the method returns.
    auto* chart = new QChart;
    fillBarChart(chart, m_def, groups);
    QChartView view(chart);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setRenderHint(QPainter::Antialiasing);
    // The height grows with the number of drawn bars. Example: 10 groups × 3 kinds = 30 gives 160
    // + 1020 = 1180. 2 groups × 1 kind gives 194, which is raised to 400.
    const int barRows = int(groups.bars.size()) * std::max<int>(1, int(groups.kinds.size()));
    view.resize(1200, std::clamp(160 + 34 * barRows, 400, 1400));
    // WA_DontShowOnScreen lets show() lay out and size the view without a window appearing.
    // Activating the chart layout places the bars before the grab.
    view.show();
    chart->layout()->activate();
    const QImage drawn = view.grab().toImage();
    const QString others = groups.otherLine();
    if (others.isEmpty())
        return drawn;
    const QFont font = chartFont(11);
    // The 4000-pixel height is only an upper bound for measuring the wrapped text. The 16 pixels
    // added below are padding.
    const QRect textRect(20, 0, drawn.width() - 40, 4000);
    const int textHeight =
        QFontMetrics(font).boundingRect(textRect, Qt::TextWordWrap | Qt::AlignLeft, others).height() + 16;
    // The result is the chart image with the text's height added underneath, on a white fill.
    QImage out(drawn.width(), drawn.height() + textHeight, QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, drawn);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(20, drawn.height(), drawn.width() - 40, textHeight), Qt::TextWordWrap | Qt::AlignLeft, others);
    p.end();
    return out;
}

SheetChart StatisticsPanel::sheetChart() const
{
    SheetChart c;
    c.title = stats::measureCaption(m_def.chartMeasure);
    // The value columns are the totals columns whose measure is the chart's measure, shifted by
    // two. Example: kind column 4 becomes workbook column 6.
    c.categoryColumn = 1; // 项目
    const QList<stats::TotalsColumn> cols = stats::totalsKindColumns(m_def);
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].measure == m_def.chartMeasure)
            c.valueColumns << i + 2; // after 序号 and 项目
    // The workbook draws the figures the screen draws.
    const stats::ChartGroups groups = stats::chartGroups(m_def.chartMeasure, m_rows);
    // The categories go in largest-first order, without the reversal the screen chart needs.
    for (const stats::ChartBar& b : groups.bars)
        c.bars.categories << b.label;
    for (int k : groups.kinds) {
        c.bars.seriesNames << stats::salesKinds()[k].name;
        QVector<double> values;
        for (const stats::ChartBar& b : groups.bars)
            values << b.values[k].toDouble();
        c.bars.values << values;
    }
    c.bars.note = groups.otherLine();
    return c;
}

} // namespace merxa
