#pragma once
// The till: the content of work panel Panel1_5, for the retail sale
// ("前台零售") and the retail return ("零售退货"). A thin view over
// RetailSale: the header boxes, the member boxes, the line list
// ListView1_7, the goods code box Text8, the big totals TextQtys and
// TextMoneys, and the buttons Command5_n that the function keys press.
// Every question and message goes to the Prompt it is handed.
#include "frontdesk/RetailSale.h"
#include "masterdata/GoodsPicker.h"

#include <QMap>
#include <QWidget>
#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace merxa {

class Database;
class Prompt;
class Session;

class RetailScreen : public QWidget, public GoodsPickTarget {
    Q_OBJECT
public:
    // buttons: the function-key buttons of the panel (Command5_2 ..
    // Command5_12) by index, made by the main window; the screen lays them
    // out and wires them. Missing ones are made here.
    RetailScreen(Database& db, Session& session, Prompt& prompt, QMap<int, QPushButton*> buttons = {},
                 QWidget* parent = nullptr);
    ~RetailScreen() override;

    // Opens the till for the current document kind ("零售" or "零售退货"):
    // next number, no lines, no member, 折扣 "1.00" (the menu entries S11
    // and S13 set the kind first).
    void open(const QString& kindName);
    void LoadQianTaiXiaoShou() { open(QStringLiteral("零售")); }
    void LoadQianTaiTuiHuo() { open(QStringLiteral("零售退货")); }

    // The retail documents browser's 修改: puts the stored document of that
    // number on the till (its kind, header and lines with their side data).
    // False when it is gone.
    bool loadDocument(const QString& number);

    RetailSale& sale() { return m_sale; }

    // --- What the screen asks of the rest of the program ---
    // Runs a dialog modally and returns its result (tests drive it instead).
    std::function<int(QDialog&)> execDialog;
    // Command5_1: the goods picker; by default frmGoodSelection.
    std::function<void()> pickGoods;
    // Command5_13: the member picker frmHYInfo; the card chosen, or empty.
    std::function<QString()> pickMember;
    // Command5_14: the member form frmHuiYuan to add; the card saved, or empty.
    std::function<QString()> addMember;
    // Command5_15: the customer form frmCustomer1 to add; true when saved.
    std::function<bool()> addCustomer;
    // Prints the receipt of a posted document (after the commit).
    std::function<void(const ReceiptSnapshot&)> printReceipt;
    // F9: opens the cash drawer.
    std::function<void()> openDrawer;
    // After a posting moved stock (the goods list shows stock).
    std::function<void()> stockChanged;

    // GoodsPickTarget: the picker hands a code over as if typed + Enter.
    void setGoodsCode(const QString& code) override;
    void goodsCodeEntered() override;

    // --- The keys and buttons ---
    void memberEntered();         // Enter in Text1_4
    void wholeDiscount();         // F1
    void editLine(DocAction action); // F2 F3 F4 F5
    void deleteLine();            // F6
    void clearLines();            // ESC
    void settle();                // F8
    void drawer();                // F9
    void hold();                  // F11
    void retrieve();              // F12
    void chooseGoods();           // Command5_1
    void chooseMember();          // Command5_13
    void newMember();             // Command5_14
    void newCustomer();           // Command5_15

    // The selected line, -1 when none.
    int selectedRow() const;
    QPushButton* button(int index) const { return m_buttons.value(index); }
    QLineEdit* codeBox() const { return m_code; }
    QLineEdit* cardBox() const { return m_card; }
    QTableView* lineView() const { return m_view; }
    QLabel* lastSaleLabel() const { return m_last; }

private:
    void build();
    QPushButton* takeButton(int index, const QString& caption);
    void wire();
    void showHeader();
    void showMember();
    void showTotals();
    void fillCustomers(const QString& select);
    void attachCard(const std::function<QString()>& source);
    void selectRow(int row);
    int run(QDialog& dialog);
    void focusCode();
    void focusBox(QLineEdit* box);

    Database& m_db;
    Session& m_session;
    Prompt& m_prompt;
    RetailSale m_sale;
    QMap<int, QPushButton*> m_buttons;

    QLineEdit* m_number = nullptr;   // Text1_0
    QLineEdit* m_operator = nullptr; // Text1_2
    QLineEdit* m_date = nullptr;     // Text1_60
    QComboBox* m_customer = nullptr; // Combo1_0
    QLineEdit* m_card = nullptr;     // Text1_4
    QLineEdit* m_memberType = nullptr; // Text1_3
    QLineEdit* m_memberName = nullptr; // Text1_6
    QLineEdit* m_discount = nullptr; // Text7
    QTableView* m_view = nullptr;    // ListView1_7
    QLineEdit* m_code = nullptr;     // Text8
    QLineEdit* m_qtys = nullptr;     // TextQtys
    QLineEdit* m_moneys = nullptr;   // TextMoneys
    QLabel* m_kindLabel = nullptr;   // says 零售 or 零售退货 beside the number
    QLabel* m_last = nullptr;        // the last sale's figures
};

} // namespace merxa
