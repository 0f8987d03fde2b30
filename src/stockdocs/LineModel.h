#pragma once
// The lines of the document on a screen: a table model a list view shows
// as it is. Numbers are kept as numbers; "0.00" appears only in data() for
// display. Every edit of the lines goes through the operations below, the
// one set of line arithmetic that all document screens share.
#include "stockdocs/DocumentLine.h"
#include "store/DocumentKinds.h"

#include <QAbstractTableModel>
#include <QVector>
#include <optional>

namespace merxa {

class DocumentLineModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What a column shows.
    enum Field {
        Code, Name, Category, Spec, Unit, Brand, Expiry, Picture,
        BookQuantity, Quantity, Difference, ListPrice, Discount, UnitPrice, Amount, Remark
    };
    // The value of a cell (double for numbers, QString for texts).
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit DocumentLineModel(LineShape shape = LineShape::Priced, QObject* parent = nullptr);

    LineShape shape() const { return m_shape; }
    // The columns shown, in order, and their headings.
    const QVector<Field>& fields() const { return m_fields; }
    int columnOf(Field field) const { return m_fields.indexOf(field); }
    QString heading(Field field) const;

    // A new line for this goods: 数量 1, 原价 = 零售价, 折扣 as given, the
    // prices and amount from them; a stocktake line counts 1 against the
    // book quantity given.
    DocumentLine lineFor(const GoodsInfo& goods, Decimal discount, Decimal bookQuantity = {}) const;

    // Enters a line of the given quantity: a line with the same code counts
    // up by it (数量 + q, 金额 + q × 折后单价), otherwise the line is appended
    // with it. Returns its row. An amount given (a label scale's priced
    // code) is what the line's 金额 grows by, exactly, in place of q × price
    // (not on a stocktake, whose 金额 is the difference's).
    int enter(const DocumentLine& line, Decimal quantity = 1, std::optional<Decimal> amount = {});
    // Replaces all lines (a recalled or loaded document).
    void setLines(const QVector<DocumentLine>& lines);

    // Line edits; v is the value confirmed in the value dialog.
    void setQuantity(int row, Decimal v);
    void setListPrice(int row, Decimal v);
    // 折扣 ← v ÷ 原价; on a line whose 原价 is 0 the price becomes the list
    // price too and 折扣 1.00, so nothing is divided by zero.
    void setUnitPrice(int row, Decimal v);
    void setDiscount(int row, Decimal v);
    // Whole order: every line's 折扣, 折后单价 and 金额 times r.
    void applyRatio(Decimal r);
    // Whole order to a new total: every line's 折扣, 折后单价 and 金额 times
    // total ÷ the lines' total, each rounded once; false (nothing changed)
    // when the lines total 0.
    bool applyAmount(Decimal total);
    // A member's discount: every line re-priced at d.
    void reprice(Decimal d);
    void removeLine(int row);
    void clear();

    int count() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const DocumentLine& line(int row) const { return m_lines.at(row); }
    const QVector<DocumentLine>& lines() const { return m_lines; }
    int rowOf(const QString& code) const;

    Decimal totalQuantity() const;  // Σ 数量 (Σ 实盘数量 on a stocktake)
    Decimal totalAmount() const;    // Σ 金额
    Decimal totalListAmount() const; // Σ 原价 × 数量

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    // The totals changed (any edit of the lines).
    void totalsChanged();

private:
    void lineChanged(int row);
    void recompute(DocumentLine& l) const; // 金额 (and 盈亏) from the line's own figures
    // Every line's 折扣, 折后单价 and 金额 times n ÷ d.
    void scaleAll(Decimal n, Decimal d);

    LineShape m_shape;
    QVector<Field> m_fields;
    QVector<DocumentLine> m_lines;
};

} // namespace merxa
