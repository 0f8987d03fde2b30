#include "members/MemberWidgets.h"

#include "masterdata/FormSupport.h"
#include "output/ListOutput.h"
#include "core/ListModel.h"
#include "core/Prompt.h"
#include "core/Session.h"
#include "ui/ListView.h"
#include "ui/MoneyBox.h"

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

namespace merxa {

namespace {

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
    b->setAutoDefault(false);
    return b;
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

    new EnterChain({m_code, m_name, m_discount, m_points}, save, this);
    connect(save, &QPushButton::clicked, this, &MemberTypeForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    guarded(this, [&] { m_code->setText(memberTypes::proposeCode(m_db)); });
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

MemberTypeWindow::MemberTypeWindow(Database& db, Prompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmGoodHuiYuanType"));
    setWindowTitle(QStringLiteral("会员类型"));
    m_model = new ListModel(this);
    m_model->setColumns(memberTypes::listColumns());
    m_view = new ListView(this);
    m_view->setObjectName(QStringLiteral("ListView1_20"));
    m_view->setListModel(m_model);
    auto* buttons = new QHBoxLayout;
    auto* add = button(QStringLiteral("Command15_0"), QStringLiteral("添加"), this);
    auto* modify = button(QStringLiteral("Command15_1"), QStringLiteral("修改"), this);
    auto* del = button(QStringLiteral("Command15_2"), QStringLiteral("删除"), this);
    auto* exit = button(QStringLiteral("Command15_3"), QStringLiteral("退出"), this);
    for (QPushButton* b : {add, modify, del})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_view, 1);
    lay->addLayout(buttons);
    resize(500, 400);

    connect(add, &QPushButton::clicked, this, &MemberTypeWindow::add);
    connect(modify, &QPushButton::clicked, this, &MemberTypeWindow::modify);
    connect(m_view, &ListView::rowActivated, this, &MemberTypeWindow::modify);
    connect(del, &QPushButton::clicked, this, &MemberTypeWindow::removeLine);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    guarded(this, [&] { m_model->setRows(memberTypes::lines(m_db)); });
    m_view->selectFirstRow();
}

void MemberTypeWindow::open(Database& db, Prompt& prompt, QWidget* parent)
{
    MemberTypeWindow w(db, prompt, parent);
    w.exec();
}

void MemberTypeWindow::edit(int mode)
{
    const int row = m_view->currentRowIndex();
    if (mode == -1 && row < 0)
        return;
    bMod = mode;
    const ListRow line = row >= 0 ? m_model->rowAt(row) : ListRow();
    MemberTypeForm form(m_db, m_prompt, mode == -1 ? &line : nullptr, this);
    if (form.exec() != QDialog::Accepted)
        return;
    m_view->putSavedRow(mode == -1 ? row : -1, form.savedLine());
}

void MemberTypeWindow::removeLine()
{
    const int row = m_view->currentRowIndex();
    if (row < 0)
        return;
    bool removed = false;
    guarded(this, [&] { removed = memberTypes::remove(m_db, m_prompt, m_model->rowAt(row)); });
    if (!removed)
        return;
    m_model->removeRowAt(row);
    m_view->selectFirstRow();
}

// --------------------------------------------------------------- frmHuiYuan

MemberForm::MemberForm(Database& db, Session& session, Prompt& prompt, const ListRow* line, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmHuiYuan"));
    setWindowTitle(QStringLiteral("会员信息"));
    m_card = lineEdit(QStringLiteral("Text1"), this);
    m_name = lineEdit(QStringLiteral("Text2"), this);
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

    new EnterChain({m_card, m_name, m_points, m_birthday, m_phone, m_qq, m_address, m_remark}, m_ok, this);
    connect(m_ok, &QPushButton::clicked, this, &MemberForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(more, &QPushButton::clicked, this, &MemberForm::addType);

    fillTypes();
    m_type->setCurrentIndex(members::preselectedType(m_type->count()));
    if (session.bMod == -1 && line) {
        const members::Member m = members::Member::fromRow(*line);
        m_rowId = m.rowId;
        m_card->setText(m.card);
        if (m_type->findText(m.type) < 0)
            m_type->addItem(m.type); // a type deleted since: the member keeps it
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
    guarded(this, [&] { names = memberTypes::names(m_db); });
    m_type->clear();
    m_type->addItems(names);
}

void MemberForm::addType()
{
    MemberTypeForm form(m_db, m_prompt, nullptr, this);
    if (form.exec() != QDialog::Accepted)
        return;
    fillTypes();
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
    if (!guarded(this, [&] { bad = members::save(m_db, m_prompt, m, &m_saved); }))
        return;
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
    const int saved = session.bMod;
    session.bMod = 0;
    MemberForm form(db, session, prompt, nullptr, parent);
    const bool accepted = form.exec() == QDialog::Accepted;
    session.bMod = saved;
    return accepted ? form.savedCard() : QString();
}

// --------------------------------------------------------------- MemberList

MemberList::MemberList(Database& db, const Names& names, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    m_queryLine = new QWidget(this);
    m_chooser = new QComboBox(m_queryLine);
    m_chooser->setObjectName(names.chooser);
    m_chooser->addItems(members::queryFields());
    m_chooser->setCurrentIndex(0);
    m_text = lineEdit(names.text, m_queryLine);
    auto* find = button(names.query, QStringLiteral("查询"), m_queryLine);
    auto* query = new QHBoxLayout(m_queryLine);
    query->setContentsMargins(0, 0, 0, 0);
    query->addWidget(new QLabel(QStringLiteral("查询条件"), m_queryLine));
    query->addWidget(m_chooser);
    query->addWidget(m_text, 1);
    query->addWidget(find);
    m_model = new ListModel(this);
    m_model->setColumns(members::listColumns());
    m_view = new ListView(this);
    m_view->setObjectName(names.list);
    m_view->setListModel(m_model);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_queryLine);
    lay->addWidget(m_view, 1);

    connect(find, &QPushButton::clicked, this, &MemberList::runQuery);
    connect(m_text, &QLineEdit::returnPressed, this, &MemberList::runQuery);
}

void MemberList::load()
{
    guarded(this, [&] { m_model->setRows(members::lines(m_db, m_condition)); });
    m_view->selectFirstRow();
}

void MemberList::runQuery()
{
    m_condition = ListQuery::make(members::queryFields(), m_chooser->currentText(), m_text->text());
    load();
}

// -------------------------------------------------------------- MemberPanel

MemberPanel::MemberPanel(Database& db, Session& session, Prompt& prompt, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
    , m_session(session)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("MemberPanel2"));
    m_list = new MemberList(db, {QStringLiteral("Combo1_26"), QStringLiteral("Text1_2"), QStringLiteral("Command2_7"),
                                 QStringLiteral("ListView1_2")},
                            this);
    auto* buttons = new QHBoxLayout;
    auto* add = button(QStringLiteral("Command2_1"), QStringLiteral("添加"), this);
    auto* modify = button(QStringLiteral("Command2_2"), QStringLiteral("修改"), this);
    auto* del = button(QStringLiteral("Command2_3"), QStringLiteral("删除"), this);
    auto* excel = button(QStringLiteral("Command2_4"), QStringLiteral("Excel 输出"), this);
    auto* print = button(QStringLiteral("Command2_6"), QStringLiteral("打印"), this);
    for (QPushButton* b : {add, modify, del, excel, print})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(m_list, 1);
    lay->addLayout(buttons);

    ListView* view = m_list->view();
    connect(add, &QPushButton::clicked, this, &MemberPanel::add);
    connect(modify, &QPushButton::clicked, this, &MemberPanel::modify);
    connect(view, &ListView::rowActivated, this, &MemberPanel::modify);
    connect(del, &QPushButton::clicked, this, &MemberPanel::removeLine);
    connect(excel, &QPushButton::clicked, this, [this, view] { exportListInteractive(this, view); });
    connect(print, &QPushButton::clicked, this,
            [this, view] { printListInteractive(this, m_db, view, QStringLiteral("会员信息")); });
}

ListView* MemberPanel::listView() const
{
    return m_list->view();
}

void MemberPanel::edit(int mode)
{
    ListView* view = m_list->view();
    ListModel* model = m_list->model();
    const int row = view->currentRowIndex();
    if (mode == -1 && (model->rowCount() == 0 || row < 0))
        return;
    m_session.bMod = mode;
    const ListRow line = row >= 0 ? model->rowAt(row) : ListRow();
    MemberForm form(m_db, m_session, m_prompt, mode == -1 ? &line : nullptr, this);
    if (form.exec() != QDialog::Accepted)
        return;
    view->putSavedRow(mode == -1 ? row : -1, form.savedLine());
}

void MemberPanel::removeLine()
{
    ListView* view = m_list->view();
    ListModel* model = m_list->model();
    const int row = view->currentRowIndex();
    if (model->rowCount() == 0 || row < 0)
        return;
    bool removed = false;
    guarded(this, [&] { removed = members::remove(m_db, m_prompt, model->rowAt(row)); });
    if (!removed)
        return;
    model->removeRowAt(row);
    view->selectFirstRow();
}

// ---------------------------------------------------------------- frmHYInfo

MemberPicker::MemberPicker(Database& db, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHYInfo"));
    setWindowTitle(QStringLiteral("会员信息"));
    m_list = new MemberList(db, {QStringLiteral("Combo1"), QStringLiteral("Text1"), QStringLiteral("Command1"),
                                 QStringLiteral("ListView1")},
                            this);
    auto* note = new QLabel(QStringLiteral("在列表中找到并双击会员信息行，选择该会员。"), this);
    note->setObjectName(QStringLiteral("Label1"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_list, 1);
    lay->addWidget(note);
    resize(1100, 520);

    connect(m_list->view(), &ListView::rowActivated, this, &MemberPicker::pickRow);
    m_list->load();
    m_list->textBox()->setFocus();
}

void MemberPicker::pickRow(int row)
{
    ListModel* m = m_list->model();
    if (row >= 0 && row < m->rowCount()) {
        m_card = m->cell(row, members::ColCard).trimmed();
        accept();
    } else {
        reject();
    }
}

QString MemberPicker::pick(Database& db, QWidget* parent)
{
    MemberPicker p(db, parent);
    p.exec();
    return p.chosenCard();
}

} // namespace merxa
