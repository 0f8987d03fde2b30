/*
 * Builds the member form and the members panel. The form fills its type choice from the member
 * types and loads a given list line when changing a member. On 确定 it hands the collected member to
 * members::save, which either saves and fills m_saved or names the field to fix. The "..." button
 * opens the member type form and, when that is accepted, refills the choice and selects the last
 * type. The panel is a RecordPanel over the member list whose edit action opens this form.
 */
#include "members/MemberForm.h"

#include "core/Session.h"
#include "masterdata/MasterListScreens.h"
#include "masterdata/MoreButton.h"
#include "members/MemberTypeForm.h"
#include "members/StoredValue.h"
#include "core/ListModel.h"
#include "store/Database.h"
#include "ui/EnterChain.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"
#include "ui/MoneyBox.h"
#include "ui/NamedWidgets.h"
#include "ui/RecordPanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace merxa {

namespace {

// The members panel: Command2 buttons, query Combo1_26.
const RecordScreen& memberPanelScreen()
{
    // Built once on first use and shared by every panel made here.
    static const RecordScreen s = [] {
        RecordScreen s = queryListScreen(QStringLiteral("MemberPanel2"), QStringLiteral("ListView1_2"),
                                         QStringLiteral("Combo1_26"), QStringLiteral("Text1_2"));
        setPanelButtons(s, 2);
        // Adding and changing a member both open MemberForm.
        s.editRecord = editInOwnForm<MemberForm>;
        return s;
    }();
    return s;
}

} // namespace

MemberForm::MemberForm(Database& db, Prompt& prompt, const ListRow* line, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmHuiYuan"));
    setWindowTitle(QStringLiteral("会员信息"));
    m_card = namedLineEdit(QStringLiteral("Text1"), this);
    m_name = namedLineEdit(QStringLiteral("Text2"), this);
    m_points = namedLineEdit(QStringLiteral("Text3"), this);
    m_birthday = namedLineEdit(QStringLiteral("Text4"), this);
    m_birthday->setPlaceholderText(QStringLiteral("例如 1990-03-15"));
    m_phone = namedLineEdit(QStringLiteral("Text5"), this);
    m_qq = namedLineEdit(QStringLiteral("Text6"), this);
    m_address = namedLineEdit(QStringLiteral("Text7"), this);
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
    m_ok = namedButton(QStringLiteral("cmdOK"), QStringLiteral("确定"), this);
    m_ok->setAutoDefault(true);
    auto* cancel = namedButton(QStringLiteral("cmdCancel"), QStringLiteral("取消"), this);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(m_type, 1);
    typeRow->addWidget(more);
    auto* grid = new QGridLayout;
    // Each pair takes two grid columns, the label at col*2 and the input at col*2+1; e.g. (2,1)
    // puts 会员生日 in columns 2 and 3. A layout given as l is placed instead of w, as for the type
    // row.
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
    // Address and remark span the three columns after their label.
    grid->addWidget(m_address, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("备注"), this), 5, 0, Qt::AlignTop);
    grid->addWidget(m_remark, 5, 1, 1, 3);
    grid->setColumnMinimumWidth(1, 180);
    grid->setColumnMinimumWidth(3, 180);
    // The stored value is moved only by top-ups and sales: shown, never typed.
    auto* balance = new QLabel(this);
    balance->setObjectName(QStringLiteral("LabelBalance"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(balance);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);

    // Enter moves through the text boxes only; the type choice and the issue date are skipped.
    new EnterChain({m_card, m_name, m_points, m_birthday, m_phone, m_qq, m_address, m_remark}, m_ok, this);
    connect(m_ok, &QPushButton::clicked, this, &MemberForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(more, &QPushButton::clicked, this, &MemberForm::addType);

    // Types are filled first, so preselectedType gets the real entry count.
    fillTypes();
    m_type->setCurrentIndex(members::preselectedType(m_type->count()));
    if (line) {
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
        // The balance is looked up by card number; on a database error the balance label stays
        // empty.
        try {
            balance->setText(QStringLiteral("储值余额：%1").arg(storedvalue::balance(m_db, m.card).rounded(2).toString()));
        } catch (const DbError&) {
            // The form edits the member all the same.
        }
    }
    m_card->setFocus();
}

void MemberForm::fillTypes()
{
    QStringList names;
    // If reading the types fails, names stays empty and the choice is left empty.
    guarded(this, [&] { names = records::values(m_db, memberTypes::kind()); });
    m_type->clear();
    m_type->addItems(names);
}

void MemberForm::addType()
{
    MemberTypeForm form(m_db, m_prompt, nullptr, this);
    if (form.exec() == QDialog::Accepted)
        typeAdded();
}

void MemberForm::typeAdded()
{
    fillTypes();
    // Relies on the refill listing the new type last; e.g. with three types before the add, index
    // 3 is selected.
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
    // A failure reported by guarded keeps the form open with nothing saved.
    if (!guarded(this, [&] { bad = members::save(m_db, m_prompt, m, &m_saved); }))
        return;
    QWidget* focus = nullptr;
    // Field::None means the member was saved, so bCancel becomes 0 and the form is accepted. Any
    // other value focuses that field's widget and keeps the form open.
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
    // bMod is forced to add mode for this form and restored afterwards, whether or not it was
    // accepted. The card comes from m_saved, so it is empty on cancel.
    const int saved = session.bMod;
    session.bMod = 0;
    MemberForm form(db, prompt, nullptr, parent);
    const bool accepted = form.exec() == QDialog::Accepted;
    session.bMod = saved;
    return accepted ? form.savedCard() : QString();
}

RecordPanel* makeMemberPanel(Database& db, Prompt& prompt, QWidget* parent)
{
    // The panel also gets the list outputs from systemListOutputs for its export and print
    // buttons.
    return new RecordPanel(members::kind(), memberPanelScreen(), db, prompt, systemListOutputs(db, prompt), parent);
}

} // namespace merxa
