#pragma once
// "储值充值" (frmChongZhi): a member's stored value. Shows the card, the
// name, the balance and every movement with its balance before and after;
// "充值 Enter" tops it up by the amount typed, paid by the method chosen
// (储值卡 itself is not offered), and hands the movement to printSlip for
// its receipt. ESC closes. The money is moved by storedvalue::topUp.
#include "members/StoredValue.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace merxa {

class Database;
class MoneyBox;
class Prompt;

class TopUpDialog : public QDialog {
    Q_OBJECT
public:
    // operatorName: who takes the money; till: the shift it falls into.
    TopUpDialog(Database& db, Prompt& prompt, const QString& card, const QString& operatorName, const QString& till,
                QWidget* parent = nullptr);

    // A top-up was stored: its receipt (memberName for the slip).
    std::function<void(const storedvalue::Movement& done, const QString& memberName)> printSlip;

    MoneyBox* amountBox() const { return m_amount; }     // Text1
    QComboBox* methodBox() const { return m_method; }    // ComboPay
    QLabel* balanceLabel() const { return m_balance; }   // LabelBalance
    QTableWidget* movementList() const { return m_list; } // ListMovements

    void topUp(); // 充值 (Enter)

private:
    void showMember();

    Database& m_db;
    Prompt& m_prompt;
    QString m_card, m_name, m_operator, m_till;
    QLabel* m_balance;
    MoneyBox* m_amount;
    QComboBox* m_method;
    QLineEdit* m_note;
    QTableWidget* m_list;
};

} // namespace merxa
