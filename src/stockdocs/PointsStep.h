#pragma once
// The member's points of a document, a step of its posting that the members
// part keeps (members/MemberPoints.h gives it). Whoever builds a
// DocumentStore for a kind that earns points hands it the step; the store
// runs it inside the document's transaction.
#include <QString>

namespace merxa {

class Database;

class PointsStep {
public:
    struct Change {
        bool memberFound = false;
        int added = 0;      // points added (negative: taken) on the member
        QString upgradedTo; // the new 会员类型 when the member moved up, else empty
    };

    virtual ~PointsStep() = default;
    // A document of that amount (Σ 金额 of its lines, "0.00") was posted for the
    // member of the card: adds the points it earns, times sign (+1 a sale,
    // −1 a return).
    virtual Change post(Database& db, const QString& card, double amount, int sign) const = 0;
    // A posted document of that amount is taken back: undoes post().
    virtual void takeBack(Database& db, const QString& card, double amount, int sign) const = 0;
};

} // namespace merxa
