#pragma once
// Documents with a debt for the settlement tests, on a fixed day.
#include "store/Database.h"
#include "support/ScriptedPrompt.h"

#include <QString>

namespace merxa::test {

inline QString u8(const char* t)
{
    return QString::fromUtf8(t);
}

// The day every settlement test runs on.
struct SettlementDay : FixedClock {
    SettlementDay() : FixedClock(QDateTime(QDate(2026, 12, 13), QTime(10, 0))) {}
};

// A document dated 2026-12-01 owing due − paid, posted unless held.
inline void addDebt(Database& db, const QString& table, const QString& kind, const QString& number,
                    const QString& partyColumn, const QString& party, double due, double paid, bool held = false)
{
    db.insert(table, {{u8("单号"), number},
                      {u8("日期"), u8("2026-12-01")},
                      {u8("类别"), kind},
                      {partyColumn, party},
                      {u8("应付金额"), due},
                      {u8("实付金额"), paid},
                      {u8("还款金额"), 0.0},
                      {u8("欠款金额"), due - paid},
                      {u8("挂单"), held ? u8("Y") : u8("N")},
                      {u8("备注"), u8("单据备注")}});
}

} // namespace merxa::test
