/*
 * Implements the header, lines and save/load steps shared by every till document. The header state
 * (number, proposal flag, operator, date, 折扣 text) lives here, and the lines live in a priced
 * DocumentLineModel. Most line edits are passed to the screenactions helpers, together with the
 * kind's stock test. The header is filled in two ways, newDocument and loadStored, and both end by
 * emitting headerChanged. Saving goes through documentToSave, which asks the derived kind for its
 * own columns; loading hands the stored header back through readHeaderFields.
 */
#include "frontdesk/TillDocument.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "stockdocs/ScreenActions.h"
#include "store/Database.h"
#include "store/Format.h"

namespace merxa {

namespace {

// Rounds half away from zero to two decimals; the stored 折扣 and 优惠金额 use this so that they keep
// two places.
double r2(double v)
{
    return roundHalfAway(v, 2);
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
    // The session is told the kind by name, so the function keys follow the document's kind.
    m_session.setDocumentKind(kind.name);
}

void TillDocument::newDocument()
{
    // The number is fetched before any member changes, so if nextNumber throws, the old number and
    // lines stay.
    const QString number = store().nextNumber();
    m_number = number;
    // The number is only a proposal until stored; documentToSave passes this flag on to the store.
    m_numberProposed = true;
    m_operator = m_session.currentUser;
    m_date = today();
    // The 折扣 text is not reset here, so it carries over to the next sale.
    m_lines.clear();
    Q_EMIT headerChanged();
}

void TillDocument::setDiscountText(const QString& text)
{
    // Setting the same text again emits nothing.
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
    // With no lines the total boxes are blank rather than showing 0.00.
    return m_lines.isEmpty() ? QString() : fmtMoney(m_lines.totalQuantity());
}

QString TillDocument::totalAmountText() const
{
    return m_lines.isEmpty() ? QString() : fmtMoney(m_lines.totalAmount());
}

void TillDocument::reportFailure(Prompt& prompt, const std::exception& e) const
{
    screenactions::reportFailure(prompt, e);
}

std::function<double(const QString&)> TillDocument::stockTest() const
{
    // Kinds without stockCheck get an empty function, so the shared steps run with no stock test.
    if (!m_kind->stockCheck)
        return {};
    // The test captures this, so it must not outlive the document.
    return [this](const QString& code) { return available(code); };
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
    // COALESCE makes a number with no stored lines count 0. For example, stock 3 plus this
    // number's stored 2 gives 5 available.
    const double own = toNumber(m_db.scalar(sql.arg(m_kind->lineTable), {m_number, code}));
    return goodsdata::stockOnHand(m_db, code) + own;
}

int TillDocument::enterGoods(Prompt& prompt, const QString& code)
{
    // The 折扣 is read at entry time, so changing it affects only goods entered afterwards.
    return screenactions::enterGoods(m_db, prompt, m_lines, code, discountValue(), stockTest());
}

double TillDocument::currentValue(DocAction action, int row) const
{
    return screenactions::currentValue(m_lines, action, row);
}

bool TillDocument::changeQuantity(Prompt& prompt, int row, double v)
{
    return screenactions::changeQuantity(prompt, m_lines, row, v, stockTest());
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
    // A row outside the lines refuses every action before dispatch.
    if (row < 0 || row >= m_lines.count())
        return false;
    switch (action) {
    case DocAction::ChangeQuantity: return changeQuantity(prompt, row, v);
    case DocAction::ChangeListPrice: changeListPrice(row, v); return true;
    case DocAction::ChangeUnitPrice: changeUnitPrice(row, v); return true;
    case DocAction::ChangeDiscount: changeDiscount(row, v); return true;
    // Any other action is not a line edit and is refused.
    default: return false;
    }
}

bool TillDocument::wholeDiscount(Prompt& prompt, WholeDiscountType type, double value)
{
    return screenactions::wholeDiscount(prompt, m_lines, type == WholeDiscountType::Amount, value);
}

double TillDocument::neutralWholeDiscount(WholeDiscountType type) const
{
    // Ratio 1.0, or the current total as the new total, is the value that leaves the amounts as
    // they are.
    return type == WholeDiscountType::Ratio ? 1.0 : m_lines.totalAmount();
}

bool TillDocument::deleteLine(Prompt& prompt, int row)
{
    return screenactions::deleteLine(prompt, m_lines, row);
}

void TillDocument::clearLines()
{
    // Only the lines go; the number, operator, date and 折扣 stay, and no headerChanged is emitted.
    m_lines.clear();
}

DocumentToSave TillDocument::documentToSave(bool held) const
{
    DocumentToSave d;
    d.number = m_number;
    d.proposedNumber = m_numberProposed;
    d.operatorName = m_operator;
    d.lines = m_lines.lines();
    QVariantMap& h = d.header;
    // For example, a typed 折扣 of 0.875 is stored as 0.88.
    h.insert(QStringLiteral("折扣"), r2(discountValue()));
    h.insert(QStringLiteral("合计数量"), m_lines.totalQuantity());
    // The kind's fields are inserted after 折扣 and 合计数量, so a kind writing the same key replaces
    // them.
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
    // With no lines, hold returns false without asking anything or touching the store.
    if (m_lines.isEmpty())
        return false;
    try {
        DocumentStore s = store();
        // The stored copy under this number, if any, is read first so that refuseChange can refuse
        // before the hold question is asked.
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

QStringList TillDocument::heldNumbers() const
{
    return store().heldNumbers();
}

bool TillDocument::deleteHeld(Prompt& prompt, const QString& number)
{
    DocumentStore s = store();
    return screenactions::deleteHeld(prompt, s, number);
}

bool TillDocument::retrieve(const QString& number)
{
    return loadStored(number, LoadReason::Retrieve);
}

bool TillDocument::load(const QString& number)
{
    // Unlike retrieve, a load also switches the session to this document's kind.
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
    // The lines are read before any member is assigned, so a failing read leaves the document as
    // it was.
    const QVector<DocumentLine> lines = s.loadLines(number);
    m_number = stored.header.value(QStringLiteral("单号")).toString().trimmed();
    m_numberProposed = false;
    m_operator = stored.header.value(QStringLiteral("操作员")).toString().trimmed();
    // Keeps only the first ten characters of the stored date.
    m_date = stored.header.value(QStringLiteral("日期")).toString().trimmed().left(10);
    m_discountText = fmtMoney(stored.header.value(QStringLiteral("折扣")));
    readHeaderFields(stored.header, reason);
    m_lines.setLines(lines);
    // Emitted after the lines are set, so listeners see the whole loaded document.
    Q_EMIT headerChanged();
    return true;
}

} // namespace merxa
