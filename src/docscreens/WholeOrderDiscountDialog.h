#pragma once
// frmZDDZ "整单打折": a ratio for the whole order ("整单打折", chosen when
// it opens) or a new total ("整单金额"). Shared by the till, the delivery
// screen and the wholesale and purchase documents; the caller says who it
// is and what its line total is, which 取消 hands back for the amount
// option.
#include "stockdocs/Document.h"

#include <QDialog>

class QLabel;
class QRadioButton;

namespace merxa {

class MoneyBox;
class Prompt;

class WholeOrderDiscountDialog : public QDialog {
    Q_OBJECT
public:
    // The screens that use the dialog.
    enum Caller { Retail = 1, Wholesale = 2, Purchase = 3, Delivery = 4 };

    WholeOrderDiscountDialog(Caller caller, double callerTotal, Prompt& prompt, QWidget* parent = nullptr);

    Caller caller() const { return m_caller; }
    // The value and its meaning; after 取消 (or closing) the neutral result:
    // ratio 1, or the caller's total.
    double nZDDZ() const { return m_value; }
    WholeDiscountType nZDDZType() const { return m_type; }

    MoneyBox* box() const { return m_box; }
    QRadioButton* ratioOption() const { return m_ratio; }
    QRadioButton* amountOption() const { return m_amount; }

    void accept() override;
    void done(int result) override;

private:
    Caller m_caller;
    double m_total;
    Prompt& m_prompt;
    double m_value = 1.0;
    WholeDiscountType m_type = WholeDiscountType::Ratio;
    QRadioButton* m_ratio;
    QRadioButton* m_amount;
    QLabel* m_label;
    MoneyBox* m_box;
};

} // namespace merxa
