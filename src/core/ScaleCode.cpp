/*
 * Reads the label scale's format from a 系统设置 row, falling back field by field to the defaults, and
 * decodes a scanned 13-digit code under that format. read checks length, digits, the format, the
 * prefix and the check digit in turn, then takes digits 3-7 as the goods code and digits 8-12 as
 * the value, scaled up to Decimal's unit places.
 */
#include "core/ScaleCode.h"

#include "store/SettingsStore.h"

namespace merxa {

namespace {

bool allDigits(QStringView s)
{
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    // An empty text counts as no digits, so an empty prefix is refused.
    return !s.isEmpty();
}

} // namespace

QStringList ScaleCodeFormat::kindNames()
{
    return {kindName(Kind::Price), kindName(Kind::Weight)};
}

QString ScaleCodeFormat::kindName(Kind kind)
{
    return kind == Kind::Weight ? QStringLiteral("重量") : QStringLiteral("金额");
}

ScaleCodeFormat ScaleCodeFormat::fromSettings(const QVariantMap& row)
{
    ScaleCodeFormat f;
    const QString prefix = row.value(QStringLiteral("条码秤前缀")).toString().trimmed();
    const QString kind = row.value(QStringLiteral("条码秤格式")).toString().trimmed();
    bool ok = false;
    const int decimals = row.value(QStringLiteral("条码秤小数位")).toInt(&ok);
    // The prefix is kept only under the same rule problem() applies, so a loaded format passes it.
    if (prefix.size() >= 1 && prefix.size() <= 2 && allDigits(prefix))
        f.prefix = prefix;
    // Any other text, empty included, leaves the default amount format.
    if (kind == kindName(Kind::Weight))
        f.kind = Kind::Weight;
    if (ok && decimals >= 0 && decimals <= 3)
        f.decimals = decimals;
    return f;
}

ScaleCodeFormat ScaleCodeFormat::load(Database& db)
{
    return fromSettings(SettingsStore(db).load());
}

QString ScaleCodeFormat::problem() const
{
    if (prefix.size() < 1 || prefix.size() > 2 || !allDigits(prefix))
        return QStringLiteral("条码秤前缀须为一位或两位数字。");
    if (decimals < 0 || decimals > 3)
        return QStringLiteral("条码秤小数位须为 0 到 3。");
    return {};
}

int ean13CheckDigit(QStringView digits)
{
    if (digits.size() < 12 || !allDigits(digits.left(12)))
        return -1;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    // Weights alternate 1 and 3 from the first digit; a sum of 89 gives 1, and a multiple of ten
    // gives 0 through the outer % 10.
    return (10 - sum % 10) % 10;
}

ScaleCode ScaleCode::read(const QString& code, const ScaleCodeFormat& format)
{
    ScaleCode r;
    const QString c = code.trimmed();
    // A format with a problem reads nothing as a scale code; a one-digit prefix such as "2"
    // matches any second digit.
    if (c.size() != 13 || !allDigits(c) || !format.problem().isEmpty() || !c.startsWith(format.prefix))
        return r;
    if (ean13CheckDigit(c) != c[12].unicode() - u'0') {
        r.status = Status::BadCheckDigit;
        return r;
    }
    r.status = Status::Read;
    r.goodsCode = c.mid(2, 5);
    r.kind = format.kind;
    // The five digits are units at format.decimals places; one factor of ten per missing place
    // reaches Decimal::Places, so 01234 at 2 decimals becomes 12.34.
    qint64 units = c.mid(7, 5).toLongLong();
    for (int i = format.decimals; i < Decimal::Places; ++i)
        units *= 10;
    r.value = Decimal::fromUnits(units);
    return r;
}

} // namespace merxa
