/*
 * Builds the shared parts of a till screen and ties them to the TillDocument returned by
 * document(): the line view, the goods-code row with two total boxes, and the key grid. Buttons
 * come from the map handed in, or are made by takeButton on first use, keyed by their index within
 * this panel. wireShared connects m_code and the line model, so it needs makeEntryRow, and a
 * document with lines, to come first. Each key action runs inside guarded and ends by giving the
 * focus back to the code box. Dialogs go through run, so execDialog can stand in for exec.
 */
#include "frontdesk/TillScreen.h"

#include "core/Prompt.h"
#include "frontdesk/HeldDocumentPicker.h"
#include "frontdesk/ValueDialog.h"
#include "shell/Navigation.h"
#include "stockdocs/LineTable.h"
#include "ui/ErrorReport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

namespace merxa {

namespace {

// Any action other than the first three maps to Discount; editLine only passes the four line-edit
// actions.
ValueField fieldOf(DocAction action)
{
    switch (action) {
    case DocAction::ChangeQuantity: return ValueField::Quantity;
    case DocAction::ChangeListPrice: return ValueField::ListPrice;
    case DocAction::ChangeUnitPrice: return ValueField::UnitPrice;
    default: return ValueField::Discount;
    }
}

} // namespace

TillScreen::TillScreen(Database& db, Session& session, Prompt& prompt, int panel, QMap<int, QPushButton*> buttons,
                       QWidget* parent)
    : QWidget(parent)
    , m_db(db)
    , m_session(session)
    , m_prompt(prompt)
    , m_panel(panel)
    , m_buttons(std::move(buttons))
{
    // The default goods picker, which a caller may replace or clear.
    pickGoods = [this] { GoodsPicker::pick(m_db, m_session, *this, this); };
}

TillScreen::~TillScreen() = default;

QLabel* TillScreen::fieldLabel(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    // The buddy makes the label's shortcut move the focus to its box.
    l->setBuddy(buddy);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit* TillScreen::readOnlyBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    // ClickFocus keeps the read-only boxes out of tab order.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

QFont TillScreen::scaledFont(double factor, bool bold) const
{
    QFont f = font();
    // For example, a 9 pt font with factor 1.6 gives 14.4 pt.
    f.setPointSizeF(f.pointSizeF() * factor);
    f.setBold(bold);
    return f;
}

QPushButton* TillScreen::takeButton(int index, const QString& caption)
{
    // value gives nullptr for an index not in the map.
    QPushButton* b = m_buttons.value(index);
    if (!b) {
        b = new QPushButton(caption, this);
        // For example, panel 2, index 5 is named "Command2_5".
        b->setObjectName(QStringLiteral("Command%1_%2").arg(m_panel).arg(index));
        // The button is stored, so a later call with the same index returns it, and the caption is
        // used only when it is created.
        m_buttons.insert(index, b);
    }
    // Buttons handed in are reparented to this screen too.
    b->setParent(this);
    // The keys press the buttons; the focus stays in the boxes.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

QTableView* TillScreen::makeLineView(const QString& objectName)
{
    m_view = new QTableView(this);
    m_view->setObjectName(objectName);
    // Column width 0 is passed for Picture as given.
    m_view->setFont(scaledFont(1.15, false)); // before the set-up: the row height follows the font
    linetable::setUp(m_view, document().lines(),
                     {
                         {DocumentLineModel::Code, 130},    {DocumentLineModel::Name, 220},
                         {DocumentLineModel::Category, 90}, {DocumentLineModel::Spec, 80},
                         {DocumentLineModel::Unit, 50},     {DocumentLineModel::Brand, 80},
                         {DocumentLineModel::Picture, 0},   {DocumentLineModel::Quantity, 80},
                         {DocumentLineModel::ListPrice, 85}, {DocumentLineModel::Discount, 60},
                         {DocumentLineModel::UnitPrice, 85}, {DocumentLineModel::Amount, 100},
                     });
    return m_view;
}

QHBoxLayout* TillScreen::makeEntryRow(const QString& codeName, const QString& quantityName,
                                      const QString& amountName)
{
    m_code = new QLineEdit(this);
    m_code->setObjectName(codeName);
    m_code->setMaxLength(60);
    m_code->setFont(scaledFont(1.6, true));
    m_code->setMinimumWidth(240);
    QLabel* codeLabel = fieldLabel(this, QStringLiteral("输入商品编号，回车"), m_code);
    codeLabel->setObjectName(QStringLiteral("Label") + codeName);
    codeLabel->setFont(scaledFont(1.2, true));

    const QFont totalFont = scaledFont(2.4, true);
    const QFont totalLabelFont = scaledFont(1.5, true);
    auto total = [&](const QString& name) {
        QLineEdit* box = readOnlyBox(this, name);
        box->setFont(totalFont);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The box is wide enough for "0000000.00" in the total font, plus 24 pixels.
        box->setMinimumWidth(QFontMetrics(totalFont).horizontalAdvance(QStringLiteral("0000000.00")) + 24);
        // Dark red on white in every skin.
        box->setStyleSheet(QStringLiteral("QLineEdit { color: #b00000; background: #ffffff; }"));
        return box;
    };
    m_qtys = total(quantityName);
    m_moneys = total(amountName);

    auto* entry = new QHBoxLayout;
    entry->setSpacing(8);
    entry->addWidget(codeLabel);
    entry->addWidget(m_code, 2);
    entry->addWidget(takeButton(1, QStringLiteral("选择商品")));
    entry->addSpacing(16);
    // The quantity box gets stretch 1 and the amount box stretch 2.
    for (const auto& [text, box, stretch] : {std::tuple{QStringLiteral("总数量："), m_qtys, 1},
                                             std::tuple{QStringLiteral("总金额："), m_moneys, 2}}) {
        QLabel* l = fieldLabel(this, text, box);
        l->setFont(totalLabelFont);
        entry->addWidget(l);
        entry->addWidget(box, stretch);
    }
    return entry;
}

void TillScreen::layOut(QLayout* header, QWidget* underLines, QLayout* entry, QLayout* keys)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(8);
    lay->addLayout(header);
    lay->addWidget(m_view, 1);
    if (underLines)
        lay->addWidget(underLines);
    lay->addLayout(entry);
    lay->addLayout(keys);
    // Giving the screen focus lands it in the code box.
    setFocusProxy(m_code);
}

QGridLayout* TillScreen::makeKeyGrid(const QList<QList<int>>& rows)
{
    auto* keys = new QGridLayout;
    keys->setSpacing(6);
    const QFont keyFont = scaledFont(1.15, true);
    const QList<TillButton>& known = Navigation::tillButtons();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const int index = rows[r][c];
            // Index 0 marks an empty cell; for example, rows {{2,3},{0,4}} leave row 1, column 0
            // empty.
            if (!index)
                continue;
            QString caption;
            // The last matching entry wins; with no match the caption stays empty.
            for (const TillButton& t : known)
                if (t.panel == m_panel && t.index == index)
                    caption = t.caption;
            QPushButton* b = takeButton(index, caption);
            b->setFont(keyFont);
            b->setMinimumHeight(QFontMetrics(keyFont).height() + 18);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            keys->addWidget(b, r, c);
        }
    return keys;
}

void TillScreen::wireShared()
{
    for (const TillButton& t : Navigation::tillButtons()) {
        if (t.panel != m_panel)
            continue;
        const DocAction action = t.action;
        // takeButton returns the same button the key grid placed, so the grid's keys get these
        // connections.
        connect(takeButton(t.index, t.caption), &QPushButton::clicked, this,
                [this, action] { guarded(this, [&] { act(action); }); });
    }
    connect(takeButton(1, QStringLiteral("选择商品")), &QPushButton::clicked, this,
            [this] { guarded(this, [&] { chooseGoods(); }); });
    connect(m_code, &QLineEdit::returnPressed, this, [this] { guarded(this, [&] { goodsCodeEntered(); }); });
    DocumentLineModel* lines = document().lines();
    // Totals refresh on every kind of model change: total edits, resets, removed rows and inserted
    // rows.
    connect(lines, &DocumentLineModel::totalsChanged, this, &TillScreen::showTotals);
    connect(lines, &QAbstractItemModel::modelReset, this, &TillScreen::showTotals);
    connect(lines, &QAbstractItemModel::rowsRemoved, this, &TillScreen::showTotals);
    connect(lines, &QAbstractItemModel::rowsInserted, this, &TillScreen::showTotals);
}

void TillScreen::act(DocAction action)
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
    // Other actions do nothing on the shared screen.
    default: break;
    }
}

bool TillScreen::loadDocument(const QString& number)
{
    bool loaded = false;
    // Run through guarded, so a failure is reported and loaded stays false.
    guarded(this, [&] { loaded = document().load(number); });
    // After a load, the last line is selected.
    if (loaded)
        selectRow(document().lines()->rowCount() - 1);
    // The focus returns to the code box even when the load failed.
    focusCode();
    return loaded;
}

void TillScreen::showTotals()
{
    m_qtys->setText(document().totalQuantityText());
    m_moneys->setText(document().totalAmountText());
}

int TillScreen::selectedRow() const
{
    return linetable::selected(m_view);
}

void TillScreen::selectRow(int row)
{
    linetable::select(m_view, row);
}

int TillScreen::run(QDialog& dialog)
{
    return execDialog ? execDialog(dialog) : dialog.exec();
}

void TillScreen::focusCode()
{
    focusBox(m_code);
}

void TillScreen::focusBox(QLineEdit* box)
{
    // Back from a dialog or a message the main window takes the keys again,
    // even where no window manager hands the activation back.
    QWidget* top = window();
    // The window is activated only when it is visible and not already active.
    if (top->isVisible() && !top->isActiveWindow())
        top->activateWindow();
    box->setFocus();
    // Other boxes have their text selected so that typing replaces it; the code box does not.
    if (box != m_code)
        box->selectAll();
}

void TillScreen::setGoodsCode(const QString& code)
{
    m_code->setText(code);
}

void TillScreen::goodsCodeEntered()
{
    linetable::enterCode(m_code, m_view, [this](const QString& code) { return document().enterGoods(m_prompt, code); });
    focusCode();
}

void TillScreen::wholeDiscount()
{
    TillDocument& doc = document();
    // With no lines, no dialog is shown.
    if (doc.lines()->isEmpty())
        return;
    WholeOrderDiscountDialog d(discountCaller(), doc.totalAmount(), m_prompt, this);
    // Only an accepted dialog applies, with the type the dialog reports.
    if (run(d) == QDialog::Accepted)
        doc.wholeDiscount(m_prompt, d.nZDDZType() == WholeOrderDiscountDialog::Ratio
                                        ? TillDocument::WholeDiscountType::Ratio
                                        : TillDocument::WholeDiscountType::Amount,
                          d.nZDDZ());
    focusCode();
}

void TillScreen::editLine(DocAction action)
{
    const int row = selectedRow();
    // With no selected row, nothing happens.
    if (row < 0)
        return;
    ValueDialog d(ValueDialogs::kind(QStringLiteral("frmOut15")), fieldOf(action),
                  document().currentValue(action, row), m_prompt, this);
    // 取消 leaves the line as it is.
    if (run(d) == QDialog::Accepted) {
        document().changeLine(m_prompt, action, row, d.dEdit());
        // The edited row is selected again after the model change.
        selectRow(row);
    }
    focusCode();
}

void TillScreen::deleteLine()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (document().deleteLine(m_prompt, row))
        selectRow(qMin(row, document().lines()->rowCount() - 1));
    focusCode();
}

void TillScreen::clearLines()
{
    document().clearLines();
    focusCode();
}

void TillScreen::hold()
{
    document().hold(m_prompt);
    focusCode();
}

void TillScreen::retrieve()
{
    TillDocument& doc = document();
    // The picker's callbacks capture doc by reference, which holds because the picker lives only
    // within this call.
    HeldDocumentPicker picker(HeldPickers::forKind(doc.kind().name),
                              {[&doc] { return doc.heldNumbers(); },
                               [this, &doc](const QString& n) { return doc.deleteHeld(m_prompt, n); }},
                              this);
    run(picker);
    // An empty sNum retrieves nothing, and a failed retrieve leaves the selection as it is.
    if (!picker.sNum().isEmpty() && doc.retrieve(picker.sNum()))
        selectRow(doc.lines()->rowCount() - 1);
    focusCode();
}

void TillScreen::chooseGoods()
{
    // pickGoods may be empty, and then only the focus moves.
    if (pickGoods)
        pickGoods();
    focusCode();
}

} // namespace merxa
