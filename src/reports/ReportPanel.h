#pragma once
// The one report panel: search item, text, from- and to-date, 查询, 打印,
// Excel 输出 and the report's list. Each of the nine reports is this class
// with its row of the reports table (reports::ReportDef).
#include "core/ListQuery.h"
#include "reports/Reports.h"
#include "ui/RecordScreen.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace merxa {

class Clock;
class Database;
class ListModel;
class ListView;
class Session;

// The object names of a report panel's controls.
struct ReportScreen {
    QString list = {};         // "ListView1_18"
    QString chooser = {};      // "Combo2"
    QString text = {};         // "Text1_16"
    QString fromDate = {};     // "DTPicker1_19"
    QString toDate = {};       // "DTPicker1_20"
    QString queryButton = {};  // "Command13_7"  查询
    QString printButton = {};  // "Command13_6"  打印
    QString exportButton = {}; // "Command13_4"  Excel 输出
};

class ReportPanel : public QWidget {
    Q_OBJECT
public:
    // The object names of the controls of a kind's report.
    static const ReportScreen& screenOf(DocKind kind);

    // The date boxes start at the clock's date.
    ReportPanel(const reports::ReportDef& def, Database& db, Session& session, ListOutputs outputs,
                const Clock& clock, QWidget* parent = nullptr);

    // The report's fill (LoadCaiGouJinHuoBaoBiao …): sets the current
    // document kind and lists the lines under the stored condition, every
    // line of the kind before the first query.
    void load();
    // 查询: stores the condition of the search line and the dates, then fills.
    void runQuery();

    const reports::ReportDef& def() const { return m_def; }
    const ListQuery& storedCondition() const { return m_condition; }
    ListView* listView() const { return m_view; }
    ListModel* model() const { return m_model; }

private:
    const reports::ReportDef& m_def;
    Database& m_db;
    Session& m_session;
    ListOutputs m_outputs;
    ListQuery m_condition;
    QComboBox* m_chooser;
    QLineEdit* m_text;
    QDateEdit* m_from;
    QDateEdit* m_to;
    ListModel* m_model;
    ListView* m_view;
};

} // namespace merxa
