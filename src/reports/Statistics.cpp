#include "reports/Statistics.h"

#include "core/ListRows.h"
#include "store/Database.h"
#include "store/DocumentKinds.h"
#include "store/Format.h"
#include "store/Panels.h"
#include "store/Utf8.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <memory>

namespace merxa::stats {

namespace {

const QString kTrade = QStringLiteral("交易完成");

// The sales kinds from the document kinds table: a kind that is a sales
// channel, the return kinds stored in the same line table and the list
// price column of its lines.
QList<SalesKind> buildKinds()
{
    struct Row {
        const char* name;
        const char* documentKind;
    };
    const Row rows[] = {{"零售", "零售"}, {"批发", "批发销售"}, {"配送", "配送"}};
    QList<SalesKind> out;
    for (const Row& r : rows) {
        const DocumentKindDef* k = DocumentKinds::byName(s(r.documentKind));
        Q_ASSERT(k);
        SalesKind sk{s(r.name), k->name, k->lineTable, k->headerTable, k->listPriceColumn, k->salesOnlyCompleted,
                     false, {}};
        // A customer return: a kind in the same line table that moves stock
        // the other way, told apart by the 分类 of its lines.
        for (const DocumentKindDef& other : DocumentKinds::all())
            if (other.lineTable == k->lineTable && !other.lineKindValue.isEmpty()
                && other.stockDirection == -k->stockDirection)
                sk.returnKinds << other.lineKindValue;
        sk.hasReturns = !sk.returnKinds.isEmpty();
        out << sk;
    }
    return out;
}

// How a grouping finds the key of a line.
enum class KeySource {
    None,   // no grouping: one key ''
    Line,   // a column of the line
    Goods,  // a column of the line's goods in 商品信息
    Header, // a column of the line's document header
    Member, // the retail line's 会员卡号; other kinds have no member
};

struct Grouping {
    QString name;
    QString keyTable;
    QString keyField;
    KeySource source;
    QString column;       // the column compared with the key
    bool caseless = false; // user names match whatever their letter case
};

const QList<Grouping>& groupingTable()
{
    static const QList<Grouping> g = {
        {QString(), QString(), QString(), KeySource::None, QString()},
        {s("商品品牌"), s("商品品牌"), s("名称"), KeySource::Line, s("商品品牌")},
        {s("供应商"), s("供应商"), s("名称"), KeySource::Goods, s("供应商")},
        {s("客户"), s("客户"), s("名称"), KeySource::Header, s("客户")},
        {s("经手人"), s("用户"), s("名称"), KeySource::Line, s("经手人"), true},
        {s("会员"), s("会员"), s("会员卡号"), KeySource::Member, s("会员卡号")},
    };
    return g;
}

const Grouping& groupingOf(const QString& name)
{
    for (const Grouping& g : groupingTable())
        if (!name.isEmpty() && g.name == name)
            return g;
    return groupingTable().first();
}

// The FROM, WHERE and key expression of one kind's counted lines under a
// grouping; false when the kind has no lines of such a key (members of
// wholesale and delivery).
struct LineSelect {
    QString from;   // "零售单明细 t [JOIN ...]"
    QString where;  // conditions, bound values in binds
    QString key;    // the key expression
    QString sign;   // -1 for a return line, else 1
    QVariantList signBinds;
    QVariantList binds;
};

const int kIndexedDays = 31;

bool lineSelect(const SalesKind& kind, const Grouping& g, const Period& period, LineSelect& out)
{
    out.from = kind.lineTable + QStringLiteral(" t");
    switch (g.source) {
    case KeySource::None:
        out.key = QStringLiteral("''");
        break;
    case KeySource::Line:
        out.key = QStringLiteral("t.\"%1\"").arg(g.column);
        break;
    case KeySource::Goods:
        out.from += QStringLiteral(" JOIN 商品信息 g ON g.商品编号=t.商品编号");
        out.key = QStringLiteral("g.\"%1\"").arg(g.column);
        break;
    case KeySource::Header:
        out.from += QStringLiteral(" JOIN %1 h ON h.单号=t.单号").arg(kind.headerTable);
        out.key = QStringLiteral("h.\"%1\"").arg(g.column);
        break;
    case KeySource::Member:
        if (kind.headerTable != DocumentKinds::byName(s("零售"))->headerTable)
            return false;
        out.key = QStringLiteral("t.\"%1\"").arg(g.column);
        break;
    }
    if (g.caseless)
        out.key = QStringLiteral("lower(%1)").arg(out.key);
    // Over a long period reading the table straight through is far quicker
    // than walking the date index line by line (a year of a busy shop: most
    // of its lines); a short one (a day, a week) uses the index.
    const QString date = period.from.daysTo(period.to) > kIndexedDays ? QStringLiteral("(t.日期||'')")
                                                                      : QStringLiteral("t.日期");
    out.where = QStringLiteral("%1>=? AND %1<=? AND COALESCE(t.挂单,'N')<>'Y'").arg(date);
    out.binds = {fmtDate(period.from), fmtDate(period.to)};
    if (kind.completedOnly) {
        out.where += QStringLiteral(" AND t.流程=?");
        out.binds << kTrade;
    }
    if (kind.hasReturns) {
        QStringList marks;
        for (const QString& r : kind.returnKinds) {
            marks << QStringLiteral("?");
            out.signBinds << r;
        }
        out.sign = QStringLiteral("(CASE WHEN t.分类 IN (%1) THEN -1 ELSE 1 END)").arg(marks.join(u','));
    } else {
        out.sign = QStringLiteral("1");
    }
    return true;
}

// The key table's keys in stored order: (key as shown, key as matched).
QList<std::pair<QString, QString>> keysOf(const Database& db, const Grouping& g)
{
    QList<std::pair<QString, QString>> keys;
    if (g.source == KeySource::None) {
        keys << std::pair{QString(), QString()};
        return keys;
    }
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"%1\", %2 FROM %3 ORDER BY rowid")
                              .arg(g.keyField,
                                   g.caseless ? QStringLiteral("lower(\"%1\")").arg(g.keyField)
                                              : QStringLiteral("\"%1\"").arg(g.keyField),
                                   g.keyTable));
    while (q.next())
        keys << std::pair{q.value(0).toString(), q.value(1).toString()};
    return keys;
}

// A sum of whole ten-thousandths as the statement gives it (a whole REAL
// or a NUMERIC): exact up to 2^53 of them, nearly a billion in money.
Decimal unitsSum(const QVariant& v)
{
    return Decimal::fromUnits(std::llround(v.toDouble()));
}

// One kind's sums per key: one grouped query (by key and by 分类, so a
// return group is added negative without a test on every line). A group's
// quantity is the sum of its lines' quantities each rounded to the nearest
// whole number: with a whole running total that is exactly what rounding
// after each addition gives, as long as no line ends in exactly one half.
// The keys that have such lines are then summed line by line in stored
// order, halves to the even number.
// A grouping term as both engines take it: the server groups by no bare
// text constant, only by an expression.
static QString groupable(const QString& term)
{
    return term == QStringLiteral("''") ? QStringLiteral("CAST('' AS TEXT)") : term;
}

QHash<QString, KindSums> kindSums(const Database& db, const SalesKind& kind, const Grouping& g, const Period& period,
                                  const QSet<QString>& wanted)
{
    QHash<QString, KindSums> out;
    LineSelect ls;
    if (!lineSelect(kind, g, period, ls))
        return out;
    const QString kindColumn = kind.hasReturns ? QStringLiteral("t.分类") : QStringLiteral("''");
    // The money sums add whole ten-thousandths (each line's value rounded
    // to them), which a sum of the stored values as doubles would not give
    // exactly over many lines.
    const QString sql =
        QStringLiteral("SELECT %1, %2, SUM(round(t.数量)), "
                       "SUM(CASE WHEN abs(t.数量-CAST(t.数量 AS INTEGER))=0.5 THEN 1 ELSE 0 END), "
                       "SUM(round(t.数量*t.\"%3\"*10000)), SUM(round(t.金额*10000)), SUM(round(t.成本金额*10000)), "
                       "SUM(round(t.利润额*10000)), COUNT(*) "
                       "FROM %4 WHERE %5 GROUP BY %6, %7")
            .arg(ls.key, kindColumn, kind.listPrice, ls.from, ls.where, groupable(ls.key), groupable(kindColumn));
    QSet<QString> halves;
    QSqlQuery q = db.exec(sql, ls.binds);
    while (q.next()) {
        const QString key = q.value(0).toString();
        if (q.value(0).isNull() || !wanted.contains(key))
            continue;
        const int sg = kind.returnKinds.contains(q.value(1).toString()) ? -1 : 1;
        KindSums& k = out[key];
        k.quantity += sg * Decimal::fromVariant(q.value(2));
        if (q.value(3).toInt() > 0)
            halves.insert(key);
        k.listAmount += sg * unitsSum(q.value(4));
        k.amount += sg * unitsSum(q.value(5));
        k.cost += sg * unitsSum(q.value(6));
        k.profit += sg * unitsSum(q.value(7));
        k.lines += q.value(8).toInt();
    }
    if (halves.isEmpty())
        return out;
    for (const QString& key : std::as_const(halves))
        out[key].quantity = 0;
    QString where = ls.where;
    QVariantList binds = ls.signBinds + ls.binds;
    if (halves.size() == 1) {
        where += QStringLiteral(" AND %1=?").arg(ls.key);
        binds << *halves.begin();
    }
    QSqlQuery lines = db.exec(QStringLiteral("SELECT %1, %2*t.数量 FROM %3 WHERE %4 ORDER BY t.rowid")
                                  .arg(ls.key, ls.sign, ls.from, where),
                              binds);
    while (lines.next()) {
        const QString key = lines.value(0).toString();
        if (!halves.contains(key))
            continue;
        Decimal& qty = out[key].quantity;
        qty = (qty + Decimal::fromVariant(lines.value(1))).rounded(0, Rounding::HalfEven);
    }
    return out;
}

ListColumn column(const QString& heading, int width, Qt::Alignment align = Qt::AlignLeft,
                  const QString& tag = QStringLiteral("text"))
{
    ListColumn c;
    c.heading = heading;
    c.width = width;
    c.align = align;
    c.tag = tag;
    return c;
}

} // namespace

const QList<SalesKind>& salesKinds()
{
    static const QList<SalesKind> k = buildKinds();
    return k;
}

const QStringList& groupings()
{
    static const QStringList g = [] {
        QStringList out;
        for (const Grouping& x : groupingTable())
            out << x.name;
        return out;
    }();
    return g;
}

QVector<StatisticsRow> computeStatistics(const Database& db, const QString& grouping, const Period& period)
{
    const Grouping& g = groupingOf(grouping);
    const QList<std::pair<QString, QString>> keys = keysOf(db, g);
    QVector<StatisticsRow> rows;
    if (keys.isEmpty())
        return rows;
    QSet<QString> wanted;
    for (const auto& k : keys)
        wanted.insert(k.second);
    QHash<QString, KindSums> sums[KindCount];
    for (int i = 0; i < KindCount; ++i)
        sums[i] = kindSums(db, salesKinds()[i], g, period, wanted);
    rows.reserve(keys.size());
    for (const auto& k : keys) {
        StatisticsRow r;
        r.key = k.first;
        for (int i = 0; i < KindCount; ++i)
            r.kinds[i] = sums[i].value(k.second);
        rows << r;
    }
    return rows;
}

ListModel::Fetcher statisticLines(const Database& db, const QString& grouping, const QString& key,
                                  const Period& period, bool withProfit)
{
    const Grouping& g = groupingOf(grouping);
    // Retail, delivery, wholesale: the order the lists have always shown.
    const QList<int> order = {Retail, Delivery, Wholesale};
    struct State {
        int kind = 0;
        qint64 last = -1;
    };
    auto state = std::make_shared<State>();
    return [&db, g, key, period, withProfit, order, state](QVector<ListRow>& out, int max) {
        int added = 0;
        while (state->kind < order.size() && added < max) {
            const SalesKind& kind = salesKinds()[order[state->kind]];
            LineSelect ls;
            if (!lineSelect(kind, g, period, ls)) {
                ++state->kind;
                state->last = -1;
                continue;
            }
            QString where = ls.where + QStringLiteral(" AND t.rowid>?");
            QVariantList binds = ls.signBinds + ls.binds;
            binds << state->last;
            if (g.source != KeySource::None) {
                where += g.caseless ? QStringLiteral(" AND %1=lower(?)").arg(ls.key)
                                    : QStringLiteral(" AND %1=?").arg(ls.key);
                binds << key;
            }
            const int limit = max - added;
            binds << limit;
            QSqlQuery q = db.exec(
                QStringLiteral("SELECT t.rowid, %1, t.商品编号, t.商品名称, t.商品类别, t.商品规格, t.商品单位, "
                               "t.商品品牌, t.数量, t.\"%2\", t.折扣, t.折后单价, t.金额, t.成本价, t.成本金额, "
                               "t.利润额, t.单号, t.日期 FROM %3 WHERE %4 ORDER BY t.rowid LIMIT ?")
                    .arg(ls.sign, kind.listPrice, ls.from, where),
                binds);
            int n = 0;
            while (q.next()) {
                ++n;
                state->last = q.value(0).toLongLong();
                const int sg = q.value(1).toInt() < 0 ? -1 : 1;
                auto signedMoney = [&](int c) { return (sg * Decimal::fromVariant(q.value(c))).toString(); };
                ListRow r;
                for (int c = 2; c <= 7; ++c)
                    r << q.value(c).toString().trimmed();
                r << (sg * Decimal::fromVariant(q.value(8))).quantityText() << fmtMoney(q.value(9)) << fmtMoney(q.value(10)) << fmtMoney(q.value(11))
                  << signedMoney(12) << fmtMoney(q.value(13)) << signedMoney(14);
                if (withProfit)
                    r << signedMoney(15);
                r << q.value(16).toString().trimmed() << cellText(q.value(17), QStringLiteral("date"));
                out << r;
            }
            added += n;
            if (n < limit) {
                ++state->kind;
                state->last = -1;
            }
        }
        return state->kind < order.size();
    };
}

Decimal measureValue(const KindSums& k, Measure m)
{
    switch (m) {
    case Measure::Quantity:
        return k.quantity;
    case Measure::ListAmount:
        return k.listAmount;
    case Measure::Discount:
        return k.discount();
    case Measure::Amount:
        return k.amount;
    case Measure::Cost:
        return k.cost;
    case Measure::Profit:
        return k.profit;
    }
    return {};
}

QString measureCaption(Measure m)
{
    switch (m) {
    case Measure::Quantity:
        return s("数量");
    case Measure::ListAmount:
        return s("吊牌金额");
    case Measure::Discount:
        return s("优惠金额");
    case Measure::Amount:
        return s("应收金额");
    case Measure::Cost:
        return s("成本金额");
    case Measure::Profit:
        return s("利润额");
    }
    return {};
}

ChartGroups chartGroups(Measure measure, const QVector<StatisticsRow>& rows, int most)
{
    ChartGroups g;
    QVector<ChartBar> all;
    bool used[KindCount] = {};
    for (const StatisticsRow& r : rows) {
        ChartBar b;
        const QString key = r.key.trimmed();
        b.label = key.isEmpty() ? s("合计") : key;
        bool any = false;
        for (int k = 0; k < KindCount; ++k) {
            b.values[k] = measureValue(r.kinds[k], measure).rounded(2);
            b.total += b.values[k];
            if (!b.values[k].isZero())
                used[k] = any = true;
        }
        if (any)
            all << b;
    }
    // The largest by size; equal sizes keep the list's order.
    auto size = [](Decimal d) { return d < 0 ? -d : d; };
    std::stable_sort(all.begin(), all.end(),
                     [&](const ChartBar& a, const ChartBar& b) { return size(a.total) > size(b.total); });
    for (int i = 0; i < all.size(); ++i) {
        if (i < most) {
            g.bars << all[i];
            continue;
        }
        ++g.otherCount;
        for (int k = 0; k < KindCount; ++k)
            g.otherValues[k] += all[i].values[k];
        g.otherTotal += all[i].total;
    }
    std::stable_sort(g.bars.begin(), g.bars.end(),
                     [](const ChartBar& a, const ChartBar& b) { return a.total > b.total; });
    for (int k = 0; k < KindCount; ++k)
        if (used[k])
            g.kinds << k;
    return g;
}

QString ChartGroups::otherLine() const
{
    if (otherCount == 0)
        return {};
    QStringList parts;
    for (int k : kinds)
        parts << salesKinds()[k].name + s(" ") + otherValues[k].toString();
    if (kinds.size() > 1)
        parts << s("合计 ") + otherTotal.toString();
    return s("其他 %1 项：").arg(otherCount) + parts.join(s("，"));
}

const QList<StatisticsDef>& statisticsPanels()
{
    static const QList<StatisticsDef> p = {
        {Panels::Profit, s("利润统计"), s("Combo1_5"), s("DTPicker1_3"), s("DTPicker1_4"), s("Command11_1"),
         s("Command31_11"), s("Command31_12"), s("利润统计"), s("ListView1_35"), s("ListView1_52"), false, Measure::Profit,
         s("StatisticsChart11")},
        {Panels::SalesStatistics, s("销售统计"), s("Combo1_25"), s("DTPicker1_10"), s("DTPicker1_9"),
         s("Command42_1"), s("Command31_9"), s("Command31_10"), s("销售统计"), s("ListView1_53"), s("ListView1_54"), true, Measure::Amount,
         s("StatisticsChart42")},
        {Panels::DaySales, s("单日销售统计"), s("Combo1_17"), s("DTPicker1_52"), QString(), s("Command43_3"),
         s("Command43_1"), s("Command43_2"), s("单日利润统计"), s("ListView1_55"), s("ListView1_56"), false, Measure::Profit,
         s("StatisticsChart43")},
    };
    return p;
}

const StatisticsDef* statisticsPanel(int panel)
{
    for (const StatisticsDef& d : statisticsPanels())
        if (d.panel == panel)
            return &d;
    return nullptr;
}

QList<TotalsColumn> totalsKindColumns(const StatisticsDef& def)
{
    using M = Measure;
    QList<TotalsColumn> out;
    auto add = [&](int kind, M m, const char* caption) {
        out << TotalsColumn{salesKinds()[kind].name + s(caption), kind, m};
    };
    if (!def.sales) {
        for (int k : {Retail, Wholesale, Delivery}) {
            add(k, M::Quantity, "数量");
            add(k, M::Amount, "应收金额");
            add(k, M::Cost, "成本金额");
            add(k, M::Profit, "利润额");
        }
        return out;
    }
    for (int k : {Retail, Wholesale}) {
        add(k, M::Quantity, "数量");
        add(k, M::ListAmount, k == Retail ? "吊牌金额" : "合计金额");
        add(k, M::Discount, "优惠金额");
        add(k, M::Amount, "应收金额");
        add(k, M::Cost, "成本金额");
    }
    add(Delivery, M::Quantity, "数量");
    add(Delivery, M::Amount, "应收金额");
    add(Delivery, M::Cost, "成本金额");
    return out;
}

QVector<ListColumn> totalsColumns(const StatisticsDef& def)
{
    QVector<ListColumn> cols;
    cols << column(s("序号"), 50, Qt::AlignRight) << column(s("项目"), 120);
    for (const TotalsColumn& c : totalsKindColumns(def))
        cols << column(c.heading, 100, Qt::AlignRight, s("money"));
    return cols;
}

QVector<ListRow> totalsRows(const StatisticsDef& def, const QVector<StatisticsRow>& rows)
{
    const QList<TotalsColumn> cols = totalsKindColumns(def);
    QVector<ListRow> out;
    out.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        ListRow r;
        r << QString::number(i + 1) << rows[i].key.trimmed();
        for (const TotalsColumn& c : cols)
            r << measureValue(rows[i].kinds[c.kind], c.measure).toString();
        out << r;
    }
    return out;
}

QVector<ListColumn> lineColumns(bool withProfit)
{
    auto text = [](const char* h, int w) { return column(s(h), w); };
    auto money = [](const char* h) { return column(s(h), 80, Qt::AlignRight, s("money")); };
    auto quantity = [](const char* h) { return column(s(h), 80, Qt::AlignRight, s("quantity")); };
    QVector<ListColumn> cols{text("商品编号", 100), text("商品名称", 140), text("类别", 80), text("规格", 70),
                             text("单位", 50),      text("品牌", 80),      quantity("数量"),  money("原价"),
                             money("折扣"),         money("折后单价"),     money("金额"),     money("成本价"),
                             money("成本金额")};
    if (withProfit)
        cols << money("利润额");
    cols << text("票据单号", 110) << column(s("日期"), 90, Qt::AlignLeft, s("date"));
    return cols;
}

} // namespace merxa::stats
