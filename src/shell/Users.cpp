/*
 * Holds the rules of the 用户 table: the role presets, the list definition with one column per right
 * and a computed 角色 column, the check that keeps a holder of 用户管理, saving a user and changing
 * one's own password. Rights are written as 'Y' or 'N', one column per right, and every
 * QList<bool> of rights here follows the order of Schema::rightColumns. save validates the boxes,
 * then inside one transaction checks name uniqueness and the last-admin rule, writes the row and
 * logs granted and taken rights.
 */
#include "shell/Users.h"

#include "core/Prompt.h"
#include "shell/Passwords.h"
#include "store/AuditLog.h"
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
    // Compares names case-insensitively; passing -1 as exceptRowId makes every existing row count.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 用户 WHERE lower(名称)=lower(?) AND rowid<>?"),
                     {name, exceptRowId})
               .toInt() > 0;
}

QStringList names(const char* text)
{
    return QString::fromUtf8(text).split(u',');
}

// Whether another row than this one holds 用户管理.
bool otherUserAdmin(const Database& db, qint64 rowId)
{
    // Counts only rows whose 用户管理 cell is exactly 'Y'.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM 用户 WHERE \"%1\"='Y' AND rowid<>?").arg(kUserAdminRight),
                     {rowId})
               .toInt() > 0;
}

// The 角色 cell: the first role whose rights the row has exactly.
QString roleExpression()
{
    // Builds an SQL CASE with one WHEN per role, in roles() order, requiring 'Y' on the role's
    // rights and anything but 'Y' (NULL included) on all others. The first role matched wins; a
    // row matching none shows 自定义. roleOf follows the same order, so the list and the form name
    // the same role.
    QString e = QStringLiteral("CASE");
    const QStringList& all = Schema::rightColumns();
    for (const Role& r : roles()) {
        QStringList terms;
        for (const QString& c : all)
            terms << (r.rights.contains(c) ? QStringLiteral("\"%1\"='Y'") : QStringLiteral("COALESCE(\"%1\",'')<>'Y'"))
                         .arg(c);
        e += QStringLiteral(" WHEN %1 THEN '%2'").arg(terms.join(QStringLiteral(" AND ")), r.name);
    }
    return e + QStringLiteral(" ELSE '自定义' END");
}

} // namespace

const QList<Role>& roles()
{
    // Built once; the order here is the order of the buttons and of role matching.
    static const QList<Role> list = [] {
        // The rights that open the reports of purchases, stock and sales.
        const QStringList stockReports = names("采购进货报表,采购退货报表,库存报废报表,库存盘点报表");
        const QStringList salesReports = names("零售报表,零售退货报表,配送销售报表,批发销售报表,批发退货报表");
        const QStringList documents = names("商品零售单据,零售退货单据,配送销售单据");
        QList<Role> l;
        // Everyone may change his own password.
        l << Role{QStringLiteral("收银员"), names("更改密码,前台零售,零售退货,配送销售,会员信息,当日销售统计,计算器")};
        // The manager reads no audit log: it watches him too (and an
        // upgraded shop grants it only to those who manage the users).
        l << Role{QStringLiteral("店长"), {}};
        // 店长 gets every right column except the four named here.
        for (const QString& c : Schema::rightColumns())
            if (!names("用户管理,数据库初始化,数据恢复,操作日志").contains(c))
                l.last().rights << c;
        l << Role{QStringLiteral("库管"),
                  names("更改密码,商品品牌,商品类别,商品单位,商品颜色,商品尺码,商品季节,商品信息,供应商信息,采购入库,入库退货,"
                        "商品报废,商品盘点,库存上下限报警,库存断码报警,商品有效期报警,库存商品明细,计算器")
                      + stockReports};
        l << Role{QStringLiteral("财务"),
                  names("更改密码,供应商信息,客户信息,员工信息,当日销售统计,当前应收款查询,当前应付款查询,供应商付款管理,"
                        "客户收款管理,员工工资管理,销售统计,利润统计,计算器")
                      + documents + stockReports + salesReports};
        // 管理员 gets every right column, so only a row with all rights set to 'Y' shows as 管理员.
        l << Role{QStringLiteral("管理员"), Schema::rightColumns()};
        return l;
    }();
    return list;
}

QList<bool> rightsOfRole(const QString& role)
{
    QList<bool> out;
    // Yields one flag per right column when the name matches a role, and an empty list otherwise.
    for (const Role& r : roles())
        if (r.name == role)
            for (const QString& c : Schema::rightColumns())
                out << r.rights.contains(c);
    return out;
}

QString roleOf(const QList<bool>& rights)
{
    // Compares the whole flag list, so the list passed in must have one entry per right column in
    // column order; a shorter or longer list always gives 自定义.
    for (const Role& r : roles())
        if (rightsOfRole(r.name) == rights)
            return r.name;
    return QStringLiteral("自定义");
}

QString keepUser(const Database& db, qint64 rowId)
{
    const bool holds = db.scalar(QStringLiteral("SELECT \"%1\" FROM 用户 WHERE rowid=?").arg(kUserAdminRight), {rowId})
                           .toString() == QLatin1String("Y");
    const bool others = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 用户 WHERE rowid<>?"), {rowId}).toInt() > 0;
    // Refuses only when this row holds 用户管理, other users exist and none of them holds it. Example:
    // users A (admin) and B: deleting A is refused, deleting B is allowed; a lone user may be
    // deleted.
    return holds && others && !otherUserAdmin(db, rowId) ? kLastUserAdmin : QString();
}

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
            // The width grows with the heading: a three-character right gets 40 + 14 × 3 = 82.
            ListColumn right = column(r, 40 + 14 * int(r.size()));
            right.align = Qt::AlignHCenter;
            k.columns << right;
        }
        ListColumn role = column(QStringLiteral("角色"), 70);
        // The 角色 cell is computed by the query itself from the right columns.
        role.expression = roleExpression();
        k.columns << role;
        k.keep = keepUser;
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
    // An empty ListRow tells callers the row no longer exists.
    return q.next() ? RowBuilder(columns, q.record()).row(q) : ListRow{};
}

QList<bool> rightsOf(const ListRow& line)
{
    QList<bool> rights;
    for (int i = 0; i < Schema::rightColumns().size(); ++i)
        rights << (line.value(ColFirstRight + i) == QLatin1String("Y"));
    return rights;
}

QString proposeUserCode(const Database& db)
{
    return records::proposeCode(db, kind());
}

SaveResult save(Database& db, Prompt& prompt, const UserEdit& edit)
{
    const QString code = edit.code.trimmed();
    const QString name = edit.name.trimmed();
    const QString password = edit.password.trimmed();
    // A rowId of 0 means adding; any other value updates that row.
    const bool adding = edit.rowId == 0;
    if (code.isEmpty()) {
        prompt.message(QStringLiteral("请输入编号。"));
        return {Field::Code};
    }
    if (name.isEmpty()) {
        prompt.message(QStringLiteral("请输入名称。"));
        return {Field::Name};
    }
    // Only a new user must have a password; a change with an empty box keeps the stored one.
    if (adding && password.isEmpty()) {
        prompt.message(QStringLiteral("请输入密码。"));
        return {Field::Password};
    }

    const QStringList& rightColumns = Schema::rightColumns();
    QVariantMap values{{QStringLiteral("编号"), code}, {QStringLiteral("名称"), name}};
    // Leaving 密码 out of values keeps it out of the UPDATE's SET list as well.
    if (!password.isEmpty())
        values.insert(QStringLiteral("密码"), hashPassword(password));
    for (int i = 0; i < rightColumns.size(); ++i)
        values.insert(rightColumns.at(i), edit.rights.value(i) ? QStringLiteral("Y") : QStringLiteral("N"));

    Transaction tx(db);
    // Both checks run inside the transaction, against the rows as they are now, just before the
    // write.
    if (nameTaken(db, name, adding ? -1 : edit.rowId)) {
        prompt.message(QStringLiteral("该用户名已存在，请换个用户名。"));
        return {Field::Name};
    }
    const int admin = rightColumns.indexOf(kUserAdminRight);
    // Only a change that takes 用户管理 away is checked; keepUser refuses it when this row is its last
    // holder among several users.
    if (!adding && !edit.rights.value(admin) && !keepUser(db, edit.rowId).isEmpty()) {
        prompt.message(kLastUserAdmin);
        return {Field::Rights};
    }
    qint64 rowId = edit.rowId;
    QStringList granted, taken;
    // The row before the write is the baseline for the audit detail; a trimmed 'Y' counts as held
    // there.
    const QVariantMap before = adding ? QVariantMap() : db.row(QStringLiteral("SELECT * FROM 用户 WHERE rowid=?"), {edit.rowId});
    for (int i = 0; i < rightColumns.size(); ++i) {
        const bool had = before.value(rightColumns.at(i)).toString().trimmed() == QStringLiteral("Y");
        if (edit.rights.value(i) != had)
            (had ? taken : granted) << rightColumns.at(i);
    }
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
        // No row updated means the user was deleted meanwhile; the result has rowId 0, so saved()
        // is false and the form closes without a line.
        if (q.numRowsAffected() != 1) {
            prompt.message(QStringLiteral("该用户已被删除，修改没有保存。"));
            return {Field::None, 0};
        }
    }
    // A new user, or any change of rights, is logged; a change of name, code or password alone is
    // not. Example detail: "用户 张三；授予：计算器；取消：商品报废".
    if (adding || !granted.isEmpty() || !taken.isEmpty()) {
        QStringList detail{(adding ? QStringLiteral("新增用户 ") : QStringLiteral("用户 ")) + name};
        if (!granted.isEmpty())
            detail << QStringLiteral("授予：") + granted.join(QStringLiteral("、"));
        if (!taken.isEmpty())
            detail << QStringLiteral("取消：") + taken.join(QStringLiteral("、"));
        AuditLog::add(db, edit.by, AuditLog::kRightsChanged, detail.join(QStringLiteral("；")));
    }
    tx.commit();
    return {Field::None, rowId};
}

bool changePassword(Database& db, Prompt& prompt, const QString& loginName, const QString& oldPassword,
                    const QString& newPassword, const QString& repeated)
{
    const QString gone = QStringLiteral("找不到当前用户，密码没有更改。");
    // With several rows matching the name in any case, the one with the lowest rowid is used.
    const QVariantMap row = db.row(
        QStringLiteral("SELECT rowid, 密码 FROM 用户 WHERE lower(名称)=lower(?) ORDER BY rowid LIMIT 1"), {loginName});
    if (row.isEmpty()) {
        prompt.message(gone);
        return false;
    }
    const QString stored = row.value(QStringLiteral("密码")).toString();
    // Both sides are trimmed, as at login, so spaces typed around the old password do not matter.
    if (!passwordMatches(stored.trimmed(), oldPassword.trimmed())) {
        prompt.message(QStringLiteral("原密码输入错误，请重新输入。"));
        return false;
    }
    // The repeat check and the same-as-old check compare the text untrimmed.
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
    // No row updated means the row is gone or its password changed after it was read.
    if (q.numRowsAffected() != 1) {
        prompt.message(gone);
        return false;
    }
    return true;
}

} // namespace merxa::users
