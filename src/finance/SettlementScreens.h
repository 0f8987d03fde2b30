#pragma once
// The screens of the settlements: the settlement form (frmFuKuan "向供应商付款",
// frmShouKuan "向客户收款") and the balance panel (Panel1_36 "当前应付款查询",
// Panel1_35 "当前应收款查询"). One class each, configured by the side.
#include "finance/Settlements.h"
#include "ui/RecordScreen.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace merxa {

class Clock;
class Database;
class ListModel;
class ListView;
class Prompt;

// How one side looks on screen.
struct SettlementScreen {
    const SettlementSide* side = nullptr;
    QString formName = {};      // "frmFuKuan"
    QString formCaption = {};   // "向供应商付款"
    QString amountDialog = {};  // "frmJinE" (the value dialogs' table)
    QString remarkDialog = {};  // "frmBeiZhu"
    bool suppliers = false;     // the "..." button adds a supplier (else a customer)
    int balancePanel = 0;       // Panels::Payables
    QString balanceList = {};   // "ListView1_46"
    QString balanceChooser = {}; // "Combo1_22"
    QString queryButton = {}, exportButton = {}, printButton = {}; // "Command15_3", _5, _8
    QString printTitle = {};    // "当前应付款查询"
};

namespace SettlementScreens {
const SettlementScreen& of(const SettlementSide& side);
const QList<const SettlementScreen*>& all();
} // namespace SettlementScreens

class SettlementForm : public QDialog {
    Q_OBJECT
public:
    // number empty: a new settlement; otherwise the stored one for 修改.
    SettlementForm(const SettlementScreen& screen, Database& db, Prompt& prompt, const QString& currentUser,
                   const Clock& clock, const QString& number = {}, QWidget* parent = nullptr);

    DebtSettlement& settlement() { return m_settlement; }
    ListView* listView() const { return m_view; }
    // True once a settlement was saved while the form was open.
    bool hasSaved() const { return m_saved; }

    // F2, F9, F8 (the buttons and keys).
    void editAmount();
    void editRemark();
    void save();

    // --- What the form asks of the rest of the program ---
    // Runs a dialog modally (tests drive it instead).
    std::function<int(QDialog&)> execDialog;
    // The "..." button: the supplier or customer form for a new record;
    // true when it was saved.
    std::function<bool(QWidget* parent)> addPartner;

Q_SIGNALS:
    void saved(const QString& number);

private:
    void showState();
    void showLines(int select);
    void showTotal();
    void fillParties(const QString& choose);
    void addNewPartner();

    const SettlementScreen& m_screen;
    Prompt& m_prompt;
    DebtSettlement m_settlement;
    bool m_saved = false;
    QLineEdit* m_number;
    QDateEdit* m_date;
    QLineEdit* m_handler;
    QComboBox* m_party;
    QComboBox* m_method;
    QLineEdit* m_total;
    QLineEdit* m_remark;
    ListModel* m_model;
    ListView* m_view;
};

class BalancePanel : public QWidget {
    Q_OBJECT
public:
    BalancePanel(const SettlementScreen& screen, Database& db, ListOutputs outputs, QWidget* parent = nullptr);

    // LoadYFK / LoadYSK: the open documents of the parties whose name
    // contains the chooser's text (every one when it is empty).
    void load();
    ListView* listView() const { return m_view; }
    ListModel* model() const { return m_model; }
    QComboBox* chooser() const { return m_chooser; }

private:
    void fillChooser();

    const SettlementScreen& m_screen;
    DebtSettlement m_settlement;
    ListOutputs m_outputs;
    QComboBox* m_chooser;
    ListModel* m_model;
    ListView* m_view;
};

} // namespace merxa
