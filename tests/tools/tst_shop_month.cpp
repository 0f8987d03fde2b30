// A simulated shop month: a small seeded run of the demo shop (purchases,
// retail sales and returns, wholesale, deliveries, scrap, stocktakes,
// wages, held documents) checked against what must hold after any month of
// trading: every document's debt is what was due less what was paid, the
// stock is the replay of the posted documents, and the held documents moved
// nothing.
#include "tools/DemoShop.h"

#include "reports/Statistics.h"
#include "shell/Passwords.h"
#include "store/Format.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QtTest>
#include <map>

using namespace merxa;

// The statistics' Decimals against the tolerance this test states as a double.
static bool operator<(Decimal a, double b)
{
    // Compares as doubles, so tolerance checks on Decimal differences such as qAbs(got.amount -
    // want.amount) < 0.005 compile against a double literal.
    return a.toDouble() < b;
}

namespace {

// Turns the UTF-8 literals used throughout (table, column and user names) into QString.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Rounds to cents half away from zero; the debt check and every step of the stock replay round
// through it.
double r2(double v)
{
    return roundHalfAway(v, 2);
}

// Every slot rebuilds these options instead of storing them, so the statistics periods, the
// date-range check, the login check and the seed test all agree with what initTestCase built.
demo::Options monthOptions()
{
    demo::Options o;
    o.lastDay = QDate(2026, 3, 31);
    o.days = 28;
    o.retailPerDay = 6;
    o.goodsPerSection = 3;
    o.seed = 4711;
    o.admin = {u("店长"), u("admin-pw")};
    o.cashier = {u("小李"), u("1234")};
    return o;
}

// One stock row as the replay keeps it.
struct Stock {
    // Running quantity, value and average cost of one goods code, each rounded to cents after
    // every move.
    double quantity = 0, value = 0, cost = 0;
};

// What one posted line does to the stock, from the stored rows alone.
struct Move {
    // Date and time order the replay, kind picks the direction, and number and code name the
    // document and goods in failure messages.
    QString date, time, kind, number, code;
    double quantity = 0, unitPrice = 0, amount = 0;
    QVariant lineCost; // 成本价 the line recorded (sales, wholesale, delivery)
};

} // namespace

// Builds one demo shop once and checks it from several sides; every slot reads the same m_shop,
// and only sameSeedGivesTheSameShop builds further shops.
class TestShopMonth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyDocumentOwesDueLessPaidLessRepaid();
    void settlementsAreTheRepaymentsOfTheDocuments();
    void stockIsTheReplayOfThePostedDocuments();
    void statisticsAreTheLineSumsWithReturnsNegative_data();
    void statisticsAreTheLineSumsWithReturnsNegative();
    void monthHoldsEveryKindOfDocument();
    void loginsAreStoredAsHashesWithTheirRights();
    void sameSeedGivesTheSameShop();

private:
    // Gathers the stock-moving lines of all posting tables into one list in day and time order.
    QList<Move> postedMoves();
    static QString fingerprint(Database& db);

    // The temporary database the whole run shares; m_summary keeps what makeShop reported about
    // it.
    test::TempShop m_shop;
    demo::Summary m_summary;
};

void TestShopMonth::initTestCase()
{
    // Built once for all slots; the count check keeps a generator that makes almost nothing from
    // letting the later checks pass on near-empty tables.
    m_summary = demo::makeShop(m_shop.db(), monthOptions());
    QVERIFY(m_summary.documents > 100);
}

void TestShopMonth::everyDocumentOwesDueLessPaidLessRepaid()
{
    // The change a retail customer gets back is no payment: what counts as
    // paid is at most what was due.
    struct Table {
        const char* name;
        // Whether the table has a 还款金额 column; for 配送单 the query puts the literal 0 in its place.
        bool repayments;
        bool changeGiven;
    };
    for (const Table& t : {Table{"零售单", true, true}, Table{"批发单", true, false}, Table{"采购单", true, false},
                           Table{"配送单", false, false}}) {
        const QString repaid = t.repayments ? u("还款金额") : u("0");
        const QList<QVariantMap> rows = m_shop.db().rows(
            u("SELECT 单号, 应付金额, 实付金额, %1 AS 还款, 欠款金额 FROM %2 WHERE 挂单<>'Y'").arg(repaid, u(t.name)));
        QVERIFY2(!rows.isEmpty(), t.name);
        int open = 0;
        for (const QVariantMap& r : rows) {
            const double due = toNumber(r.value(u("应付金额"))), paid = toNumber(r.value(u("实付金额")));
            // For a retail sale due 37.50 and paid 50.00, kept is 37.50, so with nothing repaid
            // the expected debt is 0, not -12.50; the other tables take the paid amount as it is.
            const double kept = t.changeGiven ? std::min(paid, due) : paid;
            // Rounded to cents like the stored value, so the 0.005 tolerance only absorbs
            // floating-point noise.
            const double expected = r2(due - kept - toNumber(r.value(u("还款"))));
            const double debt = toNumber(r.value(u("欠款金额")));
            if (debt > 0)
                ++open;
            QVERIFY2(qAbs(debt - expected) < 0.005,
                     qPrintable(r.value(u("单号")).toString() + u(" 欠款金额 ") + fmtMoney(debt) + u(" ≠ ") +
                                fmtMoney(expected)));
        }
        // Deliveries need not leave an open debt; each of the other three tables must have at
        // least one positive 欠款金额.
        if (QByteArray(t.name) != "配送单")
            QVERIFY2(open > 0, t.name); // the month leaves debts to settle
    }
}

void TestShopMonth::settlementsAreTheRepaymentsOfTheDocuments()
{
    // What the payments and receipts hold is what the documents show as
    // repaid, side by side, and every settlement's lines add up to it.
    Database& db = m_shop.db();
    struct Side {
        const char* header;
        const char* amount;
        const char* lines;
        const char* now;
        const char* repaidSql;
    };
    for (const Side& side :
         {Side{"付款单", "付款金额", "付款单明细", "本次付款金额", "SELECT SUM(还款金额) FROM 采购单"},
          Side{"收款单", "收款金额", "收款单明细", "本次收款金额",
               "SELECT (SELECT SUM(还款金额) FROM 零售单) + (SELECT SUM(还款金额) FROM 批发单)"}}) {
        // At least one settlement and a positive total are required, or the equalities below would
        // hold on empty tables.
        QVERIFY2(db.scalar(u("SELECT COUNT(*) FROM %1").arg(u(side.header))).toInt() > 0, side.header);
        const double settled = toNumber(db.scalar(u("SELECT SUM(%1) FROM %2").arg(u(side.amount), u(side.header))));
        QVERIFY2(settled > 0, side.header);
        // The settlement total must equal the repayments the documents record: payments against
        // purchases, receipts against retail plus wholesale.
        QVERIFY2(qAbs(settled - toNumber(db.scalar(u(side.repaidSql)))) < 0.005, side.header);
        // Lists settlements whose header amount differs from the sum of their lines' 本次 amounts by
        // more than half a cent; a header without lines gives a NULL sum, the comparison is then
        // not true, and that header is not listed.
        const QList<QVariantMap> mismatched = db.rows(
            u("SELECT h.单号 FROM %1 h WHERE abs(h.%2 - (SELECT SUM(l.%3) FROM %4 l WHERE l.%5=h.单号)) > 0.005")
                .arg(u(side.header), u(side.amount), u(side.now), u(side.lines),
                     QByteArray(side.lines) == "付款单明细" ? u("付款单号") : u("收款单号")));
        QVERIFY2(mismatched.isEmpty(), side.header);
    }
}

QList<Move> TestShopMonth::postedMoves()
{
    // Every posted line that moves stock, with its document's day and time.
    struct Source {
        const char* header;
        const char* lines;
        const char* price;
        const char* filter;
        // Whether the line table has a 成本价 column; otherwise the query selects NULL and no cost is
        // checked.
        bool cost;
    };
    // Deliveries count only once 流程 is '交易完成'; 调失单 rows have no held filter, so all are taken, and
    // their price column is 价格.
    const Source sources[] = {
        {"零售单", "零售单明细", "折后单价", "h.挂单<>'Y'", true},
        {"批发单", "批发单明细", "折后单价", "h.挂单<>'Y'", true},
        {"采购单", "采购单明细", "折后单价", "h.挂单<>'Y'", false},
        {"配送单", "配送单明细", "折后单价", "h.挂单<>'Y' AND h.流程='交易完成'", true},
        {"调失单", "调失单明细", "价格", "1=1", false},
    };
    QList<Move> moves;
    for (const Source& s : sources) {
        // Deliveries and scrap get a fixed kind; the other tables take 类别, which tells sales,
        // returns and purchases apart.
        const QString kind = QByteArray(s.header) == "配送单" ? u("'配送'")
                             : QByteArray(s.header) == "调失单" ? u("'报废'")
                                                                : u("h.类别");
        // ORDER BY l.rowid keeps insertion order within each table, which the stable sort below
        // keeps for lines of equal date and time.
        const QList<QVariantMap> rows = m_shop.db().rows(
            u("SELECT h.日期 AS d, h.时间 AS t, %1 AS k, h.单号 AS n, l.商品编号 AS c, l.数量 AS q, l.%2 AS p, "
              "l.金额 AS a, %3 AS lc FROM %4 h JOIN %5 l ON l.单号=h.单号 WHERE %6 ORDER BY l.rowid")
                .arg(kind, u(s.price), s.cost ? u("l.成本价") : u("NULL"), u(s.header), u(s.lines), u(s.filter)));
        for (const QVariantMap& r : rows)
            moves << Move{r.value(u("d")).toString(), r.value(u("t")).toString(), r.value(u("k")).toString(),
                          r.value(u("n")).toString(), r.value(u("c")).toString(), toNumber(r.value(u("q"))),
                          toNumber(r.value(u("p"))), toNumber(r.value(u("a"))), r.value(u("lc"))};
    }
    // Sorts on the date and time strings; ties keep the order of sources[] and then of rowid, so
    // same-minute lines replay in a fixed order.
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
        return std::tie(a.date, a.time) < std::tie(b.date, b.time);
    });
    return moves;
}

void TestShopMonth::stockIsTheReplayOfThePostedDocuments()
{
    // Stock-out and customer returns move value at the current cost; a
    // purchase receipt brings its own price; after every move the cost is
    // the new average and the value follows it; no goods, no value.
    const std::map<QString, int> direction = {{u("零售"), -1},    {u("零售退货"), 1}, {u("批发销售"), -1},
                                              {u("批发退货"), 1}, {u("采购入库"), 1}, {u("入库退货"), -1},
                                              {u("配送"), -1},    {u("报废"), -1}};
    // Keyed by goods code; the sign from direction makes each line an inflow (+1) or outflow (-1).
    std::map<QString, Stock> replay;
    int checkedCosts = 0;
    for (const Move& m : postedMoves()) {
        // A kind outside the map fails the test here, before direction.at() could throw.
        QVERIFY2(direction.count(m.kind), qPrintable(m.kind));
        const int s = direction.at(m.kind);
        const auto found = replay.find(m.code);
        // The first line seen for a code opens its row from the line itself: quantity and amount
        // signed by direction, cost taken from the unit price.
        if (found == replay.end()) {
            QVERIFY2(m.kind != u("报废"), qPrintable(m.number)); // scrap of goods never stocked moves nothing
            replay[m.code] = Stock{r2(s * m.quantity), r2(s * m.amount), r2(m.unitPrice)};
            continue;
        }
        Stock& st = found->second;
        const double c = st.cost;
        // A line that recorded a cost must have recorded the average as it stood before this move
        // is applied.
        if (!m.lineCost.isNull()) {
            QVERIFY2(qAbs(toNumber(m.lineCost) - c) < 0.005, qPrintable(m.number + u(" 成本价 ") + m.code));
            ++checkedCosts;
        }
        // Only a purchase receipt enters at its own price; every other move uses the current
        // average. Example: 10 at cost 4.00 (value 40.00) plus a receipt of 5 at 7.00 gives 15
        // worth 75.00 at cost 5.00.
        const double price = m.kind == u("采购入库") ? m.unitPrice : c;
        st.quantity = r2(st.quantity + s * m.quantity);
        st.value = r2(st.value + s * m.quantity * price);
        // Recomputing value from the rounded cost keeps value equal to cost times quantity: 3
        // units worth 10.00 give cost 3.33 and value 9.99. At zero quantity there is nothing to
        // divide by, so value resets to 0 and the last cost stays.
        if (st.quantity != 0) {
            st.cost = r2(st.value / st.quantity);
            st.value = r2(st.cost * st.quantity);
        } else {
            st.value = 0;
        }
    }
    // More than a hundred cost comparisons show the recorded costs were checked on many lines, not
    // just a few.
    QVERIFY(checkedCosts > 100);

    const QList<QVariantMap> stored = m_shop.db().rows(u("SELECT 商品编号, 库存量, 金额, 成本价 FROM 库存"));
    // Equal counts, with each stored code found in the replay, leave no replayed code without a
    // stored row as long as 库存 holds each code once.
    QCOMPARE(stored.size(), int(replay.size()));
    for (const QVariantMap& r : stored) {
        const QString code = r.value(u("商品编号")).toString();
        QVERIFY2(replay.count(code), qPrintable(code));
        const Stock& st = replay.at(code);
        QVERIFY2(qAbs(toNumber(r.value(u("库存量"))) - st.quantity) < 0.005, qPrintable(code + u(" 库存量")));
        QVERIFY2(qAbs(toNumber(r.value(u("金额"))) - st.value) < 0.005, qPrintable(code + u(" 金额")));
        QVERIFY2(qAbs(toNumber(r.value(u("成本价"))) - st.cost) < 0.005, qPrintable(code + u(" 成本价")));
        QVERIFY2(st.quantity >= 0, qPrintable(code + u(" sold more than was in stock")));
    }
}

void TestShopMonth::statisticsAreTheLineSumsWithReturnsNegative_data()
{
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<int>("fromDay"); // days before the last day
    QTest::addColumn<int>("toDay");
    // The whole month reaches back days-1 from the last day: 28 days give an offset of 27, the
    // first day of the run.
    const int month = monthOptions().days - 1;
    // An empty grouping yields one overall row; each other value is a column name passed both to
    // computeStatistics and to the hand-built SQL.
    for (const char* g : {"", "商品品牌", "经手人", "会员"}) {
        QTest::addRow("%s whole month", *g ? g : "no grouping") << u(g) << month << 0;
        // A single day, ten days before the last, with both ends equal.
        QTest::addRow("%s one day", *g ? g : "no grouping") << u(g) << 10 << 10;
    }
}

void TestShopMonth::statisticsAreTheLineSumsWithReturnsNegative()
{
    QFETCH(QString, grouping);
    QFETCH(int, fromDay);
    QFETCH(int, toDay);
    const QDate last = monthOptions().lastDay;
    // fromDay is the larger offset, so it gives the earlier date.
    const stats::Period period{last.addDays(-fromDay), last.addDays(-toDay)};

    // The line tables summed by hand: posted lines of the period, completed
    // deliveries only, return lines negative; keyed by the grouping's column.
    struct Table {
        const char* lines;
        const char* listPrice;
        const char* filter;
        const char* returnKind;
    };
    // Entries must line up with the kind indices stats uses, since expected[k] is compared with
    // row.kinds[k]; the third table has no return kind and so no negative lines.
    const Table tables[stats::KindCount] = {
        {"零售单明细", "吊牌价", "挂单<>'Y'", "零售退货"},
        {"批发单明细", "原价", "挂单<>'Y'", "批发退货"},
        {"配送单明细", "吊牌价", "挂单<>'Y' AND 流程='交易完成'", ""},
    };
    std::map<QString, stats::KindSums> expected[stats::KindCount];
    int linesSeen = 0;
    for (int k = 0; k < stats::KindCount; ++k) {
        const Table& t = tables[k];
        // Only retail lines carry a member card.
        const QString key = grouping.isEmpty() ? u("''")
                            : grouping == u("会员") ? (k == stats::Retail ? u("会员卡号") : u("''"))
                                                     : grouping;
        // The sign multiplies every summed column but not COUNT(*): a sale of 2 at 10.00 and a
        // return of 1 at 10.00 give quantity 1 and amount 10.00 from 2 lines.
        const QString sign = *t.returnKind ? u("(CASE WHEN 分类='%1' THEN -1 ELSE 1 END)").arg(u(t.returnKind)) : u("1");
        const QList<QVariantMap> rows = m_shop.db().rows(
            u("SELECT %1 AS k, SUM(%2*数量) AS q, SUM(%2*数量*\"%3\") AS l, SUM(%2*金额) AS a, SUM(%2*成本金额) AS c, "
              "SUM(%2*利润额) AS p, COUNT(*) AS n FROM %4 WHERE %5 AND 日期>=? AND 日期<=? GROUP BY 1")
                .arg(key, sign, u(t.listPrice), u(t.lines), u(t.filter)),
            {fmtDate(period.from), fmtDate(period.to)});
        for (const QVariantMap& r : rows) {
            // The trimmed key is what row.key is looked up against below.
            stats::KindSums& e = expected[k][r.value(u("k")).toString().trimmed()];
            e.quantity = toNumber(r.value(u("q")));
            e.listAmount = toNumber(r.value(u("l")));
            e.amount = toNumber(r.value(u("a")));
            e.cost = toNumber(r.value(u("c")));
            e.profit = toNumber(r.value(u("p")));
            e.lines = r.value(u("n")).toInt();
            linesSeen += e.lines;
        }
    }
    QVERIFY(linesSeen > 0);

    const QVector<stats::StatisticsRow> rows = stats::computeStatistics(m_shop.db(), grouping, period);
    QVERIFY(!rows.isEmpty());
    int linesCounted = 0;
    for (const stats::StatisticsRow& row : rows) {
        for (int k = 0; k < stats::KindCount; ++k) {
            const auto it = expected[k].find(row.key);
            // A kind with no lines under this key is expected to be all zero.
            const stats::KindSums want = it == expected[k].end() ? stats::KindSums{} : it->second;
            const stats::KindSums& got = row.kinds[k];
            const QByteArray where = (row.key + u(" ") + stats::salesKinds().at(k).name).toUtf8();
            QVERIFY2(qAbs(got.quantity - want.quantity) < 0.005, where);
            QVERIFY2(qAbs(got.listAmount - want.listAmount) < 0.005, where);
            QVERIFY2(qAbs(got.amount - want.amount) < 0.005, where);
            QVERIFY2(qAbs(got.cost - want.cost) < 0.005, where);
            QVERIFY2(qAbs(got.profit - want.profit) < 0.005, where);
            linesCounted += got.lines;
        }
    }
    // Every line of the period lands in one row: members and brands all have
    // their key rows, and the lines of sales without a member are the only
    // ones no member row counts.
    const int unkeyed = grouping == u("会员") ? expected[0][QString()].lines + expected[1][QString()].lines +
                                                   expected[2][QString()].lines
                                             : 0;
    // Under member grouping the empty key also holds all wholesale and delivery lines; operator[]
    // yields zero lines for a kind that had none. Every other grouping must count each line of the
    // period.
    QCOMPARE(linesCounted, linesSeen - unkeyed);
}

void TestShopMonth::monthHoldsEveryKindOfDocument()
{
    Database& db = m_shop.db();
    // Each query must find at least one row, so a generator that stops making some kind of
    // document, return, delivery state, member sale or held document fails here.
    const char* const present[] = {
        "SELECT COUNT(*) FROM 零售单 WHERE 类别='零售' AND 挂单<>'Y'",
        "SELECT COUNT(*) FROM 零售单 WHERE 类别='零售退货'",
        "SELECT COUNT(*) FROM 零售单明细 WHERE 会员卡号<>'' AND 挂单<>'Y'",
        "SELECT COUNT(*) FROM 批发单 WHERE 类别='批发销售' AND 挂单<>'Y'",
        "SELECT COUNT(*) FROM 批发单 WHERE 类别='批发退货'",
        "SELECT COUNT(*) FROM 采购单 WHERE 类别='采购入库' AND 挂单<>'Y'",
        "SELECT COUNT(*) FROM 采购单 WHERE 类别='入库退货'",
        "SELECT COUNT(*) FROM 配送单 WHERE 流程='交易完成'",
        "SELECT COUNT(*) FROM 配送单 WHERE 流程='交易取消'",
        "SELECT COUNT(*) FROM 配送单 WHERE 流程='送货中'",
        "SELECT COUNT(*) FROM 调失单",
        "SELECT COUNT(*) FROM 盘点单",
        "SELECT COUNT(*) FROM 员工工资",
        "SELECT COUNT(*) FROM 零售单 WHERE 挂单='Y'",
        "SELECT COUNT(*) FROM 采购单 WHERE 挂单='Y'",
        "SELECT COUNT(*) FROM 批发单 WHERE 挂单='Y'",
    };
    for (const char* sql : present)
        QVERIFY2(db.scalar(u(sql)).toInt() > 0, sql);

    // Every document lies within the month, on its own day.
    const demo::Options o = monthOptions();
    // The first day is days-1 before the last; the range check compares fmtDate strings, so it
    // relies on them ordering like the calendar.
    const QString first = fmtDate(o.lastDay.addDays(1 - o.days)), last = fmtDate(o.lastDay);
    for (const char* table : {"零售单", "批发单", "采购单", "配送单", "调失单", "盘点单", "零售单明细", "采购单明细"}) {
        const QVariantMap r = db.row(u("SELECT MIN(日期) AS a, MAX(日期) AS b FROM %1").arg(u(table)));
        QVERIFY2(r.value(u("a")).toString() >= first && r.value(u("b")).toString() <= last, table);
    }
    // Retail sales must fall on every day of the run, not merely inside its range.
    QVERIFY(db.scalar(u("SELECT COUNT(DISTINCT 日期) FROM 零售单")).toInt() == o.days);
}

void TestShopMonth::loginsAreStoredAsHashesWithTheirRights()
{
    const demo::Options o = monthOptions();
    struct Case {
        demo::Login login;
        bool admin;
    };
    for (const Case& c : {Case{o.admin, true}, Case{o.cashier, false}}) {
        const QVariantMap r = m_shop.db().row(u("SELECT * FROM 用户 WHERE 名称=?"), {c.login.name});
        const QString stored = r.value(u("密码")).toString();
        QVERIFY(isPasswordHash(stored));
        QVERIFY(!stored.contains(c.login.password));
        QVERIFY(passwordMatches(stored, c.login.password));
        // The password with one extra character must not match, which rules out a check that only
        // compares a prefix.
        QVERIFY(!passwordMatches(stored, c.login.password + u("x")));
        // Both logins get 前台零售; only the admin gets 用户管理 and 利润统计, stored as 'Y' or 'N'.
        QCOMPARE(r.value(u("前台零售")).toString(), u("Y"));
        QCOMPARE(r.value(u("用户管理")).toString(), c.admin ? u("Y") : u("N"));
        QCOMPARE(r.value(u("利润统计")).toString(), c.admin ? u("Y") : u("N"));
    }
}

// Joins chosen columns of every row of six tables into one string; equal fingerprints mean the
// shops agree on those columns row for row.
QString TestShopMonth::fingerprint(Database& db)
{
    QStringList parts;
    // Every row of each table, in the order stored, on either engine.
    for (const char* sql : {"SELECT 单号||日期||时间||应付金额||实付金额||欠款金额 FROM 零售单 ORDER BY rowid",
                            "SELECT 商品编号||数量||金额||成本价 FROM 零售单明细 ORDER BY rowid",
                            "SELECT 单号||日期||应付金额 FROM 采购单 ORDER BY rowid",
                            "SELECT 单号||流程||应付金额 FROM 配送单 ORDER BY rowid",
                            "SELECT 商品编号||库存量||金额 FROM 库存 ORDER BY rowid",
                            "SELECT 会员卡号||积分||会员类型 FROM 会员 ORDER BY rowid"}) {
        QStringList rows;
        QSqlQuery q = db.exec(u(sql));
        while (q.next())
            rows << q.value(0).toString();
        // Rows are joined by commas and tables by bars.
        parts << rows.join(u',');
    }
    return parts.join(u'|');
}

void TestShopMonth::sameSeedGivesTheSameShop()
{
    // A fresh shop from the same options must reproduce the fingerprint exactly, while a seed one
    // higher must differ somewhere.
    test::TempShop again;
    demo::makeShop(again.db(), monthOptions());
    QCOMPARE(fingerprint(again.db()), fingerprint(m_shop.db()));

    test::TempShop other;
    demo::Options o = monthOptions();
    o.seed += 1;
    demo::makeShop(other.db(), o);
    QVERIFY(fingerprint(other.db()) != fingerprint(m_shop.db()));

    // A data folder that already holds a shop is left alone.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, demo::makeShop(m_shop.db(), monthOptions()));
}

// Nothing here needs widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestShopMonth)
#include "tst_shop_month.moc"
