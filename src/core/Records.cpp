/*
 * Adds, modifies, deletes and lists master records described by a RecordKind. Its fields say what
 * the record form edits and how each value is checked, and its columns what the list shows. The
 * field helpers build RecordField descriptions. The records functions read rows through ListRows
 * and write them with bound values, identifying a row by its rowid, which is carried as the last,
 * hidden cell of every list line.
 */
#include "core/Records.h"

#include "core/ListRows.h"
#include "core/Prompt.h"
#include "store/Database.h"
#include "store/Format.h"
#include "store/Numbering.h"

#include <QSqlQuery>

namespace merxa {

namespace {
const QString kRowId = QStringLiteral("rowid");
}

QVector<ListColumn> RecordKind::listColumns() const
{
    // The rowid column goes last with width 0, so it is read but hidden, and rowId() finds it in
    // the last cell.
    QVector<ListColumn> cols = columns;
    ListColumn id;
    id.heading = kRowId;
    id.width = 0;
    cols << id;
    return cols;
}

RecordField requiredField(const QString& column, const QString& label)
{
    RecordField f;
    f.column = column;
    f.label = label;
    f.missing = QStringLiteral("请输入%1。").arg(label);
    return f;
}

QString remarkTooLong(const QString& remark)
{
    // A null string when the trimmed remark fits, the message otherwise.
    return remark.trimmed().size() > kRemarkLength ? QStringLiteral("备注不能超过%1个字。").arg(kRemarkLength) : QString();
}

RecordField optionalField(const QString& column, const QString& label, const QString& emptyOnAdd)
{
    RecordField f;
    f.column = column;
    f.label = label;
    // A null emptyOnAdd becomes a non-null empty string, so save() stores '' rather than NULL for
    // an empty optional field on add.
    f.emptyOnAdd = emptyOnAdd.isNull() ? QStringLiteral("") : emptyOnAdd;
    if (column == QStringLiteral("备注"))
        f.maxLength = kRemarkLength;
    return f;
}

RecordField moneyField(const QString& column, const QString& label, bool required)
{
    RecordField f = required ? requiredField(column, label) : optionalField(column, label, QStringLiteral("0.00"));
    f.input = QStringLiteral("money");
    // The check rewrites the value: empty becomes 0.00 and a number is reformatted by fmtMoney.
    // Non-numeric text returns the message that save() shows.
    f.check = [label](QString& v, bool) {
        if (v.isEmpty())
            v = QStringLiteral("0.00");
        if (!isNumeric(v))
            return QStringLiteral("%1必须是数字。").arg(label);
        v = fmtMoney(v);
        return QString();
    };
    return f;
}

RecordField dateField(const QString& column, const QString& label)
{
    RecordField f = requiredField(column, label);
    f.input = QStringLiteral("date");
    f.check = [label](QString& v, bool) {
        // Only the first ten characters are read, so a value with a time after the day still
        // passes and is stored as the day alone.
        const QDate d = QDate::fromString(v.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return QStringLiteral("%1不是有效的日期。").arg(label);
        v = fmtDate(d);
        return QString();
    };
    return f;
}

namespace records {

qint64 rowId(const ListRow& line)
{
    // An empty line gives 0, which save() treats as an add.
    return line.isEmpty() ? 0 : line.last().toLongLong();
}

QVector<ListRow> lines(const Database& db, const RecordKind& kind, const ListQuery& condition)
{
    return readList(db, kind.table, kind.listColumns(), condition);
}

ListQuery condition(const RecordKind& kind, const QString& item, const QString& text)
{
    // queryFields are the chooser's entries, and queryColumns, when given, are the columns they
    // stand for at the same index. An entry without a column gives an empty, inactive condition.
    const QStringList& columns = kind.queryColumns.isEmpty() ? kind.queryFields : kind.queryColumns;
    const int i = kind.queryFields.indexOf(item);
    if (i < 0 || i >= columns.size())
        return {};
    return ListQuery::make(columns, columns.at(i), text);
}

QString proposeCode(const Database& db, const RecordKind& kind)
{
    return kind.proposeCode ? kind.proposeCode(db) : nextMasterCode(db, kind.table);
}

QStringList load(const Database& db, const RecordKind& kind, qint64 rowid)
{
    QStringList cols;
    for (const RecordField& f : kind.fields)
        cols << QStringLiteral("\"%1\"").arg(f.column);
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(cols.join(u','), kind.table), {rowid});
    QStringList out;
    // No row with that rowid gives an empty list; otherwise one trimmed value per field, in field
    // order.
    if (q.next())
        for (int i = 0; i < cols.size(); ++i)
            out << q.value(i).toString().trimmed();
    return out;
}

ListRow line(const Database& db, const RecordKind& kind, qint64 rowid)
{
    const QVector<ListColumn> cols = kind.listColumns();
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(selectFields(cols), kind.table), {rowid});
    return q.next() ? RowBuilder(cols, q.record()).row(q) : ListRow();
}

int save(Database& db, Prompt& prompt, const RecordKind& kind, const QStringList& values, qint64 rowid,
         ListRow* shownLine)
{
    // Empty texts are stored as '' (never NULL).
    auto typed = [&values](int i) {
        // A value missing past the end of values counts as empty.
        const QString v = i < values.size() ? values.at(i).trimmed() : QString();
        return v.isNull() ? QStringLiteral("") : v;
    };
    // Every required field is checked before any is formatted, so the first missing one in field
    // order is reported. The result is the index of the field to focus, 0 for a taken code, or -1
    // on success.
    for (int i = 0; i < kind.fields.size(); ++i) {
        if (kind.fields.at(i).required() && typed(i).isEmpty()) {
            prompt.message(kind.fields.at(i).missing);
            return i;
        }
    }
    const bool modify = rowid != 0;
    QStringList stored;
    for (int i = 0; i < kind.fields.size(); ++i) {
        const RecordField& f = kind.fields.at(i);
        QString v = typed(i);
        if (f.maxLength > 0 && v.size() > f.maxLength) {
            prompt.message(QStringLiteral("%1不能超过%2个字。").arg(f.label).arg(f.maxLength));
            return i;
        }
        if (f.check) {
            // The second argument is true on add. The check may rewrite v, and the rewritten text
            // is what gets stored.
            const QString refused = f.check(v, !modify);
            if (!refused.isEmpty()) {
                prompt.message(refused);
                return i;
            }
        }
        if (!modify && !f.required() && v.isEmpty())
            v = f.emptyOnAdd.isNull() ? QStringLiteral("") : f.emptyOnAdd;
        stored << v;
    }
    if (modify && kind.refuseModify) {
        // refuseModify sees the values as they will be stored and names the field to focus.
        if (const auto [field, why] = kind.refuseModify(db, rowid, stored); !why.isEmpty()) {
            prompt.message(why);
            return field;
        }
    }
    // A code another row has is refused; a row keeping its own code (even
    // one older data gave to two rows) may be saved.
    const QString code = stored.first();
    const QString codeColumn = QStringLiteral("\"%1\"").arg(kind.code().column);
    const bool keeps = modify
        && db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(codeColumn, kind.table), {rowid})
                   .toString()
                   .trimmed()
               == code;
    // On add, rowid is 0, which excludes no row. TRIM makes a stored code with spaces around it
    // count as taken: changing a code to A02 while another row holds " A02" is refused.
    if (!keeps
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRIM(%2)=? AND rowid<>?").arg(kind.table, codeColumn),
                     {code, rowid})
                   .toInt()
               > 0) {
        prompt.message(kind.codeTaken.contains(QStringLiteral("%1")) ? kind.codeTaken.arg(code) : kind.codeTaken);
        return 0;
    }
    QStringList cols;
    QVariantList binds;
    for (int i = 0; i < kind.fields.size(); ++i) {
        cols << QStringLiteral("\"%1\"").arg(kind.fields.at(i).column);
        binds << stored.at(i);
    }
    if (kind.derived) {
        const QVariantMap more = kind.derived(db, stored, !modify);
        for (auto it = more.cbegin(); it != more.cend(); ++it) {
            cols << QStringLiteral("\"%1\"").arg(it.key());
            binds << it.value();
        }
    }
    if (modify) {
        binds << rowid;
        // Joining with =? and the format's trailing =? gives "a"=?,"b"=?, bound in column order
        // with rowid last.
        db.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=?").arg(kind.table, cols.join(QStringLiteral("=?,"))),
                binds);
    } else {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        const QSqlQuery q = db.exec(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kind.table, cols.join(u','), marks.join(u',')),
            binds);
        // The new row's id, which shownLine is read back by.
        rowid = q.lastInsertId().toLongLong();
    }
    prompt.message(modify ? QStringLiteral("修改成功。") : QStringLiteral("新增成功。"));
    if (shownLine) {
        // The row as the list reads it; after a modify an empty optional
        // field shows "无".
        *shownLine = line(db, kind, rowid);
        for (int c = 0; modify && c < kind.columns.size() && c < shownLine->size(); ++c) {
            for (const RecordField& f : kind.fields)
                if (f.column == kind.columns.at(c).source() && !f.required() && (*shownLine)[c].isEmpty())
                    (*shownLine)[c] = kind.shownWhenEmpty;
        }
    }
    return -1;
}

bool remove(Database& db, Prompt& prompt, const RecordKind& kind, const ListRow& line)
{
    if (kind.keep) {
        // The keep hook can refuse before the user is asked. The question names the line's first
        // cell.
        if (const QString why = kind.keep(db, rowId(line)); !why.isEmpty()) {
            prompt.message(why);
            return false;
        }
    }
    if (!prompt.askYesNo(QStringLiteral("确认删除[%1]吗?").arg(line.value(0))))
        return false;
    db.exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(kind.table), {rowId(line)});
    return true;
}

QStringList values(const Database& db, const RecordKind& kind, const QString& column)
{
    QStringList out;
    // column and the table are spliced into the statement, so both must be names of the program's
    // own.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"%1\" FROM %2 ORDER BY rowid").arg(column, kind.table));
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

} // namespace records
} // namespace merxa
