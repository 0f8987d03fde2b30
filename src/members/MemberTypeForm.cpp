/*
 * Shows one member type for adding or changing, and builds the type list window whose record
 * editing opens this form. The constructor proposes a new code first and overwrites it from the
 * list line when one is given. save() passes the four boxes and the row identity to
 * memberTypes::save, which checks and writes; it then either accepts the dialog or moves focus to
 * the refused box. The stored line is kept in m_saved and read through savedLine().
 */
#include "members/MemberTypeForm.h"

#include "core/ListModel.h"
#include "store/Database.h"
#include "ui/EnterChain.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"
#include "ui/MoneyBox.h"
#include "ui/NamedWidgets.h"
#include "ui/RecordPanel.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace merxa {

namespace {

// frmGoodHuiYuanType: Command15 buttons.
const RecordScreen& typeWindowScreen()
{
    // Built once on first call and shared by every type window.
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
        // The window's record editing goes through MemberTypeForm.
        s.editRecord = editInOwnForm<MemberTypeForm>;
        return s;
    }();
    return s;
}

} // namespace

MemberTypeForm::MemberTypeForm(Database& db, Prompt& prompt, const ListRow* line, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmHYType"));
    setWindowTitle(QStringLiteral("会员类型信息"));
    m_code = namedLineEdit(QStringLiteral("Text1"), this);
    m_name = namedLineEdit(QStringLiteral("Text2"), this);
    m_discount = new MoneyBox(this);
    m_discount->setObjectName(QStringLiteral("Text3"));
    // A new type starts at 1, the same value discountOf falls back to.
    m_discount->setValue(1.0);
    m_points = namedLineEdit(QStringLiteral("Text4"), this);
    auto* save = namedButton(QStringLiteral("cmdSave"), QStringLiteral("保存"), this);
    save->setAutoDefault(true);
    auto* cancel = namedButton(QStringLiteral("cmdCancel"), QStringLiteral("取消"), this);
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

    // Parented to the dialog, so Qt deletes the chain with it; it is given the four boxes in order
    // and save as the last stop.
    new EnterChain({m_code, m_name, m_discount, m_points}, save, this);
    connect(save, &QPushButton::clicked, this, &MemberTypeForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The code is proposed even when editing and then replaced by the line's own code.
    guarded(this, [&] { m_code->setText(records::proposeCode(m_db, memberTypes::kind())); });
    if (line) {
        const auto t = memberTypes::MemberType::fromRow(*line);
        // Keeping the row identity makes save change that row instead of adding a new one.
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
    // The fields go in MemberType's declared order: code, name, discount, points, row identity.
    const memberTypes::MemberType t{m_code->text(), m_name->text(), m_discount->text(), m_points->text(), m_rowId};
    memberTypes::Field bad = memberTypes::Field::None;
    // When guarded reports a failure, the dialog stays open and no box takes focus.
    if (!guarded(this, [&] { bad = memberTypes::save(m_db, m_prompt, t, &m_saved); }))
        return;
    switch (bad) {
    case memberTypes::Field::None:
        // On success, m_saved now holds the stored line.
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

RecordWindow* makeMemberTypeWindow(Database& db, Prompt& prompt, QWidget* parent)
{
    // No extra outputs are passed ({}), unlike the members panel.
    return new RecordWindow(memberTypes::kind(), typeWindowScreen(), db, prompt, {}, parent);
}

} // namespace merxa
