/*
 * Opens or closes the cash shift of one till. The constructor reads the till's open shift into
 * m_shift, and showShift lays out the dialog from it. With no open shift, only the float amount
 * and the 开班 button show; with one open, its cash figures, takings by method, the payout row and
 * the counted-cash difference show as well. confirm() opens a shift with the typed float, or
 * closes the open one with the counted cash, and then accepts. addPayout records a cash payout and
 * reloads the shift. Database errors go to the Prompt and leave the dialog open.
 */
#include "frontdesk/ShiftDialog.h"

#include "core/Prompt.h"
#include "docscreens/DialogControls.h"
#include "store/Database.h"
#include "ui/MoneyBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace merxa {

namespace {

QString money(Decimal d)
{
    // Every amount shown is rounded to two places.
    return d.rounded(2).toString();
}

} // namespace

ShiftDialog::ShiftDialog(Database& db, Prompt& prompt, const QString& till, const QString& user, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
    , m_till(till)
    , m_user(user)
{
    setObjectName(QStringLiteral("frmShift"));
    setWindowTitle(QStringLiteral("交班"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    QFont big = font();
    // The big font is 1.8 times the default size with a floor of 18 points; labels are 1.3 times
    // with a floor of 13.
    big.setPointSizeF(qMax(18.0, big.pointSizeF() * 1.8));
    big.setBold(true);
    QFont labelFont = font();
    labelFont.setPointSizeF(qMax(13.0, labelFont.pointSizeF() * 1.3));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("LabelShift"));
    m_title->setFont(labelFont);
    m_figures = new QLabel(this);
    m_figures->setObjectName(QStringLiteral("LabelFigures"));
    m_figures->setFont(labelFont);
    // Plain text makes the newline in the figures a line break and keeps the text from being read
    // as markup.
    m_figures->setTextFormat(Qt::PlainText);
    m_takings = new QTableWidget(0, 2, this);
    m_takings->setObjectName(QStringLiteral("ListTakings"));
    m_takings->setHorizontalHeaderLabels({QStringLiteral("付款方式"), QStringLiteral("实收金额")});
    m_takings->horizontalHeader()->setStretchLastSection(true);
    m_takings->verticalHeader()->hide();
    m_takings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_takings->setFocusPolicy(Qt::NoFocus);
    m_takings->setMaximumHeight(170);

    m_amount = new MoneyBox(this);
    m_amount->setObjectName(QStringLiteral("Text1"));
    m_amount->setAllowNegative(false);
    m_amount->setFont(big);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setMinimumWidth(240);
    m_amountLabel = new QLabel(this);
    m_amountLabel->setFont(labelFont);
    m_amountLabel->setBuddy(m_amount);
    m_difference = new QLabel(this);
    m_difference->setObjectName(QStringLiteral("Text2"));
    m_difference->setFont(big);
    // textChanged also fires for the setValue(0) in showShift, so the difference follows
    // programmatic resets as well as typing.
    connect(m_amount, &QLineEdit::textChanged, this, &ShiftDialog::showDifference);

    // A payout: the amount taken out and what for.
    m_payout = new MoneyBox(this);
    m_payout->setObjectName(QStringLiteral("Text3"));
    m_payout->setAllowNegative(false);
    m_payout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("Text4"));
    m_note->setMaxLength(50);
    m_note->setPlaceholderText(QStringLiteral("用途"));
    m_payoutButton = new QPushButton(QStringLiteral("现金支出 F2"), this);
    m_payoutButton->setObjectName(QStringLiteral("Command3"));
    m_payoutRow = new QWidget(this);
    auto* payoutLay = new QHBoxLayout(m_payoutRow);
    payoutLay->setContentsMargins(0, 0, 0, 0);
    payoutLay->addWidget(new QLabel(QStringLiteral("支出金额"), m_payoutRow));
    payoutLay->addWidget(m_payout);
    payoutLay->addWidget(m_note, 1);
    payoutLay->addWidget(m_payoutButton);

    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(m_amountLabel);
    amountRow->addWidget(m_amount, 1);
    amountRow->addSpacing(16);
    amountRow->addWidget(m_difference);

    m_confirm = new QPushButton(this);
    m_confirm->setObjectName(QStringLiteral("Command1"));
    auto* back = new QPushButton(QStringLiteral("返回 ESC"), this);
    back->setObjectName(QStringLiteral("Command2"));
    // With no auto-default, Enter reaches these buttons only through the key table.
    for (QPushButton* b : {m_confirm, back, m_payoutButton}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
    }
    connect(m_confirm, &QPushButton::clicked, this, &ShiftDialog::confirm);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_payoutButton, &QPushButton::clicked, this, &ShiftDialog::addPayout);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(back);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 16, 20, 16);
    lay->setSpacing(10);
    lay->addWidget(m_title);
    lay->addWidget(m_figures);
    lay->addWidget(m_takings);
    lay->addWidget(m_payoutRow);
    lay->addLayout(amountRow);
    lay->addLayout(buttons);
    setMinimumWidth(720);

    new DialogKeys(this, {{Qt::Key_Return, m_confirm}, {Qt::Key_Escape, back}, {Qt::Key_F2, m_payoutButton}});
    try {
        // If the read fails, the error is shown and m_shift keeps its default value, which
        // showShift then lays out.
        m_shift = counter::openShiftOf(m_db, m_till);
    } catch (const DbError& e) {
        m_prompt.error(e.message(), e.detail());
    }
    showShift();
}

void ShiftDialog::showShift()
{
    // The figures, takings, payout row and difference show only while a shift is open.
    const bool open = m_shift.isOpen();
    m_figures->setVisible(open);
    m_takings->setVisible(open);
    m_payoutRow->setVisible(open);
    m_difference->setVisible(open);
    if (!open) {
        m_title->setText(QStringLiteral("收银台 %1　收银员 %2　尚未开班").arg(m_till, m_user));
        m_amountLabel->setText(QStringLiteral("备用金："));
        m_confirm->setText(QStringLiteral("开班 Enter"));
    } else {
        const counter::Shift& s = m_shift;
        m_title->setText(QStringLiteral("班次 %1　收银台 %2　收银员 %3　开班 %4").arg(s.number, s.till, s.cashier, s.opened));
        // The first line shows the parts of the cash count and the second the shift's expected()
        // amount.
        m_figures->setText(QStringLiteral("备用金 %1　+ 现金收入 %2　− 找零 %3　− 现金退款 %4　− 现金支出 %5\n应有现金 %6")
                               .arg(money(s.cashFloat), money(s.cashIn), money(s.change), money(s.cashRefunds),
                                    money(s.payouts), money(s.expected())));
        // The row count is set to the number of takings before filling; each new item belongs to
        // the table.
        m_takings->setRowCount(int(s.takings.size()));
        for (int i = 0; i < s.takings.size(); ++i) {
            m_takings->setItem(i, 0, new QTableWidgetItem(s.takings[i].method));
            auto* amount = new QTableWidgetItem(money(s.takings[i].amount));
            amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_takings->setItem(i, 1, amount);
        }
        m_amountLabel->setText(QStringLiteral("实点现金："));
        m_confirm->setText(QStringLiteral("交班 Enter"));
    }
    // Resets the typed amount on every layout, including after a payout. The explicit
    // showDifference() covers the case where the text was already zero and textChanged does not
    // fire.
    m_amount->setValue(0);
    showDifference();
    m_amount->setFocus();
    m_amount->selectAll();
}

void ShiftDialog::showDifference()
{
    if (!m_shift.isOpen())
        return;
    // Counting 480 against 500 expected shows 差额 -20.00 in red; zero or more shows in the normal
    // colour.
    const Decimal d = (Decimal(m_amount->value()) - m_shift.expected()).rounded(2);
    m_difference->setText(QStringLiteral("差额 %1").arg(d.toString()));
    m_difference->setStyleSheet(d < 0 ? QStringLiteral("QLabel { color: #c00000; }") : QString());
}

void ShiftDialog::confirm()
{
    try {
        if (!m_shift.isOpen()) {
            // Opening stores the new shift and accepts at once. A failing open throws before
            // accept(), so the dialog stays open.
            m_shift = counter::open(m_db, m_till, m_user, Decimal(m_amount->value()));
            accept();
            return;
        }
        const counter::Shift closed = counter::close(m_db, m_shift.number, m_user, Decimal(m_amount->value()));
        m_shift = closed;
        // Accepts before printing, so the slip is printed from the closed shift's figures once the
        // dialog is done.
        accept();
        if (printSlip)
            printSlip(closed);
    } catch (const DbError& e) {
        // Unlike the constructor's error, the message is shown alone and focus returns to the
        // amount for another try.
        m_prompt.message(e.message());
        m_amount->setFocus();
        m_amount->selectAll();
    }
}

void ShiftDialog::addPayout()
{
    if (!m_shift.isOpen())
        return;
    try {
        // The payout is recorded against the till, and the shift is then re-read by its number so
        // its figures include it. showShift also clears any counted cash already typed.
        counter::payout(m_db, m_till, m_user, Decimal(m_payout->value()), m_note->text().trimmed());
        m_shift = counter::shift(m_db, m_shift.number);
        m_payout->setValue(0);
        m_note->clear();
        showShift();
    } catch (const DbError& e) {
        m_prompt.message(e.message());
        // On failure the payout amount and note stay as typed, ready to correct.
        m_payout->setFocus();
    }
}

} // namespace merxa
