/*
 * Provides Enter-to-next-field as an event filter on each field. It is also installed on the line
 * edit inside an editable combo box, because key presses reach that inner widget. eventFilter
 * finds the field the key came from and leaves Enter to a combo whose list is open. Otherwise it
 * moves the focus on when the field has a value. Enter in any listed field is consumed, so an
 * empty field swallows it.
 */
#include "ui/EnterChain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace merxa {

EnterChain::EnterChain(QList<QWidget*> fields, QWidget* last, QObject* parent)
    : QObject(parent)
    , m_fields(std::move(fields))
    , m_last(last)
{
    for (QWidget* w : m_fields) {
        w->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
}

// Widgets of any other type count as filled, so Enter always moves past them.
bool EnterChain::hasValue(QWidget* field)
{
    if (auto* e = qobject_cast<QLineEdit*>(field))
        return !e->text().trimmed().isEmpty();
    if (auto* c = qobject_cast<QComboBox*>(field))
        return !c->currentText().trimmed().isEmpty();
    if (auto* t = qobject_cast<QPlainTextEdit*>(field))
        return !t->toPlainText().trimmed().isEmpty();
    return true;
}

bool EnterChain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    QWidget* w = qobject_cast<QWidget*>(watched);
    int i = m_fields.indexOf(w);
    if (i < 0 && w)
        i = m_fields.indexOf(w->parentWidget()); // the line edit of a drop-down
    if (i < 0)
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(m_fields.at(i)); combo && combo->view()->isVisible())
        return false; // Enter chooses in the open list first
    if (hasValue(m_fields.at(i)))
        (i + 1 < m_fields.size() ? m_fields.at(i + 1) : m_last)->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace merxa
