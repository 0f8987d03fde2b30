#pragma once
// The retail sale and the retail return on the till: the document (number,
// operator, date, 折扣, the customer as its party, lines, holding,
// retrieving: Document) with the member, the settlement figures, the
// posting and the discarding. No widgets: the till is a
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
#include "output/Receipt.h"
#include "stockdocs/Document.h"
#include "core/Payments.h"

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
    Decimal total;    // 合计金额 mdblZE: Σ 原价 × 数量
    Decimal discount; // 优惠金额 mdblYH: 合计金额 − 应付金额
    Decimal due;      // 应付金额 mdblZH: Σ 金额
    Decimal paid;     // 付款金额 / 实付金额 mdblSF
    // The payments by method making up paid; none: paid is all cash.
    QVector<Payment> payments = {};
    Decimal change() const { return paid - due; }                     // 找回金额 d134
    Decimal debt() const { return paid < due ? due - paid : Decimal(); } // 欠款金额 mdblQK
};

class RetailSale : public Document {
    Q_OBJECT
public:
    RetailSale(Database& db, Session& session, QObject* parent = nullptr);
    ~RetailSale() override;

    // Opens the till for "零售" or "零售退货": the session's document kind,
    // the next number, operator and date, no lines, no member, 折扣 "1.00".
    void open(const QString& kindName);
    bool isReturn() const;

    // The walk-in customer 零售客户 when the shop has it, else the first
    // customer ("" when there is none).
    QString defaultParty() const override;

    // Enter in Text1(4): attaches the member and re-prices the lines at its
    // discount; "该会员不存在。" when there is none.
    bool enterMember(Prompt& prompt, const QString& card);
    bool hasMember() const { return m_memberAttached; }
    const MemberInfo& member() const { return m_member; }

    // F8, before the dialog: checks the 折扣 field ("请填上折扣。",
    // "折扣大小应该界于0和1之间。" → focus 折扣) and that there are lines.
    struct SettleStart {
        enum Status { Ready, NoLines, BadDiscount } status = NoLines;
        Settlement figures;
    };
    SettleStart beginSettlement(Prompt& prompt) const;

    // The till these sales are taken on (payments::tillId() unless set):
    // their payments fall into its open shift.
    QString till() const { return m_till; }
    void setTill(const QString& till) { m_till = till; }

    // 确认过帐 with the dialog's figures. The payments are checked first
    // (counter::check: change from cash only, 储值卡 needs the member); a
    // refusal is shown and sends the cashier back to the payment. When 付款金额 is below 应付金额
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

Q_SIGNALS:
    // The member fields changed.
    void memberChanged();

private:
    DocumentToSave toSave(const Settlement& figures, const QVector<Payment>& payments) const;

    MemberInfo m_member;
    QString m_till;
    bool m_memberAttached = false;
};

} // namespace merxa
