#pragma once
// The money input box: after every change its text is the value formatted
// "0.00" ("0.00" when the text is no number). The caret stays where the user
// is typing, counted from the decimal point. A number typed after entering
// the box (Tab, Enter, a click anywhere in it) replaces the amount shown; a
// minus typed first starts a negative amount where negatives are allowed.
// A quantity box takes three places: "0.00", or "0.000" when the third is
// used; a fourth is not taken.
#include <QLineEdit>

namespace merxa {

class MoneyBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyBox(QWidget* parent = nullptr);

    double value() const;
    void setValue(double value);

    // Whether a minus may make the amount negative (default: yes).
    void setAllowNegative(bool allow) { m_allowNegative = allow; }
    // A quantity of up to three places instead of an amount (default: no).
    void setQuantity(bool quantity);

    // Where the caret goes after old text (caret at pos) became formatted.
    static int caretAfterFormat(const QString& typed, int pos, const QString& formatted);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void reformat();
    QString format(const QString& text) const;
    // Formats the text as it stands, a pending sign included.
    void formatNow();
    void setTextQuietly(const QString& text);
    bool m_busy = false;
    bool m_allowNegative = true;
    bool m_quantity = false;
    QString m_shown; // the text as last formatted, for a refused fourth place
    // The box was just entered: the next number typed replaces the amount.
    bool m_fresh = false;
};

} // namespace merxa
