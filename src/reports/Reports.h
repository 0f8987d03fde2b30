#pragma once
// The reports by document kind: nine line lists (采购进货报表 … 库存盘点报表)
// that differ only by a row of one table: the document kind whose posted
// lines they list, their panel and controls, their search items. The
// reading is one piece, lazy: the first rows of a date range come from an
// index on the line table's date, so a report over a million lines opens
// at once and the rest is read as the list scrolls (or all at once for
// printing and export).
//
// Plain logic, no widgets: a benchmark or a test runs a report with
//   const ReportDef* r = reports::byName("零售报表");
//   ListModel m; m.setColumns(reports::columns(*r));
//   m.setSource(reports::rows(db, *r, reports::condition(*r, "商品名称", "", from, to)));
#include "core/ListModel.h"
#include "core/ListQuery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace merxa {

class Database;
struct DocumentKindDef;

namespace reports {

// One report as a configuration.
struct ReportDef {
    QString name;         // "采购进货报表": the menu entry's caption and the print title
    int panel;            // Panel1_<panel>
    QString documentKind; // the kind whose posted lines it lists ("入库退货")
    QString loader;       // "LoadCaiGouJinHuoBaoBiao"
    QString loaderKind;   // the current document kind the fill sets ("采购退货")
    QString condition;    // "sCon24": the name of the stored condition
    QStringList items;    // the search field choices, the first preselected
    QString list;         // "ListView1_18"
    QString chooser;      // "Combo2"
    QString text;         // "Text1_16"
    QString fromDate;     // "DTPicker1_19"
    QString toDate;       // "DTPicker1_20"
    QString queryButton;  // "Command13_7"  查询
    QString printButton;  // "Command13_6"  打印
    QString exportButton; // "Command13_4"  Excel 输出
    bool filledByMenu = true; // false: the menu only brings the panel to the front

    const DocumentKindDef& kind() const;
};

// The nine reports, in the order of the menu 报表管理.
const QList<ReportDef>& all();
const ReportDef* byName(const QString& name);

// The list's columns: 序号, 单号 (单据编号 for scrap and stocktake), 日期,
// 经手人, the goods columns, then the kind's own line columns.
QVector<ListColumn> columns(const ReportDef& report);

// A report's condition: the search item (one of the report's items; any
// other text gives no text condition), the text, and the dates from..to,
// both inclusive (an invalid date leaves that end open).
ListQuery condition(const ReportDef& report, const QString& item, const QString& text, const QDate& from,
                    const QDate& to);

// The posted lines of the report's kind under the condition, in date order
// (lines of one day in the order they were written), each row led by its
// running 序号 from 1. An empty condition (before any query) lists every
// line of the kind, of any date.
ListModel::Fetcher rows(const Database& db, const ReportDef& report, const ListQuery& condition = {});

// How the database reads the first page of a report (SQLite's query plan,
// one step a line): for checks that the date index is used.
QString queryPlan(const Database& db, const ReportDef& report, const ListQuery& condition = {});

} // namespace reports
} // namespace merxa
