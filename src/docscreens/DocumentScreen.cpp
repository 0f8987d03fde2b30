/*
 * A dialog that edits one document of a kind, kept in m_doc. The constructor builds the widgets in
 * a fixed order, then wire connects the buttons, the money boxes and the document's headerChanged
 * signal, and only then fills the party list and the header. Edits flow through typeInto into
 * m_doc and come back through headerChanged to showHeader; showMoney and the equality checks keep
 * that round trip from rewriting a box the user is typing in. The kind's keys decide which buttons
 * exist, their captions and their grid.
 */
#include "docscreens/DocumentScreen.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "docscreens/DialogControls.h"
#include "docscreens/LineTable.h"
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

namespace merxa {

namespace {

// The "..." button beside the party box and the goods picker button.
constexpr int kPartyButton = -1;
// Indexes for takeButton and button(); the kind's keys use the indexes buttonIndex gives, and a
// binding whose index is 0 gets no button.
constexpr int kPickButton = 1;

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

// Shows a value in a money box unless the user is typing that very value.
void showMoney(MoneyBox* box, Decimal value)
{
    // Comparing at two decimals keeps a half-typed value: with "3." in a focused box the value is
    // 3, equal to 3.00, so the text is not rewritten under the cursor.
    if (box->hasFocus() && Decimal(box->value()).rounded(2) == value.rounded(2))
        return;
    // setValue only when the text differs, so an unchanged value does not fire textChanged again.
    if (box->text() != value.toString())
        box->setValue(value.toDouble());
}

// The money box hands what is typed to the document unless it already holds it.
void typeInto(QWidget* screen, MoneyBox* box, const std::function<Decimal()>& held,
              const std::function<void(Decimal)>& set)
{
    QObject::connect(box, &QLineEdit::textChanged, screen, [box, held, set] {
        const Decimal typed = Decimal(box->value()).rounded(2);
        // A programmatic setValue also fires textChanged; the box then holds what the document
        // holds, so set is not called and no headerChanged loop starts.
        if (typed != held())
            set(typed);
    });
}

} // namespace

DocumentScreen::DocumentScreen(Database& db, Session& session, Prompt& prompt, const QString& kindName,
                               QWidget* parent)
    : QDialog(parent)
    , DocumentScreenBase(*this, db, session, prompt, DocumentScreens::forKind(kindName))
    , m_doc(db, session, kindName)
{
    setObjectName(def().objectName);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The goods picker runs as every dialog of this screen does.
    pickGoods = [this] {
        GoodsPicker picker(m_db, *this, this);
        run(picker);
    };
    // build must come before wire, which connects the widgets build made, and both before
    // showHeader, which writes into them; fillParties gets an empty string here and the document's
    // own party later in documentShown.
    build();
    wire();
    fillParties(QString());
    showHeader();
    resize(1080, 660);
    focusCode();
}

DocumentScreen::~DocumentScreen() = default;

void DocumentScreen::build()
{
    const HeaderParts& parts = m_doc.parts();
    QGridLayout* header = buildHeader();
    QHBoxLayout* entry = buildEntry();
    // buildLines must run before buildTradeMoney or buildTotals, which both use the m_qtys and
    // m_moneys made there.
    buildLines();
    // The money equation of purchase and wholesale, or the two totals.
    QBoxLayout* totals = parts.tradeMoney ? buildTradeMoney() : buildTotals();
    QGridLayout* keys = buildKeys();

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->setSpacing(8);
    lay->addLayout(header);
    lay->addLayout(entry);
    lay->addWidget(m_view, 1);
    lay->addLayout(totals);
    lay->addLayout(keys);
    // Only in trade mode does the tab order change: code, freight, payable, paid, then the party
    // box, passing over the read-only goods and discount boxes.
    if (parts.tradeMoney) {
        setTabOrder(m_code, m_freight);
        setTabOrder(m_freight, m_payable);
        setTabOrder(m_payable, m_paid);
        setTabOrder(m_paid, m_partyBox);
    }
}

QGridLayout* DocumentScreen::buildHeader()
{
    // Number, date, the party, operator.
    m_number = readOnlyBox(this, QStringLiteral("Text1_0"));
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("DTPicker1"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The date a document is stored under is not chosen: today, or the day
    // of a document saved again.
    m_date->setReadOnly(true);
    m_date->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // NoFocus and no buttons keep Tab from stopping on a date that cannot change.
    m_date->setFocusPolicy(Qt::NoFocus);
    m_operator = readOnlyBox(this, QStringLiteral("Text4"));

    auto* header = new QGridLayout;
    header->setHorizontalSpacing(6);
    header->addWidget(fieldLabel(this, QStringLiteral("单据号"), m_number), 0, 0);
    header->addWidget(m_number, 0, 1);
    header->addWidget(fieldLabel(this, QStringLiteral("日期"), m_date), 0, 2);
    header->addWidget(m_date, 0, 3);
    int col = 4;
    const QFontMetrics fm(font());
    if (m_doc.parts().party) {
        m_partyBox = new QComboBox(this);
        m_partyBox->setObjectName(QStringLiteral("Combo1"));
        m_partyBox->setMinimumContentsLength(14);
        m_partyBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // The combo is capped at the width of a long sample company name plus 40 pixels.
        m_partyBox->setMaximumWidth(fm.horizontalAdvance(QStringLiteral("某某某某食品批发有限公司")) + 40);
        QPushButton* more = takeButton(kPartyButton, QStringLiteral("..."), QStringLiteral("Command1"));
        more->setFixedWidth(32);
        header->addWidget(fieldLabel(this, m_doc.partyLabel(), m_partyBox), 0, col++);
        auto* partyRow = new QHBoxLayout;
        partyRow->setSpacing(2);
        partyRow->addWidget(m_partyBox, 1);
        partyRow->addWidget(more);
        header->addLayout(partyRow, 0, col++);
    }
    header->addWidget(fieldLabel(this, QStringLiteral("操作员"), m_operator), 0, col++);
    header->addWidget(m_operator, 0, col++);
    // Number, date and operator as wide as what they show; the party takes the rest.
    m_number->setFixedWidth(fm.horizontalAdvance(QStringLiteral("CGTD00000000")) + 20);
    m_date->setFixedWidth(fm.horizontalAdvance(QStringLiteral("0000-00-00")) + 20);
    m_operator->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("收银员收银员")) + 20);
    // col is one past the operator's column here; that column takes the stretch.
    header->setColumnStretch(col, 1);
    return header;
}

QHBoxLayout* DocumentScreen::buildEntry()
{
    // Goods code entry and the picker button.
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("Text8"));
    m_code->setMaxLength(60);
    m_code->setMinimumWidth(220);
    QPushButton* pick = takeButton(kPickButton, QStringLiteral("选择商品"), QStringLiteral("Command5_1"));
    auto* entry = new QHBoxLayout;
    entry->addWidget(fieldLabel(this, QStringLiteral("输入商品编号，回车"), m_code));
    entry->addWidget(m_code);
    entry->addWidget(pick);
    entry->addStretch(1);
    return entry;
}

void DocumentScreen::buildLines()
{
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("ListView1_7"));
    using F = DocumentLineModel;
    linetable::setUp(m_view, m_doc.lines(),
                     {{F::Code, 110}, {F::Name, 170}, {F::Category, 70}, {F::Spec, 60}, {F::Unit, 44},
                      {F::Brand, 64}, {F::Expiry, 88}, {F::Picture, 0}, {F::BookQuantity, 72}, {F::Quantity, 72},
                      {F::Difference, 64}, {F::ListPrice, 72}, {F::Discount, 50}, {F::UnitPrice, 72},
                      {F::Amount, 84}});
    // The running totals; trade money shows its own figures instead.
    m_qtys = readOnlyBox(this, QStringLiteral("TextQtys"));
    m_moneys = readOnlyBox(this, QStringLiteral("TextMoneys"));
    for (QLineEdit* box : {m_qtys, m_moneys})
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QBoxLayout* DocumentScreen::buildTradeMoney()
{
    // 运费 + 商品金额 - 优惠金额 = 应付金额, then 实付金额.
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
    auto* totals = new QHBoxLayout;
    totals->setSpacing(6);
    totals->addLayout(pair(QStringLiteral("运费"), m_freight));
    // AlignBottom puts each sign level with the boxes rather than with the captions above them.
    totals->addWidget(sign("+"), 0, Qt::AlignBottom);
    totals->addLayout(pair(QStringLiteral("商品金额"), m_goods));
    totals->addWidget(sign("-"), 0, Qt::AlignBottom);
    totals->addLayout(pair(QStringLiteral("优惠金额"), m_discount));
    totals->addWidget(sign("="), 0, Qt::AlignBottom);
    totals->addLayout(pair(def().payableLabel, m_payable));
    totals->addSpacing(24);
    totals->addLayout(pair(def().paidLabel, m_paid));
    totals->addStretch(1);
    // The running totals stay behind the money boxes.
    m_qtys->hide();
    m_moneys->hide();
    return totals;
}

QBoxLayout* DocumentScreen::buildTotals()
{
    // Without trade money the two totals show in bold at 1.4 times the size, wide enough for eight
    // digits and two decimals.
    const QFont big = scaledFont(1.4, true);
    for (QLineEdit* box : {m_qtys, m_moneys}) {
        box->setFont(big);
        box->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("00000000.00")) + 16);
    }
    auto* totals = new QHBoxLayout;
    totals->setSpacing(6);
    totals->addStretch(1);
    totals->addWidget(fieldLabel(this, QStringLiteral("总数量："), m_qtys));
    totals->addWidget(m_qtys);
    totals->addSpacing(16);
    totals->addWidget(fieldLabel(this, QStringLiteral("总金额："), m_moneys));
    totals->addWidget(m_moneys);
    return totals;
}

QGridLayout* DocumentScreen::buildKeys()
{
    // The function-key buttons, in the order of the kind's keys.
    auto* keys = new QGridLayout;
    keys->setSpacing(6);
    const QList<KeyBinding>& bindings = m_doc.kind().keys;
    // More than six keys split into two rows: nine bindings give perRow 5, cells 0-4 on row 0 and
    // 5-8 on row 1; six or fewer stay on one row.
    const int perRow = bindings.size() > 6 ? (bindings.size() + 1) / 2 : bindings.size();
    QList<KeyButton> keyButtons;
    for (int i = 0; i < bindings.size(); ++i) {
        const KeyBinding& kb = bindings[i];
        const int index = DocumentScreens::buttonIndex(kb.action);
        if (!index)
            continue;
        QPushButton* b = takeButton(index, kb.caption, QStringLiteral("Command5_%1").arg(index));
        b->setMinimumHeight(QFontMetrics(b->font()).height() + 16);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The cell follows i, not the count of buttons made, so a skipped binding leaves its cell
        // empty.
        keys->addWidget(b, i / perRow, i % perRow);
        keyButtons.append({kb.key, b});
    }
    // The keys press the buttons wherever the focus is; ESC clears the lines.
    new DialogKeys(this, keyButtons);
    return keys;
}

void DocumentScreen::wire()
{
    QList<ScreenButton> buttons;
    // The same filter as buildKeys, so the key buttons wired are exactly those buildKeys made.
    for (const KeyBinding& kb : m_doc.kind().keys)
        if (const int index = DocumentScreens::buttonIndex(kb.action))
            buttons.append({index, kb.action, kb.caption});
    wireButtons(buttons, kPickButton);
    if (QPushButton* more = button(kPartyButton))
        connect(more, &QPushButton::clicked, this, [this] { guarded(this, [&] { newParty(); }); });
    // m_freight is set only by buildTradeMoney, so it stands for trade mode; m_payable and m_paid
    // exist then too.
    if (m_freight) {
        typeInto(this, m_freight, [this] { return m_doc.freight(); }, [this](Decimal v) { m_doc.setFreight(v); });
        typeInto(this, m_payable, [this] { return m_doc.payable(); }, [this](Decimal v) { m_doc.setPayable(v); });
        typeInto(this, m_paid, [this] { return m_doc.paid(); }, [this](Decimal v) { m_doc.setPaid(v); });
    }
    connect(&m_doc, &Document::headerChanged, this, &DocumentScreen::showHeader);
}

void DocumentScreen::beforeAction()
{
    // The screen's keys make its kind the current one.
    m_session.setDocumentKind(m_doc.kind().name);
}

void DocumentScreen::actOwn(DocAction action)
{
    // Only Save is handled here; other actions pass through this method untouched.
    if (action == DocAction::Save)
        save();
}

void DocumentScreen::documentShown()
{
    // A document just shown may name a party, so the list is refilled with it before showHeader
    // shows it.
    fillParties(m_doc.party());
    showHeader();
}

void DocumentScreen::showHeader()
{
    setWindowTitle(m_doc.kind().title);
    m_number->setText(m_doc.number());
    m_date->setDate(QDate::fromString(m_doc.date(), QStringLiteral("yyyy-MM-dd")));
    m_operator->setText(m_doc.operatorName());
    showParty();
    // The goods and discount boxes are read-only and take the document's text directly; the typed
    // boxes go through showMoney.
    if (m_freight) {
        showMoney(m_freight, m_doc.freight());
        m_goods->setText(m_doc.goodsAmount().toString());
        m_discount->setText(m_doc.discountAmount().toString());
        showMoney(m_payable, m_doc.payable());
        showMoney(m_paid, m_doc.paid());
    }
    showTotals();
}

void DocumentScreen::save()
{
    // dataChanged is called only when the save succeeds; focus returns to the code box either way.
    if (m_doc.save(m_prompt))
        dataChanged();
    focusCode();
}

} // namespace merxa
