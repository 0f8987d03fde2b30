#pragma once
// The modal document screens: frmCGJH (采购入库 / 入库退货), frmPFXS
// (批发销售 / 批发退货), frmBaoSun (商品报废) and frmPanDian (库存盘点). One
// dialog class; each screen is its row of DocumentScreens plus the header
// parts its document uses: the number, date and operator every one has,
// the party box Combo1 with its "..." button, the trade money boxes of
// purchase and wholesale, or the two totals of scrap and stocktake. Over
// that what every document screen has (DocumentScreenBase): the line list
// ListView1_7, the goods code box Text8 and the buttons Command5_n with the
// keys of the kind. Every question and message goes to the Prompt it is
// handed; every dialog it opens runs through runDialog, which a test answers.
#include "docscreens/DocumentScreenBase.h"

#include <QDialog>

class QBoxLayout;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;

namespace merxa {

class MoneyBox;

class DocumentScreen : public QDialog, public DocumentScreenBase {
    Q_OBJECT
public:
    DocumentScreen(Database& db, Session& session, Prompt& prompt, const QString& kindName,
                   QWidget* parent = nullptr);
    ~DocumentScreen() override;

    // True once something was saved, held or deleted (the browser refreshes).
    bool changedData() const { return m_changed; }

    Document& document() override { return m_doc; }

    void save(); // F8

protected:
    void actOwn(DocAction action) override;
    void beforeAction() override;
    void documentShown() override;
    void dataChanged() override { m_changed = true; }

private:
    void build();
    // The header parts, each laid out where the screen shows it.
    QGridLayout* buildHeader();
    QHBoxLayout* buildEntry();
    void buildLines();
    QBoxLayout* buildTradeMoney();
    QBoxLayout* buildTotals();
    QGridLayout* buildKeys();
    void wire();
    void showHeader();

    Document m_doc;
    bool m_changed = false;

    QLineEdit* m_number = nullptr;   // Text1_0
    QDateEdit* m_date = nullptr;     // DTPicker1
    QLineEdit* m_operator = nullptr; // Text4
    MoneyBox* m_freight = nullptr;   // Text2
    QLineEdit* m_goods = nullptr;    // Text5
    QLineEdit* m_discount = nullptr; // Text6
    MoneyBox* m_payable = nullptr;   // Text7
    MoneyBox* m_paid = nullptr;      // Text9
};

} // namespace merxa
