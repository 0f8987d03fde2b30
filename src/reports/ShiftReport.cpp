/*
 * Reads the 交班结算 shift table for the shift report. where() builds the shared filter on date range
 * and cashier. rows() turns each shift into a list row, totals() sums the same filtered shifts and
 * their takings, and cashiers() fills the chooser. Closed shifts show the cash figures stored on
 * them. A shift whose 状态 is 开班 has its figures recomputed by cashOf from its cash payment lines
 * and cash payouts. columns() lists the sixteen headings in the same order as the values rows()
 * emits.
 */
#include "reports/ShiftReport.h"

#include "store/Database.h"
#include "store/Format.h"

namespace merxa::shiftreport {

namespace {

// Choosing this entry applies no cashier filter, the same as an empty name.
const QString kAll = QStringLiteral("全部");

// The condition on 交班结算 of the range and cashier, with its binds.
QString where(const QDate& from, const QDate& to, const QString& cashier, QVariantList& binds)
{
    // Rows with a NULL 状态 are left out of every query built here. Binds are appended in
    // placeholder order: a valid from, an invalid to and cashier " A " give "状态 IS NOT NULL AND
    // 日期>=? AND 收银员=?" with binds {from, "A"}.
    QStringList parts{QStringLiteral("状态 IS NOT NULL")};
    if (from.isValid()) {
        parts << QStringLiteral("日期>=?");
        binds << from.toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (to.isValid()) {
        parts << QStringLiteral("日期<=?");
        binds << to.toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (!cashier.trimmed().isEmpty() && cashier != kAll) {
        parts << QStringLiteral("收银员=?");
        binds << cashier.trimmed();
    }
    return parts.join(QStringLiteral(" AND "));
}

Decimal num(const QVariantMap& m, const char* column)
{
    // Every figure read from a shift or payment row passes through here and is rounded to two
    // places.
    return Decimal::fromVariant(m.value(QString::fromUtf8(column))).rounded(2);
}

QString str(const QVariantMap& m, const char* column)
{
    return m.value(QString::fromUtf8(column)).toString().trimmed();
}

// The cash figures of an open shift as they stand: from its payment lines.
struct Cash {
    // in and change come from cash lines that are not 零售退货, refunds from cash lines that are 零售退货,
    // and payouts from the shift's 现金支出 rows.
    Decimal in, change, refunds, payouts;
};
Cash cashOf(const Database& db, const QString& number)
{
    // Only lines of this shift paid with payments::kCash count. COALESCE makes a shift without
    // such lines give zeros rather than NULLs.
    const QVariantMap r = db.row(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN 类别<>'零售退货' THEN 金额 ELSE 0 END),0) AS 收入, "
                       "COALESCE(SUM(CASE WHEN 类别<>'零售退货' THEN 找零 ELSE 0 END),0) AS 找零, "
                       "COALESCE(SUM(CASE WHEN 类别='零售退货' THEN 金额 ELSE 0 END),0) AS 退款 "
                       "FROM 付款明细 WHERE 班次=? AND 付款方式=?"),
        {number, payments::kCash});
    Cash c{num(r, "收入"), num(r, "找零"), num(r, "退款"), {}};
    c.payouts = Decimal::fromVariant(
                    db.scalar(QStringLiteral("SELECT COALESCE(SUM(金额),0) FROM 现金支出 WHERE 班次=?"), {number}))
                    .rounded(2);
    return c;
}

} // namespace

QVector<ListColumn> columns()
{
    QVector<ListColumn> out;
    const struct {
        const char* heading;
        int width;
        bool money;
    } cols[] = {{"班次", 100, false},    {"日期", 90, false},      {"收银台", 80, false},   {"收银员", 80, false},
                {"开班时间", 140, false}, {"交班时间", 140, false}, {"交班人", 80, false},   {"状态", 60, false},
                {"备用金", 80, true},     {"现金收入", 90, true},   {"找零", 80, true},      {"现金退款", 80, true},
                {"现金支出", 80, true},   {"应有现金", 90, true},   {"实点现金", 90, true},  {"差额", 80, true}};
    for (const auto& c : cols) {
        ListColumn l;
        l.heading = QString::fromUtf8(c.heading);
        l.width = c.width;
        if (c.money) {
            l.align = Qt::AlignRight;
            l.tag = QStringLiteral("money");
        }
        out << l;
    }
    return out;
}

QVector<ListRow> rows(const Database& db, const QDate& from, const QDate& to, const QString& cashier)
{
    QVariantList binds;
    const QString sql = QStringLiteral("SELECT * FROM 交班结算 WHERE %1 ORDER BY 收银员, 日期, 编号")
                            .arg(where(from, to, cashier, binds));
    QVector<ListRow> out;
    for (const QVariantMap& r : db.rows(sql, binds)) {
        // Any 状态 other than 开班 counts as closed, and its figures come from its stored columns.
        const bool closed = str(r, "状态") != QStringLiteral("开班");
        Cash c{num(r, "现金收入"), num(r, "找零"), num(r, "现金退款"), num(r, "现金支出")};
        if (!closed)
            c = cashOf(db, str(r, "编号"));
        // For an open shift, expected = float + cash in − change − refunds − payouts. For example,
        // 200 + 1000 − 50 − 30 − 20 = 1100. Counted and difference stay empty because nothing has
        // been counted yet.
        const Decimal expected = closed ? num(r, "应有现金") : num(r, "备用金") + c.in - c.change - c.refunds - c.payouts;
        out << ListRow{str(r, "编号"),
                       str(r, "日期"),
                       str(r, "收银台"),
                       str(r, "收银员"),
                       str(r, "开班时间"),
                       str(r, "交班时间"),
                       str(r, "交班人"),
                       str(r, "状态"),
                       num(r, "备用金").toString(),
                       c.in.toString(),
                       c.change.toString(),
                       c.refunds.toString(),
                       c.payouts.toString(),
                       expected.rounded(2).toString(),
                       closed ? num(r, "实点现金").toString() : QString(),
                       closed ? num(r, "差额").toString() : QString()};
    }
    return out;
}

QStringList cashiers(const Database& db)
{
    QStringList out;
    // Names come only from shifts with a 状态; names that are empty after trimming are skipped.
    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT DISTINCT 收银员 FROM 交班结算 WHERE 状态 IS NOT NULL ORDER BY 收银员")))
        if (!str(r, "收银员").isEmpty())
            out << str(r, "收银员");
    return out;
}

Totals totals(const Database& db, const QDate& from, const QDate& to, const QString& cashier)
{
    Totals t;
    QVariantList binds;
    // One condition and one bind list serve both queries, so the counts and the takings cover
    // exactly the shifts rows() lists.
    const QString w = where(from, to, cashier, binds);
    const QVariantMap r = db.row(
        QStringLiteral("SELECT COUNT(*) AS 班数, COALESCE(SUM(CASE WHEN 状态='开班' THEN 1 ELSE 0 END),0) AS 未交, "
                       "COALESCE(SUM(差额),0) AS 差额 FROM 交班结算 WHERE %1")
            .arg(w),
        binds);
    t.shifts = r.value(QStringLiteral("班数")).toInt();
    t.open = r.value(QStringLiteral("未交")).toInt();
    // SUM skips NULL 差额 values, and COALESCE turns an empty selection into 0.
    t.difference = num(r, "差额");
    // Takings cover the payment lines whose 班次 is one of the selected shift numbers; the subquery
    // reuses the same binds.
    t.takings = payments::takings(db, QStringLiteral("班次 IN (SELECT 编号 FROM 交班结算 WHERE %1)").arg(w), binds);
    return t;
}

} // namespace merxa::shiftreport
