/*
 * Rounds, formats and parses the numbers, dates and times that screens show and tables store. Both
 * rounding functions scale through scaledDecimal, which corrects a value lying next to a half to
 * its 15-digit decimal reading before rounding. The money and quantity formatters round half away
 * from zero and then print. The parsers accept only plain decimal text and give 0 for anything
 * else.
 */
#include "store/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace merxa {

namespace {
// value * 10^decimals, corrected to the 15 significant digits that the
// double stands for, so that 267.49999999999997 reads as 267.5.
double scaledDecimal(double value, int decimals)
{
    static constexpr double kPowers[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    // Powers 0 to 4 come from the table; other decimal counts fall back to pow.
    const double scaled = value * (decimals >= 0 && decimals <= 4 ? kPowers[decimals] : std::pow(10.0, decimals));
    // Only a value next to a half can round the other way once corrected;
    // every other value is already on the right side.
    const double fraction = scaled - std::floor(scaled);
    // The tolerance grows with the magnitude: 267.49999999999997 * 1 has a fraction within it of
    // 0.5, so it is reprinted with 15 digits and read back as 267.5.
    if (std::abs(fraction - 0.5) > 1e-8 * std::max(1.0, std::abs(scaled)))
        return scaled;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", scaled);
    return std::strtod(buf, nullptr);
}
} // namespace

double roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return 0.0;
    double r = std::round(scaledDecimal(value, decimals)) / std::pow(10.0, decimals);
    // Turns -0.0 into 0.0, so -0.004 rounded to two places never prints as "-0.00".
    return r == 0.0 ? 0.0 : r;
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return 0.0;
    double x = scaledDecimal(value, decimals);
    double fl = std::floor(x);
    double diff = x - fl;
    double r;
    // Only an exact half after correction reaches the even test: 2.5 has floor 2, which is even,
    // and stays 2; 3.5 has floor 3 and goes to 4.
    if (diff > 0.5)
        r = fl + 1;
    else if (diff < 0.5)
        r = fl;
    else
        r = std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1;
    r /= std::pow(10.0, decimals);
    return r == 0.0 ? 0.0 : r;
}

QString fmtMoney(double value)
{
    return QString::number(roundHalfAway(value, 2), 'f', 2);
}

QString fmtQuantity(double value)
{
    const double r = roundHalfAway(value, 3);
    // Checks the thousandths digit: 0.458 gives 458, so three places are printed; 1.25 gives 1250,
    // so two.
    if (std::llround(r * 1000) % 10 == 0)
        return fmtMoney(r);
    return QString::number(r, 'f', 3);
}

QString fmtQuantity(const QVariant& value)
{
    return fmtQuantity(toNumber(value));
}

bool isNumeric(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    // One sign is allowed, but a text needs a digit: "+." fails, while ".5" and "5." pass.
    if (t[0] == u'+' || t[0] == u'-')
        ++i;
    bool digits = false, dot = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !dot)
            dot = true;
        else
            return false;
    }
    return digits;
}

double toNumber(const QString& text)
{
    return isNumeric(text) ? text.trimmed().toDouble() : 0.0;
}

double toNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    // Every other type, such as text or bool, goes through the text parser, so non-numeric text
    // gives 0.
    default:
        return toNumber(value.toString());
    }
}

QString fmtMoney(const QString& text)
{
    return fmtMoney(toNumber(text));
}

QString fmtMoney(const QVariant& value)
{
    return fmtMoney(toNumber(value));
}

qint64 leadingNumber(const QString& text)
{
    qint64 n = 0;
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Stops before the value would overflow and keeps the digits read so far.
        if (n > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        n = n * 10 + (text[i].unicode() - u'0');
    }
    return n;
}

QString fmtDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }
QString fmtTime(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }
QString today() { return fmtDate(QDate::currentDate()); }
QString nowTime() { return fmtTime(QTime::currentTime()); }

} // namespace merxa
