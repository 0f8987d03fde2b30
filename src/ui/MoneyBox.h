#pragma once
// The money input box: after every change its text is the value formatted
// "0.00" ("0.00" when the text is no number). The caret stays where the user
// is typing, counted from the decimal point.
#include <QLineEdit>

namespace merxa {

class MoneyBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyBox(QWidget* parent = nullptr);

    double value() const;
    void setValue(double value);

    // Where the caret goes after old text (caret at pos) became formatted.
    static int caretAfterFormat(const QString& typed, int pos, const QString& formatted);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void reformat();
    bool m_busy = false;
};

} // namespace merxa
