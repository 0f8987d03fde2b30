/*
 * Helpers the document screens share for their line table. setUp configures a view over the line
 * model once; selected and select read and set its single selected row; enterCode runs Enter in
 * the code box through a function the caller supplies and selects the row that function returns.
 */
#include "docscreens/LineTable.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace merxa::linetable {

// Widths are keyed by field rather than by column, so a field the model lacks (columnOf below 0)
// is skipped, and width 0 hides the column. Each row is fixed at one font height plus 8 pixels.
void setUp(QTableView* view, DocumentLineModel* lines, const QMap<DocumentLineModel::Field, int>& widths)
{
    view->setModel(lines);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->setFocusPolicy(Qt::ClickFocus);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(QFontMetrics(view->font()).height() + 8);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setStretchLastSection(true);
    for (auto it = widths.constBegin(); it != widths.constEnd(); ++it) {
        const int c = lines->columnOf(it.key());
        if (c < 0)
            continue;
        if (it.value() == 0)
            view->setColumnHidden(c, true);
        else
            view->setColumnWidth(c, it.value());
    }
}

// A view with no selection model yet counts as having no selection.
int selected(const QTableView* view)
{
    const QModelIndexList rows = view->selectionModel() ? view->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// -1 and rows past the end do nothing, so callers may pass rowCount() - 1 on an empty list.
void select(QTableView* view, int row)
{
    QAbstractItemModel* m = view->model();
    if (!m || row < 0 || row >= m->rowCount())
        return;
    const QModelIndex i = m->index(row, 0);
    view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(i);
}

// Blank or whitespace-only text is ignored, but enter receives the untrimmed text.
void enterCode(QLineEdit* code, QTableView* view, const std::function<int(const QString&)>& enter)
{
    if (code->text().trimmed().isEmpty())
        return;
    const int row = enter(code->text());
    if (row < 0) {
        code->selectAll();
        return;
    }
    // The goods just entered are the ones F2 and F6 act on, whether the
    // line is new or counted up.
    select(view, row);
    code->clear();
}

} // namespace merxa::linetable
