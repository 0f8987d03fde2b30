/*
 * Holds one table of eleven document kinds, built once on first use, and lookups over it by id,
 * name, number prefix and key. Each entry states the kind's header and line tables, the values
 * that tell kinds sharing a table apart, its stock movement, party, screen, menu entry, right and
 * panels. It also carries its own list of key bindings, taken from one of four shared lists.
 * Callers find a kind, then read its fields or map a pressed key to a DocAction through that list.
 */
#include "store/DocumentKinds.h"

#include "store/Utf8.h"

#include <Qt>

namespace merxa {

namespace {

using A = DocAction;

// Lookups search a list in order and return the first match, so each key appears once per list.
// Here F4 changes the unit price and F5 the discount, while the delivery and trade lists swap
// these two. F9 opens the drawer, and there is no F10.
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

// The only list with F10 (CancelDeal) and with F9 printing a note.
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

// Has neither F9 nor F10, so actionForKey gives None for those keys on the purchase and wholesale
// kinds.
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

// Lacks F1, F4, F5, F11 and F12: for scrap and stocktake, actionForKey returns None for them and
// binding() returns nullptr for WholeDiscount or Hold.
QList<KeyBinding> countKeys() // scrap and stocktake
{
    return {
        {Qt::Key_F2, A::ChangeQuantity, s("F2 修改数量")}, {Qt::Key_F3, A::ChangeListPrice, s("F3 修改价格")},
        {Qt::Key_F6, A::DeleteLine, s("F6 删除")},         {Qt::Key_Escape, A::ClearLines, s("ESC 清空")},
        {Qt::Key_F8, A::Save, s("保存 F8")},
    };
}

// One row per kind, every fact named and stated.
QList<DocumentKindDef> build()
{
    using L = LineShape;
    using V = StockValue;
    using D = DocScreen;
    // Shared by the wholesale and purchase kinds and stocktake. Scrap asks its own question, and
    // the till and settlement kinds leave the field at its default.
    const QString save = s("确认要保存该信息吗？");
    // Designated initializers must follow DocumentKindDef's declaration order, and fields left out
    // take their defaults. Names and prefixes are all distinct, so byName and byPrefix find a
    // single entry. stockDirection is -1 for kinds that take stock out and 1 for kinds that bring
    // it in; stocktake and the settlement kinds leave it unset. Kinds sharing a header table
    // differ by kindValue.
    return {
        {.id = DocKind::Retail, .name = s("零售"), .title = s("前台零售"), .prefix = s("LSD"),
         .headerTable = s("零售单"), .lineTable = s("零售单明细"), .kindValue = s("零售"), .lineKindValue = s("零售"),
         .holdable = true, .lineShape = L::Priced, .listPriceColumn = s("吊牌价"), .stockDirection = -1,
         .stockValue = V::AtCost, .stockCheck = true, .newStockRow = true, .costOnLines = true, .party = s("客户"),
         .points = 1, .salesChannel = 1, .keys = retailKeys(), .screen = D::Till, .menuEntry = s("S11"),
         .right = s("前台零售"), .historyPanel = Panels::RetailHistory, .reportPanel = Panels::RetailReport},
        {.id = DocKind::RetailReturn, .name = s("零售退货"), .title = s("零售退货"), .prefix = s("LSTD"),
         .headerTable = s("零售单"), .lineTable = s("零售单明细"), .kindValue = s("零售退货"),
         .lineKindValue = s("零售退货"), .holdable = true, .lineShape = L::Priced, .listPriceColumn = s("吊牌价"),
         .stockDirection = 1, .stockValue = V::AtCost, .newStockRow = true, .costOnLines = true, .party = s("客户"),
         .points = -1, .keys = retailKeys(), .screen = D::Till, .menuEntry = s("S13"), .right = s("零售退货"),
         .historyPanel = Panels::RetailReturnHistory, .reportPanel = Panels::RetailReturnReport},
        {.id = DocKind::Delivery, .name = s("配送"), .title = s("配送销售"), .prefix = s("PSD"),
         .headerTable = s("配送单"), .lineTable = s("配送单明细"), .kindValue = s("配送"), .holdable = true,
         .lineShape = L::Priced, .listPriceColumn = s("吊牌价"), .stockDirection = -1, .stockValue = V::AtCost,
         .stockCheck = true, .newStockRow = true, .costOnLines = true, .onlyCompletedPosts = true,
         .party = s("客户"), .salesChannel = 3, .salesOnlyCompleted = true, .keys = deliveryKeys(),
         .screen = D::DeliveryTill, .menuEntry = s("mnuSaleSong"), .right = s("配送销售"),
         .historyPanel = Panels::DeliveryHistory, .reportPanel = Panels::DeliveryReport},
        {.id = DocKind::Wholesale, .name = s("批发销售"), .title = s("批发销售"), .prefix = s("PFD"),
         .headerTable = s("批发单"), .lineTable = s("批发单明细"), .kindValue = s("批发销售"),
         .lineKindValue = s("批发销售"), .holdable = true, .lineShape = L::Priced, .listPriceColumn = s("原价"),
         .stockDirection = -1, .stockValue = V::AtCost, .stockCheck = true, .newStockRow = true,
         .costOnLines = true, .party = s("客户"), .salesChannel = 2, .keys = tradeKeys(),
         .screen = D::StockScreen, .saveQuestion = save, .noParty = s("请选择客户。"),
         .menuEntry = s("mnuPFSale"), .right = s("批发销售"), .historyPanel = Panels::WholesaleHistory,
         .reportPanel = Panels::WholesaleReport},
        {.id = DocKind::WholesaleReturn, .name = s("批发退货"), .title = s("批发退货"), .prefix = s("PFTD"),
         .headerTable = s("批发单"), .lineTable = s("批发单明细"), .kindValue = s("批发退货"),
         .lineKindValue = s("批发退货"), .holdable = true, .lineShape = L::Priced, .listPriceColumn = s("原价"),
         .stockDirection = 1, .stockValue = V::AtCost, .newStockRow = true, .costOnLines = true,
         .party = s("客户"), .keys = tradeKeys(), .screen = D::StockScreen, .saveQuestion = save,
         .noParty = s("请选择客户。"), .menuEntry = s("mnuPFTuiHuo"), .right = s("批发退货"),
         .historyPanel = Panels::WholesaleReturnHistory, .reportPanel = Panels::WholesaleReturnReport},
        {.id = DocKind::Purchase, .name = s("采购入库"), .title = s("采购入库"), .prefix = s("CGD"),
         .headerTable = s("采购单"), .lineTable = s("采购单明细"), .kindValue = s("采购入库"),
         .lineKindValue = s("采购入库"), .holdable = true, .lineShape = L::PricedWithExpiry,
         .listPriceColumn = s("原价"), .stockDirection = 1, .stockValue = V::AtLinePrice, .newStockRow = true,
         .party = s("供应商"), .keys = tradeKeys(), .screen = D::StockScreen, .saveQuestion = save,
         .noParty = s("请选择供应商。"), .menuEntry = s("S21"), .right = s("采购入库"),
         .historyPanel = Panels::PurchaseHistory, .reportPanel = Panels::PurchaseReport},
        {.id = DocKind::PurchaseReturn, .name = s("入库退货"), .title = s("入库退货"), .prefix = s("CGTD"),
         .headerTable = s("采购单"), .lineTable = s("采购单明细"), .kindValue = s("入库退货"),
         .lineKindValue = s("入库退货"), .holdable = true, .lineShape = L::PricedWithExpiry,
         .listPriceColumn = s("原价"), .stockDirection = -1, .stockValue = V::AtCost, .stockCheck = true,
         .newStockRow = true, .party = s("供应商"), .keys = tradeKeys(), .screen = D::StockScreen,
         .saveQuestion = save, .noParty = s("请选择供应商。"), .menuEntry = s("S23"),
         .right = s("入库退货"), .historyPanel = Panels::PurchaseReturnHistory,
         .reportPanel = Panels::PurchaseReturnReport},
        // A scrap takes out only what is stocked: it makes no 库存 row.
        {.id = DocKind::Scrap, .name = s("报废"), .title = s("商品报废"), .prefix = s("BFD"),
         .headerTable = s("调失单"), .lineTable = s("调失单明细"), .kindValue = s("报废"), .lineShape = L::Scrap,
         .listPriceColumn = s("价格"), .stockDirection = -1, .stockValue = V::AtCost, .stockCheck = true,
         .keys = countKeys(), .screen = D::StockScreen, .saveQuestion = s("确认要把这些商品报废吗？"),
         .menuEntry = s("S33"), .right = s("商品报废"), .historyPanel = Panels::ScrapHistory,
         .reportPanel = Panels::ScrapReport},
        {.id = DocKind::Stocktake, .name = s("盘点"), .title = s("库存盘点"), .prefix = s("PDD"),
         .headerTable = s("盘点单"), .lineTable = s("盘点单明细"), .lineShape = L::Stocktake,
         .listPriceColumn = s("单价"), .keys = countKeys(), .screen = D::StockScreen,
         .saveQuestion = save, .menuEntry = s("S35"), .right = s("商品盘点"),
         .historyPanel = Panels::StocktakeHistory, .reportPanel = Panels::StocktakeReport},
        // Payments and receipts keep their own number in the lines as 收款单号 / 付款单号.
        {.id = DocKind::Receipt, .name = s("收款"), .title = s("向客户收款"), .prefix = s("SKD"),
         .headerTable = s("收款单"), .lineTable = s("收款单明细"), .lineKey = s("收款单号"), .party = s("客户"),
         .screen = D::Settlement, .menuEntry = s("mnuFinCustPay"), .right = s("客户收款管理"),
         .historyPanel = Panels::ReceiptHistory},
        {.id = DocKind::Payment, .name = s("付款"), .title = s("向供应商付款"), .prefix = s("FKD"),
         .headerTable = s("付款单"), .lineTable = s("付款单明细"), .lineKey = s("付款单号"), .party = s("供应商"),
         .screen = D::Settlement, .menuEntry = s("mnuFinProvPay"),
         .right = s("供应商付款管理"), .historyPanel = Panels::PaymentHistory},
    };
}

} // namespace

namespace DocumentKinds {

const QList<DocumentKindDef>& all()
{
    // A function-local static is built once, with thread-safe initialisation, and lives for the
    // whole program. References and pointers from the lookups below can therefore be kept.
    static const QList<DocumentKindDef> list = build();
    return list;
}

const DocumentKindDef& byId(DocKind id)
{
    // Searches the eleven entries linearly. Every id passed must have an entry, because none is
    // returned after the loop.
    for (const DocumentKindDef& k : all())
        if (k.id == id)
            return k;
    Q_UNREACHABLE();
}

const DocumentKindDef* byName(const QString& name)
{
    // Matches name exactly, not title. For example, "批发退货" finds WholesaleReturn, and an unknown
    // name gives nullptr.
    for (const DocumentKindDef& k : all())
        if (k.name == name)
            return &k;
    return nullptr;
}

std::optional<DocKind> idOf(const QString& name)
{
    // An unknown name gives nullopt instead of a default kind.
    if (const DocumentKindDef* k = byName(name))
        return k->id;
    return std::nullopt;
}

const DocumentKindDef* byPrefix(const QString& prefix)
{
    // A whole-string match: "LSTD" finds RetailReturn and not Retail, although "LSD" also begins
    // with L and ends with SD.
    for (const DocumentKindDef& k : all())
        if (k.prefix == prefix)
            return &k;
    return nullptr;
}

DocAction actionForKey(const QString& kindName, int key)
{
    // An unknown kind name or an unbound key gives None. For example, Qt::Key_F10 gives None for
    // "零售" and CancelDeal for "配送".
    if (const DocumentKindDef* k = byName(kindName))
        for (const KeyBinding& b : k->keys)
            if (b.key == key)
                return b.action;
    return DocAction::None;
}

const KeyBinding* binding(const DocumentKindDef& kind, DocAction action)
{
    // Returns the first binding for the action, or nullptr when the kind's list has none, such as
    // WholeDiscount for scrap.
    for (const KeyBinding& b : kind.keys)
        if (b.action == action)
            return &b;
    return nullptr;
}

} // namespace DocumentKinds

} // namespace merxa
