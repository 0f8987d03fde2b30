#include "app/Subsystems.h"

#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/Session.h"
#include "masterdata/MasterListScreens.h"
#include "reports/ReportPanel.h"
#include "reports/ShiftReportWindow.h"
#include "shell/MainWindow.h"
#include "shell/Rights.h"
#include "ui/Panel.h"

#include <QVBoxLayout>

namespace merxa {

// The nine reports of the menu 报表管理, each in its work panel, built when
// the panel is first opened. A menu
// entry runs the report's fill and brings it to the front; the delivery
// report's entry only brings it to the front (its list is filled by 查询).
void wireReports(MainWindow& main, Database& db, Session& session)
{
    for (const reports::ReportDef& def : reports::all())
        main.setPanelBuilder(def.panel, [&main, &db, &session, def = &def](Panel* p) {
            auto* panel = new ReportPanel(*def, db, session, systemListOutputs(db, main.prompt()), main.clock());
            auto* layout = new QVBoxLayout(p->body());
            layout->setContentsMargins(4, 4, 4, 4);
            layout->addWidget(panel);
            if (def->filledByMenu)
                main.setPanelLoader(def->panel, [panel] { panel->load(); });
        });
    // 交班报表: the shifts per cashier and day, for whoever may read the
    // retail report.
    main.setMenuAction(QStringLiteral("mnuRepShift"), [&main, &db, &session] {
        const QString right = QStringLiteral("零售报表");
        if (!session.mayUse(right)) {
            main.prompt().message(Rights::refusal(right));
            return;
        }
        ShiftReportWindow w(db, systemListOutputs(db, main.prompt()), main.clock().today(), &main);
        main.runDialog(w);
    });
}

} // namespace merxa
