#pragma once
// What the retail till (Panel1_5) and the delivery till (Panel1_34) share
// as screens: the line list, the goods code box, the two big totals, the
// function-key buttons Command<panel>_n (their captions and actions from the
// kinds table and the main window's till buttons) and what the keys that
// both tills have do: whole-order discount, the four line edits through the
// value dialog, delete, clear, hold, retrieve through the held-document
// picker, the goods picker. A thin view over a TillDocument; each till adds
// its own header and its own saving keys.
#include "frontdesk/TillDocument.h"
#include "frontdesk/WholeOrderDiscountDialog.h"
#include "masterdata/GoodsPicker.h"

#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace merxa {

class Database;
class Prompt;
class Session;

class TillScreen : public QWidget, public GoodsPickTarget {
    Q_OBJECT
public:
    ~TillScreen() override;

    virtual TillDocument& document() = 0;

    // The history browser's 修改: puts the stored document of that number
    // on the till (header and lines with their side data). False when it is
    // gone.
    virtual bool loadDocument(const QString& number);

    // --- What the screen asks of the rest of the program ---
    // Runs a dialog modally and returns its result (tests drive it instead).
    std::function<int(QDialog&)> execDialog;
    // Command<panel>_1: the goods picker; by default frmGoodSelection.
    std::function<void()> pickGoods;
    // After a posting moved stock (the goods list shows stock).
    std::function<void()> stockChanged;

    // GoodsPickTarget: the picker hands a code over as if typed + Enter.
    void setGoodsCode(const QString& code) override;
    void goodsCodeEntered() override;

    // --- The keys both tills have ---
    void wholeDiscount();            // F1
    void editLine(DocAction action); // the four line edits
    void deleteLine();               // F6
    void clearLines();               // ESC
    void hold();                     // F11
    void retrieve();                 // F12
    void chooseGoods();              // Command<panel>_1

    // The selected line, -1 when none.
    int selectedRow() const;
    QPushButton* button(int index) const { return m_buttons.value(index); }
    QLineEdit* codeBox() const { return m_code; }
    QTableView* lineView() const { return m_view; }

protected:
    // buttons: the function-key buttons of the panel by index, made by the
    // main window; the screen lays them out and wires them. Missing ones
    // are made here.
    TillScreen(Database& db, Session& session, Prompt& prompt, int panel, QMap<int, QPushButton*> buttons,
               QWidget* parent);

    // A button of the panel (made when the main window did not hand it over).
    QPushButton* takeButton(int index, const QString& caption);
    // The pieces a till lays out; call once each from the subclass's build.
    QTableView* makeLineView(const QString& objectName);
    // The row under the lines: "输入商品编号，回车" with the code box, the
    // goods picker button and the two big totals 总数量 and 总金额, large
    // enough to read from the customer's side.
    QHBoxLayout* makeEntryRow(const QString& codeName, const QString& quantityName, const QString& amountName);
    // The function-key buttons in rows of indexes (0: a gap), captioned by
    // the kind's keys.
    QGridLayout* makeKeyGrid(const QList<QList<int>>& rows);
    // The whole till from top to bottom: the header, the lines, an optional
    // line of text, the entry row, the keys.
    void layOut(QLayout* header, QWidget* underLines, QLayout* entry, QLayout* keys);
    // Connects the panel's buttons, the code box and the totals; call after
    // the layout is built.
    void wireShared();
    // A button's action; the shared ones are done here.
    virtual void act(DocAction action);
    virtual WholeOrderDiscountDialog::Caller discountCaller() const = 0;

    void showTotals();
    void selectRow(int row);
    int run(QDialog& dialog);
    void focusCode();
    void focusBox(QLineEdit* box);

    static QLabel* fieldLabel(QWidget* parent, const QString& text, QWidget* buddy);
    static QLineEdit* readOnlyBox(QWidget* parent, const QString& name);
    QFont scaledFont(double factor, bool bold) const;

    Database& m_db;
    Session& m_session;
    Prompt& m_prompt;
    int m_panel;
    QMap<int, QPushButton*> m_buttons;
    QTableView* m_view = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_qtys = nullptr;
    QLineEdit* m_moneys = nullptr;
};

} // namespace merxa
