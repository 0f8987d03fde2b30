#include "shell/Users.h"

#include "core/Prompt.h"
#include "shell/Passwords.h"
#include "store/Database.h"
#include "store/Numbering.h"
#include "store/Schema.h"

#include <QSqlQuery>

namespace merxa::users {

namespace {

const QString kTable = QStringLiteral("用户");

// SELECT rowid, 编号, 名称, <rights> FROM 用户
QString selectColumns()
{
    QStringList cols{QStringLiteral("rowid"), QStringLiteral("编号"), QStringLiteral("名称")};
    for (const QString& r : Schema::rightColumns())
        cols << QStringLiteral("\"%1\"").arg(r);
    return cols.join(u',');
}

ListRow lineFrom(const QSqlQuery& q)
{
    const int rights = Schema::rightColumns().size();
    ListRow r;
    r.reserve(identityColumn() + 1);
    r << q.value(1).toString().trimmed() << q.value(2).toString().trimmed() << hiddenPassword();
    for (int i = 0; i < rights; ++i)
        r << q.value(3 + i).toString().trimmed();
    r << q.value(0).toString();
    return r;
}

bool nameTaken(const Database& db, const QString& name, qint64 exceptRowId)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 用户 WHERE lower(名称)=lower(?) AND rowid<>?"),
                     {name, exceptRowId})
               .toInt() > 0;
}

} // namespace

int identityColumn()
{
    return ColFirstRight + int(Schema::rightColumns().size());
}

QString hiddenPassword()
{
    return QStringLiteral("******");
}

QVector<ListColumn> listColumns()
{
    QVector<ListColumn> cols{{QStringLiteral("编号"), 70}, {QStringLiteral("用户"), 90}, {QStringLiteral("密码"), 70}};
    for (const QString& r : Schema::rightColumns())
        cols << ListColumn{r, 40 + 14 * int(r.size()), Qt::AlignHCenter};
    cols << ListColumn{QStringLiteral("行号"), 0};
    return cols;
}

const QStringList& queryItems()
{
    static const QStringList items{QStringLiteral("编号"), QStringLiteral("用户")};
    return items;
}

ListQuery condition(const QString& item, const QString& text)
{
    // The condition box shows "用户" for the column 名称; nothing else is searched.
    const int i = queryItems().indexOf(item);
    const QStringList columns{QStringLiteral("编号"), QStringLiteral("名称")};
    return i < 0 ? ListQuery{} : ListQuery::make(columns, columns.at(i), text);
}

QVector<ListRow> lines(const Database& db, const ListQuery& condition)
{
    QVariantList binds;
    const QString where = condition.where(binds);
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM 用户%2 ORDER BY rowid").arg(selectColumns(), where), binds);
    QVector<ListRow> out;
    while (q.next())
        out << lineFrom(q);
    return out;
}

ListRow line(const Database& db, qint64 rowId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM 用户 WHERE rowid=?").arg(selectColumns()), {rowId});
    return q.next() ? lineFrom(q) : ListRow{};
}

qint64 rowIdOf(const ListRow& line)
{
    return line.size() > identityColumn() ? line.at(identityColumn()).toLongLong() : 0;
}

QList<bool> rightsOf(const ListRow& line)
{
    QList<bool> rights;
    for (int i = 0; i < Schema::rightColumns().size(); ++i)
        rights << (line.value(ColFirstRight + i) == QLatin1String("Y"));
    return rights;
}

QString proposeCode(const Database& db)
{
    return nextMasterCode(db, kTable);
}

SaveResult save(Database& db, Prompt& prompt, const UserEdit& edit)
{
    const QString code = edit.code.trimmed();
    const QString name = edit.name.trimmed();
    const QString password = edit.password.trimmed();
    const bool adding = edit.rowId == 0;
    if (code.isEmpty()) {
        prompt.message(QStringLiteral("请输入编号。"));
        return {Field::Code};
    }
    if (name.isEmpty()) {
        prompt.message(QStringLiteral("请输入名称。"));
        return {Field::Name};
    }
    if (adding && password.isEmpty()) {
        prompt.message(QStringLiteral("请输入密码。"));
        return {Field::Password};
    }

    const QStringList& rightColumns = Schema::rightColumns();
    QVariantMap values{{QStringLiteral("编号"), code}, {QStringLiteral("名称"), name}};
    if (!password.isEmpty())
        values.insert(QStringLiteral("密码"), hashPassword(password));
    for (int i = 0; i < rightColumns.size(); ++i)
        values.insert(rightColumns.at(i), edit.rights.value(i) ? QStringLiteral("Y") : QStringLiteral("N"));

    Transaction tx(db);
    if (nameTaken(db, name, adding ? -1 : edit.rowId)) {
        prompt.message(QStringLiteral("该用户名已存在，请换个用户名。"));
        return {Field::Name};
    }
    qint64 rowId = edit.rowId;
    if (adding) {
        db.insert(kTable, values);
        rowId = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    } else {
        QStringList sets;
        QVariantList binds;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            sets << QStringLiteral("\"%1\"=?").arg(it.key());
            binds << it.value();
        }
        binds << edit.rowId;
        QSqlQuery q = db.exec(QStringLiteral("UPDATE 用户 SET %1 WHERE rowid=?").arg(sets.join(u',')), binds);
        if (q.numRowsAffected() != 1) {
            prompt.message(QStringLiteral("该用户已被删除，修改没有保存。"));
            return {Field::None, 0};
        }
    }
    tx.commit();
    return {Field::None, rowId};
}

bool remove(Database& db, Prompt& prompt, qint64 rowId, const QString& code)
{
    if (!prompt.askYesNo(QStringLiteral("确认删除[%1]吗?").arg(code)))
        return false;
    db.exec(QStringLiteral("DELETE FROM 用户 WHERE rowid=?"), {rowId});
    return true;
}

bool changePassword(Database& db, Prompt& prompt, const QString& loginName, const QString& oldPassword,
                    const QString& newPassword, const QString& repeated)
{
    const QString gone = QStringLiteral("找不到当前用户，密码没有更改。");
    const QVariantMap row = db.row(
        QStringLiteral("SELECT rowid, 密码 FROM 用户 WHERE lower(名称)=lower(?) ORDER BY rowid LIMIT 1"), {loginName});
    if (row.isEmpty()) {
        prompt.message(gone);
        return false;
    }
    const QString stored = row.value(QStringLiteral("密码")).toString();
    if (!passwordMatches(stored.trimmed(), oldPassword.trimmed())) {
        prompt.message(QStringLiteral("原密码输入错误，请重新输入。"));
        return false;
    }
    if (newPassword != repeated) {
        prompt.message(QStringLiteral("重复输入的新密码不一样，请重新输入。"));
        return false;
    }
    if (newPassword == oldPassword) {
        prompt.message(QStringLiteral("新密码与原密码一样，请换个密码重新输入。"));
        return false;
    }
    // Only the row that was checked, and only while it still holds the old password.
    QSqlQuery q = db.exec(QStringLiteral("UPDATE 用户 SET 密码=? WHERE rowid=? AND 密码=?"),
                          {hashPassword(newPassword.trimmed()), row.value(QStringLiteral("rowid")), stored});
    if (q.numRowsAffected() != 1) {
        prompt.message(gone);
        return false;
    }
    return true;
}

} // namespace merxa::users
