#pragma once
// Suppliers (供应商), customers (客户) and employees (业务员): one table of
// kinds drives the three work panels and the three record forms.
#include "masterdata/ListQuery.h"
#include "core/ListModel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace merxa {

class Database;
class Prompt;

struct PartnerField {
    QString column;       // "电话"
    QString label;        // "电话"
    QString missing;      // "请输入电话。"; empty when optional
    QString emptyOnAdd;   // stored for an empty optional field on add ("无")
    bool required() const { return !missing.isEmpty(); }
};

struct PartnerKind {
    enum Id { Supplier, Customer, Employee };
    Id id;
    QString table;          // "供应商"
    QString title;          // "供应商信息": panel, print title and form caption
    QString formObjectName; // "frmProvider1"
    int panelIndex;         // 17: Command17_n, the panel number
    int listIndex;          // 22: ListView1_22
    int comboIndex;         // 32: Combo1_32
    int textIndex;          // 20: Text1_20
    QList<PartnerField> fields;
    QStringList headings;
    QStringList queryFields;

    static const PartnerKind& get(Id id);
};

namespace partners {

QVector<ListColumn> listColumns(const PartnerKind& kind);
// Every row matching the condition as a list line, in table order.
QVector<ListRow> lines(const Database& db, const PartnerKind& kind, const ListQuery& condition);
// GYS0001, KH0001, YG0001 ...
QString proposeCode(const Database& db, const PartnerKind& kind);

// Saves the form's texts (one per field, in field order). Returns the index
// of the first missing required field (after telling the user), or -1 when
// saved; then line holds the list line to add or update. On add, empty
// optional fields are stored as "无" and the hire date as "yyyy-MM-dd"; on
// modify every text is stored as typed and the line shows "无" for the
// empty optional ones.
int save(Database& db, Prompt& prompt, const PartnerKind& kind, const QStringList& values,
         const QString& loadedCode, ListRow* line = nullptr);
// Asks "确认删除[code]吗?" and deletes the row. True when deleted.
bool remove(Database& db, Prompt& prompt, const PartnerKind& kind, const QString& code);
// Every 名称 of the table in table order, for the callers' drop-downs.
QStringList names(const Database& db, const PartnerKind& kind);

} // namespace partners
} // namespace merxa
