#pragma once
// "打印标签": the goods chosen in the goods list, the copies of each, the
// label layout and the printer; 预览 shows the pages as they will print,
// 打印 sends them to the printer (any CUPS queue).
#include "output/Labels.h"

#include <QDialog>

class QComboBox;
class QPrinter;
class QSpinBox;
class QTableWidget;

namespace merxa {

class Prompt;

class LabelDialog : public QDialog {
    Q_OBJECT
public:
    // goods: one copy each to start with; printers: the printer box's
    // choices (the installed printers when null), the given one chosen.
    LabelDialog(Prompt& prompt, const QList<LabelGoods>& goods, const QString& printer, QWidget* parent = nullptr,
                const QStringList* printers = nullptr);

    // The goods with the copies the table holds.
    QList<LabelGoods> labels() const;
    const LabelLayout& layout() const;
    // Paints every label on the printer, the page set to the layout's.
    bool printTo(QPrinter& printer) const;

private:
    void preview();
    void print();
    // Nothing to print is told (true when there is something).
    bool anyLabel();

    Prompt& m_prompt;
    QList<LabelGoods> m_goods;
    QTableWidget* m_table;
    QSpinBox* m_allCopies;
    QComboBox* m_layout;
    QComboBox* m_printer;
};

} // namespace merxa
