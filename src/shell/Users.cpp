#include "shell/Users.h"

#include "core/Prompt.h"
#include "shell/Passwords.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "core/ListRows.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace merxa::users {

namespace {

const QString kTable = QStringLiteral("用户");

bool nameTaken(const Database& db, const QString& name, qint64 exceptRowId)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 用户 WHERE lower(名称)=lower(?) AND rowid<>?"),
                     {name, exceptRowId})
               .toInt() > 0;
}

} // namespace

const RecordKind& kind()
{
    static const RecordKind k = [] {
        RecordKind k;
        k.table = kTable;
        k.title = QStringLiteral("用户信息");
        k.fields = {requiredField(QStringLiteral("编号"), QStringLiteral("编号")),
                    requiredField(QStringLiteral("名称"), QStringLiteral("名称")),
                    requiredField(QStringLiteral("密码"), QStringLiteral("密码"))};
        const auto column = [](const QString& heading, int width) {
            ListColumn c;
            c.heading = heading;
            c.width = width;
            return c;
        };
        ListColumn name = column(QStringLiteral("用户"), 90);
        name.field = QStringLiteral("名称");
        ListColumn password = column(QStringLiteral("密码"), 70);
        password.tag = QStringLiteral("secret");
        k.columns = {column(QStringLiteral("编号"), 70), name, password};
        for (const QString& r : Schema::rightColumns()) {
            ListColumn right = column(r, 40 + 14 * int(r.size()));
            right.align = Qt::AlignHCenter;
            k.columns << right;
        }
        k.queryFields = {QStringLiteral("编号"), QStringLiteral("用户")};
        k.queryColumns = {QStringLiteral("编号"), QStringLiteral("名称")};
        return k;
    }();
    return k;
}

ListRow line(const Database& db, qint64 rowId)
{
    const QVector<ListColumn> columns = kind().listColumns();
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM 用户 WHERE rowid=?").arg(selectFields(columns)), {rowId});
    return q.next() ? RowBuilder(columns, q.record()).row(q) : ListRow{};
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
    return records::proposeCode(db, kind());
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
        rowId = db.insertReturningId(kTable, values);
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
