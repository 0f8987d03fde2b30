#include "reports/Reports.h"

#include "core/ListRows.h"
#include "store/Database.h"
#include "store/DocumentKinds.h"
#include "store/Format.h"
#include "store/Utf8.h"

#include <QSqlQuery>
#include <limits>
#include <memory>

namespace merxa::reports {

namespace {

// Search items of the sale, purchase and wholesale reports (S1), of the
// delivery report (S2) and of the scrap and stocktake reports (S3).
QStringList tradeItems()
{
    return {s("单号"), s("经手人"), s("商品编号"), s("商品名称"), s("商品品牌"), s("供应商")};
}
QStringList deliveryItems()
{
    return {s("单号"), s("经手人"), s("送货人"), s("商品编号"), s("商品名称"), s("商品品牌"), s("供应商")};
}
QStringList countItems()
{
    return {s("单号"), s("操作员"), s("商品编号"), s("商品名称"), s("商品品牌"), s("供应商")};
}

struct Row {
    DocKind id;
    const char* name;
    const char* loaderKind;
    QStringList (*items)();
    bool filledByMenu = true;
};

// The kind set by the purchase-return report's fill is "采购退货", not the
// document kind "入库退货": no screen or key reads it while a report is in
// front. The delivery report's menu entry only brings it to the front.
const Row kRows[] = {
    {.id = DocKind::Purchase, .name = "采购进货报表", .loaderKind = "采购入库", .items = tradeItems},
    {.id = DocKind::PurchaseReturn, .name = "采购退货报表", .loaderKind = "采购退货", .items = tradeItems},
    {.id = DocKind::Retail, .name = "零售报表", .loaderKind = "零售", .items = tradeItems},
    {.id = DocKind::RetailReturn, .name = "零售退货报表", .loaderKind = "零售退货", .items = tradeItems},
    {.id = DocKind::Delivery, .name = "配送销售报表", .loaderKind = "配送", .items = deliveryItems,
     .filledByMenu = false},
    {.id = DocKind::Wholesale, .name = "批发销售报表", .loaderKind = "批发销售", .items = tradeItems},
    {.id = DocKind::WholesaleReturn, .name = "批发退货报表", .loaderKind = "批发退货", .items = tradeItems},
    {.id = DocKind::Scrap, .name = "库存报废报表", .loaderKind = "报废", .items = countItems},
    {.id = DocKind::Stocktake, .name = "库存盘点报表", .loaderKind = "盘点", .items = countItems},
};

QList<ReportDef> build()
{
    QList<ReportDef> out;
    for (const Row& r : kRows) {
        const DocumentKindDef& k = DocumentKinds::byId(r.id);
        ReportDef d;
        d.id = r.id;
        d.name = s(r.name);
        d.panel = k.reportPanel;
        d.documentKind = k.name;
        d.loaderKind = s(r.loaderKind);
        d.items = r.items();
        d.filledByMenu = r.filledByMenu;
        out << d;
    }
    return out;
}

ListColumn col(const char* heading, int width, const char* tag = "text", const char* field = nullptr)
{
    const QString t = s(tag);
    const Qt::Alignment align =
        (t == QStringLiteral("money") || t == QStringLiteral("quantity")) ? Qt::AlignRight : Qt::AlignLeft;
    return {s(heading), width, align, t, field ? s(field) : QString()};
}

// The line columns after the goods columns, by the shape of the kind's lines.
QVector<ListColumn> lineColumns(const DocumentKindDef& kind)
{
    const ListColumn picture = col("图片", 60, "text", "商品图片");
    const ListColumn quantity = col("数量", 70, "quantity");
    const ListColumn amount = col("金额", 80, "money");
    const ListColumn remark = col("备注", 120);
    const QVector<ListColumn> priced = {col("原价", 70, "money", kind.listPriceColumn.toUtf8().constData()),
                                        col("折扣", 60, "money"), col("折后单价", 80, "money")};
    switch (kind.lineShape) {
    case LineShape::PricedWithExpiry:
        return QVector<ListColumn>{col("过期日期", 85, "date"), picture, quantity} + priced
            + QVector<ListColumn>{amount, remark};
    case LineShape::Scrap:
        return {picture, quantity, col("价格", 70, "money"), amount, remark};
    case LineShape::Stocktake: {
        // 盈亏 is a text column (written as text to a spreadsheet); the
        // stocktake screen writes it as "0.00", so a stored number shows so.
        ListColumn difference = col("盈亏", 70);
        difference.align = Qt::AlignRight;
        return {col("账面数量", 80, "quantity"), col("实盘数量", 80, "quantity"), difference,
                col("原价", 70, "money", "单价"), amount, remark};
    }
    default:
        return QVector<ListColumn>{picture, quantity} + priced + QVector<ListColumn>{amount, remark};
    }
}

// The condition of a search item on a line l of the report's table, with
// its bound value appended. Items the line table does not hold are read
// where the document keeps them: 供应商 from the purchase document's header
// (purchase reports) or else from the goods; 送货人 from the delivery
// header; 操作员 is the line's 经手人 (the same user).
QString searchCondition(const DocumentKindDef& kind, const QString& item, const QString& text, QVariantList& binds)
{
    binds << QStringLiteral("%") + text + QStringLiteral("%");
    if (item == QStringLiteral("操作员"))
        return QStringLiteral("lower(l.经手人) LIKE lower(?)");
    const auto header = [&](const QString& column) {
        return QStringLiteral("EXISTS (SELECT 1 FROM %1 h WHERE h.单号=l.%2 AND lower(h.\"%3\") LIKE lower(?))")
            .arg(kind.headerTable, kind.lineKey, column);
    };
    if (item == QStringLiteral("送货人"))
        return header(item);
    if (item == QStringLiteral("供应商")) {
        if (kind.party == item)
            return header(item);
        return QStringLiteral("EXISTS (SELECT 1 FROM 商品信息 g WHERE g.商品编号=l.商品编号 AND lower(g.供应商) LIKE lower(?))");
    }
    return QStringLiteral("lower(l.\"%1\") LIKE lower(?)").arg(item);
}

QString stocktakeDifference(const QString& stored)
{
    return isNumeric(stored) ? fmtQuantity(toNumber(stored)) : stored;
}

} // namespace

const DocumentKindDef& ReportDef::kind() const
{
    return DocumentKinds::byId(id);
}

const QList<ReportDef>& all()
{
    static const QList<ReportDef> r = build();
    return r;
}

const ReportDef* byName(const QString& name)
{
    for (const ReportDef& r : all())
        if (r.name == name)
            return &r;
    return nullptr;
}

const ReportDef* forKind(DocKind kind)
{
    for (const ReportDef& r : all())
        if (r.id == kind)
            return &r;
    return nullptr;
}

QVector<ListColumn> columns(const ReportDef& report)
{
    const DocumentKindDef& kind = report.kind();
    const bool count = kind.lineShape == LineShape::Scrap || kind.lineShape == LineShape::Stocktake;
    QVector<ListColumn> c = {
        col("序号", 50, "text"),
        count ? col("单据编号", 110, "text", "单号") : col("单号", 110),
        col("日期", 85, "date"),
        col("经手人", 70),
        col("商品编号", 110),
        col("商品名称", 160),
        col("类别", 80, "text", "商品类别"),
        col("规格", 70, "text", "商品规格"),
        col("单位", 50, "text", "商品单位"),
        col("品牌", 80, "text", "商品品牌"),
    };
    c[0].align = Qt::AlignRight;
    return c + lineColumns(kind);
}

ListQuery condition(const ReportDef& report, const QString& item, const QString& text, const QDate& from,
                    const QDate& to)
{
    return ListQuery::make(report.items, item, text).between(QStringLiteral("日期"), from, to);
}

namespace {

// A report's page statement: the fixed filters of the kind, the search and
// the dates, then the page's start and size (bound last: the from-day, the
// last day read, the last rowid read, the page size).
struct Statement {
    QVector<ListColumn> columns;
    QString sql;
    QVariantList binds;
    QString firstDay; // the lower end before the first page
};

Statement statement(const Database& db, const ReportDef& report, const ListQuery& cond)
{
    const DocumentKindDef& kind = report.kind();
    Statement st;
    st.columns = columns(report);

    // Fixed filters of the kind: its 分类, posted lines only, and for a
    // delivery only completed deals.
    QStringList where;
    if (!kind.lineKindValue.isEmpty()) {
        where << QStringLiteral("l.分类=?");
        st.binds << kind.lineKindValue;
    }
    if (kind.holdable)
        where << QStringLiteral("l.挂单<>'Y'");
    if (kind.onlyCompletedPosts) {
        where << QStringLiteral("l.流程=?");
        st.binds << QStringLiteral("交易完成");
    }
    if (!cond.field.isEmpty() && report.items.contains(cond.field))
        where << searchCondition(kind, cond.field, cond.text, st.binds);
    if (cond.to.isValid()) {
        // A stored date may carry a time after the day: anything on the last day counts.
        where << QStringLiteral("l.日期<?");
        st.binds << fmtDate(cond.to.addDays(1));
    }
    // Lines written after the list was opened are not shown by its later pages.
    where << QStringLiteral("l.rowid<=?");
    st.binds << db.scalar(QStringLiteral("SELECT MAX(rowid) FROM %1").arg(kind.lineTable)).toLongLong();

    QStringList fields;
    for (int i = 1; i < st.columns.size(); ++i)
        fields << QStringLiteral("l.\"%1\" AS \"%1\"").arg(st.columns.at(i).source());
    fields.removeDuplicates();
    // Pages follow the index on the date (and 分类): each page starts after
    // the last (日期, rowid) read, so the first rows of a range come at once
    // and a later page never rereads an earlier one.
    st.sql = QStringLiteral("SELECT l.rowid AS merxa_row, l.日期 AS merxa_day, %1 FROM %2 l WHERE %3"
                            " AND l.日期>=? AND (l.日期>? OR l.rowid>?) ORDER BY l.日期, l.rowid LIMIT ?")
                 .arg(fields.join(u','), kind.lineTable, where.join(QStringLiteral(" AND ")));
    // '' when open, which also leaves out a line without a date.
    st.firstDay = cond.from.isValid() ? fmtDate(cond.from) : QStringLiteral("");
    return st;
}

constexpr qint64 kBeforeFirstRow = std::numeric_limits<qint64>::min();

} // namespace

ListModel::Fetcher rows(const Database& db, const ReportDef& report, const ListQuery& cond)
{
    struct State {
        Statement statement;
        QString day;    // 日期 of the last row read
        qint64 row;     // its rowid
        int number = 0; // its 序号
    };
    auto st = std::make_shared<State>();
    st->statement = statement(db, report, cond);
    st->day = st->statement.firstDay;
    st->row = kBeforeFirstRow;
    const int differenceColumn =
        report.kind().lineShape == LineShape::Stocktake ? int(st->statement.columns.size()) - 4 : -1;
    const Database* database = &db;

    return [st, differenceColumn, database](QVector<ListRow>& out, int max) {
        QVariantList b = st->statement.binds;
        b << st->day << st->day << st->row << max;
        QSqlQuery q = database->exec(st->statement.sql, b);
        const RowBuilder line(st->statement.columns, q.record());
        int n = 0;
        while (q.next()) {
            st->row = q.value(0).toLongLong();
            st->day = q.value(1).toString();
            ListRow r = line.row(q);
            r[0] = QString::number(++st->number);
            if (differenceColumn >= 0)
                r[differenceColumn] = stocktakeDifference(r.at(differenceColumn));
            out.append(r);
            ++n;
        }
        return n == max;
    };
}

QString queryPlan(const Database& db, const ReportDef& report, const ListQuery& cond)
{
    const Statement st = statement(db, report, cond);
    QVariantList b = st.binds;
    b << st.firstDay << st.firstDay << kBeforeFirstRow << 500;
    QSqlQuery q = db.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + st.sql, b);
    QStringList plan;
    while (q.next())
        plan << q.value(3).toString();
    return plan.join(u'\n');
}

} // namespace merxa::reports
