#pragma once
// The one row builder of every list read from a table: the list's column
// descriptions say which field each column shows and in what format, so a
// list is described once and read the same way everywhere.
#include "core/ListModel.h"
#include "core/ListQuery.h"

#include <QSqlRecord>
#include <QVector>

class QSqlQuery;

namespace merxa {

class Database;

// A stored value as a list shows it under a column format ("text", "money",
// "date").
QString cellText(const QVariant& value, const QString& format);

// Builds list lines from the rows of a query: each column reads its source
// field (found once by name) and formats it by its tag.
class RowBuilder {
public:
    RowBuilder(const QVector<ListColumn>& columns, const QSqlRecord& record);
    ListRow row(const QSqlQuery& q) const;

    enum class Format { Text, Money, Quantity, Date, Secret };
    static Format formatOf(const QString& tag);
    static QString cellText(const QVariant& value, Format format);

private:
    QVector<int> m_index;
    QVector<Format> m_format;
};

// Reads a long list a page at a time in rowid order: each page the rows
// after the last one read, up to the last row that existed when the list
// was opened (a row added afterwards is shown by the screen that added it,
// never a second time by the next page).
class RowPager {
public:
    // select: "SELECT t.rowid, <fields of the columns> FROM table t"; rowid:
    // "t.rowid"; table: the table whose last rowid bounds the list.
    RowPager(const Database& db, QString select, QString rowid, const QString& table,
             const QVector<ListColumn>& columns);
    // Appends up to max rows matching the conditions; false when no more.
    bool read(QStringList conditions, QVariantList binds, QVector<ListRow>& out, int max);
    // Starts again from the first row (the next segment of a list).
    void restart() { m_last = -1; }

private:
    const Database& m_db;
    QString m_select, m_rowid;
    QVector<ListColumn> m_columns;
    qint64 m_last = -1;
    qint64 m_max = 0;
};

// "a","b",... : the source fields of the columns, for a SELECT.
QString selectFields(const QVector<ListColumn>& columns);

// Every row of the table matching the condition as list lines, in table
// order.
QVector<ListRow> readList(const Database& db, const QString& table, const QVector<ListColumn>& columns,
                          const ListQuery& condition = {});

} // namespace merxa
