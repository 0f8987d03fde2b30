#pragma once
// One line of a document with typed numbers, the side data the posting needs
// beside it, and the goods data a line is made from.
#include "core/Decimal.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace merxa {

class Database;
struct GoodsInfo;

// Data a posting needs that the line list does not show (the "line side
// data"): filled from 商品信息 on every path that puts a line on a screen,
// empty when the goods is gone, so it always stays with its line.
struct LineSide {
    QString category;       // 商品信息.商品类别
    Decimal upperLimit;     // 库存上限
    Decimal lowerLimit;     // 库存下限
    QString brokenAlarm;    // 断码报警 (not kept in 商品信息: empty)
    QString alarmUpper;     // 报警上限 (empty)
    QString alarmLower;     // 报警下限 (empty)
};

struct DocumentLine {
    // Goods columns, copied from 商品信息 (trimmed).
    QString code, name, category, spec, unit, brand, picture;
    QString expiry;          // 过期日期 "yyyy-MM-dd" (purchase lines)
    Decimal quantity;        // 数量; 实盘数量 on a stocktake line
    Decimal listPrice;       // 原价 / 吊牌价 / 价格 / 单价
    Decimal discount = 1;    // 折扣
    Decimal unitPrice;       // 折后单价
    Decimal amount;          // 金额
    Decimal bookQuantity;    // 账面数量 (stocktake)
    QString remark;          // 备注
    LineSide side;

    Decimal difference() const { return quantity - bookQuantity; } // 盈亏 (stocktake)
    // A line holding the goods columns (and remark, expiry) of a goods.
    static DocumentLine fromGoods(const GoodsInfo& goods);
};

// The goods columns of a row of 商品信息 or of a document's lines, trimmed.
void readGoodsColumns(const QVariantMap& row, GoodsInfo& goods);

// A goods row as a line is made from it.
struct GoodsInfo {
    QString code, name, category, spec, unit, brand, picture, supplier, remark;
    QString expiry;
    Decimal retailPrice; // 零售价 (0.00)
    Decimal wholesalePrice; // 批发价 (0.00)
    Decimal upperLimit, lowerLimit;

    LineSide side() const;
};

namespace goodsdata {
// A goods row read into GoodsInfo.
GoodsInfo fromRow(const QVariantMap& row);
// The goods with exactly this code, or nothing.
std::optional<GoodsInfo> find(const Database& db, const QString& code);
// The side data of a code: from 商品信息, empty when the goods is gone.
LineSide sideOf(const Database& db, const QString& code);
// Stock on hand: the sum of 库存量 over the code's 库存 rows (0 when none).
Decimal stockOnHand(const Database& db, const QString& code);
} // namespace goodsdata

} // namespace merxa
