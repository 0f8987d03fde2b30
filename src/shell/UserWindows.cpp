#include "shell/UserWindows.h"

#include "output/ListOutput.h"
#include "shell/ShellDialogs.h"
#include "store/Schema.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"
#include "ui/MessageBoxPrompt.h"

#include <QCheckBox>
#include <QComboBox>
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
    for (int i = 0; i < columns.size(); ++i) {
        auto* box = new QCheckBox(rightCaption(columns.at(i)), frame);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        m_rights << box;
        if (hiddenRight(columns.at(i))) {
            box->hide();
            continue;
        }
        grid->addWidget(box, shown / perRow, shown % perRow);
        ++shown;
    }
    auto* all = new QRadioButton(QStringLiteral("全选"), this);
    all->setObjectName(QStringLiteral("Option1_0"));
    auto* none = new QRadioButton(QStringLiteral("全不选"), this);
    none->setObjectName(QStringLiteral("Option1_1"));
    connect(all, &QRadioButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QRadioButton::clicked, this, [this] { tickAll(false); });

    QDialogButtonBox* buttons = okCancelButtons(this);
    disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &UserForm::save);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(all);
    bottom->addWidget(none);
    bottom->addStretch();
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(frame);
    layout->addLayout(bottom);

    guarded(this, [&] { m_code->setText(users::proposeCode(m_db)); });
    if (mode == Mode::Modify && !line.isEmpty()) {
        m_rowId = users::rowIdOf(line);
        m_code->setText(line.value(users::ColCode));
        m_name->setText(line.value(users::ColName));
        // The password box starts empty: left empty, the stored password stays.
        m_password->setPlaceholderText(QStringLiteral("不修改密码时请留空"));
        const QList<bool> rights = users::rightsOf(line);
        for (int i = 0; i < m_rights.size(); ++i)
            m_rights.at(i)->setChecked(rights.value(i));
    }
    m_code->setFocus();
}

void UserForm::tickAll(bool on)
{
    for (QCheckBox* box : m_rights)
        box->setChecked(on);
}

void UserForm::save()
{
    users::UserEdit edit{m_rowId, m_code->text(), m_name->text(), m_password->text(), {}};
    for (QCheckBox* box : m_rights)
        edit.rights << box->isChecked();
    users::SaveResult r;
    if (!guarded(this, [&] { r = users::save(m_db, m_prompt, edit); }))
        return;
    switch (r.refused) {
    case users::Field::Code:
        return m_code->setFocus();
    case users::Field::Name:
        return m_name->setFocus();
    case users::Field::Password:
        return m_password->setFocus();
    case users::Field::None:
        break;
    }
    if (!r.saved())
        return reject(); // the user was deleted meanwhile: nothing to show
    guarded(this, [&] { m_saved = users::line(m_db, r.rowId); });
    accept();
}

UsersPanel::UsersPanel(Database& db, Prompt* prompt, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
    , m_ownPrompt(prompt ? nullptr : std::make_unique<MessageBoxPrompt>(this))
    , m_prompt(prompt ? *prompt : *m_ownPrompt)
{
    setObjectName(QStringLiteral("UsersPanel25"));
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(QStringLiteral("Combo1_25"));
    m_chooser->addItems(users::queryItems());
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1_25"));
    m_model = new ListModel(this);
    m_model->setColumns(users::listColumns());
    m_view = new ListView(this);
    m_view->setObjectName(QStringLiteral("ListView1_33"));
    m_view->setListModel(m_model);

    auto button = [this](int index, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QStringLiteral("Command25_%1").arg(index));
        return b;
    };
    auto* query = new QHBoxLayout;
    query->addWidget(new QLabel(QStringLiteral("查询条件"), this));
    query->addWidget(m_chooser);
    query->addWidget(m_text, 1);
    QPushButton* find = button(7, QStringLiteral("查询"));
    query->addWidget(find);
    auto* buttons = new QHBoxLayout;
    QPushButton* addButton = button(1, QStringLiteral("添加"));
    QPushButton* modifyButton = button(2, QStringLiteral("修改"));
    QPushButton* deleteButton = button(3, QStringLiteral("删除"));
    QPushButton* excel = button(4, QStringLiteral("Excel 输出"));
    QPushButton* print = button(6, QStringLiteral("打印"));
    for (QPushButton* b : {addButton, modifyButton, deleteButton, excel, print})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(query);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);

    connect(find, &QPushButton::clicked, this, &UsersPanel::runQuery);
    connect(m_text, &QLineEdit::returnPressed, this, &UsersPanel::runQuery);
    connect(addButton, &QPushButton::clicked, this, &UsersPanel::add);
    connect(modifyButton, &QPushButton::clicked, this, &UsersPanel::modify);
    connect(m_view, &ListView::rowActivated, this, &UsersPanel::modify);
    connect(deleteButton, &QPushButton::clicked, this, &UsersPanel::removeLine);
    connect(excel, &QPushButton::clicked, this, [this] { exportListInteractive(this, m_view); });
    connect(print, &QPushButton::clicked, this,
            [this] { printListInteractive(this, m_db, m_view, QStringLiteral("用户信息")); });
}

UsersPanel::~UsersPanel() = default;

void UsersPanel::LoadYongHu()
{
    guarded(this, [&] { m_model->setRows(users::lines(m_db, m_condition)); });
    m_view->selectFirstRow();
}

void UsersPanel::runQuery()
{
    m_condition = users::condition(m_chooser->currentText(), m_text->text());
    LoadYongHu();
}

void UsersPanel::add()
{
    openForm(UserForm::Mode::Add);
}

void UsersPanel::modify()
{
    openForm(UserForm::Mode::Modify);
}

void UsersPanel::openForm(UserForm::Mode mode)
{
    const int row = m_view->currentRowIndex();
    const bool modifying = mode == UserForm::Mode::Modify;
    if (modifying && (m_model->rowCount() == 0 || row < 0))
        return;
    UserForm form(m_db, m_prompt, mode, modifying ? m_model->rowAt(row) : ListRow(), this);
    if (form.exec() != QDialog::Accepted)
        return;
    m_view->putSavedRow(modifying ? row : -1, form.savedLine());
}

void UsersPanel::removeLine()
{
    const int row = m_view->currentRowIndex();
    if (m_model->rowCount() == 0 || row < 0)
        return;
    const ListRow line = m_model->rowAt(row);
    bool removed = false;
    guarded(this, [&] { removed = users::remove(m_db, m_prompt, users::rowIdOf(line), line.value(users::ColCode)); });
    if (!removed)
        return;
    m_model->removeRowAt(row);
    m_view->selectFirstRow();
}

} // namespace merxa
