/*
 * Builds the wage panel. wageScreen fills a list-query RecordScreen with the form name, caption,
 * memo field, minimum width and one extra button. WagePanel then hands that screen and the wage
 * record kind to a RecordPanel, which fills the widget edge to edge. The 经手人 preset reads
 * session.currentUser each time it is asked for. The extra button adds an employee through the
 * master-list form. LoadGongZi only forwards to the panel's load.
 */
#include "finance/WagePanel.h"

#include "core/Session.h"
#include "finance/Wages.h"
#include "masterdata/MasterListScreens.h"
#include "ui/RecordPanel.h"

#include <QVBoxLayout>

namespace merxa {

RecordScreen wageScreen(std::function<bool(QWidget*)> addEmployee)
{
    RecordScreen s = queryListScreen(QStringLiteral("WagePanel44"), QStringLiteral("ListView1_57"),
                                     QStringLiteral("Combo1_36"), QStringLiteral("Text1_58"));
    setPanelButtons(s, 44);
    s.formName = QStringLiteral("frmGongZi");
    s.formCaption = QStringLiteral("员工工资信息");
    s.memoFields = {QStringLiteral("备注")};
    s.formMinimumWidth = 360;
    // The single extra button carries the callback given; with the default empty std::function
    // there is nothing to call.
    s.moreButtons = {{QStringLiteral("名称"), QStringLiteral("Command1"), std::move(addEmployee)}};
    return s;
}

WagePanel::WagePanel(Database& db, Prompt& prompt, Session& session, ListOutputs outputs, QWidget* parent)
    : QWidget(parent)
    , m_kind(wages::kind([&session] { return session.currentUser; }))
    , m_screen(wageScreen([&db, &prompt](QWidget* parent) {
        return addMasterRecord(MasterList::Employees, db, prompt, parent);
    }))
{
    setObjectName(QStringLiteral("GongZiPanel"));
    // m_kind and m_screen are declared before m_panel, so they are initialised before it and exist
    // when handed over. The panel is a child of this widget and goes with it.
    m_panel = new RecordPanel(m_kind, m_screen, db, prompt, std::move(outputs), this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_panel);
}

void WagePanel::LoadGongZi()
{
    m_panel->load();
}

} // namespace merxa
