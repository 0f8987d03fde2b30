#pragma once
// The one document every document screen works on, whatever its kind: the
// retail sale and return, the delivery, purchase and wholesale (each with
// its return), the scrap and the stocktake. The header every kind has
// (number, operator, date), the lines with the goods entry and its stock
// test, the line edits of the function keys, the whole-order discount,
// delete and clear, holding, the held list, retrieving a held document,
// loading a stored one for change and saving. Beside that a document is
// composed of the header parts its kind uses (HeaderParts): the party
// chosen from its table, the trade money of purchase and wholesale, the
// till's 折扣 field; the retail sale adds the member and the settlement
// (RetailSale), the delivery its flow (DeliverySale). No widgets: every
// question and message goes to the Prompt handed in. Nothing changes when an
// operation fails.
//
//   Document doc(db, session, "采购入库");   // or doc.load(number)
//   view->setModel(doc.lines());
//   doc.enterGoods(prompt, code);             // Enter in the code box
//   doc.changeQuantity(prompt, row, v) ...    // F2..F5 after the value dialog
//   doc.save(prompt);                         // F8: asks, stores, posts, next number
#include "stockdocs/DocumentStore.h"
#include "stockdocs/LineModel.h"
#include "store/DocumentKinds.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

namespace merxa {

class Database;
class Prompt;
class Session;

// F1 with the result of the whole-order discount dialog: a ratio, or a new total.
enum class WholeDiscountType { Ratio = 1, Amount = 2 };

// The header parts a kind's document carries beside number, operator and date.
struct HeaderParts {
    // The party chosen from its table (the kind's party: 供应商 or 客户).
    bool party = false;
    // 运费, 商品金额, 优惠金额, 应付 / 应收, 实付 / 实收 and 欠款 of purchase
    // and wholesale; F8 then needs the party.
    bool tradeMoney = false;
    // The till's 折扣 field, applied to goods entered afterwards. A till
    // document shows its stored operator and date when it comes back, and
    // the one shown signs it; elsewhere whoever saves signs it.
    bool till = false;
};

class Document : public QObject {
    Q_OBJECT
public:
    // A new document of a kind with goods lines, the session's document kind
    // from now on. Throws std::invalid_argument for a kind without lines.
    Document(Database& db, Session& session, const QString& kindName, QObject* parent = nullptr);
    ~Document() override;

    const DocumentKindDef& kind() const { return *m_kind; }
    const HeaderParts& parts() const { return m_parts; }
    bool holdable() const { return m_kind->holdable; }
    // The question F8 asks.
    QString saveQuestion() const;

    // --- Header ---
    QString number() const { return m_number; }
    // The operator shown: the current user on a new document, the stored
    // one on a document loaded or retrieved.
    QString operatorName() const { return m_operator; }
    // The date shown: today, or the stored date of a document loaded for
    // change (a re-save keeps its day).
    QString date() const { return m_date; }
    // The 折扣 field as typed.
    QString discountText() const { return m_discountText; }
    void setDiscountText(const QString& text);

    // --- Party: 供应商 or 客户 (the table and the header column) ---
    QString partyLabel() const { return m_parts.party ? m_kind->party : QString(); }
    // Every row of the party's table, for the party box.
    QStringList parties() const;
    // The party a new document starts with; "" for the first in the list.
    virtual QString defaultParty() const { return {}; }
    QString party() const { return m_party; }
    void setParty(const QString& name);

    // --- Trade money of purchase and wholesale ---
    // Each figure set is taken at "0.00".
    Decimal freight() const { return m_freight; }    // 运费
    void setFreight(Decimal v);
    Decimal goodsAmount() const;                     // 商品金额: Σ 数量 × 原价
    Decimal discountAmount() const;                  // 优惠金额: 商品金额 − Σ 金额
    // 应付金额 / 应收金额: 运费 + Σ 金额, unless a figure was typed since the
    // last change of lines or freight.
    Decimal payable() const;
    void setPayable(Decimal v);
    Decimal paid() const { return m_paid; }          // 实付金额 / 实收金额
    void setPaid(Decimal v);
    Decimal debt() const;                            // 应付 − 实付

    // --- Lines ---
    DocumentLineModel* lines() { return &m_lines; }
    const DocumentLineModel* lines() const { return &m_lines; }
    Decimal totalQuantity() const { return m_lines.totalQuantity(); }
    Decimal totalAmount() const { return m_lines.totalAmount(); }
    // The two totals: "0.00", empty when there are no lines.
    QString totalQuantityText() const;
    QString totalAmountText() const;

    // Enter in the code box: the goods by exact code ("该商品不存在。"); a
    // kind that takes goods out of stock refuses a code with no stock
    // ("库存不足。"). Adds or counts up the line; its row, or -1.
    int enterGoods(Prompt& prompt, const QString& code);
    // The value an edit starts from.
    double currentValue(DocAction action, int row) const;
    // F2: a kind that takes goods out of stock refuses more than the stock
    // ("库存不足。现有库存量为n。"); a scrap checks only at entry. False when
    // nothing changed.
    bool changeQuantity(Prompt& prompt, int row, double v);
    void changeListPrice(int row, double v);
    void changeUnitPrice(int row, double v);
    void changeDiscount(int row, double v);
    // One of the four edits above by its action.
    bool changeLine(Prompt& prompt, DocAction action, int row, double v);
    // F1, on priced lines only: a ratio or a new total (refused on a total of
    // 0: "总金额为0，不能按整单金额打折。").
    bool wholeDiscount(Prompt& prompt, WholeDiscountType type, double value);
    // The neutral result the whole-order discount dialog hands back on 取消.
    double neutralWholeDiscount(WholeDiscountType type) const
    {
        return type == WholeDiscountType::Ratio ? 1.0 : m_lines.totalAmount().toDouble();
    }
    // F6: asks "确认要删除该记录吗？".
    bool deleteLine(Prompt& prompt, int row);
    // ESC: no lines; the trade money back to 0. Number, date, party and the
    // till's fields stay.
    void clearLines();

    // F8 of the modal screens: with lines, asks the kind's question and saves
    // and posts in one transaction, then starts the next document (party,
    // freight and paid stay as typed). True when saved. Trade money needs the
    // party: "请选择供应商。" / "请选择客户。".
    bool save(Prompt& prompt);
    // F11: with lines, refuses a posted document ("已过帐的单据不能挂单。"),
    // asks "确认要保存该信息吗？" and holds (no stock effect), then starts the
    // next document. True when held.
    bool hold(Prompt& prompt);
    // F12: the held documents of the kind.
    QStringList heldNumbers() const;
    // 删除 F4 in the held picker: asks "确认要删除该单据吗？"; only a held copy goes.
    bool deleteHeld(Prompt& prompt, const QString& number);
    // 选择 in the held picker: puts the held document on the screen. False
    // when it is gone.
    bool retrieve(const QString& number);
    // The history browser's 修改: puts a stored document of this kind, or of
    // the other direction stored in the same table, on the screen and makes
    // its kind the session's. False when there is none.
    bool load(const QString& number);

Q_SIGNALS:
    // Number, operator, date, party, 折扣 or a money figure changed.
    void headerChanged();
    // A code entered in the code box put goods on this row (a scan).
    void goodsEntered(int row);

protected:
    // Why a stored document comes onto the screen.
    enum class LoadReason { Retrieve, Load };

    // A document of a kind that opens later (the tills open on their menu entry).
    Document(Database& db, Session& session, const DocumentKindDef& kind, QObject* parent);

    // Makes a kind the document's and the session's.
    void setKind(const DocumentKindDef& kind);
    // The next number, the current operator, today, no lines; the party,
    // the trade money and the till's fields stay.
    void newDocument();
    double discountValue() const;
    DocumentStore store() const { return DocumentStore(m_db, *m_kind); }
    // A header and lines ready for the store, with every header part's columns.
    DocumentToSave documentToSave(bool held) const;
    // The header columns of a part that is the kind's own (the delivery's).
    virtual void addHeaderFields(QVariantMap& header) const;
    // That part from a stored header.
    virtual void readHeaderFields(const QVariantMap& header, LoadReason reason);
    // A change of a stored document the kind refuses (with its message)
    // before anything else is asked; the default refuses nothing.
    virtual bool refuseChange(Prompt& prompt, const StoredDocument& stored) const;
    void reportFailure(Prompt& prompt, const std::exception& e) const;
    // A till's edit in the audit log (store/AuditLog.h): the kind, number
    // and detail, under the logged-in user. Nothing on other kinds.
    void audit(const QString& action, const QString& detail) const;
    void auditLineChange(const QString& action, int row, const QString& what, Decimal before, Decimal after) const;

    Database& m_db;
    Session& m_session;
    const DocumentKindDef* m_kind;
    HeaderParts m_parts;
    DocumentLineModel m_lines;
    QString m_number, m_operator, m_date;
    bool m_numberProposed = false; // m_number is a new document's proposal
    QString m_discountText = QStringLiteral("1.00");
    QString m_party;

private:
    bool loadStored(const QString& number, LoadReason reason);
    // Stock a code may still take out; a posted document on the screen gives
    // its own stored quantity back when saved again, so that counts.
    Decimal available(const QString& code) const;
    // The stock test of the kind, at entry or on F2; empty: none.
    std::function<Decimal(const QString&)> stockTest(bool onEntry) const;

    Decimal m_freight, m_paid;
    std::optional<Decimal> m_typedPayable;
};

} // namespace merxa
