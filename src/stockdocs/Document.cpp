/*
 * Keeps one stock document with goods lines while it is edited (number, operator, date, party,
 * money header and a DocumentLineModel) and turns it into a DocumentToSave for the document store.
 * kRules gives, per document kind, which header parts apply (party, till, trade money) and the
 * question asked before saving; a kind not listed there cannot be opened by name. Line edits go
 * through the screenactions helpers, and on till kinds a changed price or discount, a deleted line
 * or a clearing leaves an audit row. save and hold post or park the document and then start a
 * fresh one; load and retrieve refill it from a stored number, and headerChanged tells the screen
 * to redraw.
 */
#include "stockdocs/Document.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "stockdocs/ScreenActions.h"
#include "store/AuditLog.h"
#include "store/Database.h"
#include "store/Format.h"

#include <stdexcept>

namespace merxa {

namespace {

// 运费 + Σ 金额.
Decimal linesDue(Decimal freight, const DocumentLineModel& lines)
{
    // Example: 运费 5.00 and lines totalling 100.50 give 105.50.
    return (freight + lines.totalAmount()).rounded(2);
}

// What the document engine adds to a kind's registry row: the header parts
// its document is composed of and the question F8 asks. Every kind with
// goods lines has a row.
struct KindRules {
    DocKind kind;
    HeaderParts parts;
    const char* saveQuestion = "确认要保存该信息吗？";
};

// party: the document names a supplier or customer; till: it is a till document with a discount
// and audited line edits; tradeMoney: it carries freight, payable, paid and debt.
const KindRules kRules[] = {
    {.kind = DocKind::Retail, .parts = {.party = true, .till = true}},
    {.kind = DocKind::RetailReturn, .parts = {.party = true, .till = true}},
    {.kind = DocKind::Delivery, .parts = {.till = true}},
    {.kind = DocKind::Wholesale, .parts = {.party = true, .tradeMoney = true}},
    {.kind = DocKind::WholesaleReturn, .parts = {.party = true, .tradeMoney = true}},
    {.kind = DocKind::Purchase, .parts = {.party = true, .tradeMoney = true}},
    {.kind = DocKind::PurchaseReturn, .parts = {.party = true, .tradeMoney = true}},
    {.kind = DocKind::Scrap, .parts = {}, .saveQuestion = "确认要把这些商品报废吗？"},
    {.kind = DocKind::Stocktake, .parts = {}},
};

// Returns null for a kind with no entry here.
const KindRules* rulesOf(DocKind kind)
{
    for (const KindRules& r : kRules)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

const DocumentKindDef& kindWithLines(const QString& name)
{
    const DocumentKindDef* k = DocumentKinds::byName(name);
    // The name must be a known kind listed in kRules, or construction throws
    // std::invalid_argument.
    if (!k || !rulesOf(k->id))
        throw std::invalid_argument("not a document kind with goods lines");
    return *k;
}

QString text(const QVariantMap& m, const char* column)
{
    return m.value(QString::fromUtf8(column)).toString().trimmed();
}

Decimal money(const QVariantMap& m, const char* column)
{
    return Decimal::fromVariant(m.value(QString::fromUtf8(column))).rounded(2);
}

} // namespace

// A kind missing from kRules starts with no header parts here.
Document::Document(Database& db, Session& session, const DocumentKindDef& kind, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_session(session)
    , m_kind(&kind)
    , m_parts(rulesOf(kind.id) ? rulesOf(kind.id)->parts : HeaderParts{})
    , m_lines(kind.lineShape)
{
    // Chosen once, from the kind at construction.
    if (m_parts.tradeMoney)
        // Whatever changes the lines puts 应付金额 back to its rule.
        connect(&m_lines, &DocumentLineModel::totalsChanged, this, [this] {
            m_typedPayable.reset();
            Q_EMIT headerChanged();
        });
}

Document::Document(Database& db, Session& session, const QString& kindName, QObject* parent)
    : Document(db, session, kindWithLines(kindName), parent)
{
    // setKind also tells the session which kind the function keys now drive; newDocument then
    // proposes a number.
    setKind(*m_kind);
    newDocument();
}

Document::~Document() = default;

void Document::setKind(const DocumentKindDef& kind)
{
    m_kind = &kind;
    // Expects a kind listed in kRules, since the rules pointer is used without a check.
    m_parts = rulesOf(kind.id)->parts;
    m_session.setDocumentKind(kind.name);
}

QString Document::saveQuestion() const
{
    return QString::fromUtf8(rulesOf(m_kind->id)->saveQuestion);
}

void Document::newDocument()
{
    // The proposed number may still change when posted; m_numberProposed marks it so. Freight,
    // paid, party and the discount text are not reset here.
    m_number = store().nextNumber();
    m_numberProposed = true;
    m_operator = m_session.currentUser;
    m_date = today();
    m_typedPayable.reset();
    m_lines.clear();
    Q_EMIT headerChanged();
}

void Document::setDiscountText(const QString& text)
{
    if (text == m_discountText)
        return;
    m_discountText = text;
    Q_EMIT headerChanged();
}

double Document::discountValue() const
{
    // Only till documents apply the typed discount; every other kind uses 1.0.
    return m_parts.till ? toNumber(m_discountText) : 1.0;
}

QStringList Document::parties() const
{
    QStringList out;
    if (!m_parts.party)
        return out;
    // The party column names its table (供应商 / 客户), from the kinds table.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT 名称 FROM %1 ORDER BY rowid").arg(m_kind->party));
    // The names are trimmed and come in table order.
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

void Document::setParty(const QString& name)
{
    if (name == m_party)
        return;
    m_party = name;
    Q_EMIT headerChanged();
}

void Document::setFreight(Decimal v)
{
    m_freight = v.rounded(2);
    // A new freight drops any typed payable, so 应付金额 follows 运费 + lines again.
    m_typedPayable.reset();
    Q_EMIT headerChanged();
}

Decimal Document::goodsAmount() const
{
    return m_lines.totalListAmount();
}

Decimal Document::discountAmount() const
{
    return (m_lines.totalListAmount() - m_lines.totalAmount()).rounded(2);
}

Decimal Document::payable() const
{
    // A typed payable wins until freight, the lines or newDocument reset it.
    return m_typedPayable ? *m_typedPayable : linesDue(m_freight, m_lines);
}

void Document::setPayable(Decimal v)
{
    m_typedPayable = v.rounded(2);
    Q_EMIT headerChanged();
}

void Document::setPaid(Decimal v)
{
    m_paid = v.rounded(2);
    Q_EMIT headerChanged();
}

Decimal Document::debt() const
{
    // Example: payable 105.50 and paid 100.00 leave a debt of 5.50.
    return (payable() - m_paid).rounded(2);
}

QString Document::totalQuantityText() const
{
    // An empty document shows blank totals instead of zero.
    return m_lines.isEmpty() ? QString() : m_lines.totalQuantity().quantityText();
}

QString Document::totalAmountText() const
{
    return m_lines.isEmpty() ? QString() : m_lines.totalAmount().toString();
}

void Document::reportFailure(Prompt& prompt, const std::exception& e) const
{
    screenactions::reportFailure(prompt, e);
}

Decimal Document::available(const QString& code) const
{
    // What a re-save gives back is what is stored as posted under this
    // number now. The number names its kind already (its prefix); filtering
    // on 分类 as well would lead the engine to that column's index and a
    // walk over every line of the kind. Lines of a kind that cannot be held
    // are all posted; a delivery moved stock only when its deal was completed.
    QString sql = QStringLiteral("SELECT COALESCE(SUM(数量),0) FROM %1 WHERE 单号=? AND 商品编号=?").arg(m_kind->lineTable);
    if (m_kind->holdable)
        sql += QStringLiteral(" AND 挂单='N'");
    if (m_kind->onlyCompletedPosts)
        sql += QStringLiteral(" AND 流程='交易完成'");
    // Example: 3 on hand and 2 already posted under this number for the code make 5 available to
    // this re-save.
    const Decimal own = Decimal::fromVariant(m_db.scalar(sql, {m_number, code}));
    return goodsdata::stockOnHand(m_db, code) + own;
}

std::function<Decimal(const QString&)> Document::stockTest(bool onEntry) const
{
    // A scrap checks the stock only when a code is entered; its quantity may
    // then drive the stock below zero.
    if (!m_kind->stockCheck || (!onEntry && m_kind->lineShape == LineShape::Scrap))
        return {};
    // An empty function means the helpers check no stock at all.
    return [this](const QString& code) { return available(code); };
}

int Document::enterGoods(Prompt& prompt, const QString& code)
{
    const int row = screenactions::enterGoods(m_db, prompt, m_lines, code, discountValue(), stockTest(true));
    // Only a row that was actually entered (not negative) is announced.
    if (row >= 0)
        Q_EMIT goodsEntered(row);
    return row;
}

double Document::currentValue(DocAction action, int row) const
{
    return screenactions::currentValue(m_lines, action, row);
}

bool Document::changeQuantity(Prompt& prompt, int row, double v)
{
    return screenactions::changeQuantity(prompt, m_lines, row, Decimal(v), stockTest(false));
}

void Document::changeListPrice(int row, double v)
{
    // Out-of-range rows are ignored without a message.
    if (row < 0 || row >= m_lines.count())
        return;
    const Decimal before = m_lines.line(row).listPrice;
    m_lines.setListPrice(row, v);
    // Before and after are both read from the model, so the log shows the value it actually kept,
    // and nothing is logged if it stayed the same.
    auditLineChange(AuditLog::kTillPriceChanged, row, QStringLiteral("吊牌价"), before, m_lines.line(row).listPrice);
}

void Document::changeUnitPrice(int row, double v)
{
    if (row < 0 || row >= m_lines.count())
        return;
    const Decimal before = m_lines.line(row).unitPrice;
    m_lines.setUnitPrice(row, v);
    auditLineChange(AuditLog::kTillPriceChanged, row, QStringLiteral("折后单价"), before, m_lines.line(row).unitPrice);
}

void Document::changeDiscount(int row, double v)
{
    if (row < 0 || row >= m_lines.count())
        return;
    const Decimal before = m_lines.line(row).discount;
    m_lines.setDiscount(row, v);
    auditLineChange(AuditLog::kTillDiscountChanged, row, QStringLiteral("折扣"), before, m_lines.line(row).discount);
}

void Document::audit(const QString& action, const QString& detail) const
{
    // Only till documents are logged; the detail starts with kind name and number.
    if (m_parts.till)
        AuditLog::add(m_db, m_session.currentUser, action, QStringLiteral("%1 %2：%3").arg(m_kind->name, m_number, detail));
}

void Document::auditLineChange(const QString& action, int row, const QString& what, Decimal before, Decimal after) const
{
    if (before == after)
        return;
    const DocumentLine& l = m_lines.line(row);
    // Example detail: "P001 衬衫 折扣 0.9 → 0.8".
    audit(action, QStringLiteral("%1 %2 %3 %4 → %5").arg(l.code, l.name, what, before.toString(), after.toString()));
}

bool Document::changeLine(Prompt& prompt, DocAction action, int row, double v)
{
    // Out-of-range rows return false before any action is tried; the price and discount actions
    // always report true.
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

bool Document::wholeDiscount(Prompt& prompt, WholeDiscountType type, double value)
{
    // Scrap and stocktake lines carry no discount.
    const bool priced = m_kind->lineShape == LineShape::Priced || m_kind->lineShape == LineShape::PricedWithExpiry;
    const Decimal before = m_lines.totalAmount();
    // Refused for unpriced shapes without calling the helper, so no message is shown then.
    if (!priced || !screenactions::wholeDiscount(prompt, m_lines, type == WholeDiscountType::Amount, value))
        return false;
    // Logged only when the total actually moved.
    if (before != m_lines.totalAmount())
        audit(AuditLog::kTillDiscountChanged,
              QStringLiteral("整单打折 金额 %1 → %2").arg(before.toString(), m_lines.totalAmount().toString()));
    return true;
}

bool Document::deleteLine(Prompt& prompt, int row)
{
    // An out-of-range row is still handed to the helper, which answers it, but nothing is logged
    // since there is no line to describe.
    if (row < 0 || row >= m_lines.count())
        return screenactions::deleteLine(prompt, m_lines, row);
    // Copied before deletion so the audit detail can still name it.
    const DocumentLine l = m_lines.line(row);
    if (!screenactions::deleteLine(prompt, m_lines, row))
        return false;
    audit(AuditLog::kTillLineDeleted, QStringLiteral("%1 %2 数量 %3 金额 %4")
                                          .arg(l.code, l.name, l.quantity.toString(), l.amount.toString()));
    return true;
}

void Document::clearLines()
{
    // Logged before the lines are gone, so the count and amount are those being cleared.
    if (!m_lines.isEmpty())
        audit(AuditLog::kTillCleared, QStringLiteral("%1 行 金额 %2").arg(m_lines.count()).arg(m_lines.totalAmount().toString()));
    m_lines.clear();
    // Only trade-money kinds reset freight, paid and the typed payable and signal the header.
    if (!m_parts.tradeMoney)
        return;
    m_freight = 0;
    m_paid = 0;
    m_typedPayable.reset();
    Q_EMIT headerChanged();
}

// The base document adds and reads no extra header fields.
void Document::addHeaderFields(QVariantMap&) const
{
}

void Document::readHeaderFields(const QVariantMap&, LoadReason)
{
}

// The base document never refuses changing a stored document.
bool Document::refuseChange(Prompt&, const StoredDocument&) const
{
    return false;
}

DocumentToSave Document::documentToSave(bool held) const
{
    DocumentToSave d;
    d.number = m_number;
    d.proposedNumber = m_numberProposed;
    // A till document is signed by its operator shown; elsewhere the
    // header's 操作员 and the lines' 经手人 are whoever saves.
    d.operatorName = m_parts.till ? m_operator : m_session.currentUser;
    // The saving user is recorded separately from the signing operator.
    d.user = m_session.currentUser;
    d.lines = m_lines.lines();
    QVariantMap& h = d.header;
    h.insert(QStringLiteral("合计数量"), m_lines.totalQuantity().toVariant());
    if (m_parts.till)
        h.insert(QStringLiteral("折扣"), Decimal(discountValue()).rounded(2).toVariant());
    // The party also goes into stockExtra, beside the header.
    if (m_parts.party) {
        h.insert(m_kind->party, m_party);
        d.stockExtra.insert(m_kind->party, m_party);
    }
    // A held document records 欠款金额 as zero.
    if (m_parts.tradeMoney) {
        h.insert(QStringLiteral("运费"), m_freight.toVariant());
        h.insert(QStringLiteral("合计金额"), goodsAmount().toVariant());
        h.insert(QStringLiteral("优惠金额"), discountAmount().toVariant());
        h.insert(QStringLiteral("应付金额"), payable().toVariant());
        h.insert(QStringLiteral("实付金额"), m_paid.toVariant());
        // Nothing held looks owed; the store takes repayments off a re-save.
        h.insert(QStringLiteral("欠款金额"), (held ? Decimal() : debt()).toVariant());
    } else if (held) {
        // A held till document: nothing paid, nothing owed.
        const Decimal total = m_lines.totalListAmount(), due = m_lines.totalAmount();
        h.insert(QStringLiteral("合计金额"), total.toVariant());
        h.insert(QStringLiteral("优惠金额"), (total - due).toVariant());
        h.insert(QStringLiteral("应付金额"), due.toVariant());
        h.insert(QStringLiteral("实付金额"), Decimal().toVariant());
        h.insert(QStringLiteral("欠款金额"), Decimal().toVariant());
    } else if (!m_parts.till) {
        h.insert(QStringLiteral("合计金额"), m_lines.totalAmount().toVariant());
    }
    // A stocktake's 经手人 is the operator shown, not the user saving.
    if (m_kind->lineShape == LineShape::Stocktake)
        h.insert(QStringLiteral("经手人"), m_operator);
    addHeaderFields(h);
    return d;
}

bool Document::save(Prompt& prompt)
{
    // An empty document is not saved, and no message is shown.
    if (m_lines.isEmpty())
        return false;
    if (m_parts.tradeMoney && m_party.trimmed().isEmpty()) {
        prompt.message(QStringLiteral("请选择%1。").arg(m_kind->party));
        return false;
    }
    // The kind's own question, e.g. scrap asks whether to scrap these goods.
    if (!prompt.askOkCancel(saveQuestion()))
        return false;
    try {
        // The fresh document is started only after a successful post; on a DbError the lines stay
        // for another try.
        store().post(documentToSave(false));
        newDocument();
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return false;
    }
    return true;
}

bool Document::hold(Prompt& prompt)
{
    if (m_lines.isEmpty() || !holdable())
        return false;
    try {
        // Reads whatever is stored under the current number first, so refuseChange can judge it
        // before anything is held.
        DocumentStore s = store();
        if (refuseChange(prompt, s.read(m_number)))
            return false;
        if (!screenactions::hold(prompt, s, documentToSave(true)))
            return false;
        newDocument();
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return false;
    }
    return true;
}

QStringList Document::heldNumbers() const
{
    return store().heldNumbers();
}

bool Document::deleteHeld(Prompt& prompt, const QString& number)
{
    DocumentStore s = store();
    if (!screenactions::deleteHeld(prompt, s, number))
        return false;
    // Logged for every kind, not only till documents, and only when the helper deleted it.
    AuditLog::add(m_db, m_session.currentUser, AuditLog::kHeldDeleted, QStringLiteral("%1 %2").arg(m_kind->name, number));
    return true;
}

bool Document::retrieve(const QString& number)
{
    return loadStored(number, LoadReason::Retrieve);
}

bool Document::load(const QString& number)
{
    if (number.isEmpty())
        return false;
    // For kinds that share a header table, the stored 类别 may name the other direction; the
    // document switches to it only if that kind uses the same table and has rules here.
    if (!m_kind->kindValue.isEmpty()) {
        // Both directions share a table: the stored 类别 says which.
        const QVariant stored = m_db.scalar(
            QStringLiteral("SELECT 类别 FROM %1 WHERE 单号=? LIMIT 1").arg(m_kind->headerTable), {number});
        const DocumentKindDef* k = DocumentKinds::byName(stored.toString().trimmed());
        if (k && k != m_kind && k->headerTable == m_kind->headerTable && rulesOf(k->id))
            setKind(*k);
    }
    if (!loadStored(number, LoadReason::Load))
        return false;
    // Handed over from a browser: the function keys now drive this document.
    m_session.setDocumentKind(m_kind->name);
    return true;
}

bool Document::loadStored(const QString& number, LoadReason reason)
{
    if (number.isEmpty())
        return false;
    DocumentStore s = store();
    const StoredDocument stored = s.read(number);
    if (!stored.exists())
        return false;
    const QVariantMap& h = stored.header;
    // A stored document of the other 类别 in a shared table is not loaded.
    if (!m_kind->kindValue.isEmpty() && text(h, "类别") != m_kind->kindValue)
        return false;
    const QVector<DocumentLine> lines = s.loadLines(number);

    m_number = text(h, "单号");
    // A loaded number is kept as it is, not proposed anew.
    m_numberProposed = false;
    const QString storedOperator = text(h, "操作员");
    const QString storedDate = text(h, "日期").left(10);
    // A till document keeps its stored operator, day and discount.
    if (m_parts.till) {
        m_operator = storedOperator;
        m_date = storedDate;
        m_discountText = fmtMoney(h.value(QStringLiteral("折扣")));
    } else {
        // Elsewhere an empty stored operator falls back to the current user.
        m_operator = storedOperator.isEmpty() ? m_session.currentUser : storedOperator;
        // What will be stored: a posted document keeps its day, anything else is saved today.
        m_date = stored.posted(*m_kind) && !storedDate.isEmpty() ? storedDate : today();
    }
    if (m_parts.party)
        m_party = h.value(m_kind->party).toString().trimmed();
    readHeaderFields(h, reason);
    // The header hook runs before the lines are set.
    m_lines.setLines(lines);
    if (m_parts.tradeMoney) {
        m_freight = money(h, "运费");
        m_paid = money(h, "实付金额");
        // A payable typed on the stored document stays as it was.
        const Decimal payable = money(h, "应付金额");
        if (payable != linesDue(m_freight, m_lines))
            m_typedPayable = payable;
    }
    Q_EMIT headerChanged();
    return true;
}

} // namespace merxa
