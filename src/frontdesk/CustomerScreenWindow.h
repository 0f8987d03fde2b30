#pragma once
// The customer display on a second screen: a frameless window filling the
// chosen monitor, facing the customer. The shop's name at the top, the
// sale's lines (goods, quantity, price, amount) as the till enters them,
// and at the bottom the total in large digits with what the till shows
// now: the price of the last scan, the amount due, paid, or the change.
#include <QWidget>

class QLabel;
class QTableView;

namespace merxa {

class CustomerDisplay;
class DocumentLineModel;

class CustomerScreenWindow : public QWidget {
    Q_OBJECT
public:
    CustomerScreenWindow(const QString& shopName, DocumentLineModel* lines, CustomerDisplay& display,
                         QWidget* parent = nullptr);

    // Fills the monitor of this index; false (not shown) when there is no
    // such monitor, e.g. the second one is unplugged.
    bool showOnScreen(int index);

    QLabel* totalLabel() const { return m_total; }
    QLabel* figureLabel() const { return m_figure; }

private:
    void refresh();

    DocumentLineModel* m_lines;
    CustomerDisplay& m_display;
    QTableView* m_view;
    QLabel* m_total;
    QLabel* m_caption;
    QLabel* m_figure;
};

} // namespace merxa
