#pragma once
// The one document history panel: search line (field, text, from / to
// date, 查询), the header list, the lines of the selected document, and
// 添加, 修改, 删除, Excel 输出, 打印. Each of the eleven history panels is this
// class with its row of history::kinds(); the logic is a HistoryBrowser.
#include "stockdocs/HistoryBrowser.h"
#include "ui/RecordScreen.h"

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
class Session;

// The object names of a history panel's controls.
struct HistoryScreen {
    QString chooser = {};     // the field box Combo1_2; empty: none (the settlement histories)
    QString text = {};        // Text1_5, or the party box Combo1_8
    QString fromDate = {};    // DTPicker1_5
    QString toDate = {};      // DTPicker1_6
    QString headerList = {};  // ListView1_3
    QString lineList = {};    // ListView1_4
    QString buttonArray = {}; // Command3: buttons <array>_1 添加, _2 修改, _3 删除, _4 Excel 输出, _6 打印
    QString queryButton = {}; // Command3_7 or Command19_13
};

class HistoryPanel : public QWidget {
    Q_OBJECT
public:
    HistoryPanel(const history::HistoryKindDef& def, Database& db, Session& session, Prompt& prompt,
                 ListOutputs outputs, const Clock& clock, QWidget* parent = nullptr);

    // The menu's fill (LoadCaiGouJinHuo …): sets the current document kind
    // and lists the documents under the stored condition, showing the lines
    // of the first.
    void load();
    // 查询: stores the search line's condition and fills.
    void runQuery();
    // 添加, 修改 (also a double-click or Enter on a header row), 删除.
    void add();
    void modify();
    void remove();

    // The object names of the controls of a kind's panel.
    static const HistoryScreen& screenOf(DocKind kind);

    // Opens the entry screen on a document (an empty number: a new one);
    // true when the browser should read its list again. Set by the wiring.
    std::function<bool(const QString& number)> openDocument;
    // Asked before 添加 and 修改 hand a document over (the till's right);
    // false keeps it here, the check having told the user why. Set by the
    // wiring; unset, every hand-over may go.
    std::function<bool()> mayHandOver;

    HistoryBrowser& browser() { return m_browser; }
    const history::HistoryKindDef& def() const { return m_browser.def(); }
    ListModel* headerModel() const { return m_headers; }
    ListModel* lineModel() const { return m_lines; }
    ListView* headerView() const { return m_headerView; }
    ListView* lineView() const { return m_lineView; }
    // The 单号 of the selected header row; empty when none is selected.
    QString selectedNumber() const;

private:
    void showLines(int row);
    void handOver(const QString& number);
    QPushButton* makeButton(const QString& name, const QString& caption);

    HistoryBrowser m_browser;
    Database& m_db;
    Session& m_session;
    Prompt& m_prompt;
    ListOutputs m_outputs;
    QComboBox* m_chooser = nullptr;
    QLineEdit* m_text = nullptr;
    QComboBox* m_party = nullptr;
    QDateEdit* m_from;
    QDateEdit* m_to;
    ListModel* m_headers;
    ListModel* m_lines;
    ListView* m_headerView;
    ListView* m_lineView;
};

} // namespace merxa
