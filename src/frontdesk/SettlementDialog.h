#pragma once
// frmOut13 "结算中心": the settlement of the till's document. Five large
// boxes (合计金额, 优惠金额, 应付金额, 付款金额, 找回金额) and three buttons:
// "确认过帐 Enter" posts, "返回修改 ESC" goes back to editing, "废弃此单 F12"
// discards. The window sees the keys first, so Enter anywhere posts.
//
// Split payment: the method box beside 付款金额 says what the amount is paid
// by (现金 first); "加入付款 F2" puts the amount in the payment list and
// leaves what is still due in the box, "删除付款 F3" takes the last one
// out, F4 moves to the next method. On 确认过帐 the list and the amount in
// the box are the payments; a plain cash sale is still F8, the amount,
// Enter.
//
// The dialog asks nothing itself: posting and discarding are the caller's
// (its logic asks about a debt or the discard and reports failures), and
// the dialog stays open when the caller sends the cashier back to the
// amount paid.
#include "frontdesk/RetailSale.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace merxa {

class MoneyBox;

class SettlementDialog : public QDialog {
    Q_OBJECT
public:
    // mType
    enum Outcome { Post = 1, BackToEditing = 2, Discard = 3 };
    // What the caller's posting did.
    enum class PostResult { Posted, BackToPayment, Failed };

    // start: the figures worked out from the lines (合计, 优惠, 应付).
    explicit SettlementDialog(const Settlement& start, QWidget* parent = nullptr);

    // 确认过帐 with the figures as they stand in the boxes. Posted closes
    // with Post; BackToPayment keeps the dialog open on 付款金额; Failed
    // closes as 返回修改. Unset: closes with Post.
    std::function<PostResult(const Settlement&)> onPost;
    // 废弃此单: true when the document was discarded (closes with Discard),
    // false to keep it (closes as 返回修改). Unset: closes with Discard.
    std::function<bool()> onDiscard;

    // The methods the method box offers (现金 alone until set).
    void setMethods(const QStringList& methods);

    Outcome mType() const { return m_outcome; }
    // The figures of the boxes (those handed to onPost at the last 确认过帐).
    Settlement figures() const;

    MoneyBox* totalBox() const { return m_total; }       // Text1
    MoneyBox* discountBox() const { return m_discount; } // Text2
    MoneyBox* dueBox() const { return m_due; }           // Text3
    MoneyBox* paidBox() const { return m_paid; }         // Text4
    QLineEdit* changeBox() const { return m_change; }    // Text5
    QComboBox* methodBox() const { return m_method; }    // ComboPay
    QListWidget* paymentList() const { return m_list; }  // ListPayments

    // Split payment.
    void addPayment();    // F2
    void removePayment(); // F3
    void nextMethod();    // F4

    // The three buttons.
    void post();
    void backToEditing();
    void discard();

Q_SIGNALS:
    // The figures changed (an amount typed, a payment added): for a display
    // facing the customer.
    void figuresChanged(const Settlement& figures);

protected:
    void done(int result) override;

private:
    void showChange();
    void showPayments();
    void finish(Outcome outcome);

    MoneyBox* m_total;
    MoneyBox* m_discount;
    MoneyBox* m_due;
    MoneyBox* m_paid;
    QLineEdit* m_change;
    QComboBox* m_method;
    QListWidget* m_list;
    QLabel* m_paidSoFar;
    QVector<Payment> m_added; // the payments in the list
    Outcome m_outcome = BackToEditing;
};

} // namespace merxa
