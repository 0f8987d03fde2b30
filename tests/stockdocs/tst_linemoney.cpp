// 100,000 random lines (seeded) through the line arithmetic: every rounding,
// the totals and a whole-order total against the same figures worked out
// in whole cents with integers only, and against the "0.00" texts the
// double arithmetic showed before.
#include "stockdocs/LineModel.h"
#include "store/Format.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace merxa;

class TestLineMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void randomLines();
};

namespace {

using Wide = __int128;

// n ÷ d to a whole number, halves away from zero.
Wide halfAway(Wide n, Wide d)
{
    if (d < 0)
        n = -n, d = -d;
    return n < 0 ? -((-n * 2 + d) / (2 * d)) : (n * 2 + d) / (2 * d);
}

// n ÷ d to a whole number, halves to even.
Wide halfEven(Wide n, Wide d)
{
    if (n < 0)
        return -halfEven(-n, d);
    const Wide q = n / d, twice = 2 * (n % d);
    return twice > d || (twice == d && q % 2 == 1) ? q + 1 : q;
}

Decimal cents(Wide c)
{
    return Decimal::fromUnits(qint64(c) * 100);
}

QString text(Wide c)
{
    const qint64 a = qint64(c < 0 ? -c : c);
    return QStringLiteral("%1%2.%3").arg(c < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10,
                                                                                                   QChar(u'0'));
}

} // namespace

void TestLineMoney::randomLines()
{
    QRandomGenerator rng(20261213);
    const int count = 100000;
    DocumentLineModel one(LineShape::Priced);
    QVector<DocumentLine> lines;
    lines.reserve(count);
    Wide quantities = 0, amounts = 0, listAmounts = 0; // cents, cents, ten-thousandths
    for (int i = 0; i < count; ++i) {
        const Wide price = rng.bounded(1000000);   // 0.00 .. 9999.99
        const Wide discount = 1 + rng.bounded(100); // 0.01 .. 1.00
        const Wide quantity = (rng.bounded(10) == 0 ? -1 : 1) * Wide(1 + rng.bounded(99999));
        GoodsInfo g;
        g.code = QString::number(i);
        g.retailPrice = cents(price);
        one.clear();
        one.enter(one.lineFor(g, cents(discount)));
        one.setQuantity(0, cents(quantity));
        const DocumentLine& l = one.line(0);

        const Wide unit = halfAway(price * discount, 100), amount = halfAway(quantity * unit, 100);
        const QByteArray where = "line " + QByteArray::number(i);
        QVERIFY2(l.unitPrice == cents(unit) && l.amount == cents(amount), where);
        QVERIFY2(l.amount.toString() == text(amount) && l.unitPrice.toString() == text(unit), where);
        // What the double arithmetic showed for the same line.
        QVERIFY2(fmtMoney(double(price) / 100 * (double(discount) / 100)) == text(unit), where);
        QVERIFY2(fmtMoney(double(quantity) / 100 * (double(unit) / 100)) == text(amount), where);
        // An average cost (amount ÷ quantity) and a count rounded to even.
        QVERIFY2(Decimal::quotient(l.amount, l.quantity) == cents(halfAway(amount * 100, quantity)), where);
        QVERIFY2(l.quantity.rounded(0, Rounding::HalfEven) == cents(100 * halfEven(quantity, 100)), where);

        lines << l;
        quantities += quantity;
        amounts += amount;
        listAmounts += price * quantity;
    }

    DocumentLineModel all(LineShape::Priced);
    all.setLines(lines);
    QVERIFY(all.totalQuantity() == cents(quantities));
    QVERIFY(all.totalAmount() == cents(amounts));
    QVERIFY(all.totalListAmount() == cents(halfAway(listAmounts, 100)));
    QCOMPARE(all.totalAmount().toString(), text(amounts));

    // A whole-order total: every line times total ÷ before, rounded once.
    QVERIFY(amounts != 0);
    const Wide total = halfAway(amounts * 7, 10) + 3;
    QVERIFY(all.applyAmount(cents(total)));
    for (int i = 0; i < count; ++i) {
        const DocumentLine& before = lines[i];
        const DocumentLine& after = all.line(i);
        const auto scaled = [&](Decimal d) { return cents(halfAway(Wide(d.units() / 100) * total, amounts)); };
        QVERIFY2(after.amount == scaled(before.amount) && after.unitPrice == scaled(before.unitPrice)
                     && after.discount == scaled(before.discount),
                 "line " + QByteArray::number(i));
    }
}

QTEST_GUILESS_MAIN(TestLineMoney)
#include "tst_linemoney.moc"
