#pragma once
// The modal stock document screens: frmCGJH (采购入库 / 入库退货), frmPFXS
// (批发销售 / 批发退货), frmBaoSun (商品报废) and frmPanDian (库存盘点). One
// dialog class, configured by a table of the four screens; a thin view over
// StockDocument: the header boxes, the line list ListView1_7, the goods code
// box Text8, the money boxes of purchase and wholesale or the totals of
// scrap and stocktake, and the buttons Command5_n with the keys of the kind.
// Every question and message goes to the Prompt it is handed; every dialog
// it opens runs through runDialog, which a test answers.
#include "masterdata/GoodsPicker.h"
#include "stockdocs/StockDocument.h"
#include "store/DocumentKinds.h"

#include <QDialog>
#include <QMap>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace merxa {

class Database;
class MoneyBox;
class Prompt;
class Session;

// One screen of the family.
struct DocumentScreenDef {
    QString objectName;    // frmCGJH
    QStringList kinds;     // the document kinds it serves
    QString valueDialog;   // frmIn15
    int discountCaller;    // frmZDDZ caller code; 0 without whole-order discount
    bool listPriceIsPrice; // F3 edits 价格 (scrap)
    bool listPriceIsUnit;  // F3 edits 单价 (stocktake)
    QString payableLabel;  // 应付金额 / 应收金额
    QString paidLabel;     // 实付金额 / 实收金额
};

namespace DocumentScreens {
const QList<DocumentScreenDef>& all();
// The screen that serves a kind; throws std::out_of_range for another.
const DocumentScreenDef& forKind(const QString& kindName);
// The button (Command5_n) an action presses on these screens.
int buttonIndex(DocAction action);
} // namespace DocumentScreens

class DocumentScreen : public QDialog, public GoodsPickTarget {
    Q_OBJECT
public:
    DocumentScreen(Database& db, Session& session, Prompt& prompt, const QString& kindName,
                   QWidget* parent = nullptr);
    ~DocumentScreen() override;

    // The history browser's 修改: the stored document of that number. False
    // when there is none.
    bool loadDocument(const QString& number);
    // True once something was saved, held or deleted (the browser refreshes).
    bool changedData() const { return m_changed; }

    StockDocument& document() { return m_doc; }
    const DocumentScreenDef& def() const { return *m_def; }

    // --- What the screen asks of the rest of the program ---
    // Runs a dialog modally and returns its result (default: exec()).
    std::function<int(QDialog&)> runDialog;
    // Command1 "...": the supplier or customer form to add one; true when saved.
    std::function<bool()> addParty;

    // GoodsPickTarget: the goods picker hands a code over as if typed + Enter.
    void setGoodsCode(const QString& code) override;
    void goodsCodeEntered() override;

    // --- The keys and buttons ---
    void wholeDiscount();            // F1
    void editLine(DocAction action); // F2 F3 F4 F5
    void deleteLine();               // F6
    void clearLines();               // ESC
    void save();                     // F8
    void hold();                     // F11
    void recall();                   // F12
    void chooseGoods();              // Command5_1
    void newParty();                 // Command1

    int selectedRow() const;
    QPushButton* button(int index) const { return m_buttons.value(index); }
    QLineEdit* codeBox() const { return m_code; }
    QTableView* lineView() const { return m_view; }

private:
    void build();
    void wire();
    void showHeader();
    void fillParties(const QString& select);
    void selectRow(int row);
    int run(QDialog& dialog);
    void focusCode();

    Database& m_db;
    Session& m_session;
    Prompt& m_prompt;
    StockDocument m_doc;
    const DocumentScreenDef* m_def;
    bool m_changed = false;
    QMap<int, QPushButton*> m_buttons;

    QLineEdit* m_number = nullptr;   // Text1_0
    QDateEdit* m_date = nullptr;     // DTPicker1
    QLineEdit* m_operator = nullptr; // Text4
    QComboBox* m_party = nullptr;    // Combo1
    QLineEdit* m_code = nullptr;     // Text8
    QTableView* m_view = nullptr;    // ListView1_7
    MoneyBox* m_freight = nullptr;   // Text2
    QLineEdit* m_goods = nullptr;    // Text5
    QLineEdit* m_discount = nullptr; // Text6
    MoneyBox* m_payable = nullptr;   // Text7
    MoneyBox* m_paid = nullptr;      // Text9
    QLineEdit* m_qtys = nullptr;     // TextQtys
    QLineEdit* m_moneys = nullptr;   // TextMoneys
};

} // namespace merxa
