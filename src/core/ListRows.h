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

    enum class Format { Text, Money, Date, Secret };
    static Format formatOf(const QString& tag);
    static QString cellText(const QVariant& value, Format format);

private:
    QVector<int> m_index;
    QVector<Format> m_format;
};

// "a","b",... : the source fields of the columns, for a SELECT.
QString selectFields(const QVector<ListColumn>& columns);

// Every row of the table matching the condition as list lines, in table
// order.
QVector<ListRow> readList(const Database& db, const QString& table, const QVector<ListColumn>& columns,
                          const ListQuery& condition = {});

} // namespace merxa
