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
#include "store/DocumentKinds.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace merxa {

class Database;

namespace reports {

// One report as a configuration. The object names of its controls belong
// to the panel (ReportPanel::screenOf).
struct ReportDef {
    DocKind id = DocKind::Retail; // the kind whose posted lines it lists
    QString name = {};         // "采购进货报表": the menu entry's caption and the print title
    int panel = 0;             // the kind's report panel (Panels::)
    QString documentKind = {}; // the kind's name ("入库退货")
    QString loaderKind = {};   // the current document kind the fill sets ("采购退货")
    QStringList items = {};    // the search field choices, the first preselected
    bool filledByMenu = true;  // false: the menu only brings the panel to the front

    const DocumentKindDef& kind() const;
};

// The nine reports, in the order of the menu 报表管理.
const QList<ReportDef>& all();
const ReportDef* byName(const QString& name);
// The report of a kind, or null (payments and receipts have none).
const ReportDef* forKind(DocKind kind);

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
