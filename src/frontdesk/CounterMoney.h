#pragma once
// The money side of the till's documents: the payments a settlement takes
// (checked, merged per method, the change on cash), written with the sale
// in its posting, the stored value they move, and the shift (交班) they
// fall into with its replay, payouts and close. No widgets.
#include "core/Decimal.h"
#include "core/Payments.h"

#include <QString>
#include <QVector>

namespace merxa {

class Database;

namespace counter {

// What a settlement's payments come to. refusal is "" when they may be
// posted, else the message the cashier sees.
struct CheckedPayments {
    QVector<Payment> lines; // one per method, in the order first given, no zero amounts
    Decimal paid;           // Σ amounts
    Decimal change;         // handed back from cash: paid − due when above 0
    QString refusal;
};
// Change comes from cash only: non-cash payments above what is due are
// refused ("非现金付款不能超过应付金额。"), as are negative amounts and
// 储值卡 without a member.
CheckedPayments check(const QVector<Payment>& given, Decimal due, bool hasMember);

// Inside the posting of a retail sale (sign +1) or return (−1) saved under
// number: the payment lines in the till's open shift (opened with no float
// when none is) and the stored value each 储值卡 line moves — paid from the
// card on a sale (never below zero), back to it on a return. Returns the
// shift.
struct PostedPayments {
    QString number, kind, date, time, till, operatorName, memberCard;
};
QString post(Database& db, const PostedPayments& where, const QVector<Payment>& lines);
// A stored sale or return taken back (saved again or deleted): its stored
// value goes back where it came from (冲回) and its payment lines go.
void takeBack(Database& db, const QString& number);

// A shift of a till as its close shows it, every figure replayed from the
// payment lines and payouts of the shift.
struct Shift {
    QString number, till, cashier, opened, closed, closedBy, status;
    Decimal cashFloat;   // 备用金
    Decimal cashIn;      // cash handed over for sales and top-ups
    Decimal change;      // change given from it
    Decimal cashRefunds; // cash paid back on returns
    Decimal payouts;     // cash taken out (现金支出)
    Decimal counted, difference;
    QVector<Payment> takings; // per method, amount = what came in net
    Decimal expected() const { return cashFloat + cashIn - change - cashRefunds - payouts; }
    bool isOpen() const;
    bool exists() const { return !number.isEmpty(); }
};

// The shift under a number (an empty Shift when there is none).
Shift shift(const Database& db, const QString& number);
// The open shift of the till (empty when none is open).
Shift openShiftOf(const Database& db, const QString& till);
// Opens a shift with its float: refused (DbError) while the till has one
// open, or for a float below zero.
Shift open(Database& db, const QString& till, const QString& cashier, Decimal cashFloat);
// Cash taken out of the drawer (a payout) into the till's open shift.
void payout(Database& db, const QString& till, const QString& operatorName, Decimal amount, const QString& note);
// Closes the shift with the cash counted: stores the replayed figures, the
// difference (counted − expected) and who closed it. A shift already
// closed is refused ("该班次已经交班。"), also when two tills try at once.
Shift close(Database& db, const QString& number, const QString& closedBy, Decimal counted);

} // namespace counter
} // namespace merxa
