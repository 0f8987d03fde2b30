/*
 * Holds the lines of the document open on a screen as a Qt table model whose columns depend on the
 * line shape. Every edit first recomputes a line's 金额 (and, where involved, 折扣 and 折后单价) by the
 * shape's rule. It then emits dataChanged for the cells touched and totalsChanged so totals shown
 * elsewhere follow. Views read numbers as text for display or as doubles through ValueRole. Totals
 * are summed over the stored lines and rounded only once at the end.
 */
#include "stockdocs/LineModel.h"

namespace merxa {

namespace {

// Every product and quotient of the line arithmetic is rounded once, to
// cents, halves away from zero.
Decimal times(Decimal a, Decimal b)
{
    return Decimal::product(a, b);
}

// Every shape starts with the same six goods columns. Expiry exists only on PricedWithExpiry;
// Scrap and Stocktake have no 折扣 or 折后单价. None yields no columns, so such a model shows zero
// columns.
QVector<DocumentLineModel::Field> fieldsOf(LineShape shape)
{
    using F = DocumentLineModel;
    const QVector<F::Field> goods{F::Code, F::Name, F::Category, F::Spec, F::Unit, F::Brand};
    switch (shape) {
    case LineShape::Priced:
        return goods + QVector<F::Field>{F::Picture, F::Quantity, F::ListPrice, F::Discount, F::UnitPrice,
                                         F::Amount, F::Remark};
    case LineShape::PricedWithExpiry:
        return goods + QVector<F::Field>{F::Expiry, F::Picture, F::Quantity, F::ListPrice, F::Discount,
                                         F::UnitPrice, F::Amount, F::Remark};
    case LineShape::Scrap:
        return goods + QVector<F::Field>{F::Picture, F::Quantity, F::ListPrice, F::Amount, F::Remark};
    case LineShape::Stocktake:
        return goods + QVector<F::Field>{F::BookQuantity, F::Quantity, F::Difference, F::ListPrice, F::Amount,
                                         F::Remark};
    case LineShape::None:
        break;
    }
    return {};
}

// Number fields are right-aligned and give a double through ValueRole; all others are shown as
// stored.
bool isNumberField(DocumentLineModel::Field f)
{
    using F = DocumentLineModel;
    switch (f) {
    case F::BookQuantity:
    case F::Quantity:
    case F::Difference:
    case F::ListPrice:
    case F::Discount:
    case F::UnitPrice:
    case F::Amount:
        return true;
    default:
        return false;
    }
}

// Quantity fields are shown with quantityText, the other numbers with toString.
bool isQuantityField(DocumentLineModel::Field f)
{
    using F = DocumentLineModel;
    return f == F::BookQuantity || f == F::Quantity || f == F::Difference;
}

Decimal number(const DocumentLine& l, DocumentLineModel::Field f)
{
    using F = DocumentLineModel;
    switch (f) {
    case F::BookQuantity: return l.bookQuantity;
    case F::Quantity: return l.quantity;
    // 盈亏 is not stored; it is taken from the line each time it is shown.
    case F::Difference: return l.difference();
    case F::ListPrice: return l.listPrice;
    case F::Discount: return l.discount;
    case F::UnitPrice: return l.unitPrice;
    case F::Amount: return l.amount;
    default: return {};
    }
}

} // namespace

DocumentLineModel::DocumentLineModel(LineShape shape, QObject* parent)
    : QAbstractTableModel(parent)
    , m_shape(shape)
    , m_fields(fieldsOf(shape))
{
}

QString DocumentLineModel::heading(Field field) const
{
    switch (field) {
    case Code: return QStringLiteral("商品编号");
    case Name: return QStringLiteral("商品名称");
    case Category: return QStringLiteral("类别");
    case Spec: return QStringLiteral("规格");
    case Unit: return QStringLiteral("单位");
    case Brand: return QStringLiteral("品牌");
    case Expiry: return QStringLiteral("过期日期");
    case Picture: return QStringLiteral("图片");
    case BookQuantity: return QStringLiteral("账面数量");
    // The same fields get shape-specific headings: 实盘数量 on a stocktake, 价格 for the list price on a
    // scrap.
    case Quantity: return m_shape == LineShape::Stocktake ? QStringLiteral("实盘数量") : QStringLiteral("数量");
    case Difference: return QStringLiteral("盈亏");
    case ListPrice: return m_shape == LineShape::Scrap ? QStringLiteral("价格") : QStringLiteral("原价");
    case Discount: return QStringLiteral("折扣");
    case UnitPrice: return QStringLiteral("折后单价");
    case Amount: return QStringLiteral("金额");
    case Remark: return QStringLiteral("备注");
    }
    return {};
}

DocumentLine DocumentLineModel::lineFor(const GoodsInfo& goods, Decimal discount, Decimal bookQuantity) const
{
    DocumentLine l = DocumentLine::fromGoods(goods);
    l.side = goods.side();
    l.quantity = 1;
    // The retail price is rounded to cents before any product uses it.
    l.listPrice = goods.retailPrice.rounded(2);
    l.bookQuantity = bookQuantity;
    // Only priced shapes apply the given discount; for example 原价 12.50 at 折扣 0.80 gives 折后单价
    // 10.00, and recompute then gives 金额 10.00 for 数量 1. Other shapes use 折扣 1 with 折后单价 equal to
    // 原价.
    if (m_shape == LineShape::Priced || m_shape == LineShape::PricedWithExpiry) {
        l.discount = discount;
        l.unitPrice = times(l.listPrice, discount);
    } else {
        l.discount = 1;
        l.unitPrice = l.listPrice;
    }
    recompute(l);
    return l;
}

void DocumentLineModel::recompute(DocumentLine& l) const
{
    // A stocktake values the difference at 原价, a scrap the quantity at 原价, and other shapes the
    // quantity at 折后单价.
    switch (m_shape) {
    case LineShape::Stocktake:
        l.amount = times(l.difference(), l.listPrice);
        break;
    case LineShape::Scrap:
        l.amount = times(l.quantity, l.listPrice);
        break;
    default:
        l.amount = times(l.quantity, l.unitPrice);
        break;
    }
}

// A linear scan by goods code that returns the first match, or -1.
int DocumentLineModel::rowOf(const QString& code) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].code == code)
            return i;
    return -1;
}

int DocumentLineModel::enter(const DocumentLine& line, Decimal quantity, std::optional<Decimal> amount)
{
    // A stocktake never takes an outside amount, since its 金额 follows the difference.
    if (m_shape == LineShape::Stocktake)
        amount.reset();
    const int row = rowOf(line.code);
    if (row >= 0) {
        DocumentLine& l = m_lines[row];
        // Only the increment is valued and added to the old 金额, so earlier edits of the line are
        // kept; for example 数量 2 and 金额 20.00 at 10.00, entered with 0.5, become 2.5 and 25.00.
        l.quantity = (l.quantity + quantity).rounded(Decimal::QuantityPlaces);
        if (amount) {
            l.amount = (l.amount + *amount).rounded(2);
            lineChanged(row);
            return row;
        }
        switch (m_shape) {
        case LineShape::Stocktake:
        case LineShape::Scrap:
            l.amount = (l.amount + Decimal::product(quantity, l.listPrice)).rounded(2);
            break;
        default:
            l.amount = (l.amount + Decimal::product(quantity, l.unitPrice)).rounded(2);
            break;
        }
        lineChanged(row);
        return row;
    }
    DocumentLine added = line;
    // A new line entered with quantity 1 keeps the 金额 it was built with; any other quantity is set
    // and valued afresh.
    if (quantity != 1) {
        added.quantity = quantity.rounded(Decimal::QuantityPlaces);
        recompute(added);
    }
    // A given amount replaces whatever was computed for the new line.
    if (amount)
        added.amount = amount->rounded(2);
    const int n = m_lines.size();
    beginInsertRows({}, n, n);
    m_lines.append(added);
    endInsertRows();
    // Appending emits only totalsChanged, because the row insertion already tells views about the
    // new cells.
    Q_EMIT totalsChanged();
    return n;
}

// The lines are taken as stored, with no recomputation.
void DocumentLineModel::setLines(const QVector<DocumentLine>& lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
    Q_EMIT totalsChanged();
}

void DocumentLineModel::setQuantity(int row, Decimal v)
{
    if (row < 0 || row >= m_lines.size())
        return;
    DocumentLine& l = m_lines[row];
    // A typed quantity has up to three places, as a scale's weight (enter()).
    l.quantity = v.rounded(3);
    // 金额 is computed from v as passed, by the shape's rule.
    switch (m_shape) {
    case LineShape::Stocktake:
        l.amount = times(v - l.bookQuantity, l.listPrice);
        break;
    case LineShape::Scrap:
        l.amount = times(v, l.listPrice);
        break;
    default:
        l.amount = times(v, l.unitPrice);
        break;
    }
    lineChanged(row);
}

void DocumentLineModel::setListPrice(int row, Decimal v)
{
    if (row < 0 || row >= m_lines.size())
        return;
    DocumentLine& l = m_lines[row];
    l.listPrice = v.rounded(2);
    switch (m_shape) {
    // A stocktake's 盈亏 is valued at the new price; a scrap's 折后单价 follows 原价.
    case LineShape::Stocktake:
        l.amount = times(l.difference(), v);
        break;
    case LineShape::Scrap:
        l.unitPrice = l.listPrice;
        l.amount = times(v, l.quantity);
        break;
    default:
        // 金额 is one product of 原价, 数量 and 折扣, not 数量 × the rounded 折后单价.
        l.unitPrice = times(v, l.discount);
        l.amount = Decimal::product(v, l.quantity, l.discount);
        break;
    }
    lineChanged(row);
}

void DocumentLineModel::setUnitPrice(int row, Decimal v)
{
    if (row < 0 || row >= m_lines.size())
        return;
    DocumentLine& l = m_lines[row];
    // With 原价 0 the typed price becomes 原价 as well. Otherwise 折扣 is derived: 8.00 on 原价 10.00
    // gives 0.80.
    if (l.listPrice == 0) {
        l.listPrice = v.rounded(2);
        l.discount = 1;
    } else {
        l.discount = Decimal::quotient(v, l.listPrice);
    }
    l.unitPrice = v.rounded(2);
    // 金额 is the typed price times 数量, whatever 折扣 was derived.
    l.amount = times(v, l.quantity);
    lineChanged(row);
}

void DocumentLineModel::setDiscount(int row, Decimal v)
{
    if (row < 0 || row >= m_lines.size())
        return;
    DocumentLine& l = m_lines[row];
    // 折扣 is stored rounded, but 折后单价 and 金额 are computed from v as passed.
    l.discount = v.rounded(2);
    l.unitPrice = times(v, l.listPrice);
    l.amount = Decimal::product(v, l.listPrice, l.quantity);
    lineChanged(row);
}

void DocumentLineModel::scaleAll(Decimal n, Decimal d)
{
    // With no lines, nothing is changed and no signal is sent.
    if (m_lines.isEmpty())
        return;
    for (DocumentLine& l : m_lines) {
        l.discount = Decimal::scaled(l.discount, n, d);
        l.unitPrice = Decimal::scaled(l.unitPrice, n, d);
        l.amount = Decimal::scaled(l.amount, n, d);
    }
    // One dataChanged over every cell covers the whole-order change.
    Q_EMIT dataChanged(index(0, 0), index(m_lines.size() - 1, m_fields.size() - 1));
    Q_EMIT totalsChanged();
}

void DocumentLineModel::applyRatio(Decimal r)
{
    // A ratio is n ÷ d with d 1.
    scaleAll(r, 1);
}

bool DocumentLineModel::applyAmount(Decimal total)
{
    // The ratio stays the exact fraction total ÷ before: no line is
    // rounded twice.
    const Decimal before = totalAmount();
    // A zero total gives no ratio to scale by, so the lines are left untouched.
    if (before.isZero())
        return false;
    scaleAll(total, before);
    return true;
}

void DocumentLineModel::reprice(Decimal d)
{
    if (m_lines.isEmpty())
        return;
    for (DocumentLine& l : m_lines) {
        // Unlike setDiscount, 金额 here is 数量 times the rounded 折后单价.
        l.discount = d.rounded(2);
        l.unitPrice = times(d, l.listPrice);
        l.amount = times(l.quantity, l.unitPrice);
    }
    Q_EMIT dataChanged(index(0, 0), index(m_lines.size() - 1, m_fields.size() - 1));
    Q_EMIT totalsChanged();
}

void DocumentLineModel::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    Q_EMIT totalsChanged();
}

void DocumentLineModel::clear()
{
    // Clearing an empty model emits nothing.
    if (m_lines.isEmpty())
        return;
    beginResetModel();
    m_lines.clear();
    endResetModel();
    Q_EMIT totalsChanged();
}

Decimal DocumentLineModel::totalQuantity() const
{
    Decimal t;
    // The quantity sum is rounded to QuantityPlaces, and the amount sum below to cents.
    for (const DocumentLine& l : m_lines)
        t += l.quantity;
    return t.rounded(Decimal::QuantityPlaces);
}

Decimal DocumentLineModel::totalAmount() const
{
    Decimal t;
    for (const DocumentLine& l : m_lines)
        t += l.amount;
    return t.rounded(2);
}

Decimal DocumentLineModel::totalListAmount() const
{
    // Prices and quantities are kept in cents: each product is exact at
    // four places, and only the sum is rounded.
    Decimal t;
    for (const DocumentLine& l : m_lines)
        t += Decimal::product(l.listPrice, l.quantity, Decimal::Places);
    return t.rounded(2);
}

void DocumentLineModel::lineChanged(int row)
{
    // The whole row is marked, since an edit can change several of its numbers.
    Q_EMIT dataChanged(index(row, 0), index(row, m_fields.size() - 1));
    Q_EMIT totalsChanged();
}

int DocumentLineModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : m_lines.size();
}

int DocumentLineModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_fields.size();
}

QVariant DocumentLineModel::data(const QModelIndex& index, int role) const
{
    // Alignment is answered before the role filter; numbers sit right, texts left.
    if (!index.isValid() || index.row() >= m_lines.size() || index.column() >= m_fields.size())
        return {};
    const DocumentLine& l = m_lines[index.row()];
    const Field f = m_fields[index.column()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(isNumberField(f) ? Qt::AlignRight | Qt::AlignVCenter
                                                                  : Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != ValueRole)
        return {};
    if (isNumberField(f)) {
        const Decimal n = number(l, f);
        // ValueRole gives numbers as doubles, while DisplayRole gives formatted text.
        if (role == ValueRole)
            return n.toDouble();
        return isQuantityField(f) ? n.quantityText() : n.toString();
    }
    // Text fields give the same value for DisplayRole and ValueRole.
    QVariant v;
    switch (f) {
    case Code: v = l.code; break;
    case Name: v = l.name; break;
    case Category: v = l.category; break;
    case Spec: v = l.spec; break;
    case Unit: v = l.unit; break;
    case Brand: v = l.brand; break;
    case Expiry: v = l.expiry; break;
    case Picture: v = l.picture; break;
    case Remark: v = l.remark; break;
    default: break;
    }
    return v;
}

QVariant DocumentLineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return heading(m_fields[section]);
}

} // namespace merxa
