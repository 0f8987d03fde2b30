/*
 * Backs the brand and unit lists with plain SQL against the table the kind names: read every row,
 * propose the next code, save one row, delete one row. The two kinds are function-local statics
 * whose strings also name the list and edit windows and their buttons. save and remove report to
 * the user through Prompt, and the Field that save returns tells the caller which box to focus.
 */
#include "masterdata/AttributeLists.h"

#include "store/Database.h"
#include "store/Numbering.h"
#include "core/Prompt.h"

#include <QSqlQuery>

namespace merxa {

const AttributeKind& AttributeKind::brand()
{
    // Fields in declaration order: table, list caption, list window, list view, button prefix,
    // edit caption, edit window.
    static const AttributeKind k{QStringLiteral("商品品牌"),   QStringLiteral("商品品牌"),
                                 QStringLiteral("frmGoodsPinPai"), QStringLiteral("ListView1_18"),
                                 QStringLiteral("Command13_"), QStringLiteral("商品品牌信息"),
                                 QStringLiteral("frmBrand")};
    return k;
}

const AttributeKind& AttributeKind::unit()
{
    static const AttributeKind k{QStringLiteral("基本计量单位"), QStringLiteral("商品单位"),
                                 QStringLiteral("frmGoodsBaseUnit"), QStringLiteral("ListView1_36"),
                                 QStringLiteral("Command27_"), QStringLiteral("基本单位信息"),
                                 QStringLiteral("frmUnit1")};
    return k;
}

namespace attributes {

QVector<ListColumn> listColumns()
{
    return {{QStringLiteral("编号"), 100}, {QStringLiteral("名称"), 200}};
}

QVector<ListRow> lines(const Database& db, const AttributeKind& kind)
{
    QVector<ListRow> out;
    // The table name is spliced into the SQL text with arg rather than bound, because SQL
    // parameters cannot name a table.
    QSqlQuery q = db.exec(QStringLiteral("SELECT 编号, 名称 FROM %1 ORDER BY rowid").arg(kind.table));
    while (q.next())
        out.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return out;
}

QString proposeCode(const Database& db, const AttributeKind& kind)
{
    return nextMasterCode(db, kind.table);
}

Field save(Database& db, Prompt& prompt, const AttributeKind& kind, const QString& code, const QString& name,
           const QString& loadedCode)
{
    // Both blank checks come before any write, so a blank field changes nothing in the table.
    if (code.trimmed().isEmpty()) {
        prompt.message(QStringLiteral("请输入编号。"));
        return Field::Code;
    }
    if (name.trimmed().isEmpty()) {
        prompt.message(QStringLiteral("请输入名称。"));
        return Field::Name;
    }
    // A non-empty loadedCode means a change. The WHERE uses the code as it was loaded while the
    // new values are trimmed, so the code itself can be renamed here.
    if (!loadedCode.isEmpty()) {
        db.exec(QStringLiteral("UPDATE %1 SET 编号=?, 名称=? WHERE 编号=?").arg(kind.table),
                {code.trimmed(), name.trimmed(), loadedCode});
        prompt.message(QStringLiteral("修改成功。"));
    } else {
        db.exec(QStringLiteral("INSERT INTO %1 (编号, 名称) VALUES (?, ?)").arg(kind.table),
                {code.trimmed(), name.trimmed()});
        prompt.message(QStringLiteral("新增成功。"));
    }
    return Field::None;
}

bool remove(Database& db, Prompt& prompt, const AttributeKind& kind, const QString& code)
{
    // Answering no returns false and leaves the table untouched.
    if (!prompt.askYesNo(QStringLiteral("确认删除[%1]吗?").arg(code)))
        return false;
    db.exec(QStringLiteral("DELETE FROM %1 WHERE 编号=?").arg(kind.table), {code});
    return true;
}

} // namespace attributes
} // namespace merxa
