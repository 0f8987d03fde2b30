/*
 * Holds the table of document screens and the behaviour every screen shares over its Document.
 * DocumentScreens::all is a fixed list of ScreenDef rows: forKind and isModal look a kind up in
 * it, and HeldPickers builds its own rows from it. A screen subclass builds its widgets, sets
 * m_view, m_code, m_qtys, m_moneys and m_partyBox, then calls wireButtons. From then on each click
 * runs beforeAction and then act inside guarded, and act sends the shared keys to the methods
 * below and every other action to actOwn. Each shared key ends with focusCode, so typing goes back
 * to the goods code box.
 */
#include "docscreens/DocumentScreenBase.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "docscreens/HeldDocumentPicker.h"
#include "docscreens/KindRows.h"
#include "docscreens/LineTable.h"
#include "docscreens/WholeOrderDiscountDialog.h"
#include "ui/ErrorReport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace merxa {

namespace {

using Caller = WholeOrderDiscountDialog::Caller;

// The buttons of the modal screens by action. Mind that (5) and (6) are 折扣
// and 折后单价 here, the other way round from the till.
struct ButtonOf {
    DocAction action;
    int index;
};
// Searched front to back by buttonIndex; each action appears once, so its first match is its only
// button.
const ButtonOf kModalButtons[] = {
    {DocAction::WholeDiscount, 3}, {DocAction::ChangeQuantity, 4},  {DocAction::ChangeListPrice, 12},
    {DocAction::ChangeDiscount, 5}, {DocAction::ChangeUnitPrice, 6}, {DocAction::DeleteLine, 7},
    {DocAction::ClearLines, 8},     {DocAction::Save, 2},            {DocAction::Hold, 9},
    {DocAction::Retrieve, 10},
};

} // namespace

namespace DocumentScreens {

const QList<ScreenDef>& all()
{
    // Built on the first call and returned by reference, so the rows stay at fixed addresses;
    // DocumentScreenBase keeps a pointer to one in m_def. Scrap and stocktake set no
    // discountCaller, so F1 does nothing there, and no heldPicker, so HeldPickers makes no picker
    // for them.
    static const QList<ScreenDef> list{
        {.objectName = QStringLiteral("RetailScreen"),
         .kinds = {DocKind::Retail, DocKind::RetailReturn},
         .valueDialog = QStringLiteral("frmOut15"),
         .discountCaller = Caller::Retail,
         .till = true,
         .heldPicker = QStringLiteral("frmOut14")},
        {.objectName = QStringLiteral("DeliveryScreen"),
         .kinds = {DocKind::Delivery},
         .valueDialog = QStringLiteral("frmOut15"),
         .discountCaller = Caller::Delivery,
         .till = true,
         .heldPicker = QStringLiteral("frmPS14")},
        {.objectName = QStringLiteral("frmCGJH"),
         .kinds = {DocKind::Purchase, DocKind::PurchaseReturn},
         .valueDialog = QStringLiteral("frmIn15"),
         .discountCaller = Caller::Purchase,
         .payableLabel = QStringLiteral("应付金额"),
         .paidLabel = QStringLiteral("实付金额"),
         .heldPicker = QStringLiteral("frmIn14")},
        {.objectName = QStringLiteral("frmPFXS"),
         .kinds = {DocKind::Wholesale, DocKind::WholesaleReturn},
         .valueDialog = QStringLiteral("frmPFMod"),
         .discountCaller = Caller::Wholesale,
         .payableLabel = QStringLiteral("应收金额"),
         .paidLabel = QStringLiteral("实收金额"),
         .heldPicker = QStringLiteral("frmPFQD")},
        {.objectName = QStringLiteral("frmBaoSun"),
         .kinds = {DocKind::Scrap},
         .valueDialog = QStringLiteral("frmOther15"),
         .listPriceField = ValueField::Price},
        {.objectName = QStringLiteral("frmPanDian"),
         .kinds = {DocKind::Stocktake},
         .valueDialog = QStringLiteral("frmCheck15"),
         .listPriceField = ValueField::UnitPrice},
    };
    return list;
}

// A kind listed by no row throws std::out_of_range through rowServing; the name overload below
// also throws for a name DocumentKinds does not know.
const ScreenDef& forKind(DocKind kind)
{
    return rowServing(all(), kind, "no document screen for this kind");
}

const ScreenDef& forKind(const QString& kindName)
{
    return rowServing(all(), kindName, "no document screen for this kind");
}

// Never throws, unlike forKind: an unknown name and a kind no row serves both give false. For a
// served kind the answer is the opposite of its row's till flag, e.g. Purchase finds frmCGJH (till
// false) and gives true, while Retail finds RetailScreen and gives false.
bool isModal(const QString& kindName)
{
    const DocumentKindDef* k = DocumentKinds::byName(kindName);
    if (!k)
        return false;
    for (const ScreenDef& d : all())
        if (d.kinds.contains(k->id))
            return !d.till;
    return false;
}

// Gives 0 for an action with no button in kModalButtons, e.g. DocAction::None.
int buttonIndex(DocAction action)
{
    for (const ButtonOf& b : kModalButtons)
        if (b.action == action)
            return b.index;
    return 0;
}

} // namespace DocumentScreens

DocumentScreenBase::DocumentScreenBase(QWidget& self, Database& db, Session& session, Prompt& prompt,
                                       const ScreenDef& def, QMap<int, QPushButton*> buttons)
    : m_self(self)
    , m_db(db)
    , m_session(session)
    , m_prompt(prompt)
    , m_def(&def)
    , m_buttons(std::move(buttons))
{
    // The default goods picker targets this screen, so a picked code comes back through
    // setGoodsCode and goodsCodeEntered. A caller may replace pickGoods later; chooseGoods checks
    // that it is set.
    pickGoods = [this] { GoodsPicker::pick(m_db, m_session, *this, &m_self); };
}

DocumentScreenBase::~DocumentScreenBase() = default;

QLabel* DocumentScreenBase::fieldLabel(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit* DocumentScreenBase::readOnlyBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

QFont DocumentScreenBase::scaledFont(double factor, bool bold) const
{
    QFont f = m_self.font();
    f.setPointSizeF(f.pointSizeF() * factor);
    f.setBold(bold);
    return f;
}

// Reuses the button handed to the constructor for this index, or makes one; caption and objectName
// are applied only to a newly made button. Either way the button is reparented to the screen.
QPushButton* DocumentScreenBase::takeButton(int index, const QString& caption, const QString& objectName)
{
    QPushButton* b = m_buttons.value(index);
    if (!b) {
        b = new QPushButton(caption, &m_self);
        b->setObjectName(objectName);
        m_buttons.insert(index, b);
    }
    b->setParent(&m_self);
    // The keys press the buttons; the focus stays in the boxes.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

// Entries whose index has no button are skipped. Each click lambda copies its action, and
// beforeAction runs before act, so a modal screen can make its kind current before any key acts.
void DocumentScreenBase::wireButtons(const QList<ScreenButton>& buttons, int pickIndex)
{
    for (const ScreenButton& sb : buttons) {
        QPushButton* b = m_buttons.value(sb.index);
        if (!b)
            continue;
        const DocAction action = sb.action;
        QObject::connect(b, &QPushButton::clicked, &m_self, [this, action] {
            guarded(&m_self, [&] {
                beforeAction();
                act(action);
            });
        });
    }
    QObject::connect(m_buttons.value(pickIndex), &QPushButton::clicked, &m_self,
                     [this] { guarded(&m_self, [&] { chooseGoods(); }); });
    QObject::connect(m_code, &QLineEdit::returnPressed, &m_self,
                     [this] { guarded(&m_self, [&] { goodsCodeEntered(); }); });
    // User edits of the party box go straight to the document; fillParties and showParty block the
    // box's signals so their own changes do not come through here.
    if (m_partyBox)
        QObject::connect(m_partyBox, &QComboBox::currentTextChanged, &m_self,
                         [this](const QString& t) { document().setParty(t); });
    // The totals are redrawn on every change the line model reports: its own totalsChanged plus
    // reset, removed rows and inserted rows.
    DocumentLineModel* lines = document().lines();
    const auto totals = [this] { showTotals(); };
    QObject::connect(lines, &DocumentLineModel::totalsChanged, &m_self, totals);
    QObject::connect(lines, &QAbstractItemModel::modelReset, &m_self, totals);
    QObject::connect(lines, &QAbstractItemModel::rowsRemoved, &m_self, totals);
    QObject::connect(lines, &QAbstractItemModel::rowsInserted, &m_self, totals);
}

// Only WholeDiscount through Retrieve are handled here; Save (F8) and any other action go to the
// screen's actOwn.
void DocumentScreenBase::act(DocAction action)
{
    switch (action) {
    case DocAction::WholeDiscount: wholeDiscount(); break;
    case DocAction::ChangeQuantity:
    case DocAction::ChangeListPrice:
    case DocAction::ChangeUnitPrice:
    case DocAction::ChangeDiscount: editLine(action); break;
    case DocAction::DeleteLine: deleteLine(); break;
    case DocAction::ClearLines: clearLines(); break;
    case DocAction::Hold: hold(); break;
    case DocAction::Retrieve: retrieve(); break;
    default: actOwn(action); break;
    }
}

// The load runs inside guarded, so an error leaves loaded false. On success the subclass redraws
// its header in documentShown and the last line is selected; an empty document passes -1, which
// select ignores. Focus goes back to the code box in both cases.
bool DocumentScreenBase::loadDocument(const QString& number)
{
    bool loaded = false;
    guarded(&m_self, [&] { loaded = document().load(number); });
    if (loaded) {
        documentShown();
        selectRow(document().lines()->rowCount() - 1);
    }
    focusCode();
    return loaded;
}

// With an empty select the document's default party is looked for. A select that is not in the
// list is appended, so a stored document keeps its party, e.g. parties A and B with select C shows
// C at index 2. When nothing is found the first party is taken, and an empty box stays at -1. The
// signals are blocked, so setParty is called here instead.
void DocumentScreenBase::fillParties(const QString& select)
{
    if (!m_partyBox)
        return;
    const QSignalBlocker block(m_partyBox);
    m_partyBox->clear();
    m_partyBox->addItems(document().parties());
    int i = m_partyBox->findText(select.isEmpty() ? document().defaultParty() : select);
    if (i < 0 && !select.isEmpty()) {
        m_partyBox->addItem(select);
        i = m_partyBox->count() - 1;
    }
    m_partyBox->setCurrentIndex(m_partyBox->count() ? qMax(i, 0) : -1);
    document().setParty(m_partyBox->currentText());
}

// Does nothing when the box already shows the party. An empty party clears the selection instead
// of taking the first entry, and a party not in the list is appended.
void DocumentScreenBase::showParty()
{
    const QString party = document().party();
    if (!m_partyBox || m_partyBox->currentText() == party)
        return;
    const QSignalBlocker block(m_partyBox);
    if (party.isEmpty()) {
        m_partyBox->setCurrentIndex(-1); // a stored document without one
        return;
    }
    int i = m_partyBox->findText(party);
    if (i < 0) {
        m_partyBox->addItem(party);
        i = m_partyBox->count() - 1;
    }
    m_partyBox->setCurrentIndex(i);
}

void DocumentScreenBase::showTotals()
{
    m_qtys->setText(document().totalQuantityText());
    m_moneys->setText(document().totalAmountText());
}

int DocumentScreenBase::selectedRow() const
{
    return linetable::selected(m_view);
}

void DocumentScreenBase::selectRow(int row)
{
    linetable::select(m_view, row);
}

int DocumentScreenBase::run(QDialog& dialog)
{
    return runDialog ? runDialog(dialog) : dialog.exec();
}

void DocumentScreenBase::focusCode()
{
    focusBox(m_code);
}

void DocumentScreenBase::focusBox(QLineEdit* box)
{
    // Back from a dialog or a message the window takes the keys again, even
    // where no window manager hands the activation back.
    QWidget* top = m_self.window();
    if (top->isVisible() && !top->isActiveWindow())
        top->activateWindow();
    box->setFocus();
    // Only the other boxes get their text selected; the code box keeps its text as it is.
    if (box != m_code)
        box->selectAll();
}

void DocumentScreenBase::setGoodsCode(const QString& code)
{
    m_code->setText(code);
}

void DocumentScreenBase::goodsCodeEntered()
{
    // enterGoods returns the row of the entered line, or -1 when it refuses the code.
    linetable::enterCode(m_code, m_view, [this](const QString& code) { return document().enterGoods(m_prompt, code); });
    focusCode();
}

// Does nothing on an empty document or when the screen's discountCaller is 0. The dialog starts
// from the current total as a double; on OK the document applies the discount type and value the
// dialog returns.
void DocumentScreenBase::wholeDiscount()
{
    Document& doc = document();
    if (doc.lines()->isEmpty() || !m_def->discountCaller)
        return;
    WholeOrderDiscountDialog d(Caller(m_def->discountCaller), doc.totalAmount().toDouble(), m_prompt, &m_self);
    if (run(d) == QDialog::Accepted)
        doc.wholeDiscount(m_prompt, d.nZDDZType(), d.nZDDZ());
    focusCode();
}

void DocumentScreenBase::editLine(DocAction action)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Quantity is the default field; F3 edits the screen's listPriceField (Price on scrap,
    // UnitPrice on stocktake, ListPrice elsewhere).
    ValueField field = ValueField::Quantity;
    switch (action) {
    case DocAction::ChangeListPrice: field = m_def->listPriceField; break;
    case DocAction::ChangeUnitPrice: field = ValueField::UnitPrice; break;
    case DocAction::ChangeDiscount: field = ValueField::Discount; break;
    default: break;
    }
    // The dialog starts from the line's current value for this action; changeLine gets the edited
    // value, and the row is selected again afterwards.
    ValueDialog d(ValueDialogs::kind(m_def->valueDialog), field, document().currentValue(action, row), m_prompt,
                  &m_self);
    // 取消 leaves the line as it is.
    if (run(d) == QDialog::Accepted) {
        document().changeLine(m_prompt, action, row, d.dEdit());
        selectRow(row);
    }
    focusCode();
}

void DocumentScreenBase::deleteLine()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The same index is selected next, which is the following line, or the new last line when the
    // last one went. E.g. deleting row 4 of 5 selects row 3; deleting the only line passes -1,
    // which select ignores.
    if (document().deleteLine(m_prompt, row))
        selectRow(qMin(row, document().lines()->rowCount() - 1));
    focusCode();
}

void DocumentScreenBase::clearLines()
{
    document().clearLines();
    focusCode();
}

void DocumentScreenBase::hold()
{
    // dataChanged runs only when the document reports the hold as done, so the browser refreshes
    // only then.
    if (document().hold(m_prompt))
        dataChanged();
    focusCode();
}

void DocumentScreenBase::retrieve()
{
    Document& doc = document();
    // A kind that cannot be held does nothing.
    if (!doc.holdable())
        return;
    HeldDocumentPicker picker(HeldPickers::forKind(doc.kind().id),
                              {[&doc] { return doc.heldNumbers(); },
                               [this, &doc](const QString& n) {
                                   // Every held document deleted in the picker marks the data
                                   // changed, even when the picker is then closed without a
                                   // choice.
                                   const bool removed = doc.deleteHeld(m_prompt, n);
                                   if (removed)
                                       dataChanged();
                                   return removed;
                               }},
                              &m_self);
    run(picker);
    // An empty sNum means the picker was closed without a choice.
    if (!picker.sNum().isEmpty() && doc.retrieve(picker.sNum())) {
        documentShown();
        selectRow(doc.lines()->rowCount() - 1);
    }
    focusCode();
}

void DocumentScreenBase::chooseGoods()
{
    if (pickGoods)
        pickGoods();
    focusCode();
}

void DocumentScreenBase::newParty()
{
    // Without an addParty handler only a message is shown.
    if (!addParty) {
        m_prompt.message(QStringLiteral("该功能尚未提供。"));
        return;
    }
    if (addParty()) {
        // The new one is the last of the list.
        const QStringList names = document().parties();
        // The last name is taken as the new party; an empty list passes an empty select, which
        // falls back to the default party.
        fillParties(names.isEmpty() ? QString() : names.last());
    }
    focusCode();
}

} // namespace merxa
