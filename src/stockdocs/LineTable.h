#pragma once
// The line list of a document screen (ListView1_7 and its kin): a table
// view over a DocumentLineModel, whole rows selected one at a time, column
// widths by what a column shows (0 hides it).
#include "stockdocs/LineModel.h"

#include <QMap>

class QTableView;

namespace merxa {

namespace linetable {
// Sets a view up to show the lines.
void setUp(QTableView* view, DocumentLineModel* lines, const QMap<DocumentLineModel::Field, int>& widths);
// The selected line, -1 when none.
int selected(const QTableView* view);
// Selects a line and scrolls it into view (nothing for a row that is not there).
void select(QTableView* view, int row);
} // namespace linetable

} // namespace merxa
