#pragma once
// The work panels of the main window (Panel1_<number>) by name. The kinds
// registry, the rights table, the navigation and the wiring all name a
// panel by these, never by a bare number.

namespace merxa::Panels {

inline constexpr int Goods = 1;               // 商品信息
inline constexpr int Members = 2;             // 会员管理
inline constexpr int PurchaseHistory = 3;     // 采购入库
inline constexpr int PurchaseReturnHistory = 4; // 采购退货
inline constexpr int Till = 5;                // 前台销售
inline constexpr int DeliveryHistory = 6;     // 配送销售统计
inline constexpr int ScrapHistory = 7;        // 商品报废
inline constexpr int StocktakeHistory = 8;    // 库存盘点
inline constexpr int StockList = 9;           // 库存统计
inline constexpr int Profit = 11;             // 利润统计
inline constexpr int PurchaseReport = 13;     // 采购进货报表
inline constexpr int PurchaseReturnReport = 14; // 采购退货报表
inline constexpr int RetailReport = 15;       // 零售报表
inline constexpr int RetailReturnReport = 16; // 零售退货报表
inline constexpr int Suppliers = 17;          // 供应商管理
inline constexpr int Customers = 18;          // 客户管理
inline constexpr int Employees = 19;          // 员工管理
inline constexpr int RetailHistory = 21;      // 零售单据
inline constexpr int RetailReturnHistory = 22; // 销售退货单据
inline constexpr int WholesaleHistory = 23;   // 批发销售
inline constexpr int WholesaleReturnHistory = 24; // 批发退货
inline constexpr int Users = 25;              // 用户管理
inline constexpr int WholesaleReport = 27;    // 批发销售报表
inline constexpr int PaymentHistory = 28;     // 供应商付款管理
inline constexpr int ReceiptHistory = 29;     // 客户收款管理
inline constexpr int WholesaleReturnReport = 30; // 批发退货报表
inline constexpr int StockLimits = 31;        // 库存上下限报警
inline constexpr int Expiry = 33;             // 库存有效期报警
inline constexpr int DeliveryTill = 34;       // 配送销售
inline constexpr int Receivables = 35;        // 当前应收款查询
inline constexpr int Payables = 36;           // 当前应付款查询
inline constexpr int StocktakeReport = 39;    // 库存盘点报表
inline constexpr int ScrapReport = 40;        // 库存报废报表
inline constexpr int DeliveryReport = 41;     // 配送销售报表
inline constexpr int SalesStatistics = 42;    // 销售统计
inline constexpr int DaySales = 43;           // 单日销售统计
inline constexpr int Wages = 44;              // 员工工资管理
inline constexpr int AuditLog = 50;           // 操作日志

} // namespace merxa::Panels
