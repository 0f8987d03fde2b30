#pragma once
// Member types (table 会员类别): code HYLB + 4 digits, name, discount ratio
// and the points from which a member qualifies. Rows are changed and
// deleted by their identity (the list's hidden last column).
#include "core/ListModel.h"

#include <QString>
#include <QStringList>

namespace merxa {

class Database;
class Prompt;

namespace memberTypes {

// 编号, 名称, 折扣, 升级积分, and the hidden row identity.
enum Column { ColCode, ColName, ColDiscount, ColPoints, ColRowId, ColumnCount };
QVector<ListColumn> listColumns();
// Every type, trimmed, in table order; 折扣 shown "0.00".
QVector<ListRow> lines(const Database& db);
// HYLB0001, then the greatest code plus one.
QString proposeCode(const Database& db);

struct MemberType {
    QString code, name;
    QString discount = QStringLiteral("1.00");
    QString points;
    qint64 rowId = 0; // 0: a new type

    ListRow toRow() const;
    static MemberType fromRow(const ListRow& row);
};

enum class Field { None, Code, Name, Discount, Points };

// Checks 编号, 名称, 折扣 in (0, 1], 升级积分 a whole number above 0 (halves
// to even), then refuses a code or a name another type holds. Adds the type
// (rowId 0) or changes the row of rowId. Tells "新增成功。" / "修改成功。"
// and puts the list line in line; on refusal tells why and returns the field.
Field save(Database& db, Prompt& prompt, const MemberType& type, ListRow* line = nullptr);
// Asks "确认删除[编号]吗?" and deletes the type of the list line; its members
// keep the name. True when deleted.
bool remove(Database& db, Prompt& prompt, const ListRow& line);

// Every type's 名称, trimmed, in table order (the member form's choice).
QStringList names(const Database& db);
// The 折扣 of the type with that name as a number; 1 when no type has the
// name or its stored 折扣 is no ratio in (0, 1].
double discountOf(const Database& db, const QString& name);

} // namespace memberTypes
} // namespace merxa
