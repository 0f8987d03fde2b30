/*
 * Moves and reads a member's stored balance. move locks the member row, applies the signed amount
 * with a guarded UPDATE, reads the balance back and records the movement with its before and after
 * values, all within the caller's transaction. topUp checks its input and then, in one
 * transaction, draws the next CZ number, calls move and writes the matching payment line. balance,
 * replay and movements only read.
 */
#include "members/StoredValue.h"

#include "store/Database.h"
#include "store/Format.h"
#include "store/Numbering.h"

namespace merxa::storedvalue {

namespace {

Decimal num(const QVariantMap& m, const char* column)
{
    return Decimal::fromVariant(m.value(QString::fromUtf8(column)));
}

QString str(const QVariantMap& m, const char* column)
{
    return m.value(QString::fromUtf8(column)).toString().trimmed();
}

} // namespace

Movement move(Database& db, Movement m)
{
    // Rounding first keeps the balance change, the movement's 金额 and the before and after values
    // on the same two decimals.
    m.amount = m.amount.rounded(2);
    db.lockRows(QStringLiteral("会员"), QStringLiteral("会员卡号"), {m.card});
    // When a card sits on several rows, the lowest rowid is used; a NULL balance counts as 0.
    const QVariantMap row = db.row(
        QStringLiteral("SELECT rowid AS rid, COALESCE(储值余额,0) AS 余额 FROM 会员 WHERE 会员卡号=? ORDER BY rowid LIMIT 1"),
        {m.card});
    if (row.isEmpty())
        throw DbError(QStringLiteral("该会员不存在。"), m.card);
    // The guard is in the statement itself: whatever was read, the row
    // changes only while the balance covers the amount.
    const int changed = db.run(
        QStringLiteral("UPDATE 会员 SET 储值余额=COALESCE(储值余额,0)+? WHERE rowid=? AND COALESCE(储值余额,0)+?>=0"),
        {m.amount.toVariant(), row.value(QStringLiteral("rid")), m.amount.toVariant()});
    // The balance is read back whether or not the UPDATE changed the row, so a refusal can state
    // it. For example, a balance of 30.00 and an amount of -50.00 leave the row untouched and
    // report 30.00.
    const Decimal now = Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT COALESCE(储值余额,0) FROM 会员 WHERE rowid=?"), {row.value(QStringLiteral("rid"))}));
    if (changed != 1)
        throw DbError(QStringLiteral("储值余额不足，当前余额 %1。").arg(now.rounded(2).toString()), m.card);
    m.after = now.rounded(2);
    // The before value is derived from the new balance: for example, 80.00 after +50.00 gives
    // 30.00.
    m.before = (now - m.amount).rounded(2);
    // A date and time supplied by the caller are kept; otherwise the current ones are stamped.
    if (m.date.isEmpty()) {
        m.date = today();
        m.time = nowTime();
    }
    db.insert(QStringLiteral("储值明细"), {{QStringLiteral("会员卡号"), m.card},
                                           {QStringLiteral("日期"), m.date},
                                           {QStringLiteral("时间"), m.time},
                                           {QStringLiteral("类别"), m.kind},
                                           {QStringLiteral("单号"), m.number},
                                           {QStringLiteral("金额"), m.amount.toVariant()},
                                           {QStringLiteral("变动前"), m.before.toVariant()},
                                           {QStringLiteral("变动后"), m.after.toVariant()},
                                           {QStringLiteral("付款方式"), m.method},
                                           {QStringLiteral("操作员"), m.operatorName},
                                           {QStringLiteral("备注"), m.note}});
    return m;
}

Decimal balance(const Database& db, const QString& card)
{
    return Decimal::fromVariant(db.scalar(
        QStringLiteral("SELECT COALESCE(储值余额,0) FROM 会员 WHERE 会员卡号=? ORDER BY rowid LIMIT 1"), {card}));
}

Decimal replay(const Database& db, const QString& card)
{
    return Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(金额),0) FROM 储值明细 WHERE 会员卡号=?"), {card}));
}

QVector<Movement> movements(const Database& db, const QString& card)
{
    QVector<Movement> out;
    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT * FROM 储值明细 WHERE 会员卡号=? ORDER BY rowid"), {card})) {
        Movement m;
        m.card = str(r, "会员卡号");
        m.kind = str(r, "类别");
        m.number = str(r, "单号");
        m.method = str(r, "付款方式");
        m.operatorName = str(r, "操作员");
        m.note = str(r, "备注");
        m.date = str(r, "日期");
        m.time = str(r, "时间");
        m.amount = num(r, "金额");
        m.before = num(r, "变动前");
        m.after = num(r, "变动后");
        out << m;
    }
    return out;
}

Movement topUp(Database& db, const TopUp& t)
{
    // The amount is checked as it will be stored: for example, 0.004 rounds to 0.00 and is
    // refused.
    if (t.amount.rounded(2) <= 0)
        throw DbError(QStringLiteral("充值金额必须大于0。"));
    if (t.method == payments::kStoredValue || t.method.trimmed().isEmpty())
        throw DbError(QStringLiteral("请选择充值的付款方式。"));
    Movement done;
    db.retrying([&] {
        Transaction tx(db);
        // The greatest CZ number is read inside the same transaction that writes the new movement,
        // so the number drawn follows it.
        const QVariant greatest =
            db.scalar(QStringLiteral("SELECT MAX(单号) FROM 储值明细 WHERE 类别=? AND 单号 LIKE 'CZ%'"), {kTopUp});
        Movement m;
        m.card = t.card.trimmed();
        m.kind = kTopUp;
        m.number = nextNumber(QStringLiteral("CZ"), greatest.toString().trimmed(), !greatest.isNull(), 8);
        m.method = t.method;
        m.operatorName = t.operatorName;
        m.note = t.note;
        m.amount = t.amount;
        done = move(db, m);
        // The payment line takes its number, date and time from the movement that move returned,
        // so the two records match.
        payments::PaymentSource s{done.number, kTopUp, done.date, done.time, t.till,
                                  payments::currentShift(db, t.till, t.operatorName), t.operatorName, done.card};
        payments::write(db, s, {Payment{t.method, done.amount, {}}});
        tx.commit();
    });
    return done;
}

} // namespace merxa::storedvalue
