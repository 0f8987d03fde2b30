#pragma once
// The sales and profit statistics: the posted lines of the three sales kinds
// (零售, 批发, 配送) summed over a period, once overall or once per row of a
// grouping's key table (brands, suppliers, customers, users, members).
// Returns count negative. The three statistics panels (利润统计, 销售统计,
// 单日销售统计) and the daily sales mail are configurations of this one
// engine; it is plain logic, callable without any screen.
#include "core/Decimal.h"
#include "core/ListModel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace merxa {

class Database;

namespace stats {

// A sales kind as the statistics count it.
struct SalesKind {
    QString name;           // "零售", "批发", "配送": the totals' column prefix
    QString documentKind;   // the sale's document kind ("零售", "批发销售", "配送")
    QString lineTable;      // "零售单明细"
    QString headerTable;    // "零售单"
    QString listPrice;      // "吊牌价" or "原价"
    bool completedOnly;     // only 流程='交易完成' counts (delivery)
    bool hasReturns;        // the table holds return lines (分类 of a return kind)
    QStringList returnKinds; // 分类 values that count negative ("零售退货")
};

// The three kinds in the totals' order: 零售, 批发, 配送.
const QList<SalesKind>& salesKinds();
enum KindIndex { Retail = 0, Wholesale = 1, Delivery = 2, KindCount = 3 };

// The grouping choices in the box's order: "" (no grouping), 商品品牌, 供应商,
// 客户, 经手人, 会员. Any other text is no grouping.
const QStringList& groupings();

// What one row sums for one kind, exactly: every line's value is taken at
// ten-thousandths (a line's list price × 数量 too) and added as such.
// Quantities are whole numbers: the running sum is brought to the nearest
// whole number after every line, halves to the even one. Return lines count
// negative in every sum.
struct KindSums {
    Decimal quantity;
    Decimal listAmount; // Σ list price × 数量 (吊牌金额; wholesale 合计金额)
    Decimal amount;     // Σ 金额 (应收金额)
    Decimal cost;       // Σ 成本金额
    Decimal profit;     // Σ 利润额
    int lines = 0;      // lines counted
    Decimal discount() const { return listAmount - amount; } // 优惠金额
};

struct StatisticsRow {
    QString key;           // 项目: the key table's key; empty without grouping
    KindSums kinds[KindCount];
};

// The period of a statistic: inclusive dates (one date: from == to).
struct Period {
    QDate from, to;
    static Period day(const QDate& d) { return {d, d}; }
};

// The statistics of a period: without grouping one row with an empty key;
// with a grouping one row per row of its key table, in the table's order
// (an empty key table gives no rows), each holding the lines whose key
// equals the row's key. One grouped query per kind. Throws DbError.
QVector<StatisticsRow> computeStatistics(const Database& db, const QString& grouping, const Period& period);

// The lines one row of a statistic counted, with the same filters, in the
// order 零售, 配送, 批发, each table in stored order; returns shown negative
// as they are counted. columns: lineColumns(withProfit).
ListModel::Fetcher statisticLines(const Database& db, const QString& grouping, const QString& key,
                                  const Period& period, bool withProfit);

// What a statistics panel shows per kind.
enum class Measure { Quantity, ListAmount, Discount, Amount, Cost, Profit };
Decimal measureValue(const KindSums& s, Measure m);

struct TotalsColumn {
    QString heading; // "零售数量"
    int kind;        // KindIndex
    Measure measure;
};

// One statistics panel as a configuration.
struct StatisticsDef {
    int panel;              // Panel1_<panel>
    QString title;          // "利润统计"
    QString grouping;       // the grouping box: "Combo1_5"
    QString fromDate;       // "DTPicker1_3"
    QString toDate;         // "DTPicker1_4"; empty: one date (fromDate)
    QString runButton;      // "统计": "Command11_1"
    QString exportButton;   // "Excel 输出": "Command31_11"
    QString printButton;    // "打印": "Command31_12"
    QString printTitle;     // "利润统计"
    QString totalsList;     // "ListView1_35"
    QString linesList;      // "ListView1_52"
    bool sales;             // the sales column set (else profit)
    Measure chartMeasure;   // what the bar chart shows per kind
    QString chart;          // the chart's objectName
};

// 利润统计 (11), 销售统计 (42), 单日销售统计 (43).
const QList<StatisticsDef>& statisticsPanels();
const StatisticsDef* statisticsPanel(int panel);

// The totals list: 序号, 项目 and the kind columns of the panel.
QList<TotalsColumn> totalsKindColumns(const StatisticsDef& def);
QVector<ListColumn> totalsColumns(const StatisticsDef& def);
// The totals list's lines: 序号 from 1, 项目 trimmed, sums "0.00".
QVector<ListRow> totalsRows(const StatisticsDef& def, const QVector<StatisticsRow>& rows);
// The line list: 商品编号 … 日期, 利润额 only with profit.
QVector<ListColumn> lineColumns(bool withProfit);
// The caption of a chart measure ("利润额").
QString measureCaption(Measure m);

// What a statistics chart draws: the largest groups as bars, the rest summed
// up in one line of text under it. Kinds without any value in the period
// are left out, so a shop without deliveries sees no empty 配送 bars.
struct ChartBar {
    QString label;            // the row's 项目 ("合计" without grouping)
    Decimal values[KindCount]; // the measure per kind, "0.00"
    Decimal total;             // their sum
};
struct ChartGroups {
    QVector<ChartBar> bars;   // largest total first
    QVector<int> kinds;       // the kinds drawn, in the totals' order
    int otherCount = 0;       // groups left out of the bars
    Decimal otherValues[KindCount];
    Decimal otherTotal;
    // "其他 28 项：零售 1200.00，批发 35.50"; empty when nothing is left out.
    QString otherLine() const;
};
// The groups the chart shows: the most largest by the size of their total
// (a loss counts by its size), each with a value; groups of nothing are
// neither bars nor counted under 其他.
inline constexpr int kChartBars = 10;
ChartGroups chartGroups(Measure measure, const QVector<StatisticsRow>& rows, int most = kChartBars);

} // namespace stats

} // namespace merxa
