#pragma once
// The shop the document-posting helper writes to, and what each kind of
// stored document does to 库存, written out by hand for the replay.
#include <QString>

namespace merxa::test {

inline constexpr int kDocGoods = 30;
inline constexpr double kDocStock = 100000;
// Every goods item stands at this cost and every line is priced at it, so a
// move in either direction keeps it and 金额 is always 库存量 × kDocCost.
inline constexpr double kDocCost = 10;

inline QString docGoodsCode(int i)
{
    return QStringLiteral("D%1").arg(i, 2, 10, QChar(u'0'));
}

// The kinds the helper writes; 流程 only for deliveries.
struct DocVariant {
    const char* kind;
    const char* flow;
};
inline constexpr DocVariant kDocVariants[] = {
    {"零售", ""},     {"零售退货", ""}, {"配送", "送货中"},   {"配送", "交易完成"}, {"配送", "交易取消"},
    {"批发销售", ""}, {"批发退货", ""}, {"采购入库", ""}, {"入库退货", ""},       {"报废", ""},
    {"盘点", ""},
};

// The headers of every kind: table and the kind stored in its rows.
struct DocTable {
    const char* header;
    const char* lines;
    const char* quantity; // the line column summed into 合计数量
};
inline constexpr DocTable kDocTables[] = {
    {"零售单", "零售单明细", "数量"}, {"配送单", "配送单明细", "数量"}, {"批发单", "批发单明细", "数量"},
    {"采购单", "采购单明细", "数量"}, {"调失单", "调失单明细", "数量"}, {"盘点单", "盘点单明细", "实盘数量"},
};

// Which way a stored, posted document of this 类别 moves its lines' quantity
// (盘点单 has no 类别 and moves nothing).
inline int docStockSign(const QString& kind, const QString& flow)
{
    if (kind == QStringLiteral("零售退货") || kind == QStringLiteral("批发退货") || kind == QStringLiteral("采购入库"))
        return 1;
    if (kind == QStringLiteral("配送"))
        return flow == QStringLiteral("交易完成") ? -1 : 0;
    if (kind == QStringLiteral("零售") || kind == QStringLiteral("批发销售") || kind == QStringLiteral("入库退货")
        || kind == QStringLiteral("报废"))
        return -1;
    return 0;
}

} // namespace merxa::test
