#pragma once
// The one statistics panel: grouping box, date(s), 统计, Excel 输出, 打印,
// the totals list with a bar chart of its rows beside it, and the lines of
// the chosen row below. The three statistics panels (利润统计, 销售统计,
// 单日销售统计) are this class with their StatisticsDef.
#include "output/Workbook.h"
#include "reports/Statistics.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QChart;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;

namespace merxa {

class Database;
class ListModel;
class ListView;
class Prompt;

// What the panel's 打印 and Excel 输出 do; the caller hands in the system's
// outputs (tests hand in their own).
struct StatisticsOutputs {
    // Prints the totals list under the title, the chart on a page after it.
    std::function<void(QWidget* parent, ListView* totals, const QString& title, const QImage& chart)> print;
    // Exports the totals list with a native chart of the given columns.
    std::function<void(QWidget* parent, ListView* totals, const SheetChart& chart)> exportList;
};

class StatisticsPanel : public QWidget {
    Q_OBJECT
public:
    StatisticsPanel(const stats::StatisticsDef& def, Database& db, Prompt& prompt, StatisticsOutputs outputs,
                    QWidget* parent = nullptr);

    // 统计: totals of the chosen grouping and period, the chart, and the
    // lines of the first row.
    void runStatistics();
    // The lines of a totals row (a click on it).
    void showLines(int row);

    const stats::StatisticsDef& def() const { return m_def; }
    ListModel* totalsModel() const { return m_totals; }
    ListModel* linesModel() const { return m_lines; }
    QChart* chart() const { return m_chart; }
    // The line under the chart naming the groups left out of it.
    QLabel* othersLabel() const { return m_others; }
    QLabel* takingsLabel() const { return m_takings; }
    // The chart as printed, the line of the other groups under it.
    QImage chartImage() const;
    // The chart written into an exported workbook: the chart measure's column of each kind.
    SheetChart sheetChart() const;

private:
    void fillChart();
    stats::Period period() const;

    const stats::StatisticsDef& m_def;
    Database& m_db;
    Prompt& m_prompt;
    StatisticsOutputs m_outputs;
    QComboBox* m_grouping;
    QDateEdit* m_from;
    QDateEdit* m_to = nullptr;
    ListModel* m_totals;
    ListView* m_totalsView;
    ListModel* m_lines;
    ListView* m_linesView;
    QChartView* m_chartView;
    QChart* m_chart;
    QLabel* m_others; // the groups left out of the bars
    QLabel* m_takings; // the till's takings per payment method
    // What the totals list shows: its grouping, period and rows.
    QString m_shownGrouping;
    stats::Period m_shownPeriod;
    QVector<stats::StatisticsRow> m_rows;
};

} // namespace merxa
