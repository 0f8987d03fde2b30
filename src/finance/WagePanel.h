#pragma once
// The wage work panel Panel1_44 (list ListView1_57, query on 编号, 名称,
// 经手人) and its record form frmGongZi "员工工资信息": the record panel and
// record form configured for 员工工资.
#include "core/Records.h"
#include "ui/RecordScreen.h"

#include <QWidget>

namespace merxa {

class Database;
class Prompt;
class RecordPanel;
class Session;

// The screen description of the wage panel and form; addEmployee is the
// "..." button beside the employee choice.
RecordScreen wageScreen(std::function<bool(QWidget*)> addEmployee = {});

class WagePanel : public QWidget {
    Q_OBJECT
public:
    WagePanel(Database& db, Prompt& prompt, Session& session, ListOutputs outputs, QWidget* parent = nullptr);

    // LoadGongZi: every wage record under the stored condition sCon35.
    void LoadGongZi();
    RecordPanel* panel() const { return m_panel; }
    const RecordKind& kind() const { return m_kind; }
    const RecordScreen& screen() const { return m_screen; }

private:
    RecordKind m_kind;
    RecordScreen m_screen;
    RecordPanel* m_panel;
};

} // namespace merxa
