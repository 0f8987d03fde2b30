#pragma once
// The rows of one list (a goods list, a document history, a report): columns
// with headings, widths and alignment, rows of display texts. Rows can be
// filled at once or fetched in batches from a source, so a list of 300,000
// goods shows its first rows at once and the rest as the user scrolls.
#include "core/RowStore.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace merxa {

// One column of a list: its heading, width and alignment, its format and,
// for lists read from a table, the column it shows (see core/ListRows.h).
struct ListColumn {
    QString heading;
    int width = 80;                  // pixels; 0 hides the column
    Qt::Alignment align = Qt::AlignLeft;
    // The format of the column's texts (and of its export): "text" (trimmed),
    // "money" ("0.00"), "quantity" ("0.00", or "0.000" when a third place is
    // there), "date" ("yyyy-MM-dd"), "secret" (always "******").
    QString tag = QStringLiteral("text");
    // The source field of a list read from a table: a column name of the
    // program's own, never one a user typed. Empty: the heading.
    QString field = {};
    // A cell worked out by the query rather than stored: an SQL expression
    // of the program's own (never a user's text), read under source().
    QString expression = {};

    QString source() const { return field.isEmpty() ? heading : field; }
};

using ListRow = QStringList;

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Appends up to max rows to out; returns false when no rows are left.
    using Fetcher = std::function<bool(QVector<ListRow>& out, int max)>;

    explicit ListModel(QObject* parent = nullptr);

    void setColumns(const QVector<ListColumn>& columns);
    const QVector<ListColumn>& columns() const { return m_columns; }
    const ListColumn& column(int c) const { return m_columns.at(c); }
    void setColumnWidth(int c, int width);

    // Replaces all rows.
    void setRows(QVector<ListRow> rows);
    // Replaces all rows with a source read in batches of batchSize; the first
    // batch is read at once.
    void setSource(Fetcher fetcher, int batchSize = 500);
    void clear();
    void appendRow(const ListRow& row);
    void insertRowAt(int row, const ListRow& values);
    void removeRowAt(int row);
    void setRow(int row, const ListRow& values);
    void setCell(int row, int column, const QString& text);

    // Reads the rest of the source (before printing, exporting, copying).
    void fetchAll();
    bool hasMoreRows() const { return bool(m_fetcher); }

    // Rows are kept compactly (core/RowStore.h), so a long list stays small:
    // rowAt() and rows() make copies. Walk a long list with rowCount() and
    // cell() or rowAt() rather than rows().
    ListRow rowAt(int row) const;
    QString cell(int row, int column) const;
    QVector<ListRow> rows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void fetchBatch(int max);
    void appendAll(const QVector<ListRow>& rows);

    QVector<ListColumn> m_columns;
    RowStore m_rows;
    Fetcher m_fetcher;
    int m_batch = 500;
};

// Appends the rows of one list to another, column by column.
void LVCopy(ListModel& from, ListModel& to);

} // namespace merxa
