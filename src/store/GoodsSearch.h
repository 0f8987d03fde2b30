#pragma once
// Substring search over the goods without reading the whole table: an index
// of the character grams of 商品名称 and one of the short pieces of 商品编号,
// kept in step with 商品信息 by the database itself. A search through it finds exactly the rows
// "column LIKE '%text%'" finds, in the same (rowid) order, a page at a time:
// the index narrows the rows down, the same LIKE condition then decides.
//
// Everything the index is made of belongs to this one file, so another
// database engine gives it its own implementation here and nothing else
// changes.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace merxa {

class Database;

namespace GoodsSearch {

// True for the goods columns the index covers (商品编号, 商品名称).
bool covers(const QString& column);

// Creates the index with what keeps it in step, and fills it from the goods
// already stored. Part of schema version 7.
void create(Database& db);
// Makes the index as this program has it when the file holds an earlier
// one (names and codes in one index, as programs before this one made it).
// It holds nothing but what the goods say, so it is made again on opening.
void ensure(Database& db);
// Takes the index away (create() makes it again): a program that adds a
// whole catalogue at once fills the table first and the index once after,
// rather than row by row through the triggers.
void drop(Database& db);
// True when the database holds the index.
bool present(const Database& db);

// How to read the goods whose column matches a LIKE pattern through the
// index: the rows come from `from` (the goods table named g), are paged by
// `rowid` and must meet every condition, with binds bound in order.
struct Plan {
    QString from;
    QString rowid;
    QStringList conditions;
    QVariantList binds;
};
// The plan for "column LIKE pattern" ('%' and '_' as LIKE reads them), or
// nothing when the index cannot narrow that pattern (a column it does not
// cover, a pattern of wildcards only): the caller then reads the table.
std::optional<Plan> plan(const QString& column, const QString& pattern);
// The plan on this database: the one above on a file that holds the index;
// nothing on the server, whose index on the goods table answers the list's
// plain condition, nor on a file without the index.
std::optional<Plan> plan(const Database& db, const QString& column, const QString& pattern);

} // namespace GoodsSearch
} // namespace merxa
