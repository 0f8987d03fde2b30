/*
 * Runs the delivery sale on top of Document. It keeps the customer, phone, address, deliverer, fee
 * text and process, writing them into the header when storing and reading them back on load. save
 * first checks the stored document and the fields. It then sets the header totals and the 流程 from
 * the outcome and posts through the document store. Next it builds the note from the saved number
 * and time, starts a new document and finally calls the printer. open and every successful save
 * reset the process to 配送申请中.
 */
#include "frontdesk/DeliverySale.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "store/Database.h"
#include "store/Format.h"

#include <QDateTime>

namespace merxa {

namespace {

const QString kProgramTitle = QStringLiteral("Merxa");
const QString kNewProcess = QStringLiteral("配送申请中");
const QString kCompleted = QStringLiteral("交易完成");

const DocumentKindDef& deliveryKind()
{
    return DocumentKinds::byId(DocKind::Delivery);
}

} // namespace

DeliverySale::DeliverySale(Database& db, Session& session, QObject* parent)
    : Document(db, session, deliveryKind(), parent)
    , m_process(kNewProcess)
{
}

DeliverySale::~DeliverySale() = default;

// The trailing empty return is reached only for a value outside the three enumerators.
QString DeliverySale::processOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Completed: return kCompleted;
    case Outcome::Delivering: return QStringLiteral("送货中");
    case Outcome::Cancelled: return QStringLiteral("交易取消");
    }
    return {};
}

void DeliverySale::open()
{
    setKind(deliveryKind());
    m_process = kNewProcess;
    m_customerName.clear();
    m_customerPhone.clear();
    m_address.clear();
    m_deliverer.clear();
    // The fee text is reset here before newDocument starts the next number.
    m_feeText = QStringLiteral("0.00");
    newDocument();
}

// A number is formatted by fmtMoney and a non-number becomes fmtMoney(0.0). Blank or spaces stays
// empty, so checkFields refuses it.
void DeliverySale::setFeeText(const QString& text)
{
    const QString t = text.trimmed();
    m_feeText = t.isEmpty() ? QString() : fmtMoney(isNumeric(t) ? toNumber(t) : 0.0);
}

// An empty or unparsable text counts as zero, rounded to cents.
Decimal DeliverySale::fee() const
{
    return Decimal::parse(m_feeText).value_or(Decimal()).rounded(2);
}

void DeliverySale::addHeaderFields(QVariantMap& h) const
{
    h.insert(QStringLiteral("客户地址"), m_address);
    h.insert(QStringLiteral("客户"), m_customerName);
    h.insert(QStringLiteral("客户电话"), m_customerPhone);
    h.insert(QStringLiteral("送货人"), m_deliverer);
    // The fee is stored as the parsed Decimal, not the typed text.
    h.insert(QStringLiteral("送货费"), fee().toVariant());
    // A held delivery has no process yet.
    h.insert(QStringLiteral("流程"), QString());
}

void DeliverySale::readHeaderFields(const QVariantMap& h, LoadReason reason)
{
    auto text = [&h](const char* column) { return h.value(QString::fromUtf8(column)).toString().trimmed(); };
    m_address = text("客户地址");
    m_customerName = text("客户");
    m_customerPhone = text("客户电话");
    m_deliverer = text("送货人");
    // The fee text comes back formatted by fmtMoney from the stored value.
    m_feeText = fmtMoney(h.value(QStringLiteral("送货费")));
    // A held document comes back in the state the till shows; one loaded
    // from the history shows where its process stands.
    if (reason == LoadReason::Load) {
        // An empty stored 流程 shows as 配送申请中; other load reasons keep the process the till already
        // had.
        const QString process = text("流程");
        m_process = process.isEmpty() ? kNewProcess : process;
    }
}

bool DeliverySale::refuseChange(Prompt& prompt, const StoredDocument& stored) const
{
    // Only a stored, not held, posted document is refused; a new, held or unposted one passes.
    if (stored.exists() && !stored.held() && stored.posted(*m_kind)) {
        prompt.message(QStringLiteral("该单据已交易完成，不能修改。"));
        return true;
    }
    return false;
}

bool DeliverySale::checkFields(Prompt& prompt) const
{
    // The order of this table decides which message is shown when several fields are empty.
    const std::pair<const QString*, const char*> checks[] = {
        {&m_deliverer, "请输入送货人名称。"},
        {&m_address, "请输入送货地址。"},
        {&m_customerPhone, "请输入客户电话。"},
        {&m_customerName, "请输入客户名称。"},
        {&m_feeText, "请输入送货费。"},
    };
    for (const auto& [field, message] : checks)
        if (field->trimmed().isEmpty()) {
            prompt.message(QString::fromUtf8(message), kProgramTitle);
            return false;
        }
    return true;
}

DeliveryNote DeliverySale::noteOf(const SaveResult& saved) const
{
    DeliveryNote n;
    n.number = saved.number;
    n.customerName = m_customerName;
    n.customerPhone = m_customerPhone;
    n.address = m_address;
    for (const DocumentLine& l : m_lines.lines())
        n.items << ReceiptItem{l.code, l.name, l.quantity, l.amount};
    n.totalQuantity = m_lines.totalQuantity();
    n.goodsAmount = m_lines.totalAmount().rounded(2);
    n.fee = fee();
    n.deliverer = m_deliverer;
    n.issuer = m_session.currentUser;
    // Dates and times must be yyyy-MM-dd and HH:mm:ss; other formats give an invalid QDateTime.
    n.time = QDateTime(QDate::fromString(saved.date, QStringLiteral("yyyy-MM-dd")),
                       QTime::fromString(saved.time, QStringLiteral("HH:mm:ss")));
    return n;
}

DeliverySale::SaveOutcome DeliverySale::save(Prompt& prompt, Outcome outcome, const NotePrinter& print)
{
    SaveOutcome out;
    SaveResult saved;
    try {
        DocumentStore s = store();
        // The stored copy is read first so refuseChange sees what is under the number now.
        if (refuseChange(prompt, s.read(m_number)))
            return out;
        if (!checkFields(prompt))
            return out;
        // No lines returns NoLines without a message, after the field checks have passed.
        if (m_lines.isEmpty()) {
            out.status = SaveOutcome::NoLines;
            return out;
        }
        DocumentToSave doc = documentToSave(false);
        QVariantMap& h = doc.header;
        // Example: list total 120 and due 100 store 合计 120, 优惠 20, 应付 and 实付 100, and 欠款 0.
        const Decimal total = m_lines.totalListAmount().rounded(2), due = m_lines.totalAmount().rounded(2);
        h.insert(QStringLiteral("合计金额"), total.toVariant());
        h.insert(QStringLiteral("优惠金额"), (total - due).toVariant());
        h.insert(QStringLiteral("应付金额"), due.toVariant());
        // Paid on delivery: nothing is owed on a delivery.
        h.insert(QStringLiteral("实付金额"), due.toVariant());
        h.insert(QStringLiteral("欠款金额"), Decimal().toVariant());
        h.insert(QStringLiteral("流程"), processOf(outcome));
        // Profit is the amount due less the cost passed in; the second argument is ignored.
        doc.profit = [due](Decimal cost, Decimal) { return due - cost; };
        saved = s.post(doc);
    } catch (const DbError& e) {
        // A DbError anywhere in this block is reported and returns Failed before any note or new
        // document.
        reportFailure(prompt, e);
        out.status = SaveOutcome::Failed;
        return out;
    }

    // Stored: the note is taken from what was stored, then the till moves on.
    out.status = SaveOutcome::Saved;
    out.number = saved.number;
    out.note = noteOf(saved);
    try {
        m_process = kNewProcess;
        // A failure starting the next document is reported but leaves the outcome Saved.
        newDocument();
    } catch (const DbError& e) {
        reportFailure(prompt, e);
    }
    if (print) {
        // Whatever the printer does, the document stays stored.
        try {
            print(out.note);
        } catch (const std::exception&) {
            // Only std::exception is caught here; the message is shown and the outcome still
            // reports Saved.
            prompt.message(QStringLiteral("打印出错。"), kProgramTitle);
        }
    }
    return out;
}

} // namespace merxa
