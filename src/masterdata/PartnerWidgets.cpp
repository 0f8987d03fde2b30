/*
 * Builds the on-screen side of suppliers, customers and employees from one PartnerKind: a modal
 * record form and a query panel with its list. The panel keeps the last query condition and
 * reloads the list through partners::lines. It writes the mode (0 add, -1 change) into
 * session.bMod and then opens PartnerForm, which reads that mode to decide whether to fill itself
 * from the selected line. The form hands its texts to partners::save in field order, and the panel
 * puts the form's saved line back into the list.
 */
#include "masterdata/PartnerWidgets.h"

#include "masterdata/FormSupport.h"
#include "output/ListOutput.h"
#include "core/Session.h"
#include "core/ListModel.h"
#include "ui/ListView.h"
#include "ui/FileDialogChooser.h"
#include "ui/MessageBoxPrompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

// There is one input per kind field, in field order, so field index i, widget Text(i+1) and grid
// row i all match. save and the loaded line both rely on that order.
PartnerForm::PartnerForm(const PartnerKind& kind, Database& db, Session& session, const ListRow* line,
                         QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_db(db)
{
    setObjectName(kind.formObjectName);
    setWindowTitle(kind.title);
    auto* grid = new QGridLayout;
    for (int i = 0; i < kind.fields.size(); ++i) {
        const PartnerField& f = kind.fields.at(i);
        QWidget* w;
        // Only the employee 性别 field gets a fixed 男/女 choice and only the customer 备注 a multi-line
        // box. Every other field, including the supplier and employee remarks, is a one-line edit.
        if (kind.id == PartnerKind::Employee && f.column == QStringLiteral("性别")) {
            auto* c = new QComboBox(this);
            c->addItems({QStringLiteral("男"), QStringLiteral("女")});
            w = c;
        } else if (kind.id == PartnerKind::Customer && f.column == QStringLiteral("备注")) {
            auto* t = new QPlainTextEdit(this);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            t->setTabChangesFocus(true);
            t->setFixedHeight(60);
            w = t;
        } else {
            w = new QLineEdit(this);
        }
        w->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        w->setMinimumWidth(220);
        m_fields << w;
        grid->addWidget(new QLabel(f.label, this), i, 0);
        grid->addWidget(w, i, 1);
    }
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);

    new EnterChain(m_fields, save, this);
    connect(save, &QPushButton::clicked, this, &PartnerForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Writes a value into whichever of the three widget kinds sits at index i; text() reads them
    // back the same way.
    auto setText = [this](int i, const QString& v) {
        QWidget* w = m_fields.at(i);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(v);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentText(v);
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            t->setPlainText(v);
    };
    // The proposed code fills field 0 first. When a line is being changed, the loop below
    // overwrites it with the line's own code. If proposing the code fails, field 0 is left
    // unfilled.
    guarded(this, [&] { setText(0, partners::proposeCode(m_db, m_kind)); });
    // Values load only when bMod is -1 and a line is given, and the loop stops at the shorter of
    // the field count and the line length. m_loadedCode is what makes partners::save update
    // instead of insert. It also names the row to update when the code field is edited.
    if (session.bMod == -1 && line) {
        for (int i = 0; i < m_fields.size() && i < line->size(); ++i)
            setText(i, line->at(i));
        m_loadedCode = line->value(0);
    }
    m_fields.first()->setFocus();
}

QString PartnerForm::text(int i) const
{
    QWidget* w = m_fields.at(i);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    return {};
}

// Collects every field and lets partners::save validate and write. If save reports a bad field, or
// guarded reports a failure, the form stays open, focused on that field in the first case;
// otherwise it is accepted. m_saved receives the list line only on a successful save.
void PartnerForm::save()
{
    QStringList values;
    for (int i = 0; i < m_fields.size(); ++i)
        values << text(i);
    MessageBoxPrompt prompt(this);
    int bad = -1;
    if (!guarded(this, [&] { bad = partners::save(m_db, prompt, m_kind, values, m_loadedCode, &m_saved); }))
        return;
    if (bad >= 0)
        return m_fields.at(bad)->setFocus();
    accept();
}

// No line is passed, so m_loadedCode stays empty and save inserts a new row.
int PartnerForm::open(const PartnerKind& kind, Database& db, Session& session, QWidget* parent)
{
    PartnerForm form(kind, db, session, nullptr, parent);
    return form.exec() == QDialog::Accepted ? 0 : -1;
}

PartnerPanel::PartnerPanel(PartnerKind::Id id, Database& db, Session& session, QWidget* parent)
    : QWidget(parent)
    , m_kind(PartnerKind::get(id))
    , m_db(db)
    , m_session(session)
{
    // Object names carry the kind's indexes: for suppliers that is panel 17 with Combo1_32,
    // Text1_20 and ListView1_22.
    setObjectName(QStringLiteral("PartnerPanel%1").arg(m_kind.panelIndex));
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(QStringLiteral("Combo1_%1").arg(m_kind.comboIndex));
    m_chooser->addItems(m_kind.queryFields);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1_%1").arg(m_kind.textIndex));
    m_model = new ListModel(this);
    m_model->setColumns(partners::listColumns(m_kind));
    m_view = new ListView(this);
    m_view->setObjectName(QStringLiteral("ListView1_%1").arg(m_kind.listIndex));
    m_view->setListModel(m_model);

    // Button names join the panel number and the button index, e.g. Command17_7 for the supplier
    // 查询 button.
    auto button = [this](int index, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QStringLiteral("Command%1_%2").arg(m_kind.panelIndex).arg(index));
        return b;
    };
    auto* query = new QHBoxLayout;
    query->addWidget(new QLabel(QStringLiteral("查询条件"), this));
    query->addWidget(m_chooser);
    query->addWidget(m_text, 1);
    QPushButton* find = button(7, QStringLiteral("查询"));
    query->addWidget(find);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = button(1, QStringLiteral("添加"));
    QPushButton* modify = button(2, QStringLiteral("修改"));
    QPushButton* del = button(3, QStringLiteral("删除"));
    QPushButton* excel = button(4, QStringLiteral("Excel 输出"));
    QPushButton* print = button(6, QStringLiteral("打印"));
    for (QPushButton* b : {add, modify, del, excel, print})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(query);
    lay->addWidget(m_view, 1);
    lay->addLayout(buttons);

    connect(find, &QPushButton::clicked, this, &PartnerPanel::runQuery);
    connect(m_text, &QLineEdit::returnPressed, this, &PartnerPanel::runQuery);
    connect(add, &QPushButton::clicked, this, [this] { edit(0); });
    connect(modify, &QPushButton::clicked, this, [this] { edit(-1); });
    connect(m_view, &ListView::rowActivated, this, [this] { edit(-1); });
    connect(del, &QPushButton::clicked, this, &PartnerPanel::removeLine);
    connect(excel, &QPushButton::clicked, this, [this] {
        MessageBoxPrompt prompt(this);
        FileDialogChooser files(this);
        exportListInteractive(this, prompt, files, m_view);
    });
    connect(print, &QPushButton::clicked, this, [this] {
        MessageBoxPrompt prompt(this);
        printListInteractive(prompt, m_db, m_view, m_kind.title);
    });
}

void PartnerPanel::load()
{
    // Replaces all rows with those matching m_condition, then selects the first row.
    guarded(this, [&] { m_model->setRows(partners::lines(m_db, m_kind, m_condition)); });
    m_view->selectFirstRow();
}

void PartnerPanel::runQuery()
{
    // The condition is rebuilt from the chosen field and the typed text and then stored. Later
    // load() calls, including LoadProvider, LoadCustomer and LoadWorker, repeat this query.
    m_condition = ListQuery::make(m_kind.queryFields, m_chooser->currentText(), m_text->text());
    load();
}

void PartnerPanel::edit(int mode)
{
    // Change mode needs a selected row in a non-empty list, while add runs regardless of
    // selection. bMod is set before the form is built because the form takes its mode from that
    // value.
    const int row = m_view->currentRowIndex();
    if (mode == -1 && (m_model->rowCount() == 0 || row < 0))
        return;
    m_session.bMod = mode;
    const ListRow line = row >= 0 ? m_model->rowAt(row) : ListRow();
    PartnerForm form(m_kind, m_db, m_session, mode == -1 ? &line : nullptr, this);
    if (form.exec() != QDialog::Accepted)
        return;
    // On add, -1 is passed as the row; on change, the edited row is passed. Cancelling leaves the
    // list untouched.
    m_view->putSavedRow(mode == -1 ? row : -1, form.savedLine());
}

void PartnerPanel::removeLine()
{
    // Nothing happens without a selected row. The list row goes only when partners::remove reports
    // a deletion, so a "no" answer leaves the list as it was. The code deleted is cell 0 of the
    // row.
    const int row = m_view->currentRowIndex();
    if (m_model->rowCount() == 0 || row < 0)
        return;
    MessageBoxPrompt prompt(this);
    bool removed = false;
    guarded(this, [&] { removed = partners::remove(m_db, prompt, m_kind, m_model->cell(row, 0)); });
    if (!removed)
        return;
    m_model->removeRowAt(row);
    m_view->selectFirstRow();
}

} // namespace merxa
