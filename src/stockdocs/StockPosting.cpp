/*
 * Keeps each goods code's 库存 row (quantity on hand, value, average cost) in step as document lines
 * are posted and taken back. stockRow reads a row the first time it is needed and caches it in
 * m_rows, while load fetches many codes in one statement and can lock them. post and reverse turn
 * a line into a change of quantity and value and pass it to moveRow. moveRow either inserts a new
 * row at once, or updates the cached figures and marks the code in m_dirty. flush then writes
 * every marked row in one statement, so it must run before the transaction commits.
 */
#include "stockdocs/StockPosting.h"

#include "store/Database.h"

namespace merxa {

namespace {

// Reads a column as a Decimal. For an absent row, stockRow passes an empty map, so every column
// reaches Decimal::fromVariant as an invalid QVariant.
Decimal number(const QVariantMap& m, const char* column)
{
    return Decimal::fromVariant(m.value(QString::fromUtf8(column)));
}

// q × price, the value a move takes in or out: exact for quantities and
// prices in cents (the row's 金额 is rounded once, after the move).
Decimal valueOf(int sign, Decimal q, Decimal price)
{
    // sign is the kind's stock direction, so the value carries the direction of the move: q 3 at
    // price 2.50 with sign -1 gives -7.50.
    return Decimal::product(q, price, Decimal::Places) * sign;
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
    // The limits are copies. The stock lists read them only when the goods row no longer exists.
    m.insert(QStringLiteral("库存上限"), l.side.upperLimit.toVariant());
    m.insert(QStringLiteral("库存下限"), l.side.lowerLimit.toVariant());
    m.insert(QStringLiteral("断码报警"), l.side.brokenAlarm);
    return m;
}

// The same from a stored line (a reversal whose stock row is gone).
QVariantMap rowFromStored(const QVariantMap& s)
{
    QVariantMap m;
    // Only the six descriptive columns come back, all as text. The limits and 断码报警 are left to
    // moveRow's defaults.
    for (const char* c : {"商品名称", "商品类别", "商品规格", "商品单位", "商品品牌", "商品图片"})
        m.insert(QString::fromUtf8(c), s.value(QString::fromUtf8(c)).toString());
    return m;
}

} // namespace

StockPosting::StockPosting(Database& db)
    : m_db(db)
{
}

void StockPosting::load(const QStringList& codes, bool lock)
{
    // Only codes that are neither empty nor already cached need reading.
    QStringList wanted;
    for (const QString& c : codes)
        if (!c.isEmpty() && !m_rows.contains(c))
            wanted << c;
    // Without lock, no new code means no query. With lock, the query runs whenever any code is
    // given, so rows already cached get locked as well.
    if (wanted.isEmpty() && !(lock && !codes.isEmpty()))
        return;
    // When locking, every code is queried, not only the wanted ones. Rows fetched for codes
    // already cached are skipped below, so their cached moves are kept.
    const QList<QVariantMap> found =
        m_db.rowsByKeys(QStringLiteral("库存"), QStringLiteral("商品编号"),
                        {QStringLiteral("库存量"), QStringLiteral("金额"), QStringLiteral("成本价"), QStringLiteral("过期日期")},
                        lock ? codes : wanted, lock);
    // Each wanted code is first cached as absent. A code the query does not return stays that way,
    // and stockRow will not query it again.
    for (const QString& c : wanted)
        m_rows.insert(c, StockRow{});
    for (const QVariantMap& r : found) {
        const QString code = r.value(QStringLiteral("商品编号")).toString();
        if (!wanted.contains(code))
            continue; // known already (and maybe moved)
        StockRow row;
        row.exists = true;
        row.quantity = number(r, "库存量");
        row.value = number(r, "金额");
        row.cost = number(r, "成本价");
        row.expiry = r.value(QStringLiteral("过期日期")).toString();
        m_rows.insert(code, row);
    }
}

void StockPosting::flush()
{
    QList<QVariantList> values;
    // Each value list holds the code first, then 库存量, 金额 and 成本价. 过期日期 is not written here because
    // post updates it directly.
    for (const QString& code : std::as_const(m_dirty)) {
        const StockRow& r = m_rows[code];
        values << QVariantList{code, r.quantity.toVariant(), r.value.toVariant(), r.cost.toVariant()};
    }
    // m_rows keeps the figures after the write, so later moves in the same transaction carry on
    // from them.
    m_dirty.clear();
    m_db.updateNumbers(QStringLiteral("库存"), QStringLiteral("商品编号"),
                       {QStringLiteral("库存量"), QStringLiteral("金额"), QStringLiteral("成本价")}, values);
}

std::optional<Decimal> StockPosting::costOf(const QString& code) const
{
    const StockRow& r = stockRow(code);
    if (!r.exists)
        return std::nullopt;
    // Rounded here as well, because a row cached by load or stockRow holds the stored value as
    // read.
    return r.cost.rounded(2);
}

Decimal StockPosting::lineCost(const DocumentLine& line) const
{
    const auto c = costOf(line.code);
    // This is the same rule post uses for its returned cost, so the two agree for the same line
    // and row.
    return c ? *c : line.unitPrice.rounded(2);
}

const StockPosting::StockRow& StockPosting::stockRow(const QString& code) const
{
    // On a cache miss, one row is queried and cached even when it does not exist (exists false),
    // so repeated calls for a missing code cost one query. The method is const yet fills the
    // mutable cache.
    auto it = m_rows.constFind(code);
    if (it == m_rows.constEnd()) {
        const QVariantMap r =
            m_db.row(QStringLiteral("SELECT 库存量, 金额, 成本价, 过期日期 FROM 库存 WHERE 商品编号=?"), {code});
        StockRow row;
        row.exists = !r.isEmpty();
        row.quantity = number(r, "库存量");
        row.value = number(r, "金额");
        row.cost = number(r, "成本价");
        row.expiry = r.value(QStringLiteral("过期日期")).toString();
        // The returned reference points into the QHash. A later insert may rehash the table and
        // invalidate it.
        it = m_rows.insert(code, row);
    }
    return *it;
}

Decimal StockPosting::post(const DocumentKindDef& kind, const DocumentLine& line, const QVariantMap& extra)
{
    // The row is copied because moveRow replaces the cached entry. The expiry test below needs the
    // quantity and date from before the move.
    const StockRow row = stockRow(line.code); // as it was before this line
    const Decimal cost = row.exists ? row.cost.rounded(2) : line.unitPrice.rounded(2);
    // Kinds that move no stock still report the cost, so the line can record it.
    if (kind.stockDirection == 0 || kind.stockValue == StockValue::None)
        return cost;
    if (!row.exists && !kind.newStockRow)
        return cost; // scrap of goods never stocked: nothing to take out
    const int s = kind.stockDirection;
    const Decimal q = line.quantity;
    // AtCost kinds value the move at the average cost: taking out 2 at cost 3.40 removes 6.80.
    // Other kinds use the line's unit price.
    const Decimal price = kind.stockValue == StockValue::AtCost ? cost : line.unitPrice;
    QVariantMap newRow = rowFromLine(line);
    // extra overrides a goods column of the same name.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        newRow.insert(it.key(), it.value());
    if (kind.lineShape == LineShape::PricedWithExpiry)
        newRow.insert(QStringLiteral("过期日期"), line.expiry);
    // For an existing row only dq and dv count. newRow, the signed line amount and the unit price
    // matter only when the row has to be created.
    moveRow(line.code, row, q * s, valueOf(s, q, price), newRow, line.amount * s, line.unitPrice);
    if (row.exists && s > 0 && kind.lineShape == LineShape::PricedWithExpiry && !line.expiry.isEmpty()) {
        // The row shows when its goods expire: the new goods' date when
        // nothing was left, else the earlier of the two.
        const QString held = row.expiry.trimmed().left(10);
        // Comparing the strings works as a date comparison because both are "yyyy-MM-dd". A
        // quantity of 0 or less before this receipt means none of the old goods are left.
        if (row.quantity <= 0 || held.isEmpty() || line.expiry < held) {
            m_db.run(QStringLiteral("UPDATE 库存 SET 过期日期=? WHERE 商品编号=?"), {line.expiry, line.code});
            // The cache is kept in step, because this UPDATE does not go through flush.
            m_rows[line.code].expiry = line.expiry;
        }
    }
    return cost;
}

void StockPosting::reverse(const DocumentKindDef& kind, const QVariantMap& storedLine)
{
    if (kind.stockDirection == 0 || kind.stockValue == StockValue::None)
        return;
    const QString code = storedLine.value(QStringLiteral("商品编号")).toString();
    const Decimal q = number(storedLine, "数量");
    const StockRow row = stockRow(code);
    Decimal cost;
    // The cost is chosen in this order: the line's recorded 成本价 for costOnLines kinds, the 折后单价
    // for AtLinePrice kinds, otherwise the row's current average.
    if (kind.costOnLines)
        cost = number(storedLine, "成本价").rounded(2);
    else if (kind.stockValue == StockValue::AtLinePrice)
        cost = number(storedLine, "折后单价").rounded(2);
    else if (row.exists)
        cost = row.cost.rounded(2);
    else
        return; // a scrap of goods with no stock row moved nothing
    // The direction is negated: a receipt of 5 (direction +1) at cost 2.00 is taken back as dq -5
    // and dv -10.00.
    const int s = -kind.stockDirection;
    // A row that is gone is recreated from the stored goods columns, with its value and cost taken
    // from the same cost price.
    moveRow(code, row, q * s, valueOf(s, q, cost), rowFromStored(storedLine), valueOf(s, q, cost), cost);
}

void StockPosting::move(const QString& code, Decimal dq, Decimal dv, const QVariantMap& newRow, Decimal newRowValue,
                        Decimal newRowCost)
{
    moveRow(code, stockRow(code), dq, dv, newRow, newRowValue, newRowCost);
}

void StockPosting::moveRow(const QString& code, const StockRow& r, Decimal dq, Decimal dv,
                           const QVariantMap& newRow, Decimal newRowValue, Decimal newRowCost)
{
    StockRow after;
    after.exists = true;
    if (!r.exists) {
        QVariantMap row;
        // Every text column a new row might otherwise lack starts empty. newRow then overrides any
        // of them it holds.
        for (const char* c : {"商品名称", "商品类别", "商品规格", "商品单位", "商品品牌", "商品图片", "供应商",
                              "过期日期", "客户", "备注", "断码报警"})
            row.insert(QString::fromUtf8(c), QString());
        for (auto it = newRow.cbegin(); it != newRow.cend(); ++it)
            row.insert(it.key(), it.value());
        after.quantity = dq.rounded(2);
        after.value = newRowValue.rounded(2);
        after.cost = newRowCost.rounded(2);
        after.expiry = row.value(QStringLiteral("过期日期")).toString();
        row.insert(QStringLiteral("商品编号"), code);
        row.insert(QStringLiteral("停用"), QStringLiteral("N"));
        row.insert(QStringLiteral("库存量"), after.quantity.toVariant());
        row.insert(QStringLiteral("金额"), after.value.toVariant());
        row.insert(QStringLiteral("成本价"), after.cost.toVariant());
        // New rows are inserted at once and are never added to m_dirty, so flush only ever
        // updates.
        m_db.insert(QStringLiteral("库存"), row);
        m_rows.insert(code, after);
        return;
    }
    // For example, 10 units worth 25.00 plus dq 5 and dv 15.00 gives 15 units and 40.00. Cost
    // becomes 40.00 ÷ 15 = 2.67, and value is recomputed as 2.67 × 15 = 40.05, so 金额 always equals
    // 成本价 × 库存量.
    after.quantity = (r.quantity + dq).rounded(2);
    after.value = (r.value + dv).rounded(2);
    after.cost = r.cost.rounded(2);
    after.expiry = r.expiry;
    if (after.quantity != 0) {
        after.cost = Decimal::quotient(after.value, after.quantity);
        after.value = Decimal::product(after.cost, after.quantity);
    } else {
        after.value = 0; // no goods, no value; the cost price stays for the next receipt
    }
    // A code is listed once, however many times it moves before flush.
    if (!m_dirty.contains(code))
        m_dirty << code;
    m_rows.insert(code, after);
}

} // namespace merxa
