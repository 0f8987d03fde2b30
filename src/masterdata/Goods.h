#pragma once
// The goods catalogue (table 商品信息): the goods list's columns and rows,
// the query and the category filter that fill it, and the rules of saving
// and deleting one goods row.
#include "core/ListQuery.h"
#include "core/ListModel.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace merxa {

class Database;
class Prompt;

namespace goods {

// Columns of every goods list, in the order the goods form reads them.
enum Column {
    ColCode, ColName, ColSpec, ColUnit, ColCategory, ColBrand, ColExpiry, ColPicture,
    ColRetail, ColWholesale, ColUpper, ColLower, ColSupplier, ColRemark, ColumnCount
};
QVector<ListColumn> listColumns();
// Every goods field as a list column (heading, width, alignment, format),
// in that order: the one description of the goods fields for every list
// that shows them, the stock lists too.
const QVector<ListColumn>& fieldColumns();
// The column of one field, by its name in 商品信息 ("商品类别").
ListColumn fieldColumn(const QString& field);
// The query chooser: "商品编号", "商品名称", "商品品牌", "供应商".
const QStringList& queryFields();

// Every goods row matching the condition, in table order, read in batches.
ListModel::Fetcher allGoods(const Database& db, const ListQuery& condition);
// The category filter: for each name in order, every goods row whose
// 商品类别 contains it, in table order; a row matching several names is
// listed once per name.
ListModel::Fetcher byCategories(const Database& db, const QStringList& names);

// One goods row as the goods form edits it (texts as shown in the list).
struct Record {
    QString code, name, spec, unit, category, brand;
    QDate expiry;
    QString picture; // file name only
    QString retail = QStringLiteral("0.00"), wholesale = QStringLiteral("0.00");
    QString upper = QStringLiteral("0.00"), lower = QStringLiteral("0.00");
    QString supplier, remark;

    ListRow toRow() const;
    static Record fromRow(const ListRow& row);
};

// The field a failed save points at, so the form can focus it.
enum class Field { None, Code, Name };

// The checks of saving alone: 商品编号 and 商品名称 given, the code not
// taken by another row. Tells the user what is wrong.
Field check(const Database& db, Prompt& prompt, const Record& record, const QString& loadedCode);
// Saves a goods row: checks 商品编号 and 商品名称, refuses a code another
// row already has, then adds the row (loadedCode empty) or changes the row
// of loadedCode. Tells the user "新增成功。" / "修改成功。"; on refusal tells
// why and returns the field to correct.
Field save(Database& db, Prompt& prompt, const Record& record, const QString& loadedCode);
// Asks "确认删除[code]吗?" and deletes the goods row only (its stock row and
// documents stay). True when deleted.
bool remove(Database& db, Prompt& prompt, const QString& code);

// Copies a chosen picture into the picture folder (created when missing).
// A different picture already stored under the same name is never
// replaced: the copy takes the first free name ("可乐_1.png"). Returns the
// stored file name, or an empty text after telling the user why it failed.
QString copyPicture(Prompt& prompt, const QString& sourcePath, const QString& folder);
// The full path of a stored picture name, empty when there is none.
QString picturePath(const QString& folder, const QString& name);

// The names a drop-down of the goods form offers, trimmed, in table order.
QStringList names(const Database& db, const QString& table);

} // namespace goods
} // namespace merxa
