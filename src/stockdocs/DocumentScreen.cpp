/*
 * A modal screen for the stock documents of purchase, wholesale, scrap and stocktake. It builds
 * the header, code entry, line table, totals and function-key buttons from the kind's definition,
 * and leaves the document rules to the document it owns. Each button maps through kButtons to an
 * action. A click makes the screen's kind the session's, then runs the action inside guarded.
 * Changes in the document come back through headerChanged into showHeader. The money boxes write
 * to the document only when their rounded value differs, so the two do not keep feeding each
 * other. Dialogs open through run, so runDialog can take the place of exec.
 */
#include "stockdocs/DocumentScreen.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "frontdesk/DialogParts.h"
#include "frontdesk/HeldDocumentPicker.h"
#include "frontdesk/ValueDialog.h"
#include "frontdesk/WholeOrderDiscountDialog.h"
#include "stockdocs/LineTable.h"
#include "store/Format.h"
#include "ui/ErrorReport.h"
#include "ui/MoneyBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace merxa {

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The buttons of these screens by action. Mind that (5) and (6) are 折扣 and
// 折后单价 here, the other way round from the till.
struct ButtonOf {
    DocAction action;
    int index;
};
// Index 0 means no button, which buttonIndex returns for unlisted actions. Index 1 is the goods
// picker and -1 the party's ... button, so these indices stay clear of those three. The buttons
// are named Command5_ followed by their index.
const ButtonOf kButtons[] = {
    {DocAction::WholeDiscount, 3}, {DocAction::ChangeQuantity, 4},  {DocAction::ChangeListPrice, 12},
    {DocAction::ChangeDiscount, 5}, {DocAction::ChangeUnitPrice, 6}, {DocAction::DeleteLine, 7},
    {DocAction::ClearLines, 8},     {DocAction::Save, 2},            {DocAction::Hold, 9},
    {DocAction::Retrieve, 10},
};

// Read-only and reachable only by clicking, so Tab passes over these boxes.
QLineEdit* readOnlyBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

MoneyBox* moneyBox(QWidget* parent, const QString& name)
{
    auto* box = new MoneyBox(parent);
    box->setObjectName(name);
    box->setMaxLength(20);
    // Freight and payments are amounts; money going the other way is a return document.
    box->setAllowNegative(false);
    box->setValue(0);
    return box;
}

QLabel* label(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Shows a value in a money box unless the user is typing that very value.
void showMoney(MoneyBox* box, double value)
{
    // While the user types 12.3 into a box whose document value is 12.30, both round the same way,
    // so the focused box is left alone and its cursor does not jump.
    if (box->hasFocus() && roundHalfAway(box->value()) == roundHalfAway(value))
        return;
    // Comparing the formatted text skips setValue, and its textChanged, when the box already shows
    // the figure.
    if (box->text() != fmtMoney(value))
        box->setValue(value);
}

} // namespace

namespace DocumentScreens {

// Each entry ties a screen's kinds to its object name, its value dialog, its whole-order discount
// caller (0: no F1 dialog), the two flags that choose the field of the list-price edit, and the
// payable and paid captions. Only the trade screens name those captions.
const QList<DocumentScreenDef>& all()
{
    static const QList<DocumentScreenDef> list{
        {s("frmCGJH"), {s("采购入库"), s("入库退货")}, s("frmIn15"), WholeOrderDiscountDialog::Purchase, false, false,
         s("应付金额"), s("实付金额")},
        {s("frmPFXS"), {s("批发销售"), s("批发退货")}, s("frmPFMod"), WholeOrderDiscountDialog::Wholesale, false,
         false, s("应收金额"), s("实收金额")},
        {s("frmBaoSun"), {s("报废")}, s("frmOther15"), 0, true, false, {}, {}},
        {s("frmPanDian"), {s("盘点")}, s("frmCheck15"), 0, false, true, {}, {}},
    };
    return list;
}

// The first definition that lists the kind wins. A kind on none of these screens throws
// std::out_of_range, and the constructor lets that through.
const DocumentScreenDef& forKind(const QString& kindName)
{
    for (const DocumentScreenDef& d : all())
        if (d.kinds.contains(kindName))
            return d;
    throw std::out_of_range("no stock document screen for this kind");
}

// Returns 0 for an action with no button here, and build then skips that key.
int buttonIndex(DocAction action)
{
    for (const ButtonOf& b : kButtons)
        if (b.action == action)
            return b.index;
    return 0;
}

} // namespace DocumentScreens

DocumentScreen::DocumentScreen(Database& db, Session& session, Prompt& prompt, const QString& kindName,
                               QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_session(session)
    , m_prompt(prompt)
    , m_doc(db, session, kindName)
    , m_def(&DocumentScreens::forKind(kindName))
{
    setObjectName(m_def->objectName);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    build();
    wire();
    // With no name given, fillParties picks the first party and hands it to the document before
    // showHeader reads it back.
    fillParties(QString());
    showHeader();
    resize(1080, 660);
    focusCode();
}

DocumentScreen::~DocumentScreen() = default;

void DocumentScreen::build()
{
    // A trade document gets the party box and the money equation; the others get the two large
    // totals.
    const bool trade = m_doc.isTrade();

    // Header: number, date, party, operator.
    m_number = readOnlyBox(this, QStringLiteral("Text1_0"));
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("DTPicker1"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The date a document is stored under is not chosen: today, or the day
    // of a document saved again.
    m_date->setReadOnly(true);
    m_date->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_date->setFocusPolicy(Qt::NoFocus);
    m_operator = readOnlyBox(this, QStringLiteral("Text4"));

    auto* header = new QGridLayout;
    header->setHorizontalSpacing(6);
    header->addWidget(label(this, QStringLiteral("单据号"), m_number), 0, 0);
    header->addWidget(m_number, 0, 1);
    header->addWidget(label(this, QStringLiteral("日期"), m_date), 0, 2);
    header->addWidget(m_date, 0, 3);
    int col = 4;
    if (trade) {
        m_party = new QComboBox(this);
        m_party->setObjectName(QStringLiteral("Combo1"));
        m_party->setMinimumContentsLength(14);
        m_party->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        auto* more = new QPushButton(QStringLiteral("..."), this);
        more->setObjectName(QStringLiteral("Command1"));
        more->setAutoDefault(false);
        more->setFocusPolicy(Qt::NoFocus);
        more->setFixedWidth(32);
        // Kept under -1 so that wire can find it apart from the key buttons.
        m_buttons.insert(-1, more);
        header->addWidget(label(this, m_doc.partyLabel(), m_party), 0, col++);
        auto* partyRow = new QHBoxLayout;
        partyRow->setSpacing(2);
        partyRow->addWidget(m_party, 1);
        partyRow->addWidget(more);
        header->addLayout(partyRow, 0, col++);
    }
    header->addWidget(label(this, QStringLiteral("操作员"), m_operator), 0, col++);
    header->addWidget(m_operator, 0, col++);
    // Number, date and operator as wide as what they show; the party takes the rest.
    const QFontMetrics fm(font());
    // The widths come from sample strings measured in the current font, so each box fits what it
    // shows.
    m_number->setFixedWidth(fm.horizontalAdvance(QStringLiteral("CGTD00000000")) + 20);
    m_date->setFixedWidth(fm.horizontalAdvance(QStringLiteral("0000-00-00")) + 20);
    m_operator->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("收银员收银员")) + 20);
    if (m_party)
        m_party->setMaximumWidth(fm.horizontalAdvance(QStringLiteral("某某某某食品批发有限公司")) + 40);
    header->setColumnStretch(col, 1);

    // Goods code entry and the picker button.
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("Text8"));
    m_code->setMaxLength(60);
    m_code->setMinimumWidth(220);
    auto* pick = new QPushButton(QStringLiteral("选择商品"), this);
    pick->setObjectName(QStringLiteral("Command5_1"));
    pick->setAutoDefault(false);
    pick->setFocusPolicy(Qt::NoFocus);
    // Index 1 is the goods picker. wire connects it without checking, so it must exist on every
    // screen.
    m_buttons.insert(1, pick);
    auto* entry = new QHBoxLayout;
    entry->addWidget(label(this, QStringLiteral("输入商品编号，回车"), m_code));
    entry->addWidget(m_code);
    entry->addWidget(pick);
    entry->addStretch(1);

    // The lines.
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("ListView1_7"));
    using F = DocumentLineModel;
    linetable::setUp(m_view, m_doc.lines(),
                     {{F::Code, 110}, {F::Name, 170}, {F::Category, 70}, {F::Spec, 60}, {F::Unit, 44},
                      {F::Brand, 64}, {F::Expiry, 88}, {F::Picture, 0}, {F::BookQuantity, 72}, {F::Quantity, 72},
                      {F::Difference, 64}, {F::ListPrice, 72}, {F::Discount, 50}, {F::UnitPrice, 72},
                      {F::Amount, 84}});

    // Totals: the money equation of purchase and wholesale, or the two totals.
    m_qtys = readOnlyBox(this, QStringLiteral("TextQtys"));
    m_moneys = readOnlyBox(this, QStringLiteral("TextMoneys"));
    for (QLineEdit* box : {m_qtys, m_moneys})
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* totals = new QHBoxLayout;
    totals->setSpacing(6);
    if (trade) {
        m_freight = moneyBox(this, QStringLiteral("Text2"));
        m_goods = readOnlyBox(this, QStringLiteral("Text5"));
        m_discount = readOnlyBox(this, QStringLiteral("Text6"));
        m_payable = moneyBox(this, QStringLiteral("Text7"));
        m_paid = moneyBox(this, QStringLiteral("Text9"));
        for (QLineEdit* box : {m_goods, m_discount})
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const auto sign = [this](const char* text) {
            auto* l = new QLabel(QString::fromUtf8(text), this);
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            return l;
        };
        auto pair = [&](const QString& caption, QLineEdit* box) {
            auto* v = new QVBoxLayout;
            v->setSpacing(2);
            v->addWidget(new QLabel(caption, this));
            v->addWidget(box);
            return v;
        };
        totals->addLayout(pair(QStringLiteral("运费"), m_freight));
        totals->addWidget(sign("+"), 0, Qt::AlignBottom);
        totals->addLayout(pair(QStringLiteral("商品金额"), m_goods));
        totals->addWidget(sign("-"), 0, Qt::AlignBottom);
        totals->addLayout(pair(QStringLiteral("优惠金额"), m_discount));
        totals->addWidget(sign("="), 0, Qt::AlignBottom);
        totals->addLayout(pair(m_def->payableLabel, m_payable));
        totals->addSpacing(24);
        totals->addLayout(pair(m_def->paidLabel, m_paid));
        totals->addStretch(1);
        // The running totals stay behind the money boxes.
        m_qtys->hide();
        m_moneys->hide();
    } else {
        QFont big = font();
        big.setPointSizeF(big.pointSizeF() * 1.4);
        big.setBold(true);
        for (QLineEdit* box : {m_qtys, m_moneys}) {
            box->setFont(big);
            box->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("00000000.00")) + 16);
        }
        totals->addStretch(1);
        totals->addWidget(label(this, QStringLiteral("总数量："), m_qtys));
        totals->addWidget(m_qtys);
        totals->addSpacing(16);
        totals->addWidget(label(this, QStringLiteral("总金额："), m_moneys));
        totals->addWidget(m_moneys);
    }

    // The function-key buttons, in the order of the kind's keys.
    auto* keys = new QGridLayout;
    keys->setSpacing(6);
    const QList<KeyBinding>& bindings = m_doc.kind().keys;
    // More than six keys are split over two rows: eight keys give four per row, and seven give
    // four, then three.
    const int perRow = bindings.size() > 6 ? (bindings.size() + 1) / 2 : bindings.size();
    QList<KeyButton> keyButtons;
    for (int i = 0; i < bindings.size(); ++i) {
        const KeyBinding& kb = bindings[i];
        const int index = DocumentScreens::buttonIndex(kb.action);
        // A key with no button is skipped. The grid cell still follows the key's position i in the
        // kind's list, so its cell stays empty.
        if (!index)
            continue;
        auto* b = new QPushButton(kb.caption, this);
        b->setObjectName(QStringLiteral("Command5_%1").arg(index));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(QFontMetrics(b->font()).height() + 16);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_buttons.insert(index, b);
        keys->addWidget(b, i / perRow, i % perRow);
        // DialogKeys receives each key paired with its button, so pressing the key presses the
        // button.
        keyButtons.append({kb.key, b});
    }

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->setSpacing(8);
    lay->addLayout(header);
    lay->addLayout(entry);
    lay->addWidget(m_view, 1);
    lay->addLayout(totals);
    lay->addLayout(keys);
    // On trade screens Tab runs from the code box through freight, payable and paid to the party
    // box.
    if (trade) {
        setTabOrder(m_code, m_freight);
        setTabOrder(m_freight, m_payable);
        setTabOrder(m_payable, m_paid);
        setTabOrder(m_paid, m_party);
    }
    // The keys press the buttons wherever the focus is; ESC clears the lines.
    new DialogKeys(this, keyButtons);
}

void DocumentScreen::wire()
{
    for (const ButtonOf& a : kButtons) {
        // Only actions that received a button in build get connected.
        QPushButton* b = m_buttons.value(a.index);
        if (!b)
            continue;
        const DocAction action = a.action;
        connect(b, &QPushButton::clicked, this, [this, action] {
            // The screen's keys make its kind the current one.
            m_session.setDocumentKind(m_doc.kind().name);
            guarded(this, [&] {
                switch (action) {
                case DocAction::WholeDiscount: wholeDiscount(); break;
                case DocAction::ChangeQuantity:
                case DocAction::ChangeListPrice:
                case DocAction::ChangeUnitPrice:
                case DocAction::ChangeDiscount: editLine(action); break;
                case DocAction::DeleteLine: deleteLine(); break;
                case DocAction::ClearLines: clearLines(); break;
                case DocAction::Save: save(); break;
                case DocAction::Hold: hold(); break;
                case DocAction::Retrieve: recall(); break;
                default: break;
                }
            });
        });
    }
    connect(m_buttons.value(1), &QPushButton::clicked, this, [this] { guarded(this, [&] { chooseGoods(); }); });
    if (QPushButton* more = m_buttons.value(-1))
        connect(more, &QPushButton::clicked, this, [this] { guarded(this, [&] { newParty(); }); });
    connect(m_code, &QLineEdit::returnPressed, this, [this] { guarded(this, [&] { goodsCodeEntered(); }); });

    if (m_party)
        connect(m_party, &QComboBox::currentTextChanged, this, [this](const QString& t) { m_doc.setParty(t); });
    if (m_freight) {
        connect(m_freight, &QLineEdit::textChanged, this, [this] {
            // Writing back only when the rounded value differs ends the round trip. setFreight
            // makes showHeader refresh the box, and that textChanged then finds the same value and
            // stops.
            if (roundHalfAway(m_freight->value()) != m_doc.freight())
                m_doc.setFreight(m_freight->value());
        });
        connect(m_payable, &QLineEdit::textChanged, this, [this] {
            // A typed payable becomes the document's own figure in place of 运费 + Σ 金额, until the
            // lines or freight change again.
            if (roundHalfAway(m_payable->value()) != m_doc.payable())
                m_doc.setPayable(m_payable->value());
        });
        connect(m_paid, &QLineEdit::textChanged, this, [this] {
            if (roundHalfAway(m_paid->value()) != m_doc.paid())
                m_doc.setPaid(m_paid->value());
        });
    }
    connect(&m_doc, &StockDocument::headerChanged, this, &DocumentScreen::showHeader);
}

bool DocumentScreen::loadDocument(const QString& number)
{
    bool loaded = false;
    // If load throws, guarded catches it and loaded stays false, so the screen is left as it was.
    guarded(this, [&] { loaded = m_doc.load(number); });
    if (loaded) {
        fillParties(m_doc.party());
        showHeader();
        // The last line is selected after a load, and focus returns to the code box whether or not
        // a document was found.
        selectRow(m_doc.lines()->rowCount() - 1);
    }
    focusCode();
    return loaded;
}

void DocumentScreen::fillParties(const QString& select)
{
    if (!m_party)
        return;
    // Blocked so that clearing and refilling the box does not send each intermediate party to the
    // document; the final choice goes over once, at the end.
    const QSignalBlocker block(m_party);
    m_party->clear();
    m_party->addItems(m_doc.parties());
    // An empty name picks row 0. A name not in the list (findText gives -1) is appended and
    // chosen. With an empty table and no name, the index is -1 and the document gets an empty
    // party.
    int i = select.isEmpty() ? 0 : m_party->findText(select);
    if (i < 0 && !select.isEmpty()) {
        // A document keeps its own party, also one no longer in the list.
        m_party->addItem(select);
        i = m_party->count() - 1;
    }
    m_party->setCurrentIndex(m_party->count() ? qMax(i, 0) : -1);
    m_doc.setParty(m_party->currentText());
}

void DocumentScreen::showHeader()
{
    setWindowTitle(m_doc.kind().title);
    m_number->setText(m_doc.number());
    m_date->setDate(QDate::fromString(m_doc.date(), QStringLiteral("yyyy-MM-dd")));
    m_operator->setText(m_doc.operatorName());
    // Only a non-empty document party moves the box; an empty one leaves the box's choice as it
    // is. The blocker stops this selection from writing back through setParty.
    if (m_party && m_party->currentText() != m_doc.party() && !m_doc.party().isEmpty()) {
        const QSignalBlocker block(m_party);
        int i = m_party->findText(m_doc.party());
        if (i < 0) {
            m_party->addItem(m_doc.party());
            i = m_party->count() - 1;
        }
        m_party->setCurrentIndex(i);
    }
    // m_freight exists only on trade screens, together with the other four money boxes.
    if (m_freight) {
        showMoney(m_freight, m_doc.freight());
        m_goods->setText(fmtMoney(m_doc.goodsAmount()));
        m_discount->setText(fmtMoney(m_doc.discountAmount()));
        showMoney(m_payable, m_doc.payable());
        showMoney(m_paid, m_doc.paid());
    }
    // The two totals are filled even on trade screens, where their boxes are hidden.
    m_qtys->setText(m_doc.totalQuantityText());
    m_moneys->setText(m_doc.totalAmountText());
}

int DocumentScreen::selectedRow() const
{
    return linetable::selected(m_view);
}

void DocumentScreen::selectRow(int row)
{
    linetable::select(m_view, row);
}

int DocumentScreen::run(QDialog& dialog)
{
    // When runDialog is set, it runs the dialog instead of exec, and its result is used the same
    // way.
    return runDialog ? runDialog(dialog) : dialog.exec();
}

void DocumentScreen::focusCode()
{
    // The window is activated first only when it is visible, so during construction, before it is
    // shown, only the focus is set.
    if (isVisible() && !isActiveWindow())
        activateWindow();
    m_code->setFocus();
}

void DocumentScreen::setGoodsCode(const QString& code)
{
    m_code->setText(code);
}

void DocumentScreen::goodsCodeEntered()
{
    // The document's enterGoods is the step linetable::enterCode runs for the typed code.
    linetable::enterCode(m_code, m_view, [this](const QString& code) { return m_doc.enterGoods(m_prompt, code); });
    focusCode();
}

void DocumentScreen::wholeDiscount()
{
    // Nothing opens when there are no lines, or on screens whose definition has no discount caller
    // (scrap and stocktake have 0).
    if (m_doc.lines()->isEmpty() || !m_def->discountCaller)
        return;
    WholeOrderDiscountDialog d(WholeOrderDiscountDialog::Caller(m_def->discountCaller),
                               m_doc.lines()->totalAmount(), m_prompt, this);
    // 取消 does nothing. On OK the dialog's type is mapped to the document's, and its value is
    // passed on.
    if (run(d) == QDialog::Accepted)
        m_doc.wholeDiscount(m_prompt,
                            d.nZDDZType() == WholeOrderDiscountDialog::Ratio ? StockDocument::WholeDiscountType::Ratio
                                                                            : StockDocument::WholeDiscountType::Amount,
                            d.nZDDZ());
    focusCode();
}

void DocumentScreen::editLine(DocAction action)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // F2 and anything unmatched edit the quantity. The price edit asks for Price, UnitPrice or
    // ListPrice, as the definition's two flags say.
    ValueField field = ValueField::Quantity;
    switch (action) {
    case DocAction::ChangeListPrice:
        field = m_def->listPriceIsPrice ? ValueField::Price
                : m_def->listPriceIsUnit ? ValueField::UnitPrice
                                         : ValueField::ListPrice;
        break;
    case DocAction::ChangeUnitPrice: field = ValueField::UnitPrice; break;
    case DocAction::ChangeDiscount: field = ValueField::Discount; break;
    default: break;
    }
    // The dialog starts from the line's current value for this action.
    ValueDialog d(ValueDialogs::kind(m_def->valueDialog), field, m_doc.currentValue(action, row), m_prompt, this);
    // 取消 leaves the line as it is.
    if (run(d) == QDialog::Accepted) {
        const double v = d.dEdit();
        switch (action) {
        case DocAction::ChangeQuantity: m_doc.changeQuantity(m_prompt, row, v); break;
        case DocAction::ChangeListPrice: m_doc.changeListPrice(row, v); break;
        case DocAction::ChangeUnitPrice: m_doc.changeUnitPrice(row, v); break;
        // Only the four edit actions reach editLine from wire, so the default here is the discount
        // edit.
        default: m_doc.changeDiscount(row, v); break;
        }
        selectRow(row);
    }
    focusCode();
}

void DocumentScreen::deleteLine()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (m_doc.deleteLine(m_prompt, row))
        selectRow(qMin(row, m_doc.lines()->rowCount() - 1));
    focusCode();
}

void DocumentScreen::clearLines()
{
    m_doc.clear();
    focusCode();
}

void DocumentScreen::save()
{
    // m_changed is set once anything is saved, held, or a held copy is deleted, and it is never
    // cleared here.
    if (m_doc.save(m_prompt))
        m_changed = true;
    focusCode();
}

void DocumentScreen::hold()
{
    if (m_doc.hold(m_prompt))
        m_changed = true;
    focusCode();
}

void DocumentScreen::recall()
{
    // A kind that cannot hold has no held list to pick from, so the key does nothing.
    if (!m_doc.holdable())
        return;
    // The picker gets two callbacks: one lists the held numbers, the other deletes one and also
    // marks the screen changed.
    HeldDocumentPicker picker(HeldPickers::forKind(m_doc.kind().name),
                              {[this] { return m_doc.heldNumbers(); },
                               [this](const QString& n) {
                                   const bool removed = m_doc.deleteHeld(m_prompt, n);
                                   m_changed = m_changed || removed;
                                   return removed;
                               }},
                              this);
    run(picker);
    // An empty number means the picker closed without a choice.
    if (!picker.sNum().isEmpty() && m_doc.recall(picker.sNum())) {
        fillParties(m_doc.party());
        showHeader();
        selectRow(m_doc.lines()->rowCount() - 1);
    }
    focusCode();
}

void DocumentScreen::chooseGoods()
{
    // The picker gets the database and the screen itself; nothing is done with its result here.
    GoodsPicker picker(m_db, *this, this);
    run(picker);
    focusCode();
}

void DocumentScreen::newParty()
{
    // Without an addParty hook, the button only tells the user the function is not available.
    if (!addParty) {
        m_prompt.message(QStringLiteral("该功能尚未提供。"));
        return;
    }
    if (addParty()) {
        // The new one is the last of the list.
        const QStringList names = m_doc.parties();
        // Selecting the last name counts on the new party coming last in the order of parties().
        fillParties(names.isEmpty() ? QString() : names.last());
    }
    focusCode();
}

} // namespace merxa
