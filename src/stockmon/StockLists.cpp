/*
 * Builds the SQL and fetchers behind the stock lists. selectStock assembles, once, a SELECT over
 * 库存 whose columns follow listColumns, with both limit columns resolved through 商品信息. pager wraps
 * that SELECT in a RowPager keyed on k.rowid. rows adds the search condition and an optional alarm
 * test, and returns a fetcher that reads pages on demand. byCategories walks category names one
 * after another through a single shared pager, and panels holds the three panel configurations.
 */
#include "stockmon/StockLists.h"

#include "core/ListRows.h"
#include "masterdata/Goods.h"
#include "store/Database.h"
#include "store/Panels.h"
#include "store/Utf8.h"

#include <QSqlQuery>
#include <memory>

namespace merxa::stock {

namespace {

// A limit as the alarm reads it: the goods' current value when the goods
// still exists (a limit changed in the goods form counts at once), else the
// copy the stock row got when it was created.
QString limit(const char* column)
{
    // The EXISTS picks the source and the second subquery reads it. LIMIT 1 keeps it to one value
    // if several goods rows share the code.
    return QStringLiteral("(CASE WHEN EXISTS (SELECT 1 FROM 商品信息 g WHERE g.商品编号=k.商品编号) "
                          "THEN (SELECT g.%1 FROM 商品信息 g WHERE g.商品编号=k.商品编号 LIMIT 1) "
                          "ELSE k.%1 END)")
        .arg(QString::fromUtf8(column));
}

// A stored value read as a number: its leading number, 0 when empty.
QString number(const QString& expr)
{
    // COALESCE turns a NULL into 0. A missing lower limit therefore makes the lower alarm fire
    // only at stock 0 or below.
    return QStringLiteral("COALESCE(CAST(%1 AS DOUBLE PRECISION),0)").arg(expr);
}

const QString& selectStock()
{
    // Built on first use and kept for the life of the process.
    static const QString sql = [] {
        QStringList f;
        for (const ListColumn& c : listColumns()) {
            // The limits are aliased back to their source names, so the list finds them under the
            // usual column.
            if (c.source() == QStringLiteral("库存上限") || c.source() == QStringLiteral("库存下限"))
                f << QStringLiteral("%1 AS \"%2\"").arg(limit(c.source().toUtf8().constData()), c.source());
            else
                f << QStringLiteral("k.\"%1\"").arg(c.source());
        }
        // k.rowid comes first because the pager uses it as its key.
        return QStringLiteral("SELECT k.rowid, %1 FROM 库存 k").arg(f.join(u','));
    }();
    return sql;
}

QString alarmTest(Alarm alarm)
{
    const QString stock = number(QStringLiteral("k.库存量"));
    switch (alarm) {
    // The comparisons are inclusive: with lower limit 5, stock 5 is listed and stock 6 is not.
    case Alarm::Lower: return number(limit("库存下限")) + QStringLiteral(" >= ") + stock;
    case Alarm::Upper: return number(limit("库存上限")) + QStringLiteral(" <= ") + stock;
    // None yields an empty test, and rows never adds it.
    case Alarm::None: break;
    }
    return {};
}

std::shared_ptr<RowPager> pager(const Database& db)
{
    // Each fetcher gets its own pager, so each list keeps its own read position.
    return std::make_shared<RowPager>(db, selectStock(), QStringLiteral("k.rowid"), QStringLiteral("库存"),
                                      listColumns());
}

} // namespace

QVector<ListColumn> listColumns()
{
    const Qt::Alignment left = Qt::AlignLeft, right = Qt::AlignRight;
    const QString text = QStringLiteral("text"), money = QStringLiteral("money");
    // The goods fields as the goods list describes them (the stock rows
    // keep the same names); the stock lists name the category in full and
    // keep the supplier narrower.
    const auto field = [](const char* name) { return goods::fieldColumn(QString::fromUtf8(name)); };
    ListColumn category = field("商品类别");
    category.heading = QStringLiteral("商品类别");
    ListColumn supplier = field("供应商");
    supplier.width = 110;
    // The order must match the Column enum: 库存量 at index 8, 库存上限 and 库存下限 at 11 and 12. The
    // heading 成本金额 reads the column 金额.
    return {
        field("商品编号"), field("商品名称"), category, supplier,
        field("商品规格"), field("商品单位"), field("商品品牌"), field("过期日期"),
        {QStringLiteral("库存量"), 70, right, QStringLiteral("quantity"), QStringLiteral("库存量")},
        {QStringLiteral("成本价"), 70, right, money, QStringLiteral("成本价")},
        {QStringLiteral("成本金额"), 80, right, money, QStringLiteral("金额")},
        field("库存上限"), field("库存下限"),
        {QStringLiteral("停用"), 50, left, text, QStringLiteral("停用")},
        field("备注"),
    };
}

const QStringList& queryFields()
{
    static const QStringList f = {QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                  QStringLiteral("商品品牌"), QStringLiteral("供应商")};
    return f;
}

const QStringList& alarmChoices()
{
    static const QStringList c = {QStringLiteral("库存上限报警"), QStringLiteral("库存下限报警")};
    return c;
}

bool alarmOf(const QString& choice, Alarm* alarm)
{
    // Matching is by exact text. *alarm is left untouched when false is returned.
    if (choice == alarmChoices().at(0))
        *alarm = Alarm::Upper;
    else if (choice == alarmChoices().at(1))
        *alarm = Alarm::Lower;
    else
        return false;
    return true;
}

ListModel::Fetcher rows(const Database& db, const ListQuery& condition, Alarm alarm)
{
    // The field of a search is one of the stock columns, so it is qualified
    // by the stock table.
    auto pages = pager(db);
    QVariantList binds;
    QStringList conditions;
    // The condition appends its bound values to binds and returns its SQL with each field written
    // as a 库存 column.
    conditions << condition.conditions(binds, QStringLiteral("k.\"%1\""));
    if (alarm != Alarm::None)
        conditions << alarmTest(alarm);
    // The pager is shared with the lambda, so it lives as long as the fetcher. Each call appends
    // up to max rows.
    return [pages, conditions, binds](QVector<ListRow>& out, int max) {
        return pages->read(conditions, binds, out, max);
    };
}

ListModel::Fetcher byCategories(const Database& db, const QStringList& names)
{
    struct State {
        QStringList names;
        int segment = 0;
        std::shared_ptr<RowPager> pages;
    };
    auto st = std::make_shared<State>();
    st->names = names;
    st->pages = pager(db);
    return [st](QVector<ListRow>& out, int max) {
        // A name is done when read returns false. The pager then restarts for the next name. The
        // loop stops once out is full, and the return tells whether any names remain.
        while (st->segment < st->names.size() && out.size() < max) {
            // The trimmed name plus % gives a prefix match, made case-insensitive by lower() on
            // both sides.
            const QVariantList binds{st->names.at(st->segment).trimmed() + u'%'};
            // max - out.size() because out may already hold rows from the previous name within
            // this call.
            if (!st->pages->read({QStringLiteral("lower(k.商品类别) LIKE lower(?)")}, binds, out, max - out.size())) {
                ++st->segment;
                st->pages->restart();
            }
        }
        return st->segment < st->names.size();
    };
}

const QList<StockPanelDef>& panels()
{
    static const QList<StockPanelDef> list{
        {.panel = Panels::StockList, .tree = s("TreeView2"), .chooser = s("Combo1_3"), .text = s("Text1_9"),
         .alarmBox = {},
         .queryButton = s("Command9_1"), .exportButton = s("Command9_2"), .printButton = s("Command9_3"),
         .list = s("ListView1_11"), .printTitle = s("库存信息"), .hasAlarm = false},
        {.panel = Panels::StockLimits, .tree = s("TreeView3"), .chooser = s("Combo1_11"), .text = s("Text1_32"),
         .alarmBox = s("Combo1_12"), .queryButton = s("Command31_2"), .exportButton = s("Command31_0"),
         .printButton = s("Command31_1"), .list = s("ListView1_42"), .printTitle = s("库存上下限报警"),
         .hasAlarm = true},
        {.panel = Panels::Expiry, .tree = s("TreeView5"), .chooser = s("Combo1_13"), .text = s("Text1_34"),
         .alarmBox = {},
         .queryButton = s("Command31_8"), .exportButton = s("Command31_6"), .printButton = s("Command31_7"),
         .list = s("ListView1_44"), .printTitle = s("库存有效期报警"), .hasAlarm = false},
    };
    return list;
}

const StockPanelDef* panelDef(int panel)
{
    // Returns nullptr for a panel number not in the list.
    for (const StockPanelDef& d : panels())
        if (d.panel == panel)
            return &d;
    return nullptr;
}

} // namespace merxa::stock
