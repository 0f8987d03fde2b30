#pragma once
// Pieces the till's small dialogs share.
//
// DialogKeys: keys that press a window's buttons wherever the focus is: the window sees
// them before the box that has the focus (Enter confirms even in a money
// box, F4 deletes even with the focus in the list).
#include <QList>
#include <QObject>

class QAbstractButton;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace merxa {

struct KeyButton {
    int key;                  // Qt::Key
    QAbstractButton* button;  // pressed by the key
};

class DialogKeys : public QObject {
    Q_OBJECT
public:
    // Watches the window and every widget in it; Enter and the keypad's
    // Enter count as the same key.
    DialogKeys(QWidget* window, QList<KeyButton> keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QList<KeyButton> m_keys;
};

class MoneyBox;

// The one value box of a value dialog (Text1): large type, starting at
// "0.00" with the text selected so that typing replaces it.
MoneyBox* valueBox(QWidget* parent);

// "确定" (Command1) and "取消" (Command2), right-aligned, wired to the
// dialog's accept and reject.
struct OkCancel {
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* row;
};
OkCancel okCancelRow(QDialog* dialog);

} // namespace merxa
