#pragma once
// The delivery till: the content of work panel Panel1_34 ("配送销售"). A
// thin view over DeliverySale: the header boxes (单据号 Text1_41, 操作员
// Text1_42, 日期 Text1_43, 当前流程 Text1_51, 客户名称 Text1_46, 客户电话
// Text1_45, 送货地址 Text1_44, 送货人 Text1_48, 送货费 Text1_50 as a money
// box, 折扣 Text1_47), and what every till has (TillScreen): the line list
// ListView1_45, the goods code box Text11, the totals Text9 and Text10 and
// the buttons Command34_n the function keys press. F8 交易完成, F9 打送货单,
// F10 交易取消 are this till's own. Every question and message goes to the
// Prompt it is handed.
#include "frontdesk/DeliverySale.h"
#include "docscreens/TillScreen.h"

#include <functional>

namespace merxa {

class MoneyBox;

class DeliveryScreen : public TillScreen {
    Q_OBJECT
public:
    // keys: the panel's function-key buttons with their actions and
    // captions. buttons: those buttons (Command34_2 .. Command34_13) by
    // index, made by the main window; the screen lays them out and wires
    // them. Missing ones are made here.
    DeliveryScreen(Database& db, Session& session, Prompt& prompt, QList<ScreenButton> keys,
                   QMap<int, QPushButton*> buttons = {}, QWidget* parent = nullptr);
    ~DeliveryScreen() override;

    // The menu entry 配送销售: a new delivery, 当前流程
    // "配送申请中", the customer fields and the deliverer empty, 送货费
    // "0.00"; 折扣 keeps its value.
    void open();

    DeliverySale& sale() { return m_sale; }
    Document& document() override { return m_sale; }

    // --- What the screen asks of the rest of the program ---
    // F9: prints the delivery note of the document just stored.
    std::function<void(const DeliveryNote&)> printNote;
    // A delivery document was stored (the delivery history shows it).
    std::function<void()> documentsChanged;

    // --- The till's own keys ---
    void complete(); // F8 交易完成
    void deliver();  // F9 打送货单
    void cancel();   // F10 交易取消

    MoneyBox* feeBox() const { return m_fee; }

protected:
    void actOwn(DocAction action) override;

private:
    void build();
    void wire();
    void showHeader();
    void saved(const DeliverySale::SaveOutcome& out, DeliverySale::Outcome outcome);
    // After a refused save: the first delivery box still empty takes the focus.
    void focusMissing();

    DeliverySale m_sale;

    QLineEdit* m_process = nullptr;  // Text1_51
    QLineEdit* m_customer = nullptr; // Text1_46
    QLineEdit* m_phone = nullptr;    // Text1_45
    QLineEdit* m_address = nullptr;  // Text1_44
    QLineEdit* m_deliverer = nullptr; // Text1_48
    MoneyBox* m_fee = nullptr;       // Text1_50
    QLineEdit* m_discount = nullptr; // Text1_47
};

} // namespace merxa
