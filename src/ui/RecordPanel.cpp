/*
 * Builds a record list panel from a RecordKind and a RecordScreen: an optional query row, a
 * ListModel-backed ListView and a row of action buttons, each routed through one lambda to add,
 * modify, delete, export, print or close. runQuery stores a condition, and load() applies it each
 * time it refills the model. add and modify share openForm, which runs either the screen's own
 * editRecord or a RecordForm through runDialog and hands the saved line to the view. addLineButton
 * inserts caller buttons at m_extraAt, just before the stretch. RecordWindow wraps one panel in a
 * dialog, accepts on closeRequested and loads the panel once at construction.
 */
#include "ui/RecordPanel.h"

#include "core/ListModel.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"
#include "ui/RecordForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

// kind, screen, db and prompt are kept by reference, so they must outlive the panel; only outputs
// is moved in and owned.
RecordPanel::RecordPanel(const RecordKind& kind, const RecordScreen& screen, Database& db, Prompt& prompt,
                         ListOutputs outputs, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_screen(screen)
    , m_db(db)
    , m_prompt(prompt)
    , m_outputs(std::move(outputs))
{
    setObjectName(screen.objectName);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    // The query line comes first in the focus order.
    if (!screen.chooserName.isEmpty()) {
        // An empty chooserName builds no query row: m_chooser and m_text stay null, and runQuery
        // then keeps the stored condition as it was.
        m_chooser = new QComboBox(this);
        m_chooser->setObjectName(screen.chooserName);
        m_chooser->addItems(kind.queryFields);
        m_text = new QLineEdit(this);
        m_text->setObjectName(screen.textName);
        auto* find = new QPushButton(QStringLiteral("查询"), this);
        find->setObjectName(screen.queryButton);
        auto* query = new QHBoxLayout;
        query->addWidget(new QLabel(QStringLiteral("查询条件"), this));
        query->addWidget(m_chooser);
        query->addWidget(m_text, 1);
        query->addWidget(find);
        lay->addLayout(query);
        // The button and Enter in the text box run the same query.
        connect(find, &QPushButton::clicked, this, &RecordPanel::runQuery);
        connect(m_text, &QLineEdit::returnPressed, this, &RecordPanel::runQuery);
    }
    m_model = new ListModel(this);
    // Only the columns are set here; rows arrive in load().
    m_model->setColumns(kind.listColumns());
    m_view = new ListView(this);
    m_view->setObjectName(screen.listName);
    m_view->setListModel(m_model);
    lay->addWidget(m_view, 1);

    auto* buttons = new QHBoxLayout;
    bool stretched = false;
    for (const RecordButton& spec : screen.buttons) {
        // The stretch goes in once, just before the first Close button, so Close stands apart on
        // the right. m_extraAt records the stretch's index: with Add, Modify, Close, the stretch
        // is at 2 and Close at 3.
        if (spec.action == RecordAction::Close && !stretched) {
            m_extraAt = buttons->count();
            buttons->addStretch();
            stretched = true;
        }
        auto* b = new QPushButton(spec.caption, this);
        b->setObjectName(spec.objectName);
        // Not auto-default, so a focused button inside a dialog does not become the one Enter
        // presses.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        // The action is captured by value. Export and Print do nothing when the caller gave no
        // ListOutputs function.
        connect(b, &QPushButton::clicked, this, [this, action = spec.action] {
            switch (action) {
            case RecordAction::Add: return add();
            case RecordAction::Modify: return modify();
            case RecordAction::Delete: return removeLine();
            case RecordAction::Export:
                if (m_outputs.exportList)
                    m_outputs.exportList(this, m_view);
                return;
            case RecordAction::Print:
                if (m_outputs.printList)
                    m_outputs.printList(this, m_view, m_kind.title);
                return;
            case RecordAction::Close: Q_EMIT closeRequested(); return;
            }
        });
    }
    m_buttons = buttons;
    // With no Close button the stretch goes at the end, and caller buttons still follow the
    // screen's own.
    if (!stretched) {
        m_extraAt = buttons->count();
        buttons->addStretch();
    }
    lay->addLayout(buttons);

    // A row activation then opens the same form as 修改.
    if (screen.activateModifies)
        connect(m_view, &ListView::rowActivated, this, &RecordPanel::modify);
}

QPushButton* RecordPanel::addLineButton(const QString& objectName, const QString& caption,
                                        std::function<void(const ListRow* line)> act)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    // The post-increment keeps later caller buttons in call order, each still before the stretch.
    m_buttons->insertWidget(m_extraAt++, b);
    connect(b, &QPushButton::clicked, this, [this, act = std::move(act)] {
        const int row = m_view->currentRowIndex();
        // act gets a pointer to a local copy that is valid only during the call. It gets null when
        // the list is empty or has no current row.
        if (m_model->rowCount() > 0 && row >= 0) {
            const ListRow line = m_model->rowAt(row);
            act(&line);
        } else {
            act(nullptr);
        }
    });
    return b;
}

void RecordPanel::load()
{
    // The stored condition is reused, so a reload after an edit keeps the last query.
    guarded(this, [&] { m_model->setRows(records::lines(m_db, m_kind, m_condition)); });
    m_view->selectFirstRow();
}

void RecordPanel::runQuery()
{
    if (m_chooser)
        m_condition = records::condition(m_kind, m_chooser->currentText(), m_text->text());
    load();
}

void RecordPanel::add()
{
    openForm(false);
}

void RecordPanel::modify()
{
    openForm(true);
}

void RecordPanel::openForm(bool modify)
{
    const int row = m_view->currentRowIndex();
    // Modify with no current row returns silently. Add goes on with an empty ListRow.
    if (modify && (m_model->rowCount() == 0 || row < 0))
        return;
    const ListRow line = modify ? m_model->rowAt(row) : ListRow();
    ListRow saved;
    // A caller-set runDialog is used if present; otherwise the form runs modally through exec.
    const DialogRunner run = runDialog ? runDialog : [](QDialog& form) { return form.exec(); };
    if (m_screen.editRecord) {
        // editRecord gets null for add and the current line for modify. A false return means
        // nothing was saved and the view is left untouched.
        if (!m_screen.editRecord(run, this, m_db, m_prompt, modify ? &line : nullptr, saved))
            return;
    } else {
        RecordForm form(m_kind, m_screen, m_db, m_prompt, modify ? RecordForm::Mode::Modify : RecordForm::Mode::Add,
                        line, this);
        // Only an accepted form reaches putSavedRow.
        if (run(form) != QDialog::Accepted)
            return;
        saved = form.savedLine();
    }
    // Row -1 marks an added line; modify replaces the row it edited.
    m_view->putSavedRow(modify ? row : -1, saved);
}

void RecordPanel::removeLine()
{
    const int row = m_view->currentRowIndex();
    if (m_model->rowCount() == 0 || row < 0)
        return;
    bool removed = false;
    // removed stays false unless records::remove returns true inside guarded, so the model keeps
    // the row otherwise.
    guarded(this, [&] { removed = records::remove(m_db, m_prompt, m_kind, m_model->rowAt(row)); });
    if (!removed)
        return;
    m_model->removeRowAt(row);
    m_view->selectFirstRow();
}

RecordWindow::RecordWindow(const RecordKind& kind, const RecordScreen& screen, Database& db, Prompt& prompt,
                           ListOutputs outputs, QWidget* parent)
    : QDialog(parent)
{
    // The panel's constructor sets its objectName to screen.objectName. That name is then
    // overwritten with a "Panel" suffix, so the window and the panel do not share one name.
    m_panel = new RecordPanel(kind, screen, db, prompt, std::move(outputs), this);
    setObjectName(screen.objectName);
    m_panel->setObjectName(screen.objectName + QStringLiteral("Panel"));
    setWindowTitle(screen.caption);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(7, 7, 7, 7);
    lay->addWidget(m_panel);
    // A default, invalid QSize leaves the size to the layout.
    if (screen.windowSize.isValid())
        resize(screen.windowSize);
    connect(m_panel, &RecordPanel::closeRequested, this, &QDialog::accept);
    m_panel->load();
}

} // namespace merxa
