/*
 * Holds the state of one stock document on screen (purchase receipt or return, wholesale sale or
 * return, scrap or stocktake) and serves every key of its screen. Its kind is chosen from a fixed
 * table joined with the DocumentKinds definition. Header fields, the line model and the money
 * figures live here. Line edits are handed to the screenactions functions, which receive the
 * kind's stock test. Saving and holding build a DocumentToSave and pass it to a DocumentStore made
 * for the kind, then start the next number. Loading reads a stored document back and remembers a
 * posted one's quantities per code, so that re-saving it does not count them twice against stock.
 */
#include "stockdocs/StockDocument.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "store/Database.h"
#include "store/Format.h"
#include "stockdocs/ScreenActions.h"

#include <stdexcept>

namespace merxa {

namespace {

double r2(double v)
{
    // Every money figure on the header is rounded half away from zero to two places.
    return roundHalfAway(v, 2);
}

// The kinds the stock document screens serve and what differs between
// them beyond the kinds table.
struct StockKind {
    const char* name;
    const char* saveQuestion;
    // Each kind's name, the question F8 asks, and the message shown when a trade kind is saved
    // without its party.
    const char* noParty; // refused when the party is empty; null: the kind has no party
};

const StockKind kKinds[] = {
    {"采购入库", "确认要保存该信息吗？", "请选择供应商。"},
    {"入库退货", "确认要保存该信息吗？", "请选择供应商。"},
    {"批发销售", "确认要保存该信息吗？", "请选择客户。"},
    {"批发退货", "确认要保存该信息吗？", "请选择客户。"},
    {"报废", "确认要把这些商品报废吗？", nullptr},
    {"盘点", "确认要保存该信息吗？", nullptr},
};

const StockKind* stockKind(const QString& name)
{
    // A linear search over six entries. Null means the kind is not served here. The constructor
    // and load keep m_kind among the served kinds, so saveQuestion and save can dereference the
    // result without a check.
    for (const StockKind& k : kKinds)
        if (name == QString::fromUtf8(k.name))
            return &k;
    return nullptr;
}

QString text(const QVariantMap& m, const char* column)
{
    return m.value(QString::fromUtf8(column)).toString().trimmed();
}

double num(const QVariantMap& m, const char* column)
{
    return toNumber(m.value(QString::fromUtf8(column)));
}

} // namespace

bool StockDocument::serves(const QString& kindName)
{
    return stockKind(kindName) != nullptr;
}

StockDocument::StockDocument(Database& db, Session& session, const QString& kindName, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_session(session)
    , m_kind(stockKind(kindName) ? DocumentKinds::byName(kindName) : nullptr)
    , m_lines(m_kind ? m_kind->lineShape : LineShape::Priced)
{
    // The throw comes before the session and the document are touched.
    if (!m_kind)
        throw std::invalid_argument("not a stock document kind");
    m_session.setDocumentKind(m_kind->name);
    newDocument();
    // Whatever changes the lines puts 应付金额 back to its rule.
    connect(&m_lines, &DocumentLineModel::totalsChanged, this, [this] {
        // Line changes discard a typed payable, so 应付金额 returns to freight + Σ 金额.
        m_typedPayable.reset();
        Q_EMIT headerChanged();
    });
}

StockDocument::~StockDocument() = default;

bool StockDocument::isTrade() const
{
    return !m_kind->party.isEmpty();
}

QString StockDocument::saveQuestion() const
{
    return QString::fromUtf8(stockKind(m_kind->name)->saveQuestion);
}

void StockDocument::newDocument()
{
    // The number is only proposed, and m_numberProposed tells the store so. Party, freight and
    // paid are not touched here.
    m_number = DocumentStore(m_db, *m_kind).nextNumber();
    m_numberProposed = true;
    m_operator = m_session.currentUser;
    m_date = today();
    m_own.clear();
    m_typedPayable.reset();
    m_lines.clear();
    Q_EMIT headerChanged();
}

void StockDocument::nextDocument()
{
    // Freight and the payment stay as typed.
    const double freight = m_freight, paid = m_paid;
    newDocument();
    m_freight = freight;
    m_paid = paid;
    Q_EMIT headerChanged();
}

QStringList StockDocument::parties() const
{
    QStringList out;
    if (!isTrade())
        return out;
    // The party column names its table (供应商 / 客户), from the kinds table.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT 名称 FROM %1 ORDER BY rowid").arg(m_kind->party));
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

void StockDocument::setParty(const QString& name)
{
    if (name == m_party)
        return;
    m_party = name;
    Q_EMIT headerChanged();
}

void StockDocument::setFreight(double v)
{
    m_freight = r2(v);
    // A freight change also puts the payable back to its rule.
    m_typedPayable.reset();
    Q_EMIT headerChanged();
}

double StockDocument::goodsAmount() const
{
    return m_lines.totalListAmount();
}

double StockDocument::discountAmount() const
{
    // Example: 商品金额 120.00 with Σ 金额 100.00 gives 20.00.
    return r2(goodsAmount() - m_lines.totalAmount());
}

double StockDocument::payable() const
{
    // Example: freight 5 and Σ 金额 100 give 105. After setPayable(100) it stays 100 until freight
    // or the lines change.
    return m_typedPayable ? *m_typedPayable : r2(m_freight + m_lines.totalAmount());
}

void StockDocument::setPayable(double v)
{
    m_typedPayable = r2(v);
    Q_EMIT headerChanged();
}

void StockDocument::setPaid(double v)
{
    m_paid = r2(v);
    Q_EMIT headerChanged();
}

double StockDocument::debt() const
{
    // Example: a payable of 105 and 100 paid leave 5.00 owed.
    return r2(payable() - m_paid);
}

QString StockDocument::totalQuantityText() const
{
    return m_lines.isEmpty() ? QString() : fmtMoney(m_lines.totalQuantity());
}

QString StockDocument::totalAmountText() const
{
    return m_lines.isEmpty() ? QString() : fmtMoney(m_lines.totalAmount());
}

double StockDocument::available(const QString& code) const
{
    // A posted document on the screen gives its own quantity back when it is
    // saved again, so that quantity counts as available.
    return goodsdata::stockOnHand(m_db, code) + m_own.value(code, 0.0);
}

std::function<double(const QString&)> StockDocument::stockTest(bool onEntry) const
{
    // A scrap checks the stock only when a code is entered; its quantity may
    // then drive the stock below zero.
    if (!m_kind->stockCheck || (!onEntry && m_kind->lineShape == LineShape::Scrap))
        return {};
    // The function captures this, so it is only valid while this document lives. Each caller uses
    // it at once.
    return [this](const QString& code) { return available(code); };
}

int StockDocument::enterGoods(Prompt& prompt, const QString& code)
{
    // New lines start at a discount factor of 1.0, that is, no discount.
    return screenactions::enterGoods(m_db, prompt, m_lines, code, 1.0, stockTest(true));
}

double StockDocument::currentValue(DocAction action, int row) const
{
    return screenactions::currentValue(m_lines, action, row);
}

bool StockDocument::changeQuantity(Prompt& prompt, int row, double v)
{
    return screenactions::changeQuantity(prompt, m_lines, row, v, stockTest(false));
}

void StockDocument::changeListPrice(int row, double v)
{
    m_lines.setListPrice(row, v);
}

void StockDocument::changeUnitPrice(int row, double v)
{
    m_lines.setUnitPrice(row, v);
}

void StockDocument::changeDiscount(int row, double v)
{
    m_lines.setDiscount(row, v);
}

bool StockDocument::wholeDiscount(Prompt& prompt, WholeDiscountType type, double value)
{
    // Kinds that are not trade kinds return false without a message.
    return isTrade() && screenactions::wholeDiscount(prompt, m_lines, type == WholeDiscountType::Amount, value);
}

bool StockDocument::deleteLine(Prompt& prompt, int row)
{
    return screenactions::deleteLine(prompt, m_lines, row);
}

void StockDocument::clear()
{
    // Number, date, party, operator and the remembered posted quantities stay.
    m_lines.clear();
    m_freight = 0;
    m_paid = 0;
    m_typedPayable.reset();
    Q_EMIT headerChanged();
}

DocumentToSave StockDocument::toSave(bool held) const
{
    DocumentToSave d;
    d.number = m_number;
    d.proposedNumber = m_numberProposed;
    // The header's 操作员 and the lines' 经手人 are whoever saves.
    d.operatorName = m_session.currentUser;
    d.lines = m_lines.lines();
    QVariantMap& h = d.header;
    h.insert(QStringLiteral("合计数量"), m_lines.totalQuantity());
    if (isTrade()) {
        h.insert(m_kind->party, m_party);
        h.insert(QStringLiteral("运费"), m_freight);
        h.insert(QStringLiteral("合计金额"), goodsAmount());
        h.insert(QStringLiteral("优惠金额"), discountAmount());
        h.insert(QStringLiteral("应付金额"), payable());
        h.insert(QStringLiteral("实付金额"), m_paid);
        // Nothing held looks owed; the store takes repayments off a re-save.
        h.insert(QStringLiteral("欠款金额"), held ? 0.0 : debt());
        d.stockExtra.insert(m_kind->party, m_party);
    } else {
        h.insert(QStringLiteral("合计金额"), m_lines.totalAmount());
    }
    if (m_kind->lineShape == LineShape::Stocktake)
        h.insert(QStringLiteral("经手人"), m_operator);
    return d;
}

bool StockDocument::save(Prompt& prompt)
{
    // Empty lines are refused without a message.
    if (m_lines.isEmpty())
        return false;
    if (const char* noParty = stockKind(m_kind->name)->noParty; noParty && m_party.trimmed().isEmpty()) {
        prompt.message(QString::fromUtf8(noParty));
        return false;
    }
    if (!prompt.askOkCancel(saveQuestion()))
        return false;
    try {
        DocumentStore(m_db, *m_kind).post(toSave(false));
        // The next document starts only after the post has succeeded. A failed post leaves the
        // screen unchanged for a retry.
        nextDocument();
    } catch (const DbError& e) {
        screenactions::reportFailure(prompt, e);
        return false;
    }
    return true;
}

bool StockDocument::hold(Prompt& prompt)
{
    if (m_lines.isEmpty() || !holdable())
        return false;
    try {
        // The store is built inside the try, so a database error while reading the stored copy is
        // reported too.
        DocumentStore store(m_db, *m_kind);
        if (!screenactions::hold(prompt, store, toSave(true)))
            return false;
        nextDocument();
    } catch (const DbError& e) {
        screenactions::reportFailure(prompt, e);
        return false;
    }
    return true;
}

QStringList StockDocument::heldNumbers() const
{
    return DocumentStore(m_db, *m_kind).heldNumbers();
}

bool StockDocument::deleteHeld(Prompt& prompt, const QString& number)
{
    DocumentStore store(m_db, *m_kind);
    return screenactions::deleteHeld(prompt, store, number);
}

bool StockDocument::recall(const QString& number)
{
    // A recalled number goes straight to loadStored, so the current kind's 类别 must match.
    return loadStored(number);
}

bool StockDocument::load(const QString& number)
{
    if (number.isEmpty())
        return false;
    if (!m_kind->kindValue.isEmpty()) {
        // Receipts and returns share a table: the stored 类别 says which.
        const QVariant kind = m_db.scalar(
            QStringLiteral("SELECT 类别 FROM %1 WHERE 单号=? LIMIT 1").arg(m_kind->headerTable), {number});
        // When the stored 类别 names another served kind in the same header table (a receipt loaded
        // from a return screen, for instance), the document switches to that kind before loading.
        const DocumentKindDef* k = DocumentKinds::byName(kind.toString().trimmed());
        if (k && k != m_kind && k->headerTable == m_kind->headerTable && serves(k->name)) {
            m_kind = k;
            m_session.setDocumentKind(k->name);
        }
    }
    return loadStored(number);
}

bool StockDocument::loadStored(const QString& number)
{
    if (number.isEmpty())
        return false;
    DocumentStore store(m_db, *m_kind);
    const StoredDocument stored = store.read(number);
    if (!stored.exists())
        return false;
    // A record of the other direction in a shared table is refused here.
    if (!m_kind->kindValue.isEmpty() && text(stored.header, "类别") != m_kind->kindValue)
        return false;
    const QVector<DocumentLine> lines = store.loadLines(number);
    const bool posted = stored.posted(*m_kind);

    m_number = text(stored.header, "单号");
    m_numberProposed = false;
    const QString storedOperator = text(stored.header, "操作员");
    m_operator = storedOperator.isEmpty() ? m_session.currentUser : storedOperator;
    // What will be stored: a posted document keeps its day, anything else is saved today.
    const QString storedDate = text(stored.header, "日期").left(10);
    // Only the first ten characters of the stored date are kept.
    m_date = posted && !storedDate.isEmpty() ? storedDate : today();
    m_own.clear();
    // Only a posted document adds its own quantities to available(). A held one has no stock
    // effect to give back.
    if (posted)
        for (const DocumentLine& l : lines)
            m_own[l.code] += l.quantity;
    m_lines.setLines(lines);
    if (isTrade()) {
        m_party = stored.header.value(m_kind->party).toString().trimmed();
        m_freight = r2(num(stored.header, "运费"));
        m_paid = r2(num(stored.header, "实付金额"));
        // A payable typed on the stored document stays as it was.
        const double payable = r2(num(stored.header, "应付金额"));
        // A typed payable is set only after setLines, because the totalsChanged handler clears it
        // whenever the line totals change. Example: freight 5 and lines totalling 100 with 100
        // stored as 应付金额 keep 100 as typed.
        if (payable != r2(m_freight + m_lines.totalAmount()))
            m_typedPayable = payable;
    }
    Q_EMIT headerChanged();
    return true;
}

} // namespace merxa
