#pragma once
// The line list of a document screen (ListView1_7 and its kin): a table
// view over a DocumentLineModel, whole rows selected one at a time, column
// widths by what a column shows (0 hides it).
#include "stockdocs/LineModel.h"

#include <QMap>
#include <functional>

class QLineEdit;
class QTableView;

namespace merxa {

namespace linetable {
// Sets a view up to show the lines.
void setUp(QTableView* view, DocumentLineModel* lines, const QMap<DocumentLineModel::Field, int>& widths);
// The selected line, -1 when none.
int selected(const QTableView* view);
// Selects a line and scrolls it into view (nothing for a row that is not there).
void select(QTableView* view, int row);
// Enter in the code box: hands its text to enter (the line's row, -1 when
// refused). The line entered, new or counted up, is selected and shown,
// and the box is emptied; a refused code stays selected.
void enterCode(QLineEdit* code, QTableView* view, const std::function<int(const QString&)>& enter);
} // namespace linetable

} // namespace merxa
