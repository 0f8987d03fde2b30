/*
 * Builds the member screens: the members panel, the member picker, the type form and list window,
 * and the member form. Three static screen descriptions tell the shared RecordPanel and
 * RecordWindow which object names, buttons and edit form to use. MemberForm fills its type choice
 * from the type table, can add a type through a nested MemberTypeForm, and hands every box to
 * members::save. addMember runs that form with session.bMod cleared. MemberPicker wraps a
 * RecordPanel, and a double-clicked line yields a trimmed card number.
 */
#include "members/MemberWidgets.h"

#include "masterdata/MoreButton.h"
#include "store/Database.h"
#include "masterdata/MasterListScreens.h"
#include "core/ListModel.h"
#include "core/Session.h"
#include "ui/EnterChain.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"
#include "ui/MoneyBox.h"
#include "ui/RecordPanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace merxa {

namespace {

// Names each box so it can be looked up by object name, as the picker does with its query box.
QLineEdit* lineEdit(const QString& objectName, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    return e;
}

QPushButton* button(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Buttons in a QDialog are auto-default unless told otherwise; turning this off leaves Enter
    // to the one button each form sets back (save or OK).
    b->setAutoDefault(false);
    return b;
}

// The members panel: Command2 buttons, query Combo1_26.
const RecordScreen& memberPanelScreen()
{
    // Built on first call and shared by every members panel.
    static const RecordScreen s = [] {
        RecordScreen s;
        s.objectName = QStringLiteral("MemberPanel2");
        s.listName = QStringLiteral("ListView1_2");
        s.chooserName = QStringLiteral("Combo1_26");
        s.textName = QStringLiteral("Text1_2");
        s.queryButton = QStringLiteral("Command2_7");
        s.buttons = {{QStringLiteral("Command2_1"), QStringLiteral("添加"), RecordAction::Add},
                     {QStringLiteral("Command2_2"), QStringLiteral("修改"), RecordAction::Modify},
                     {QStringLiteral("Command2_3"), QStringLiteral("删除"), RecordAction::Delete},
                     {QStringLiteral("Command2_4"), QStringLiteral("Excel 输出"), RecordAction::Export},
                     {QStringLiteral("Command2_6"), QStringLiteral("打印"), RecordAction::Print}};
        // The panel's record editing goes through MemberForm.
        s.editRecord = editInOwnForm<MemberForm>;
        return s;
    }();
    return s;
}

// The picker: the same list and query, no buttons; a double-click picks.
const RecordScreen& pickerScreen()
{
    static const RecordScreen s = [] {
        RecordScreen s;
        s.objectName = QStringLiteral("MemberList");
        s.listName = QStringLiteral("ListView1");
        s.chooserName = QStringLiteral("Combo1");
        s.textName = QStringLiteral("Text1");
        s.queryButton = QStringLiteral("Command1");
        // A double-click picks a member instead of opening it for change; MemberPicker connects
        // rowActivated itself.
        s.activateModifies = false;
        return s;
    }();
    return s;
}

// frmGoodHuiYuanType: Command15 buttons.
const RecordScreen& typeWindowScreen()
{
    static const RecordScreen s = [] {
        RecordScreen s;
        s.objectName = QStringLiteral("frmGoodHuiYuanType");
        s.caption = QStringLiteral("会员类型");
        s.windowSize = QSize(500, 400);
        s.listName = QStringLiteral("ListView1_20");
        s.buttons = {{QStringLiteral("Command15_0"), QStringLiteral("添加"), RecordAction::Add},
                     {QStringLiteral("Command15_1"), QStringLiteral("修改"), RecordAction::Modify},
                     {QStringLiteral("Command15_2"), QStringLiteral("删除"), RecordAction::Delete},
                     {QStringLiteral("Command15_3"), QStringLiteral("退出"), RecordAction::Close}};
        // Record editing in this window goes through MemberTypeForm.
        s.editRecord = editInOwnForm<MemberTypeForm>;
        return s;
    }();
    return s;
}

} // namespace

// ---------------------------------------------------------------- frmHYType

MemberTypeForm::MemberTypeForm(Database& db, Prompt& prompt, const ListRow* line, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmHYType"));
    setWindowTitle(QStringLiteral("会员类型信息"));
    m_code = lineEdit(QStringLiteral("Text1"), this);
    m_name = lineEdit(QStringLiteral("Text2"), this);
    m_discount = new MoneyBox(this);
    m_discount->setObjectName(QStringLiteral("Text3"));
    // A new type starts at 1, the same value discountOf falls back to.
    m_discount->setValue(1.0);
    m_points = lineEdit(QStringLiteral("Text4"), this);
    auto* save = button(QStringLiteral("cmdSave"), QStringLiteral("保存"), this);
    save->setAutoDefault(true);
    auto* cancel = button(QStringLiteral("cmdCancel"), QStringLiteral("取消"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("编号"), m_code);
    form->addRow(QStringLiteral("名称"), m_name);
    form->addRow(QStringLiteral("折扣"), m_discount);
    form->addRow(QStringLiteral("升级积分"), m_points);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    setMinimumWidth(320);

    // The chain lives as a child of the dialog, and its order is the four boxes, then save.
    new EnterChain({m_code, m_name, m_discount, m_points}, save, this);
    connect(save, &QPushButton::clicked, this, &MemberTypeForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The code is proposed even when editing and then replaced by the line's code.
    guarded(this, [&] { m_code->setText(records::proposeCode(m_db, memberTypes::kind())); });
    if (line) {
        const auto t = memberTypes::MemberType::fromRow(*line);
        m_rowId = t.rowId;
        m_code->setText(t.code);
        m_name->setText(t.name);
        m_discount->setText(t.discount);
        m_points->setText(t.points);
    }
    m_code->setFocus();
}

void MemberTypeForm::save()
{
    const memberTypes::MemberType t{m_code->text(), m_name->text(), m_discount->text(), m_points->text(), m_rowId};
    memberTypes::Field bad = memberTypes::Field::None;
    // A failure under guarded leaves the dialog open with focus unchanged.
    if (!guarded(this, [&] { bad = memberTypes::save(m_db, m_prompt, t, &m_saved); }))
        return;
    switch (bad) {
    case memberTypes::Field::None:
        return accept();
    case memberTypes::Field::Code:
        return m_code->setFocus();
    case memberTypes::Field::Name:
        return m_name->setFocus();
    case memberTypes::Field::Discount:
        return m_discount->setFocus();
    case memberTypes::Field::Points:
        return m_points->setFocus();
    }
}

// ------------------------------------------------------- frmGoodHuiYuanType

RecordWindow* makeMemberTypeWindow(Database& db, Prompt& prompt, QWidget* parent)
{
    return new RecordWindow(memberTypes::kind(), typeWindowScreen(), db, prompt, {}, parent);
}

// --------------------------------------------------------------- frmHuiYuan

MemberForm::MemberForm(Database& db, Prompt& prompt, const ListRow* line, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmHuiYuan"));
    setWindowTitle(QStringLiteral("会员信息"));
    m_card = lineEdit(QStringLiteral("Text1"), this);
    m_name = lineEdit(QStringLiteral("Text2"), this);
    // Points are typed as text; members::save decides what it accepts.
    m_points = lineEdit(QStringLiteral("Text3"), this);
    m_birthday = lineEdit(QStringLiteral("Text4"), this);
    m_birthday->setPlaceholderText(QStringLiteral("例如 1990-03-15"));
    m_phone = lineEdit(QStringLiteral("Text5"), this);
    m_qq = lineEdit(QStringLiteral("Text6"), this);
    m_address = lineEdit(QStringLiteral("Text7"), this);
    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(QStringLiteral("Text8"));
    m_remark->setTabChangesFocus(true);
    m_remark->setFixedHeight(64);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("Combo1"));
    m_type->setMinimumContentsLength(10);
    // A new member's issue date defaults to today.
    m_issued = new QDateEdit(QDate::currentDate(), this);
    m_issued->setObjectName(QStringLiteral("DTPicker1"));
    m_issued->setCalendarPopup(true);
    m_issued->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto* more = makeMoreButton(QStringLiteral("Command1"), this);
    m_ok = button(QStringLiteral("cmdOK"), QStringLiteral("确定"), this);
    m_ok->setAutoDefault(true);
    auto* cancel = button(QStringLiteral("cmdCancel"), QStringLiteral("取消"), this);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(m_type, 1);
    typeRow->addWidget(more);
    auto* grid = new QGridLayout;
    // Each logical column col takes two grid columns, the label at 2·col and the field at 2·col+1,
    // so row 0 holds card and type side by side.
    auto put = [&](int row, int col, const QString& label, QWidget* w, QLayout* l = nullptr) {
        grid->addWidget(new QLabel(label, this), row, col * 2);
        if (l)
            grid->addLayout(l, row, col * 2 + 1);
        else
            grid->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("会员卡号"), m_card);
    put(0, 1, QStringLiteral("会员类型"), nullptr, typeRow);
    put(1, 0, QStringLiteral("会员姓名"), m_name);
    put(1, 1, QStringLiteral("积分"), m_points);
    put(2, 0, QStringLiteral("发卡日期"), m_issued);
    put(2, 1, QStringLiteral("会员生日"), m_birthday);
    put(3, 0, QStringLiteral("联系电话"), m_phone);
    put(3, 1, QStringLiteral("会员QQ"), m_qq);
    grid->addWidget(new QLabel(QStringLiteral("联系地址"), this), 4, 0);
    // Address and remark span grid columns 1 to 3, the width of both field columns.
    grid->addWidget(m_address, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("备注"), this), 5, 0, Qt::AlignTop);
    grid->addWidget(m_remark, 5, 1, 1, 3);
    grid->setColumnMinimumWidth(1, 180);
    grid->setColumnMinimumWidth(3, 180);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);

    // The type choice and the issue date are left out of the Enter chain.
    new EnterChain({m_card, m_name, m_points, m_birthday, m_phone, m_qq, m_address, m_remark}, m_ok, this);
    connect(m_ok, &QPushButton::clicked, this, &MemberForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(more, &QPushButton::clicked, this, &MemberForm::addType);

    fillTypes();
    // The starting type comes from members::preselectedType, which is given only the number of
    // choices.
    m_type->setCurrentIndex(members::preselectedType(m_type->count()));
    if (line) {
        const members::Member m = members::Member::fromRow(*line);
        m_rowId = m.rowId;
        m_card->setText(m.card);
        if (m_type->findText(m.type) < 0)
            m_type->addItem(m.type); // a type deleted since: the member keeps it
        // On a non-editable combo, setCurrentText selects only an existing item, which is why a
        // missing type is added first.
        m_type->setCurrentText(m.type);
        m_name->setText(m.name);
        m_points->setText(m.points);
        m_issued->setDate(m.issued);
        m_birthday->setText(m.birthday);
        m_phone->setText(m.phone);
        m_qq->setText(m.qq);
        m_address->setText(m.address);
        m_remark->setPlainText(m.remark);
    }
    m_card->setFocus();
}

void MemberForm::fillTypes()
{
    QStringList names;
    // On a failure, names stays empty and the choice is cleared.
    guarded(this, [&] { names = records::values(m_db, memberTypes::kind()); });
    // Clearing also drops a deleted type that the constructor added for the member being edited.
    m_type->clear();
    m_type->addItems(names);
}

void MemberForm::addType()
{
    // Opened with no line, so it adds a new type; it lives on the stack for the modal run.
    MemberTypeForm form(m_db, m_prompt, nullptr, this);
    if (form.exec() == QDialog::Accepted)
        typeAdded();
}

void MemberForm::typeAdded()
{
    fillTypes();
    // Selects the last entry of the refilled list, whichever type the table lists last.
    m_type->setCurrentIndex(m_type->count() - 1);
}

void MemberForm::save()
{
    members::Member m;
    m.card = m_card->text();
    m.type = m_type->currentText();
    m.name = m_name->text();
    m.points = m_points->text();
    m.issued = m_issued->date();
    m.birthday = m_birthday->text();
    m.phone = m_phone->text();
    m.qq = m_qq->text();
    m.address = m_address->text();
    m.remark = m_remark->toPlainText();
    m.rowId = m_rowId;
    members::Field bad = members::Field::None;
    // On a guarded failure, the form stays open and keeps its focus.
    if (!guarded(this, [&] { bad = members::save(m_db, m_prompt, m, &m_saved); }))
        return;
    // Each refused field moves focus to its own box.
    QWidget* focus = nullptr;
    switch (bad) {
    case members::Field::None:
        bCancel = 0;
        return accept();
    case members::Field::Card: focus = m_card; break;
    case members::Field::Name: focus = m_name; break;
    case members::Field::Points: focus = m_points; break;
    case members::Field::Birthday: focus = m_birthday; break;
    case members::Field::Phone: focus = m_phone; break;
    case members::Field::Type: focus = m_type; break;
    case members::Field::Issued: focus = m_issued; break;
    }
    focus->setFocus();
}

QString MemberForm::addMember(Database& db, Session& session, Prompt& prompt, QWidget* parent)
{
    // bMod is cleared only while the form is open, and is restored whether the form is accepted or
    // cancelled.
    const int saved = session.bMod;
    session.bMod = 0;
    MemberForm form(db, prompt, nullptr, parent);
    const bool accepted = form.exec() == QDialog::Accepted;
    session.bMod = saved;
    // Empty when cancelled; otherwise the card savedCard() reports.
    return accepted ? form.savedCard() : QString();
}

// -------------------------------------------------------------- Panel1_2

RecordPanel* makeMemberPanel(Database& db, Prompt& prompt, QWidget* parent)
{
    // Unlike the picker and the type window, the panel is handed systemListOutputs rather than {}.
    return new RecordPanel(members::kind(), memberPanelScreen(), db, prompt, systemListOutputs(db, prompt), parent);
}

// ---------------------------------------------------------------- frmHYInfo

MemberPicker::MemberPicker(Database& db, Prompt& prompt, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHYInfo"));
    setWindowTitle(QStringLiteral("会员信息"));
    // Uses the same member table description as the panel, with the button-less picker screen and
    // no outputs.
    m_list = new RecordPanel(members::kind(), pickerScreen(), db, prompt, {}, this);
    auto* note = new QLabel(QStringLiteral("在列表中找到并双击会员信息行，选择该会员。"), this);
    note->setObjectName(QStringLiteral("Label1"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_list, 1);
    lay->addWidget(note);
    resize(1100, 520);

    // A double-click on a line arrives here as rowActivated with its row.
    connect(m_list->listView(), &ListView::rowActivated, this, &MemberPicker::pickRow);
    // Loaded before focus is placed, so the list is filled when the picker shows.
    m_list->load();
    // The query box is found by the screen's textName; if none exists, focus stays where the panel
    // put it.
    if (auto* text = m_list->findChild<QLineEdit*>(pickerScreen().textName))
        text->setFocus();
}

void MemberPicker::pickRow(int row)
{
    ListModel* m = m_list->listView()->listModel();
    // A row outside the model, e.g. -1, closes without a choice and leaves m_card empty; a valid
    // row's card is trimmed before it is kept.
    if (row >= 0 && row < m->rowCount()) {
        m_card = m->cell(row, members::ColCard).trimmed();
        accept();
    } else {
        reject();
    }
}

QString MemberPicker::pick(Database& db, Prompt& prompt, QWidget* parent)
{
    // Constructed on the stack and run modally; exec's result is not needed, because m_card is set
    // only on a pick.
    MemberPicker p(db, prompt, parent);
    p.exec();
    return p.chosenCard();
}

} // namespace merxa
