#pragma once
// What every document screen is, whatever its kind: the retail till, the
// delivery till and the modal screens of purchase, wholesale, scrap and
// stocktake. A thin view over a Document: the line list, the goods code
// box, the two totals, the party box, the function-key buttons and what the
// keys do: one switch from a button's action to the document, the value
// dialog of the four line edits, the whole-order discount dialog, delete,
// clear, hold, the held-document picker, the goods picker and the party
// hand-over. Each screen is a row of data (ScreenDef) plus the header parts
// its document uses; it adds its own header and its own F8.
#include "docscreens/ValueDialog.h"
#include "masterdata/GoodsPicker.h"
#include "stockdocs/Document.h"
#include "store/DocumentKinds.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class QComboBox;
class QDialog;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace merxa {

class Database;
class Prompt;
class Session;

// A function-key button of a screen: Command<panel>_<index>, its action and caption.
struct ScreenButton {
    int index;
    DocAction action = DocAction::None;
    QString caption;
};

// One screen of the family.
struct ScreenDef {
    QString objectName;   // frmCGJH; the tills: RetailScreen, DeliveryScreen
    QList<DocKind> kinds; // the document kinds it serves
    QString valueDialog;  // the value dialog of F2..F5 (frmIn15, frmOut15 ...)
    // The whole-order discount dialog's caller (WholeOrderDiscountDialog::Caller); 0: no F1.
    int discountCaller = 0;
    ValueField listPriceField = ValueField::ListPrice; // what F3 edits: 原价, 价格 (scrap), 单价 (stocktake)
    QString payableLabel = {}; // trade money: 应付金额 / 应收金额
    QString paidLabel = {};    // trade money: 实付金额 / 实收金额
    bool till = false;    // a till panel of the main window, not a modal screen
    QString heldPicker = {};   // the held-document picker of F12 (frmOut14 ...); empty: nothing is held
};

namespace DocumentScreens {
const QList<ScreenDef>& all();
// The screen that serves a kind; throws std::out_of_range for another.
const ScreenDef& forKind(DocKind kind);
const ScreenDef& forKind(const QString& kindName);
// A kind one of the modal document screens serves (not a till).
bool isModal(const QString& kindName);
// The button (Command5_n) an action presses on the modal screens.
int buttonIndex(DocAction action);
} // namespace DocumentScreens

class DocumentScreenBase : public GoodsPickTarget {
public:
    virtual ~DocumentScreenBase();

    virtual Document& document() = 0;
    const ScreenDef& def() const { return *m_def; }

    // The history browser's 修改: puts the stored document of that number on
    // the screen (header and lines with their side data). False when it is gone.
    bool loadDocument(const QString& number);

    // --- What the screen asks of the rest of the program ---
    // Runs a dialog modally and returns its result (default: exec()); tests answer it.
    std::function<int(QDialog&)> runDialog;
    // The goods picker button; by default the goods picker.
    std::function<void()> pickGoods;
    // The button beside the party box: the supplier or customer form to add
    // one; true when saved.
    std::function<bool()> addParty;

    // GoodsPickTarget: the picker hands a code over as if typed + Enter.
    void setGoodsCode(const QString& code) override;
    void goodsCodeEntered() override;

    // --- The keys ---
    // What a button's action does; the screen's own actions go to actOwn.
    void act(DocAction action);
    void wholeDiscount();            // F1
    void editLine(DocAction action); // the four line edits
    void deleteLine();               // F6
    void clearLines();               // ESC
    void hold();                     // F11
    void retrieve();                 // F12
    void chooseGoods();              // the goods picker button
    void newParty();                 // the button beside the party box

    // The selected line, -1 when none.
    int selectedRow() const;
    QPushButton* button(int index) const { return m_buttons.value(index); }
    QLineEdit* codeBox() const { return m_code; }
    QTableView* lineView() const { return m_view; }

protected:
    DocumentScreenBase(QWidget& self, Database& db, Session& session, Prompt& prompt, const ScreenDef& def,
                       QMap<int, QPushButton*> buttons = {});

    // F8 and the screen's other own keys.
    virtual void actOwn(DocAction action) = 0;
    // Before any key acts (the modal screens make their kind the current one).
    virtual void beforeAction() {}
    // After a document came onto the screen (retrieved or loaded).
    virtual void documentShown() {}
    // After something was stored or deleted.
    virtual void dataChanged() {}

    // A button of the screen, made when missing.
    QPushButton* takeButton(int index, const QString& caption, const QString& objectName);
    // Connects the buttons to their actions, the goods picker button, the
    // code box, the party box and the totals; call once the layout is built.
    void wireButtons(const QList<ScreenButton>& buttons, int pickIndex);
    // Fills the party box from the party's table and selects one (a document
    // keeps its own party, also one no longer in the list).
    void fillParties(const QString& select);
    // Shows the document's party in the party box.
    void showParty();
    void showTotals();
    void selectRow(int row);
    int run(QDialog& dialog);
    void focusCode();
    void focusBox(QLineEdit* box);

    static QLabel* fieldLabel(QWidget* parent, const QString& text, QWidget* buddy);
    static QLineEdit* readOnlyBox(QWidget* parent, const QString& name);
    QFont scaledFont(double factor, bool bold) const;

    QWidget& m_self;
    Database& m_db;
    Session& m_session;
    Prompt& m_prompt;
    const ScreenDef* m_def;
    QMap<int, QPushButton*> m_buttons;
    QTableView* m_view = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_qtys = nullptr;
    QLineEdit* m_moneys = nullptr;
    QComboBox* m_partyBox = nullptr;
};

} // namespace merxa
