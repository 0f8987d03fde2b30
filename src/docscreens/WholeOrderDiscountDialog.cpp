/*
 * Asks for one discount for the whole order, either as a ratio or as a new total, chosen by two
 * radio buttons that retitle the prompt above the single money box. accept validates the entry and
 * stores the value with its type. done covers every way the dialog closes: when the result is not
 * Accepted it replaces the result with a neutral one. That is ratio 1.0, or the caller's total
 * when the amount option is checked, so the caller can apply the result without changing the
 * lines.
 */
#include "docscreens/WholeOrderDiscountDialog.h"

#include "core/Prompt.h"
#include "docscreens/DialogControls.h"
#include "ui/MoneyBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace merxa {

WholeOrderDiscountDialog::WholeOrderDiscountDialog(Caller caller, double callerTotal, Prompt& prompt,
                                                   QWidget* parent)
    : QDialog(parent)
    , m_caller(caller)
    , m_total(callerTotal)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmZDDZ"));
    setWindowTitle(QStringLiteral("整单打折"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_ratio = new QRadioButton(QStringLiteral("整单打折"), this);
    m_ratio->setObjectName(QStringLiteral("Option1"));
    m_amount = new QRadioButton(QStringLiteral("整单金额"), this);
    m_amount->setObjectName(QStringLiteral("Option2"));
    // The ratio option starts checked, and the prompt label starts with its text.
    m_ratio->setChecked(true);
    m_label = new QLabel(m_ratio->text(), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_box = valueBox(this);
    const OkCancel buttons = okCancelRow(this);
    for (QRadioButton* option : {m_ratio, m_amount})
        connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            if (!on)
                return;
            m_label->setText(option->text());
            m_box->setFocus();
            m_box->selectAll();
        });

    auto* options = new QHBoxLayout;
    options->addWidget(m_ratio);
    options->addWidget(m_amount);
    options->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(options);
    lay->addWidget(m_label);
    lay->addWidget(m_box);
    lay->addLayout(buttons.row);

    new DialogKeys(this, {{Qt::Key_Return, buttons.ok}, {Qt::Key_Escape, buttons.cancel}});
    m_box->setFocus();
}

void WholeOrderDiscountDialog::accept()
{
    const double v = m_box->value();
    // A zero entry is refused. A ratio must lie in (0, 1]: 0.85 is taken, while 1.2 or a negative
    // ratio is refused. A total is not range-checked.
    if (m_box->text() == QStringLiteral("0.00")) {
        m_prompt.message(QStringLiteral("请输入非零数字。"));
    } else if (m_ratio->isChecked() && (v <= 0 || v > 1)) {
        m_prompt.message(QStringLiteral("打折数据必须界于0和1之间。"));
    } else {
        m_value = v;
        m_type = m_ratio->isChecked() ? WholeDiscountType::Ratio : WholeDiscountType::Amount;
        QDialog::accept();
        return;
    }
    // Reached only on a refused entry: the dialog stays open with the entry selected.
    m_box->setFocus();
    m_box->selectAll();
}

// QDialog::accept ends here with Accepted, which keeps the stored value. 取消, ESC or closing the
// window lands here with another result.
void WholeOrderDiscountDialog::done(int result)
{
    if (result != QDialog::Accepted) {
        // The neutral result leaves the lines as they are.
        m_type = m_ratio->isChecked() ? WholeDiscountType::Ratio : WholeDiscountType::Amount;
        // With the amount option checked and a caller total of 250, canceling hands back Amount
        // with 250.
        m_value = m_type == WholeDiscountType::Ratio ? 1.0 : m_total;
    }
    QDialog::done(result);
}

} // namespace merxa
