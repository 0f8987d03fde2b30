/*
 * Builds the delivery till on top of TillScreen and keeps its header boxes and the DeliverySale in
 * step both ways. build() creates the delivery boxes and lays them out with the shared header,
 * line list, entry row and key grid. wire() pushes every edit into the sale and redraws the header
 * whenever the sale emits headerChanged. The till's own keys go through actOwn to complete,
 * deliver or cancel, and each of those hands the sale's save outcome to saved(), which refreshes
 * the header, calls the optional callbacks and moves the focus.
 */
#include "frontdesk/DeliveryScreen.h"

#include "core/Prompt.h"
#include "ui/ErrorReport.h"
#include "ui/MoneyBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace merxa {

namespace {

// The function-key buttons in the keys' order: F1 F2 F3 F4 F5 F6, ESC F8 F9
// F10 F11 F12 (F4 is 折扣 and F5 折后单价 on this till).
const QList<QList<int>> kButtonRows{{3, 4, 12, 6, 5, 7}, {8, 2, 11, 13, 9, 10}};

// Creates an editable box with this widget as its Qt parent, so it is deleted with it, and gives
// it the object name passed in.
QLineEdit* textBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// Sets a box only when its text differs (the caret stays where it is).
void showText(QLineEdit* box, const QString& text)
{
    // This matters because wire() feeds every keystroke into the sale, and the sale's
    // headerChanged redraws these same boxes while the cashier is still typing; equal text is left
    // alone.
    if (box->text() != text)
        box->setText(text);
}

} // namespace

// m_sale is constructed before the body runs, so build() and wire() can use it; build() must come
// first because wire() connects the boxes that build() creates.
DeliveryScreen::DeliveryScreen(Database& db, Session& session, Prompt& prompt, QList<ScreenButton> keys,
                               QMap<int, QPushButton*> buttons, QWidget* parent)
    : TillScreen(db, session, prompt, DocKind::Delivery, 34, std::move(keys), std::move(buttons), parent)
    , m_sale(db, session)
{
    build();
    wire();
}

DeliveryScreen::~DeliveryScreen() = default;

void DeliveryScreen::build()
{
    // Runs before the fields table below, which places m_number, m_operator and m_date in the
    // grid.
    makeHeaderBoxes(QStringLiteral("Text1_41"), QStringLiteral("Text1_42"), QStringLiteral("Text1_43"));
    m_process = readOnlyBox(this, QStringLiteral("Text1_51"));
    m_process->setFont(scaledFont(1.1, true));
    m_customer = textBox(this, QStringLiteral("Text1_46"));
    m_phone = textBox(this, QStringLiteral("Text1_45"));
    m_address = textBox(this, QStringLiteral("Text1_44"));
    m_deliverer = textBox(this, QStringLiteral("Text1_48"));
    m_fee = new MoneyBox(this);
    m_fee->setObjectName(QStringLiteral("Text1_50"));
    // The fee box rejects negative amounts, so setFeeText never receives a negative figure from
    // typing.
    m_fee->setAllowNegative(false);
    m_fee->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_discount = textBox(this, QStringLiteral("Text1_47"));
    // The discount stays plain text and reaches the sale as typed; the length cap bounds what
    // setDiscountText can receive.
    m_discount->setMaxLength(20);
    m_discount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Who and where, beside the document's own boxes.
    auto* header = new QGridLayout;
    header->setHorizontalSpacing(6);
    header->setVerticalSpacing(6);
    // Each entry puts its label at (row, column) and its box one column to the right, spanning
    // span columns; 送货地址 at row 1, column 4, span 3 puts its label in column 4 and its box across
    // columns 5 to 7.
    const struct {
        const char* label;
        QLineEdit* box;
        int row, column, span;
    } fields[] = {
        {"单  据  号", m_number, 0, 0, 1},    {"操  作  员", m_operator, 0, 2, 1},
        {"日        期", m_date, 0, 4, 1},    {"当前流程", m_process, 0, 6, 1},
        {"客户名称", m_customer, 1, 0, 1},     {"客户电话", m_phone, 1, 2, 1},
        {"送货地址", m_address, 1, 4, 3},     {"送货人", m_deliverer, 2, 0, 1},
        {"送货费", m_fee, 2, 2, 1},           {"折    扣", m_discount, 2, 4, 1},
    };
    // The two figures need no more room than a figure takes.
    for (QLineEdit* figure : {static_cast<QLineEdit*>(m_fee), m_discount})
        figure->setMaximumWidth(QFontMetrics(figure->font()).horizontalAdvance(QStringLiteral("000000000.00")) + 16);
    for (const auto& f : fields) {
        header->addWidget(fieldLabel(this, QString::fromUtf8(f.label), f.box), f.row, f.column);
        // Only the two figure boxes get an alignment, so they keep their capped width at the left
        // of their cell; the other boxes get none and fill their cells.
        const bool figure = f.box == m_fee || f.box == m_discount;
        header->addWidget(f.box, f.row, f.column + 1, 1, f.span, figure ? Qt::AlignLeft : Qt::Alignment());
    }
    // Only the box columns stretch; the label columns keep their natural width.
    for (int c : {1, 3, 5, 7})
        header->setColumnStretch(c, 2);

    makeLineView(QStringLiteral("ListView1_45"));
    QHBoxLayout* entry = makeEntryRow(QStringLiteral("Text11"), QStringLiteral("Text9"), QStringLiteral("Text10"));
    layOut(header, nullptr, entry, makeKeyGrid(kButtonRows));
    // Tab goes from the goods code through the delivery fields in the order they appear on screen.
    setTabOrder(m_code, m_customer);
    setTabOrder(m_customer, m_phone);
    setTabOrder(m_phone, m_address);
    setTabOrder(m_address, m_deliverer);
    setTabOrder(m_deliverer, m_fee);
    setTabOrder(m_fee, m_discount);
}

void DeliveryScreen::wire()
{
    wireShared();
    // The lambdas capture a pointer to the member sale, which lives exactly as long as the screen;
    // passing this as the context object drops the connections together with the screen.
    DeliverySale* s = &m_sale;
    connect(m_customer, &QLineEdit::textChanged, this, [s](const QString& t) { s->setCustomerName(t); });
    connect(m_phone, &QLineEdit::textChanged, this, [s](const QString& t) { s->setCustomerPhone(t); });
    connect(m_address, &QLineEdit::textChanged, this, [s](const QString& t) { s->setAddress(t); });
    connect(m_deliverer, &QLineEdit::textChanged, this, [s](const QString& t) { s->setDeliverer(t); });
    connect(m_fee, &QLineEdit::textChanged, this, [s](const QString& t) { s->setFeeText(t); });
    connect(m_discount, &QLineEdit::textChanged, this, [s](const QString& t) { s->setDiscountText(t); });
    // Changes made inside the sale come back to the boxes here; showText keeps this echo from
    // disturbing a box the cashier is typing in.
    connect(&m_sale, &Document::headerChanged, this, &DeliveryScreen::showHeader);
}

void DeliveryScreen::actOwn(DocAction action)
{
    // Any other action does nothing on this screen.
    switch (action) {
    case DocAction::Save: complete(); break;
    case DocAction::PrintNote: deliver(); break;
    case DocAction::CancelDeal: cancel(); break;
    default: break;
    }
}

void DeliveryScreen::open()
{
    // focusCode() sits outside the guarded block, so the code box gets the focus even when opening
    // fails.
    guarded(this, [&] {
        m_sale.open();
        showHeader();
        showTotals();
    });
    focusCode();
}

void DeliveryScreen::showHeader()
{
    showDocumentHeader();
    showText(m_process, m_sale.process());
    showText(m_customer, m_sale.customerName());
    showText(m_phone, m_sale.customerPhone());
    showText(m_address, m_sale.address());
    showText(m_deliverer, m_sale.deliverer());
    showText(m_fee, m_sale.feeText());
    showText(m_discount, m_sale.discountText());
}

void DeliveryScreen::complete()
{
    // The outcome kind tells saved() which key stored the document.
    saved(m_sale.complete(m_prompt), DeliverySale::Outcome::Completed);
}

void DeliveryScreen::deliver()
{
    // The note prints after the document is stored, from what was stored.
    const auto print = [this](const DeliveryNote& note) {
        // When no printNote callback is set, the document is still stored and nothing is printed.
        if (printNote)
            guarded(this, [&] { printNote(note); });
    };
    saved(m_sale.deliver(m_prompt, print), DeliverySale::Outcome::Delivering);
}

void DeliveryScreen::cancel()
{
    saved(m_sale.cancel(m_prompt), DeliverySale::Outcome::Cancelled);
}

// Refused: the first empty delivery box takes the focus. Saved: the header is redrawn,
// stockChanged runs only for Completed, and documentsChanged runs for every stored outcome. For
// example, an F9 save is Delivering and leaves stock untouched. Any other status only moves the
// focus back to the code box.
void DeliveryScreen::saved(const DeliverySale::SaveOutcome& out, DeliverySale::Outcome outcome)
{
    if (out.status == DeliverySale::SaveOutcome::Refused) {
        focusMissing();
        return;
    }
    if (out.status == DeliverySale::SaveOutcome::Saved) {
        showHeader();
        if (outcome == DeliverySale::Outcome::Completed && stockChanged)
            guarded(this, [&] { stockChanged(); });
        if (documentsChanged)
            guarded(this, [&] { documentsChanged(); });
    }
    focusCode();
}

// Text is trimmed first, so a box holding only spaces counts as empty; with the address "  " and
// the phone empty, the address box takes the focus.
void DeliveryScreen::focusMissing()
{
    // In the order the fields are checked.
    for (QLineEdit* box : {static_cast<QLineEdit*>(m_deliverer), m_address, m_phone, m_customer,
                           static_cast<QLineEdit*>(m_fee)})
        if (box->text().trimmed().isEmpty()) {
            focusBox(box);
            return;
        }
    focusCode();
}

} // namespace merxa
