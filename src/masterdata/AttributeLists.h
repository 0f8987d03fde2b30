#pragma once
// The two short lists behind the goods form's drop-downs: brands (商品品牌)
// and units (基本计量单位). One list window and one edit window serve both,
// driven by the kind.
#include "core/ListModel.h"

#include <QString>

namespace merxa {

class Database;
class Prompt;

struct AttributeKind {
    QString table;            // "商品品牌"
    QString listCaption;      // "商品品牌"
    QString listObjectName;   // "frmGoodsPinPai"
    QString listViewName;     // "ListView1_18"
    QString buttonPrefix;     // "Command13_"
    QString editCaption;      // "商品品牌信息"
    QString editObjectName;   // "frmBrand"

    static const AttributeKind& brand();
    static const AttributeKind& unit();
};

namespace attributes {

QVector<ListColumn> listColumns();
// Every row as a line (编号, 名称), trimmed, in table order.
QVector<ListRow> lines(const Database& db, const AttributeKind& kind);
// The proposed code: prefix + 4 digits after the greatest code (PP0001 ...).
QString proposeCode(const Database& db, const AttributeKind& kind);

enum class Field { None, Code, Name };
// Checks both fields, then adds (loadedCode empty) or changes the row of
// loadedCode. Tells "新增成功。" / "修改成功。" or the missing field.
Field save(Database& db, Prompt& prompt, const AttributeKind& kind, const QString& code, const QString& name,
           const QString& loadedCode);
// Asks "确认删除[code]吗?" and deletes the row. True when deleted.
bool remove(Database& db, Prompt& prompt, const AttributeKind& kind, const QString& code);

} // namespace attributes
} // namespace merxa
