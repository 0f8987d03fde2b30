/*
 * Turns a form's object name into a small modal dialog that takes one number for a line edit. A
 * fixed table of kinds pairs each form name with the per-field caption and prompt it offers and
 * the message shown when zero is entered. ValueDialogs::kind finds a kind by name, and the
 * constructor takes the title and prompt for the requested field from it. accept refuses a zero,
 * stores the box's value in m_dEdit and then closes.
 */
#include "frontdesk/ValueDialog.h"

#include "core/Prompt.h"
#include "frontdesk/DialogParts.h"
#include "store/Format.h"
#include "ui/MoneyBox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace merxa {

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

// Linear search over the kind's uses. The first use with the field wins, and nullptr means the
// kind does not offer that field; the constructor then shows an empty title and prompt.
const ValueDialogUse* ValueDialogKind::use(ValueField field) const
{
    for (const ValueDialogUse& u : uses)
        if (u.field == field)
            return &u;
    return nullptr;
}

namespace ValueDialogs {

// The function-local statics are built once on the first call and live until the program ends, so
// the references that kind returns, and a dialog's m_kind, stay valid.
const QList<ValueDialogKind>& all()
{
    static const ValueDialogUse quantity{ValueField::Quantity, s("修改数量"), s("请输入数量：")};
    static const ValueDialogUse discount{ValueField::Discount, s("修改折扣"), s("请输入折扣：")};
    static const ValueDialogUse unitPrice{ValueField::UnitPrice, s("修改单价"), s("请输入单价：")};
    static const ValueDialogUse listPrice{ValueField::ListPrice, s("修改原价"), s("请输入原价：")};
    static const QString nonZero = s("请输入非零售数字。");
    // frmOther15 offers only Quantity and Price, and frmCheck15 only Quantity and UnitPrice, so
    // use() returns nullptr for their other fields.
    static const QList<ValueDialogKind> list{
        // The till (retail, delivery): the list price is the tag price.
        {s("frmOut15"), nonZero,
         {quantity, {ValueField::ListPrice, s("修改吊牌价"), s("请输入吊牌价：")}, unitPrice, discount}},
        // Purchase receipts and returns.
        {s("frmIn15"), nonZero, {quantity, listPrice, discount, unitPrice}},
        // Wholesale sales and returns.
        {s("frmPFMod"), nonZero, {quantity, listPrice, discount, unitPrice}},
        // Scrap.
        {s("frmOther15"), s("请输入非零数字。"), {quantity, {ValueField::Price, s("修改价格"), s("请输入价格：")}}},
        // Stocktake.
        {s("frmCheck15"), nonZero, {quantity, unitPrice}},
    };
    return list;
}

const ValueDialogKind& kind(const QString& objectName)
{
    for (const ValueDialogKind& k : all())
        if (k.objectName == objectName)
            return k;
    // An unknown name throws instead of falling back, so callers must pass one of the five object
    // names listed in all().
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
    const ValueDialogUse* use = kind.use(field);
    // The object name comes from the kind, not the field, so every field of one kind opens a
    // dialog with the same name.
    setObjectName(kind.objectName);
    setWindowTitle(use ? use->caption : QString());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* label = new QLabel(use ? use->prompt : QString(), this);
    label->setObjectName(QStringLiteral("Label1"));
    // The box starts at zero whatever the current value is.
    m_box = valueBox(this);
    const OkCancel buttons = okCancelRow(this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label);
    lay->addWidget(m_box);
    lay->addLayout(buttons.row);

    // Return is paired with OK and Escape with Cancel.
    new DialogKeys(this, {{Qt::Key_Return, buttons.ok}, {Qt::Key_Escape, buttons.cancel}});
    m_box->setFocus();
}

void ValueDialog::accept()
{
    // Zero is detected on the box's text, compared exactly with "0.00". On a match the dialog
    // stays open with the kind's zeroMessage, and the text is selected so the next keystroke
    // replaces it.
    if (m_box->text() == QStringLiteral("0.00")) {
        m_prompt.message(m_kind.zeroMessage);
        m_box->setFocus();
        m_box->selectAll();
        return;
    }
    // m_dEdit keeps the constructor's dEdit until this line, so a cancelled dialog still holds the
    // starting value.
    m_dEdit = m_box->value();
    QDialog::accept();
}

} // namespace merxa
