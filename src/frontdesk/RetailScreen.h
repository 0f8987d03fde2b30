#pragma once
// The till: the content of work panel Panel1_5, for the retail sale
// ("前台零售") and the retail return ("零售退货"). A thin view over
// RetailSale: the header boxes with the customer box Combo1_0, the member
// boxes, and what every till has (TillScreen): the line list ListView1_7,
// the goods code box Text8, the big totals TextQtys and TextMoneys, and the
// buttons Command5_n that the function keys press.
// Every question and message goes to the Prompt it is handed.
#include "frontdesk/CounterMoney.h"
#include "frontdesk/RetailSale.h"
#include "docscreens/TillScreen.h"

class QComboBox;

namespace merxa {

class CustomerDisplay;
class TillDisplayFeed;

class RetailScreen : public TillScreen {
    Q_OBJECT
public:
    // keys: the panel's function-key buttons with their actions and
    // captions. buttons: those buttons (Command5_2 .. Command5_12) by index,
    // made by the main window; the screen lays them out and wires them.
    // Missing ones are made here.
    RetailScreen(Database& db, Session& session, Prompt& prompt, QList<ScreenButton> keys,
                 QMap<int, QPushButton*> buttons = {}, QWidget* parent = nullptr);
    ~RetailScreen() override;

    // Opens the till for the current document kind ("零售" or "零售退货"):
    // next number, no lines, no member, 折扣 "1.00" (the menu entries S11
    // and S13 set the kind first).
    void open(const QString& kindName);

    RetailSale& sale() { return m_sale; }
    Document& document() override { return m_sale; }

    // --- What the screen asks of the rest of the program ---
    // Command5_13: the member picker frmHYInfo; the card chosen, or empty.
    std::function<QString()> pickMember;
    // Command5_14: the member form frmHuiYuan to add; the card saved, or empty.
    std::function<QString()> addMember;
    // Prints the receipt of a posted document (after the commit).
    std::function<void(const ReceiptSnapshot&)> printReceipt;
    // F9: opens the cash drawer.
    std::function<void()> openDrawer;
    // Prints the slip of a shift just closed.
    std::function<void(const counter::Shift&)> printShiftSlip;

    // --- The till's own keys and buttons ---
    void memberEntered();         // Enter in Text1_4
    void settle();                // F8
    void drawer();                // F9
    void chooseMember();          // Command5_13
    void newMember();             // Command5_14
    void shift();                 // F7 交班: open or close the till's shift

    // The status line's shift (班次, or that none is open).
    void showShift();
    QLabel* shiftLabel() const { return m_shiftLabel; }

    QLineEdit* cardBox() const { return m_card; }
    QLabel* lastSaleLabel() const { return m_last; }
    // The status line beside the last sale: why receipts do not print ("": they do).
    void setPrinterNotice(const QString& text);
    QLabel* printerNoticeLabel() const { return m_printerNotice; }
    // The customer display this till feeds (none: null); its trouble shows
    // on the status line.
    void setCustomerDisplay(CustomerDisplay* display);
    QLabel* displayNoticeLabel() const { return m_displayNotice; }

protected:
    void actOwn(DocAction action) override;

private:
    void build();
    void wire();
    void showHeader();
    void showMember();
    void attachCard(const std::function<QString()>& source);

    RetailSale m_sale;

    QLineEdit* m_card = nullptr;     // Text1_4
    QLineEdit* m_memberType = nullptr; // Text1_3
    QLineEdit* m_memberName = nullptr; // Text1_6
    QLineEdit* m_discount = nullptr; // Text7
    QLabel* m_kindLabel = nullptr;   // says 零售 or 零售退货 beside the number
    QLabel* m_last = nullptr;        // the last sale's figures
    QLabel* m_printerNotice = nullptr; // the receipt printer's trouble
    QLabel* m_shiftLabel = nullptr;    // the till's shift
    QLabel* m_displayNotice = nullptr; // the customer display's trouble
    TillDisplayFeed* m_displayFeed = nullptr;
};

} // namespace merxa
