#pragma once
// Money and quantities: a whole number of ten-thousandths in 64 bits, the
// precision of the NUMERIC(18,4) columns (up to ±922,337,203,685 in value).
// Sums and differences are exact. A product or quotient is rounded once, to
// the places the caller names; rounding to "0.00" halves away from zero
// unless a rule asks for halves to even. A double converts at ten-thousandths
// as the decimal it stands for (2.675 stays 2.675, never 2.6749999).
//
//   Decimal unit = Decimal::product(listPrice, discount);     // 0.00, once
//   Decimal amount = Decimal::product(quantity, unit);
//   Decimal cost = Decimal::quotient(value, quantity);        // value ÷ quantity
//   total += amount;                                          // exact
//   amount.toString()                                         // "11.12"
//
// Mixing a Decimal with a double in arithmetic does not compile: say which
// one is meant (Decimal(x) or d.toDouble()).
#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <concepts>
#include <optional>

#ifdef MERXA_DOUBLE_FIGURES
#define MERXA_IMPLICIT_DOUBLE
#else
#define MERXA_IMPLICIT_DOUBLE [[deprecated("a Decimal read as a double: say toDouble()")]]
#endif

namespace merxa {

enum class Rounding {
    HalfAway, // 2.675 -> 2.68, -2.675 -> -2.68
    HalfEven, // 2.5 -> 2, 3.5 -> 4 (only where a rule asks for it)
};

class Decimal {
public:
    static constexpr int Places = 4;
    static constexpr qint64 Scale = 10000;
    // Quantities keep three places (a weight in kg: 0.458), money two.
    static constexpr int QuantityPlaces = 3;

    constexpr Decimal() = default;
    template <std::integral I>
    constexpr Decimal(I whole)
        : m_units(qint64(whole) * Scale)
    {
    }
    // The double rounded to ten-thousandths (halves away), read as its 15
    // significant digits; 0 for infinity and NaN.
    Decimal(double value);
    // The double rounded straight to `places` (0..4), with no stop at
    // ten-thousandths on the way.
    static Decimal fromDouble(double value, int places, Rounding rounding = Rounding::HalfAway);
    static constexpr Decimal fromUnits(qint64 units)
    {
        Decimal d;
        d.m_units = units;
        return d;
    }
    constexpr qint64 units() const { return m_units; }

    // A plain decimal text ("12", "-3.5", ".5", " 2.675 "; more than four
    // places round half away); nothing when it is not one or too large.
    static std::optional<Decimal> parse(QStringView text);
    // A stored value (number, numeric text, null): 0 when not numeric.
    static Decimal fromVariant(const QVariant& value);

    // The nearest double.
    double toDouble() const { return double(m_units) / double(Scale); }
    // The same, unsaid: for the tests, which state their figures as doubles
    // (they define MERXA_DOUBLE_FIGURES). Elsewhere it is deprecated and the
    // program's libraries build with that warning as an error, so a Decimal
    // never turns into a double unnoticed: say toDouble().
    MERXA_IMPLICIT_DOUBLE operator double() const { return toDouble(); }

    Decimal rounded(int places = 2, Rounding rounding = Rounding::HalfAway) const;
    // "0.00" (rounded half away to `places`); never "-0.00".
    QString toString(int places = 2) const;
    // A quantity as shown: "0.00", or "0.000" when its third place is not 0.
    QString quantityText() const;
    // The exact value, no trailing zeros: "2.5", "-3", "0.0001".
    QString toText() const;
    // The value a statement binds: its exact text, which a NUMERIC column
    // stores as the number it reads (an INTEGER when whole, else a REAL).
    QVariant toVariant() const { return toText(); }

    bool isZero() const { return m_units == 0; }

    // a × b, a × b × c, a ÷ b and a × n ÷ d, each rounded once to `places`
    // (0..4). A quotient by zero is 0.
    static Decimal product(Decimal a, Decimal b, int places = 2, Rounding rounding = Rounding::HalfAway);
    static Decimal product(Decimal a, Decimal b, Decimal c, int places = 2, Rounding rounding = Rounding::HalfAway);
    static Decimal quotient(Decimal a, Decimal b, int places = 2, Rounding rounding = Rounding::HalfAway);
    static Decimal scaled(Decimal a, Decimal n, Decimal d, int places = 2, Rounding rounding = Rounding::HalfAway);

    friend constexpr Decimal operator+(Decimal a, Decimal b) { return fromUnits(a.m_units + b.m_units); }
    friend constexpr Decimal operator-(Decimal a, Decimal b) { return fromUnits(a.m_units - b.m_units); }
    friend constexpr Decimal operator-(Decimal a) { return fromUnits(-a.m_units); }
    constexpr Decimal& operator+=(Decimal b)
    {
        m_units += b.m_units;
        return *this;
    }
    constexpr Decimal& operator-=(Decimal b)
    {
        m_units -= b.m_units;
        return *this;
    }
    friend constexpr bool operator==(Decimal a, Decimal b) = default;
    friend constexpr std::strong_ordering operator<=>(Decimal a, Decimal b) = default;

    // Whole numbers mix exactly.
    template <std::integral I>
    friend constexpr Decimal operator+(Decimal a, I b) { return a + Decimal(b); }
    template <std::integral I>
    friend constexpr Decimal operator+(I a, Decimal b) { return Decimal(a) + b; }
    template <std::integral I>
    friend constexpr Decimal operator-(Decimal a, I b) { return a - Decimal(b); }
    template <std::integral I>
    friend constexpr Decimal operator-(I a, Decimal b) { return Decimal(a) - b; }
    template <std::integral I>
    friend constexpr Decimal operator*(Decimal a, I n) { return fromUnits(a.m_units * qint64(n)); }
    template <std::integral I>
    friend constexpr Decimal operator*(I n, Decimal a) { return fromUnits(a.m_units * qint64(n)); }
    template <std::integral I>
    friend constexpr bool operator==(Decimal a, I b) { return a == Decimal(b); }
    template <std::integral I>
    friend constexpr std::strong_ordering operator<=>(Decimal a, I b) { return a <=> Decimal(b); }

    // A product or quotient of two decimals names its rounding: product(), quotient().
    friend Decimal operator*(Decimal, Decimal) = delete;
    friend Decimal operator/(Decimal, Decimal) = delete;

private:
    qint64 m_units = 0;
};

} // namespace merxa
