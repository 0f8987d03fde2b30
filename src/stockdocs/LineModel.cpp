#include "stockdocs/LineModel.h"

#include "store/Format.h"

namespace merxa {

namespace {

double r2(double v)
{
    return roundHalfAway(v, 2);
}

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

DocumentLine DocumentLineModel::lineFor(const GoodsInfo& goods, double discount, double bookQuantity) const
{
    DocumentLine l = DocumentLine::fromGoods(goods);
    l.side = goods.side();
    l.quantity = 1;
    l.listPrice = r2(goods.retailPrice);
    l.bookQuantity = bookQuantity;
    if (m_shape == LineShape::Priced || m_shape == LineShape::PricedWithExpiry) {
        l.discount = discount;
        l.unitPrice = r2(l.listPrice * discount);
    } else {
        l.discount = 1;
        l.unitPrice = l.listPrice;
    }
    recompute(l);
    return l;
}

void DocumentLineModel::recompute(DocumentLine& l) const
{
    switch (m_shape) {
    case LineShape::Stocktake:
        l.amount = r2(l.difference() * l.listPrice);
        break;
    case LineShape::Scrap:
        l.amount = r2(l.quantity * l.listPrice);
        break;
    default:
        l.amount = r2(l.quantity * l.unitPrice);
        break;
    }
}

int DocumentLineModel::rowOf(const QString& code) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].code == code)
            return i;
    return -1;
}

int DocumentLineModel::enter(const DocumentLine& line)
{
    const int row = rowOf(line.code);
    if (row >= 0) {
        DocumentLine& l = m_lines[row];
        l.quantity = r2(l.quantity + 1);
        switch (m_shape) {
        case LineShape::Stocktake:
        case LineShape::Scrap:
            l.amount = r2(l.amount + l.listPrice);
            break;
        default:
            l.amount = r2(l.amount + l.unitPrice);
            break;
        }
        lineChanged(row);
        return row;
    }
    const int n = m_lines.size();
    beginInsertRows({}, n, n);
    m_lines.append(line);
    endInsertRows();
    Q_EMIT totalsChanged();
    return n;
}

void DocumentLineModel::setLines(const QVector<DocumentLine>& lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
    Q_EMIT totalsChanged();
}

void DocumentLineModel::setQuantity(int row, double v)
{
    if (row < 0 || row >= m_lines.size())
        return;
    DocumentLine& l = m_lines[row];
    l.quantity = r2(v);
    switch (m_shape) {
    case LineShape::Stocktake:
        l.amount = r2((v - l.bookQuantity) * l.listPrice);
        break;
    case LineShape::Scrap:
        l.amount = r2(v * l.listPrice);
        break;
    default:
        l.amount = r2(v * l.unitPrice);
        break;
    }
    lineChanged(row);
}

void DocumentLineModel::setListPrice(int row, double v)
{
    if (row < 0 || row >= m_lines.size())
        return;
    DocumentLine& l = m_lines[row];
    l.listPrice = r2(v);
    switch (m_shape) {
    case LineShape::Stocktake:
        l.amount = r2(l.difference() * v);
        break;
    case LineShape::Scrap:
        l.unitPrice = l.listPrice;
        l.amount = r2(v * l.quantity);
        break;
    default:
        l.unitPrice = r2(v * l.discount);
        l.amount = r2(v * l.quantity * l.discount);
        break;
    }
    lineChanged(row);
}

void DocumentLineModel::setUnitPrice(int row, double v)
{
    if (row < 0 || row >= m_lines.size())
        return;
    DocumentLine& l = m_lines[row];
    if (l.listPrice == 0) {
        l.listPrice = r2(v);
        l.discount = 1;
    } else {
        l.discount = r2(v / l.listPrice);
    }
    l.unitPrice = r2(v);
    l.amount = r2(v * l.quantity);
    lineChanged(row);
}

void DocumentLineModel::setDiscount(int row, double v)
{
    if (row < 0 || row >= m_lines.size())
        return;
    DocumentLine& l = m_lines[row];
    l.discount = r2(v);
    l.unitPrice = r2(v * l.listPrice);
    l.amount = r2(v * l.listPrice * l.quantity);
    lineChanged(row);
}

void DocumentLineModel::applyRatio(double r)
{
    if (m_lines.isEmpty())
        return;
    for (DocumentLine& l : m_lines) {
        l.discount = r2(r * l.discount);
        l.unitPrice = r2(r * l.unitPrice);
        l.amount = r2(r * l.amount);
    }
    Q_EMIT dataChanged(index(0, 0), index(m_lines.size() - 1, m_fields.size() - 1));
    Q_EMIT totalsChanged();
}

bool DocumentLineModel::applyAmount(double total)
{
    const double before = totalAmount();
    if (r2(before) == 0)
        return false;
    applyRatio(total / before);
    return true;
}

void DocumentLineModel::reprice(double d)
{
    if (m_lines.isEmpty())
        return;
    for (DocumentLine& l : m_lines) {
        l.discount = r2(d);
        l.unitPrice = r2(d * l.listPrice);
        l.amount = r2(l.quantity * l.unitPrice);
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
    if (m_lines.isEmpty())
        return;
    beginResetModel();
    m_lines.clear();
    endResetModel();
    Q_EMIT totalsChanged();
}

double DocumentLineModel::totalQuantity() const
{
    double t = 0;
    for (const DocumentLine& l : m_lines)
        t += l.quantity;
    return r2(t);
}

double DocumentLineModel::totalAmount() const
{
    double t = 0;
    for (const DocumentLine& l : m_lines)
        t += l.amount;
    return r2(t);
}

double DocumentLineModel::totalListAmount() const
{
    double t = 0;
    for (const DocumentLine& l : m_lines)
        t += l.listPrice * l.quantity;
    return r2(t);
}

void DocumentLineModel::lineChanged(int row)
{
    Q_EMIT dataChanged(index(row, 0), index(row, m_fields.size() - 1));
    Q_EMIT totalsChanged();
}

int DocumentLineModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_lines.size();
}

int DocumentLineModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_fields.size();
}

QVariant DocumentLineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size() || index.column() >= m_fields.size())
        return {};
    const DocumentLine& l = m_lines[index.row()];
    const Field f = m_fields[index.column()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(isNumberField(f) ? Qt::AlignRight | Qt::AlignVCenter
                                                                  : Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != ValueRole)
        return {};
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
    case BookQuantity: v = l.bookQuantity; break;
    case Quantity: v = l.quantity; break;
    case Difference: v = l.difference(); break;
    case ListPrice: v = l.listPrice; break;
    case Discount: v = l.discount; break;
    case UnitPrice: v = l.unitPrice; break;
    case Amount: v = l.amount; break;
    case Remark: v = l.remark; break;
    }
    if (role == Qt::DisplayRole && isNumberField(f))
        return fmtMoney(v.toDouble());
    return v;
}

QVariant DocumentLineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return heading(m_fields[section]);
}

} // namespace merxa
