#include "stockdocs/HistoryKinds.h"

#include "core/ListRows.h"
#include "store/Database.h"
#include "store/DocumentKinds.h"

#include <QSqlQuery>
#include <memory>

namespace merxa::history {

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Column makers: heading, source field (empty: the heading), width.
ListColumn text(const char* heading, const char* field = "", int width = 80)
{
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
ListColumn date(const char* heading, const char* field = "")
{
    return {s(heading), 85, Qt::AlignLeft, QStringLiteral("date"), s(field)};
}

// --- Header lists ---
QVector<ListColumn> purchaseHeader()
{
    return {text("单号", "", 120), date("日期"), text("操作员"), text("供应商", "", 110), number("运费"),
            number("合计数量"), money("合计金额"), money("优惠金额"), money("应付金额"), money("实付金额"),
            money("欠款金额"), text("备注", "", 120)};
}
QVector<ListColumn> deliveryHeader()
{
    return {text("单号", "", 120), date("日期"), text("当前流程", "流程"), text("操作员"), text("客户", "", 100),
            text("客户电话", "", 100), text("客户地址", "", 140), text("送货人"), number("送货费"),
            money("合计数量"), money("合计金额"), money("优惠金额"), money("应付金额"), money("实付金额"),
            money("欠款金额"), text("备注", "", 120)};
}
QVector<ListColumn> scrapHeader()
{
    return {text("单据编号", "单号", 120), money("合计数量"), money("合计金额"), text("操作员"), date("日期")};
}
QVector<ListColumn> stocktakeHeader()
{
    return {text("单据编号", "单号", 120), money("合计数量"), money("合计金额"), text("操作员"), date("日期"),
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
    return {text("单号", "", 120), date("日期"), text("操作员"), text("客户", "", 110), number("运费"),
            number("合计数量"), money("合计金额"), money("优惠金额"), money("应收金额", "应付金额"),
            money("实收金额", "实付金额"), money("欠款金额"), text("备注", "", 120)};
}
QVector<ListColumn> settlementHeader(const char* party, const char* amount, const char* method)
{
    return {text("单据编号", "单号", 120), date("日期"), text(party, "", 110), money(amount, "", 85),
            text(method), text("经手人"), text("备注", "", 140)};
}

// --- Line lists ---
QVector<ListColumn> goodsColumns()
{
    return {text("商品编号", "", 100), text("商品名称", "", 140), text("类别", "商品类别"), text("规格", "商品规格", 70),
            text("单位", "商品单位", 50), text("品牌", "商品品牌")};
}
QVector<ListColumn> withGoods(const QVector<ListColumn>& rest)
{
    return goodsColumns() + rest;
}
QVector<ListColumn> purchaseLines()
{
    return withGoods({date("过期日期"), text("图片", "商品图片"), number("数量", "", 60), money("原价"), money("折扣", "", 55),
                      money("折后单价"), money("金额"), text("备注", "", 120)});
}
QVector<ListColumn> deliveryLines()
{
    return withGoods({text("图片", "商品图片"), money("数量", "", 60), money("原价", "吊牌价"), money("折扣", "", 55),
                      money("折后单价"), money("金额"), text("备注", "", 120)});
}
QVector<ListColumn> scrapLines()
{
    return withGoods({text("图片", "商品图片"), money("数量", "", 60), money("价格"), money("金额"), text("备注", "", 120)});
}
QVector<ListColumn> stocktakeLines()
{
    return withGoods({money("账面数量"), money("实盘数量"), money("盈亏", "", 60), money("原价", "单价"), money("金额"),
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
    return {text("单据编号", "单号", 120), date("日期"), money("单据金额", "", 85), money(paid, "", 85),
            money("欠款金额", owed, 85), money(now, "", 95)};
}

QList<SearchItem> items(std::initializer_list<const char*> names)
{
    QList<SearchItem> l;
    for (const char* n : names)
        l << SearchItem{s(n), s(n)};
    return l;
}

// One browser row of the table; the tables and keys come from the kind.
struct Row {
    const char* kind;
    int panel;
    const char* loader;
    const char* condition;
    QVector<ListColumn> (*header)();
    QVector<ListColumn> (*lines)();
    int chooser; // Combo1_<n>; 0 none
    QList<SearchItem> search;
    const char* text;
    const char* party;
    int from, to;
    int headerList, lineList;
    const char* buttons;
    const char* query;
    const char* title;
    Entry entry;
    const char* screen;
};

QList<HistoryKindDef> build()
{
    const QList<SearchItem> trade = items({"单号", "供应商", "操作员"});
    const QList<SearchItem> sale = items({"单号", "操作员", "客户"});
    const QList<SearchItem> count = items({"单号", "操作员"});
    QList<SearchItem> delivery = items({"单号", "当前流程", "操作员", "客户", "客户电话", "客户地址", "送货人"});
    delivery[1].field = s("流程");
    auto payHeader = [] { return settlementHeader("供应商", "付款金额", "付款方式"); };
    auto payLines = [] { return settlementLines("已付金额", "欠付金额", "本次付款金额"); };
    auto takeHeader = [] { return settlementHeader("客户", "收款金额", "收款方式"); };
    auto takeLines = [] { return settlementLines("已收金额", "欠收金额", "本次收款金额"); };
    using E = Entry;
    const Row rows[] = {
        {"采购入库", 3, "LoadCaiGouJinHuo", "sCon12", purchaseHeader, purchaseLines, 2, trade, "Text1_5", "", 5, 6,
         3, 4, "Command3", "Command3_7", "采购入库单据", E::StockScreen, "frmCGJH"},
        {"入库退货", 4, "LoadCaiGouTuiHuo", "sCon13", purchaseHeader, purchaseLines, 9, trade, "Text1_10", "", 8, 7,
         5, 6, "Command4", "Command4_7", "入库退货单据", E::StockScreen, "frmCGJH"},
        {"配送", 6, "LoadPeiSongTJ", "sCon11", deliveryHeader, deliveryLines, 27, delivery, "Text1_12", "", 34, 33,
         8, 0, "Command6", "Command19_13", "配送销售单据", E::DeliveryTill, "Panel1_34"},
        {"报废", 7, "LoadKuCunBaoSun", "sCon14", scrapHeader, scrapLines, 15, count, "Text1_7", "", 12, 11, 16, 17,
         "Command7", "Command7_7", "库存报废单据", E::StockScreen, "frmBaoSun"},
        {"盘点", 8, "LoadKuCunPanDian", "sCon15", stocktakeHeader, stocktakeLines, 1, count, "Text1_8", "", 14, 13,
         9, 10, "Command8", "Command8_7", "库存盘点单据", E::StockScreen, "frmPanDian"},
        {"零售", 21, "LoadXiaoShouDanJu", "sCon7", retailHeader, retailLines, 29, sale, "Text1_24", "", 2, 1, 26,
         34, "Command21", "Command19_8", "零售单据", E::Till, "Panel1_5"},
        {"零售退货", 22, "LoadXiaoShouTuiHuoDanJu", "sCon8", retailHeader, retailLines, 30, sale, "Text1_25", "", 48,
         47, 27, 28, "Command22", "Command19_9", "零售退货单据", E::Till, "Panel1_5"},
        {"批发销售", 23, "LoadPiFaXiaoShou", "sCon9", wholesaleHeader, wholesaleLines, 28, sale, "Text1_13", "", 46,
         43, 31, 25, "Command23", "Command19_10", "批发销售", E::StockScreen, "frmPFXS"},
        {"批发退货", 24, "LoadPiFaTuiHuo", "sCon10", wholesaleHeader, wholesaleLines, 31, sale, "Text1_14", "", 50,
         49, 29, 30, "Command24", "Command19_11", "批发退货", E::StockScreen, "frmPFXS"},
        {"付款", 28, "LoadFuKuan", "sCon22", payHeader, payLines, 0, {}, "Combo1_8", "供应商", 15, 16, 37, 38,
         "Command28", "Command28_7", "供应商付款单据", E::Settlement, "frmFuKuan"},
        {"收款", 29, "LoadShouKuan", "sCon23", takeHeader, takeLines, 0, {}, "Combo1_10", "客户", 17, 18, 39, 40,
         "Command29", "Command29_7", "客户收款单据", E::Settlement, "frmShouKuan"},
    };
    QList<HistoryKindDef> out;
    for (const Row& r : rows) {
        const DocumentKindDef* k = DocumentKinds::byName(s(r.kind));
        Q_ASSERT(k);
        HistoryKindDef d;
        d.kind = s(r.kind);
        d.panel = r.panel;
        d.loader = s(r.loader);
        d.condition = s(r.condition);
        d.headerTable = k->headerTable;
        d.lineTable = k->lineTable;
        d.lineKey = k->lineKey;
        d.kindValue = k->kindValue;
        // Kinds that can be held list only what was posted; scrap and
        // stocktake are never held.
        d.postedOnly = k->holdable;
        d.headerColumns = r.header();
        d.lineColumns = r.lines();
        if (r.chooser)
            d.chooser = QStringLiteral("Combo1_%1").arg(r.chooser);
        d.searchItems = r.search;
        d.text = s(r.text);
        d.partyTable = s(r.party);
        d.fromDate = QStringLiteral("DTPicker1_%1").arg(r.from);
        d.toDate = QStringLiteral("DTPicker1_%1").arg(r.to);
        d.headerList = QStringLiteral("ListView1_%1").arg(r.headerList);
        d.lineList = QStringLiteral("ListView1_%1").arg(r.lineList);
        d.buttonArray = s(r.buttons);
        d.queryButton = s(r.query);
        d.printTitle = s(r.title);
        d.entry = r.entry;
        d.entryScreen = s(r.screen);
        d.setsDocumentKind = r.entry != Entry::Settlement;
        out << d;
    }
    return out;
}

} // namespace

const QList<HistoryKindDef>& kinds()
{
    static const QList<HistoryKindDef> list = build();
    return list;
}

const HistoryKindDef* kindDef(const QString& kind)
{
    for (const HistoryKindDef& d : kinds())
        if (d.kind == kind)
            return &d;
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
    if (!def.partyTable.isEmpty())
        return def.partyTable; // the party box searches the party column
    for (const SearchItem& i : def.searchItems)
        if (i.caption == item)
            return i.field;
    return {};
}

ListQuery searchCondition(const HistoryKindDef& def, const QString& item, const QString& text, const QDate& from,
                          const QDate& to)
{
    const QString field = searchField(def, item);
    ListQuery q = ListQuery::make(field.isEmpty() ? QStringList() : QStringList{field}, field, text);
    q.between(QStringLiteral("日期"), from, to);
    return q;
}

QStringList headerConditions(const HistoryKindDef& def, const ListQuery& condition, QVariantList& binds)
{
    // The list is read in rowid order; "+" keeps the kind and date indexes
    // out of the plan, so every page continues the one scan instead of
    // sorting all matching rows again.
    QStringList c;
    if (!def.kindValue.isEmpty()) {
        c << QStringLiteral("+h.类别=?");
        binds << def.kindValue;
    }
    if (def.postedOnly)
        c << QStringLiteral("COALESCE(h.挂单,'')<>'Y'");
    for (const QString& cond : condition.conditions(binds))
        c << QStringLiteral("+h.") + cond;
    return c;
}

ListModel::Fetcher headerRows(const Database& db, const HistoryKindDef& def, const ListQuery& condition)
{
    auto pages = std::make_shared<RowPager>(
        db,
        QStringLiteral("SELECT h.rowid, %1 FROM %2 h").arg(selectFields(def.headerColumns), def.headerTable),
        QStringLiteral("h.rowid"), def.headerTable, def.headerColumns);
    QVariantList binds;
    const QStringList conditions = headerConditions(def, condition, binds);
    return [pages, conditions, binds](QVector<ListRow>& out, int max) {
        return pages->read(conditions, binds, out, max);
    };
}

QVector<ListRow> lineRows(const Database& db, const HistoryKindDef& def, const QString& number)
{
    QVector<ListRow> out;
    if (number.isEmpty())
        return out;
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
    QStringList names{QString()};
    QSqlQuery q = db.exec(QStringLiteral("SELECT 名称 FROM %1 ORDER BY rowid").arg(def.partyTable));
    while (q.next()) {
        const QString n = q.value(0).toString().trimmed();
        if (!n.isEmpty() && !names.contains(n))
            names << n;
    }
    return names;
}

} // namespace merxa::history
