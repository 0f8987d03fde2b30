/*
 * Builds a dialog with one input widget per field of a RecordKind and saves its texts through the
 * records functions. The constructor picks each widget from the field's choices, its input type
 * and the screen's memo and password lists, so index i of m_fields matches index i of kind.fields.
 * It then fills the widgets with presets, a proposed code and, when modifying, the list line.
 * setText() and text() convert between strings and each widget type. save() passes all the texts
 * in field order to records::save, which either names a field to correct or lets the dialog be
 * accepted.
 */
#include "ui/RecordForm.h"

#include "ui/EnterChain.h"
#include "ui/ErrorReport.h"
#include "ui/MoneyBox.h"
#include "store/Format.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

RecordForm::RecordForm(const RecordKind& kind, const RecordScreen& screen, Database& db, Prompt& prompt, Mode mode,
                       const ListRow& line, QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_db(db)
    , m_prompt(prompt)
    , m_mode(mode)
{
    setObjectName(screen.formName);
    setWindowTitle(screen.formCaption);
    auto* grid = new QGridLayout;
    for (int i = 0; i < kind.fields.size(); ++i) {
        const RecordField& f = kind.fields.at(i);
        QWidget* w;
        // A field with fixed choices or a database source gets a combo box; the fixed choices come
        // first and the database ones are appended.
        if (!f.choices.isEmpty() || f.choicesFrom) {
            auto* c = new QComboBox(this);
            c->addItems(f.choices);
            if (f.choicesFrom)
                guarded(this, [&] { c->addItems(f.choicesFrom(db)); });
            w = c;
        } else if (f.input == QStringLiteral("money")) {
            auto* m = new MoneyBox(this);
            m->setValue(0);
            w = m;
        } else if (f.input == QStringLiteral("date")) {
            auto* d = new QDateEdit(QDate::currentDate(), this);
            d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            d->setCalendarPopup(true);
            w = d;
        } else if (screen.memoFields.contains(f.column)) {
            auto* t = new QPlainTextEdit(this);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            t->setTabChangesFocus(true);
            t->setFixedHeight(60);
            w = t;
        } else {
            auto* e = new QLineEdit(this);
            if (screen.passwordFields.contains(f.column))
                e->setEchoMode(QLineEdit::Password);
            w = e;
        }
        // Names count from 1: field 0 is Text1.
        w->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        w->setMinimumWidth(220);
        m_fields << w;
        grid->addWidget(new QLabel(f.label, this), i, 0);
        grid->addWidget(w, i, 1);
        for (const RecordMoreButton& more : screen.moreButtons) {
            auto* combo = qobject_cast<QComboBox*>(w);
            if (more.column != f.column || !combo)
                continue;
            auto* b = new QPushButton(QStringLiteral("..."), this);
            b->setObjectName(more.objectName);
            b->setAutoDefault(false);
            b->setFixedWidth(30);
            grid->addWidget(b, i, 2);
            // When the add callback reports success, the list is rebuilt from the field's choices
            // and the database, and the last entry is selected.
            connect(b, &QPushButton::clicked, this, [this, combo, add = more.add, i] {
                if (!add || !add(this))
                    return;
                const RecordField& field = m_kind.fields.at(i);
                combo->clear();
                combo->addItems(field.choices);
                if (field.choicesFrom)
                    guarded(this, [&] { combo->addItems(field.choicesFrom(m_db)); });
                combo->setCurrentIndex(combo->count() - 1);
            });
        }
        // Presets apply only when adding.
        if (mode == Mode::Add && f.preset)
            setText(i, f.preset());
    }
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Only 取消 is made non-auto-default; 保存 keeps the QPushButton default it has inside a dialog.
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    if (screen.formMinimumWidth > 0)
        setMinimumWidth(screen.formMinimumWidth);

    new EnterChain(m_fields, save, this);
    connect(save, &QPushButton::clicked, this, &RecordForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Field 0 gets the proposed code in either mode; when modifying, the loop below replaces it,
    // since that loop sets every field.
    guarded(this, [&] { setText(0, records::proposeCode(m_db, m_kind)); });
    if (mode == Mode::Modify) {
        // The texts of the line as shown; a field the list does not show
        // from the row itself.
        m_rowid = records::rowId(line);
        QStringList stored;
        for (int i = 0; i < m_fields.size(); ++i) {
            int c = 0;
            while (c < kind.columns.size() && kind.columns.at(c).source() != kind.fields.at(i).column)
                ++c;
            if (c < kind.columns.size() && c < line.size()) {
                setText(i, line.at(c));
                continue;
            }
            // The row is loaded only on first need, and stored.value(i) gives an empty text when
            // the loaded list is shorter.
            if (stored.isEmpty())
                guarded(this, [&] { stored = records::load(m_db, m_kind, m_rowid); });
            setText(i, stored.value(i));
        }
    }
    // Assumes the kind has at least one field, as setText(0, ...) above does too.
    m_fields.first()->setFocus();
}

void RecordForm::setText(int i, const QString& v)
{
    QWidget* w = m_fields.at(i);
    // MoneyBox is tested before QLineEdit because it derives from it, so its text is parsed and
    // reformatted; a date reads only the first ten characters, dropping any time part.
    if (auto* m = qobject_cast<MoneyBox*>(w))
        m->setValue(toNumber(v));
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(v);
    else if (auto* d = qobject_cast<QDateEdit*>(w))
        d->setDate(QDate::fromString(v.trimmed().left(10), QStringLiteral("yyyy-MM-dd")));
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A stored value no longer among the choices stays shown and is kept.
        if (!c->isEditable() && !v.isEmpty() && c->findText(v) < 0)
            c->addItem(v);
        c->setCurrentText(v);
    }
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        t->setPlainText(v);
}

QString RecordForm::text(int i) const
{
    QWidget* w = m_fields.at(i);
    // A MoneyBox is read here too, returning its formatted text.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* d = qobject_cast<QDateEdit*>(w))
        return fmtDate(d->date());
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    return {};
}

void RecordForm::save()
{
    QStringList values;
    for (int i = 0; i < m_fields.size(); ++i)
        values << text(i);
    int bad = -1;
    // A false result from guarded() ends the save with the dialog left open.
    if (!guarded(this, [&] { bad = records::save(m_db, m_prompt, m_kind, values, m_rowid, &m_saved); }))
        return;
    // A non-negative result names the field to correct: it gets focus, and a line box has its text
    // selected for retyping.
    if (bad >= 0) {
        m_fields.at(bad)->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(m_fields.at(bad)))
            e->selectAll();
        return;
    }
    accept();
}

} // namespace merxa
