#pragma once
// The document history browsers as one table: the nine document kinds
// (采购入库, 入库退货, 配送, 报废, 盘点, 零售, 零售退货, 批发销售, 批发退货)
// and the two settlement histories (付款, 收款). A row says which table a
// browser lists, which rows it keeps (kind, 挂单), its columns, its search
// items, its controls and where 添加 / 修改 hand over. The reading is plain
// logic (no widgets), so a benchmark or a report can call it directly.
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

namespace history {

// A search item of the field box and the column it searches.
struct SearchItem {
    QString caption; // what the box shows: "当前流程"
    QString field;   // the column searched: "流程"
};

// Where 添加 and 修改 take a document: the screen of its kind.
using Entry = DocScreen;

// What a history browser reads and lists. The object names of its
// controls belong to the panel (HistoryPanel::screenOf).
struct HistoryKindDef {
    DocKind id = DocKind::Retail;
    QString kind = {};        // the kind's name ("采购入库", "付款")
    int panel = 0;            // the kind's history panel (Panels::)
    QString headerTable = {}; // 采购单
    QString lineTable = {};   // 采购单明细
    QString lineKey = {};     // the lines' column holding the header's 单号 (付款单号 for payments)
    QString kindValue = {};   // 类别 the header rows must carry; empty: the table holds one kind
    bool postedOnly = false;  // only 挂单<>'Y'
    QVector<ListColumn> headerColumns = {};
    QVector<ListColumn> lineColumns = {};
    // Search: the items of the field box, or (settlement histories) the
    // party box searching the party column.
    QList<SearchItem> searchItems = {};
    QString partyTable = {};  // 供应商 / 客户: the text box is a drop-down of its names; empty: a text box
    QString printTitle = {};  // "采购入库单据"
    Entry entry = Entry::StockScreen;
    // The fill sets the current document kind (the nine document browsers).
    bool setsDocumentKind = true;
};

// The eleven browsers in panel order of the menus: 采购入库, 入库退货, 配送,
// 报废, 盘点, 零售, 零售退货, 批发销售, 批发退货, 付款, 收款.
const QList<HistoryKindDef>& kinds();
// The browser of a kind; every kind has one.
const HistoryKindDef& kindDef(DocKind kind);
// By kind name ("零售退货", "付款"), or null.
const HistoryKindDef* kindDef(const QString& kind);
// By panel number, or null.
const HistoryKindDef* panelDef(int panel);

// The column a search item searches; empty for an item the browser does
// not have (such an item gives no text condition).
QString searchField(const HistoryKindDef& def, const QString& item);
// 查询: the chosen item (or, for a settlement history, its party box) and
// the typed text, bound; the dates from..to inclusive.
ListQuery searchCondition(const HistoryKindDef& def, const QString& item, const QString& text, const QDate& from,
                          const QDate& to);

// The header rows of the browser under a condition, in the order stored,
// read a page at a time: a browser of 100,000 documents shows its first
// rows at once. Held documents and other kinds are left out as the table
// says.
ListModel::Fetcher headerRows(const Database& db, const HistoryKindDef& def, const ListQuery& condition);
// The header statement's conditions with their bound values (kind, 挂单 and
// the search), for a caller counting or reading the same rows itself.
QStringList headerConditions(const HistoryKindDef& def, const ListQuery& condition, QVariantList& binds);
// The lines of the document with this number, in the order written.
QVector<ListRow> lineRows(const Database& db, const HistoryKindDef& def, const QString& number);
// The names of the party box of a settlement history: an empty item, then
// every 名称 of 供应商 / 客户. Empty for the other browsers.
QStringList partyChoices(const Database& db, const HistoryKindDef& def);

// Header column of the number (单号 / 单据编号), always the first.
constexpr int kNumberColumn = 0;

} // namespace history
} // namespace merxa
