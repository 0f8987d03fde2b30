#pragma once
// Display and storage formats: money "0.00", quantities "0.00" or "0.000",
// dates "yyyy-MM-dd", times "HH:MM:SS".
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

namespace merxa {

// Rounds on the decimal value a person reads (15 significant digits), halves
// away from zero: 2.675 -> 2.68, 0.9 * 12.35 -> 11.12.
double roundHalfAway(double value, int decimals = 2);
// The same, halves to even: 2.5 -> 2, 3.5 -> 4 (only where a rule asks for it).
double roundHalfEven(double value, int decimals = 0);

// "0.00" of a number; never "-0.00".
QString fmtMoney(double value);
// "0.00" of a text: its numeric value, or "0.00" when it is not a number.
QString fmtMoney(const QString& text);
// "0.00" of a stored value (number, numeric text, null).
QString fmtMoney(const QVariant& value);

// A quantity: "0.00", or "0.000" when its third place is not 0 (a weight
// in kg, 0.458); rounded half away to three places, never "-0.00".
QString fmtQuantity(double value);
QString fmtQuantity(const QVariant& value);

// True when the trimmed text is a plain decimal number ("12", "-3.5", ".5").
bool isNumeric(const QString& text);
// The value of a numeric text, 0 when it is not numeric.
double toNumber(const QString& text);
double toNumber(const QVariant& value);
// The value of the leading digits of a text after leading blanks ("0012ab"
// -> 12, "ab12" -> 0), as the numbering rules read a code's tail.
qint64 leadingNumber(const QString& text);

QString fmtDate(const QDate& date);
QString fmtTime(const QTime& time);
QString today();
QString nowTime();

} // namespace merxa
