/*
 * Handles the money of till documents. check validates and merges a settlement's payments. post
 * writes them into the till's current shift and moves stored value for 储值卡 lines, and takeBack
 * reverses both for a document stored again or deleted. shift reads a shift, replaying its cash
 * figures from the payment lines and payouts. open, payout and close change shifts, each inside
 * db.retrying with its own Transaction. On a server, open and close take the same per-till
 * advisory lock, so they run one at a time for a till.
 */
#include "frontdesk/CounterMoney.h"

#include "members/StoredValue.h"
#include "store/Database.h"
#include "store/Format.h"

namespace merxa::counter {

namespace {

const QString kOpen = QStringLiteral("开班");
const QString kClosed = QStringLiteral("已交班");
const QString kReturn = QStringLiteral("零售退货");

// A missing column gives an empty trimmed string.
QString str(const QVariantMap& m, const char* column)
{
    return m.value(QString::fromUtf8(column)).toString().trimmed();
}

Decimal num(const QVariantMap& m, const char* column)
{
    return Decimal::fromVariant(m.value(QString::fromUtf8(column))).rounded(2);
}

// Every SUM query passed here uses COALESCE, so a shift with no lines sums to 0 rather than null.
Decimal sum(const Database& db, const QString& sql, const QVariantList& binds)
{
    return Decimal::fromVariant(db.scalar(sql, binds)).rounded(2);
}

} // namespace

// Rounds each amount to cents, skips zeros, treats a blank method as cash and merges lines of one
// method in first-seen order. Example: due 50 with cash 30, another method 20, then cash 10 gives
// lines cash 40 and other 20. That is paid 60 and non-cash 20, so change is 10, set on the cash
// line.
CheckedPayments check(const QVector<Payment>& given, Decimal due, bool hasMember)
{
    CheckedPayments c;
    Decimal nonCash;
    for (const Payment& p : given) {
        const Decimal a = p.amount.rounded(2);
        // The first negative amount ends the check with a refusal; lines and paid then hold only
        // what came before it.
        if (a < 0) {
            c.refusal = QStringLiteral("付款金额不能为负数。");
            return c;
        }
        if (a.isZero())
            continue;
        const QString method = p.method.trimmed().isEmpty() ? payments::kCash : p.method.trimmed();
        // Stored value needs a member, since post charges the card in w.memberCard.
        if (method == payments::kStoredValue && !hasMember) {
            c.refusal = QStringLiteral("用储值卡付款，请先输入会员卡号。");
            return c;
        }
        auto it = std::find_if(c.lines.begin(), c.lines.end(), [&](const Payment& l) { return l.method == method; });
        if (it == c.lines.end())
            c.lines << Payment{method, a, {}};
        else
            it->amount += a;
        c.paid += a;
        if (method != payments::kCash)
            nonCash += a;
    }
    const Decimal d = due.rounded(2);
    // Compared with the rounded due: due 50 with non-cash 60 is refused, whatever cash was given.
    if (nonCash > d) {
        c.refusal = QStringLiteral("非现金付款不能超过应付金额，找零只能给现金。");
        return c;
    }
    if (c.paid > d) {
        // Only the merged cash line gets the change; every other line keeps the empty change it
        // was built with.
        c.change = c.paid - d;
        // Non-cash pays at most what is due, so the cash covers the change.
        for (Payment& l : c.lines)
            if (l.method == payments::kCash)
                l.change = c.change;
    }
    return c;
}

// Looks up the shift for this till and operator via currentShift and writes all payment lines
// under it. Then each non-zero 储值卡 line moves stored value on the member card: negative for a
// sale, positive when the kind is 零售退货. Returns the shift number the lines went into.
QString post(Database& db, const PostedPayments& w, const QVector<Payment>& lines)
{
    const QString shiftNumber = payments::currentShift(db, w.till, w.operatorName);
    payments::write(db, {w.number, w.kind, w.date, w.time, w.till, shiftNumber, w.operatorName, w.memberCard},
                    lines);
    const bool isReturn = w.kind == kReturn;
    for (const Payment& p : lines) {
        if (p.method != payments::kStoredValue || p.amount.isZero())
            continue;
        storedvalue::Movement m;
        m.card = w.memberCard;
        m.kind = isReturn ? storedvalue::kRefund : storedvalue::kPay;
        m.number = w.number;
        m.method = payments::kStoredValue;
        m.operatorName = w.operatorName;
        m.date = w.date;
        m.time = w.time;
        // Example: a 储值卡 line of 30 moves -30 on a sale and +30 on a return.
        m.amount = isReturn ? p.amount : -p.amount;
        storedvalue::move(db, m);
    }
    return shiftNumber;
}

// An empty number does nothing. Each card the document touched is brought back to a net of zero
// for it, and then the document's payment lines are removed.
void takeBack(Database& db, const QString& number)
{
    if (number.isEmpty())
        return;
    // What the document still has on each card: its payments, refunds and
    // earlier take-backs together.
    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT 会员卡号, SUM(金额) AS 净额 FROM 储值明细 WHERE 单号=? GROUP BY 会员卡号"), {number})) {
        // Example: 30 paid from a card, then 10 refunded, leaves net -20. The take-back moves +20,
        // so the card's sum under this number becomes 0. Cards already at zero are skipped.
        const Decimal net = num(r, "净额");
        if (net.isZero())
            continue;
        storedvalue::Movement m;
        m.card = str(r, "会员卡号");
        m.kind = storedvalue::kTakeBack;
        m.number = number;
        m.method = payments::kStoredValue;
        m.amount = -net;
        storedvalue::move(db, m);
    }
    // Removing the lines also takes the document out of any shift's replayed figures, since shift
    // sums 付款明细.
    payments::remove(db, number);
}

bool Shift::isOpen() const
{
    return status == kOpen;
}

// Reads the first stored row for the number; an empty number or no row gives a default Shift,
// whose exists() is false. Float, counted and difference come from the row. Cash in, change,
// refunds, payouts and takings are recomputed on every call, so an open shift shows running
// totals.
Shift shift(const Database& db, const QString& number)
{
    Shift s;
    const QVariantMap r = db.row(QStringLiteral("SELECT * FROM 交班结算 WHERE 编号=? ORDER BY rowid LIMIT 1"), {number});
    if (r.isEmpty() || number.isEmpty())
        return s;
    s.number = str(r, "编号");
    s.till = str(r, "收银台");
    s.cashier = str(r, "收银员");
    s.opened = str(r, "开班时间");
    s.closed = str(r, "交班时间");
    s.closedBy = str(r, "交班人");
    s.status = str(r, "状态");
    s.cashFloat = num(r, "备用金");
    s.counted = num(r, "实点现金");
    s.difference = num(r, "差额");
    // Cash lines of every kind but 零售退货 count as cash in and change given; 零售退货 cash lines count
    // as refunds.
    const QVariantList n{number, payments::kCash, kReturn};
    s.cashIn = sum(db, QStringLiteral("SELECT COALESCE(SUM(金额),0) FROM 付款明细 WHERE 班次=? AND 付款方式=? AND 类别<>?"), n);
    s.change = sum(db, QStringLiteral("SELECT COALESCE(SUM(找零),0) FROM 付款明细 WHERE 班次=? AND 付款方式=? AND 类别<>?"), n);
    s.cashRefunds =
        sum(db, QStringLiteral("SELECT COALESCE(SUM(金额),0) FROM 付款明细 WHERE 班次=? AND 付款方式=? AND 类别=?"), n);
    s.payouts = sum(db, QStringLiteral("SELECT COALESCE(SUM(金额),0) FROM 现金支出 WHERE 班次=?"), {number});
    s.takings = payments::takings(db, QStringLiteral("班次=?"), {number});
    return s;
}

Shift openShiftOf(const Database& db, const QString& till)
{
    // With no open shift, no second query is made.
    const QString n = payments::openShift(db, till);
    return n.isEmpty() ? Shift() : shift(db, n);
}

// A negative float is refused before any transaction. The open-shift check and the start of a new
// shift run in one transaction. On a server, the till's advisory lock lasts until that transaction
// ends, so two connections cannot both pass the check.
Shift open(Database& db, const QString& till, const QString& cashier, Decimal cashFloat)
{
    if (cashFloat.rounded(2) < 0)
        throw DbError(QStringLiteral("备用金不能为负数。"));
    QString number;
    db.retrying([&] {
        Transaction tx(db);
        if (db.isServer())
            db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {QStringLiteral("班次") + till});
        const QString already = payments::openShift(db, till);
        if (!already.isEmpty())
            throw DbError(QStringLiteral("本收银台还有未交班的班次 %1，请先交班。").arg(already));
        number = payments::startShift(db, till, cashier, cashFloat);
        tx.commit();
    });
    // number is set inside the retried lambda and the shift is read back only after the commit.
    return shift(db, number);
}

void payout(Database& db, const QString& till, const QString& operatorName, Decimal amount, const QString& note)
{
    // Zero or less after rounding to cents is refused; the stored amount is the rounded one, with
    // today's date and time.
    if (amount.rounded(2) <= 0)
        throw DbError(QStringLiteral("支出金额必须大于0。"));
    db.retrying([&] {
        Transaction tx(db);
        // The payout goes under whichever shift currentShift gives for this till and operator.
        const QString number = payments::currentShift(db, till, operatorName);
        db.insert(QStringLiteral("现金支出"), {{QStringLiteral("班次"), number},
                                               {QStringLiteral("收银台"), till},
                                               {QStringLiteral("日期"), today()},
                                               {QStringLiteral("时间"), nowTime()},
                                               {QStringLiteral("操作员"), operatorName},
                                               {QStringLiteral("金额"), amount.rounded(2).toVariant()},
                                               {QStringLiteral("备注"), note}});
        tx.commit();
    });
}

Shift close(Database& db, const QString& number, const QString& closedBy, Decimal counted)
{
    // A negative count is refused before any transaction starts.
    if (counted.rounded(2) < 0)
        throw DbError(QStringLiteral("实点现金不能为负数。"));
    db.retrying([&] {
        Transaction tx(db);
        // The shift's lines are read under its till's lock: a sale posting
        // into this shift on another connection is counted or waits, and
        // then goes to a new shift.
        if (db.isServer()) {
            const QString till =
                db.scalar(QStringLiteral("SELECT 收银台 FROM 交班结算 WHERE 编号=? ORDER BY rowid LIMIT 1"), {number})
                    .toString()
                    .trimmed();
            db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {QStringLiteral("班次") + till});
        }
        const Shift s = shift(db, number);
        // A missing shift throws before the update, so the commit is skipped.
        if (!s.exists())
            throw DbError(QStringLiteral("该班次不存在。"), number);
        // Example: float 200, cash in 1000, change 50, refunds 30 and payouts 20 give expected
        // 1100. Counted 1090 then stores a difference of -10.
        const Decimal expected = s.expected().rounded(2);
        const Decimal c = counted.rounded(2);
        // The status guard makes a second close change nothing, whoever tries.
        const int changed = db.run(
            QStringLiteral("UPDATE 交班结算 SET 状态=?, 交班时间=?, 交班人=?, 现金收入=?, 找零=?, 现金退款=?, 现金支出=?, "
                           "应有现金=?, 实点现金=?, 差额=? WHERE 编号=? AND 状态=?"),
            {kClosed, today() + QLatin1Char(' ') + nowTime(), closedBy, s.cashIn.toVariant(), s.change.toVariant(),
             s.cashRefunds.toVariant(), s.payouts.toVariant(), expected.toVariant(), c.toVariant(),
             (c - expected).toVariant(), number, kOpen});
        // changed is 0 when the row was already closed, including by another connection first;
        // throwing here skips the commit.
        if (changed != 1)
            throw DbError(QStringLiteral("该班次已经交班，不能重复交班。"), number);
        tx.commit();
    });
    // Read again after the commit so the caller gets the stored closed figures.
    return shift(db, number);
}

} // namespace merxa::counter
