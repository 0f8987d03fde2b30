/*
 * Shows the settlement figures of the till's document and collects how they are paid, without
 * posting anything itself. The constructor fills 合计, 优惠 and 应付 from the starting figures and puts
 * focus on 付款金额. Typing there or in 应付 recomputes the change, and F2, F3 and F4 manage the split
 * payments kept in m_added. figures() assembles what the boxes and list say; post() hands it to
 * the caller's onPost, and figuresChanged sends it to any listener. Post, back and discard all
 * close through finish(), which records the outcome that mType() reports.
 */
#include "frontdesk/SettlementDialog.h"

#include "docscreens/DialogControls.h"
#include "store/Format.h"
#include "ui/MoneyBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

SettlementDialog::SettlementDialog(const Settlement& start, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOut13"));
    setWindowTitle(QStringLiteral("结算中心"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    QFont big = font();
    // The big font is twice the default size but never under 20 points: a 9-point default gives
    // 20, a 12-point one 24. The label font works the same way at 1.5 times with a floor of 15.
    big.setPointSizeF(qMax(20.0, big.pointSizeF() * 2.0));
    big.setBold(true);
    QFont labelFont = font();
    labelFont.setPointSizeF(qMax(15.0, labelFont.pointSizeF() * 1.5));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    int row = 0;
    // Names the box, gives it a label named Label1 to Label5 by row, and moves down a row. The
    // five boxes therefore fill grid rows 0 to 4 in call order, with 付款金额 in row 3 beside the
    // method box.
    auto add = [&](QLineEdit* box, const char* name, const char* label) {
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(big);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setMinimumWidth(300);
        auto* l = new QLabel(QString::fromUtf8(label), this);
        l->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        l->setFont(labelFont);
        l->setBuddy(box);
        grid->addWidget(l, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(box, row, 1);
        ++row;
    };
    m_total = new MoneyBox(this);
    m_discount = new MoneyBox(this);
    m_due = new MoneyBox(this);
    m_paid = new MoneyBox(this);
    m_change = new QLineEdit(this);
    add(m_total, "Text1", "合计金额：");
    add(m_discount, "Text2", "优惠金额：");
    add(m_due, "Text3", "应付金额：");
    add(m_paid, "Text4", "付款金额：");
    add(m_change, "Text5", "找回金额：");

    m_total->setValue(start.total.toDouble());
    m_discount->setValue(start.discount.toDouble());
    m_due->setValue(start.due.toDouble());
    m_paid->setText(QStringLiteral("0.00"));
    // Nothing is paid yet: no change to give.
    m_change->setText(QStringLiteral("0.00"));
    // The change follows what is paid and what is due.
    connect(m_paid, &QLineEdit::textEdited, this, &SettlementDialog::showChange);
    // 应付 can be edited too, and an edit there moves the change just as the amount paid does.
    connect(m_due, &QLineEdit::textEdited, this, &SettlementDialog::showChange);

    // The method of the amount in 付款金额, and the payments added so far.
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("ComboPay"));
    m_method->setFont(labelFont);
    m_method->setFocusPolicy(Qt::ClickFocus);
    // Cash alone until setMethods is called. figures() treats the first entry (index 0) as the
    // plain case that needs no payment lines.
    m_method->addItem(payments::kCash);
    grid->addWidget(m_method, 3, 2);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListPayments"));
    m_list->setFont(labelFont);
    m_list->setFocusPolicy(Qt::ClickFocus);
    m_list->setMaximumHeight(120);
    m_paidSoFar = new QLabel(this);
    m_paidSoFar->setObjectName(QStringLiteral("LabelPaid"));
    m_paidSoFar->setFont(labelFont);
    auto* addButton = new QPushButton(QStringLiteral("加入付款 F2"), this);
    addButton->setObjectName(QStringLiteral("Command4"));
    auto* removeButton = new QPushButton(QStringLiteral("删除付款 F3"), this);
    removeButton->setObjectName(QStringLiteral("Command5"));
    auto* methodButton = new QPushButton(QStringLiteral("换付款方式 F4"), this);
    methodButton->setObjectName(QStringLiteral("Command6"));
    // With no focus and no auto-default, these buttons never take focus from 付款金额 and never catch
    // Enter, which posts through the key table instead.
    for (QPushButton* b : {addButton, removeButton, methodButton}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(addButton, &QPushButton::clicked, this, &SettlementDialog::addPayment);
    connect(removeButton, &QPushButton::clicked, this, &SettlementDialog::removePayment);
    connect(methodButton, &QPushButton::clicked, this, &SettlementDialog::nextMethod);
    auto* splitButtons = new QVBoxLayout;
    splitButtons->addWidget(addButton);
    splitButtons->addWidget(removeButton);
    splitButtons->addWidget(methodButton);
    splitButtons->addStretch();
    auto* split = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(m_list);
    listColumn->addWidget(m_paidSoFar);
    split->addLayout(listColumn, 1);
    split->addLayout(splitButtons);
    // A method change alters the typed amount's payment line, so the figures go out again.
    connect(m_method, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT figuresChanged(figures()); });

    auto* postButton = new QPushButton(QStringLiteral("确认过帐 Enter"), this);
    postButton->setObjectName(QStringLiteral("Command1"));
    auto* backButton = new QPushButton(QStringLiteral("返回修改 ESC"), this);
    backButton->setObjectName(QStringLiteral("Command2"));
    auto* discardButton = new QPushButton(QStringLiteral("废弃此单 F12"), this);
    discardButton->setObjectName(QStringLiteral("Command3"));
    QFont buttonFont = labelFont;
    for (QPushButton* b : {postButton, backButton, discardButton}) {
        b->setFont(buttonFont);
        b->setMinimumHeight(44);
        b->setAutoDefault(false);
    }
    connect(postButton, &QPushButton::clicked, this, &SettlementDialog::post);
    connect(backButton, &QPushButton::clicked, this, &SettlementDialog::backToEditing);
    connect(discardButton, &QPushButton::clicked, this, &SettlementDialog::discard);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(postButton);
    buttons->addWidget(backButton);
    buttons->addWidget(discardButton);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 16);
    lay->setSpacing(16);
    lay->addLayout(grid);
    lay->addLayout(split);
    lay->addLayout(buttons);
    showPayments();

    new DialogKeys(this, {{Qt::Key_Return, postButton},
                          {Qt::Key_Escape, backButton},
                          {Qt::Key_F12, discardButton},
                          {Qt::Key_F2, addButton},
                          {Qt::Key_F3, removeButton},
                          {Qt::Key_F4, methodButton}});
    m_paid->setFocus();
    m_paid->selectAll();
}

void SettlementDialog::setMethods(const QStringList& methods)
{
    m_method->clear();
    // An empty list falls back to cash alone, so the method box is never left empty.
    m_method->addItems(methods.isEmpty() ? QStringList{payments::kCash} : methods);
    m_method->setCurrentIndex(0);
}

void SettlementDialog::showChange()
{
    const Settlement f = figures();
    // Until money is typed the change stays 0.00, not minus what is due.
    m_change->setText(f.paid.isZero() ? QStringLiteral("0.00") : (f.paid - f.due).rounded(2).toString());
    Q_EMIT figuresChanged(f);
}

void SettlementDialog::showPayments()
{
    m_list->clear();
    Decimal sum;
    for (const Payment& p : m_added) {
        m_list->addItem(QStringLiteral("%1　%2").arg(p.method, p.amount.rounded(2).toString()));
        sum += p.amount;
    }
    // 还差 never drops below zero: with 100 due and 60 added it shows 40.00, and with 120 added it
    // shows 0.00.
    const Decimal left = Decimal(m_due->value()) - sum;
    m_paidSoFar->setText(QStringLiteral("已加入 %1　还差 %2")
                             .arg(sum.rounded(2).toString(), (left > 0 ? left : Decimal()).rounded(2).toString()));
    // Also refreshes the change, because setValue in addPayment does not fire textEdited.
    showChange();
}

void SettlementDialog::addPayment()
{
    // A zero or negative amount adds nothing, but the list and focus are still refreshed.
    const Decimal amount = Decimal(m_paid->value()).rounded(2);
    if (amount > 0) {
        m_added << Payment{m_method->currentText(), amount, {}};
        Decimal sum;
        for (const Payment& p : m_added)
            sum += p.amount;
        const Decimal left = Decimal(m_due->value()) - sum;
        // What is still due waits in the box, in cash.
        m_paid->setValue((left > 0 ? left : Decimal()).toDouble());
        m_method->setCurrentIndex(0);
    }
    showPayments();
    m_paid->setFocus();
    m_paid->selectAll();
}

void SettlementDialog::removePayment()
{
    // Removes the selected row, or the last payment when no valid row is selected; an empty list
    // is left as it is. List rows match m_added indexes because showPayments rebuilds the list
    // from it in order.
    const int row = m_list->currentRow();
    if (!m_added.isEmpty())
        m_added.removeAt(row >= 0 && row < m_added.size() ? row : m_added.size() - 1);
    showPayments();
    m_paid->setFocus();
    m_paid->selectAll();
}

void SettlementDialog::nextMethod()
{
    if (m_method->count() > 0)
        m_method->setCurrentIndex((m_method->currentIndex() + 1) % m_method->count());
    m_paid->setFocus();
    m_paid->selectAll();
}

Settlement SettlementDialog::figures() const
{
    // The payments are the added list plus the typed amount, when nonzero, under the current
    // method, and paid is their sum.
    Settlement f;
    f.total = Decimal(m_total->value());
    f.discount = Decimal(m_discount->value());
    f.due = Decimal(m_due->value());
    f.payments = m_added;
    const Decimal typed = Decimal(m_paid->value());
    if (!typed.isZero())
        f.payments << Payment{m_method->currentText(), typed, {}};
    for (const Payment& p : f.payments)
        f.paid += p.amount;
    // A plain cash sale keeps the figures it always had: no payment lines.
    if (m_added.isEmpty() && m_method->currentIndex() <= 0)
        f.payments.clear();
    return f;
}

void SettlementDialog::post()
{
    // An unset onPost counts as posted. BackToPayment keeps the dialog open on the amount, and
    // Failed closes it as going back to editing.
    const PostResult r = onPost ? onPost(figures()) : PostResult::Posted;
    if (r == PostResult::BackToPayment) {
        m_paid->setFocus();
        m_paid->selectAll();
        return;
    }
    finish(r == PostResult::Posted ? Post : BackToEditing);
}

void SettlementDialog::backToEditing()
{
    finish(BackToEditing);
}

void SettlementDialog::discard()
{
    // An unset onDiscard, or one that returns true, closes with Discard; false closes as going
    // back to editing.
    finish(!onDiscard || onDiscard() ? Discard : BackToEditing);
}

void SettlementDialog::finish(Outcome outcome)
{
    m_outcome = outcome;
    // Calls the base done() directly, so the override below is skipped. BackToEditing closes as
    // Rejected and the other two as Accepted.
    QDialog::done(outcome == BackToEditing ? QDialog::Rejected : QDialog::Accepted);
}

void SettlementDialog::done(int result)
{
    // Closing the window any other way is 返回修改.
    if (result != QDialog::Accepted)
        m_outcome = BackToEditing;
    QDialog::done(result);
}

} // namespace merxa
