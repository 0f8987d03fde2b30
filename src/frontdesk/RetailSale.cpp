#include "frontdesk/RetailSale.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "store/Database.h"
#include "store/Format.h"

#include <algorithm>

namespace merxa {

namespace {

double r2(double v)
{
    return roundHalfAway(v, 2);
}

// A number as a person writes it: no trailing zeros ("12", "3.5").
QString plain(double v)
{
    QString s = QString::number(r2(v), 'f', 2);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

const DocumentKindDef& retailKind(const QString& name)
{
    const DocumentKindDef* k = DocumentKinds::byName(name);
    if (!k || k->headerTable != QStringLiteral("零售单"))
        k = DocumentKinds::byName(QStringLiteral("零售"));
    return *k;
}

} // namespace

RetailSale::RetailSale(Database& db, Session& session, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_session(session)
    , m_kind(&retailKind(QStringLiteral("零售")))
    , m_lines(LineShape::Priced)
{
}

RetailSale::~RetailSale() = default;

bool RetailSale::isReturn() const
{
    return m_kind->stockDirection > 0;
}

void RetailSale::open(const QString& kindName)
{
    m_kind = &retailKind(kindName);
    m_session.setDocumentKind(m_kind->name);
    m_member = {};
    m_memberAttached = false;
    m_discountText = QStringLiteral("1.00");
    newDocument();
    Q_EMIT memberChanged();
}

void RetailSale::newDocument()
{
    const QString number = DocumentStore(m_db, *m_kind).nextNumber();
    m_number = number;
    m_operator = m_session.currentUser;
    m_date = today();
    m_lines.clear();
    Q_EMIT headerChanged();
}

QStringList RetailSale::customers() const
{
    QStringList out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT 名称 FROM 客户 ORDER BY rowid"));
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

void RetailSale::setDiscountText(const QString& text)
{
    if (text == m_discountText)
        return;
    m_discountText = text;
    Q_EMIT headerChanged();
}

double RetailSale::discountValue() const
{
    return toNumber(m_discountText);
}

QString RetailSale::totalQuantityText() const
{
    return m_lines.isEmpty() ? QString() : fmtMoney(m_lines.totalQuantity());
}

QString RetailSale::totalAmountText() const
{
    return m_lines.isEmpty() ? QString() : fmtMoney(m_lines.totalAmount());
}

void RetailSale::reportFailure(Prompt& prompt, const std::exception& e) const
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    prompt.message(QStringLiteral("操作没有完成，单据保持原样：") + (db ? db->message() : QString::fromUtf8(e.what())),
                   QStringLiteral("提示"), Prompt::Icon::Warning);
}

double RetailSale::available(const QString& code) const
{
    // A posted sale loaded for change gives its own quantity back when it is
    // saved again, so that quantity counts as available. The number names
    // its kind already (its prefix); filtering on 分类 as well would lead the
    // engine to that column's index and a walk over every line of the kind.
    const double own = toNumber(m_db.scalar(
        QStringLiteral("SELECT COALESCE(SUM(数量),0) FROM 零售单明细 WHERE 单号=? AND 商品编号=? AND 挂单='N'"),
        {m_number, code}));
    return goodsdata::stockOnHand(m_db, code) + own;
}

int RetailSale::enterGoods(Prompt& prompt, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return -1;
    try {
        const auto goods = goodsdata::find(m_db, c);
        if (!goods) {
            prompt.message(QStringLiteral("该商品不存在。"));
            return -1;
        }
        if (m_kind->stockCheck && fmtMoney(available(goods->code)) == QStringLiteral("0.00")) {
            prompt.message(QStringLiteral("库存不足。"));
            return -1;
        }
        return m_lines.enter(m_lines.lineFor(*goods, discountValue()));
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return -1;
    }
}

bool RetailSale::enterMember(Prompt& prompt, const QString& card)
{
    const QString c = card.trimmed();
    if (c.isEmpty())
        return false;
    try {
        const QVariantMap r =
            m_db.row(QStringLiteral("SELECT * FROM 会员 WHERE 会员卡号=? ORDER BY rowid LIMIT 1"), {c});
        if (r.isEmpty()) {
            prompt.message(QStringLiteral("该会员不存在。"));
            return false;
        }
        MemberInfo m;
        m.card = r.value(QStringLiteral("会员卡号")).toString();
        m.type = r.value(QStringLiteral("会员类型")).toString().trimmed();
        m.name = r.value(QStringLiteral("会员名称")).toString().trimmed();
        m.points = toNumber(r.value(QStringLiteral("积分")));
        // A discount that is missing, not a number or out of (0, 1] sells at full price.
        const QVariant d = r.value(QStringLiteral("折扣"));
        const bool numeric = isNumeric(d.toString());
        const double v = numeric ? toNumber(d) : 0;
        m.discount = (numeric && v > 0 && v <= 1) ? v : 1.0;
        m_member = m;
        m_memberAttached = true;
        m_discountText = fmtMoney(m.discount);
        m_lines.reprice(m.discount);
        Q_EMIT memberChanged();
        Q_EMIT headerChanged();
        return true;
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return false;
    }
}

double RetailSale::currentValue(DocAction action, int row) const
{
    if (row < 0 || row >= m_lines.count())
        return 0;
    const DocumentLine& l = m_lines.line(row);
    switch (action) {
    case DocAction::ChangeQuantity: return l.quantity;
    case DocAction::ChangeListPrice: return l.listPrice;
    case DocAction::ChangeUnitPrice: return l.unitPrice;
    case DocAction::ChangeDiscount: return l.discount;
    default: return 0;
    }
}

bool RetailSale::changeQuantity(Prompt& prompt, int row, double v)
{
    if (row < 0 || row >= m_lines.count())
        return false;
    if (m_kind->stockCheck) {
        try {
            const double onHand = available(m_lines.line(row).code);
            if (onHand < v) {
                prompt.message(QStringLiteral("库存不足。现有库存量为") + plain(onHand) + QStringLiteral("。"));
                return false;
            }
        } catch (const DbError& e) {
            reportFailure(prompt, e);
            return false;
        }
    }
    m_lines.setQuantity(row, v);
    return true;
}

void RetailSale::changeListPrice(int row, double v)
{
    m_lines.setListPrice(row, v);
}

void RetailSale::changeUnitPrice(int row, double v)
{
    m_lines.setUnitPrice(row, v);
}

void RetailSale::changeDiscount(int row, double v)
{
    m_lines.setDiscount(row, v);
}

bool RetailSale::wholeDiscount(Prompt& prompt, WholeDiscountType type, double value)
{
    if (m_lines.isEmpty())
        return false;
    if (type == WholeDiscountType::Ratio) {
        m_lines.applyRatio(value);
        return true;
    }
    if (!m_lines.applyAmount(value)) {
        prompt.message(QStringLiteral("总金额为0，不能按整单金额打折。"));
        return false;
    }
    return true;
}

double RetailSale::neutralWholeDiscount(WholeDiscountType type) const
{
    return type == WholeDiscountType::Ratio ? 1.0 : m_lines.totalAmount();
}

bool RetailSale::deleteLine(Prompt& prompt, int row)
{
    if (row < 0 || row >= m_lines.count())
        return false;
    if (!prompt.askOkCancel(QStringLiteral("确认要删除该记录吗？")))
        return false;
    m_lines.removeLine(row);
    return true;
}

void RetailSale::clearLines()
{
    m_lines.clear();
}

RetailSale::SettleStart RetailSale::beginSettlement(Prompt& prompt) const
{
    SettleStart s;
    if (m_discountText == QStringLiteral("0")) {
        prompt.message(QStringLiteral("请填上折扣。"));
        s.status = SettleStart::BadDiscount;
        return s;
    }
    const double d = discountValue();
    if (d < 0 || d > 1) {
        prompt.message(QStringLiteral("折扣大小应该界于0和1之间。"));
        s.status = SettleStart::BadDiscount;
        return s;
    }
    if (m_lines.isEmpty()) {
        s.status = SettleStart::NoLines;
        return s;
    }
    s.status = SettleStart::Ready;
    s.figures.total = m_lines.totalListAmount();
    s.figures.due = m_lines.totalAmount();
    s.figures.discount = r2(s.figures.total - s.figures.due);
    return s;
}

DocumentToSave RetailSale::toSave(const Settlement* f) const
{
    DocumentToSave d;
    d.number = m_number;
    d.operatorName = m_operator;
    d.lines = m_lines.lines();
    QVariantMap& h = d.header;
    h.insert(QStringLiteral("客户"), m_customer);
    h.insert(QStringLiteral("折扣"), r2(discountValue()));
    h.insert(QStringLiteral("合计数量"), m_lines.totalQuantity());
    if (f) {
        h.insert(QStringLiteral("合计金额"), r2(f->total));
        h.insert(QStringLiteral("优惠金额"), r2(f->discount));
        h.insert(QStringLiteral("应付金额"), r2(f->due));
        h.insert(QStringLiteral("实付金额"), r2(f->paid));
        h.insert(QStringLiteral("欠款金额"), r2(f->debt()));
        const double paid = r2(f->paid), due = r2(f->due);
        // The change handed back is no profit.
        d.profit = [paid, due](double cost, double) { return std::min(paid, due) - cost; };
        if (m_memberAttached)
            d.memberCard = m_member.card;
    } else {
        // A held document: nothing paid, nothing owed.
        const double total = m_lines.totalListAmount(), due = m_lines.totalAmount();
        h.insert(QStringLiteral("合计金额"), total);
        h.insert(QStringLiteral("优惠金额"), r2(total - due));
        h.insert(QStringLiteral("应付金额"), due);
        h.insert(QStringLiteral("实付金额"), 0.0);
        h.insert(QStringLiteral("欠款金额"), 0.0);
    }
    d.stockExtra.insert(QStringLiteral("客户"), m_customer);
    return d;
}

RetailSale::PostOutcome RetailSale::post(Prompt& prompt, const Settlement& figures)
{
    PostOutcome out;
    if (m_lines.isEmpty())
        return out;
    if (r2(figures.paid) < r2(figures.due)
        && !prompt.askYesNo(QStringLiteral("付款金额小于实付金额, 是否允许欠款？"))) {
        out.status = PostOutcome::BackToPayment;
        return out;
    }
    const DocumentToSave doc = toSave(&figures);
    SaveResult saved;
    try {
        saved = DocumentStore(m_db, *m_kind).post(doc);
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return out;
    }

    ReceiptSnapshot& r = out.receipt;
    r.kind = m_kind->name;
    r.number = saved.number;
    r.date = saved.date;
    r.time = saved.time;
    r.operatorName = m_operator;
    r.customer = m_customer;
    r.lines = doc.lines;
    r.totalQuantity = m_lines.totalQuantity();
    r.figures = figures;
    r.debt = r2(figures.debt());
    r.change = r2(figures.change());
    if (m_memberAttached) {
        m_member.points = std::max(0.0, m_member.points + saved.pointsChange);
        if (!saved.memberType.isEmpty())
            m_member.type = saved.memberType;
        r.memberCard = m_member.card;
        r.memberName = m_member.name;
        r.memberType = m_member.type;
        r.memberPoints = m_member.points;
        // Points are given once: the next sale needs the card again.
        m_memberAttached = false;
        Q_EMIT memberChanged();
    }
    out.status = PostOutcome::Posted;
    try {
        newDocument();
    } catch (const DbError& e) {
        reportFailure(prompt, e);
    }
    if (saved.memberMissing)
        prompt.message(QStringLiteral("该会员不存在。"));
    return out;
}

bool RetailSale::discard(Prompt& prompt)
{
    if (!prompt.askYesNo(QStringLiteral("确认要废弃该单吗？")))
        return false;
    try {
        // Only a held copy goes; a posted document stays as stored.
        DocumentStore(m_db, *m_kind).deleteHeld(m_number);
        newDocument();
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return false;
    }
    return true;
}

bool RetailSale::hold(Prompt& prompt)
{
    if (m_lines.isEmpty())
        return false;
    try {
        DocumentStore store(m_db, *m_kind);
        const StoredDocument stored = store.read(m_number);
        if (stored.exists() && !stored.held()) {
            prompt.message(QStringLiteral("已过帐的单据不能挂单。"));
            return false;
        }
        if (!prompt.askOkCancel(QStringLiteral("确认要保存该信息吗？")))
            return false;
        if (!store.hold(toSave(nullptr))) {
            prompt.message(QStringLiteral("已过帐的单据不能挂单。"));
            return false;
        }
        newDocument();
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return false;
    }
    return true;
}

QStringList RetailSale::heldNumbers() const
{
    return DocumentStore(m_db, *m_kind).heldNumbers();
}

bool RetailSale::deleteHeld(Prompt& prompt, const QString& number)
{
    if (number.isEmpty() || !prompt.askYesNo(QStringLiteral("确认要删除该单据吗？")))
        return false;
    try {
        return DocumentStore(m_db, *m_kind).deleteHeld(number);
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return false;
    }
}

bool RetailSale::retrieve(const QString& number)
{
    return loadStored(number);
}

bool RetailSale::load(const QString& number)
{
    const QVariantMap h = m_db.row(QStringLiteral("SELECT 类别 FROM 零售单 WHERE 单号=? LIMIT 1"), {number});
    if (h.isEmpty())
        return false;
    const QString kind = h.value(QStringLiteral("类别")).toString().trimmed();
    if (kind != m_kind->name && DocumentKinds::byName(kind)) {
        m_kind = &retailKind(kind);
        m_session.setDocumentKind(m_kind->name);
    }
    return loadStored(number);
}

bool RetailSale::loadStored(const QString& number)
{
    if (number.isEmpty())
        return false;
    DocumentStore store(m_db, *m_kind);
    const StoredDocument stored = store.read(number);
    if (!stored.exists())
        return false;
    const QVector<DocumentLine> lines = store.loadLines(number);
    m_number = stored.header.value(QStringLiteral("单号")).toString().trimmed();
    m_operator = stored.header.value(QStringLiteral("操作员")).toString().trimmed();
    m_date = stored.header.value(QStringLiteral("日期")).toString().trimmed().left(10);
    m_customer = stored.header.value(QStringLiteral("客户")).toString().trimmed();
    m_discountText = fmtMoney(stored.header.value(QStringLiteral("折扣")));
    m_lines.setLines(lines);
    Q_EMIT headerChanged();
    return true;
}

} // namespace merxa
