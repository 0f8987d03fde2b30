#include "frontdesk/SettlementDialog.h"

#include "docscreens/DialogControls.h"
#include "store/Format.h"
#include "ui/MoneyBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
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
    big.setPointSizeF(qMax(20.0, big.pointSizeF() * 2.0));
    big.setBold(true);
    QFont labelFont = font();
    labelFont.setPointSizeF(qMax(15.0, labelFont.pointSizeF() * 1.5));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    int row = 0;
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
    connect(m_due, &QLineEdit::textEdited, this, &SettlementDialog::showChange);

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
    lay->addLayout(buttons);

    new DialogKeys(this, {{Qt::Key_Return, postButton}, {Qt::Key_Escape, backButton}, {Qt::Key_F12, discardButton}});
    m_paid->setFocus();
    m_paid->selectAll();
}

void SettlementDialog::showChange()
{
    // Until money is typed the change stays 0.00, not minus what is due.
    m_change->setText(m_paid->value() == 0 ? QStringLiteral("0.00") : fmtMoney(m_paid->value() - m_due->value()));
}

Settlement SettlementDialog::figures() const
{
    Settlement f;
    f.total = Decimal(m_total->value());
    f.discount = Decimal(m_discount->value());
    f.due = Decimal(m_due->value());
    f.paid = Decimal(m_paid->value());
    return f;
}

void SettlementDialog::post()
{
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
    finish(!onDiscard || onDiscard() ? Discard : BackToEditing);
}

void SettlementDialog::finish(Outcome outcome)
{
    m_outcome = outcome;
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
