#include "store/DocumentKinds.h"

#include "store/Schema.h"

#include <Qt>

namespace merxa {

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

using A = DocAction;

QList<KeyBinding> retailKeys()
{
    return {
        {Qt::Key_F1, A::WholeDiscount, s("F1整单打折")},  {Qt::Key_F2, A::ChangeQuantity, s("F2修改数量")},
        {Qt::Key_F3, A::ChangeListPrice, s("F3修改吊牌价")}, {Qt::Key_F4, A::ChangeUnitPrice, s("F4修改价格")},
        {Qt::Key_F5, A::ChangeDiscount, s("F5修改折扣")},  {Qt::Key_F6, A::DeleteLine, s("F6 删除")},
        {Qt::Key_Escape, A::ClearLines, s("ESC 清空")},    {Qt::Key_F8, A::Save, s("结算 F8")},
        {Qt::Key_F9, A::OpenDrawer, s("F9打开钱箱")},      {Qt::Key_F11, A::Hold, s("F11 挂单")},
        {Qt::Key_F12, A::Retrieve, s("F12 取单")},
    };
}

QList<KeyBinding> deliveryKeys()
{
    return {
        {Qt::Key_F1, A::WholeDiscount, s("F1整单打折")},  {Qt::Key_F2, A::ChangeQuantity, s("F2修改数量")},
        {Qt::Key_F3, A::ChangeListPrice, s("F3修改吊牌价")}, {Qt::Key_F4, A::ChangeDiscount, s("F4修改折扣")},
        {Qt::Key_F5, A::ChangeUnitPrice, s("F5修改价格")}, {Qt::Key_F6, A::DeleteLine, s("F6 删除")},
        {Qt::Key_Escape, A::ClearLines, s("ESC 清空")},    {Qt::Key_F8, A::Save, s("F8交易完成")},
        {Qt::Key_F9, A::PrintNote, s("F9打送货单")},       {Qt::Key_F10, A::CancelDeal, s("F10交易取消")},
        {Qt::Key_F11, A::Hold, s("F11 挂单")},             {Qt::Key_F12, A::Retrieve, s("F12 取单")},
    };
}

QList<KeyBinding> tradeKeys() // purchase and wholesale
{
    return {
        {Qt::Key_F1, A::WholeDiscount, s("F1 整单打折")}, {Qt::Key_F2, A::ChangeQuantity, s("F2 修改数量")},
        {Qt::Key_F3, A::ChangeListPrice, s("F3 修改原价")}, {Qt::Key_F4, A::ChangeDiscount, s("F4 修改折扣")},
        {Qt::Key_F5, A::ChangeUnitPrice, s("F5 修改现价")}, {Qt::Key_F6, A::DeleteLine, s("F6 删除")},
        {Qt::Key_Escape, A::ClearLines, s("ESC 清空")},   {Qt::Key_F8, A::Save, s("保存 F8")},
        {Qt::Key_F11, A::Hold, s("F11 挂单")},            {Qt::Key_F12, A::Retrieve, s("F12 取单")},
    };
}

QList<KeyBinding> countKeys() // scrap and stocktake
{
    return {
        {Qt::Key_F2, A::ChangeQuantity, s("F2 修改数量")}, {Qt::Key_F3, A::ChangeListPrice, s("F3 修改价格")},
        {Qt::Key_F6, A::DeleteLine, s("F6 删除")},         {Qt::Key_Escape, A::ClearLines, s("ESC 清空")},
        {Qt::Key_F8, A::Save, s("保存 F8")},
    };
}

// One row per kind; what follows from a row's values is derived in build().
struct KindRow {
    DocKind id;
    const char* name;
    const char* title;
    const char* prefix;
    const char* header;
    const char* lines;
    LineShape shape;
    const char* listPrice;
    int direction;
    StockValue value;
    const char* party;
    int points;
    int salesChannel;
    QList<KeyBinding> (*keys)();
};

QList<KeyBinding> noKeys()
{
    return {};
}

const LineShape P = LineShape::Priced, PE = LineShape::PricedWithExpiry, S = LineShape::Scrap,
                T = LineShape::Stocktake, N = LineShape::None;
const StockValue Cost = StockValue::AtCost, Price = StockValue::AtLinePrice, None = StockValue::None;

const KindRow kRows[] = {
    {DocKind::Retail, "零售", "前台零售", "LSD", "零售单", "零售单明细", P, "吊牌价", -1, Cost, "客户", 1, 1, retailKeys},
    {DocKind::RetailReturn, "零售退货", "零售退货", "LSTD", "零售单", "零售单明细", P, "吊牌价", 1, Cost, "客户", -1, 0, retailKeys},
    {DocKind::Delivery, "配送", "配送销售", "PSD", "配送单", "配送单明细", P, "吊牌价", -1, Cost, "客户", 0, 3, deliveryKeys},
    {DocKind::Wholesale, "批发销售", "批发销售", "PFD", "批发单", "批发单明细", P, "原价", -1, Cost, "客户", 0, 2, tradeKeys},
    {DocKind::WholesaleReturn, "批发退货", "批发退货", "PFTD", "批发单", "批发单明细", P, "原价", 1, Cost, "客户", 0, 0, tradeKeys},
    {DocKind::Purchase, "采购入库", "采购入库", "CGD", "采购单", "采购单明细", PE, "原价", 1, Price, "供应商", 0, 0, tradeKeys},
    {DocKind::PurchaseReturn, "入库退货", "入库退货", "CGTD", "采购单", "采购单明细", PE, "原价", -1, Cost, "供应商", 0, 0, tradeKeys},
    {DocKind::Scrap, "报废", "商品报废", "BFD", "调失单", "调失单明细", S, "价格", -1, Cost, "", 0, 0, countKeys},
    {DocKind::Stocktake, "盘点", "库存盘点", "PDD", "盘点单", "盘点单明细", T, "单价", 0, None, "", 0, 0, countKeys},
    {DocKind::Receipt, "收款", "向客户收款", "SKD", "收款单", "收款单明细", N, "", 0, None, "客户", 0, 0, noKeys},
    {DocKind::Payment, "付款", "向供应商付款", "FKD", "付款单", "付款单明细", N, "", 0, None, "供应商", 0, 0, noKeys},
};

QList<DocumentKindDef> build()
{
    QList<DocumentKindDef> k;
    for (const KindRow& r : kRows) {
        DocumentKindDef d;
        d.id = r.id;
        d.name = s(r.name);
        d.title = s(r.title);
        d.prefix = s(r.prefix);
        d.headerTable = s(r.header);
        d.lineTable = s(r.lines);
        const TableDef* header = Schema::table(d.headerTable);
        const TableDef* lines = Schema::table(d.lineTable);
        // Payments and receipts keep their own number in the lines as 收款单号 / 付款单号.
        d.lineKey = lines && lines->columns.contains(d.headerTable + s("号")) ? d.headerTable + s("号") : s("单号");
        // Tables that hold one kind need no kind column.
        if (header && header->columns.contains(s("类别")))
            d.kindValue = d.name;
        if (lines && lines->columns.contains(s("分类")))
            d.lineKindValue = d.name;
        d.holdable = header && header->columns.contains(s("挂单"));
        d.lineShape = r.shape;
        d.listPriceColumn = s(r.listPrice);
        d.stockDirection = r.direction;
        d.stockValue = r.value;
        // Whatever goes out of stock is checked against the stock on hand.
        d.stockCheck = r.direction < 0;
        // A scrap takes out only what is stocked; the others make the row.
        d.newStockRow = r.direction != 0 && r.shape != LineShape::Scrap;
        d.costOnLines = lines && lines->columns.contains(s("成本价"));
        d.onlyCompletedPosts = header && header->columns.contains(s("流程"));
        d.salesOnlyCompleted = d.onlyCompletedPosts;
        d.party = s(r.party);
        d.points = r.points;
        d.salesChannel = r.salesChannel;
        d.keys = r.keys();
        k << d;
    }
    return k;
}

} // namespace

namespace DocumentKinds {

const QList<DocumentKindDef>& all()
{
    static const QList<DocumentKindDef> list = build();
    return list;
}

const DocumentKindDef& byId(DocKind id)
{
    for (const DocumentKindDef& k : all())
        if (k.id == id)
            return k;
    Q_UNREACHABLE();
}

const DocumentKindDef* byName(const QString& name)
{
    for (const DocumentKindDef& k : all())
        if (k.name == name)
            return &k;
    return nullptr;
}

const DocumentKindDef* byPrefix(const QString& prefix)
{
    for (const DocumentKindDef& k : all())
        if (k.prefix == prefix)
            return &k;
    return nullptr;
}

DocAction actionForKey(const QString& kindName, int key)
{
    if (const DocumentKindDef* k = byName(kindName))
        for (const KeyBinding& b : k->keys)
            if (b.key == key)
                return b.action;
    return DocAction::None;
}

const KeyBinding* binding(const DocumentKindDef& kind, DocAction action)
{
    for (const KeyBinding& b : kind.keys)
        if (b.action == action)
            return &b;
    return nullptr;
}

} // namespace DocumentKinds

} // namespace merxa
