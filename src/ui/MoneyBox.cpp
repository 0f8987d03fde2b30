#include "ui/MoneyBox.h"

#include "store/Format.h"

#include <QKeyEvent>
#include <QTimer>

namespace merxa {

MoneyBox::MoneyBox(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, &MoneyBox::reformat);
    reformat();
}

double MoneyBox::value() const
{
    return toNumber(text());
}

void MoneyBox::setValue(double value)
{
    setText(fmtMoney(value));
}

int MoneyBox::caretAfterFormat(const QString& typed, int pos, const QString& formatted)
{
    auto dot = [](const QString& s) {
        const int i = s.indexOf(u'.');
        return i < 0 ? int(s.size()) : i;
    };
    const int fromDot = pos - dot(typed);
    return qBound(0, dot(formatted) + fromDot, int(formatted.size()));
}

void MoneyBox::reformat()
{
    if (m_busy)
        return;
    const QString typed = text();
    const QString formatted = fmtMoney(typed);
    if (formatted == typed)
        return;
    const int pos = cursorPosition();
    m_busy = true;
    setText(formatted);
    setCursorPosition(caretAfterFormat(typed, pos, formatted));
    m_busy = false;
}

void MoneyBox::keyPressEvent(QKeyEvent* event)
{
    // Typing the decimal point just before the existing one steps over it.
    if (event->text() == QStringLiteral(".") && !hasSelectedText() && cursorPosition() < text().size() &&
        text().at(cursorPosition()) == u'.') {
        cursorForward(false);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MoneyBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A new amount replaces the old one.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::ShortcutFocusReason || event->reason() == Qt::OtherFocusReason)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

} // namespace merxa
