#pragma once
// The shop several till processes post to at once, and what their
// documents do to 库存 and to the members' points, written out by hand for
// the replay.
#include "support/ShopData.h"

#include <QString>

namespace merxa::test {

inline constexpr int kCrowdGoods = 30;
inline constexpr double kCrowdStock = 1000000;
// Every line is priced at the standing cost, so a purchase keeps the cost
// and 金额 stays 库存量 × kCrowdCost whichever way the goods move.
inline constexpr double kCrowdCost = 10;
inline constexpr int kCrowdMembers = 5;
inline constexpr double kCrowdPoints = 1000;

inline QString crowdGoodsCode(int i)
{
    return QStringLiteral("C%1").arg(i, 2, 10, QChar(u'0'));
}

inline QString crowdMemberCard(int i)
{
    return QStringLiteral("VIP%1").arg(i);
}

// The crowd's goods (kCrowdGoods, or as many as given), each standing at
// kCrowdStock × kCrowdCost, and its members at kCrowdPoints, earning a
// point for every 10 yuan.
inline void openCrowdShop(Database& db, int goods = kCrowdGoods)
{
    Transaction tx(db);
    for (int g = 0; g < goods; ++g) {
        addGoods(db, crowdGoodsCode(g), 12.5);
        setStock(db, crowdGoodsCode(g), kCrowdStock, kCrowdStock * kCrowdCost, kCrowdCost);
    }
    setPointsRule(db, QStringLiteral("10"), QStringLiteral("N"));
    for (int m = 0; m < kCrowdMembers; ++m)
        addMember(db, crowdMemberCard(m), QStringLiteral("普通会员"), 1.0, kCrowdPoints);
    tx.commit();
}

} // namespace merxa::test
