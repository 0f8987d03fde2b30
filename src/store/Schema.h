#pragma once
// Tables and columns of pos.mdb in one table that says which version added
// each column. A new file, the upgrade of an older file and the tests' older
// files are all built from it.
//
// Adding a column: one line in kAddedColumns (Schema.cpp) with the next
// version number, and CurrentVersion raised to it. A column of 系统设置 takes
// its value in the existing row from SettingsStore::defaults(). A step that
// must also change data registers it in kDataSteps under its version. A new
// user right is a row of UserRights with its version instead.
#include <QList>
#include <QString>
#include <QStringList>

namespace merxa {

class Database;

enum class ColumnType {
    Text,    // TEXT
    Number,  // money and quantities: NUMERIC(18,4)
    Integer, // INTEGER
};

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text;
    int since = 1; // the schema version that added the column
};

struct TableDef {
    QString name;
    QStringList columns;    // every column of this version, in order
    QList<ColumnDef> defs = {}; // the same columns with type and version
    int since = 1;          // the schema version that added the table

    // The columns the given version had, in order.
    QStringList columnsAt(int version) const;
};

namespace Schema {

// 1: the original tables; 2: web addresses; 3: mail port and security;
// 4: receipt paper width; 5: remarks on payment and receipt lines;
// 7: the goods search index (store/GoodsSearch.h); 8: the receipt switch
// 打印小票, the landing panel 登录后打开 and the walk-in customer 零售客户;
// 9: every table of the file declares its row number (RowId below);
// 10: payment methods and payment lines, members' stored value, shifts;
// 11: the label scale's barcodes 条码秤前缀, 条码秤格式, 条码秤小数位;
// 12: the audit log 操作日志 (store/AuditLog.h) and the right to read it.
// A table added later lists its typed columns with later() in Schema.cpp.
inline constexpr int CurrentVersion = 12;
// The version from which every table has its row number as a column.
inline constexpr int RowIdVersion = 9;

// The customer of a sale to a passer-by: every retail sale starts with it.
inline const QString kWalkInCustomer = QStringLiteral("零售客户");
// The rows a new database holds in a table (its settings row, the root
// category, the first payment methods); 0 for every other table.
int rowsOfNewDatabase(const QString& table);
// Adds the walk-in customer when no customer has that name.
void ensureWalkInCustomer(Database& db);

// Every row's number, given by the database when the row is added, never
// changed, in the order rows were added: lists page by it, forms address a
// row by it, under the one name rowid on both engines, always the first
// column of a table. The file declares it as "rowid INTEGER PRIMARY KEY"
// (the engine's own row number made a column, which a VACUUM keeps; files
// before version 9 are rebuilt once so); the server has an identity
// column that also takes given numbers (a shop copied from its file keeps
// them).
inline constexpr const char* RowId = "rowid";

// Every table with its columns in order, as this version has them.
const QList<TableDef>& tables();
const TableDef* table(const QString& name);

// The right columns of 用户 in the order the table holds them (the rights
// table of UserRights, first version first).
const QStringList& rightColumns();

// Creates every table, index and first row of a new database.
void create(Database& db);
// Creates the tables, indexes and first rows exactly as the given (older)
// version wrote them, and stores that version. Used by create() and by the
// tests' older files.
void createAt(Database& db, int version);
// The stored version, or -1 when the database is no Merxa database.
int version(const Database& db);
// Runs the upgrade steps after the stored version in one transaction: when
// a step fails (DbError) the file stays at its old version with its data.
void upgrade(Database& db);

} // namespace Schema
} // namespace merxa
