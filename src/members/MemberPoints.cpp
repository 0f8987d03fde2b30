/*
 * Turns a sale total into member points under the shop's money-per-point rule and writes them to a
 * member, moving the member up a type when automatic upgrade is on. earned() computes the points
 * and apply() stores them and decides any upgrade. postingStep() joins the two into one shared
 * step that a posting runs both for a document and for taking it back.
 */
#include "members/MemberPoints.h"

#include "store/Database.h"
#include "store/Format.h"

#include <cmath>

namespace merxa::MemberPoints {

int earned(double total, const QVariant& moneyPerPoint)
{
    const QString text = moneyPerPoint.toString().trimmed();
    // Blank or non-numeric rule text earns nothing.
    if (!isNumeric(text))
        return 0;
    // The rule is read at single precision, as it always was.
    const double n = double(float(text.toDouble()));
    if (!(n > 0))
        return 0;
    // Example: a total of 125.5 at 10 per point rounds to 126 (half to even), and 126 / 10 = 12.6
    // rounds to 13 points.
    const double whole = roundHalfEven(total, 0);
    const double points = roundHalfEven(whole / n, 0);
    // Keeps the later cast to int within range; an infinite or huge quotient earns nothing.
    if (!std::isfinite(points) || std::fabs(points) > 2e9)
        return 0;
    return int(points);
}

int earned(const Database& db, double total)
{
    const QVariant n = db.scalar(QStringLiteral("SELECT \"N元积一分\" FROM 系统设置 LIMIT 1"));
    return n.isValid() ? earned(total, n) : 0;
}

Change apply(Database& db, const QString& card, int delta)
{
    Change c;
    const QVariantMap m = db.row(QStringLiteral("SELECT rowid AS rid, 积分, 会员类型 FROM 会员 WHERE 会员卡号=?"), {card});
    // No member holds that card, so memberFound stays false and nothing is written.
    if (m.isEmpty())
        return c;
    c.memberFound = true;
    c.before = toNumber(m.value(QStringLiteral("积分")));
    // Example: a member with 3 points and a delta of -5 is stored at 0, so the change actually
    // made is -3.
    c.after = std::max(0.0, c.before + delta);
    const QVariant rid = m.value(QStringLiteral("rid"));
    db.run(QStringLiteral("UPDATE 会员 SET 积分=? WHERE rowid=?"), {c.after, rid});
    // Only added points can upgrade; a take-back never changes the type.
    if (delta <= 0)
        return c;

    const QString autoUp =
        db.scalar(QStringLiteral("SELECT 会员自动升级 FROM 系统设置 LIMIT 1")).toString().trimmed();
    if (autoUp != QStringLiteral("Y"))
        return c;
    const QString currentType = m.value(QStringLiteral("会员类型")).toString().trimmed();
    double currentLevel = 0;
    const QVariant cur = db.scalar(QStringLiteral("SELECT 升级积分 FROM 会员类别 WHERE TRIM(名称)=?"), {currentType});
    if (cur.isValid())
        currentLevel = toNumber(cur);
    // The type with the greatest 升级积分 the points reach.
    QString bestName;
    QVariant bestDiscount;
    // Starting at -1 lets a type needing 0 points qualify, and the strict > keeps the first of
    // several types at an equal level.
    double bestLevel = -1;
    for (const QVariantMap& t : db.rows(QStringLiteral("SELECT 名称, 折扣, 升级积分 FROM 会员类别"))) {
        const QVariant lv = t.value(QStringLiteral("升级积分"));
        if (!isNumeric(lv.toString()) && lv.typeId() == QMetaType::QString)
            continue;
        const double level = toNumber(lv);
        if (level <= c.after && level > bestLevel) {
            bestLevel = level;
            bestName = t.value(QStringLiteral("名称")).toString().trimmed();
            bestDiscount = t.value(QStringLiteral("折扣"));
        }
    }
    // Example: with types at 0, 500 and 2000, a member of the 0 type who reaches 800 moves to the
    // 500 type.
    if (bestName.isEmpty() || bestLevel <= currentLevel || bestName == currentType)
        return c;
    const double d = toNumber(bestDiscount);
    const double discount = (d > 0 && d <= 1) ? roundHalfAway(d, 2) : 1.0;
    db.run(QStringLiteral("UPDATE 会员 SET 会员类型=?, 折扣=? WHERE rowid=?"), {bestName, discount, rid});
    c.upgradedTo = bestName;
    return c;
}

const PointsStep& postingStep()
{
    struct Step : PointsStep {
        PointsStep::Change post(Database& db, const QString& card, double amount, int sign) const override
        {
            const MemberPoints::Change c = apply(db, card, sign * earned(db, amount));
            // Reports the change actually stored, which is smaller than asked when clamped at 0.
            return {c.memberFound, int(c.after - c.before), c.upgradedTo};
        }
        void takeBack(Database& db, const QString& card, double amount, int sign) const override
        {
            // The points are recomputed with the rule as stored now, and zero points skip apply()
            // entirely.
            if (const int points = earned(db, amount))
                apply(db, card, -sign * points);
        }
    };
    // One instance, built on first use, is handed to every posting.
    static const Step step;
    return step;
}

} // namespace merxa::MemberPoints
