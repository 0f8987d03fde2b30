#pragma once
// Tables and columns of pos.mdb, their creation, and the numbered upgrade
// steps that bring an older shop's database up to this version.
#include <QString>
#include <QStringList>
#include <QList>

namespace merxa {

class Database;

struct TableDef {
    QString name;
    QStringList columns;
};

namespace Schema {

// Version 1: the original tables. Each later step adds to it.
inline constexpr int CurrentVersion = 3;

// Every table with its columns in order, as this version has them.
const QList<TableDef>& tables();
const TableDef* table(const QString& name);
// True for money and quantity columns (stored as numbers).
bool isNumericColumn(const QString& column);

// The 53 right columns of 用户, in order.
const QStringList& rightColumns();

// Creates every table, index and first row of a new database.
void create(Database& db);
// The stored version, or -1 when the database is no Merxa database.
int version(const Database& db);
// Runs the upgrade steps after the stored version.
void upgrade(Database& db);

} // namespace Schema
} // namespace merxa
