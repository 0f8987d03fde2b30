#pragma once
// Goods from a spreadsheet (output/SheetReader): the columns matched to the
// goods fields by their headings, every row checked, then everything that
// passed stored in one transaction. Nothing is written before apply(), so
// whoever looks at the check and says no stores nothing.
//
// A row is refused, with its row number and why, for: no 商品编号, no
// 商品名称 on a new goods row, a figure that is no amount (零售价, 批发价,
// 库存上限, 库存下限), a date that is none, a unit or category the shop does
// not have (those lists are the shop's own; a typo must not make a new one),
// a remark too long, a code given twice in the file, and a code already
// stored when updating was not chosen. A brand the shop does not have yet
// is added to 商品品牌; a supplier is stored as written.
//
// Updating (chosen by the owner) changes the stored goods of the same
// 商品编号: a cell left empty keeps what is stored.
#include "output/SheetReader.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace merxa {

class Database;

namespace goodsimport {

// The goods fields a column can fill, in the order the preview offers them.
enum Field {
    Code, Name, Category, Spec, Unit, Brand, Supplier, Retail, Wholesale, Upper, Lower, Expiry, Remark, FieldCount
};
// The column of 商品信息 a field fills ("商品编号").
QString fieldColumn(int field);
// The headings matched to a field beside its column name ("条码", "售价" ...).
const QStringList& headings(int field);

// The field each column fills, by its heading (blanks and case ignored);
// -1 for a column that fills none. A field goes to its first column only.
QVector<int> matchColumns(const QStringList& header);
// A field filled by no column: the first one, else -1.
int missingField(const QVector<int>& columns, std::initializer_list<int> needed);

struct Refusal {
    int row;        // the row's number in the sheet
    QString reason; // "缺少商品编号"
};

// One goods row to store: the columns of 商品信息 it sets, in field order.
struct GoodsRow {
    int row = 0;
    QString code;
    QStringList columns;
    QVariantList values;
};

struct Plan {
    QList<GoodsRow> added;
    QList<GoodsRow> updated;
    QStringList newBrands;
    QList<Refusal> refused;
};

// Checks the rows after the heading row (the first row of the sheet)
// against the database. Reads only.
Plan check(const Database& db, const Sheet& sheet, const QVector<int>& columns, bool update);
// Stores the plan in one transaction with a row of the audit log; throws
// DbError (nothing stored) when the database refuses a row.
void apply(Database& db, const Plan& plan, const QString& user);
// "新增 n 行，更新 n 行，拒绝 n 行。" with the first refused rows and why.
QString summary(const Plan& plan, int refusalsShown = 20);

} // namespace goodsimport
} // namespace merxa
