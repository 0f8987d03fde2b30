#include "store/DocumentKinds.h"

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

QList<DocumentKindDef> build()
{
    QList<DocumentKindDef> k;
    DocumentKindDef d;

    // Retail sale and return: one screen, stock the other way.
    d = {};
    d.name = s("零售");
    d.title = s("前台零售");
    d.prefix = s("LSD");
    d.headerTable = s("零售单");
    d.lineTable = s("零售单明细");
    d.lineKey = s("单号");
    d.kindValue = d.lineKindValue = d.name;
    d.holdable = true;
    d.lineShape = LineShape::Priced;
    d.listPriceColumn = s("吊牌价");
    d.stockDirection = -1;
    d.stockValue = StockValue::AtCost;
    d.stockCheck = true;
    d.newStockRow = true;
    d.costOnLines = true;
    d.party = s("客户");
    d.points = 1;
    d.salesChannel = 1;
    d.keys = retailKeys();
    k << d;

    d.name = d.kindValue = d.lineKindValue = s("零售退货");
    d.title = s("零售退货");
    d.prefix = s("LSTD");
    d.stockDirection = 1;
    d.stockCheck = false;
    d.points = -1;
    d.salesChannel = 0;
    k << d;

    // Delivery sale: stock moves only when the deal is completed.
    d = {};
    d.name = d.kindValue = s("配送");
    d.title = s("配送销售");
    d.prefix = s("PSD");
    d.headerTable = s("配送单");
    d.lineTable = s("配送单明细");
    d.lineKey = s("单号");
    d.holdable = true;
    d.lineShape = LineShape::Priced;
    d.listPriceColumn = s("吊牌价");
    d.stockDirection = -1;
    d.stockValue = StockValue::AtCost;
    d.stockCheck = true;
    d.newStockRow = true;
    d.costOnLines = true;
    d.onlyCompletedPosts = true;
    d.party = s("客户");
    d.salesChannel = 3;
    d.salesOnlyCompleted = true;
    d.keys = deliveryKeys();
    k << d;

    // Wholesale sale and return.
    d = {};
    d.name = d.kindValue = d.lineKindValue = s("批发销售");
    d.title = s("批发销售");
    d.prefix = s("PFD");
    d.headerTable = s("批发单");
    d.lineTable = s("批发单明细");
    d.lineKey = s("单号");
    d.holdable = true;
    d.lineShape = LineShape::Priced;
    d.listPriceColumn = s("原价");
    d.stockDirection = -1;
    d.stockValue = StockValue::AtCost;
    d.stockCheck = true;
    d.newStockRow = true;
    d.costOnLines = true;
    d.party = s("客户");
    d.salesChannel = 2;
    d.keys = tradeKeys();
    k << d;

    d.name = d.kindValue = d.lineKindValue = s("批发退货");
    d.title = s("批发退货");
    d.prefix = s("PFTD");
    d.stockDirection = 1;
    d.stockCheck = false;
    d.salesChannel = 0;
    k << d;

    // Purchase receipt and return: a receipt brings stock in at its own price.
    d = {};
    d.name = d.kindValue = d.lineKindValue = s("采购入库");
    d.title = s("采购入库");
    d.prefix = s("CGD");
    d.headerTable = s("采购单");
    d.lineTable = s("采购单明细");
    d.lineKey = s("单号");
    d.holdable = true;
    d.lineShape = LineShape::PricedWithExpiry;
    d.listPriceColumn = s("原价");
    d.stockDirection = 1;
    d.stockValue = StockValue::AtLinePrice;
    d.newStockRow = true;
    d.party = s("供应商");
    d.keys = tradeKeys();
    k << d;

    d.name = d.kindValue = d.lineKindValue = s("入库退货");
    d.title = s("入库退货");
    d.prefix = s("CGTD");
    d.stockDirection = -1;
    d.stockValue = StockValue::AtCost;
    d.stockCheck = true;
    k << d;

    // Scrap: out at cost, only goods that have a stock row.
    d = {};
    d.name = d.kindValue = s("报废");
    d.title = s("商品报废");
    d.prefix = s("BFD");
    d.headerTable = s("调失单");
    d.lineTable = s("调失单明细");
    d.lineKey = s("单号");
    d.lineShape = LineShape::Scrap;
    d.listPriceColumn = s("价格");
    d.stockDirection = -1;
    d.stockValue = StockValue::AtCost;
    d.stockCheck = true;
    d.keys = countKeys();
    k << d;

    // Stocktake: counts, moves nothing.
    d = {};
    d.name = s("盘点");
    d.title = s("库存盘点");
    d.prefix = s("PDD");
    d.headerTable = s("盘点单");
    d.lineTable = s("盘点单明细");
    d.lineKey = s("单号");
    d.lineShape = LineShape::Stocktake;
    d.listPriceColumn = s("单价");
    d.keys = countKeys();
    k << d;

    // Receipts from customers and payments to suppliers.
    d = {};
    d.name = s("收款");
    d.title = s("向客户收款");
    d.prefix = s("SKD");
    d.headerTable = s("收款单");
    d.lineTable = s("收款单明细");
    d.lineKey = s("收款单号");
    d.party = s("客户");
    k << d;

    d.name = s("付款");
    d.title = s("向供应商付款");
    d.prefix = s("FKD");
    d.headerTable = s("付款单");
    d.lineTable = s("付款单明细");
    d.lineKey = s("付款单号");
    d.party = s("供应商");
    k << d;
    return k;
}

} // namespace

namespace DocumentKinds {

const QList<DocumentKindDef>& all()
{
    static const QList<DocumentKindDef> list = build();
    return list;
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
