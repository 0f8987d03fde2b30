#pragma once
// The document on one of the modal stock document screens: a purchase
// receipt or return, a wholesale sale or return, a scrap or a stocktake.
// One class for all of them, configured by the kind: the header (number,
// operator, date, the supplier or customer, freight and the money boxes of
// purchase and wholesale), the lines, every edit the screen's keys trigger,
// and saving, holding, recalling and loading through the DocumentStore. No
// widgets: the screen is a thin view over this object and hands in its
// Prompt for every question and message. Nothing changes when an operation
// fails.
//
//   StockDocument doc(db, session, "采购入库");      // or doc.load(number)
//   view->setModel(doc.lines());
//   doc.enterGoods(prompt, code);                    // Enter in Text8
//   doc.changeQuantity(prompt, row, v) ...           // F2..F5 after the value dialog
//   doc.save(prompt);                                // F8: asks, stores, posts, next number
#include "stockdocs/DocumentStore.h"
#include "stockdocs/LineModel.h"
#include "store/DocumentKinds.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace merxa {

class Database;
class Prompt;
class Session;

class StockDocument : public QObject {
    Q_OBJECT
public:
    // kindName: "采购入库", "入库退货", "批发销售", "批发退货", "报废" or "盘点";
    // throws std::invalid_argument for any other. Starts a new document and
    // makes the kind the session's current document kind.
    StockDocument(Database& db, Session& session, const QString& kindName, QObject* parent = nullptr);
    ~StockDocument() override;

    // Every kind a stock document screen serves.
    static bool serves(const QString& kindName);

    const DocumentKindDef& kind() const { return *m_kind; }
    // Purchase and wholesale: a party, freight, discount and payment.
    bool isTrade() const;
    bool holdable() const { return m_kind->holdable; }
    // The question F8 asks.
    QString saveQuestion() const;

    // --- Header ---
    QString number() const { return m_number; }
    // The operator shown: the current user on a new document, the stored
    // one on a document loaded or recalled.
    QString operatorName() const { return m_operator; }
    // The date the document will be stored under: today, or the stored date
    // of a posted document loaded for change (a re-save keeps its day).
    QString date() const { return m_date; }
    // 供应商 or 客户 (the table and the header column); empty for scrap and stocktake.
    QString partyLabel() const { return m_kind->party; }
    QStringList parties() const;
    QString party() const { return m_party; }
    void setParty(const QString& name);

    // --- Money of purchase and wholesale ---
    double freight() const { return m_freight; }    // 运费
    void setFreight(double v);
    double goodsAmount() const;                      // 商品金额: Σ 数量 × 原价
    double discountAmount() const;                   // 优惠金额: 商品金额 − Σ 金额
    // 应付金额 / 应收金额: 运费 + Σ 金额, unless a figure was typed since the
    // last change of lines or freight.
    double payable() const;
    void setPayable(double v);
    double paid() const { return m_paid; }          // 实付金额 / 实收金额
    void setPaid(double v);
    double debt() const;                             // 应付 − 实付

    // --- Lines ---
    DocumentLineModel* lines() { return &m_lines; }
    const DocumentLineModel* lines() const { return &m_lines; }
    // TextQtys / TextMoneys: "0.00", empty when there are no lines.
    QString totalQuantityText() const;
    QString totalAmountText() const;

    // Enter in the code field: the goods by exact code ("该商品不存在。"); a
    // kind that takes goods out of stock refuses a code with no stock
    // ("库存不足。"). Adds or counts up the line; its row, or -1.
    int enterGoods(Prompt& prompt, const QString& code);
    // The value an edit starts from.
    double currentValue(DocAction action, int row) const;
    // F2: purchase returns and wholesale sales refuse more than the stock
    // ("库存不足。现有库存量为n。"). False when nothing changed.
    bool changeQuantity(Prompt& prompt, int row, double v);
    void changeListPrice(int row, double v);
    void changeUnitPrice(int row, double v);
    void changeDiscount(int row, double v);
    // F1 with the result of frmZDDZ: a ratio, or a new total (refused on a
    // total of 0: "总金额为0，不能按整单金额打折。").
    enum class WholeDiscountType { Ratio = 1, Amount = 2 };
    bool wholeDiscount(Prompt& prompt, WholeDiscountType type, double value);
    // F6: asks "确认要删除该记录吗？".
    bool deleteLine(Prompt& prompt, int row);
    // ESC: no lines; freight, payable and paid back to 0. Number, date and party stay.
    void clear();

    // F8: with lines, asks the kind's question and saves and posts in one
    // transaction, then starts the next document (freight and paid stay, as
    // typed). True when saved. A purchase or wholesale document needs its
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
    // 选择 in the held picker: puts the held document on the screen.
    bool recall(const QString& number);
    // The history browser's 修改: puts a stored document of this kind (or
    // of the other direction stored in the same table) on the screen. False
    // when there is none.
    bool load(const QString& number);

Q_SIGNALS:
    // Number, operator, date, party or a money figure changed.
    void headerChanged();

private:
    void newDocument();
    void nextDocument();
    bool loadStored(const QString& number);
    double available(const QString& code) const;
    // The stock test of the kind, at entry or on F2; empty: none.
    std::function<double(const QString&)> stockTest(bool onEntry) const;
    DocumentToSave toSave(bool held) const;

    Database& m_db;
    Session& m_session;
    const DocumentKindDef* m_kind;
    DocumentLineModel m_lines;
    QString m_number, m_operator, m_date, m_party;
    bool m_numberProposed = false; // m_number is a new document's proposal
    double m_freight = 0, m_paid = 0;
    std::optional<double> m_typedPayable;
    // A posted document on the screen: its stored quantity per code, which
    // its re-save gives back before it posts again.
    QHash<QString, double> m_own;
};

} // namespace merxa
