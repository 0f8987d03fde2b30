/*
 * Builds the user window frmUser and the users record panel that opens it. UserForm shows code,
 * name and password, one check box per right column in Schema::rightColumns order, role buttons
 * that fill those boxes, and a label naming the role the ticked boxes match. Its OK hands
 * everything to users::save and closes the window only once the user is stored. editUser runs a
 * form for adding (no list line) or modifying (a line) and returns the saved list line, and the
 * panel makers reach it through a RecordScreen's editRecord.
 */
#include "shell/UserWindows.h"

#include "core/Session.h"

#include "masterdata/MasterListScreens.h"
#include "shell/FixedDialog.h"
#include "store/Schema.h"
#include "ui/ErrorReport.h"
#include "ui/RecordPanel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace merxa {

namespace {

// The boxes' captions where they differ from the right's column name.
QString rightCaption(const QString& column)
{
    // The box of 当前应付款查询 is captioned 当前用付款查询; every other right keeps its column name as caption.
    return column == QStringLiteral("当前应付款查询") ? QStringLiteral("当前用付款查询") : column;
}

// Rights that are stored and listed but gate nothing: their boxes are hidden.
bool hiddenRight(const QString& column)
{
    static const QStringList hidden{QStringLiteral("商品颜色"), QStringLiteral("商品尺码"), QStringLiteral("商品季节"),
                                    QStringLiteral("库存断码报警")};
    return hidden.contains(column);
}

} // namespace

// Starts with a proposed new code; in Modify mode with a line, the line's code, name and rights
// replace it and m_rowId names the row that save will update.
UserForm::UserForm(Database& db, Prompt& prompt, Mode mode, const ListRow& line, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("用户信息"));

    auto* fields = new QFormLayout;
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("Text1"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text2"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Text3"));
    m_password->setEchoMode(QLineEdit::Password);
    for (QLineEdit* e : {m_code, m_name, m_password})
        e->setMinimumWidth(200);
    fields->addRow(QStringLiteral("编    号"), m_code);
    fields->addRow(QStringLiteral("用户名"), m_name);
    fields->addRow(QStringLiteral("密    码"), m_password);

    auto* frame = new QGroupBox(QStringLiteral("权限"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    const QStringList& columns = Schema::rightColumns();
    const int perRow = 5;
    int shown = 0;
    // Every right gets a box in m_rights, hidden or not, so index i of m_rights is always column i
    // and rights() stays in column order. Only shown boxes take grid cells, five per row: the
    // seventh shown box (shown = 6) lands in row 1, column 1.
    for (int i = 0; i < columns.size(); ++i) {
        auto* box = new QCheckBox(rightCaption(columns.at(i)), frame);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        m_rights << box;
        // A hidden box is still read by rights() and set by roles, so its stored value is saved
        // back unchanged unless a role or 全选 / 全不选 sets it.
        if (hiddenRight(columns.at(i))) {
            box->hide();
            continue;
        }
        grid->addWidget(box, shown / perRow, shown % perRow);
        ++shown;
    }
    // A role fills every box at once; the boxes stay editable after it.
    auto* roleRow = new QHBoxLayout;
    roleRow->addWidget(new QLabel(QStringLiteral("按角色填写："), this));
    const QList<users::Role>& roles = users::roles();
    for (int i = 0; i < roles.size(); ++i) {
        auto* b = new QPushButton(roles[i].name, this);
        b->setObjectName(QStringLiteral("Role_%1").arg(i));
        // Kept from becoming the default button on focus, so Enter does not apply a role instead
        // of pressing 确定.
        b->setAutoDefault(false);
        const QString name = roles[i].name;
        connect(b, &QPushButton::clicked, this, [this, name] { applyRole(name); });
        roleRow->addWidget(b);
    }
    roleRow->addStretch();
    m_role = new QLabel(this);
    m_role->setObjectName(QStringLiteral("LabelRole"));
    roleRow->addWidget(m_role);
    // Any box toggled, by hand, by a role or by 全选 / 全不选, refreshes the role label.
    for (QCheckBox* box : std::as_const(m_rights))
        connect(box, &QCheckBox::toggled, this, &UserForm::showRole);

    auto* all = new QRadioButton(QStringLiteral("全选"), this);
    all->setObjectName(QStringLiteral("Option1_0"));
    auto* none = new QRadioButton(QStringLiteral("全不选"), this);
    none->setObjectName(QStringLiteral("Option1_1"));
    connect(all, &QRadioButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QRadioButton::clicked, this, [this] { tickAll(false); });

    QDialogButtonBox* buttons = okCancelButtons(this);
    // Routes 确定 to save() instead of accept(), so the window stays open while a box is refused and
    // closes only after the user is stored.
    disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &UserForm::save);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(all);
    bottom->addWidget(none);
    bottom->addStretch();
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(roleRow);
    layout->addWidget(frame);
    layout->addLayout(bottom);

    // guarded reports a failure of the lookup itself; the code box then simply stays empty.
    guarded(this, [&] { m_code->setText(users::proposeUserCode(m_db)); });
    if (mode == Mode::Modify && !line.isEmpty()) {
        m_rowId = records::rowId(line);
        m_code->setText(line.value(users::ColCode));
        m_name->setText(line.value(users::ColName));
        // The password box starts empty: left empty, the stored password stays.
        m_password->setPlaceholderText(QStringLiteral("不修改密码时请留空"));
        // rightsOf yields one flag per right column; value(i) reads false for any index past the
        // list, so a short line clears the remaining boxes.
        const QList<bool> rights = users::rightsOf(line);
        for (int i = 0; i < m_rights.size(); ++i)
            m_rights.at(i)->setChecked(rights.value(i));
    }
    showRole();
    m_code->setFocus();
}

void UserForm::tickAll(bool on)
{
    for (QCheckBox* box : m_rights)
        box->setChecked(on);
}

void UserForm::applyRole(const QString& role)
{
    // For a name no role has, rightsOfRole returns an empty list and value(i) is false throughout,
    // so every box is cleared.
    const QList<bool> rights = users::rightsOfRole(role);
    for (int i = 0; i < m_rights.size(); ++i)
        m_rights.at(i)->setChecked(rights.value(i));
}

QList<bool> UserForm::rights() const
{
    QList<bool> out;
    for (QCheckBox* box : m_rights)
        out << box->isChecked();
    return out;
}

void UserForm::showRole()
{
    // Recomputed from all boxes each time, hidden ones included, so a hidden right set differently
    // from a role makes the label 自定义.
    m_role->setText(QStringLiteral("角色：") + users::roleOf(rights()));
}

void UserForm::save()
{
    // An empty password is passed on as typed; for an existing row users::save then keeps the
    // stored hash.
    users::UserEdit edit{m_rowId, m_code->text(), m_name->text(), m_password->text(), rights(), m_by};
    users::SaveResult r;
    // guarded returning false means the save failed and was reported; the window stays open
    // unchanged.
    if (!guarded(this, [&] { r = users::save(m_db, m_prompt, edit); }))
        return;
    switch (r.refused) {
    case users::Field::Code:
        return m_code->setFocus();
    case users::Field::Name:
        return m_name->setFocus();
    case users::Field::Password:
        return m_password->setFocus();
    case users::Field::Rights:
        // A refused 用户管理 change focuses that right's box, found by its index among the right
        // columns.
        return m_rights.at(int(Schema::rightColumns().indexOf(users::kUserAdminRight)))->setFocus();
    case users::Field::None:
        break;
    }
    if (!r.saved())
        return reject(); // the user was deleted meanwhile: nothing to show
    // Reads the stored row back so the panel shows the list line exactly as the list would build
    // it, 角色 included.
    guarded(this, [&] { m_saved = users::line(m_db, r.rowId); });
    accept();
}

namespace {

// The user window of the users panel; by: who saves, for the audit log.
bool editUser(const DialogRunner& run, QWidget* parent, Database& db, Prompt& prompt, const QStringList* line,
              QStringList& saved, const QString& by)
{
    // A null line means 添加: the form opens in Add mode with an empty list line.
    UserForm form(db, prompt, line ? UserForm::Mode::Modify : UserForm::Mode::Add, line ? *line : ListRow(), parent);
    form.setAuditUser(by);
    if (run(form) != QDialog::Accepted)
        return false;
    saved = form.savedLine();
    return true;
}

} // namespace

const RecordScreen& usersScreen()
{
    // Built once on first use and shared; its editRecord names nobody in the audit log.
    static const RecordScreen screen = [] {
        RecordScreen s = workPanelScreen(25, 33, 25, 25, "frmUser", "用户信息");
        s.objectName = QStringLiteral("UsersPanel25");
        s.editRecord = [](const DialogRunner& run, QWidget* parent, Database& db, Prompt& prompt,
                          const QStringList* line, QStringList& saved) {
            return editUser(run, parent, db, prompt, line, saved, {});
        };
        return s;
    }();
    return screen;
}

RecordPanel* makeUsersPanel(Database& db, Prompt& prompt, QWidget* parent)
{
    return new RecordPanel(users::kind(), usersScreen(), db, prompt, systemListOutputs(db, prompt), parent);
}

RecordPanel* makeUsersPanel(Database& db, Prompt& prompt, const Session& session, QWidget* parent)
{
    // The panel's own screen, whose forms name the logged-in user in the
    // audit log; it lives as long as the panel.
    auto* screen = new RecordScreen(usersScreen());
    // The lambda holds the session by reference, so the session must outlive the panel; each save
    // logs whoever is current user at that moment.
    screen->editRecord = [&session](const DialogRunner& run, QWidget* parent, Database& db, Prompt& prompt,
                                    const QStringList* line, QStringList& saved) {
        return editUser(run, parent, db, prompt, line, saved, session.currentUser);
    };
    auto* panel = new RecordPanel(users::kind(), *screen, db, prompt, systemListOutputs(db, prompt), parent);
    // The copied screen is freed with the panel; RecordPanel keeps a reference to it, which is why
    // it lives on the heap.
    QObject::connect(panel, &QObject::destroyed, [screen] { delete screen; });
    return panel;
}

} // namespace merxa
