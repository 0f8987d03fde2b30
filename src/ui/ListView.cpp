/*
 * A read-only table that selects whole rows over a ListModel. setListModel attaches the model and
 * hides or sizes each column from its width, and redoes this whenever the model resets or its
 * header changes. selectRow, selectFirstRow and putSavedRow move the current row and scroll to it.
 * rowActivated passes on the row of an activated cell.
 */
#include "ui/ListView.h"

#include "core/ListModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>

namespace merxa {

ListView::ListView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setShowGrid(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& i) { Q_EMIT rowActivated(i.row()); });
}

void ListView::setListModel(ListModel* model)
{
    m_model = model;
    setModel(model);
    applyColumns();
    connect(model, &QAbstractItemModel::modelReset, this, &ListView::applyColumns);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &ListView::applyColumns);
}

// A width of 0 or less hides the column: widths 80, 0 and 120 show columns 0 and 2.
void ListView::applyColumns()
{
    if (!m_model)
        return;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int w = m_model->column(c).width;
        setColumnHidden(c, w <= 0);
        if (w > 0)
            setColumnWidth(c, w);
    }
}

void ListView::selectFirstRow()
{
    if (m_model && m_model->rowCount() > 0)
        selectRow(0);
}

void ListView::selectRow(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex i = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

// A row in range is replaced in place. Any other row, such as -1, appends the line as the new last
// row. The saved row is then selected.
void ListView::putSavedRow(int row, const QStringList& line)
{
    if (!m_model)
        return;
    if (row >= 0 && row < m_model->rowCount()) {
        m_model->setRow(row, line);
    } else {
        m_model->appendRow(line);
        row = m_model->rowCount() - 1;
    }
    selectRow(row);
}

int ListView::currentRowIndex() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Sorted ascending, so callers get the rows top to bottom whatever order they were selected in.
QList<int> ListView::selectedRowIndexes() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace merxa
