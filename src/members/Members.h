#pragma once
// Members (table 会员): the member list and its query, shared by the member
// panel and the member picker, and the rules of saving and deleting a member.
// A member row is changed and deleted by its row identity (the list's hidden
// last column), never by a card number typed elsewhere.
#include "masterdata/ListQuery.h"
#include "core/ListModel.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace merxa {

class Database;
class Prompt;

namespace members {

// Columns of the member list; ColRowId is hidden (width 0) and holds the
// row's identity.
enum Column {
    ColCard, ColType, ColName, ColPoints, ColIssued, ColBirthday, ColPhone, ColQQ, ColAddress, ColRemark,
    ColRowId, ColumnCount
};
QVector<ListColumn> listColumns();
// The query chooser: 会员卡号, 会员类型, 会员名称, 联系电话, 会员生日, 会员QQ.
const QStringList& queryFields();
// Every member matching the condition (a bound LIKE on a chooser field), in
// table order, trimmed, a missing value empty.
QVector<ListRow> lines(const Database& db, const ListQuery& condition);

// One member as the member form edits it.
struct Member {
    QString card, type, name, points, birthday, phone, qq, address, remark;
    QDate issued = QDate::currentDate();
    qint64 rowId = 0; // 0: a new member

    ListRow toRow() const;
    static Member fromRow(const ListRow& row);
};

// The field a refused save points at, so the form can focus it.
enum class Field { None, Card, Name, Points, Birthday, Phone, Type, Issued };

// Checks in order 会员卡号, 会员姓名, 积分 (a number, not below 0), 会员生日
// (a date, or a month and day), 联系电话, 会员类型, then refuses a card
// number another member holds. Adds the member (rowId 0; empty 会员QQ,
// 联系地址, 备注 stored as "无") or changes the row of rowId (those three
// stored as typed). 折扣 is the type's 折扣, "1.00" when no type has that
// name. Tells "新增成功。" / "修改成功。" and puts the list line in line; on
// refusal tells why and returns the field to correct.
Field save(Database& db, Prompt& prompt, const Member& member, ListRow* line = nullptr);
// Asks "确认删除[card]吗?" and deletes the member of the list line. True when deleted.
bool remove(Database& db, Prompt& prompt, const ListRow& line);

// A birthday as stored: "yyyy-MM-dd" for a date, "MM-dd" for a month and
// day; empty when the text is neither.
QString normalBirthday(const QString& typed);

// Which of count member types the member form preselects: the third, or the
// first when there are fewer; -1 when there is none.
int preselectedType(int count);

} // namespace members
} // namespace merxa
