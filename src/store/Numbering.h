#pragma once
// Document numbers (单号: prefix + 8 digits) and master codes (编号: prefix +
// 4 digits): the greatest stored value of the kind plus one.
#include <QList>
#include <QString>

namespace merxa {

class Database;

struct MasterCodeKind {
    QString prefix; // "YH"
    QString table;  // "用户"
};

const QList<MasterCodeKind>& masterCodeKinds();

// The rule itself: greatest is the greatest stored number (isNull when there
// is no row); an empty greatest number gives the bare prefix.
QString nextNumber(const QString& prefix, const QString& greatest, bool hasRow, int digits);

// The next 单号 of a kind, by prefix ("LSD") — held documents count. The
// kinds, their tables and 类别 values come from the document kinds table.
QString nextDocumentNumber(const Database& db, const QString& prefix);
// The next 编号 for a master table ("用户" -> "YH0001").
QString nextMasterCode(const Database& db, const QString& table);

} // namespace merxa
