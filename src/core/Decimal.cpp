/*
 * Carries out Decimal's conversions and its rounded arithmetic on whole ten-thousandths. Each
 * product or quotient is formed exactly in a 128-bit integer and divided once by roundedQuotient.
 * atPlaces then turns the whole count at the asked places back into ten-thousandths. Parsing and
 * text output work digit by digit, with no double in between. Places are clamped to 0..4 first,
 * which keeps every kPow10 index inside the table.
 */
#include "core/Decimal.h"

#include "store/Format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace merxa {

namespace {

using Wide = __int128;

// Reaches 10^12, enough to divide a three-factor product (twelve places) down to none.
constexpr qint64 kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                             1000000000, 10000000000, 100000000000, 1000000000000};

int clampPlaces(int places)
{
    return std::clamp(places, 0, Decimal::Places);
}

// n ÷ d to a whole number, by the rounding asked for; d ≠ 0.
Wide roundedQuotient(Wide n, Wide d, Rounding rounding)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Division truncates toward zero, so the remainder takes n's sign and rounding steps away from
    // zero. Example: 25 ÷ 10 gives q 2 with twice equal to d; HalfAway makes 3, while HalfEven
    // keeps 2 because it is even. With HalfAway, -25 ÷ 10 gives -3.
    Wide q = n / d;
    const Wide r = n % d; // the sign of n
    const Wide twice = 2 * (r < 0 ? -r : r);
    const Wide away = n < 0 ? -1 : 1;
    if (twice > d || (twice == d && (rounding == Rounding::HalfAway || q % 2 != 0)))
        q += away;
    return q;
}

// A whole number of 10^-places as ten-thousandths.
Decimal atPlaces(Wide count, int places)
{
    // Example: 268 at 2 places is 268 × 100 = 26800 units, that is 2.68.
    return Decimal::fromUnits(qint64(count * kPow10[Decimal::Places - places]));
}

} // namespace

Decimal::Decimal(double value)
    : m_units(fromDouble(value, Places).m_units)
{
}

Decimal Decimal::fromDouble(double value, int places, Rounding rounding)
{
    places = clampPlaces(places);
    const double r = rounding == Rounding::HalfAway ? roundHalfAway(value, places) : roundHalfEven(value, places);
    // r is the double nearest a whole number of 10^-places: scaled, it lies
    // next to a whole number of ten-thousandths.
    const double limit = double(std::numeric_limits<qint64>::max() / 2);
    // Clamping to half the qint64 range keeps the conversion of a huge value into qint64 within
    // range.
    return fromUnits(qint64(std::round(std::clamp(r * double(Scale), -limit, limit))));
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        negative = t[i++] == u'-';
    Wide whole = 0, fraction = 0;
    int fractionDigits = 0;
    bool digits = false, dot = false, roundUp = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !dot) {
            dot = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits = true;
        const int digit = c.unicode() - u'0';
        if (!dot) {
            whole = whole * 10 + digit;
            // The whole part is checked at each digit, so it never grows past what ten-thousandths
            // can hold in 64 bits.
            if (whole > std::numeric_limits<qint64>::max() / Scale)
                return std::nullopt;
        } else if (fractionDigits < Places) {
            fraction = fraction * 10 + digit;
            ++fractionDigits;
        } else if (fractionDigits++ == Places) {
            roundUp = digit >= 5; // halves away from zero
        }
    }
    if (!digits)
        return std::nullopt;
    // Fewer than four fraction digits are scaled up: ".5" gives 5 × 1000 = 5000 units.
    const Wide units = whole * Scale + fraction * kPow10[Places - std::min(fractionDigits, Places)] + (roundUp ? 1 : 0);
    if (units > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return fromUnits(qint64(negative ? -units : units));
}

Decimal Decimal::fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return Decimal(value.toLongLong());
    // Unsigned 64-bit values go through a double. Other types are read as text, and text that is
    // not a decimal gives 0.
    case QMetaType::ULongLong:
        return Decimal(value.toDouble());
    default:
        return parse(value.toString()).value_or(Decimal());
    }
}

Decimal Decimal::rounded(int places, Rounding rounding) const
{
    places = clampPlaces(places);
    // Example: 2.675 (26750 units) to 2 places divides by 100 and leaves exactly a half, so
    // HalfAway gives 268, that is 2.68.
    return atPlaces(roundedQuotient(m_units, kPow10[Places - places], rounding), places);
}

namespace {

// The digits of a number of whole ten-thousandths at the given places,
// written from the right into a small buffer (every stored or shown
// figure passes here). trim drops the fraction's trailing zeros.
QString digits(qint64 units, int places, bool trim)
{
    // Written this way so that negating the most negative value cannot overflow.
    const quint64 magnitude = units < 0 ? quint64(-(units + 1)) + 1 : quint64(units);
    char16_t buf[40];
    int n = 40;
    // Example: -25000 units at 2 places gives fraction 50 and whole 2, written right to left as
    // "-2.50". toString rounds first, so a value that rounds to zero arrives as 0 units and gets
    // no minus sign.
    quint64 fraction = (magnitude % Decimal::Scale) / kPow10[Decimal::Places - places];
    int shown = places;
    if (trim)
        while (shown > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --shown;
        }
    for (int i = 0; i < shown; ++i) {
        buf[--n] = char16_t(u'0' + fraction % 10);
        fraction /= 10;
    }
    if (shown > 0)
        buf[--n] = u'.';
    quint64 whole = magnitude / Decimal::Scale;
    do {
        buf[--n] = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole);
    if (units < 0)
        buf[--n] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + n), 40 - n);
}

} // namespace

QString Decimal::toString(int places) const
{
    places = clampPlaces(places);
    return digits(rounded(places).m_units, places, false);
}

QString Decimal::toText() const
{
    return digits(m_units, Places, true);
}

Decimal Decimal::product(Decimal a, Decimal b, int places, Rounding rounding)
{
    places = clampPlaces(places);
    // Two factors carry eight places, so dividing by 10^(8 - places) leaves the asked places.
    // Example: 2.5 × 1.07 at 2 places is 267500000 ÷ 10^6 = 267.5, which rounds to 268, that is
    // 2.68.
    return atPlaces(roundedQuotient(Wide(a.m_units) * b.m_units, kPow10[2 * Places - places], rounding), places);
}

Decimal Decimal::product(Decimal a, Decimal b, Decimal c, int places, Rounding rounding)
{
    places = clampPlaces(places);
    Wide n;
    // When the three-factor product overflows even 128 bits, the result is computed from doubles
    // instead.
    if (__builtin_mul_overflow(Wide(a.m_units) * b.m_units, Wide(c.m_units), &n))
        return fromDouble(a.toDouble() * b.toDouble() * c.toDouble(), places, rounding);
    return atPlaces(roundedQuotient(n, kPow10[3 * Places - places], rounding), places);
}

Decimal Decimal::quotient(Decimal a, Decimal b, int places, Rounding rounding)
{
    places = clampPlaces(places);
    if (b.m_units == 0)
        return {};
    // Example: 10 ÷ 3 at 2 places is 100000 × 100 ÷ 30000 = 333.3, giving 333, that is 3.33.
    return atPlaces(roundedQuotient(Wide(a.m_units) * kPow10[places], b.m_units, rounding), places);
}

Decimal Decimal::scaled(Decimal a, Decimal n, Decimal d, int places, Rounding rounding)
{
    places = clampPlaces(places);
    if (d.m_units == 0)
        return {};
    return atPlaces(
        roundedQuotient(Wide(a.m_units) * n.m_units, Wide(d.m_units) * kPow10[Places - places], rounding), places);
}

} // namespace merxa
