/*
 * Describes the three partner kinds in one static table and does their database work: listing,
 * proposing a code, saving, deleting and listing names. Each query is built from the kind's table
 * and its field columns in field order. That way the form's texts, the stored columns and the list
 * line share one index. Values are bound as parameters, and only table and column names go into
 * the SQL text.
 */
#include "masterdata/Partners.h"

#include "store/Database.h"
#include "store/Format.h"
#include "store/Numbering.h"
#include "core/Prompt.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

namespace merxa {

namespace {

// Stored for an empty optional field on add, and shown for one on change.
const QString kNone = QStringLiteral("无");

// A field is required exactly when its missing-value message is non-empty; e.g. "电话" gives
// "请输入电话。".
PartnerField required(const char* column, const char* label)
{
    const QString l = QString::fromUtf8(label);
    return {QString::fromUtf8(column), l, QStringLiteral("请输入%1。").arg(l), {}};
}

// Optional fields carry no message. Passing an empty emptyOnAdd keeps an empty optional value
// empty on add.
PartnerField optional(const char* column, const char* label, const QString& emptyOnAdd = kNone)
{
    return {QString::fromUtf8(column), QString::fromUtf8(label), {}, emptyOnAdd};
}

// Suppliers and customers share these ten fields. 编号 stays first because the form proposes the
// code into field 0 and the panel deletes by cell 0.
QList<PartnerField> tradeFields()
{
    return {required("编号", "编号"),     required("名称", "名称"),       required("电话", "电话"),
            optional("传真", "传真"),     required("地址", "地址"),       optional("邮编", "邮编"),
            required("联系人", "联系人"), optional("开户银行", "开户银行"), optional("账号", "账号"),
            optional("备注", "备注")};
}

QStringList split(const char* s)
{
    return QString::fromUtf8(s).split(u',');
}

const QString kHireDate = QStringLiteral("入职日期");

// The typed hire date as "yyyy-MM-dd"; empty when it is no date.
QString hireDate(const QString& typed)
{
    const QString t = typed.trimmed();
    // Formats are tried in order and the first valid date wins. E.g. "2024/3/1" fails "yyyy-M-d"
    // and matches "yyyy/M/d"; "20240301" matches only "yyyyMMdd".
    for (const char* f : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd", "yyyy年M月d日"}) {
        const QDate d = QDate::fromString(t, QString::fromUtf8(f));
        if (d.isValid())
            return fmtDate(d);
    }
    return {};
}

} // namespace

const PartnerKind& PartnerKind::get(Id id)
{
    // Built once on first use. Entries are appended in enum order so that kinds.at(id) finds the
    // matching kind. The four numbers are the panel, list, combo and text indexes. Headings follow
    // the labels (e.g. 姓名 for the employee 名称 column), while queryFields name columns.
    static const QList<PartnerKind> kinds = [] {
        const QStringList tradeQuery = split("编号,名称,电话,传真,地址,联系人,账号");
        QList<PartnerKind> k;
        k << PartnerKind{Supplier, QStringLiteral("供应商"), QStringLiteral("供应商信息"),
                         QStringLiteral("frmProvider1"), 17, 22, 32, 20, tradeFields(),
                         split("编号,名称,电话,传真,地址,邮编,联系人,开户银行,账号,备注"), tradeQuery};
        k << PartnerKind{Customer, QStringLiteral("客户"), QStringLiteral("客户信息"),
                         QStringLiteral("frmCustomer1"), 18, 23, 33, 21, tradeFields(),
                         split("编号,名称,电话,传真,地址,邮编,联系人,开户银行,账户,备注"), tradeQuery};
        k << PartnerKind{Employee, QStringLiteral("业务员"), QStringLiteral("员工信息"),
                         QStringLiteral("frmOperation1"), 19, 24, 34, 22,
                         {required("编号", "编号"), required("名称", "姓名"), required("性别", "性别"),
                          optional("部门", "部门"), optional("职务", "职 务"), required("身份证号", "身份证号"),
                          required("电话", "电话"), optional("地址", "地址"), required("入职日期", "入职日期"),
                          optional("备注", "备注", QString())},
                         split("编号,姓名,性别,部门,职务,身份证号,电话,地址,入职日期,备注"),
                         split("编号,名称,电话,地址,身份证号")};
        return k;
    }();
    return kinds.at(id);
}

namespace partners {

QVector<ListColumn> listColumns(const PartnerKind& kind)
{
    QVector<ListColumn> cols;
    static const QHash<QString, int> widths = {{QStringLiteral("名称"), 180}, {QStringLiteral("地址"), 180},
                                               {QStringLiteral("备注"), 140}, {QStringLiteral("电话"), 110},
                                               {QStringLiteral("传真"), 110}, {QStringLiteral("账号"), 150},
                                               {QStringLiteral("账户"), 150}, {QStringLiteral("身份证号"), 150}};
    // One column per heading; headings without an entry default to width 80, e.g. 邮编.
    for (const QString& h : kind.headings)
        cols.append({h, widths.value(h, 80)});
    return cols;
}

QVector<ListRow> lines(const Database& db, const PartnerKind& kind, const ListQuery& condition)
{
    QStringList cols;
    // Selects the field columns, so each row has one trimmed value per field in field order.
    for (const PartnerField& f : kind.fields)
        cols << f.column;
    QVariantList binds;
    const QString where = condition.where(binds);
    // condition.where fills binds, and its text is appended directly after the table name. Rows
    // come back in rowid order.
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY rowid").arg(cols.join(u','), kind.table, where),
                          binds);
    QVector<ListRow> out;
    while (q.next()) {
        ListRow r;
        for (int i = 0; i < cols.size(); ++i)
            r << q.value(i).toString().trimmed();
        out.append(r);
    }
    return out;
}

QString proposeCode(const Database& db, const PartnerKind& kind)
{
    return nextMasterCode(db, kind.table);
}

int save(Database& db, Prompt& prompt, const PartnerKind& kind, const QStringList& values,
         const QString& loadedCode, ListRow* line)
{
    // Missing trailing values count as empty, and every value is trimmed before it is checked or
    // stored.
    auto typed = [&values](int i) { return i < values.size() ? values.at(i).trimmed() : QString(); };
    // Required fields are checked first, in field order, before the hire date is parsed. So the
    // first empty one is reported and nothing is written.
    for (int i = 0; i < kind.fields.size(); ++i) {
        if (kind.fields.at(i).required() && typed(i).isEmpty()) {
            prompt.message(kind.fields.at(i).missing);
            return i;
        }
    }
    const bool modify = !loadedCode.isEmpty();
    QStringList stored, shown, cols;
    for (int i = 0; i < kind.fields.size(); ++i) {
        const PartnerField& f = kind.fields.at(i);
        QString v = typed(i);
        // The hire date is parsed only on add; a change stores the typed text.
        if (!modify && f.column == kHireDate) {
            v = hireDate(v);
            if (v.isEmpty()) {
                prompt.message(QStringLiteral("请输入正确的入职日期，例如 2024-03-01。"));
                return i;
            }
        }
        // E.g. an empty supplier 传真 on add is stored and shown as 无. An employee's empty 备注 stays
        // empty because its emptyOnAdd is empty.
        if (!modify && !f.required() && v.isEmpty())
            v = f.emptyOnAdd;
        stored << v;
        // On change, an empty optional field is stored empty but shown as 无.
        shown << (modify && !f.required() && v.isEmpty() ? kNone : v);
        cols << f.column;
    }
    QVariantList binds;
    for (const QString& v : stored)
        binds << v;
    if (modify) {
        binds << loadedCode;
        // Joining with "=?," plus the final "=?" yields "a=?,b=?,c=?". The old code is bound last
        // for WHERE 编号=?, so the row is found under its old code even when 编号 was changed.
        db.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE 编号=?").arg(kind.table, cols.join(QStringLiteral("=?,"))),
                binds);
    } else {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        // One placeholder per column, bound in the same order as stored.
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kind.table, cols.join(u','), marks.join(u',')),
                binds);
    }
    // The success message and the line are set only after the write returns.
    prompt.message(modify ? QStringLiteral("修改成功。") : QStringLiteral("新增成功。"));
    if (line)
        *line = shown;
    return -1;
}

bool remove(Database& db, Prompt& prompt, const PartnerKind& kind, const QString& code)
{
    // A "no" answer returns false without touching the database.
    if (!prompt.askYesNo(QStringLiteral("确认删除[%1]吗?").arg(code)))
        return false;
    db.exec(QStringLiteral("DELETE FROM %1 WHERE 编号=?").arg(kind.table), {code});
    return true;
}

QStringList names(const Database& db, const PartnerKind& kind)
{
    QStringList out;
    // Reads the 名称 column of every row; for employees, that is the column labelled 姓名.
    QSqlQuery q = db.exec(QStringLiteral("SELECT 名称 FROM %1 ORDER BY rowid").arg(kind.table));
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

} // namespace partners
} // namespace merxa
