/*
 * Builds one fixed sale of three items and, written out by hand, the exact lines a receipt of it
 * should print on 58 mm paper, so a test can compare the two line by line. A name longer than 16
 * characters wraps, so the noodle name breaks after its sixteenth character and "份" goes on the
 * next line. Item lines print quantity and amount with two decimals, while the totals below print
 * their values as given.
 */
#pragma once
// A sale of three lines as the till hands it to the receipt, and the lines it
// prints on 58 mm paper (32 columns, tab stops at 16 and 24), written out by
// hand.
#include "output/Receipt.h"

namespace merxa::test {

inline Receipt sampleReceipt()
{
    Receipt r;
    r.number = QStringLiteral("LSD00000012");
    r.items = {{QStringLiteral("6901234567890"), QStringLiteral("可口可乐"), 2, 7},
               {QStringLiteral("6920000000001"), QStringLiteral("康师傅红烧牛肉面五连包超值装特大份"), 1, 12.5},
               {QStringLiteral("A01"), QStringLiteral("散装大米"), 2.5, 10}};
    // The totals follow from the items: quantity 2 + 1 + 2.5 = 5.5, total 7 + 12.5 + 10 = 29.5,
    // due 29.5 - 0.5 = 29 and change 50 - 29 = 21.
    r.totalQuantity = 5.5;
    r.total = 29.5;
    r.discount = 0.5;
    r.due = 29;
    r.paid = 50;
    r.change = 21;
    r.cashier = QStringLiteral("张三");
    r.time = QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7));
    r.shopName = QStringLiteral("小店");
    r.shopPhone = QStringLiteral("0571-88886666");
    return r;
}

inline QStringList sampleReceiptOn58mm()
{
    return {
        QStringLiteral("     欢迎光临小店"),
        QString(),
        QStringLiteral("单号：LSD00000012"),
        QString(),
        QStringLiteral("  商品名称      数量    金额"),
        QString(32, u'-'),
        QStringLiteral("可口可乐"),
        QStringLiteral("6901234567890   2.00    7.00"),
        QStringLiteral("康师傅红烧牛肉面五连包超值装特大"),
        QStringLiteral("份"),
        QStringLiteral("6920000000001   1.00    12.50"),
        QStringLiteral("散装大米"),
        QStringLiteral("A01             2.50    10.00"),
        QString(32, u'-'),
        QStringLiteral("数量：5.50"),
        QStringLiteral("合计金额：29.5"),
        QStringLiteral("优惠金额：0.5"),
        QStringLiteral("应收金额：29"),
        QStringLiteral("付款金额：50"),
        QStringLiteral("找回金额: 21"),
        QStringLiteral("收银员：张三"),
        QStringLiteral("时间：2026-12-13 09:05:07"),
        QStringLiteral("服务电话：0571-88886666"),
        QString(),
        QStringLiteral("    谢谢惠顾，欢迎再次光临！"),
    };
}

} // namespace merxa::test
