#pragma once
// A member's stored value (储值卡): the balance 会员.储值余额 and its
// movements 储值明细, one row per top-up, payment, refund or taking back,
// each with the balance before and after it. The balance only ever moves
// with a movement, so it always equals the sum of the movements; it never
// goes below zero.
#include "core/Decimal.h"
#include "core/Payments.h"

#include <QString>
#include <QVector>

namespace merxa {

class Database;

namespace storedvalue {

// The 类别 of a movement.
inline const QString kTopUp = payments::kTopUp;        // money paid in
inline const QString kPay = QStringLiteral("消费");      // a sale paid from it
inline const QString kRefund = QStringLiteral("退款");   // a return paid back to it
inline const QString kTakeBack = QStringLiteral("冲回"); // a sale or return deleted

struct Movement {
    QString card, kind, number, method, operatorName, note, date, time;
    Decimal amount, before, after; // amount: + into the card, − out of it
};

// Moves the balance by movement.amount inside the caller's transaction:
// the member row is changed by one guarded UPDATE (on the server it is
// also locked first), so that two tills paying from one card at the same
// moment can never take it below zero. Fills before/after, date and time
// and writes the movement. Throws DbError "该会员不存在。" or
// "储值余额不足，当前余额 X。" and changes nothing then.
Movement move(Database& db, Movement movement);

// The stored balance (0 for a member without one).
Decimal balance(const Database& db, const QString& card);
// The sum of the member's movements: the balance replayed.
Decimal replay(const Database& db, const QString& card);
// The member's movements, oldest first.
QVector<Movement> movements(const Database& db, const QString& card);

// A top-up at the counter, in one transaction: the movement and the payment
// line (类别 储值充值) in the open shift of the till (opened when none is).
// Refuses an amount that is not above zero and 储值卡 as the method.
struct TopUp {
    QString card, method = payments::kCash, operatorName, till, note;
    Decimal amount;
};
Movement topUp(Database& db, const TopUp& topUp);

} // namespace storedvalue
} // namespace merxa
