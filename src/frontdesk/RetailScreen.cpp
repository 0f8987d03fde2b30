#include "frontdesk/RetailScreen.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "frontdesk/HeldDocumentPicker.h"
#include "frontdesk/SettlementDialog.h"
#include "frontdesk/ValueDialog.h"
#include "frontdesk/WholeOrderDiscountDialog.h"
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
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

namespace merxa {

namespace {

// The till's buttons by index, and what each does.
struct TillAction {
    int index;
    DocAction action;
};
const TillAction kActions[] = {
    {3, DocAction::WholeDiscount},  {4, DocAction::ChangeQuantity}, {12, DocAction::ChangeListPrice},
    {5, DocAction::ChangeUnitPrice}, {6, DocAction::ChangeDiscount}, {7, DocAction::DeleteLine},
    {8, DocAction::ClearLines},     {2, DocAction::Save},           {11, DocAction::OpenDrawer},
    {9, DocAction::Hold},           {10, DocAction::Retrieve},
};

// The order the function-key buttons stand in: the keys' order.
const int kButtonRows[2][6] = {{3, 4, 12, 5, 6, 7}, {8, 2, 11, 9, 10, 0}};

ValueField fieldOf(DocAction action)
{
    switch (action) {
    case DocAction::ChangeQuantity: return ValueField::Quantity;
    case DocAction::ChangeListPrice: return ValueField::ListPrice;
    case DocAction::ChangeUnitPrice: return ValueField::UnitPrice;
    default: return ValueField::Discount;
    }
}

QLineEdit* readOnlyBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

QLabel* label(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QFont scaled(const QFont& base, double factor, bool bold)
{
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * factor);
    f.setBold(bold);
    return f;
}

} // namespace

RetailScreen::RetailScreen(Database& db, Session& session, Prompt& prompt, QMap<int, QPushButton*> buttons,
                           QWidget* parent)
    : QWidget(parent)
    , m_db(db)
    , m_session(session)
    , m_prompt(prompt)
    , m_sale(db, session)
    , m_buttons(std::move(buttons))
{
    setObjectName(QStringLiteral("RetailScreen"));
    pickGoods = [this] { GoodsPicker::pick(m_db, m_session, *this, this); };
    build();
    wire();
}

RetailScreen::~RetailScreen() = default;

QPushButton* RetailScreen::takeButton(int index, const QString& caption)
{
    QPushButton* b = m_buttons.value(index);
    if (!b) {
        b = new QPushButton(caption, this);
        b->setObjectName(QStringLiteral("Command5_%1").arg(index));
        m_buttons.insert(index, b);
    }
    b->setParent(this);
    // The keys press the buttons; the focus stays in the boxes.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

void RetailScreen::build()
{
    const QFont base = font();

    // Header: number, operator, date, customer.
    m_number = readOnlyBox(this, QStringLiteral("Text1_0"));
    m_operator = readOnlyBox(this, QStringLiteral("Text1_2"));
    m_date = readOnlyBox(this, QStringLiteral("Text1_60"));
    m_customer = new QComboBox(this);
    m_customer->setObjectName(QStringLiteral("Combo1_0"));
    m_customer->setMinimumContentsLength(10);
    m_customer->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_kindLabel = new QLabel(this);
    m_kindLabel->setObjectName(QStringLiteral("LabelKind"));
    m_kindLabel->setFont(scaled(base, 1.3, true));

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
    header->addWidget(label(this, QStringLiteral("单  据  号"), m_number), 0, 0);
    header->addWidget(m_number, 0, 1);
    header->addWidget(label(this, QStringLiteral("操  作  员"), m_operator), 0, 2);
    header->addWidget(m_operator, 0, 3);
    header->addWidget(label(this, QStringLiteral("日        期"), m_date), 0, 4);
    header->addWidget(m_date, 0, 5);
    header->addWidget(label(this, QStringLiteral("客户"), m_customer), 0, 6);
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(m_customer, 1);
    customerRow->addWidget(takeButton(15, QStringLiteral("新增客户")));
    header->addLayout(customerRow, 0, 7);
    header->addWidget(m_kindLabel, 0, 8);

    header->addWidget(label(this, QStringLiteral("会员卡号"), m_card), 1, 0);
    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(m_card, 1);
    cardRow->addWidget(takeButton(13, QStringLiteral("选择会员")));
    cardRow->addWidget(takeButton(14, QStringLiteral("新增会员")));
    header->addLayout(cardRow, 1, 1);
    header->addWidget(label(this, QStringLiteral("会员类型"), m_memberType), 1, 2);
    header->addWidget(m_memberType, 1, 3);
    header->addWidget(label(this, QStringLiteral("会员名称"), m_memberName), 1, 4);
    header->addWidget(m_memberName, 1, 5);
    header->addWidget(label(this, QStringLiteral("折扣"), m_discount), 1, 6);
    header->addWidget(m_discount, 1, 7, Qt::AlignLeft);
    for (int c : {1, 3, 5, 7})
        header->setColumnStretch(c, c == 1 || c == 7 ? 3 : 2);

    // The lines.
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("ListView1_7"));
    m_view->setModel(m_sale.lines());
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->setFont(scaled(base, 1.15, false));
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_view->font()).height() + 8);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->horizontalHeader()->setStretchLastSection(true);
    const DocumentLineModel* lines = m_sale.lines();
    const QMap<DocumentLineModel::Field, int> widths{
        {DocumentLineModel::Code, 130},  {DocumentLineModel::Name, 220},     {DocumentLineModel::Category, 90},
        {DocumentLineModel::Spec, 80},   {DocumentLineModel::Unit, 50},      {DocumentLineModel::Brand, 80},
        {DocumentLineModel::Picture, 0}, {DocumentLineModel::Quantity, 80},  {DocumentLineModel::ListPrice, 85},
        {DocumentLineModel::Discount, 60}, {DocumentLineModel::UnitPrice, 85}, {DocumentLineModel::Amount, 100},
    };
    for (auto it = widths.constBegin(); it != widths.constEnd(); ++it) {
        const int c = lines->columnOf(it.key());
        if (c < 0)
            continue;
        if (it.value() == 0)
            m_view->setColumnHidden(c, true);
        else
            m_view->setColumnWidth(c, it.value());
    }

    // Goods code entry and the totals, large enough to read from the customer's side.
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("Text8"));
    m_code->setMaxLength(60);
    m_code->setFont(scaled(base, 1.6, true));
    m_code->setMinimumWidth(240);
    auto* codeLabel = label(this, QStringLiteral("输入商品编号，回车"), m_code);
    codeLabel->setObjectName(QStringLiteral("Label8"));
    codeLabel->setFont(scaled(base, 1.2, true));

    const QFont totalFont = scaled(base, 2.4, true);
    auto total = [&](const QString& name) {
        QLineEdit* box = readOnlyBox(this, name);
        box->setFont(totalFont);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setMinimumWidth(QFontMetrics(totalFont).horizontalAdvance(QStringLiteral("0000000.00")) + 24);
        // Dark red on white in every skin.
        box->setStyleSheet(QStringLiteral("QLineEdit { color: #b00000; background: #ffffff; }"));
        return box;
    };
    m_qtys = total(QStringLiteral("TextQtys"));
    m_moneys = total(QStringLiteral("TextMoneys"));
    auto* qtyLabel = label(this, QStringLiteral("总数量："), m_qtys);
    auto* moneyLabel = label(this, QStringLiteral("总金额："), m_moneys);
    for (QLabel* l : {qtyLabel, moneyLabel})
        l->setFont(scaled(base, 1.5, true));

    // What the last sale came to, for the cashier counting the change.
    m_last = new QLabel(this);
    m_last->setObjectName(QStringLiteral("LabelLast"));
    m_last->setFont(scaled(base, 1.2, true));

    auto* entry = new QHBoxLayout;
    entry->setSpacing(8);
    entry->addWidget(codeLabel);
    entry->addWidget(m_code, 2);
    entry->addWidget(takeButton(1, QStringLiteral("选择商品")));
    entry->addSpacing(16);
    entry->addWidget(qtyLabel);
    entry->addWidget(m_qtys, 1);
    entry->addWidget(moneyLabel);
    entry->addWidget(m_moneys, 2);

    // The function-key buttons, in the keys' order.
    const DocumentKindDef* retail = DocumentKinds::byName(QStringLiteral("零售"));
    auto* keys = new QGridLayout;
    keys->setSpacing(6);
    const QFont keyFont = scaled(base, 1.15, true);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c) {
            const int index = kButtonRows[r][c];
            if (!index)
                continue;
            QString caption;
            for (const TillAction& a : kActions)
                if (a.index == index && retail)
                    if (const KeyBinding* kb = DocumentKinds::binding(*retail, a.action))
                        caption = kb->caption;
            QPushButton* b = takeButton(index, caption);
            b->setFont(keyFont);
            b->setMinimumHeight(QFontMetrics(keyFont).height() + 18);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            keys->addWidget(b, r, c);
        }
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(8);
    lay->addLayout(header);
    lay->addWidget(m_view, 1);
    lay->addWidget(m_last);
    lay->addLayout(entry);
    lay->addLayout(keys);
    setTabOrder(m_code, m_card);
    setTabOrder(m_card, m_discount);
    setFocusProxy(m_code);
}

void RetailScreen::wire()
{
    for (const TillAction& a : kActions) {
        QPushButton* b = m_buttons.value(a.index);
        const DocAction action = a.action;
        connect(b, &QPushButton::clicked, this, [this, action] {
            guarded(this, [&] {
                switch (action) {
                case DocAction::WholeDiscount: wholeDiscount(); break;
                case DocAction::ChangeQuantity:
                case DocAction::ChangeListPrice:
                case DocAction::ChangeUnitPrice:
                case DocAction::ChangeDiscount: editLine(action); break;
                case DocAction::DeleteLine: deleteLine(); break;
                case DocAction::ClearLines: clearLines(); break;
                case DocAction::Save: settle(); break;
                case DocAction::OpenDrawer: drawer(); break;
                case DocAction::Hold: hold(); break;
                case DocAction::Retrieve: retrieve(); break;
                default: break;
                }
            });
        });
    }
    connect(m_buttons.value(1), &QPushButton::clicked, this, [this] { guarded(this, [&] { chooseGoods(); }); });
    connect(m_buttons.value(13), &QPushButton::clicked, this, [this] { guarded(this, [&] { chooseMember(); }); });
    connect(m_buttons.value(14), &QPushButton::clicked, this, [this] { guarded(this, [&] { newMember(); }); });
    connect(m_buttons.value(15), &QPushButton::clicked, this, [this] { guarded(this, [&] { newCustomer(); }); });

    connect(m_code, &QLineEdit::returnPressed, this, [this] { guarded(this, [&] { goodsCodeEntered(); }); });
    connect(m_card, &QLineEdit::returnPressed, this, [this] { guarded(this, [&] { memberEntered(); }); });
    connect(m_discount, &QLineEdit::textEdited, this, [this](const QString& t) { m_sale.setDiscountText(t); });
    connect(m_customer, &QComboBox::currentTextChanged, this, [this](const QString& t) { m_sale.setCustomer(t); });

    connect(&m_sale, &RetailSale::headerChanged, this, &RetailScreen::showHeader);
    connect(&m_sale, &RetailSale::memberChanged, this, &RetailScreen::showMember);
    DocumentLineModel* lines = m_sale.lines();
    connect(lines, &DocumentLineModel::totalsChanged, this, &RetailScreen::showTotals);
    connect(lines, &QAbstractItemModel::modelReset, this, &RetailScreen::showTotals);
    connect(lines, &QAbstractItemModel::rowsRemoved, this, &RetailScreen::showTotals);
    connect(lines, &QAbstractItemModel::rowsInserted, this, &RetailScreen::showTotals);
}

void RetailScreen::open(const QString& kindName)
{
    guarded(this, [&] {
        m_sale.open(kindName);
        fillCustomers(QString());
        m_card->clear();
        showHeader();
        showMember();
        showTotals();
    });
    focusCode();
}

bool RetailScreen::loadDocument(const QString& number)
{
    bool loaded = false;
    guarded(this, [&] { loaded = m_sale.load(number); });
    if (loaded)
        selectRow(m_sale.lines()->rowCount() - 1);
    focusCode();
    return loaded;
}

void RetailScreen::fillCustomers(const QString& select)
{
    const QSignalBlocker block(m_customer);
    m_customer->clear();
    m_customer->addItems(m_sale.customers());
    int i = select.isEmpty() ? 0 : m_customer->findText(select);
    if (i < 0 && !select.isEmpty()) {
        m_customer->addItem(select);
        i = m_customer->count() - 1;
    }
    m_customer->setCurrentIndex(m_customer->count() ? qMax(i, 0) : -1);
    m_sale.setCustomer(m_customer->currentText());
}

void RetailScreen::showHeader()
{
    m_number->setText(m_sale.number());
    m_operator->setText(m_sale.operatorName());
    m_date->setText(m_sale.date());
    if (m_discount->text() != m_sale.discountText())
        m_discount->setText(m_sale.discountText());
    if (m_customer->currentText() != m_sale.customer() && !m_sale.customer().isEmpty()) {
        const QSignalBlocker block(m_customer);
        int i = m_customer->findText(m_sale.customer());
        if (i < 0) {
            m_customer->addItem(m_sale.customer());
            i = m_customer->count() - 1;
        }
        m_customer->setCurrentIndex(i);
    }
    const bool isReturn = m_sale.isReturn();
    m_kindLabel->setText(m_sale.kind().title);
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

void RetailScreen::showTotals()
{
    m_qtys->setText(m_sale.totalQuantityText());
    m_moneys->setText(m_sale.totalAmountText());
}

int RetailScreen::selectedRow() const
{
    const QModelIndexList rows = m_view->selectionModel() ? m_view->selectionModel()->selectedRows()
                                                          : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void RetailScreen::selectRow(int row)
{
    if (row < 0 || row >= m_sale.lines()->rowCount())
        return;
    const QModelIndex i = m_sale.lines()->index(row, 0);
    m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(i);
}

int RetailScreen::run(QDialog& dialog)
{
    return execDialog ? execDialog(dialog) : dialog.exec();
}

void RetailScreen::focusCode()
{
    focusBox(m_code);
}

void RetailScreen::focusBox(QLineEdit* box)
{
    // Back from a dialog or a message the main window takes the keys again,
    // even where no window manager hands the activation back.
    QWidget* top = window();
    if (top->isVisible() && !top->isActiveWindow())
        top->activateWindow();
    box->setFocus();
    if (box != m_code)
        box->selectAll();
}

void RetailScreen::setGoodsCode(const QString& code)
{
    m_code->setText(code);
}

void RetailScreen::goodsCodeEntered()
{
    if (m_code->text().trimmed().isEmpty())
        return;
    const int before = m_sale.lines()->rowCount();
    const int row = m_sale.enterGoods(m_prompt, m_code->text());
    if (row >= 0) {
        // A new line is selected and shown; a line counted up keeps the selection.
        if (m_sale.lines()->rowCount() > before)
            selectRow(row);
        m_code->clear();
    } else {
        m_code->selectAll();
    }
    focusCode();
}

void RetailScreen::memberEntered()
{
    if (m_card->text().trimmed().isEmpty())
        return;
    if (m_sale.enterMember(m_prompt, m_card->text()))
        focusCode();
    else
        focusBox(m_card);
}

void RetailScreen::wholeDiscount()
{
    if (m_sale.lines()->isEmpty())
        return;
    WholeOrderDiscountDialog d(WholeOrderDiscountDialog::Retail, m_sale.totalAmount(), m_prompt, this);
    if (run(d) == QDialog::Accepted)
        m_sale.wholeDiscount(m_prompt, d.nZDDZType() == WholeOrderDiscountDialog::Ratio
                                           ? RetailSale::WholeDiscountType::Ratio
                                           : RetailSale::WholeDiscountType::Amount,
                             d.nZDDZ());
    focusCode();
}

void RetailScreen::editLine(DocAction action)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    ValueDialog d(ValueDialogs::kind(QStringLiteral("frmOut15")), fieldOf(action), m_sale.currentValue(action, row),
                  m_prompt, this);
    // 取消 leaves the line as it is.
    if (run(d) == QDialog::Accepted) {
        const double v = d.dEdit();
        switch (action) {
        case DocAction::ChangeQuantity: m_sale.changeQuantity(m_prompt, row, v); break;
        case DocAction::ChangeListPrice: m_sale.changeListPrice(row, v); break;
        case DocAction::ChangeUnitPrice: m_sale.changeUnitPrice(row, v); break;
        default: m_sale.changeDiscount(row, v); break;
        }
        selectRow(row);
    }
    focusCode();
}

void RetailScreen::deleteLine()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (m_sale.deleteLine(m_prompt, row))
        selectRow(qMin(row, m_sale.lines()->rowCount() - 1));
    focusCode();
}

void RetailScreen::clearLines()
{
    m_sale.clearLines();
    focusCode();
}

void RetailScreen::settle()
{
    const RetailSale::SettleStart start = m_sale.beginSettlement(m_prompt);
    if (start.status == RetailSale::SettleStart::BadDiscount) {
        focusBox(m_discount);
        return;
    }
    if (start.status != RetailSale::SettleStart::Ready)
        return;
    SettlementDialog d(start.figures, this);
    std::optional<ReceiptSnapshot> receipt;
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
    run(d);
    if (receipt) {
        m_last->setText(QStringLiteral("上一单 %1　应收 %2　付款 %3　找回 %4")
                            .arg(receipt->number, fmtMoney(receipt->figures.due), fmtMoney(receipt->figures.paid),
                                 fmtMoney(receipt->change)));
        // The sale is stored: the receipt is printed from its snapshot, and
        // whatever the printer does, the sale stays.
        if (printReceipt)
            guarded(this, [&] { printReceipt(*receipt); });
        if (stockChanged)
            guarded(this, [&] { stockChanged(); });
    }
    focusCode();
}

void RetailScreen::drawer()
{
    if (openDrawer)
        openDrawer();
    else
        m_prompt.message(QStringLiteral("该功能尚未提供。"));
    focusCode();
}

void RetailScreen::hold()
{
    m_sale.hold(m_prompt);
    focusCode();
}

void RetailScreen::retrieve()
{
    HeldDocumentPicker picker(HeldPickers::forKind(m_sale.kind().name),
                              {[this] { return m_sale.heldNumbers(); },
                               [this](const QString& n) { return m_sale.deleteHeld(m_prompt, n); }},
                              this);
    run(picker);
    if (!picker.sNum().isEmpty() && m_sale.retrieve(picker.sNum()))
        selectRow(m_sale.lines()->rowCount() - 1);
    focusCode();
}

void RetailScreen::chooseGoods()
{
    if (pickGoods)
        pickGoods();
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

void RetailScreen::newCustomer()
{
    if (!addCustomer) {
        m_prompt.message(QStringLiteral("该功能尚未提供。"));
        return;
    }
    if (addCustomer()) {
        // The new customer is the last one.
        const QStringList names = m_sale.customers();
        fillCustomers(names.isEmpty() ? QString() : names.last());
    }
    focusCode();
}

} // namespace merxa
