/*
 * A table model whose rows come either all at once from setRows or in batches from a fetcher given
 * to setSource. The fetcher fills a vector with up to the asked number of rows and returns whether
 * more are left; once it returns false it is dropped, and canFetchMore then reports no more rows.
 * Views pull batches through fetchMore, while fetchAll and LVCopy drain the fetcher at once.
 * setRows, clear and setColumns reset the model; row edits send the matching insert, remove or
 * change signals.
 */
#include "core/ListModel.h"

namespace merxa {

ListRow ListModel::rowAt(int row) const
{
    return m_rows.row(row);
}

QVector<ListRow> ListModel::rows() const
{
    QVector<ListRow> out;
    out.reserve(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r)
        out.append(m_rows.row(r));
    return out;
}

void ListModel::appendAll(const QVector<ListRow>& rows)
{
    for (const ListRow& r : rows)
        m_rows.append(r);
}

ListModel::ListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ListModel::setColumns(const QVector<ListColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void ListModel::setColumnWidth(int c, int width)
{
    m_columns[c].width = width;
    Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
}

void ListModel::setRows(QVector<ListRow> rows)
{
    beginResetModel();
    // Dropping the fetcher keeps a later fetchMore from appending rows from the old source.
    m_fetcher = {};
    m_rows.clear();
    m_rows.reserve(rows.size());
    appendAll(rows);
    endResetModel();
}

void ListModel::setSource(Fetcher fetcher, int batchSize)
{
    beginResetModel();
    m_rows.clear();
    m_fetcher = std::move(fetcher);
    // A batch size under 1 becomes 1. A fetcher with nothing left after the first batch is dropped
    // before any view sees the model.
    m_batch = qMax(1, batchSize);
    QVector<ListRow> first;
    if (m_fetcher && !m_fetcher(first, m_batch))
        m_fetcher = {};
    appendAll(first);
    endResetModel();
}

void ListModel::clear()
{
    setRows({});
}

void ListModel::appendRow(const ListRow& row)
{
    insertRowAt(m_rows.size(), row);
}

void ListModel::insertRowAt(int row, const ListRow& values)
{
    beginInsertRows({}, row, row);
    m_rows.insert(row, values);
    endInsertRows();
}

void ListModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.remove(row);
    endRemoveRows();
}

void ListModel::setRow(int row, const ListRow& values)
{
    m_rows.replace(row, values);
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ListModel::setCell(int row, int column, const QString& text)
{
    ListRow r = m_rows.row(row);
    // A short row is padded with empty texts: setting column 5 of a 3-cell row adds empty cells 3,
    // 4 and 5, then sets cell 5.
    while (r.size() <= column)
        r.append(QString());
    r[column] = text;
    m_rows.replace(row, r);
    Q_EMIT dataChanged(index(row, column), index(row, column));
}

void ListModel::fetchBatch(int max)
{
    if (!m_fetcher)
        return;
    QVector<ListRow> more;
    const bool left = m_fetcher(more, max);
    if (!left)
        m_fetcher = {};
    // An empty batch inserts nothing, since beginInsertRows needs a last row that is not before
    // the first.
    if (more.isEmpty())
        return;
    beginInsertRows({}, m_rows.size(), m_rows.size() + more.size() - 1);
    appendAll(more);
    endInsertRows();
}

void ListModel::fetchAll()
{
    // Batches small enough that the rows in flight stay a small part of
    // the list.
    while (m_fetcher)
        fetchBatch(500);
}

QString ListModel::cell(int row, int column) const
{
    return m_rows.cell(row, column);
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns.at(index.column()).align | Qt::AlignVCenter);
    return {};
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, and sections outside the columns, fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).heading;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns.at(section).align | Qt::AlignVCenter);
    return {};
}

bool ListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && bool(m_fetcher);
}

void ListModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        fetchBatch(m_batch);
}

void LVCopy(ListModel& from, ListModel& to)
{
    // The whole source is fetched first, and each copied row gets only as many cells as the target
    // has columns.
    from.fetchAll();
    const int n = to.columnCount();
    for (int r = 0; r < from.rowCount(); ++r) {
        ListRow copy;
        for (int c = 0; c < n; ++c)
            copy << from.cell(r, c);
        to.appendRow(copy);
    }
}

} // namespace merxa
