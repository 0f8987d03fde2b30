#pragma once
// Debts left on documents and their settlement: the payments to suppliers
// (付款单, FKD) and the receipts from customers (收款单, SKD). One class for
// both, driven by a table of the two sides.
//
// A settlement lists the open documents of a party (posted, with a debt),
// takes an amount and a remark per line and saves, in one transaction, the
// header, one line per settled document and every settled document's
// balance: 还款金额 += amount, 欠款金额 = 应付金额 − 实付金额 − 还款金额
// computed from the stored row. A re-save first takes the stored lines'
// amounts off the documents (a later payment on the same document stays);
// a removal takes them off and deletes the payment.
//
// Plain logic, no widgets: usable from a screen, a test or a generator:
//
//   DebtSettlement pay(db, SettlementSides::supplier(), user, clock);
//   pay.chooseParty(supplier);      // exact name; empty: every supplier
//   pay.startNew();                 // next FKD number, today of the clock
//   pay.setAmount(row, 120.0, prompt);   // refused with a message when ≤ 0 or above the debt
//   pay.saveNow(prompt);            // or save(prompt), which asks first
//   DebtSettlement::remove(db, SettlementSides::supplier(), pay.lastSaved());
#include "core/Decimal.h"
#include "core/ListModel.h"
#include "store/DocumentKinds.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace merxa {

class Clock;
class Database;
class Prompt;

// One kind of document whose debts a side settles: its table and 类别.
struct DebtSource {
    QString table; // "采购单"
    QString kind;  // its 类别: "采购入库"
};

// A side's kind facts (kind name, prefix, tables, line key, party) come
// from its row of the kinds registry; the rest is its own.
struct SettlementSide {
    DocKind kind = DocKind::Payment;
    QString kindName = {};      // "付款" / "收款" (the document kinds table)
    QString prefix = {};        // "FKD" / "SKD"
    QString headerTable = {};   // "付款单"
    QString lineTable = {};     // "付款单明细"
    QString lineKey = {};       // "付款单号"
    QString partyTable = {};    // "供应商": the names offered
    QString party = {};         // the party column of documents, headers and lines
    QString amountColumn = {};  // "付款金额"
    QString methodColumn = {};  // "付款方式"
    QString paidColumn = {};    // "已付金额"
    QString owedColumn = {};    // "欠付金额"
    QString nowColumn = {};     // "本次付款金额"
    QList<DebtSource> sources = {}; // listed in this order
    QString overDebtMessage = {}; // an amount above the line's debt
    QString noAmountMessage = {}; // a save with no amount on any line
    QString startAmount = {};   // the whole-amount box of a new form
    QString startRemark = {};   // the remark box of a new form
};

namespace SettlementSides {
const SettlementSide& supplier();
const SettlementSide& customer();
// The side of a kind (DocKind::Payment or DocKind::Receipt).
const SettlementSide& byKind(DocKind kind);
// By kind name ("付款" / "收款"); null for anything else.
const SettlementSide* byKindName(const QString& kindName);
} // namespace SettlementSides

// One line of a settlement: an open document and what is settled on it now.
struct SettlementLine {
    QString number;     // the document's 单号
    QString table;      // where it is stored ("零售单" / "批发单" / "采购单")
    QString date;       // its 日期
    QString party;      // its 供应商 / 客户
    Decimal amount;     // 应付金额
    Decimal paid;       // 实付金额 + 还款金额 (without this settlement)
    Decimal owed;       // 欠款金额 (without this settlement)
    Decimal now;        // 本次付款金额 / 本次收款金额; 0: not settled
    QString remark;     // the line's remark (the balance panels: the document's 备注)
};

// The messages of the amount rules (shared by both sides).
namespace SettlementText {
inline QString positiveAmount() { return QStringLiteral("金额必须大于0。"); }
inline QString confirmSave() { return QStringLiteral("确认要保存该信息吗？"); }
inline QString removed() { return QStringLiteral("删除成功。"); }
} // namespace SettlementText

class DebtSettlement {
public:
    // currentUser: the 经手人 written on what is saved.
    DebtSettlement(Database& db, const SettlementSide& side, const QString& currentUser, const Clock& clock);
    DebtSettlement(Database& db, const SettlementSide& side, const QString& currentUser);

    const SettlementSide& side() const { return m_side; }

    // --- Lists ---
    // An empty entry, then every 名称 of the party table.
    QStringList partyChoices() const;
    // The open documents (posted, 欠款金额 ≠ 0) of exactly that party, of
    // every party when it is empty; each source in stored order; the line
    // remarks empty.
    QVector<SettlementLine> openDocuments(const QString& party) const;
    // The balance panel's search: the open documents whose party contains
    // the text (bound; a typed % or _ acts as a wildcard), every one when
    // empty; each with the document's own 备注.
    QVector<SettlementLine> searchOpenDocuments(const QString& text) const;
    // The columns of the form's list and of the balance panel.
    QVector<ListColumn> formColumns() const;
    QVector<ListColumn> balanceColumns() const;
    static ListRow formRow(const SettlementLine& line);
    ListRow balanceRow(const SettlementLine& line) const;

    // --- The settlement being edited ---
    // A new settlement: the next number, today, the current user, the open
    // documents of the party chosen (of every party when none is).
    void startNew();
    // A stored settlement, for 修改: its header and its lines, each showing
    // the document's balance without this settlement. False when not stored.
    bool load(const QString& number);
    // Chooses a party and lists its open documents (a loaded settlement's
    // lines go too; its stored amounts are taken back only when it is saved).
    void chooseParty(const QString& party);

    QString number() const { return m_number; }
    QString date() const { return m_date; }   // the date that will be stored
    bool isStored() const { return m_stored; } // loaded for 修改
    QString party() const { return m_party; }
    // The current user; a loaded settlement shows its stored 经手人 (a
    // re-save writes the current user).
    QString handler() const { return m_handler; }
    QString method() const { return m_method; }
    void setMethod(const QString& method) { m_method = method; }
    QString remark() const { return m_remark; }
    void setRemark(const QString& remark) { m_remark = remark; }
    static QStringList methods(); // "转账", "现金"; "现金" is the first choice

    int lineCount() const { return m_lines.size(); }
    const SettlementLine& line(int row) const { return m_lines.at(row); }
    const QVector<SettlementLine>& lines() const { return m_lines; }
    // The sum of the amounts settled now.
    Decimal total() const;

    // Why an amount cannot be settled on a line (empty: it can): ≤ 0 or not
    // a number "金额必须大于0。", above the line's debt the side's message.
    QString amountError(int row, Decimal amount) const;
    QString amountError(int row, const QString& text) const;
    // Sets a line's amount; on a refused amount shows the message and
    // changes nothing.
    bool setAmount(int row, const QString& text, Prompt& prompt);
    bool setAmount(int row, Decimal amount, Prompt& prompt);
    void setLineRemark(int row, const QString& remark);

    enum class SaveResult { Saved, Cancelled, NothingToSave, Refused, Failed };
    // F8: nothing when the list is empty; a message when no line has an
    // amount; asks "确认要保存该信息吗？"; saves in one transaction. After a
    // save the settlement is new again (next number, the party's open
    // documents).
    SaveResult save(Prompt& prompt);
    // The same without the question (a generator, the tests).
    SaveResult saveNow(Prompt& prompt);
    // The number under which the last save stored the settlement.
    QString lastSaved() const { return m_lastSaved; }

    // --- Stored settlements ---
    enum class RemoveResult { Removed, NotFound, Failed };
    // Takes the settled amounts off the documents and deletes the header
    // and lines, in one transaction with the audit log's row naming user.
    static RemoveResult remove(Database& db, const SettlementSide& side, const QString& number,
                               const QString& user = {});

private:
    QVector<SettlementLine> select(const QString& partyCondition, const QVariant& partyValue) const;
    QString nextNumber() const;
    void write(); // throws DbError or std::runtime_error (a debt changed meanwhile)

    Database& m_db;
    const SettlementSide& m_side;
    const Clock& m_clock;
    QString m_user;
    QString m_number;
    QString m_lastSaved;
    QString m_date;
    bool m_stored = false;
    QString m_party;
    QString m_handler;
    QString m_method;
    QString m_remark;
    QVector<SettlementLine> m_lines;
};

} // namespace merxa
