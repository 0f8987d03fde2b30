// Exact money and quantities: reading texts and stored values, "0.00",
// rounding halves away (and to even where asked), and products and
// quotients rounded once.
#include "core/Decimal.h"
#include "store/Format.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace merxa;

// QTest runs each test slot once per row of the table its _data slot fills, reading the row with
// QFETCH and QTEST.
class TestDecimal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texts_data();
    void texts();
    void storedValues();
    void doublesReadAsWritten();
    void rounding_data();
    void rounding();
    void productsAndQuotients_data();
    void productsAndQuotients();
    void mixingWithDoublesDoesNotCompile();
    void quantityTexts_data();
    void quantityTexts();
};

// exact is toText, which drops trailing zeros and keeps up to four places; money is toString, with
// two places always shown; invalid rows leave both empty since texts() returns before reading
// them.
void TestDecimal::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("exact"); // toText()
    QTest::addColumn<QString>("money"); // toString()
    QTest::newRow("whole") << "12" << true << "12" << "12.00";
    QTest::newRow("blanks, trailing zeros") << " 3.10 " << true << "3.1" << "3.10";
    QTest::newRow("leading dot") << ".5" << true << "0.5" << "0.50";
    QTest::newRow("plus") << "+7" << true << "7" << "7.00";
    // 2.675 to cents is a tie, so half away gives 2.68, and -2.675 gives -2.68.
    QTest::newRow("half away up") << "2.675" << true << "2.675" << "2.68";
    QTest::newRow("half away down") << "-2.675" << true << "-2.675" << "-2.68";
    // -0.004 rounds to zero cents and shows 0.00, not -0.00.
    QTest::newRow("no minus zero") << "-0.004" << true << "-0.004" << "0.00";
    // Text is read to four places: 1.23455 ties and goes away to 1.2346, while -1.23454 is under
    // half and stays -1.2345.
    QTest::newRow("fifth place rounds away") << "1.23455" << true << "1.2346" << "1.23";
    QTest::newRow("fifth place below half") << "-1.23454" << true << "-1.2345" << "-1.23";
    QTest::newRow("ten-thousandth") << "0.0001" << true << "0.0001" << "0.00";
    QTest::newRow("large") << "123456789012.3456" << true << "123456789012.3456" << "123456789012.35";
    // 922337203685477.5807 in ten-thousandths is 9223372036854775807, the largest qint64: its
    // negative reads, while 99999999999999999 and 922337203685477.9 lie beyond it and are refused.
    QTest::newRow("too large") << "99999999999999999" << false << "" << "";
    QTest::newRow("just too large") << "922337203685477.9" << false << "" << "";
    QTest::newRow("largest") << "-922337203685477.5807" << true << "-922337203685477.5807"
                             << "-922337203685477.58";
    // Exponents, a second dot, a lone sign or dot, empty text and letters all give no value.
    QTest::newRow("exponent") << "1e3" << false << "" << "";
    QTest::newRow("two dots") << "1.2.3" << false << "" << "";
    QTest::newRow("sign only") << "-" << false << "" << "";
    QTest::newRow("dot only") << "." << false << "" << "";
    QTest::newRow("empty") << "" << false << "" << "";
    QTest::newRow("letters") << "12ab" << false << "" << "";
}

void TestDecimal::texts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<Decimal> d = Decimal::parse(text);
    QCOMPARE(d.has_value(), valid);
    if (!valid)
        return;
    QTEST(d->toText(), "exact");
    QTEST(d->toString(), "money");
    QCOMPARE(Decimal::parse(d->toText()), d); // the bound text reads back exactly
}

void TestDecimal::storedValues()
{
    // fromVariant gives Decimal() for an invalid variant, a typed null, unreadable text and a
    // bool; the cents check of 0.00495 below shows Decimal() is zero. Text is read like parse,
    // with its leading blank allowed.
    QCOMPARE(Decimal::fromVariant(QVariant()), Decimal());
    QCOMPARE(Decimal::fromVariant(QVariant(QMetaType::fromType<double>())), Decimal()); // NULL
    QCOMPARE(Decimal::fromVariant(QVariant(qlonglong(3))), Decimal(3));
    QCOMPARE(Decimal::fromVariant(QVariant(2.68)), Decimal::fromUnits(26800));
    QCOMPARE(Decimal::fromVariant(QVariant(QStringLiteral(" 2.675"))), Decimal::fromUnits(26750));
    QCOMPARE(Decimal::fromVariant(QVariant(QStringLiteral("abc"))), Decimal());
    QCOMPARE(Decimal::fromVariant(QVariant(true)), Decimal()); // not a number, as toNumber reads it
    // A value goes out as text, 2.68, not as a double.
    QCOMPARE(Decimal::fromUnits(26800).toVariant(), QVariant(QStringLiteral("2.68")));
}

void TestDecimal::doublesReadAsWritten()
{
    // A double reads as the decimal it was written as, at four places: 2.675, held in binary just
    // below, still gives 26750 units; 0.1 + 0.2 gives 0.3000, 1/3 gives 0.3333, -0.00005 rounds
    // away to -1 unit, and NaN or infinity give zero.
    QCOMPARE(Decimal(2.675), Decimal::fromUnits(26750));
    QCOMPARE(Decimal(0.1 + 0.2), Decimal::fromUnits(3000));
    QCOMPARE(Decimal(1.0 / 3), Decimal::fromUnits(3333));
    QCOMPARE(Decimal(-0.00005), Decimal::fromUnits(-1));
    QCOMPARE(Decimal(std::numeric_limits<double>::quiet_NaN()), Decimal());
    QCOMPARE(Decimal(std::numeric_limits<double>::infinity()), Decimal());
    // Straight to cents: no stop at ten-thousandths on the way.
    QCOMPARE(Decimal::fromDouble(0.00495, 2), Decimal());
    // 0.9 × 12.35 is 11.115, taken straight to cents as 11.12; with HalfEven and no places, 2.5
    // becomes 2.
    QCOMPARE(Decimal::fromDouble(0.9 * 12.35, 2), Decimal::fromUnits(111200));
    QCOMPARE(Decimal::fromDouble(2.5, 0, Rounding::HalfEven), Decimal(2));
    QCOMPARE(Decimal::fromUnits(26750).toDouble(), 2.675);
}

// Results print unpadded, so 0.0049 to cents is 0; half even takes 0.125 to 0.12 and 2.5 to 2, but
// takes 3.5 to 4 and 2.51, past the half, to 3.
void TestDecimal::rounding_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<bool>("even");
    QTest::addColumn<QString>("rounded");
    QTest::newRow("away 2.5") << "2.5" << 0 << false << "3";
    QTest::newRow("away -2.5") << "-2.5" << 0 << false << "-3";
    QTest::newRow("even 2.5") << "2.5" << 0 << true << "2";
    QTest::newRow("even 3.5") << "3.5" << 0 << true << "4";
    QTest::newRow("even -2.5") << "-2.5" << 0 << true << "-2";
    QTest::newRow("even 2.51") << "2.51" << 0 << true << "3";
    QTest::newRow("even 0.125") << "0.125" << 2 << true << "0.12";
    QTest::newRow("away 0.125") << "0.125" << 2 << false << "0.13";
    QTest::newRow("away 0.0049") << "0.0049" << 2 << false << "0";
    QTest::newRow("away -0.005") << "-0.005" << 2 << false << "-0.01";
    QTest::newRow("three places") << "1.0005" << 3 << false << "1.001";
    QTest::newRow("four places") << "1.2345" << 4 << false << "1.2345";
}

void TestDecimal::rounding()
{
    QFETCH(QString, value);
    QFETCH(int, places);
    QFETCH(bool, even);
    const Decimal d = *Decimal::parse(value);
    QTEST(d.rounded(places, even ? Rounding::HalfEven : Rounding::HalfAway).toText(), "rounded");
}

// × multiplies two or three operands, ÷ divides two, and ×÷ divides the product of the first two
// by the third, each rounded to cents half away. For example, 3 × 1.5 × 0.85 = 3.825 gives 3.83,
// 0.33³ = 0.035937 gives 0.04, and 10 × 100 ÷ 30 = 33.333… gives 33.33; dividing by zero gives 0.
void TestDecimal::productsAndQuotients_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QStringList>("operands");
    QTest::addColumn<QString>("result");
    QTest::newRow("discounted price") << "×" << QStringList{"12.35", "0.9"} << "11.12";
    QTest::newRow("2.675 is no 2.6749999") << "×" << QStringList{"2.675", "1"} << "2.68";
    QTest::newRow("negative half") << "×" << QStringList{"-1.005", "1"} << "-1.01";
    QTest::newRow("whole-order line") << "×" << QStringList{"3", "1.5", "0.85"} << "3.83";
    QTest::newRow("triple below half") << "×" << QStringList{"0.33", "0.33", "0.33"} << "0.04";
    QTest::newRow("average cost") << "÷" << QStringList{"10", "3"} << "3.33";
    QTest::newRow("average cost up") << "÷" << QStringList{"20", "3"} << "6.67";
    QTest::newRow("negative quotient") << "÷" << QStringList{"-20", "3"} << "-6.67";
    QTest::newRow("by zero") << "÷" << QStringList{"5", "0"} << "0";
    QTest::newRow("share of a total") << "×÷" << QStringList{"10", "100", "30"} << "33.33";
    QTest::newRow("share by zero") << "×÷" << QStringList{"10", "100", "0"} << "0";
}

void TestDecimal::productsAndQuotients()
{
    QFETCH(QString, op);
    QFETCH(QStringList, operands);
    QVector<Decimal> d;
    for (const QString& o : operands)
        d << *Decimal::parse(o);
    Decimal r;
    // Any other op is taken as ×÷ with three operands; for × the operand count picks the product
    // overload.
    if (op == QStringLiteral("×"))
        r = d.size() == 2 ? Decimal::product(d[0], d[1]) : Decimal::product(d[0], d[1], d[2]);
    else if (op == QStringLiteral("÷"))
        r = Decimal::quotient(d[0], d[1]);
    else
        r = Decimal::scaled(d[0], d[1], d[2]);
    QTEST(r.toText(), "result");
}

// Each concept holds when the operator expression compiles, so the static_asserts stop the build
// if Decimal × Decimal or mixing with a double ever compiles.
template <typename A, typename B>
concept Multipliable = requires(A a, B b) { a * b; };
template <typename A, typename B>
concept Addable = requires(A a, B b) { a + b; };

void TestDecimal::mixingWithDoublesDoesNotCompile()
{
    static_assert(!Multipliable<Decimal, Decimal>); // product() names its rounding
    static_assert(!Multipliable<Decimal, double>);
    static_assert(!Addable<Decimal, double>);
    static_assert(Multipliable<Decimal, int> && Addable<Decimal, int> && Addable<Decimal, Decimal>);
    // An int factor is exact: 12345 units × 3 = 37035 units, that is 1.2345 × 3 = 3.7035.
    QCOMPARE(Decimal::fromUnits(12345) * 3, Decimal::fromUnits(37035));
}

// A quantity shows two places unless it has a third (a weight in kg); the
// Decimal and the double of a stored value read the same.
void TestDecimal::quantityTexts_data()
{
    // 1.0045 ties at the third place and goes away to 1.005; 1.0096 rounds to 1.010, whose zero
    // third place drops to show 1.01; 1.0004 rounds to 1.000 and shows 1.00.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << "3" << "3.00";
    QTest::newRow("two places") << "1.5" << "1.50";
    QTest::newRow("kg") << "0.458" << "0.458";
    QTest::newRow("third place 0") << "2.120" << "2.12";
    QTest::newRow("fourth place rounds to third") << "1.0045" << "1.005";
    QTest::newRow("fourth place rounds away the third") << "1.0096" << "1.01";
    QTest::newRow("below a thousandth") << "1.0004" << "1.00";
    QTest::newRow("negative kg") << "-0.125" << "-0.125";
    QTest::newRow("no minus zero") << "-0.0004" << "0.00";
}

void TestDecimal::quantityTexts()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(Decimal::parse(value)->quantityText(), shown);
    QCOMPARE(fmtQuantity(QVariant(value)), shown);
}

QTEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
