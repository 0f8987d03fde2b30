#pragma once
// Money at the counter, as stored: the payment methods the owner keeps
// (付款方式), the payment lines of every sale, return and stored-value
// top-up (付款明细), and the shift of a till they fall into (交班结算). The
// till, the members' top-up and the reports all read and write them here.
#include "core/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace merxa {

class Database;

// One payment: what the customer handed over by one method (or, on a
// return, what was paid back), and the change given from it (cash only).
struct Payment {
    QString method;
    Decimal amount;
    Decimal change;
    Decimal net() const { return amount - change; }
};

namespace payments {

inline const QString kCash = QStringLiteral("现金");
inline const QString kStoredValue = QStringLiteral("储值卡");
// The 类别 of a top-up's payment lines and stored-value movement.
inline const QString kTopUp = QStringLiteral("储值充值");

// The methods in the owner's order; 现金 always first and 储值卡 always
// there, whatever the table holds.
QStringList methods(const Database& db);
// Stores the owner's list (empty and repeated names dropped; 现金 and 储值卡
// are kept even when left out). One transaction.
void saveMethods(Database& db, const QStringList& names);

// The till this program runs on: MERXA_TILL when set, else the machine's
// host name, else "1".
QString tillId();

// The number of the open shift of the till; when it has none, opens one for
// the cashier with no float (a sale is never refused for a forgotten
// 开班). Call inside the caller's transaction.
QString currentShift(Database& db, const QString& till, const QString& cashier);
// The open shift of the till, or "" (read only).
QString openShift(const Database& db, const QString& till);
// Opens a shift (inside the caller's transaction): its new number.
QString startShift(Database& db, const QString& till, const QString& cashier, Decimal cashFloat);

// Where and when payment lines were taken.
struct PaymentSource {
    QString number, kind, date, time, till, shift, operatorName, memberCard;
};
// Writes one 付款明细 row per payment with an amount (inside the caller's
// transaction).
void write(Database& db, const PaymentSource& source, const QVector<Payment>& lines);
// The stored payments of a document or a top-up, in order.
QVector<Payment> of(const Database& db, const QString& number);
// Deletes them (a document taken back).
void remove(Database& db, const QString& number);

// What came in per method, as the amount of a Payment (Σ 金额 − 找零 of sales and top-ups less what
// returns paid back) over the lines a condition picks ("1=1", "班次=?",
// "日期 BETWEEN ? AND ?"), in the order of the owner's methods then any
// other method met.
QVector<Payment> takings(const Database& db, const QString& condition, const QVariantList& binds);

} // namespace payments
} // namespace merxa
