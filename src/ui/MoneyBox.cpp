#include "ui/MoneyBox.h"

#include "store/Format.h"

#include <QKeyEvent>
#include <QTimer>
#include <QToolTip>

namespace merxa {

namespace {
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool startsAmount(const QString& typed)
{
    return typed.size() == 1 && (isDigit(typed.at(0)) || typed.at(0) == u'.' || typed.at(0) == u'-');
}

// A printable key that is no part of a number (a letter, a space, "+").
bool refusedKey(const QString& typed)
{
    for (QChar c : typed)
        if (c.isPrint() && !isDigit(c) && c != u'.' && c != u'-')
            return true;
    return false;
}
} // namespace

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
    setText(m_quantity ? fmtQuantity(value) : fmtMoney(value));
}

void MoneyBox::setQuantity(bool quantity)
{
    m_quantity = quantity;
    formatNow();
}

QString MoneyBox::format(const QString& text) const
{
    return m_quantity ? fmtQuantity(toNumber(text)) : fmtMoney(text);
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

void MoneyBox::setTextQuietly(const QString& text)
{
    m_busy = true;
    setText(text);
    m_shown = text;
    m_busy = false;
}

void MoneyBox::reformat()
{
    if (m_busy)
        return;
    const QString typed = text();
    // A minus typed first waits for its digits ("-", "-0", "-0.").
    if (m_allowNegative && hasFocus() && typed.startsWith(u'-') && toNumber(typed) == 0.0 && typed.size() <= 3 &&
        typed.count(u'.') <= 1)
        return;
    const int pos = cursorPosition();
    const int dot = int(typed.indexOf(u'.'));
    if (m_quantity && dot >= 0 && typed.size() - dot - 1 > 3) {
        // A fourth place is not taken: the quantity stays as it was.
        setTextQuietly(m_shown);
        setCursorPosition(qBound(0, pos - 1, int(m_shown.size())));
        QToolTip::showText(mapToGlobal(QPoint(0, height())), QStringLiteral("数量最多三位小数。"), this);
        return;
    }
    const QString formatted = format(typed);
    m_shown = formatted;
    if (formatted == typed)
        return;
    setTextQuietly(formatted);
    setCursorPosition(caretAfterFormat(typed, pos, formatted));
}

void MoneyBox::formatNow()
{
    const QString formatted = format(text());
    if (formatted != text())
        setTextQuietly(formatted);
}

void MoneyBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Only what is part of a number is taken: a typo never changes the
    // amount silently. Shortcuts (Ctrl+A, Ctrl+C ...) pass.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && refusedKey(typed))
        return;
    if (typed == QStringLiteral("-") && !m_allowNegative) {
        QToolTip::showText(mapToGlobal(QPoint(0, height())), QStringLiteral("这里不能输入负数。"), this);
        return;
    }
    if (m_fresh && typed == QStringLiteral("-")) {
        // A new negative amount replaces the one shown.
        m_fresh = false;
        setTextQuietly(QStringLiteral("-"));
        setCursorPosition(1);
        return;
    }
    if (m_fresh && startsAmount(typed)) {
        // A new amount replaces the one shown, wherever the caret was.
        m_fresh = false;
        setTextQuietly(QString());
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!typed.isEmpty() || (event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control &&
                             event->key() != Qt::Key_Alt && event->key() != Qt::Key_Meta))
        m_fresh = false;
    if (typed == QStringLiteral("-")) {
        // A minus over a selection, or on no amount, starts a negative
        // amount; within an amount it turns its sign.
        const QString t = text();
        const int pos = cursorPosition();
        if (hasSelectedText() || toNumber(t) == 0.0) {
            setTextQuietly(QStringLiteral("-"));
            setCursorPosition(1);
        } else if (t.startsWith(u'-')) {
            setText(t.mid(1));
            setCursorPosition(qMax(0, pos - 1));
        } else if (toNumber(t) != 0.0) {
            setText(u'-' + t);
            setCursorPosition(pos + 1);
        }
        return;
    }
    // Typing the decimal point just before the existing one steps over it.
    if (typed == QStringLiteral(".") && !hasSelectedText() && cursorPosition() < text().size() &&
        text().at(cursorPosition()) == u'.') {
        cursorForward(false);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MoneyBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_fresh = true;
    // A new amount replaces the old one: show it selected.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::ShortcutFocusReason || event->reason() == Qt::OtherFocusReason)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void MoneyBox::focusOutEvent(QFocusEvent* event)
{
    // A minus left without digits is no amount.
    formatNow();
    QLineEdit::focusOutEvent(event);
}

} // namespace merxa
