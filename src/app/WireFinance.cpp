/*
 * Registers, for each settlement screen, a builder that makes its balance panel the first time
 * that panel is needed and only then sets the panel's loader to call load. openSettlement shows
 * one settlement form modally for a kind name and reports whether it saved.
 */
#include "app/Subsystems.h"

#include "core/Session.h"
#include "finance/SettlementScreens.h"
#include "masterdata/MasterListScreens.h"
#include "shell/MainWindow.h"
#include "ui/Panel.h"

#include <QVBoxLayout>

namespace merxa {

void wireFinance(MainWindow& main, Database& db, Session& session)
{
    Q_UNUSED(session);
    // The receivables (35, LoadYSK) and payables (36, LoadYFK) panels.
    // Each built when first opened.
    for (const SettlementScreen* screen : SettlementScreens::all())
        main.setPanelBuilder(screen->balancePanel, [&main, &db, screen](Panel* p) {
            auto* panel = new BalancePanel(*screen, db, systemListOutputs(db, main.prompt()));
            auto* layout = new QVBoxLayout(p->body());
            layout->setContentsMargins(4, 4, 4, 4);
            layout->addWidget(panel);
            main.setPanelLoader(screen->balancePanel, [panel] { panel->load(); });
        });
}

bool openSettlement(MainWindow& main, Database& db, Session& session, const QString& kindName, const QString& number)
{
    // A kind name with no settlement side returns false without opening a form, so the calling
    // browser does not read its list again.
    const SettlementSide* side = SettlementSides::byKindName(kindName);
    if (!side)
        return false;
    SettlementForm form(SettlementScreens::of(*side), db, main.prompt(), session.currentUser, main.clock(), number,
                        &main);
    main.runDialog(form);
    return form.hasSaved();
}

} // namespace merxa
