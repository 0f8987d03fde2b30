/*
 * Settles debts left on documents for the two sides, each built once from the kinds registry.
 * DebtSettlement reads open documents from a side's source tables through select, keeps the edited
 * header and lines in memory, and checks each line's amount against that line's debt in whole
 * cents. saveNow runs write inside m_db.retrying and reports any DbError through reportFailure.
 * write and remove share takeBack, deleteStored and repay, so a stored settlement's amounts come
 * off the documents before its rows are deleted or rewritten. After a save the object calls
 * startNew, so lastSaved is what keeps the saved number.
 */
#include "finance/Settlements.h"

#include "core/Clock.h"
#include "core/ListRows.h"
#include "core/Prompt.h"
#include "core/Records.h"
#include "store/AuditLog.h"
#include "store/Database.h"
#include "store/Format.h"
#include "store/Numbering.h"
#include "store/Utf8.h"

#include <optional>

namespace merxa {

namespace {

// Money compared in whole cents (an amount typed with more places as it
// shows), so 0.1 + 0.2 pays a debt of 0.30.
Decimal cents(Decimal value)
{
    // Both sides of a comparison go through here, so a sum such as 0.1 + 0.2 and a debt of 0.30
    // meet as the same two-place value and the amount is not refused as larger.
    return value.rounded(2);
}

// An amount settled on a document that is no longer open for it (another
// settlement changed its debt meanwhile): the save is rolled back.
class DebtChanged : public DbError {
public:
    using DbError::DbError;
};

// The stored balance of one document: found by its number among the side's
// sources (the first source holding it).
struct StoredDebt {
    // Null when no source table holds the number; every caller tests it before using the amounts.
    const DebtSource* source = nullptr;
    // Raw stored values, not rounded; repay and write round whatever they derive from them.
    Decimal amount, paidAtSaving, repaid;
};

// Queries each source in side.sources order, filtered by its 类别; the first row found wins, so a
// number present in two sources resolves to the earlier one.
StoredDebt storedDebt(const Database& db, const SettlementSide& side, const QString& number)
{
    StoredDebt d;
    for (const DebtSource& src : side.sources) {
        const QVariantMap r = db.row(
            QStringLiteral("SELECT 应付金额, 实付金额, 还款金额 FROM %1 WHERE 单号=? AND 类别=? LIMIT 1").arg(src.table),
            {number, src.kind});
        if (r.isEmpty())
            continue;
        d.source = &src;
        d.amount = Decimal::fromVariant(r.value(QStringLiteral("应付金额")));
        d.paidAtSaving = Decimal::fromVariant(r.value(QStringLiteral("实付金额")));
        d.repaid = Decimal::fromVariant(r.value(QStringLiteral("还款金额")));
        return d;
    }
    return d;
}

// Adds delta to a document's 还款金额 and writes 欠款金额 = 应付金额 −
// 实付金额 − 还款金额 from the stored row; returns the new debt. A document
// that is gone has nothing to change.
Decimal repay(Database& db, const SettlementSide& side, const QString& number, Decimal delta)
{
    const StoredDebt d = storedDebt(db, side, number);
    // A vanished document is skipped quietly; takeBack ignores the returned value.
    if (!d.source)
        return {};
    // Example: 应付金额 100, 实付金额 10, 还款金额 30 and delta 20 give 还款金额 50.00 and 欠款金额 40.00; a negative
    // delta from takeBack reverses the same step.
    const Decimal repaid = (d.repaid + delta).rounded(2);
    const Decimal owed = (d.amount - d.paidAtSaving - repaid).rounded(2);
    db.run(QStringLiteral("UPDATE %1 SET 还款金额=?, 欠款金额=? WHERE 单号=? AND 类别=?").arg(d.source->table),
           {repaid.toVariant(), owed.toVariant(), number, d.source->kind});
    return owed;
}

// Takes the amounts of a stored settlement's lines off their documents.
void takeBack(Database& db, const SettlementSide& side, const QString& number)
{
    // Reads the stored lines by the side's line key, fetching each settled document number with
    // the side's now column.
    const QList<QVariantMap> lines =
        db.rows(QStringLiteral("SELECT 单号, %1 FROM %2 WHERE %3=?").arg(side.nowColumn, side.lineTable, side.lineKey),
                {number});
    // The amount is negated so that repay subtracts what this settlement had added.
    for (const QVariantMap& l : lines)
        repay(db, side, l.value(QStringLiteral("单号")).toString().trimmed(),
              -Decimal::fromVariant(l.value(side.nowColumn)));
}

void deleteStored(Database& db, const SettlementSide& side, const QString& number)
{
    // Only rows are deleted and no balance is touched, so callers run takeBack first.
    db.run(QStringLiteral("DELETE FROM %1 WHERE 单号=?").arg(side.headerTable), {number});
    db.run(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(side.lineTable, side.lineKey), {number});
}

void reportFailure(Prompt& prompt, const DbError& e)
{
    // A DebtChanged message already names the rule and the document, so it is shown as is. Any
    // other failure gets the note that the data was left unchanged, with a warning icon.
    if (dynamic_cast<const DebtChanged*>(&e)) {
        prompt.message(e.message());
        return;
    }
    prompt.message(QStringLiteral("操作没有完成，数据保持原样：") + e.message(), QStringLiteral("提示"),
                   Prompt::Icon::Warning);
}

} // namespace

namespace {

// A side with its kind's facts from the registry.
SettlementSide ofKind(SettlementSide side)
{
    // partyTable and party both take k.party, so the offered names come from a table with the same
    // name as the party column of the documents.
    const DocumentKindDef& k = DocumentKinds::byId(side.kind);
    side.kindName = k.name;
    side.prefix = k.prefix;
    side.headerTable = k.headerTable;
    side.lineTable = k.lineTable;
    side.lineKey = k.lineKey;
    side.partyTable = side.party = k.party;
    return side;
}

// A kind whose posted documents a side settles.
DebtSource source(DocKind kind)
{
    const DocumentKindDef& k = DocumentKinds::byId(kind);
    // The kind's value becomes the 类别 filter that select and storedDebt bind.
    return {k.headerTable, k.kindValue};
}

} // namespace

namespace SettlementSides {

const SettlementSide& supplier()
{
    // A function-local static, built on the first call; the returned reference stays valid and is
    // the one byKind and byKindName hand out.
    static const SettlementSide side = ofKind({
        .kind = DocKind::Payment,
        .amountColumn = s("付款金额"),
        .methodColumn = s("付款方式"),
        .paidColumn = s("已付金额"),
        .owedColumn = s("欠付金额"),
        .nowColumn = s("本次付款金额"),
        .sources = {source(DocKind::Purchase)},
        .overDebtMessage = s("本次付款金额不能大于欠款金额。"),
        .noAmountMessage = s("请输入本次付款金额。"),
        .startAmount = s("0.00"),
        .startRemark = s("无"),
    });
    return side;
}

const SettlementSide& customer()
{
    // Retail is listed before Wholesale, so select shows retail documents first and storedDebt
    // looks in retail first. This side sets no startAmount or startRemark, so both stay empty.
    static const SettlementSide side = ofKind({
        .kind = DocKind::Receipt,
        .amountColumn = s("收款金额"),
        .methodColumn = s("收款方式"),
        .paidColumn = s("已收金额"),
        .owedColumn = s("欠收金额"),
        .nowColumn = s("本次收款金额"),
        .sources = {source(DocKind::Retail), source(DocKind::Wholesale)},
        .overDebtMessage = s("本次收款金额不能大于欠款金额。"),
        .noAmountMessage = s("请输入本次收款金额。"),
    });
    return side;
}

const SettlementSide& byKind(DocKind kind)
{
    // Any kind other than Payment yields the customer side.
    return kind == DocKind::Payment ? supplier() : customer();
}

const SettlementSide* byKindName(const QString& kindName)
{
    // Compares against the kind names copied from the registry; any other name gives null.
    for (const SettlementSide* side : {&supplier(), &customer()})
        if (side->kindName == kindName)
            return side;
    return nullptr;
}

} // namespace SettlementSides

// value(1) of methods() is "现金", the default method of a new settlement.
DebtSettlement::DebtSettlement(Database& db, const SettlementSide& side, const QString& currentUser, const Clock& clock)
    : m_db(db)
    , m_side(side)
    , m_clock(clock)
    , m_user(currentUser)
    , m_method(methods().value(1))
{
}

// Uses the system clock; tests pass their own Clock to the other constructor.
DebtSettlement::DebtSettlement(Database& db, const SettlementSide& side, const QString& currentUser)
    : DebtSettlement(db, side, currentUser, Clock::system())
{
}

QStringList DebtSettlement::methods()
{
    // The order matters: index 1 is the default picked by the constructor and by load.
    return {s("转账"), s("现金")};
}

QStringList DebtSettlement::partyChoices() const
{
    // The leading empty entry lets a chooser stand for no party; the names are trimmed and kept in
    // rowid order.
    QStringList out{QString()};
    for (const QVariantMap& r : m_db.rows(QStringLiteral("SELECT 名称 FROM %1 ORDER BY rowid").arg(m_side.partyTable)))
        out << r.value(QStringLiteral("名称")).toString().trimmed();
    return out;
}

QVector<SettlementLine> DebtSettlement::select(const QString& partyCondition, const QVariant& partyValue) const
{
    QVector<SettlementLine> out;
    for (const DebtSource& src : m_side.sources) {
        // Open means of this source's 类别, not held (挂单 not 'Y') and a debt that does not round to
        // 0.00, so negative debts are listed too. Table and column names come from the side, while
        // values are bound.
        QString sql = QStringLiteral("SELECT 单号, 日期, %1, 应付金额, 实付金额, 还款金额, 欠款金额, 备注 FROM %2 "
                                     "WHERE 类别=? AND COALESCE(挂单,'')<>'Y' AND ROUND(COALESCE(欠款金额,0),2)<>0")
                          .arg(m_side.party, src.table);
        QVariantList binds{src.kind};
        if (!partyCondition.isEmpty()) {
            // The operator is "=" or "LIKE" from the two callers, and the party value is always
            // bound.
            sql += QStringLiteral(" AND %1 %2 ?").arg(m_side.party, partyCondition);
            binds << partyValue;
        }
        sql += QStringLiteral(" ORDER BY rowid");
        for (const QVariantMap& r : m_db.rows(sql, binds)) {
            SettlementLine l;
            l.number = r.value(QStringLiteral("单号")).toString().trimmed();
            l.table = src.table;
            l.date = cellText(r.value(QStringLiteral("日期")), QStringLiteral("date"));
            l.party = r.value(m_side.party).toString().trimmed();
            l.amount = Decimal::fromVariant(r.value(QStringLiteral("应付金额")));
            // paid folds the stored 还款金额 into 实付金额; owed is the stored 欠款金额 as written by repay,
            // not recomputed here.
            l.paid = (Decimal::fromVariant(r.value(QStringLiteral("实付金额")))
                      + Decimal::fromVariant(r.value(QStringLiteral("还款金额"))))
                         .rounded(2);
            l.owed = Decimal::fromVariant(r.value(QStringLiteral("欠款金额"))).rounded(2);
            l.remark = r.value(QStringLiteral("备注")).toString().trimmed();
            out << l;
        }
    }
    return out;
}

QVector<SettlementLine> DebtSettlement::openDocuments(const QString& party) const
{
    // An empty party adds no condition, so the documents of every party are listed.
    QVector<SettlementLine> lines = party.isEmpty() ? select({}, {}) : select(QStringLiteral("="), party);
    // A settlement line's remark is its own; it starts empty.
    for (SettlementLine& l : lines)
        l.remark.clear();
    return lines;
}

QVector<SettlementLine> DebtSettlement::searchOpenDocuments(const QString& text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return select({}, {});
    // The text is wrapped in %, so a chooser text of "华" matches any party whose name contains it.
    return select(QStringLiteral("LIKE"), QStringLiteral("%") + t + QStringLiteral("%"));
}

// A text column, or a money column right-aligned.
static ListColumn column(const QString& heading, int width, bool money = false)
{
    // Money columns are right-aligned and tagged "money"; all others are left-aligned "text".
    return {heading, width, money ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignLeft),
            money ? s("money") : s("text"), heading};
}

QVector<ListColumn> DebtSettlement::formColumns() const
{
    // The order must match formRow's seven fields; changing one without the other misplaces cells.
    return {column(s("单号"), 130),           column(s("日期"), 90),
            column(s("单据金额"), 90, true),   column(m_side.paidColumn, 90, true),
            column(s("欠款金额"), 90, true),   column(m_side.nowColumn, 110, true),
            column(s("备注"), 200)};
}

QVector<ListColumn> DebtSettlement::balanceColumns() const
{
    // Matches balanceRow's field order, with the party second.
    return {column(s("单号"), 130),         column(m_side.party, 140),
            column(s("日期"), 90),          column(s("单据金额"), 90, true),
            column(m_side.paidColumn, 90, true), column(s("欠款金额"), 90, true),
            column(s("备注"), 200)};
}

ListRow DebtSettlement::formRow(const SettlementLine& l)
{
    return {l.number, l.date, l.amount.toString(), l.paid.toString(), l.owed.toString(), l.now.toString(), l.remark};
}

ListRow DebtSettlement::balanceRow(const SettlementLine& l) const
{
    return {l.number, l.party, l.date, l.amount.toString(), l.paid.toString(), l.owed.toString(), l.remark};
}

QString DebtSettlement::nextNumber() const
{
    // Numbering is by the side's prefix, so payments and receipts count separately.
    return nextDocumentNumber(m_db, m_side.prefix);
}

void DebtSettlement::startNew()
{
    // m_party and m_method are kept, so after a save the form goes on with the same party and
    // method.
    m_number = nextNumber();
    m_date = fmtDate(m_clock.today());
    m_stored = false;
    m_handler = m_user;
    m_remark = m_side.startRemark;
    m_lines = openDocuments(m_party);
}

bool DebtSettlement::load(const QString& number)
{
    const QVariantMap h =
        m_db.row(QStringLiteral("SELECT * FROM %1 WHERE 单号=? LIMIT 1").arg(m_side.headerTable), {number});
    if (h.isEmpty())
        return false;
    m_number = h.value(QStringLiteral("单号")).toString().trimmed();
    m_date = cellText(h.value(QStringLiteral("日期")), QStringLiteral("date"));
    // A stored header without a date shows today.
    if (m_date.isEmpty())
        m_date = fmtDate(m_clock.today());
    m_stored = true;
    m_party = h.value(m_side.party).toString().trimmed();
    m_handler = h.value(QStringLiteral("经手人")).toString().trimmed();
    const QString method = h.value(m_side.methodColumn).toString().trimmed();
    // A stored method outside methods() falls back to "现金".
    m_method = methods().contains(method) ? method : methods().value(1);
    // Unlike the other header fields, the remark is not trimmed.
    m_remark = h.value(QStringLiteral("备注")).toString();
    m_lines.clear();
    const QList<QVariantMap> stored =
        m_db.rows(QStringLiteral("SELECT * FROM %1 WHERE %2=? ORDER BY rowid").arg(m_side.lineTable, m_side.lineKey),
                  {number});
    for (const QVariantMap& r : stored) {
        SettlementLine l;
        l.number = r.value(QStringLiteral("单号")).toString().trimmed();
        l.date = cellText(r.value(QStringLiteral("日期")), QStringLiteral("date"));
        l.party = r.value(m_side.party).toString().trimmed();
        l.now = Decimal::fromVariant(r.value(m_side.nowColumn)).rounded(2);
        l.remark = r.value(QStringLiteral("备注")).toString();
        // The document as it stands now, without this settlement's amount.
        const StoredDebt d = storedDebt(m_db, m_side, l.number);
        if (d.source) {
            l.table = d.source->table;
            l.amount = d.amount;
            const Decimal repaid = d.repaid - l.now;
            l.paid = (d.paidAtSaving + repaid).rounded(2);
            l.owed = (d.amount - d.paidAtSaving - repaid).rounded(2);
        } else {
            // With the document gone, the line shows the values written into the line row at save
            // time, and its table stays empty.
            l.amount = Decimal::fromVariant(r.value(QStringLiteral("单据金额")));
            l.paid = Decimal::fromVariant(r.value(m_side.paidColumn));
            l.owed = Decimal::fromVariant(r.value(m_side.owedColumn));
        }
        m_lines << l;
    }
    return true;
}

void DebtSettlement::chooseParty(const QString& party)
{
    m_party = party.trimmed();
    // This replaces every line, including a loaded settlement's stored amounts, which are still
    // taken back only by the next save.
    m_lines = openDocuments(m_party);
}

Decimal DebtSettlement::total() const
{
    Decimal sum;
    for (const SettlementLine& l : m_lines)
        sum += l.now;
    return sum.rounded(2);
}

QString DebtSettlement::amountError(int row, Decimal amount) const
{
    // A row out of range gets the positive-amount message instead of an out-of-range access.
    if (row < 0 || row >= m_lines.size())
        return SettlementText::positiveAmount();
    if (cents(amount) <= 0)
        return SettlementText::positiveAmount();
    if (cents(amount) > cents(m_lines.at(row).owed))
        return m_side.overDebtMessage;
    return {};
}

QString DebtSettlement::amountError(int row, const QString& text) const
{
    // Text that does not parse counts as a non-positive amount.
    const std::optional<Decimal> amount = Decimal::parse(text);
    if (!amount)
        return SettlementText::positiveAmount();
    return amountError(row, *amount);
}

bool DebtSettlement::setAmount(int row, Decimal amount, Prompt& prompt)
{
    const QString error = amountError(row, amount);
    if (!error.isEmpty()) {
        prompt.message(error);
        return false;
    }
    // The stored amount is the cents value that was checked, so total() and write see exactly what
    // passed.
    m_lines[row].now = cents(amount);
    return true;
}

bool DebtSettlement::setAmount(int row, const QString& text, Prompt& prompt)
{
    const QString error = amountError(row, text);
    if (!error.isEmpty()) {
        prompt.message(error);
        return false;
    }
    // The text parsed in amountError is parsed again; the dereference relies on that check having
    // refused unparsable text.
    return setAmount(row, *Decimal::parse(text), prompt);
}

void DebtSettlement::setLineRemark(int row, const QString& remark)
{
    // A row out of range is ignored without a message.
    if (row >= 0 && row < m_lines.size())
        m_lines[row].remark = remark.trimmed();
}

DebtSettlement::SaveResult DebtSettlement::save(Prompt& prompt)
{
    // An empty list returns without a message, unlike a list whose amounts sum to zero or less.
    if (m_lines.isEmpty())
        return SaveResult::NothingToSave;
    if (total() <= 0) {
        prompt.message(m_side.noAmountMessage);
        return SaveResult::NothingToSave;
    }
    // The header remark is checked first, then each line, stopping at the first message
    // remarkTooLong returns.
    QString tooLong = remarkTooLong(m_remark);
    for (int i = 0; i < m_lines.size() && tooLong.isEmpty(); ++i)
        tooLong = remarkTooLong(m_lines.at(i).remark);
    if (!tooLong.isEmpty()) {
        prompt.message(tooLong);
        return SaveResult::Refused;
    }
    if (!prompt.askOkCancel(SettlementText::confirmSave()))
        return SaveResult::Cancelled;
    return saveNow(prompt);
}

DebtSettlement::SaveResult DebtSettlement::saveNow(Prompt& prompt)
{
    if (m_lines.isEmpty())
        return SaveResult::NothingToSave;
    bool any = false;
    // saveNow can be called without save, so every line with an amount is checked again against
    // its owed value in memory.
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).now.isZero())
            continue;
        any = true;
        const QString error = amountError(i, m_lines.at(i).now);
        if (!error.isEmpty()) {
            prompt.message(error);
            return SaveResult::Refused;
        }
    }
    if (!any) {
        prompt.message(m_side.noAmountMessage);
        return SaveResult::NothingToSave;
    }
    try {
        // A DbError thrown from write ends the save as Failed; m_number and the lines stay as they
        // were, so the user can try again.
        m_db.retrying([this] { write(); });
    } catch (const DbError& e) {
        reportFailure(prompt, e);
        return SaveResult::Failed;
    }
    // write has set m_number to the number actually used, and it is recorded before startNew
    // replaces it.
    m_lastSaved = m_number;
    startNew();
    return SaveResult::Saved;
}

void DebtSettlement::write()
{
    // Nothing is committed until tx.commit() at the end; any throw before it leaves the save
    // uncommitted.
    Transaction tx(m_db);
    // A new settlement whose number was taken meanwhile (another form saved
    // first) takes the next free one rather than replacing that one.
    QString number = m_number;
    // Captures number by reference, so after renumbering it queries the new number.
    auto stored = [&] {
        return m_db.row(QStringLiteral("SELECT 日期 FROM %1 WHERE 单号=? LIMIT 1").arg(m_side.headerTable), {number});
    };
    QVariantMap old = stored();
    // Only a new settlement moves to another number; a loaded one replaces its own stored rows.
    if (!m_stored && !old.isEmpty()) {
        number = nextNumber();
        old = stored();
    }
    // A settlement saved before keeps its date; its amounts come off the
    // documents first, so a later settlement on the same document stays.
    QString date = fmtDate(m_clock.today());
    // A stored date is kept; an empty one falls back to today.
    if (!old.isEmpty()) {
        const QString stored = cellText(old.value(QStringLiteral("日期")), QStringLiteral("date"));
        if (!stored.isEmpty())
            date = stored;
    }
    // The documents whose debts this settlement changes are locked before
    // their debts are read (on the server), so that two settlements of one
    // document at the same moment never pay it twice.
    if (m_db.isServer()) {
        // Both the edited lines and the previously stored lines are locked, because takeBack
        // changes the stored ones and the inserts change the edited ones.
        QStringList numbers;
        for (const SettlementLine& l : m_lines)
            numbers << l.number;
        for (const QVariantMap& r : m_db.rows(
                 QStringLiteral("SELECT 单号 FROM %1 WHERE %2=?").arg(m_side.lineTable, m_side.lineKey), {number}))
            numbers << r.value(QStringLiteral("单号")).toString().trimmed();
        // Locks by number in every source table, since a number's table is not known until
        // storedDebt reads it.
        for (const DebtSource& src : m_side.sources)
            m_db.lockRows(src.table, QStringLiteral("单号"), numbers);
    }
    // Taking back before deleting is required: once the line rows are gone, the amounts to
    // subtract are no longer known.
    takeBack(m_db, m_side, number);
    deleteStored(m_db, m_side, number);

    m_db.insert(m_side.headerTable, {{QStringLiteral("单号"), number},
                                     {QStringLiteral("日期"), date},
                                     {QStringLiteral("经手人"), m_user},
                                     {m_side.party, m_party},
                                     {m_side.methodColumn, m_method},
                                     {m_side.amountColumn, total().toVariant()},
                                     {QStringLiteral("备注"), m_remark}});
    for (const SettlementLine& l : m_lines) {
        // A line without an amount gets neither a line row nor a balance change.
        if (cents(l.now) <= 0)
            continue; // no amount: neither a line nor a balance written
        // The debt as stored now (after this settlement's own amounts came
        // off) bounds the amount.
        const StoredDebt d = storedDebt(m_db, m_side, l.number);
        if (!d.source)
            throw DebtChanged(QStringLiteral("单据%1已不存在，请重新选择。").arg(l.number));
        // Example: after takeBack, 应付金额 100, 实付金额 10 and 还款金额 20 leave 70; a line amount of 80
        // throws DebtChanged and nothing is committed.
        const Decimal owed = d.amount - d.paidAtSaving - d.repaid;
        if (cents(l.now) > cents(owed))
            throw DebtChanged(m_side.overDebtMessage + QStringLiteral("（%1）").arg(l.number));
        m_db.insert(m_side.lineTable, {{m_side.lineKey, number},
                                       {QStringLiteral("单号"), l.number},
                                       {QStringLiteral("日期"), l.date},
                                       {m_side.party, m_party},
                                       {m_side.methodColumn, m_method},
                                       {QStringLiteral("单据金额"), l.amount.rounded(2).toVariant()},
                                       {m_side.paidColumn, l.paid.rounded(2).toVariant()},
                                       {m_side.owedColumn, l.owed.rounded(2).toVariant()},
                                       {m_side.nowColumn, l.now.rounded(2).toVariant()},
                                       {QStringLiteral("备注"), l.remark}});
        // The balance changes in the same transaction as the line row, so the two never disagree.
        repay(m_db, m_side, l.number, l.now);
    }
    tx.commit();
    // The number and date are updated only after the commit succeeds.
    m_number = number;
    m_date = date;
}

DebtSettlement::RemoveResult DebtSettlement::remove(Database& db, const SettlementSide& side, const QString& number,
                                                    const QString& user)
{
    try {
        Transaction tx(db);
        // An invalid scalar means no header exists; NotFound returns before any change is
        // committed.
        if (!db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE 单号=? LIMIT 1").arg(side.headerTable), {number}).isValid())
            return RemoveResult::NotFound;
        takeBack(db, side, number);
        deleteStored(db, side, number);
        // The audit row is inside the transaction, so it is kept only if the deletion commits.
        AuditLog::add(db, user, AuditLog::kSettlementDeleted, QStringLiteral("%1单 %2").arg(side.kindName, number));
        tx.commit();
        return RemoveResult::Removed;
    } catch (const DbError&) {
        return RemoveResult::Failed;
    }
}

} // namespace merxa
