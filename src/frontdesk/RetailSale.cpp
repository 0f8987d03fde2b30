/*
 * Implements the till's retail sale and return on top of Document. It opens a document of the
 * right kind, attaches a member, checks the discount before settlement, and posts the sale with
 * its payments and member points. The till calls open(), then enterMember() and the line edits,
 * then beginSettlement() for the dialog's starting figures, and finally post() with the figures
 * the cashier confirmed; discard() drops the current number instead. post() builds a
 * DocumentToSave through toSave(), whose alsoPost callback writes the payments in the same store
 * transaction, and then resets the till for the next sale without a member.
 */
#include "frontdesk/RetailSale.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "frontdesk/CounterMoney.h"
#include "members/StoredValue.h"
#include "members/MemberPoints.h"
#include "store/Database.h"
#include "store/Format.h"
#include "store/Schema.h"

#include <algorithm>

namespace merxa {

namespace {

// The sale or the return by name; the sale for any other name.
const DocumentKindDef& retailKind(const QString& name)
{
    const DocumentKindDef* k = DocumentKinds::byName(name);
    // Only a name that resolves to the return kind gives a return; an unknown or misspelt name
    // opens an ordinary sale.
    return k && k->id == DocKind::RetailReturn ? *k : DocumentKinds::byId(DocKind::Retail);
}

} // namespace

RetailSale::RetailSale(Database& db, Session& session, QObject* parent)
    : Document(db, session, DocumentKinds::byId(DocKind::Retail), parent)
    , m_till(payments::tillId())
{
}

RetailSale::~RetailSale() = default;

bool RetailSale::isReturn() const
{
    // A positive stock direction is what marks the return kind here.
    return m_kind->stockDirection > 0;
}

void RetailSale::open(const QString& kindName)
{
    // The kind is set before newDocument(), so the new document starts under the chosen kind.
    setKind(retailKind(kindName));
    m_member = {};
    m_memberAttached = false;
    m_discountText = QStringLiteral("1.00");
    newDocument();
    Q_EMIT memberChanged();
}

QString RetailSale::defaultParty() const
{
    // Short lookups, not the whole list: every posted sale asks. The name
    // as stored is found by its index; one typed with spaces by a scan.
    for (const char* sql : {"SELECT 1 FROM 客户 WHERE 名称=? LIMIT 1", "SELECT 1 FROM 客户 WHERE trim(名称)=? LIMIT 1"})
        if (m_db.scalar(QString::fromUtf8(sql), {Schema::kWalkInCustomer}).isValid())
            return Schema::kWalkInCustomer;
    // When neither lookup finds the walk-in name, the first customer by rowid is used; an empty
    // table gives an invalid value, whose text is "". For example, a name stored as " 零售客户" misses
    // the first query and is found by the trimmed one.
    return m_db.scalar(QStringLiteral("SELECT 名称 FROM 客户 ORDER BY rowid LIMIT 1")).toString().trimmed();
}

bool RetailSale::enterMember(Prompt& prompt, const QString& card)
{
    const QString c = card.trimmed();
    // A blank card is ignored without a message.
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
        // Examples: "0.85" gives 0.85, while "0", "1.2" and "abc" all give 1.0.
        m.discount = (numeric && v > 0 && v <= 1) ? v : 1.0;
        m_member = m;
        m_memberAttached = true;
        m_discountText = fmtMoney(m.discount);
        // The lines are repriced and the 折扣 box text is set to the member's discount in the same
        // step, so the two always agree.
        m_lines.reprice(m.discount);
        Q_EMIT memberChanged();
        Q_EMIT headerChanged();
        return true;
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return false;
    }
}

RetailSale::SettleStart RetailSale::beginSettlement(Prompt& prompt) const
{
    SettleStart s;
    // Only the exact text "0" counts as not filled in; "0.00" passes here and is then checked as
    // the number 0.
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
    // No lines means NoLines and no message.
    if (m_lines.isEmpty()) {
        s.status = SettleStart::NoLines;
        return s;
    }
    s.status = SettleStart::Ready;
    s.figures.total = m_lines.totalListAmount();
    s.figures.due = m_lines.totalAmount();
    // With a total of 100 and 85.50 due, the discount is 14.50.
    s.figures.discount = (s.figures.total - s.figures.due).rounded(2);
    return s;
}

DocumentToSave RetailSale::toSave(const Settlement& f, const QVector<Payment>& lines) const
{
    DocumentToSave d = documentToSave(false);
    QVariantMap& h = d.header;
    h.insert(QStringLiteral("合计金额"), f.total.rounded(2).toVariant());
    h.insert(QStringLiteral("优惠金额"), f.discount.rounded(2).toVariant());
    h.insert(QStringLiteral("应付金额"), f.due.rounded(2).toVariant());
    h.insert(QStringLiteral("实付金额"), f.paid.rounded(2).toVariant());
    h.insert(QStringLiteral("欠款金额"), f.debt().rounded(2).toVariant());
    const Decimal paid = f.paid.rounded(2), due = f.due.rounded(2);
    // The change handed back is no profit.
    d.profit = [paid, due](Decimal cost, Decimal) { return std::min(paid, due) - cost; };
    if (m_memberAttached)
        d.memberCard = m_member.card;
    // The payments go with the sale, in its transaction.
    d.alsoPost = [lines, kind = m_kind->name, till = m_till, op = m_operator, card = d.memberCard](
                     Database& db, const SaveResult& saved) {
        counter::post(db, {saved.number, kind, saved.date, saved.time, till, op, card}, lines);
    };
    return d;
}

RetailSale::PostOutcome RetailSale::post(Prompt& prompt, const Settlement& settled)
{
    PostOutcome out;
    // With no lines the status stays Failed and nothing is shown.
    if (m_lines.isEmpty())
        return out;
    // Without payment lines the amount paid is cash.
    const QVector<Payment> given =
        settled.payments.isEmpty() ? QVector<Payment>{Payment{payments::kCash, settled.paid, {}}} : settled.payments;
    // A refusal text means the payments are not accepted; it is shown and the cashier goes back to
    // the payment.
    const counter::CheckedPayments checked = counter::check(given, settled.due, m_memberAttached);
    if (!checked.refusal.isEmpty()) {
        prompt.message(checked.refusal);
        out.status = PostOutcome::BackToPayment;
        return out;
    }
    // What is paid is what the payments come to.
    Settlement figures = settled;
    figures.paid = checked.paid;
    // Both sides are rounded to cents; Yes goes on and stores the shortfall as debt.
    if (figures.paid.rounded(2) < figures.due.rounded(2)
        && !prompt.askYesNo(QStringLiteral("付款金额小于实付金额, 是否允许欠款？"))) {
        out.status = PostOutcome::BackToPayment;
        return out;
    }
    const DocumentToSave doc = toSave(figures, checked.lines);
    SaveResult saved;
    try {
        // The member earns (or, on a return, gives back) points in the same transaction.
        DocumentStore store(m_db, *m_kind, &MemberPoints::postingStep());
        store.takeBackAlso = counter::takeBack;
        saved = store.post(doc);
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
    r.customer = m_party;
    // The receipt lines come from the document as it was stored.
    for (const DocumentLine& l : doc.lines)
        r.lines << ReceiptItem{l.code, l.name, l.quantity, l.amount};
    r.totalQuantity = m_lines.totalQuantity();
    r.figures = {figures.total, figures.discount, figures.due, figures.paid};
    r.debt = figures.debt().rounded(2);
    r.change = figures.change().rounded(2);
    r.payments = checked.lines;
    if (m_memberAttached) {
        // Points never drop below zero: 10 points with a change of -25 give 0.
        m_member.points = std::max(0.0, m_member.points + saved.pointsChange);
        if (!saved.memberType.isEmpty())
            m_member.type = saved.memberType;
        r.memberCard = m_member.card;
        r.memberName = m_member.name;
        r.memberType = m_member.type;
        r.memberPoints = m_member.points;
        for (const Payment& p : checked.lines)
            if (p.method == payments::kStoredValue) {
                // A failed balance lookup leaves showsStoredBalance false; the sale itself is
                // already stored.
                try {
                    r.storedBalance = storedvalue::balance(m_db, m_member.card);
                    r.showsStoredBalance = true;
                } catch (const DbError&) {
                    // The sale is stored; the receipt goes without the balance.
                }
            }
        // Points are given once: the next sale needs the card again.
        m_memberAttached = false;
        Q_EMIT memberChanged();
    }
    // Posted is set before the reset below, so a failure to start the next document still returns
    // the receipt.
    out.status = PostOutcome::Posted;
    try {
        // The next sale is a passer-by's again.
        setParty(defaultParty());
        newDocument();
    } catch (const DbError& e) {
        reportFailure(prompt, e);
    }
    // The store reports a missing member only after the sale is stored.
    if (saved.memberMissing)
        prompt.message(QStringLiteral("该会员不存在。"));
    return out;
}

bool RetailSale::discard(Prompt& prompt)
{
    // No returns false and changes nothing.
    if (!prompt.askYesNo(QStringLiteral("确认要废弃该单吗？")))
        return false;
    try {
        // Only a held copy goes; a posted document stays as stored.
        store().deleteHeld(m_number);
        newDocument();
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        // On a database failure the current number is kept.
        return false;
    }
    return true;
}

} // namespace merxa
