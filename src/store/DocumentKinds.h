#pragma once
// The one table of document kinds: what each kind of document is called,
// how it is numbered, where it is stored, what its lines look like, which
// way it moves stock and which function keys drive its screen. Numbering,
// the daily mail, the key dispatch, the line model, the document store and
// the stock posting all read this table; a new kind is a new row.
//
// The table speaks of actions, never of widgets: a screen maps each action
// to its own button.
#include "store/Panels.h"

#include <QList>
#include <QString>
#include <optional>

namespace merxa {

// Every document kind by a typed id; the registry row of each holds all its
// facts (DocumentKinds::byId).
enum class DocKind {
    Retail,          // 零售
    RetailReturn,    // 零售退货
    Delivery,        // 配送
    Wholesale,       // 批发销售
    WholesaleReturn, // 批发退货
    Purchase,        // 采购入库
    PurchaseReturn,  // 入库退货
    Scrap,           // 报废
    Stocktake,       // 盘点
    Receipt,         // 收款
    Payment,         // 付款
};

// What a function key does on a document screen.
enum class DocAction {
    None,
    WholeDiscount,   // whole-order ratio or amount
    ChangeQuantity,
    ChangeListPrice, // 原价 / 吊牌价 / 价格
    ChangeUnitPrice, // 折后单价
    ChangeDiscount,
    DeleteLine,
    ClearLines,
    Save,            // settle and post / save
    OpenDrawer,
    PrintNote,       // delivery note
    CancelDeal,      // delivery: 交易取消
    Hold,
    Retrieve,
};

struct KeyBinding {
    int key;          // Qt::Key
    DocAction action;
    QString caption;  // the button's caption, which names the key
};

// The columns a document's lines carry on screen.
enum class LineShape {
    None,             // no goods lines (payments, receipts)
    Priced,           // 数量, 原价, 折扣, 折后单价, 金额 (retail, delivery, wholesale)
    PricedWithExpiry, // the same with 过期日期 (purchase)
    Scrap,            // 数量, 价格, 金额
    Stocktake,        // 账面数量, 实盘数量, 盈亏, 原价, 金额
};

// How the value of a stock move is taken.
enum class StockValue {
    None,
    AtCost,      // the stock row's current 成本价 c (sales, returns, scrap)
    AtLinePrice, // the line's 折后单价 (a purchase receipt: that is its cost)
};

// Where a document of the kind is entered and changed.
enum class DocScreen {
    Till,         // the front desk till, panel Panels::Till
    DeliveryTill, // the delivery till, panel Panels::DeliveryTill
    StockScreen,  // a modal document screen (purchase, wholesale, scrap, stocktake)
    Settlement,   // the payment or receipt form
};

// Every fact of a kind, stated in its row: nothing is guessed from the
// schema (a test checks the rows against it).
struct DocumentKindDef {
    DocKind id = DocKind::Retail;
    QString name = {};             // the current document kind ("零售"); also 类别 / 分类 where stored
    QString title = {};            // screen title ("前台零售")
    QString prefix = {};           // number prefix ("LSD")
    QString headerTable = {};      // "零售单"
    QString lineTable = {};        // "零售单明细"
    QString lineKey = QStringLiteral("单号"); // column of the lines holding the header's number
    QString kindValue = {};        // 类别 written on the header; empty when the table holds one kind
    QString lineKindValue = {};    // 分类 written on posted lines; empty when the lines have none
    bool holdable = false;         // can be held (挂单='Y'); such kinds list and count only posted rows
    LineShape lineShape = LineShape::None;
    QString listPriceColumn = {};  // the line column holding the list price (吊牌价, 原价, 价格, 单价)
    int stockDirection = 0;        // -1 out of stock, +1 into stock, 0 none
    StockValue stockValue = StockValue::None;
    bool stockCheck = false;       // entry and quantity edits check the stock on hand
    bool newStockRow = false;      // a posting creates the 库存 row when the code has none
    bool costOnLines = false;      // lines carry 成本价, 成本金额, 利润额
    bool onlyCompletedPosts = false; // only 流程='交易完成' has moved stock (delivery)
    QString party = {};            // "客户", "供应商" or empty
    int points = 0;                // member points: +1 earns, -1 takes back, 0 none
    int salesChannel = 0;          // position in the daily mail's totals; 0 = not a sales channel
    bool salesOnlyCompleted = false; // the mail counts only completed deliveries
    QList<KeyBinding> keys = {};   // function keys of the kind's screen

    // --- Where the kind lives in the program ---
    DocScreen screen = DocScreen::StockScreen;
    QString saveQuestion = {};     // asked before a document screen saves; empty: none asked
    QString noParty = {};          // refused when a document screen saves without a party; empty: none needed
    QString menuEntry = {};        // the menu entry that opens the kind ("S11"), gated by `right`
    QString right = {};            // the right (column of 用户) that opens the kind ("前台零售")
    int historyPanel = 0;          // the panel browsing the kind's documents (Panels::)
    int reportPanel = 0;           // the panel of the kind's line report; 0: none
};

namespace DocumentKinds {

const QList<DocumentKindDef>& all();
// The row of a kind; every kind has one.
const DocumentKindDef& byId(DocKind id);
// By the current document kind ("零售", "批发退货", "盘点", "收款"...), or null.
const DocumentKindDef* byName(const QString& name);
// The id of a kind name; nothing for a name that is no kind.
std::optional<DocKind> idOf(const QString& name);
// By number prefix ("LSTD"), or null.
const DocumentKindDef* byPrefix(const QString& prefix);
// The action a key has under a kind; DocAction::None when the key does nothing.
DocAction actionForKey(const QString& kindName, int key);
// The binding of an action under a kind, or null.
const KeyBinding* binding(const DocumentKindDef& kind, DocAction action);

} // namespace DocumentKinds

} // namespace merxa
