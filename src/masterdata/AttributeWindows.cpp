/*
 * Builds the Qt windows for brands and units on top of the attributes functions. The list window
 * loads every row into a ListModel. Its buttons open the edit dialog to add (mode 0) or to change
 * the current row (mode -1), and after an accepted edit the dialog's saved line is put back into
 * the view. Delete asks first, removes the table row and only then the model row. Every database
 * call runs inside guarded, and in save a false result from guarded stops the dialog from closing.
 */
#include "masterdata/AttributeWindows.h"

#include "masterdata/FormSupport.h"
#include "core/ListModel.h"
#include "ui/ListView.h"
#include "ui/MessageBoxPrompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

AttributeEditDialog::AttributeEditDialog(const AttributeKind& kind, Database& db, int bMod, const ListRow* line,
                                         QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_db(db)
{
    setObjectName(kind.editObjectName);
    setWindowTitle(kind.editCaption);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("Text1"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text2"));
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Turning off auto-default keeps Cancel from becoming the default button when it gets focus.
    cancel->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("编号"), m_code);
    form->addRow(QStringLiteral("名称"), m_name);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    setMinimumWidth(300);

    new EnterChain({m_code, m_name}, save, this);
    connect(save, &QPushButton::clicked, this, &AttributeEditDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The next free code is always filled in first; in change mode the line's code overwrites it
    // just below.
    guarded(this, [&] { m_code->setText(attributes::proposeCode(m_db, m_kind)); });
    // Change mode needs a line holding at least code and name. Otherwise m_loadedCode stays empty,
    // and attributes::save then inserts instead of updating.
    if (bMod == -1 && line && line->size() >= 2) {
        m_loadedCode = line->at(0);
        m_code->setText(line->at(0));
        m_name->setText(line->at(1));
    }
    m_code->setFocus();
}

void AttributeEditDialog::save()
{
    MessageBoxPrompt prompt(this);
    attributes::Field bad = attributes::Field::None;
    // When guarded reports a failure, the dialog stays open and nothing else changes.
    if (!guarded(this, [&] { bad = attributes::save(m_db, prompt, m_kind, m_code->text(), m_name->text(), m_loadedCode); }))
        return;
    // A missing field returns with focus on that box and the dialog still open.
    if (bad == attributes::Field::Code)
        return m_code->setFocus();
    if (bad == attributes::Field::Name)
        return m_name->setFocus();
    // The saved line is the trimmed text, matching what attributes::save wrote, so the list shows
    // the stored values.
    m_saved = {m_code->text().trimmed(), m_name->text().trimmed()};
    accept();
}

int AttributeEditDialog::addFromGoodsForm(const AttributeKind& kind, Database& db, QWidget* parent)
{
    AttributeEditDialog d(kind, db, 0, nullptr, parent);
    // Always add mode with no line: accepted maps to 0 and any other result to -1.
    return d.exec() == QDialog::Accepted ? 0 : -1;
}

AttributeListWindow::AttributeListWindow(const AttributeKind& kind, Database& db, QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_db(db)
{
    setObjectName(kind.listObjectName);
    setWindowTitle(kind.listCaption);
    m_model = new ListModel(this);
    m_model->setColumns(attributes::listColumns());
    m_view = new ListView(this);
    m_view->setObjectName(kind.listViewName);
    m_view->setListModel(m_model);
    auto* buttons = new QHBoxLayout;
    // Every list button is created with auto-default off, so Return in the list presses none of
    // them.
    auto button = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button(kind.buttonPrefix + u'1', QStringLiteral("添加")), &QPushButton::clicked, this, [this] { edit(0); });
    connect(button(kind.buttonPrefix + u'2', QStringLiteral("修改")), &QPushButton::clicked, this, [this] { edit(-1); });
    connect(button(kind.buttonPrefix + u'3', QStringLiteral("删除")), &QPushButton::clicked, this,
            &AttributeListWindow::removeLine);
    buttons->addStretch();
    // 退出 accepts rather than rejects; open ignores the result either way.
    connect(button(QStringLiteral("cmdExit"), QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::accept);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_view, 1);
    lay->addLayout(buttons);
    resize(420, 400);

    guarded(this, [&] { m_model->setRows(attributes::lines(m_db, m_kind)); });
    // The first row is selected even when loading filled nothing.
    m_view->selectFirstRow();
}

void AttributeListWindow::open(const AttributeKind& kind, Database& db, QWidget* parent)
{
    AttributeListWindow w(kind, db, parent);
    w.exec();
}

void AttributeListWindow::openBrandList(Database& db, Session&, QWidget* parent)
{
    open(AttributeKind::brand(), db, parent);
}

void AttributeListWindow::openUnitList(Database& db, Session&, QWidget* parent)
{
    open(AttributeKind::unit(), db, parent);
}

void AttributeListWindow::edit(int mode)
{
    // Changing a row needs a current row; adding does not.
    const int row = m_view->currentRowIndex();
    if (mode == -1 && row < 0)
        return;
    bMod = mode;
    // The line is copied into a local, so the pointer handed to the dialog stays valid for the
    // whole exec.
    const ListRow line = row >= 0 ? m_model->rowAt(row) : ListRow();
    AttributeEditDialog d(m_kind, m_db, bMod, mode == -1 ? &line : nullptr, this);
    if (d.exec() != QDialog::Accepted)
        return;
    // The changed row's index is passed for a change, and -1 for an add.
    m_view->putSavedRow(mode == -1 ? row : -1, d.savedLine());
}

void AttributeListWindow::removeLine()
{
    const int row = m_view->currentRowIndex();
    if (row < 0)
        return;
    MessageBoxPrompt prompt(this);
    bool removed = false;
    // The code sent to the delete is read from column 0 of the current model row.
    guarded(this, [&] { removed = attributes::remove(m_db, prompt, m_kind, m_model->cell(row, 0)); });
    if (!removed)
        return;
    // The model row is dropped only after the table delete reported success, and the selection
    // then returns to the first row.
    m_model->removeRowAt(row);
    m_view->selectFirstRow();
}

} // namespace merxa
