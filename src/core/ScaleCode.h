#pragma once
// The EAN-13 codes a label scale prints on weighed goods, as 系统设置 says
// the shop's scale writes them (条码秤前缀, 条码秤格式, 条码秤小数位):
//
//   digits 1-2   the prefix: two digits ("21"), or one digit ("2") and a
//                digit the scale sets itself, which is not read
//   digits 3-7   the goods code (5 digits; 商品编号 "00123" or "123")
//   digits 8-12  the weight in kg or the amount in yuan, with the set
//                number of decimals (3: 01234 is 1.234 kg; 2: 01234 is
//                12.34 yuan)
//   digit 13     the EAN-13 check digit
//
// A code of another length or prefix is no scale code and is left to the
// goods lookup as it is.
#include "core/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace merxa {

class Database;

struct ScaleCodeFormat {
    enum class Kind { Price, Weight };
    QString prefix = QStringLiteral("2");
    Kind kind = Kind::Price;
    int decimals = 2; // 0..3

    // "金额" and "重量", as 条码秤格式 stores them.
    static QStringList kindNames();
    static QString kindName(Kind kind);
    // The format of a 系统设置 row; a missing or bad value takes its default.
    static ScaleCodeFormat fromSettings(const QVariantMap& row);
    static ScaleCodeFormat load(Database& db);
    // Why the format cannot be stored ("" when it can).
    QString problem() const;
};

struct ScaleCode {
    enum class Status {
        NotScale,      // not 13 digits with the prefix: an ordinary code
        BadCheckDigit, // the scale's layout with a wrong check digit
        Read,
    };
    Status status = Status::NotScale;
    QString goodsCode;  // the 5 digits as printed ("00123")
    ScaleCodeFormat::Kind kind = ScaleCodeFormat::Kind::Price;
    Decimal value;      // the weight in kg or the amount in yuan

    static ScaleCode read(const QString& code, const ScaleCodeFormat& format);
};

// The EAN-13 check digit of the first twelve digits of a text (-1 when
// they are not twelve digits).
int ean13CheckDigit(QStringView digits);

} // namespace merxa
