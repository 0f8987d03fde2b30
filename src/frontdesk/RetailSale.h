#pragma once
// The retail sale and the retail return on the till: the document being
// built (number, operator, date, customer, discount, member, lines), every
// operation the till's keys and boxes trigger, the settlement figures and
// the posting, holding, retrieving and discarding. No widgets: the till is a
// thin view over this object and hands in its Prompt for every question and
// message. Nothing on the till changes when an operation fails.
//
// A sale end to end, as the till drives it:
//   RetailSale sale(db, session);  sale.open("零售");     // S11 / S13
//   view->setModel(sale.lines());                          // ListView1(7)
//   sale.enterGoods(prompt, Text8);                        // Enter in Text8
//   sale.enterMember(prompt, Text1(4));                    // Enter in Text1(4)
//   sale.changeQuantity(prompt, row, v) ...                // F2..F5 after frmOut15
//   auto start = sale.beginSettlement(prompt);             // F8
//   if (start.status == SettleStart::Ready) {
//       frmOut13 shows start.figures; the cashier edits them;
//       Enter: auto r = sale.post(prompt, figures);
//              r.status == Posted → print r.receipt; BackToPayment → focus 付款金额
//       F12:   sale.discard(prompt);   ESC: nothing
//   }
// Another program drives it the same way with a QCoreApplication, an open
// Database, a Session and a FixedPrompt (frontdesk/FixedPrompt.h); nothing
// here needs a widget.
#include "stockdocs/LineModel.h"
#include "stockdocs/DocumentStore.h"
#include "store/DocumentKinds.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace merxa {

class Database;
class Prompt;
class Session;

// The member attached to the document.
struct MemberInfo {
    QString card, type, name;
    double discount = 1.0; // empty, not a number, ≤ 0 or > 1 counts as 1.00
    double points = 0;
};

// The figures of the settlement dialog (frmOut13).
struct Settlement {
    double total = 0;    // 合计金额 mdblZE: Σ 原价 × 数量
    double discount = 0; // 优惠金额 mdblYH: 合计金额 − 应付金额
    double due = 0;      // 应付金额 mdblZH: Σ 金额
    double paid = 0;     // 付款金额 / 实付金额 mdblSF
    double change() const { return paid - due; }              // 找回金额 d134
    double debt() const { return paid < due ? due - paid : 0; } // 欠款金额 mdblQK
};

// What the receipt printer needs, taken after the commit.
struct ReceiptSnapshot {
    QString kind;          // "零售" / "零售退货"
    QString number, date, time, operatorName, customer;
    QString memberCard, memberName, memberType;
    double memberPoints = 0; // the member's points after this document
    QVector<DocumentLine> lines;
    double totalQuantity = 0;
    Settlement figures;
    double debt = 0, change = 0;
};

class RetailSale : public QObject {
    Q_OBJECT
public:
    RetailSale(Database& db, Session& session, QObject* parent = nullptr);
    ~RetailSale() override;

    // Opens the till for "零售" or "零售退货": the session's document kind,
    // the next number, operator and date, no lines, no member, 折扣 "1.00".
    void open(const QString& kindName);
    const DocumentKindDef& kind() const { return *m_kind; }
    bool isReturn() const;

    // Header of the document.
    QString number() const { return m_number; }
    QString operatorName() const { return m_operator; }
    QString date() const { return m_date; }
    QString customer() const { return m_customer; }
    void setCustomer(const QString& name) { m_customer = name; }
    // The names of every 客户 row, for Combo1(0).
    QStringList customers() const;
    // The 折扣 field (Text7) as typed; applied to goods entered afterwards.
    QString discountText() const { return m_discountText; }
    void setDiscountText(const QString& text);

    // The lines, for the list view, and their totals.
    DocumentLineModel* lines() { return &m_lines; }
    double totalQuantity() const { return m_lines.totalQuantity(); }
    double totalAmount() const { return m_lines.totalAmount(); }
    // TextQtys / TextMoneys: "0.00", empty when there are no lines.
    QString totalQuantityText() const;
    QString totalAmountText() const;

    // Enter in Text8: the goods by exact code; refuses "该商品不存在。" and,
    // in a sale, "库存不足。". Adds or counts up the line. Returns its row,
    // or -1 when refused.
    int enterGoods(Prompt& prompt, const QString& code);

    // Enter in Text1(4): attaches the member and re-prices the lines at its
    // discount; "该会员不存在。" when there is none.
    bool enterMember(Prompt& prompt, const QString& card);
    bool hasMember() const { return m_memberAttached; }
    const MemberInfo& member() const { return m_member; }

    // F2..F5 with the value confirmed in frmOut15. The current value to show
    // first is currentValue(action, row).
    double currentValue(DocAction action, int row) const;
    // F2: in a sale refuses more than the stock on hand ("库存不足。现有库存量为n。").
    bool changeQuantity(Prompt& prompt, int row, double v);
    void changeListPrice(int row, double v);
    void changeUnitPrice(int row, double v);
    void changeDiscount(int row, double v);
    // F1 with the result of frmZDDZ: ratio (type 1) or new total (type 2).
    // An amount on a total of 0 is refused: "总金额为0，不能按整单金额打折。".
    enum class WholeDiscountType { Ratio = 1, Amount = 2 };
    bool wholeDiscount(Prompt& prompt, WholeDiscountType type, double value);
    // The neutral result frmZDDZ hands back on 取消.
    double neutralWholeDiscount(WholeDiscountType type) const;
    // F6: asks "确认要删除该记录吗？"; true when the line was removed.
    bool deleteLine(Prompt& prompt, int row);
    // ESC: no lines; number, member and 折扣 stay.
    void clearLines();

    // F8, before the dialog: checks the 折扣 field ("请填上折扣。",
    // "折扣大小应该界于0和1之间。" → focus 折扣) and that there are lines.
    struct SettleStart {
        enum Status { Ready, NoLines, BadDiscount } status = NoLines;
        Settlement figures;
    };
    SettleStart beginSettlement(Prompt& prompt) const;

    // 确认过帐 with the dialog's figures. When 付款金额 is below 应付金额
    // asks "付款金额小于实付金额, 是否允许欠款？"; No → BackToPayment. On
    // success the document is stored and posted in one transaction, the
    // member's points are written, the till moves to the next number with no
    // lines, and the receipt snapshot is returned. On a database failure the
    // till stays as it was and the reason is shown.
    struct PostOutcome {
        enum Status { Posted, BackToPayment, Failed } status = Failed;
        ReceiptSnapshot receipt;
    };
    PostOutcome post(Prompt& prompt, const Settlement& figures);

    // 废弃此单 (F12 in frmOut13): asks "确认要废弃该单吗？"; Yes deletes a held
    // copy of this number (a posted document stays as stored) and moves on
    // to the next number. True on Yes.
    bool discard(Prompt& prompt);

    // F11: asks "确认要保存该信息吗？" and holds the document; refuses
    // "已过帐的单据不能挂单。" when its number holds a posted document.
    // Nothing happens without lines. True when held.
    bool hold(Prompt& prompt);
    // F12: the held documents of the current kind, for frmOut14.
    QStringList heldNumbers() const;
    // 删除 F4 in frmOut14: asks "确认要删除该单据吗？"; deletes only a held copy.
    bool deleteHeld(Prompt& prompt, const QString& number);
    // 选择 Enter in frmOut14: loads the held document (number, operator,
    // date, customer, 折扣, lines with side data). False when it is gone.
    bool retrieve(const QString& number);
    // Loads any stored document of this kind onto the till (the history
    // browser's 修改). False when it is gone.
    bool load(const QString& number);

Q_SIGNALS:
    // Number, operator, date, customer or 折扣 changed.
    void headerChanged();
    // The member fields changed.
    void memberChanged();

private:
    void newDocument();
    bool loadStored(const QString& number);
    double discountValue() const;
    // Stock on hand of a code for this document's checks.
    double available(const QString& code) const;
    DocumentToSave toSave(const Settlement* figures) const;
    void reportFailure(Prompt& prompt, const std::exception& e) const;

    Database& m_db;
    Session& m_session;
    const DocumentKindDef* m_kind;
    DocumentLineModel m_lines;
    QString m_number, m_operator, m_date, m_customer;
    QString m_discountText = QStringLiteral("1.00");
    MemberInfo m_member;
    bool m_memberAttached = false;
};

} // namespace merxa
