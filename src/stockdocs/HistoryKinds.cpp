/*
 * Builds, once per run, the list of history browser definitions. Each row pairs a document kind
 * with its header columns, line columns and search items, and copies the tables, keys, panel and
 * entry from that kind's DocumentKindDef. The lookups scan that list by id, name or panel.
 * searchCondition and headerConditions turn a search line into SQL conditions with binds,
 * headerRows pages the header table by rowid through a shared RowPager, lineRows reads one
 * document's lines and partyChoices lists the party names for the search box.
 */
#include "stockdocs/HistoryKinds.h"

#include "core/ListRows.h"
#include "store/Database.h"
#include "store/DocumentKinds.h"
#include "store/Utf8.h"

#include <QSqlQuery>
#include <memory>

namespace merxa::history {

namespace {

// Column makers: heading, source field (empty: the heading), width.
ListColumn text(const char* heading, const char* field = "", int width = 80)
{
    // Arguments go into ListColumn as heading, width, alignment, format and field; only the format
    // and alignment differ between these makers.
    return {s(heading), width, Qt::AlignLeft, QStringLiteral("text"), s(field)};
}
ListColumn number(const char* heading, const char* field = "", int width = 75)
{
    // A figure shown as stored (trimmed), right-aligned like the money.
    return {s(heading), width, Qt::AlignRight, QStringLiteral("text"), s(field)};
}
ListColumn money(const char* heading, const char* field = "", int width = 75)
{
    return {s(heading), width, Qt::AlignRight, QStringLiteral("money"), s(field)};
}
ListColumn quantity(const char* heading, const char* field = "", int width = 75)
{
    return {s(heading), width, Qt::AlignRight, QStringLiteral("quantity"), s(field)};
}
ListColumn date(const char* heading, const char* field = "")
{
    // Dates take no width argument and are always 85 wide.
    return {s(heading), 85, Qt::AlignLeft, QStringLiteral("date"), s(field)};
}

// --- Header lists ---
QVector<ListColumn> purchaseHeader()
{
    // Purchase and purchase return share this list; 运费 and 合计数量 use number(), so they are shown as
    // stored rather than in the quantity format.
    return {text("单号", "", 120), date("日期"), text("操作员"), text("供应商", "", 110), number("运费"),
            number("合计数量"), money("合计金额"), money("优惠金额"), money("应付金额"), money("实付金额"),
            money("欠款金额"), text("备注", "", 120)};
}
QVector<ListColumn> deliveryHeader()
{
    // The 当前流程 heading reads the 流程 column; build() remaps the matching search item in the same
    // way.
    return {text("单号", "", 120), date("日期"), text("当前流程", "流程"), text("操作员"), text("客户", "", 100),
            text("客户电话", "", 100), text("客户地址", "", 140), text("送货人"), number("送货费"),
            quantity("合计数量"), money("合计金额"), money("优惠金额"), money("应付金额"), money("实付金额"),
            money("欠款金额"), text("备注", "", 120)};
}
QVector<ListColumn> scrapHeader()
{
    // For scrap and stocktake, the heading 单据编号 reads the 单号 column.
    return {text("单据编号", "单号", 120), quantity("合计数量"), money("合计金额"), text("操作员"), date("日期")};
}
QVector<ListColumn> stocktakeHeader()
{
    return {text("单据编号", "单号", 120), quantity("合计数量"), money("合计金额"), text("操作员"), date("日期"),
            text("时间"), text("经手人")};
}
QVector<ListColumn> retailHeader()
{
    return {text("单号", "", 120), date("日期"), text("操作员"), text("客户", "", 100), number("合计数量"),
            money("合计金额"), money("优惠金额"), money("应付金额"), money("实付金额"), money("欠款金额"),
            text("备注", "", 120)};
}
QVector<ListColumn> wholesaleHeader()
{
    // Wholesale shows 应收/实收 headings over the 应付金额 and 实付金额 columns of its header table.
    return {text("单号", "", 120), date("日期"), text("操作员"), text("客户", "", 110), number("运费"),
            number("合计数量"), money("合计金额"), money("优惠金额"), money("应收金额", "应付金额"),
            money("实收金额", "实付金额"), money("欠款金额"), text("备注", "", 120)};
}
QVector<ListColumn> settlementHeader(const char* party, const char* amount, const char* method)
{
    // Payments pass 供应商, 付款金额 and 付款方式; receipts pass 客户, 收款金额 and 收款方式.
    return {text("单据编号", "单号", 120), date("日期"), text(party, "", 110), money(amount, "", 85),
            text(method), text("经手人"), text("备注", "", 140)};
}

// --- Line lists ---
QVector<ListColumn> goodsColumns()
{
    // Every goods line list starts with these columns; most headings read a 商品-prefixed field, for
    // example 类别 reads 商品类别.
    return {text("商品编号", "", 100), text("商品名称", "", 140), text("类别", "商品类别"), text("规格", "商品规格", 70),
            text("单位", "商品单位", 50), text("品牌", "商品品牌")};
}
QVector<ListColumn> withGoods(const QVector<ListColumn>& rest)
{
    return goodsColumns() + rest;
}
QVector<ListColumn> purchaseLines()
{
    // Only purchase lines carry 过期日期, and their 原价 reads its own column, whereas delivery and
    // retail read 吊牌价.
    return withGoods({date("过期日期"), text("图片", "商品图片"), number("数量", "", 60), money("原价"), money("折扣", "", 55),
                      money("折后单价"), money("金额"), text("备注", "", 120)});
}
QVector<ListColumn> deliveryLines()
{
    return withGoods({text("图片", "商品图片"), quantity("数量", "", 60), money("原价", "吊牌价"), money("折扣", "", 55),
                      money("折后单价"), money("金额"), text("备注", "", 120)});
}
QVector<ListColumn> scrapLines()
{
    return withGoods({text("图片", "商品图片"), quantity("数量", "", 60), money("价格"), money("金额"), text("备注", "", 120)});
}
QVector<ListColumn> stocktakeLines()
{
    // On a stocktake, 原价 reads the 单价 column, and 盈亏 sits beside the book and counted quantities.
    return withGoods({quantity("账面数量"), quantity("实盘数量"), quantity("盈亏", "", 60), money("原价", "单价"), money("金额"),
                      text("备注", "", 120)});
}
QVector<ListColumn> retailLines()
{
    return withGoods({text("图片", "商品图片"), number("数量", "", 60), money("原价", "吊牌价"), money("折扣", "", 55),
                      money("折后单价"), money("金额"), text("备注", "", 120)});
}
QVector<ListColumn> wholesaleLines()
{
    return withGoods({text("图片", "商品图片"), number("数量", "", 60), money("原价"), money("折扣", "", 55),
                      money("折后单价"), money("金额"), text("备注", "", 120)});
}
QVector<ListColumn> settlementLines(const char* paid, const char* owed, const char* now)
{
    // The lines of a settlement are the documents it settled; the 欠款金额 heading reads the column
    // named by owed, for example 欠付金额 for a payment.
    return {text("单据编号", "单号", 120), date("日期"), money("单据金额", "", 85), money(paid, "", 85),
            money("欠款金额", owed, 85), money(now, "", 95)};
}

QList<SearchItem> items(std::initializer_list<const char*> names)
{
    // Caption and field start out the same, so a caller can still change a field afterwards, as
    // build() does for the delivery 当前流程 item.
    QList<SearchItem> l;
    for (const char* n : names)
        l << SearchItem{s(n), s(n)};
    return l;
}

// One browser row of the table; the tables, keys, panel and entry come from the kind.
struct Row {
    DocKind id;
    QVector<ListColumn> (*header)();
    QVector<ListColumn> (*lines)();
    // Search and party default to none. Payment and receipt rows set a party instead of search
    // items, so searchField searches the party column for them.
    QList<SearchItem> search = {};
    const char* party = "";
    const char* title = "";
};

QList<HistoryKindDef> build()
{
    const QList<SearchItem> trade = items({"单号", "供应商", "操作员"});
    const QList<SearchItem> sale = items({"单号", "操作员", "客户"});
    const QList<SearchItem> count = items({"单号", "操作员"});
    QList<SearchItem> delivery = items({"单号", "当前流程", "操作员", "客户", "客户电话", "客户地址", "送货人"});
    // Item 1 is 当前流程, whose stored column is 流程.
    delivery[1].field = s("流程");
    auto payHeader = [] { return settlementHeader("供应商", "付款金额", "付款方式"); };
    auto payLines = [] { return settlementLines("已付金额", "欠付金额", "本次付款金额"); };
    auto takeHeader = [] { return settlementHeader("客户", "收款金额", "收款方式"); };
    auto takeLines = [] { return settlementLines("已收金额", "欠收金额", "本次收款金额"); };
    using K = DocKind;
    // Eleven rows, one per browsable kind; their order is the order of kinds() and so of the
    // lookups' first match.
    const Row rows[] = {
        {.id = K::Purchase, .header = purchaseHeader, .lines = purchaseLines, .search = trade, .title = "采购入库单据"},
        {.id = K::PurchaseReturn, .header = purchaseHeader, .lines = purchaseLines, .search = trade,
         .title = "入库退货单据"},
        {.id = K::Delivery, .header = deliveryHeader, .lines = deliveryLines, .search = delivery,
         .title = "配送销售单据"},
        {.id = K::Scrap, .header = scrapHeader, .lines = scrapLines, .search = count, .title = "库存报废单据"},
        {.id = K::Stocktake, .header = stocktakeHeader, .lines = stocktakeLines, .search = count,
         .title = "库存盘点单据"},
        {.id = K::Retail, .header = retailHeader, .lines = retailLines, .search = sale, .title = "零售单据"},
        {.id = K::RetailReturn, .header = retailHeader, .lines = retailLines, .search = sale, .title = "零售退货单据"},
        {.id = K::Wholesale, .header = wholesaleHeader, .lines = wholesaleLines, .search = sale, .title = "批发销售"},
        {.id = K::WholesaleReturn, .header = wholesaleHeader, .lines = wholesaleLines, .search = sale,
         .title = "批发退货"},
        {.id = K::Payment, .header = payHeader, .lines = payLines, .party = "供应商", .title = "供应商付款单据"},
        {.id = K::Receipt, .header = takeHeader, .lines = takeLines, .party = "客户", .title = "客户收款单据"},
    };
    QList<HistoryKindDef> out;
    for (const Row& r : rows) {
        const DocumentKindDef& k = DocumentKinds::byId(r.id);
        HistoryKindDef d;
        d.id = r.id;
        d.kind = k.name;
        d.panel = k.historyPanel;
        d.headerTable = k.headerTable;
        d.lineTable = k.lineTable;
        d.lineKey = k.lineKey;
        d.kindValue = k.kindValue;
        // Kinds that can be held list only what was posted; scrap and
        // stocktake are never held.
        d.postedOnly = k.holdable;
        d.headerColumns = r.header();
        d.lineColumns = r.lines();
        d.searchItems = r.search;
        // Only the payment and receipt rows name a party; partyChoices uses it as the table to
        // list and searchField uses it as the column to search.
        d.partyTable = s(r.party);
        d.printTitle = s(r.title);
        d.entry = k.screen;
        // A settlement entry does not set the document kind.
        d.setsDocumentKind = k.screen != Entry::Settlement;
        out << d;
    }
    return out;
}

} // namespace

const QList<HistoryKindDef>& kinds()
{
    // The function-local static is built on the first call, so the references and pointers handed
    // out stay valid for the whole run.
    static const QList<HistoryKindDef> list = build();
    return list;
}

const HistoryKindDef& kindDef(DocKind kind)
{
    for (const HistoryKindDef& d : kinds())
        if (d.id == kind)
            return d;
    // Only ids listed in build() may be asked for; any other reaches Q_UNREACHABLE.
    Q_UNREACHABLE();
}

const HistoryKindDef* kindDef(const QString& kind)
{
    for (const HistoryKindDef& d : kinds())
        if (d.kind == kind)
            return &d;
    // A name without a row gives null, which the caller has to check.
    return nullptr;
}

const HistoryKindDef* panelDef(int panel)
{
    for (const HistoryKindDef& d : kinds())
        if (d.panel == panel)
            return &d;
    return nullptr;
}

QString searchField(const HistoryKindDef& def, const QString& item)
{
    // With a party the chosen item is ignored, so a payment always searches 供应商.
    if (!def.partyTable.isEmpty())
        return def.partyTable; // the party box searches the party column
    for (const SearchItem& i : def.searchItems)
        if (i.caption == item)
            return i.field;
    // An item that is not in the list gives no field.
    return {};
}

ListQuery searchCondition(const HistoryKindDef& def, const QString& item, const QString& text, const QDate& from,
                          const QDate& to)
{
    const QString field = searchField(def, item);
    // An unmatched item passes an empty field list to ListQuery::make, so the search text has no
    // column to apply to.
    ListQuery q = ListQuery::make(field.isEmpty() ? QStringList() : QStringList{field}, field, text);
    // The date range on 日期 is added whatever item was chosen.
    q.between(QStringLiteral("日期"), from, to);
    return q;
}

QStringList headerConditions(const HistoryKindDef& def, const ListQuery& condition, QVariantList& binds)
{
    // The list is read in rowid order; a column appended to '' keeps the
    // kind and date indexes out of the plan (on either engine), so every
    // page continues the one scan instead of sorting all matching rows
    // again.
    QStringList c;
    if (!def.kindValue.isEmpty()) {
        c << QStringLiteral("(h.类别||'')=?");
        binds << def.kindValue;
    }
    if (def.postedOnly)
        c << QStringLiteral("COALESCE(h.挂单,'')<>'Y'");
    // The search conditions are wrapped with the same ||'' pattern, so they stay off indexes as
    // well.
    c << condition.conditions(binds, QStringLiteral("(h.\"%1\"||'')"));
    return c;
}

ListModel::Fetcher headerRows(const Database& db, const HistoryKindDef& def, const ListQuery& condition)
{
    // The pager is shared by every copy of the returned fetcher, so each call continues the same
    // scan. h.rowid is selected first and serves as the paging key.
    auto pages = std::make_shared<RowPager>(
        db,
        QStringLiteral("SELECT h.rowid, %1 FROM %2 h").arg(selectFields(def.headerColumns), def.headerTable),
        QStringLiteral("h.rowid"), def.headerTable, def.headerColumns);
    QVariantList binds;
    const QStringList conditions = headerConditions(def, condition, binds);
    // Conditions and binds are worked out once and captured by value; each call asks the pager for
    // up to max more rows into out.
    return [pages, conditions, binds](QVector<ListRow>& out, int max) {
        return pages->read(conditions, binds, out, max);
    };
}

QVector<ListRow> lineRows(const Database& db, const HistoryKindDef& def, const QString& number)
{
    QVector<ListRow> out;
    // An empty number means no row is selected: the query is skipped and nothing is returned.
    if (number.isEmpty())
        return out;
    // Only the number is bound; the table, key and column names come from the definition, and
    // rowid order returns the lines as written.
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE \"%3\"=? ORDER BY rowid")
                              .arg(selectFields(def.lineColumns), def.lineTable, def.lineKey),
                          {number});
    const RowBuilder build(def.lineColumns, q.record());
    while (q.next())
        out.append(build.row(q));
    return out;
}

QStringList partyChoices(const Database& db, const HistoryKindDef& def)
{
    if (def.partyTable.isEmpty())
        return {};
    // The list begins with a blank choice before any stored name.
    QStringList names{QString()};
    QSqlQuery q = db.exec(QStringLiteral("SELECT 名称 FROM %1 ORDER BY rowid").arg(def.partyTable));
    while (q.next()) {
        const QString n = q.value(0).toString().trimmed();
        // Names are trimmed, and blank ones are dropped. Duplicates keep their first position in
        // rowid order.
        if (!n.isEmpty() && !names.contains(n))
            names << n;
    }
    return names;
}

} // namespace merxa::history
