#pragma once
// "交班" (frmShift): the till's shift. With no shift open it opens one: the
// float counted into the drawer (备用金) and "开班 Enter". With one open it
// shows what the drawer should hold — float, cash taken, change given, cash
// refunds, payouts, the expected cash — and the takings per method; a payout
// is written with "现金支出 F2"; the cashier types the cash counted and
// "交班 Enter" closes the shift, stores the difference and hands the closed
// shift to printSlip. ESC goes back to the till. Every figure comes from
// counter:: (frontdesk/CounterMoney.h); failures go to the prompt and
// leave the shift as it was.
#include "frontdesk/CounterMoney.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace merxa {

class Database;
class MoneyBox;
class Prompt;

class ShiftDialog : public QDialog {
    Q_OBJECT
public:
    ShiftDialog(Database& db, Prompt& prompt, const QString& till, const QString& user, QWidget* parent = nullptr);

    // The closed shift, for its slip.
    std::function<void(const counter::Shift&)> printSlip;

    bool shiftOpen() const { return m_shift.isOpen(); }
    const counter::Shift& shift() const { return m_shift; }

    MoneyBox* amountBox() const { return m_amount; }  // Text1: 备用金 or 实点现金
    MoneyBox* payoutBox() const { return m_payout; }  // Text3
    QLineEdit* payoutNote() const { return m_note; }  // Text4
    QLabel* differenceLabel() const { return m_difference; }
    QTableWidget* takingsTable() const { return m_takings; }

    void confirm();   // 开班 / 交班 (Enter)
    void addPayout(); // 现金支出 (F2)

private:
    void showShift();
    void showDifference();

    Database& m_db;
    Prompt& m_prompt;
    QString m_till, m_user;
    counter::Shift m_shift;
    QLabel* m_title = nullptr;
    QLabel* m_figures = nullptr;
    QLabel* m_amountLabel = nullptr;
    QLabel* m_difference = nullptr;
    MoneyBox* m_amount = nullptr;
    MoneyBox* m_payout = nullptr;
    QLineEdit* m_note = nullptr;
    QWidget* m_payoutRow = nullptr;
    QTableWidget* m_takings = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_payoutButton = nullptr;
};

} // namespace merxa
