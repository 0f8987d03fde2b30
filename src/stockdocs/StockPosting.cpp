#include "stockdocs/StockPosting.h"

#include "store/Database.h"
#include "store/Format.h"

namespace merxa {

namespace {

double r2(double v)
{
    return roundHalfAway(v, 2);
}

// The goods columns a new stock row copies from a screen line.
QVariantMap rowFromLine(const DocumentLine& l)
{
    QVariantMap m;
    m.insert(QStringLiteral("商品名称"), l.name);
    m.insert(QStringLiteral("商品类别"), l.category);
    m.insert(QStringLiteral("商品规格"), l.spec);
    m.insert(QStringLiteral("商品单位"), l.unit);
    m.insert(QStringLiteral("商品品牌"), l.brand);
    m.insert(QStringLiteral("商品图片"), l.picture);
    m.insert(QStringLiteral("库存上限"), l.side.upperLimit);
    m.insert(QStringLiteral("库存下限"), l.side.lowerLimit);
    m.insert(QStringLiteral("断码报警"), l.side.brokenAlarm);
    return m;
}

// The same from a stored line (a reversal whose stock row is gone).
QVariantMap rowFromStored(const QVariantMap& s)
{
    QVariantMap m;
    for (const char* c : {"商品名称", "商品类别", "商品规格", "商品单位", "商品品牌", "商品图片"})
        m.insert(QString::fromUtf8(c), s.value(QString::fromUtf8(c)).toString());
    return m;
}

} // namespace

StockPosting::StockPosting(Database& db)
    : m_db(db)
{
}

std::optional<double> StockPosting::costOf(const QString& code) const
{
    const QVariantMap r = stockRow(code);
    if (r.isEmpty())
        return std::nullopt;
    return r2(toNumber(r.value(QStringLiteral("成本价"))));
}

double StockPosting::lineCost(const DocumentLine& line) const
{
    const auto c = costOf(line.code);
    return c ? *c : r2(line.unitPrice);
}

QVariantMap StockPosting::stockRow(const QString& code) const
{
    auto it = m_rows.constFind(code);
    if (it == m_rows.constEnd())
        it = m_rows.insert(
            code, m_db.row(QStringLiteral("SELECT 库存量, 金额, 成本价, 过期日期 FROM 库存 WHERE 商品编号=?"), {code}));
    return *it;
}

double StockPosting::post(const DocumentKindDef& kind, const DocumentLine& line, const QVariantMap& extra)
{
    const QVariantMap row = stockRow(line.code);
    const double cost = row.isEmpty() ? r2(line.unitPrice) : r2(toNumber(row.value(QStringLiteral("成本价"))));
    if (kind.stockDirection == 0 || kind.stockValue == StockValue::None)
        return cost;
    if (row.isEmpty() && !kind.newStockRow)
        return cost; // scrap of goods never stocked: nothing to take out
    const double s = kind.stockDirection;
    const double q = line.quantity;
    const double price = kind.stockValue == StockValue::AtCost ? cost : line.unitPrice;
    QVariantMap newRow = rowFromLine(line);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        newRow.insert(it.key(), it.value());
    if (kind.lineShape == LineShape::PricedWithExpiry)
        newRow.insert(QStringLiteral("过期日期"), line.expiry);
    moveRow(line.code, row, s * q, s * q * price, newRow, s * line.amount, line.unitPrice);
    if (!row.isEmpty() && s > 0 && kind.lineShape == LineShape::PricedWithExpiry && !line.expiry.isEmpty()) {
        // The row shows when its goods expire: the new goods' date when
        // nothing was left, else the earlier of the two.
        const QString held = row.value(QStringLiteral("过期日期")).toString().trimmed().left(10);
        if (toNumber(row.value(QStringLiteral("库存量"))) <= 0 || held.isEmpty() || line.expiry < held) {
            m_db.run(QStringLiteral("UPDATE 库存 SET 过期日期=? WHERE 商品编号=?"), {line.expiry, line.code});
            m_rows[line.code].insert(QStringLiteral("过期日期"), line.expiry);
        }
    }
    return cost;
}

void StockPosting::reverse(const DocumentKindDef& kind, const QVariantMap& storedLine)
{
    if (kind.stockDirection == 0 || kind.stockValue == StockValue::None)
        return;
    const QString code = storedLine.value(QStringLiteral("商品编号")).toString();
    const double q = toNumber(storedLine.value(QStringLiteral("数量")));
    const QVariantMap row = stockRow(code);
    double cost;
    if (kind.costOnLines)
        cost = r2(toNumber(storedLine.value(QStringLiteral("成本价"))));
    else if (kind.stockValue == StockValue::AtLinePrice)
        cost = r2(toNumber(storedLine.value(QStringLiteral("折后单价"))));
    else if (!row.isEmpty())
        cost = r2(toNumber(row.value(QStringLiteral("成本价"))));
    else
        return; // a scrap of goods with no stock row moved nothing
    const double s = -kind.stockDirection;
    moveRow(code, row, s * q, s * q * cost, rowFromStored(storedLine), s * q * cost, cost);
}

void StockPosting::move(const QString& code, double dq, double dv, const QVariantMap& newRow, double newRowValue,
                        double newRowCost)
{
    moveRow(code, stockRow(code), dq, dv, newRow, newRowValue, newRowCost);
}

void StockPosting::moveRow(const QString& code, const QVariantMap& r, double dq, double dv,
                           const QVariantMap& newRow, double newRowValue, double newRowCost)
{
    if (r.isEmpty()) {
        QVariantMap row;
        for (const char* c : {"商品名称", "商品类别", "商品规格", "商品单位", "商品品牌", "商品图片", "供应商",
                              "过期日期", "客户", "备注", "断码报警"})
            row.insert(QString::fromUtf8(c), QString());
        for (auto it = newRow.cbegin(); it != newRow.cend(); ++it)
            row.insert(it.key(), it.value());
        row.insert(QStringLiteral("商品编号"), code);
        row.insert(QStringLiteral("停用"), QStringLiteral("N"));
        row.insert(QStringLiteral("库存量"), r2(dq));
        row.insert(QStringLiteral("金额"), r2(newRowValue));
        row.insert(QStringLiteral("成本价"), r2(newRowCost));
        m_db.insert(QStringLiteral("库存"), row);
        remember(code, row.value(QStringLiteral("库存量")).toDouble(), row.value(QStringLiteral("金额")).toDouble(),
                 row.value(QStringLiteral("成本价")).toDouble(), row.value(QStringLiteral("过期日期")));
        return;
    }
    const double quantity = r2(toNumber(r.value(QStringLiteral("库存量"))) + dq);
    double value = r2(toNumber(r.value(QStringLiteral("金额"))) + dv);
    double cost = r2(toNumber(r.value(QStringLiteral("成本价"))));
    if (quantity != 0) {
        cost = r2(value / quantity);
        value = r2(cost * quantity);
    } else {
        value = 0; // no goods, no value; the cost price stays for the next receipt
    }
    m_db.run(QStringLiteral("UPDATE 库存 SET 库存量=?, 金额=?, 成本价=? WHERE 商品编号=?"),
              {quantity, value, cost, code});
    remember(code, quantity, value, cost, r.value(QStringLiteral("过期日期")));
}

void StockPosting::remember(const QString& code, double quantity, double value, double cost, const QVariant& expiry)
{
    m_rows.insert(code, {{QStringLiteral("库存量"), quantity},
                         {QStringLiteral("金额"), value},
                         {QStringLiteral("成本价"), cost},
                         {QStringLiteral("过期日期"), expiry}});
}

} // namespace merxa
