#pragma once
// frmOut13 "结算中心": the settlement of the till's document. Five large
// boxes (合计金额, 优惠金额, 应付金额, 付款金额, 找回金额) and three buttons:
// "确认过帐 Enter" posts, "返回修改 ESC" goes back to editing, "废弃此单 F12"
// discards. The window sees the keys first, so Enter anywhere posts.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace merxa {

class MoneyBox;
class Prompt;

class SettlementDialog : public QDialog {
    Q_OBJECT
public:
    // mType
    enum Outcome { Post = 1, BackToEditing = 2, Discard = 3 };

    // What the dialog hands back (the settlement figures).
    struct Figures {
        double mdblZE = 0; // 合计金额
        double mdblYH = 0; // 优惠金额
        double mdblZH = 0; // 应付金额
        double mdblSF = 0; // 实付金额: the amount paid
        double mdblQK = 0; // 欠款金额: what is left unpaid
        double d134 = 0;   // 找回金额: the change, as shown
    };

    // ze, yh, zh: the figures worked out from the lines.
    SettlementDialog(double ze, double yh, double zh, Prompt& prompt, QWidget* parent = nullptr);

    Outcome mType() const { return m_outcome; }
    // The figures as they stood in the boxes when the cashier posted.
    const Figures& figures() const { return m_figures; }

    MoneyBox* totalBox() const { return m_total; }      // Text1
    MoneyBox* discountBox() const { return m_discount; } // Text2
    MoneyBox* dueBox() const { return m_due; }          // Text3
    MoneyBox* paidBox() const { return m_paid; }        // Text4
    QLineEdit* changeBox() const { return m_change; }   // Text5

    // The three buttons.
    void post();
    void backToEditing();
    void discard();

protected:
    void done(int result) override;

private:
    void showChange();

    Prompt& m_prompt;
    MoneyBox* m_total;
    MoneyBox* m_discount;
    MoneyBox* m_due;
    MoneyBox* m_paid;
    QLineEdit* m_change;
    Outcome m_outcome = BackToEditing;
    Figures m_figures;
};

} // namespace merxa
