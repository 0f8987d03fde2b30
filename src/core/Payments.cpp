/*
 * Reads and writes the counter's money records: the owner's method list in 付款方式, the payment lines
 * of each document in 付款明细 and till shifts in 交班结算, all through Database with bound values.
 * currentShift() reuses the till's latest open shift or opens one through startShift(). The shift
 * functions and write() run inside the caller's transaction. takings() sums lines per method and
 * then orders them by methods().
 */
#include "core/Payments.h"

#include "store/Database.h"
#include "store/Format.h"
#include "store/Numbering.h"

#include <QSysInfo>

namespace merxa::payments {

namespace {

// The trimmed text of one column of a row; a missing column gives "".
QString str(const QVariantMap& m, const char* column)
{
    return m.value(QString::fromUtf8(column)).toString().trimmed();
}

// The 状态 value of an open shift: openShift() searches for it and startShift() writes it.
const QString kOpen = QStringLiteral("开班");

} // namespace

QStringList methods(const Database& db)
{
    QStringList out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 名称 FROM 付款方式 ORDER BY 顺序, rowid"))) {
        const QString name = str(r, "名称");
        // Empty and repeated names are dropped; a name keeps the first place it has.
        if (!name.isEmpty() && !out.contains(name))
            out << name;
    }
    // kCash is moved to the front wherever it was, and kStoredValue is appended when absent. For
    // example, rows A, 现金, A give 现金, A, 储值卡.
    out.removeAll(kCash);
    out.prepend(kCash);
    if (!out.contains(kStoredValue))
        out << kStoredValue;
    return out;
}

void saveMethods(Database& db, const QStringList& names)
{
    QStringList list;
    for (const QString& n : names)
        if (!n.trimmed().isEmpty() && !list.contains(n.trimmed()))
            list << n.trimmed();
    list.removeAll(kCash);
    list.prepend(kCash);
    if (!list.contains(kStoredValue))
        list << kStoredValue;
    // The whole table is replaced: every row is deleted, then the list is reinserted with 顺序
    // numbered from 1 in list order. The commit comes only after the last insert.
    Transaction tx(db);
    db.run(QStringLiteral("DELETE FROM 付款方式"));
    int order = 0;
    for (const QString& n : list)
        db.insert(QStringLiteral("付款方式"), {{QStringLiteral("名称"), n}, {QStringLiteral("顺序"), ++order}});
    tx.commit();
}

QString tillId()
{
    const QString set = qEnvironmentVariable("MERXA_TILL").trimmed();
    if (!set.isEmpty())
        return set;
    const QString host = QSysInfo::machineHostName().trimmed();
    return host.isEmpty() ? QStringLiteral("1") : host;
}

QString openShift(const Database& db, const QString& till)
{
    // When several shifts of the till are open, the most recently added wins. No open shift gives
    // an empty string.
    return db.scalar(QStringLiteral("SELECT 编号 FROM 交班结算 WHERE 收银台=? AND 状态=? ORDER BY rowid DESC LIMIT 1"),
                     {till, kOpen})
        .toString()
        .trimmed();
}

QString startShift(Database& db, const QString& till, const QString& cashier, Decimal cashFloat)
{
    // One till opens one shift at a time, on the server too.
    if (db.isServer())
        db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {QStringLiteral("班次") + till});
    // The new number derives from the greatest existing BC number. nextNumber is told whether such
    // a number exists, along with the width 8.
    const QVariant greatest = db.scalar(QStringLiteral("SELECT MAX(编号) FROM 交班结算 WHERE 编号 LIKE 'BC%'"));
    const QString number =
        nextNumber(QStringLiteral("BC"), greatest.toString().trimmed(), !greatest.isNull(), 8);
    db.insert(QStringLiteral("交班结算"), {{QStringLiteral("编号"), number},
                                           {QStringLiteral("日期"), today()},
                                           {QStringLiteral("备注"), QString()},
                                           {QStringLiteral("收银台"), till},
                                           {QStringLiteral("收银员"), cashier},
                                           {QStringLiteral("开班时间"), today() + QLatin1Char(' ') + nowTime()},
                                           {QStringLiteral("备用金"), cashFloat.rounded(2).toVariant()},
                                           {QStringLiteral("状态"), kOpen}});
    return number;
}

QString currentShift(Database& db, const QString& till, const QString& cashier)
{
    // The lock is taken before openShift() reads, so two sales on one server till can't both find
    // no shift and each open one.
    if (db.isServer())
        db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {QStringLiteral("班次") + till});
    const QString open = openShift(db, till);
    return open.isEmpty() ? startShift(db, till, cashier, Decimal()) : open;
}

void write(Database& db, const PaymentSource& s, const QVector<Payment>& lines)
{
    for (const Payment& p : lines) {
        // A line with neither an amount nor change is not stored.
        if (p.amount.isZero() && p.change.isZero())
            continue;
        db.insert(QStringLiteral("付款明细"), {{QStringLiteral("单号"), s.number},
                                               {QStringLiteral("类别"), s.kind},
                                               {QStringLiteral("日期"), s.date},
                                               {QStringLiteral("时间"), s.time},
                                               {QStringLiteral("收银台"), s.till},
                                               {QStringLiteral("班次"), s.shift},
                                               {QStringLiteral("操作员"), s.operatorName},
                                               {QStringLiteral("付款方式"), p.method},
                                               {QStringLiteral("金额"), p.amount.rounded(2).toVariant()},
                                               {QStringLiteral("找零"), p.change.rounded(2).toVariant()},
                                               {QStringLiteral("会员卡号"), s.memberCard}});
    }
}

QVector<Payment> of(const Database& db, const QString& number)
{
    QVector<Payment> out;
    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT 付款方式, 金额, 找零 FROM 付款明细 WHERE 单号=? ORDER BY rowid"), {number}))
        out << Payment{str(r, "付款方式"), Decimal::fromVariant(r.value(QStringLiteral("金额"))),
                       Decimal::fromVariant(r.value(QStringLiteral("找零")))};
    return out;
}

void remove(Database& db, const QString& number)
{
    // Removes every payment line of the document, whatever its method.
    db.run(QStringLiteral("DELETE FROM 付款明细 WHERE 单号=?"), {number});
}

QVector<Payment> takings(const Database& db, const QString& condition, const QVariantList& binds)
{
    // A return's lines are money paid back: they count against the method.
    const QString sql = QStringLiteral(
                            "SELECT 付款方式, SUM(CASE WHEN 类别='零售退货' THEN -金额 ELSE 金额 - COALESCE(找零,0) END) AS 实收 "
                            "FROM 付款明细 WHERE %1 GROUP BY 付款方式")
                            .arg(condition);
    QVector<Payment> found;
    for (const QVariantMap& r : db.rows(sql, binds))
        found << Payment{str(r, "付款方式"), Decimal::fromVariant(r.value(QStringLiteral("实收"))).rounded(2), {}};
    const QStringList order = methods(db);
    QVector<Payment> out;
    // Known methods come first, in the owner's order, then any found method no longer in the list,
    // in query order. For example, found X and 现金, with X unknown, gives 现金, X.
    for (const QString& m : order)
        for (const Payment& p : found)
            if (p.method == m)
                out << p;
    for (const Payment& p : found)
        if (!order.contains(p.method))
            out << p;
    return out;
}

} // namespace merxa::payments
