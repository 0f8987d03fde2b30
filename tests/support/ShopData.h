/*
 * Inserts the rows a document test starts from and reads back what a posting changed: goods in
 * 商品信息, a stock row per code in 库存, member types, members and their points, and the points rule in
 * 系统设置. Each helper runs one statement or query through the Database it is given, so the database
 * is the only state they share; a test sets rows with the writers and checks them after posting
 * with stock() and memberPoints().
 */
#pragma once
// Rows a document test starts from: goods, stock, members and their types.
#include "store/Database.h"

#include <QString>

namespace merxa::test {

inline void addGoods(Database& db, const QString& code, double retail, const QString& name = QStringLiteral("测试商品"))
{
    db.insert(QStringLiteral("商品信息"),
              {{QStringLiteral("商品编号"), code}, {QStringLiteral("商品名称"), name},
               {QStringLiteral("商品类别"), QStringLiteral("饮料")}, {QStringLiteral("商品规格"), QStringLiteral("500ml")},
               {QStringLiteral("商品单位"), QStringLiteral("瓶")}, {QStringLiteral("商品品牌"), QStringLiteral("清泉")},
               {QStringLiteral("零售价"), retail}, {QStringLiteral("库存上限"), 100.0},
               {QStringLiteral("库存下限"), 5.0}, {QStringLiteral("商品图片"), QString()},
               {QStringLiteral("备注"), QString()}});
}

inline void setStock(Database& db, const QString& code, double quantity, double value, double cost)
{
    // Deleting first keeps one stock row per goods code, so a second setStock for the same code
    // replaces its quantity, value and cost instead of adding another row.
    db.exec(QStringLiteral("DELETE FROM 库存 WHERE 商品编号=?"), {code});
    db.insert(QStringLiteral("库存"), {{QStringLiteral("商品编号"), code}, {QStringLiteral("商品名称"), QStringLiteral("测试商品")},
                                     {QStringLiteral("库存量"), quantity}, {QStringLiteral("金额"), value},
                                     {QStringLiteral("成本价"), cost}, {QStringLiteral("停用"), QStringLiteral("N")}});
}

struct StockRow {
    bool exists = false;
    double quantity = 0, value = 0, cost = 0;
};

inline StockRow stock(Database& db, const QString& code)
{
    const QVariantMap r = db.row(QStringLiteral("SELECT 库存量, 金额, 成本价 FROM 库存 WHERE 商品编号=?"), {code});
    StockRow s;
    // An empty map means no row for the code: the StockRow comes back with exists false and every
    // number 0, which a test can tell apart from a row holding zero stock.
    if (r.isEmpty())
        return s;
    s.exists = true;
    s.quantity = r.value(QStringLiteral("库存量")).toDouble();
    s.value = r.value(QStringLiteral("金额")).toDouble();
    s.cost = r.value(QStringLiteral("成本价")).toDouble();
    return s;
}

inline void addMemberType(Database& db, const QString& name, double discount, int level)
{
    // The type's 编号 is "HYLB" followed by its name, so type "A" gets "HYLBA"; two types of the
    // same name would get the same number.
    db.insert(QStringLiteral("会员类别"), {{QStringLiteral("编号"), QStringLiteral("HYLB") + name},
                                        {QStringLiteral("名称"), name},
                                        {QStringLiteral("折扣"), discount},
                                        {QStringLiteral("升级积分"), level}});
}

inline void addMember(Database& db, const QString& card, const QString& type, const QVariant& discount,
                      double points)
{
    db.insert(QStringLiteral("会员"), {{QStringLiteral("会员卡号"), card}, {QStringLiteral("会员名称"), QStringLiteral("张三")},
                                     {QStringLiteral("会员类型"), type}, {QStringLiteral("折扣"), discount},
                                     {QStringLiteral("积分"), points}});
}

inline double memberPoints(Database& db, const QString& card)
{
    return db.scalar(QStringLiteral("SELECT 积分 FROM 会员 WHERE 会员卡号=?"), {card}).toDouble();
}

inline void setPointsRule(Database& db, const QString& moneyPerPoint, const QString& autoUpgrade)
{
    // The UPDATE has no WHERE, so it sets every row of 系统设置; both values are written as the
    // strings the caller gives.
    db.exec(QStringLiteral("UPDATE 系统设置 SET \"N元积一分\"=?, 会员自动升级=?"), {moneyPerPoint, autoUpgrade});
}

} // namespace merxa::test
