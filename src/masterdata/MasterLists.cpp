/*
 * Defines the RecordKind of each master list: its table, title, fields marked required or
 * optional, list columns and query fields. The kinds are built once into a static list in
 * MasterList order. Suppliers and customers share tradeFields. Employees get their own fields, a
 * fixed gender choice and a hire-date check. The customer kind also gets keep and refuseModify
 * hooks that protect the walk-in customer row.
 */
#include "masterdata/MasterLists.h"

#include "store/Database.h"
#include "store/Format.h"
#include "store/Schema.h"
#include "store/Utf8.h"

#include <QDate>
#include <QHash>

namespace merxa {

namespace {

RecordField required(const char* column, const char* label)
{
    return requiredField(s(column), s(label));
}

// An optional field left empty while adding is filled with emptyOnAdd, "无" by default.
RecordField optional(const char* column, const char* label, const QString& emptyOnAdd = QStringLiteral("无"))
{
    return optionalField(s(column), s(label), emptyOnAdd);
}

// The list columns: a heading per field (the field's column unless given).
QVector<ListColumn> columns(const QList<RecordField>& fields, const QStringList& headings)
{
    static const QHash<QString, int> widths = {{s("名称"), 180}, {s("地址"), 180},
                                               {s("备注"), 140}, {s("电话"), 110}, {s("传真"), 110},
                                               {s("账号"), 150}, {s("账户"), 150}, {s("身份证号"), 150}};
    QVector<ListColumn> out;
    for (int i = 0; i < fields.size(); ++i) {
        ListColumn c;
        // Headings are matched by position and fall back to the column name; the width looks up
        // the heading, so the customers' heading 账户 over column 账号 gets 150, and an unlisted
        // heading gets 80.
        c.heading = headings.value(i, fields.at(i).column);
        c.field = fields.at(i).column;
        c.width = widths.value(c.heading, 80);
        out << c;
    }
    return out;
}

QList<RecordField> tradeFields()
{
    return {required("编号", "编号"),     required("名称", "名称"),         required("电话", "电话"),
            optional("传真", "传真"),     required("地址", "地址"),         optional("邮编", "邮编"),
            required("联系人", "联系人"), optional("开户银行", "开户银行"), optional("账号", "账号"),
            optional("备注", "备注")};
}

QStringList split(const char* list)
{
    return s(list).split(u',');
}

// A typed hire date as "yyyy-MM-dd"; a new employee needs a real date.
QString checkHireDate(QString& value, bool adding)
{
    // Only checked when adding; a modified employee keeps its stored text.
    if (!adding)
        return {};
    const QString t = value.trimmed();
    // Formats are tried in order: "2024/3/1" fails yyyy-M-d, matches yyyy/M/d, and is rewritten
    // into value through fmtDate.
    for (const char* f : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd", "yyyy年M月d日"}) {
        const QDate d = QDate::fromString(t, s(f));
        if (d.isValid()) {
            value = fmtDate(d);
            return {};
        }
    }
    // A non-empty return is the refusal message; an empty one means the value was accepted.
    return s("请输入正确的入职日期，例如 2024-03-01。");
}

RecordKind partner(const char* table, const char* title, QList<RecordField> fields, const QStringList& headings,
                   const QStringList& query)
{
    RecordKind k;
    k.table = s(table);
    k.title = s(title);
    k.fields = std::move(fields);
    k.columns = columns(k.fields, headings);
    k.queryFields = query;
    return k;
}

RecordKind attribute(const char* table, const char* title)
{
    RecordKind k;
    k.table = s(table);
    k.title = s(title);
    k.fields = {required("编号", "编号"), required("名称", "名称")};
    k.columns = columns(k.fields, {});
    // The two columns get fixed widths of 100 and 200 instead of the lookup defaults.
    k.columns[0].width = 100;
    k.columns[1].width = 200;
    return k;
}

} // namespace

const RecordKind& masterList(MasterList list)
{
    static const QList<RecordKind> kinds = [] {
        const QStringList tradeQuery = split("编号,名称,电话,传真,地址,联系人,账号");
        QList<RecordField> worker = {required("编号", "编号"),       required("名称", "姓名"),
                                     required("性别", "性别"),       optional("部门", "部门"),
                                     optional("职务", "职 务"),      required("身份证号", "身份证号"),
                                     required("电话", "电话"),       optional("地址", "地址"),
                                     required("入职日期", "入职日期"), optional("备注", "备注", QStringLiteral(""))};
        // Index 2 is 性别 and index 8 is 入职日期 in the list above.
        worker[2].choices = split("男,女");
        worker[8].check = checkHireDate;
        RecordKind customers = partner("客户", "客户信息", tradeFields(),
                                       split("编号,名称,电话,传真,地址,邮编,联系人,开户银行,账户,备注"), tradeQuery);
        // Every retail sale starts with the walk-in customer: it stays.
        auto isWalkIn = [](const Database& db, qint64 rowId) {
            // Compares the row's trimmed name with Schema::kWalkInCustomer.
            return db.scalar(QStringLiteral("SELECT 名称 FROM 客户 WHERE rowid=?"), {rowId}).toString().trimmed()
                == Schema::kWalkInCustomer;
        };
        customers.keep = [isWalkIn](const Database& db, qint64 rowId) {
            return isWalkIn(db, rowId) ? QStringLiteral("%1是零售单默认的客户，不能删除。").arg(Schema::kWalkInCustomer)
                                       : QString();
        };
        // Renamed, it would be gone from the till, which would fall back to
        // the first customer in the list.
        customers.refuseModify = [isWalkIn](const Database& db, qint64 rowId, const QStringList& stored) {
            // Position of 名称 in the stored values.
            const int name = 1; // 编号, 名称, ...
            // Other customers, and edits that keep the walk-in name, are allowed (-1). A rename is
            // refused on field 1 with its message.
            if (!isWalkIn(db, rowId) || stored.value(name) == Schema::kWalkInCustomer)
                return std::pair<int, QString>{-1, QString()};
            return std::pair<int, QString>{name, QStringLiteral("%1是零售单默认的客户，不能改名。").arg(Schema::kWalkInCustomer)};
        };
        // Suppliers pass no headings, so their columns are headed by the column names.
        return QList<RecordKind>{
            partner("供应商", "供应商信息", tradeFields(), {}, tradeQuery),
            customers,
            partner("业务员", "员工信息", worker, split("编号,姓名,性别,部门,职务,身份证号,电话,地址,入职日期,备注"),
                    split("编号,名称,电话,地址,身份证号")),
            attribute("商品品牌", "商品品牌"),
            attribute("基本计量单位", "商品单位"),
        };
    }();
    return kinds.at(int(list));
}

} // namespace merxa
