#pragma once
// Member points: what a sale earns under the shop's rule (系统设置.N元积一分),
// and the points and type of a member after a sale or a return. Run inside
// the posting's transaction as the step a document store is handed.
#include "stockdocs/PointsStep.h"

#include <QString>
#include <QVariant>

namespace merxa {

class Database;

namespace MemberPoints {

// Points a sale total earns with n money per point: the total rounded to a
// whole number (halves to even), divided by n, rounded the same way. No
// points when n is not a number or not above 0.
int earned(double total, const QVariant& moneyPerPoint);
// The same with the shop's stored rule (no settings row: no points).
int earned(const Database& db, double total);

struct Change {
    bool memberFound = false;
    double before = 0, after = 0;
    QString upgradedTo; // the new 会员类型 when the member moved up, else empty
};

// Adds delta points to the member (a negative delta takes points back, never
// below 0). With 会员自动升级 = 'Y' and points added, the member moves up to
// the type with the greatest 升级积分 the points reach, when that is above
// the current type's, and takes its 折扣; a member is never moved down.
Change apply(Database& db, const QString& card, int delta);

// The step of the posting: a posted document adds earned(amount) × sign
// with apply(); taking it back applies the opposite when it earned any.
const PointsStep& postingStep();

} // namespace MemberPoints
} // namespace merxa
