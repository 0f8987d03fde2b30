/*
 * Holds the table of one-value edit dialogs (each kind lists the columns it can edit, with a
 * caption and prompt for each) and the two dialogs that use it. ValueDialog looks up the use of
 * the edited field, refuses a zero and anything the optional check rejects, and hands back the
 * confirmed value. RemarkDialog edits one line of text and hands back the trimmed text. Both share
 * one layout helper: prompt, box, then 确定 and 取消 wired to Enter and ESC.
 */
#include "docscreens/ValueDialog.h"

#include "core/Prompt.h"
#include "docscreens/DialogControls.h"
#include "store/Format.h"
#include "store/Utf8.h"
#include "ui/MoneyBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace merxa {

namespace {

// The prompt over the one box, 确定 and 取消 below; Enter and ESC press them.
void layOutOneBox(QDialog* dialog, QLabel* label, QWidget* box)
{
    // The prompt label is always named "Label1", whichever dialog it belongs to.
    label->setObjectName(QStringLiteral("Label1"));
    const OkCancel buttons = okCancelRow(dialog);
    auto* lay = new QVBoxLayout(dialog);
    lay->addWidget(label);
    lay->addWidget(box);
    lay->addLayout(buttons.row);
    // Enter presses 确定 and ESC presses 取消, whichever widget has focus.
    new DialogKeys(dialog, {{Qt::Key_Return, buttons.ok}, {Qt::Key_Escape, buttons.cancel}});
    box->setFocus();
}
} // namespace

// A linear search that returns the first use listed for the field, or null when this kind does not
// edit it.
const ValueDialogUse* ValueDialogKind::use(ValueField field) const
{
    for (const ValueDialogUse& u : uses)
        if (u.field == field)
            return &u;
    return nullptr;
}

namespace ValueDialogs {

// The table is built once, on the first call, and lives for the rest of the program. This lets a
// ValueDialog keep a reference to one of its kinds.
const QList<ValueDialogKind>& all()
{
    static const ValueDialogUse quantity{ValueField::Quantity, s("修改数量"), s("请输入数量：")};
    static const ValueDialogUse discount{ValueField::Discount, s("修改折扣"), s("请输入折扣：")};
    static const ValueDialogUse unitPrice{ValueField::UnitPrice, s("修改单价"), s("请输入单价：")};
    static const ValueDialogUse listPrice{ValueField::ListPrice, s("修改原价"), s("请输入原价：")};
    static const QString nonZero = s("请输入非零数字。");
    static const QList<ValueDialogKind> list{
        // The till (retail, delivery): the list price is the tag price.
        {s("frmOut15"), nonZero,
         {quantity, {ValueField::ListPrice, s("修改吊牌价"), s("请输入吊牌价：")}, unitPrice, discount}},
        // Purchase receipts and returns.
        {s("frmIn15"), nonZero, {quantity, listPrice, discount, unitPrice}},
        // Wholesale sales and returns.
        {s("frmPFMod"), nonZero, {quantity, listPrice, discount, unitPrice}},
        // Scrap.
        {s("frmOther15"), nonZero, {quantity, {ValueField::Price, s("修改价格"), s("请输入价格：")}}},
        // Stocktake.
        {s("frmCheck15"), nonZero, {quantity, unitPrice}},
        // Settlements: the amount paid to a supplier or received from a customer.
        {s("frmJinE"), nonZero, {{ValueField::Settled, s("修改本次付款金额"), s("请输入本次付款金额：")}}},
        {s("frmJinEShou"), nonZero, {{ValueField::Settled, s("修改本次收款金额"), s("请输入本次收款金额：")}}},
    };
    return list;
}

// A linear search by window name. An unknown name throws rather than returning a default kind.
const ValueDialogKind& kind(const QString& objectName)
{
    for (const ValueDialogKind& k : all())
        if (k.objectName == objectName)
            return k;
    throw std::out_of_range("unknown value dialog");
}

} // namespace ValueDialogs

ValueDialog::ValueDialog(const ValueDialogKind& kind, ValueField field, double dEdit, Prompt& prompt,
                         QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_prompt(prompt)
    , m_dEdit(dEdit)
{
    // use is null when the kind does not list this field. The title and the prompt are then left
    // empty.
    const ValueDialogUse* use = kind.use(field);
    setObjectName(kind.objectName);
    setWindowTitle(use ? use->caption : QString());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The box starts at zero whatever the current value is.
    m_box = valueBox(this);
    // A quantity takes three places (a weight, 0.375 kg) and is never negative.
    if (field == ValueField::Quantity) {
        m_box->setQuantity(true);
        m_box->setAllowNegative(false);
    }
    layOutOneBox(this, new QLabel(use ? use->prompt : QString(), this), m_box);
}

void ValueDialog::accept()
{
    // The zero test compares the box's text with "0.00". The kind's message is shown and the
    // dialog stays open with the text selected, ready to be typed over.
    if (m_box->text() == QStringLiteral("0.00")) {
        m_prompt.message(m_kind.zeroMessage);
        m_box->setFocus();
        m_box->selectAll();
        return;
    }
    // check is optional. An empty string from it accepts the value; any other string is shown and
    // keeps the dialog open.
    if (check) {
        const QString why = check(m_box->value());
        if (!why.isEmpty()) {
            m_prompt.message(why);
            m_box->setFocus();
            m_box->selectAll();
            return;
        }
    }
    // This is the only place m_dEdit changes, so 取消 or closing the window hands back the opening
    // value.
    m_dEdit = m_box->value();
    QDialog::accept();
}

RemarkDialog::RemarkDialog(const QString& objectName, const QString& dBeiZhu, QWidget* parent)
    : QDialog(parent)
    , m_dBeiZhu(dBeiZhu)
{
    setObjectName(objectName);
    setWindowTitle(s("修改备注"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The box opens holding the current remark, all selected, so typing replaces it and Enter
    // keeps it.
    m_box = new QLineEdit(dBeiZhu, this);
    m_box->setObjectName(QStringLiteral("Text1"));
    m_box->setMinimumWidth(320);
    m_box->selectAll();
    layOutOneBox(this, new QLabel(s("请输入备注："), this), m_box);
}

void RemarkDialog::accept()
{
    // Leading and trailing spaces are dropped, so a remark of only spaces comes back empty.
    m_dBeiZhu = m_box->text().trimmed();
    QDialog::accept();
}

} // namespace merxa
