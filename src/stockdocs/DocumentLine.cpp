/*
 * Turns rows of 商品信息 into the goods data and lines that documents are built from. readGoodsColumns
 * fills the trimmed goods columns. goodsdata::fromRow adds the supplier, the two prices rounded to
 * two places, and the stock limits. find looks a goods up by its code. sideOf reads only the three
 * columns the line side data keeps, and returns an empty LineSide when the code has no row.
 * stockOnHand sums 库存量 over the code's 库存 rows. GoodsInfo::side and DocumentLine::fromGoods only
 * copy fields, so a new line keeps its number defaults, with discount at 1.
 */
#include "stockdocs/DocumentLine.h"

#include "store/Database.h"

namespace merxa {

// Only category and the two limits carry over; the three alarm fields stay empty, as they do in
// sideOf.
LineSide GoodsInfo::side() const
{
    LineSide s;
    s.category = category;
    s.upperLimit = upperLimit;
    s.lowerLimit = lowerLimit;
    return s;
}

namespace {
// A column missing from the row yields an empty QVariant and so an empty string, which makes every
// text column optional.
QString text(const QVariantMap& r, const char* column)
{
    return r.value(QString::fromUtf8(column)).toString().trimmed();
}

Decimal number(const QVariantMap& r, const char* column)
{
    return Decimal::fromVariant(r.value(QString::fromUtf8(column)));
}
} // namespace

DocumentLine DocumentLine::fromGoods(const GoodsInfo& g)
{
    DocumentLine l;
    l.code = g.code;
    l.name = g.name;
    l.category = g.category;
    l.spec = g.spec;
    l.unit = g.unit;
    l.brand = g.brand;
    l.picture = g.picture;
    l.expiry = g.expiry;
    l.remark = g.remark;
    return l;
}

void readGoodsColumns(const QVariantMap& r, GoodsInfo& g)
{
    g.code = text(r, "商品编号");
    g.name = text(r, "商品名称");
    g.category = text(r, "商品类别");
    g.spec = text(r, "商品规格");
    g.unit = text(r, "商品单位");
    g.brand = text(r, "商品品牌");
    g.picture = text(r, "商品图片");
    g.remark = text(r, "备注");
    // Keeps the first ten characters, the yyyy-MM-dd part of a value that also carries a time.
    g.expiry = text(r, "过期日期").left(10);
}

namespace goodsdata {

GoodsInfo fromRow(const QVariantMap& r)
{
    GoodsInfo g;
    readGoodsColumns(r, g);
    g.supplier = text(r, "供应商");
    // Prices are rounded to two places; the stock limits are kept as read.
    g.retailPrice = number(r, "零售价").rounded(2);
    g.wholesalePrice = number(r, "批发价").rounded(2);
    g.upperLimit = number(r, "库存上限");
    g.lowerLimit = number(r, "库存下限");
    return g;
}

std::optional<GoodsInfo> find(const Database& db, const QString& code)
{
    // The code is matched exactly as passed in, with no trimming here.
    const QVariantMap r = db.row(QStringLiteral("SELECT * FROM 商品信息 WHERE 商品编号=?"), {code});
    if (r.isEmpty())
        return std::nullopt;
    return fromRow(r);
}

LineSide sideOf(const Database& db, const QString& code)
{
    const QVariantMap r =
        db.row(QStringLiteral("SELECT 商品类别, 库存上限, 库存下限 FROM 商品信息 WHERE 商品编号=?"), {code});
    LineSide s;
    if (r.isEmpty())
        return s;
    s.category = text(r, "商品类别");
    s.upperLimit = number(r, "库存上限");
    s.lowerLimit = number(r, "库存下限");
    return s;
}

Decimal stockOnHand(const Database& db, const QString& code)
{
    // COALESCE turns the NULL sum of a code with no 库存 rows into 0.
    return Decimal::fromVariant(db.scalar(QStringLiteral("SELECT COALESCE(SUM(库存量),0) FROM 库存 WHERE 商品编号=?"), {code}));
}

} // namespace goodsdata
} // namespace merxa
