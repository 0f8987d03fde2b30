#pragma once
// frmOut13 "结算中心": the settlement of the till's document. Five large
// boxes (合计金额, 优惠金额, 应付金额, 付款金额, 找回金额) and three buttons:
// "确认过帐 Enter" posts, "返回修改 ESC" goes back to editing, "废弃此单 F12"
// discards. The window sees the keys first, so Enter anywhere posts.
//
// The dialog asks nothing itself: posting and discarding are the caller's
// (its logic asks about a debt or the discard and reports failures), and
// the dialog stays open when the caller sends the cashier back to the
// amount paid.
#include "frontdesk/RetailSale.h"

#include <QDialog>
#include <functional>

class QLineEdit;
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

    Outcome mType() const { return m_outcome; }
    // The figures of the boxes (those handed to onPost at the last 确认过帐).
    Settlement figures() const;

    MoneyBox* totalBox() const { return m_total; }       // Text1
    MoneyBox* discountBox() const { return m_discount; } // Text2
    MoneyBox* dueBox() const { return m_due; }           // Text3
    MoneyBox* paidBox() const { return m_paid; }         // Text4
    QLineEdit* changeBox() const { return m_change; }    // Text5

    // The three buttons.
    void post();
    void backToEditing();
    void discard();

protected:
    void done(int result) override;

private:
    void showChange();
    void finish(Outcome outcome);

    MoneyBox* m_total;
    MoneyBox* m_discount;
    MoneyBox* m_due;
    MoneyBox* m_paid;
    QLineEdit* m_change;
    Outcome m_outcome = BackToEditing;
};

} // namespace merxa
