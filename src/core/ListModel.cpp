#include "core/ListModel.h"

namespace merxa {

namespace {
constexpr QChar kSep = QChar(0x1F);
}

QString ListModel::pack(const ListRow& row)
{
    QString s;
    qsizetype n = row.size();
    for (const QString& c : row)
        n += c.size();
    s.reserve(n);
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0)
            s += kSep;
        const QString& c = row.at(i);
        if (c.contains(kSep))
            s += QString(c).replace(kSep, u' ');
        else
            s += c;
    }
    s.squeeze();
    return s;
}

ListRow ListModel::unpack(const QString& packed)
{
    if (packed.isEmpty())
        return {};
    return packed.split(kSep);
}

ListRow ListModel::rowAt(int row) const
{
    return unpack(m_rows.at(row));
}

QVector<ListRow> ListModel::rows() const
{
    QVector<ListRow> out;
    out.reserve(m_rows.size());
    for (const QString& r : m_rows)
        out.append(unpack(r));
    return out;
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
    m_fetcher = {};
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const ListRow& r : rows)
        m_rows.append(pack(r));
    endResetModel();
}

void ListModel::setSource(Fetcher fetcher, int batchSize)
{
    beginResetModel();
    m_rows.clear();
    m_fetcher = std::move(fetcher);
    m_batch = qMax(1, batchSize);
    QVector<ListRow> first;
    if (m_fetcher && !m_fetcher(first, m_batch))
        m_fetcher = {};
    for (const ListRow& r : first)
        m_rows.append(pack(r));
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
    m_rows.insert(row, pack(values));
    endInsertRows();
}

void ListModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void ListModel::setRow(int row, const ListRow& values)
{
    m_rows[row] = pack(values);
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ListModel::setCell(int row, int column, const QString& text)
{
    ListRow r = unpack(m_rows.at(row));
    while (r.size() <= column)
        r.append(QString());
    r[column] = text;
    m_rows[row] = pack(r);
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
    if (more.isEmpty())
        return;
    beginInsertRows({}, m_rows.size(), m_rows.size() + more.size() - 1);
    for (const ListRow& r : more)
        m_rows.append(pack(r));
    endInsertRows();
}

void ListModel::fetchAll()
{
    while (m_fetcher)
        fetchBatch(10000);
}

QString ListModel::cell(int row, int column) const
{
    const QString& s = m_rows.at(row);
    if (s.isEmpty() || column < 0)
        return {};
    qsizetype start = 0;
    for (int i = 0; i < column; ++i) {
        const qsizetype p = s.indexOf(kSep, start);
        if (p < 0)
            return {};
        start = p + 1;
    }
    const qsizetype end = s.indexOf(kSep, start);
    return s.mid(start, end < 0 ? -1 : end - start);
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
