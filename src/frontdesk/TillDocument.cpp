#include "frontdesk/TillDocument.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "store/Database.h"
#include "store/Format.h"

namespace merxa {

namespace {

double r2(double v)
{
    return roundHalfAway(v, 2);
}

// A number as a person writes it: no trailing zeros ("12", "3.5").
QString plainNumber(double v)
{
    QString s = QString::number(r2(v), 'f', 2);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

} // namespace

TillDocument::TillDocument(Database& db, Session& session, const DocumentKindDef& kind, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_session(session)
    , m_kind(&kind)
    , m_lines(LineShape::Priced)
{
}

TillDocument::~TillDocument() = default;

void TillDocument::setKind(const DocumentKindDef& kind)
{
    m_kind = &kind;
    m_session.setDocumentKind(kind.name);
}

void TillDocument::newDocument()
{
    const QString number = store().nextNumber();
    m_number = number;
    m_operator = m_session.currentUser;
    m_date = today();
    m_lines.clear();
    Q_EMIT headerChanged();
}

void TillDocument::setDiscountText(const QString& text)
{
    if (text == m_discountText)
        return;
    m_discountText = text;
    Q_EMIT headerChanged();
}

double TillDocument::discountValue() const
{
    return toNumber(m_discountText);
}

QString TillDocument::totalQuantityText() const
{
    return m_lines.isEmpty() ? QString() : fmtMoney(m_lines.totalQuantity());
}

QString TillDocument::totalAmountText() const
{
    return m_lines.isEmpty() ? QString() : fmtMoney(m_lines.totalAmount());
}

void TillDocument::reportFailure(Prompt& prompt, const std::exception& e) const
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    prompt.message(QStringLiteral("操作没有完成，单据保持原样：") + (db ? db->message() : QString::fromUtf8(e.what())),
                   QStringLiteral("提示"), Prompt::Icon::Warning);
}

double TillDocument::available(const QString& code) const
{
    // A posted document loaded for change gives its own quantity back when
    // it is saved again, so that quantity counts as available. The number
    // names its kind already (its prefix); filtering on 分类 as well would
    // lead the engine to that column's index and a walk over every line of
    // the kind. A delivery moved stock only when its deal was completed.
    const QString sql = m_kind->onlyCompletedPosts
                            ? QStringLiteral("SELECT COALESCE(SUM(数量),0) FROM %1 WHERE 单号=? AND 商品编号=? "
                                             "AND 挂单='N' AND 流程='交易完成'")
                            : QStringLiteral("SELECT COALESCE(SUM(数量),0) FROM %1 WHERE 单号=? AND 商品编号=? AND 挂单='N'");
    const double own = toNumber(m_db.scalar(sql.arg(m_kind->lineTable), {m_number, code}));
    return goodsdata::stockOnHand(m_db, code) + own;
}

int TillDocument::enterGoods(Prompt& prompt, const QString& code)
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

double TillDocument::currentValue(DocAction action, int row) const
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

bool TillDocument::changeQuantity(Prompt& prompt, int row, double v)
{
    if (row < 0 || row >= m_lines.count())
        return false;
    if (m_kind->stockCheck) {
        try {
            const double onHand = available(m_lines.line(row).code);
            if (onHand < v) {
                prompt.message(QStringLiteral("库存不足。现有库存量为") + plainNumber(onHand) + QStringLiteral("。"));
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

void TillDocument::changeListPrice(int row, double v)
{
    m_lines.setListPrice(row, v);
}

void TillDocument::changeUnitPrice(int row, double v)
{
    m_lines.setUnitPrice(row, v);
}

void TillDocument::changeDiscount(int row, double v)
{
    m_lines.setDiscount(row, v);
}

bool TillDocument::changeLine(Prompt& prompt, DocAction action, int row, double v)
{
    if (row < 0 || row >= m_lines.count())
        return false;
    switch (action) {
    case DocAction::ChangeQuantity: return changeQuantity(prompt, row, v);
    case DocAction::ChangeListPrice: changeListPrice(row, v); return true;
    case DocAction::ChangeUnitPrice: changeUnitPrice(row, v); return true;
    case DocAction::ChangeDiscount: changeDiscount(row, v); return true;
    default: return false;
    }
}

bool TillDocument::wholeDiscount(Prompt& prompt, WholeDiscountType type, double value)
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

double TillDocument::neutralWholeDiscount(WholeDiscountType type) const
{
    return type == WholeDiscountType::Ratio ? 1.0 : m_lines.totalAmount();
}

bool TillDocument::deleteLine(Prompt& prompt, int row)
{
    if (row < 0 || row >= m_lines.count())
        return false;
    if (!prompt.askOkCancel(QStringLiteral("确认要删除该记录吗？")))
        return false;
    m_lines.removeLine(row);
    return true;
}

void TillDocument::clearLines()
{
    m_lines.clear();
}

DocumentToSave TillDocument::documentToSave(bool held) const
{
    DocumentToSave d;
    d.number = m_number;
    d.operatorName = m_operator;
    d.lines = m_lines.lines();
    QVariantMap& h = d.header;
    h.insert(QStringLiteral("折扣"), r2(discountValue()));
    h.insert(QStringLiteral("合计数量"), m_lines.totalQuantity());
    addHeaderFields(h);
    if (held) {
        // A held document: nothing paid, nothing owed.
        const double total = m_lines.totalListAmount(), due = m_lines.totalAmount();
        h.insert(QStringLiteral("合计金额"), total);
        h.insert(QStringLiteral("优惠金额"), r2(total - due));
        h.insert(QStringLiteral("应付金额"), due);
        h.insert(QStringLiteral("实付金额"), 0.0);
        h.insert(QStringLiteral("欠款金额"), 0.0);
    }
    return d;
}

bool TillDocument::refuseChange(Prompt&, const StoredDocument&) const
{
    return false;
}

bool TillDocument::hold(Prompt& prompt)
{
    if (m_lines.isEmpty())
        return false;
    try {
        DocumentStore s = store();
        const StoredDocument stored = s.read(m_number);
        if (refuseChange(prompt, stored))
            return false;
        if (stored.exists() && !stored.held()) {
            prompt.message(QStringLiteral("已过帐的单据不能挂单。"));
            return false;
        }
        if (!prompt.askOkCancel(QStringLiteral("确认要保存该信息吗？")))
            return false;
        if (!s.hold(documentToSave(true))) {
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

QStringList TillDocument::heldNumbers() const
{
    return store().heldNumbers();
}

bool TillDocument::deleteHeld(Prompt& prompt, const QString& number)
{
    if (number.isEmpty() || !prompt.askYesNo(QStringLiteral("确认要删除该单据吗？")))
        return false;
    try {
        return store().deleteHeld(number);
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return false;
    }
}

bool TillDocument::retrieve(const QString& number)
{
    return loadStored(number, LoadReason::Retrieve);
}

bool TillDocument::load(const QString& number)
{
    if (!loadStored(number, LoadReason::Load))
        return false;
    // Handed over from a browser: the function keys now drive this till.
    m_session.setDocumentKind(m_kind->name);
    return true;
}

bool TillDocument::loadStored(const QString& number, LoadReason reason)
{
    if (number.isEmpty())
        return false;
    DocumentStore s = store();
    const StoredDocument stored = s.read(number);
    if (!stored.exists())
        return false;
    const QVector<DocumentLine> lines = s.loadLines(number);
    m_number = stored.header.value(QStringLiteral("单号")).toString().trimmed();
    m_operator = stored.header.value(QStringLiteral("操作员")).toString().trimmed();
    m_date = stored.header.value(QStringLiteral("日期")).toString().trimmed().left(10);
    m_discountText = fmtMoney(stored.header.value(QStringLiteral("折扣")));
    readHeaderFields(stored.header, reason);
    m_lines.setLines(lines);
    Q_EMIT headerChanged();
    return true;
}

} // namespace merxa
