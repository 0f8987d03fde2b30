/*
 * Helpers for the till's small dialogs. DialogKeys filters key events on a window and its widgets
 * and clicks the button bound to a key; valueBox and okCancelRow build a preset money box and a
 * wired button row.
 */
#include "docscreens/DialogControls.h"

#include "ui/MoneyBox.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace merxa {

DialogKeys::DialogKeys(QWidget* window, QList<KeyButton> keys)
    : QObject(window)
    , m_window(window)
    , m_keys(std::move(keys))
{
    // Only widgets that exist now are watched, so the filter must be made after the window's
    // widgets.
    window->installEventFilter(this);
    for (QWidget* w : window->findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != m_window)
        return false;
    auto* k = static_cast<QKeyEvent*>(event);
    // Any modifier but the keypad's lets the key pass, so Ctrl or Shift combinations reach the
    // focused widget.
    if (k->modifiers() & ~Qt::KeypadModifier)
        return false;
    const int key = k->key() == Qt::Key_Enter ? Qt::Key_Return : k->key();
    for (const KeyButton& kb : m_keys) {
        // A disabled button does not take the key, and with two bindings for one key the first
        // enabled one wins.
        if (kb.key != key || !kb.button || !kb.button->isEnabled())
            continue;
        // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress rather than fire a
        // shortcut; that KeyPress then clicks the button.
        if (event->type() == QEvent::ShortcutOverride) {
            // Claims the key before a shortcut can.
            event->accept();
            return true;
        }
        kb.button->click();
        return true;
    }
    return false;
}

MoneyBox* valueBox(QWidget* parent)
{
    auto* box = new MoneyBox(parent);
    box->setObjectName(QStringLiteral("Text1"));
    box->setMinimumWidth(220);
    QFont big = box->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    box->setFont(big);
    box->setText(QStringLiteral("0.00"));
    box->selectAll();
    return box;
}

OkCancel okCancelRow(QDialog* dialog)
{
    auto* ok = new QPushButton(QStringLiteral("确定"), dialog);
    ok->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setObjectName(QStringLiteral("Command2"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The row has no parent: the caller must add it to a layout.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return {ok, cancel, row};
}

} // namespace merxa
