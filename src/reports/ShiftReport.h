#pragma once
// 交班报表: the owner's list of shifts (交班结算) per cashier and day, with
// the float, the cash expected, the cash counted and the difference, and
// the takings per method over the same days. No widgets.
#include "core/ListModel.h"
#include "core/Payments.h"

#include <QDate>
#include <QStringList>
#include <QVector>

namespace merxa {

class Database;

namespace shiftreport {

// 班次, 日期, 收银台, 收银员, 开班时间, 交班时间, 交班人, 状态, 备用金,
// 现金收入, 找零, 现金退款, 现金支出, 应有现金, 实点现金, 差额.
QVector<ListColumn> columns();

// The shifts opened from..to (both inclusive; an invalid date leaves that
// end open) of one cashier ("" or "全部": all), by cashier, day and number.
// A shift still open shows its figures as they stand, counted and
// difference empty.
QVector<ListRow> rows(const Database& db, const QDate& from, const QDate& to, const QString& cashier = {});

// The cashiers that opened shifts, for the chooser.
QStringList cashiers(const Database& db);

// What the listed shifts came to: the sum of the differences of closed
// shifts and the takings per method of their payment lines.
struct Totals {
    int shifts = 0, open = 0;
    Decimal difference;
    QVector<Payment> takings;
};
Totals totals(const Database& db, const QDate& from, const QDate& to, const QString& cashier = {});

} // namespace shiftreport
} // namespace merxa
