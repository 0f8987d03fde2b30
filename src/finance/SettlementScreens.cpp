/*
 * Holds the payment and receipt settlement screens. SettlementScreens keeps one fixed description
 * per side (window names, dialogs, panel, button names, print title). SettlementForm edits one
 * DebtSettlement: it loads the settlement named by number or starts a new one, lists its lines,
 * edits a line's amount through the side's value dialog and its remark through the side's remark
 * dialog, then saves and emits saved. BalancePanel uses a second DebtSettlement to list the open
 * documents found for the text in its chooser, and passes export and print to optional callbacks.
 * The widgets only display; every value and rule stays in the DebtSettlement.
 */
#include "finance/SettlementScreens.h"

#include "core/ListModel.h"
#include "core/Prompt.h"
#include "docscreens/DialogControls.h"
#include "docscreens/ValueDialog.h"
#include "masterdata/MasterListScreens.h"
#include "store/Format.h"
#include "store/Panels.h"
#include "store/Utf8.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Auto-default is turned off, so Enter does not press the focused button. Keys reach buttons
    // only through DialogKeys.
    b->setAutoDefault(false);
    return b;
}

// Names a widget and returns it, so it can be created and named in one expression.
template <typename W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

namespace SettlementScreens {

// Both descriptions are built once. A side whose kind equals the supplier side's kind gets the
// payment screen; any other side gets the receipt screen.
const SettlementScreen& of(const SettlementSide& side)
{
    static const SettlementScreen payment{.side = &SettlementSides::supplier(),
                                          .formName = s("frmFuKuan"),
                                          .formCaption = s("向供应商付款"),
                                          .amountDialog = s("frmJinE"),
                                          .remarkDialog = s("frmBeiZhu"),
                                          .suppliers = true,
                                          .balancePanel = Panels::Payables,
                                          .balanceList = s("ListView1_46"),
                                          .balanceChooser = s("Combo1_22"),
                                          .queryButton = s("Command15_3"),
                                          .exportButton = s("Command15_5"),
                                          .printButton = s("Command15_8"),
                                          .printTitle = s("当前应付款查询")};
    static const SettlementScreen receipt{.side = &SettlementSides::customer(),
                                          .formName = s("frmShouKuan"),
                                          .formCaption = s("向客户收款"),
                                          .amountDialog = s("frmJinEShou"),
                                          .remarkDialog = s("frmBeiZhuShou"),
                                          .suppliers = false,
                                          .balancePanel = Panels::Receivables,
                                          .balanceList = s("ListView1_15"),
                                          .balanceChooser = s("Combo1_23"),
                                          .queryButton = s("Command15_0"),
                                          .exportButton = s("Command15_1"),
                                          .printButton = s("Command15_2"),
                                          .printTitle = s("当前应收款查询")};
    return side.kind == payment.side->kind ? payment : receipt;
}

const QList<const SettlementScreen*>& all()
{
    // Lists the receipt screen first and the payment screen second.
    static const QList<const SettlementScreen*> list{&of(SettlementSides::customer()),
                                                     &of(SettlementSides::supplier())};
    return list;
}

} // namespace SettlementScreens

// ---------------------------------------------------------------- the form

SettlementForm::SettlementForm(const SettlementScreen& screen, Database& db, Prompt& prompt,
                               const QString& currentUser, const Clock& clock, const QString& number,
                               QWidget* parent)
    : QDialog(parent)
    , m_screen(screen)
    , m_prompt(prompt)
    , m_settlement(db, *screen.side, currentUser, clock)
{
    const SettlementSide& side = *screen.side;
    setObjectName(screen.formName);
    setWindowTitle(screen.formCaption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(860, 520);

    // execDialog and addPartner can be replaced, so the form runs its dialogs through them rather
    // than calling them directly. addPartner keeps references to db and prompt, so both must
    // outlive the form.
    execDialog = [](QDialog& d) { return d.exec(); };
    const bool suppliers = screen.suppliers;
    addPartner = [&db, &prompt, suppliers](QWidget* parent) {
        return addMasterRecord(suppliers ? MasterList::Suppliers : MasterList::Customers, db, prompt, parent);
    };

    // The number is shown but never typed: it comes from the settlement.
    m_number = named(new QLineEdit(this), s("Text1_0"));
    m_number->setReadOnly(true);
    // The date that will be stored: today for a new settlement, the stored
    // one for a re-save.
    m_date = named(new QDateEdit(this), s("DTPicker1"));
    m_date->setDisplayFormat(s("yyyy-MM-dd"));
    m_date->setReadOnly(true);
    m_date->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_handler = named(new QLineEdit(this), s("Text4"));
    m_handler->setReadOnly(true);
    m_party = named(new QComboBox(this), s("Combo2"));
    m_party->setMinimumWidth(180);
    auto* more = button(this, s("Command1"), s("..."));
    more->setFixedWidth(32);
    m_method = named(new QComboBox(this), s("Combo1"));
    // The method choices come from DebtSettlement. A change is passed on to it through the
    // currentTextChanged connection below.
    m_method->addItems(DebtSettlement::methods());
    m_total = named(new QLineEdit(this), s("Text2"));
    m_total->setReadOnly(true);
    m_total->setAlignment(Qt::AlignRight);
    m_remark = named(new QLineEdit(this), s("Text5"));

    auto* grid = new QGridLayout;
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    grid->addWidget(label(s("单据编号")), 0, 0);
    grid->addWidget(m_number, 0, 1);
    grid->addWidget(label(s("日期")), 0, 2);
    grid->addWidget(m_date, 0, 3);
    grid->addWidget(label(s("经手人")), 0, 4);
    grid->addWidget(m_handler, 0, 5);
    auto* partyRow = new QHBoxLayout;
    partyRow->setContentsMargins(0, 0, 0, 0);
    partyRow->addWidget(m_party, 1);
    partyRow->addWidget(more);
    // The captions for the party, the method and the amount come from the side, so one layout
    // serves both payment and receipt.
    grid->addWidget(label(side.party), 1, 0);
    grid->addLayout(partyRow, 1, 1);
    grid->addWidget(label(side.methodColumn), 1, 2);
    grid->addWidget(m_method, 1, 3);
    grid->addWidget(label(side.amountColumn), 1, 4);
    grid->addWidget(m_total, 1, 5);
    grid->addWidget(label(s("备注")), 2, 0);
    grid->addWidget(m_remark, 2, 1, 1, 5);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    // The line list's columns come from the settlement. showLines fills the rows from formRow, so
    // the two must match.
    m_model = new ListModel(this);
    m_model->setColumns(m_settlement.formColumns());
    m_view = named(new ListView(this), s("ListView1_7"));
    m_view->setListModel(m_model);

    auto* saveButton = button(this, s("Command5_2"), s("F8 保存"));
    // The amount button's caption ends with the side's name for the amount column.
    auto* amountButton = button(this, s("Command5_4"), s("F2 修改") + side.nowColumn);
    auto* remarkButton = button(this, s("Command5_5"), s("F9 修改备注"));
    auto* closeButton = button(this, s("Command2"), s("ESC 关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(amountButton);
    buttons->addWidget(remarkButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(m_view, 1);
    lay->addLayout(buttons);

    // F8 saves, F2 edits the amount, F9 edits the remark and ESC closes, each by pressing the
    // matching button.
    new DialogKeys(this, {{Qt::Key_F8, saveButton},
                          {Qt::Key_F2, amountButton},
                          {Qt::Key_F9, remarkButton},
                          {Qt::Key_Escape, closeButton}});
    connect(saveButton, &QPushButton::clicked, this, &SettlementForm::save);
    connect(amountButton, &QPushButton::clicked, this, &SettlementForm::editAmount);
    connect(remarkButton, &QPushButton::clicked, this, &SettlementForm::editRemark);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(more, &QPushButton::clicked, this, &SettlementForm::addNewPartner);
    // Activating a row edits that row's amount, the same as F2.
    connect(m_view, &ListView::rowActivated, this, [this] { editAmount(); });
    // Only the user's choice lists a party's documents; filling the box does not.
    connect(m_party, &QComboBox::activated, this, [this] {
        guarded(this, [&] { m_settlement.chooseParty(m_party->currentText()); });
        showLines(0);
        showTotal();
    });
    // Every text change of the method box goes straight into the settlement. showState sets the
    // box with its signals blocked, so loading does not write the value back.
    connect(m_method, &QComboBox::currentTextChanged, this,
            [this](const QString& method) { m_settlement.setMethod(method); });
    // textEdited fires only for typing, not for setText in showState. save copies the box again
    // anyway.
    connect(m_remark, &QLineEdit::textEdited, this, [this](const QString& text) { m_settlement.setRemark(text); });

    guarded(this, [&] {
        // An empty number, or one that load does not find, starts a new settlement instead.
        if (number.isEmpty() || !m_settlement.load(number))
            m_settlement.startNew();
        fillParties(m_settlement.party());
    });
    showState();
    m_view->setFocus();
}

void SettlementForm::fillParties(const QString& choose)
{
    // The blocker stops clear and addItems from emitting, so refilling the box never counts as a
    // choice of party.
    const QSignalBlocker block(m_party);
    m_party->clear();
    QStringList names = m_settlement.partyChoices();
    // A party no longer on file (or stored by an older settlement) stays shown.
    if (!names.contains(choose))
        names << choose;
    m_party->addItems(names);
    m_party->setCurrentIndex(names.indexOf(choose));
}

void SettlementForm::showState()
{
    m_number->setText(m_settlement.number());
    // The stored date text is read in the same yyyy-MM-dd form the box displays.
    m_date->setDate(QDate::fromString(m_settlement.date(), s("yyyy-MM-dd")));
    m_handler->setText(m_settlement.handler());
    {
        // Blocked so that showing the stored method does not call setMethod again.
        const QSignalBlocker block(m_method);
        m_method->setCurrentText(m_settlement.method());
    }
    m_remark->setText(m_settlement.remark());
    showLines(0);
    showTotal();
}

// Rebuilds every row from the settlement and selects row select only when it exists. Asking for
// row 0 of an empty list selects nothing.
void SettlementForm::showLines(int select)
{
    QVector<ListRow> rows;
    rows.reserve(m_settlement.lineCount());
    for (const SettlementLine& l : m_settlement.lines())
        rows << DebtSettlement::formRow(l);
    m_model->setRows(rows);
    if (select >= 0 && select < rows.size())
        m_view->selectRow(select);
}

void SettlementForm::showTotal()
{
    const Decimal total = m_settlement.total();
    // The receipt form's box stays empty until an amount is entered.
    m_total->setText(total.isZero() && m_screen.side->startAmount.isEmpty() ? QString() : total.toString());
}

// Does nothing when no valid row is current. The dialog opens with the line's current amount and
// rejects any value that amountError explains.
void SettlementForm::editAmount()
{
    const int row = m_view->currentRowIndex();
    if (row < 0 || row >= m_settlement.lineCount())
        return;
    ValueDialog d(ValueDialogs::kind(m_screen.amountDialog), ValueField::Settled,
                  m_settlement.line(row).now.toDouble(), m_prompt, this);
    d.check = [this, row](double v) { return m_settlement.amountError(row, Decimal(v)); };
    if (execDialog(d) != QDialog::Accepted)
        return;
    // setAmount can still refuse the value. Only a stored amount redraws the row and the total,
    // and the row is selected again either way.
    if (m_settlement.setAmount(row, Decimal(d.dEdit()), m_prompt)) {
        m_model->setRow(row, DebtSettlement::formRow(m_settlement.line(row)));
        showTotal();
    }
    m_view->selectRow(row);
}

// Like editAmount but for the line's remark: the stored text goes in, and the trimmed result is
// stored only after 确定.
void SettlementForm::editRemark()
{
    const int row = m_view->currentRowIndex();
    if (row < 0 || row >= m_settlement.lineCount())
        return;
    RemarkDialog d(m_screen.remarkDialog, m_settlement.line(row).remark, this);
    if (execDialog(d) != QDialog::Accepted)
        return;
    m_settlement.setLineRemark(row, d.dBeiZhu());
    m_model->setRow(row, DebtSettlement::formRow(m_settlement.line(row)));
    m_view->selectRow(row);
}

void SettlementForm::save()
{
    // The remark box's current text is taken before saving, whatever was last recorded from
    // typing.
    m_settlement.setRemark(m_remark->text());
    // Only the Saved result marks the form, refreshes it with the saved number and date, and emits
    // saved with the settlement's last-saved value. Any other result leaves the form as it was.
    if (m_settlement.save(m_prompt) != DebtSettlement::SaveResult::Saved)
        return;
    m_saved = true;
    showState();
    Q_EMIT saved(m_settlement.lastSaved());
}

void SettlementForm::addNewPartner()
{
    // An unset addPartner, or a false result from it, leaves the party and the lines as they were.
    if (!addPartner || !addPartner(this))
        return;
    // The new name is the last on file: choose it and list its documents.
    guarded(this, [&] {
        const QStringList names = m_settlement.partyChoices();
        fillParties(names.last());
        m_settlement.chooseParty(names.last());
    });
    showLines(0);
    showTotal();
}

// ---------------------------------------------------------- balance panel

BalancePanel::BalancePanel(const SettlementScreen& screen, Database& db, ListOutputs outputs, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_settlement(db, *screen.side, QString())
    , m_outputs(std::move(outputs))
{
    // With balancePanel 7, for example, the widget is named "BalancePanel7".
    setObjectName(QStringLiteral("BalancePanel%1").arg(screen.balancePanel));
    m_chooser = named(new QComboBox(this), screen.balanceChooser);
    // The chooser is editable, so any typed text can be searched for, not only a listed party.
    m_chooser->setEditable(true);
    m_chooser->setMinimumWidth(200);
    m_model = new ListModel(this);
    m_model->setColumns(m_settlement.balanceColumns());
    m_view = named(new ListView(this), screen.balanceList);
    m_view->setListModel(m_model);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(screen.side->party, this));
    row->addWidget(m_chooser);
    auto* query = button(this, screen.queryButton, s("查询"));
    auto* exportList = button(this, screen.exportButton, s("Excel 输出"));
    auto* print = button(this, screen.printButton, s("打印"));
    row->addWidget(query);
    row->addStretch(1);
    row->addWidget(exportList);
    row->addWidget(print);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(row);
    lay->addWidget(m_view, 1);

    // A search runs on 查询, on Enter in the chooser, or on choosing an entry from its list.
    connect(query, &QPushButton::clicked, this, &BalancePanel::load);
    connect(m_chooser->lineEdit(), &QLineEdit::returnPressed, this, &BalancePanel::load);
    connect(m_chooser, &QComboBox::activated, this, &BalancePanel::load);
    // Export and print do nothing while their callbacks are unset.
    connect(exportList, &QPushButton::clicked, this, [this] {
        if (m_outputs.exportList)
            m_outputs.exportList(this, m_view);
    });
    connect(print, &QPushButton::clicked, this, [this] {
        if (m_outputs.printList)
            m_outputs.printList(this, m_view, m_screen.printTitle);
    });
}

// Refills the choices from the settlement but puts back the text the user had, so typed search
// text survives. The blocker keeps the refill from emitting any signals.
void BalancePanel::fillChooser()
{
    const QString text = m_chooser->currentText();
    const QSignalBlocker block(m_chooser);
    m_chooser->clear();
    m_chooser->addItems(m_settlement.partyChoices());
    m_chooser->setEditText(text);
}

// The choices are refreshed before each search. The rows are the balance rows of the open
// documents found for the chooser's text, and the first row is selected afterwards.
void BalancePanel::load()
{
    guarded(this, [&] {
        fillChooser();
        QVector<ListRow> rows;
        for (const SettlementLine& l : m_settlement.searchOpenDocuments(m_chooser->currentText()))
            rows << m_settlement.balanceRow(l);
        m_model->setRows(rows);
    });
    m_view->selectFirstRow();
}

} // namespace merxa
