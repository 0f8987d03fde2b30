#pragma once
// Record lists: a table whose rows are kept by hand in a list and one record
// form (suppliers, customers, employees, brands, units; later members,
// member types, wages, users). A RecordKind describes one such list; the
// functions below are the one implementation of reading, saving and deleting
// its rows. Each row is identified by its rowid, carried in the list's last,
// hidden column, so two rows with the same code never share an update.
#include "core/ListModel.h"
#include "core/ListQuery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace merxa {

class Database;
class Prompt;

struct RecordField {
    QString column;     // the stored column: "电话"
    QString label;      // the form's label: "电话"
    QString missing;    // "请输入电话。" when the field is required; empty when optional
    QString emptyOnAdd; // stored for an empty optional field on add: "无" or ""
    QStringList choices; // the fixed values the form offers (性别: 男, 女); empty: free text
    // Values the form offers read from the database (member types); unset: none.
    std::function<QStringList(const Database&)> choicesFrom;
    // Checks and normalises a typed value (already trimmed) before saving;
    // returns the message to show when the value is refused.
    std::function<QString(QString& value, bool adding)> check;
    // How the form edits it: "text", "money" (a money box, "0.00" when
    // empty) or "date" (a date picker, stored 'yyyy-MM-dd').
    QString input = QStringLiteral("text");
    // The value a form opened to add starts with (经手人: the current user).
    std::function<QString()> preset;
    // The longest text accepted; 0: no limit.
    int maxLength = 0;

    bool required() const { return !missing.isEmpty(); }
};

struct RecordKind {
    QString table;           // "供应商"
    QString title;           // "供应商信息": the print title
    QList<RecordField> fields; // in the form's order; the first is the code
    // The list's columns: the fields it shows and any other column of the
    // table (a field without a column is still edited in the form).
    QVector<ListColumn> columns;
    QStringList queryFields; // the chooser's items; empty: no query line
    // The column each chooser item searches, where the items are not the
    // column names themselves (the users list shows "用户" for 名称).
    QStringList queryColumns;
    // The message when another row already has the typed code (%1 when it
    // names the code).
    QString codeTaken = QStringLiteral("编号[%1]已经被使用，请换一个编号。");
    // Empty optional fields are shown so in the list after a modify.
    QString shownWhenEmpty = QStringLiteral("无");
    // Proposes the code of a new row; unset: the table's next master code.
    // (A list whose code is typed, such as a member card, returns "".)
    std::function<QString(const Database&)> proposeCode;
    // Further columns stored with the fields' values (in field order), such
    // as a member's 折扣 taken from the type; unset: none.
    std::function<QVariantMap(const Database& db, const QStringList& values, bool adding)> derived;

    // Refuses to delete a row: the message why; unset or empty: it may go.
    std::function<QString(const Database& db, qint64 rowId)> keep;
    // Refuses a modify of a row with the values about to be stored: the
    // field to correct and why; unset or an empty message: it may be saved.
    std::function<std::pair<int, QString>(const Database& db, qint64 rowId, const QStringList& stored)> refuseModify;

    const RecordField& code() const { return fields.first(); }
    // The list columns followed by the hidden rowid column.
    QVector<ListColumn> listColumns() const;
};

// The longest remark (备注) accepted anywhere, and the message when a remark
// is longer ("" when it is not).
inline constexpr int kRemarkLength = 255;
QString remarkTooLong(const QString& remark);

// Shorthands for describing fields. An optional 备注 takes the remark limit.
RecordField requiredField(const QString& column, const QString& label);
RecordField optionalField(const QString& column, const QString& label, const QString& emptyOnAdd = QStringLiteral("无"));
// A money field: stored as its "0.00" value, "0.00" when left empty; a text
// that is no number is refused with "<label>必须是数字。".
RecordField moneyField(const QString& column, const QString& label, bool required = false);
// A date field: 'yyyy-MM-dd', refused with "<label>不是有效的日期。" otherwise.
RecordField dateField(const QString& column, const QString& label);

namespace records {

// The hidden rowid of a list line (0 when it has none).
qint64 rowId(const ListRow& line);
// Every row matching the condition as a list line (fields, then rowid), in
// table order.
QVector<ListRow> lines(const Database& db, const RecordKind& kind, const ListQuery& condition = {});
// The stored values of the fields of a row (empty when there is none).
QStringList load(const Database& db, const RecordKind& kind, qint64 rowid);
// One row as its list line (columns, then rowid).
ListRow line(const Database& db, const RecordKind& kind, qint64 rowid);
// The stored condition for a chooser item and the typed text: the item's
// column with the text; an item the kind does not offer gives no condition.
ListQuery condition(const RecordKind& kind, const QString& item, const QString& text);
// The code a new row is proposed: GYS0001, KH0001, PP0001 ...
QString proposeCode(const Database& db, const RecordKind& kind);

// Saves the form's texts (one per field, in field order): adds a row when
// rowid is 0, else changes the row with that rowid. Returns the index of
// the field the user must correct (after telling why), or -1 when saved;
// then line holds the list line to add or update (read back as the list
// reads it). A code another row has is
// refused. On add, empty optional fields are stored as their emptyOnAdd; on
// modify every text is stored as typed and the line shows "无" for the
// empty optional ones. Tells "新增成功。" / "修改成功。".
int save(Database& db, Prompt& prompt, const RecordKind& kind, const QStringList& values, qint64 rowid,
         ListRow* shownLine = nullptr);
// Asks "确认删除[code]吗?" and deletes the row of the line. True when deleted.
// A row the kind keeps is not deleted: its message is shown instead.
bool remove(Database& db, Prompt& prompt, const RecordKind& kind, const ListRow& line);
// Every value of a column in table order, trimmed (the callers' drop-downs).
QStringList values(const Database& db, const RecordKind& kind, const QString& column = QStringLiteral("名称"));

} // namespace records
} // namespace merxa
