#pragma once
// The view of a ListModel, behaving as the system's report lists: whole-row
// selection, headings, widths from the model's columns (0 hides a column).
#include <QList>
#include <QTableView>

namespace merxa {

class ListModel;

class ListView : public QTableView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    void setListModel(ListModel* model);
    ListModel* listModel() const { return m_model; }

    // Applies the model's column widths (after setColumns or a width change).
    void applyColumns();
    // Selects the first row, if any, and scrolls it into view.
    void selectFirstRow();
    // Selects a row and scrolls it into view.
    void selectRow(int row);
    // Shows a line a record form saved: in place of row (modify), or as a
    // new last row when row is -1 (add); either way selected.
    void putSavedRow(int row, const QStringList& line);
    // The current row, -1 when none.
    int currentRowIndex() const;
    // The selected rows in ascending order.
    QList<int> selectedRowIndexes() const;

Q_SIGNALS:
    // Double-click or Enter on a row.
    void rowActivated(int row);

private:
    ListModel* m_model = nullptr;
};

} // namespace merxa
