#pragma once
// The document history browsers as one table: the nine document kinds
// (采购入库, 入库退货, 配送, 报废, 盘点, 零售, 零售退货, 批发销售, 批发退货)
// and the two settlement histories (付款, 收款). A row says which table a
// browser lists, which rows it keeps (kind, 挂单), its columns, its search
// items, its controls and where 添加 / 修改 hand over. The reading is plain
// logic (no widgets), so a benchmark or a report can call it directly.
#include "core/ListModel.h"
#include "core/ListQuery.h"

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

// Where 添加 and 修改 take a document.
enum class Entry {
    StockScreen, // the modal entry screens frmCGJH, frmBaoSun, frmPanDian, frmPFXS
    Till,        // the front desk Panel1_5
    DeliveryTill, // the delivery till Panel1_34
    Settlement,  // the payment / receipt forms frmFuKuan, frmShouKuan
};

struct HistoryKindDef {
    QString kind;        // the document kind of DocumentKinds ("采购入库", "付款")
    int panel = 0;       // Panel1_<panel>
    QString loader;      // LoadCaiGouJinHuo
    QString condition;   // the stored condition's name: sCon12
    QString headerTable; // 采购单
    QString lineTable;   // 采购单明细
    QString lineKey;     // the lines' column holding the header's 单号 (付款单号 for payments)
    QString kindValue;   // 类别 the header rows must carry; empty: the table holds one kind
    bool postedOnly = false; // only 挂单<>'Y'
    QVector<ListColumn> headerColumns;
    QVector<ListColumn> lineColumns;
    // Search: the field box and its items, or (settlement histories) one
    // fixed field searched with the party box.
    QString chooser;     // Combo1_2; empty: no field box
    QList<SearchItem> searchItems;
    QString text;        // Text1_5, or the party box Combo1_8
    QString partyTable;  // 供应商 / 客户: the text box is a drop-down of its names; empty: a text box
    QString fromDate, toDate; // DTPicker1_5 / DTPicker1_6
    QString headerList, lineList; // ListView1_3 / ListView1_4
    QString buttonArray; // Command3: buttons <array>_1 添加, _2 修改, _3 删除, _4 Excel 输出, _6 打印
    QString queryButton; // Command3_7 or Command19_13
    QString printTitle;  // "采购入库单据"
    Entry entry = Entry::StockScreen;
    QString entryScreen; // frmCGJH, Panel1_5 ...: for the reader
    // The fill sets the current document kind (the nine document browsers).
    bool setsDocumentKind = true;
};

// The eleven browsers in panel order of the menus: 3, 4, 6, 7, 8, 21, 22,
// 23, 24, 28, 29.
const QList<HistoryKindDef>& kinds();
// By document kind ("零售退货", "付款"), or null.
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
