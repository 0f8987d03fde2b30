/*
 * Builds the list of user rights from a constant table once and looks rights up in it. Each table
 * row pairs a column of 用户 with the menu entry it enables, the panel that entry shows and the
 * schema version that added the column; all turns the table into RightDefs on first use and
 * byColumn and byMenu search that list.
 */
#include "store/UserRights.h"

namespace merxa::UserRights {

namespace {

// One entry of kRights, kept as plain literals so the table needs no construction at start-up.
struct Row {
    const char* column;
    // An empty menu marks a right that gates no entry, e.g. 商品颜色.
    const char* menu;
    // 0 where the entry shows no panel.
    int panel;
    // Version 1 for the first columns; 操作日志 came with version 12.
    int since;
};

// column, menu entry, panel, version
const Row kRights[] = {
    {"系统管理", "mnuSys", 0, 1},
    {"用户管理", "mnuSysUser", Panels::Users, 1},
    {"更改密码", "mnuSysPass", 0, 1},
    {"数据库初始化", "mnuSysInit", 0, 1},
    {"数据备份", "mnuSysBak", 0, 1},
    {"数据恢复", "mnuSysRestore", 0, 1},
    {"商品品牌", "mnuGoodBrand", 0, 1},
    {"商品类别", "S61", 0, 1},
    {"商品单位", "S62", 0, 1},
    {"商品颜色", "", 0, 1},
    {"商品尺码", "", 0, 1},
    {"商品季节", "", 0, 1},
    {"会员类型", "mnuBaseHYType", 0, 1},
    {"商品信息", "S63", Panels::Goods, 1},
    {"供应商信息", "S65", Panels::Suppliers, 1},
    {"客户信息", "S66", Panels::Customers, 1},
    {"员工信息", "S67", Panels::Employees, 1},
    {"会员信息", "mnuHuiYuan", Panels::Members, 1},
    {"前台零售", "S11", Panels::Till, 1},
    {"零售退货", "S13", Panels::Till, 1},
    {"配送销售", "mnuSaleSong", Panels::DeliveryTill, 1},
    {"批发销售", "mnuPFSale", Panels::WholesaleHistory, 1},
    {"批发退货", "mnuPFTuiHuo", Panels::WholesaleReturnHistory, 1},
    {"商品零售单据", "S12", Panels::RetailHistory, 1},
    {"零售退货单据", "S14", Panels::RetailReturnHistory, 1},
    {"配送销售单据", "mnuSalePSTJ", Panels::DeliveryHistory, 1},
    {"当日销售统计", "mnuSaleToday", Panels::DaySales, 1},
    {"采购入库", "S21", Panels::PurchaseHistory, 1},
    {"入库退货", "S23", Panels::PurchaseReturnHistory, 1},
    {"商品报废", "S33", Panels::ScrapHistory, 1},
    {"商品盘点", "S35", Panels::StocktakeHistory, 1},
    {"库存上下限报警", "mnuKCLimit", Panels::StockLimits, 1},
    {"库存断码报警", "", 0, 1},
    {"商品有效期报警", "mnuKCYXQ", Panels::Expiry, 1},
    {"库存商品明细", "S37", Panels::StockList, 1},
    {"当前应收款查询", "mnuFinDebt", Panels::Receivables, 1},
    {"当前应付款查询", "mnuFinFuKuan", Panels::Payables, 1},
    {"供应商付款管理", "mnuFinProvPay", Panels::PaymentHistory, 1},
    {"客户收款管理", "mnuFinCustPay", Panels::ReceiptHistory, 1},
    {"员工工资管理", "mnuFinGZ", Panels::Wages, 1},
    {"采购进货报表", "mnuRepCaiGou", Panels::PurchaseReport, 1},
    {"采购退货报表", "mnuRepCaiGouTuiHuo", Panels::PurchaseReturnReport, 1},
    {"零售报表", "mnuSaleRep", Panels::RetailReport, 1},
    {"零售退货报表", "mnuRepSaleTH", Panels::RetailReturnReport, 1},
    {"配送销售报表", "mnuRepPSXS", Panels::DeliveryReport, 1},
    {"批发销售报表", "mnuRepPFXS", Panels::WholesaleReport, 1},
    {"批发退货报表", "mnuRepPFTH", Panels::WholesaleReturnReport, 1},
    {"库存报废报表", "mnuRepKCBF", Panels::ScrapReport, 1},
    {"库存盘点报表", "mnuRepKCPD", Panels::StocktakeReport, 1},
    {"销售统计", "mnuSalePH", Panels::SalesStatistics, 1},
    {"利润统计", "S52", Panels::Profit, 1},
    {"计算器", "mnuToolCom", 0, 1},
    {"淘宝图片编辑器", "mnuToolPic", 0, 1},
    {"操作日志", "mnuSysLog", Panels::AuditLog, 12},
};

} // namespace

const QList<RightDef>& all()
{
    // The list is built on the first call only and lives for the rest of the program, so the
    // pointers byColumn and byMenu return stay valid.
    static const QList<RightDef> list = [] {
        QList<RightDef> l;
        for (const Row& r : kRights)
            l << RightDef{QString::fromUtf8(r.column), QString::fromLatin1(r.menu), r.panel, r.since};
        return l;
    }();
    return list;
}

const RightDef* byColumn(const QString& column)
{
    // Linear search in column order; the first match wins.
    for (const RightDef& r : all())
        if (r.column == column)
            return &r;
    return nullptr;
}

const RightDef* byMenu(const QString& menu)
{
    // Without this guard an empty name would match the first right that has no menu entry.
    if (menu.isEmpty())
        return nullptr;
    for (const RightDef& r : all())
        if (r.menu == menu)
            return &r;
    return nullptr;
}

} // namespace merxa::UserRights
