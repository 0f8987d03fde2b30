/*
 * Builds and drives the retail till screen, a view that lays out the header, member and status
 * rows around the shared till parts and forwards keys and buttons to the RetailSale it owns. The
 * constructor runs build() and then wire(), and that order matters because wire() connects the
 * boxes and buttons that build() made. The sale reports back through its headerChanged and
 * memberChanged signals, which refresh the boxes. settle() runs the settlement dialog, and after a
 * posted sale it updates the last-sale line, the shift label, the customer display feed and the
 * receipt and stock hooks. An unset picker or drawer hook shows a not-provided message; an unset
 * receipt or stock hook is skipped.
 */
#include "frontdesk/RetailScreen.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "devices/CustomerDisplay.h"
#include "frontdesk/TillDisplayFeed.h"
#include "frontdesk/SettlementDialog.h"
#include "frontdesk/ShiftDialog.h"
#include "store/Database.h"
#include "store/Format.h"
#include "ui/ErrorReport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

namespace merxa {

namespace {

// The order the function-key buttons stand in: the keys' order.
const QList<QList<int>> kButtonRows{{3, 4, 12, 5, 6, 7}, {8, 2, 11, 9, 10, 0}};

} // namespace

// Hands DocKind::Retail and 5 to the base. m_sale is built from the same database and session, so
// the screen and its document work on the same connection and user.
RetailScreen::RetailScreen(Database& db, Session& session, Prompt& prompt, QList<ScreenButton> keys,
                           QMap<int, QPushButton*> buttons, QWidget* parent)
    : TillScreen(db, session, prompt, DocKind::Retail, 5, std::move(keys), std::move(buttons), parent)
    , m_sale(db, session)
{
    // wire() connects the card and discount boxes and buttons 13 to 15, which build() places in
    // the header, so build() has to come first.
    build();
    wire();
}

RetailScreen::~RetailScreen() = default;

// Puts a two-row header grid first, then the line view, the entry row, the status row and the key
// grid, and hands all of them to layOut in that order.
void RetailScreen::build()
{
    // Header: number, operator, date, customer.
    makeHeaderBoxes(QStringLiteral("Text1_0"), QStringLiteral("Text1_2"), QStringLiteral("Text1_60"));
    m_partyBox = new QComboBox(this);
    m_partyBox->setObjectName(QStringLiteral("Combo1_0"));
    // With a minimum contents length of 10, the customer box stays about ten characters wide
    // whatever names it holds.
    m_partyBox->setMinimumContentsLength(10);
    m_partyBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_kindLabel = new QLabel(this);
    m_kindLabel->setObjectName(QStringLiteral("LabelKind"));
    m_kindLabel->setFont(scaledFont(1.3, true));

    // Member: card, type, name, discount.
    m_card = new QLineEdit(this);
    m_card->setObjectName(QStringLiteral("Text1_4"));
    m_card->setMaxLength(50);
    m_card->setMinimumWidth(150);
    m_memberType = readOnlyBox(this, QStringLiteral("Text1_3"));
    m_memberName = readOnlyBox(this, QStringLiteral("Text1_6"));
    m_discount = new QLineEdit(this);
    m_discount->setObjectName(QStringLiteral("Text7"));
    m_discount->setMaxLength(20);
    m_discount->setMaximumWidth(90);
    m_discount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* header = new QGridLayout;
    header->setHorizontalSpacing(6);
    header->setVerticalSpacing(6);
    header->addWidget(fieldLabel(this, QStringLiteral("单  据  号"), m_number), 0, 0);
    header->addWidget(m_number, 0, 1);
    header->addWidget(fieldLabel(this, QStringLiteral("操  作  员"), m_operator), 0, 2);
    header->addWidget(m_operator, 0, 3);
    header->addWidget(fieldLabel(this, QStringLiteral("日        期"), m_date), 0, 4);
    header->addWidget(m_date, 0, 5);
    header->addWidget(fieldLabel(this, QStringLiteral("客户"), m_partyBox), 0, 6);
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(m_partyBox, 1);
    // Buttons 13, 14 and 15 sit inside the header rows beside the boxes they serve, not in the key
    // grid; wire() connects them by the same indexes.
    customerRow->addWidget(takeButton(15, QStringLiteral("新增客户")));
    header->addLayout(customerRow, 0, 7);
    header->addWidget(m_kindLabel, 0, 8);

    header->addWidget(fieldLabel(this, QStringLiteral("会员卡号"), m_card), 1, 0);
    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(m_card, 1);
    cardRow->addWidget(takeButton(13, QStringLiteral("选择会员")));
    cardRow->addWidget(takeButton(14, QStringLiteral("新增会员")));
    header->addLayout(cardRow, 1, 1);
    header->addWidget(fieldLabel(this, QStringLiteral("会员类型"), m_memberType), 1, 2);
    header->addWidget(m_memberType, 1, 3);
    header->addWidget(fieldLabel(this, QStringLiteral("会员名称"), m_memberName), 1, 4);
    header->addWidget(m_memberName, 1, 5);
    header->addWidget(fieldLabel(this, QStringLiteral("折扣"), m_discount), 1, 6);
    header->addWidget(m_discount, 1, 7, Qt::AlignLeft);
    // The field columns 1 and 7 stretch by 3 and columns 3 and 5 by 2. The label columns 0, 2, 4
    // and 6 get no stretch, so only the boxes take up spare width.
    for (int c : {1, 3, 5, 7})
        header->setColumnStretch(c, c == 1 || c == 7 ? 3 : 2);

    makeLineView(QStringLiteral("ListView1_7"));
    QHBoxLayout* entry = makeEntryRow(QStringLiteral("Text8"), QStringLiteral("TextQtys"), QStringLiteral("TextMoneys"));

    // What the last sale came to, for the cashier counting the change.
    m_last = new QLabel(this);
    m_last->setObjectName(QStringLiteral("LabelLast"));
    m_last->setFont(scaledFont(1.2, true));
    // Beside it, what keeps receipts from printing.
    m_printerNotice = new QLabel(this);
    m_printerNotice->setObjectName(QStringLiteral("LabelPrinter"));
    m_printerNotice->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
    auto* status = new QWidget(this);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    // The till's shift and the key that opens and closes it.
    m_shiftLabel = new QLabel(this);
    m_shiftLabel->setObjectName(QStringLiteral("LabelShift"));
    // The F7 shortcut clicks this button, so the key and the mouse both reach shift() through the
    // same guarded call. WidgetWithChildrenShortcut limits F7 to when focus is inside this screen.
    auto* shiftButton = new QPushButton(QStringLiteral("交班 F7"), this);
    shiftButton->setObjectName(QStringLiteral("CommandShift"));
    shiftButton->setFocusPolicy(Qt::NoFocus);
    connect(shiftButton, &QPushButton::clicked, this, [this] { guarded(this, [&] { shift(); }); });
    auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    f7->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f7, &QShortcut::activated, shiftButton, &QPushButton::click);
    statusRow->addWidget(m_last);
    statusRow->addStretch();
    statusRow->addWidget(m_printerNotice);
    m_displayNotice = new QLabel(this);
    m_displayNotice->setObjectName(QStringLiteral("LabelDisplay"));
    m_displayNotice->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
    statusRow->addWidget(m_displayNotice);
    statusRow->addWidget(m_shiftLabel);
    statusRow->addWidget(shiftButton);

    // The function-key buttons, in the keys' order.
    layOut(header, status, entry, makeKeyGrid(kButtonRows));
    // Tab runs from the goods code box to the card box and then to the discount box.
    setTabOrder(m_code, m_card);
    setTabOrder(m_card, m_discount);
}

// wireShared() connects what every till has, and after it come the member and customer buttons,
// the two member boxes and the sale's signals.
void RetailScreen::wire()
{
    wireShared();
    connect(m_buttons.value(13), &QPushButton::clicked, this, [this] { guarded(this, [&] { chooseMember(); }); });
    connect(m_buttons.value(14), &QPushButton::clicked, this, [this] { guarded(this, [&] { newMember(); }); });
    connect(m_buttons.value(15), &QPushButton::clicked, this, [this] { guarded(this, [&] { newParty(); }); });

    connect(m_card, &QLineEdit::returnPressed, this, [this] { guarded(this, [&] { memberEntered(); }); });
    // textEdited fires only on the cashier's keystrokes. The setText calls in showHeader and
    // showMember therefore do not send the sale's own discount text back into it.
    connect(m_discount, &QLineEdit::textEdited, this, [this](const QString& t) { m_sale.setDiscountText(t); });

    connect(&m_sale, &RetailSale::headerChanged, this, &RetailScreen::showHeader);
    connect(&m_sale, &RetailSale::memberChanged, this, &RetailScreen::showMember);
}

// Only Save (settle) and OpenDrawer (drawer) are handled here; every other action is ignored.
void RetailScreen::actOwn(DocAction action)
{
    switch (action) {
    case DocAction::Save: settle(); break;
    case DocAction::OpenDrawer: drawer(); break;
    default: break;
    }
}

void RetailScreen::open(const QString& kindName)
{
    // Inside one guarded block, in this order: the sale opens, the display feed restarts, the
    // customer list is refilled, the card is cleared, and then the header, member, totals and
    // shift are shown from the freshly opened sale.
    guarded(this, [&] {
        m_sale.open(kindName);
        if (m_displayFeed)
            m_displayFeed->opened();
        fillParties(QString());
        m_card->clear();
        showHeader();
        showMember();
        showTotals();
        showShift();
    });
    // Sits after the guarded block, so the goods code box gets focus once the block is done.
    focusCode();
}

void RetailScreen::showShift()
{
    // Reads this till's open shift from the database on every call, so the label reflects any
    // shift change made elsewhere.
    const counter::Shift s = counter::openShiftOf(m_db, m_sale.till());
    m_shiftLabel->setText(s.isOpen() ? QStringLiteral("班次 %1（%2）").arg(s.number, s.cashier)
                                     : QStringLiteral("未开班"));
}

void RetailScreen::shift()
{
    // The dialog itself chooses between opening and closing. Its outcome is not checked, because
    // the label is re-read afterwards either way.
    ShiftDialog d(m_db, m_prompt, m_sale.till(), m_session.currentUser, this);
    d.printSlip = printShiftSlip;
    run(d);
    showShift();
    focusCode();
}

void RetailScreen::showHeader()
{
    showDocumentHeader();
    // The box is written only when its text differs from the sale's. A refresh while the cashier
    // types then leaves the cursor and selection alone.
    if (m_discount->text() != m_sale.discountText())
        m_discount->setText(m_sale.discountText());
    showParty();
    const bool isReturn = m_sale.isReturn();
    m_kindLabel->setText(m_sale.kind().title);
    // A return shows its kind title in white on red; a sale clears the style.
    m_kindLabel->setStyleSheet(isReturn ? QStringLiteral("QLabel { color: #ffffff; background: #c00000; padding: 2px 8px; }")
                                        : QString());
}

void RetailScreen::showMember()
{
    const MemberInfo& m = m_sale.member();
    // A posting forgets the member for the points, but the boxes keep it.
    if (!m.card.isEmpty()) {
        m_memberType->setText(m.type);
        m_memberName->setText(m.name);
    } else {
        m_memberType->clear();
        m_memberName->clear();
    }
    if (m_discount->text() != m_sale.discountText())
        m_discount->setText(m_sale.discountText());
}

void RetailScreen::memberEntered()
{
    // A blank or spaces-only entry is ignored. Otherwise the untrimmed text goes to the sale: on
    // success focus goes back to the goods code, and on failure it stays on the card box for
    // retyping.
    if (m_card->text().trimmed().isEmpty())
        return;
    if (m_sale.enterMember(m_prompt, m_card->text()))
        focusCode();
    else
        focusBox(m_card);
}

void RetailScreen::settle()
{
    // The sale decides whether settlement may start. A bad discount puts focus on the discount
    // box, and any other status but Ready returns without opening the dialog.
    const RetailSale::SettleStart start = m_sale.beginSettlement(m_prompt);
    if (start.status == RetailSale::SettleStart::BadDiscount) {
        focusBox(m_discount);
        return;
    }
    if (start.status != RetailSale::SettleStart::Ready)
        return;
    SettlementDialog d(start.figures, this);
    d.setMethods(payments::methods(m_db));
    // receipt is set only when onPost reports Posted. Whether it holds a value after run() is what
    // separates a posted sale from a dialog left by going back or discarding.
    std::optional<ReceiptSnapshot> receipt;
    // Captures receipt and this by reference. That is sound because the dialog is local and run(d)
    // returns before either goes out of scope.
    d.onPost = [&](const Settlement& figures) {
        const RetailSale::PostOutcome r = m_sale.post(m_prompt, figures);
        switch (r.status) {
        case RetailSale::PostOutcome::Posted:
            receipt = r.receipt;
            return SettlementDialog::PostResult::Posted;
        case RetailSale::PostOutcome::BackToPayment: return SettlementDialog::PostResult::BackToPayment;
        default: return SettlementDialog::PostResult::Failed;
        }
    };
    d.onDiscard = [this] { return m_sale.discard(m_prompt); };
    if (m_displayFeed) {
        m_displayFeed->settling(start.figures.due);
        // The connection belongs to the dialog and ends when it is destroyed at the end of
        // settle().
        connect(&d, &SettlementDialog::figuresChanged, m_displayFeed, &TillDisplayFeed::paying);
    }
    run(d);
    // Nothing was posted. An empty line list means the sale was discarded; otherwise the cashier
    // went back to editing the lines.
    if (!receipt && m_displayFeed) {
        if (m_sale.lines()->isEmpty())
            m_displayFeed->opened(); // discarded at the settlement
        else
            m_displayFeed->settlementLeft();
    }
    if (receipt) {
        if (m_displayFeed)
            m_displayFeed->posted(receipt->figures.paid, receipt->change);
        QStringList how;
        for (const Payment& p : receipt->payments)
            how << p.method + QLatin1Char(' ') + p.amount.toString();
        // The payment breakdown in brackets is added only for two or more payments, or for one
        // that is not cash. A plain cash sale arrives with no payment lines and shows only the
        // four figures.
        m_last->setText(QStringLiteral("上一单 %1　应收 %2　付款 %3　找回 %4")
                            .arg(receipt->number, receipt->figures.due.toString(), receipt->figures.paid.toString(),
                                 receipt->change.toString())
                        + (receipt->payments.size() > 1 || (receipt->payments.size() == 1
                                                            && receipt->payments.first().method != payments::kCash)
                               ? QStringLiteral("（%1）").arg(how.join(QStringLiteral("，")))
                               : QString()));
        showShift();
        // The sale is stored: the receipt is printed from its snapshot, and
        // whatever the printer does, the sale stays.
        if (printReceipt)
            guarded(this, [&] { printReceipt(*receipt); });
        if (stockChanged)
            guarded(this, [&] { stockChanged(); });
    }
    focusCode();
}

void RetailScreen::setCustomerDisplay(CustomerDisplay* display)
{
    // Any previous feed is deleted first, so passing null simply detaches the till from its
    // display.
    delete m_displayFeed;
    m_displayFeed = nullptr;
    if (!display)
        return;
    m_displayFeed = new TillDisplayFeed(m_sale, *display, this);
    connect(display, &CustomerDisplay::statusChanged, m_displayNotice, &QLabel::setText);
    // Shows the display's current status at once; statusChanged keeps the notice up to date after
    // that.
    m_displayNotice->setText(display->status());
}

void RetailScreen::setPrinterNotice(const QString& text)
{
    m_printerNotice->setText(text);
}

void RetailScreen::drawer()
{
    // With no drawer hook set, F9 only tells the cashier that the function is not provided.
    if (openDrawer)
        openDrawer();
    else
        m_prompt.message(QStringLiteral("该功能尚未提供。"));
    focusCode();
}

void RetailScreen::chooseMember()
{
    attachCard(pickMember);
}

void RetailScreen::newMember()
{
    attachCard(addMember);
}

// Choosing and adding a member share this path. An unset hook shows the not-provided message, and
// an empty card (nothing chosen or saved) changes nothing.
void RetailScreen::attachCard(const std::function<QString()>& source)
{
    if (!source) {
        m_prompt.message(QStringLiteral("该功能尚未提供。"));
        return;
    }
    // The card chosen or saved is looked up as if typed and Enter pressed.
    const QString card = source();
    if (!card.isEmpty()) {
        m_card->setText(card);
        memberEntered();
    }
}

} // namespace merxa
