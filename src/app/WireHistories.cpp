// The document history panels: the nine document browsers and the payment
// and receipt histories, each a HistoryPanel of its row of history::kinds()
// in its kind's history panel, and where their 添加 and 修改 hand a document
// over.
#include "app/Subsystems.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "finance/Settlements.h"
#include "masterdata/MasterListScreens.h"
#include "frontdesk/CounterMoney.h"
#include "members/MemberPoints.h"
#include "shell/MainWindow.h"
#include "shell/Navigation.h"
#include "shell/Rights.h"
#include "stockdocs/HistoryPanel.h"
#include "store/DocumentKinds.h"
#include "store/Panels.h"
#include "ui/Panel.h"

#include <QVBoxLayout>

namespace merxa {

namespace {

// A till takes a retail or delivery document: 添加 runs the kind's own
// menu entry (S11 / S13 / mnuSaleSong, with its right); 修改 loads the
// stored document onto the till (header, lines and their side data) and
// brings the till to the front. Either asks the till's right first.
void handToTill(MainWindow& main, Session& session, HistoryPanel& panel, int tillPanel, TillLoad load)
{
    const DocumentKindDef& kind = DocumentKinds::byId(panel.def().id);
    panel.mayHandOver = [&main, &session, name = kind.name] { return Rights::checkTill(session, main.prompt(), name); };
    panel.openDocument = [&main, tillPanel, load = std::move(load), &kind](const QString& number) {
        if (!load) {
            main.prompt().message(QStringLiteral("%1画面没有打开，不能处理该单据。").arg(Navigation::panelTitle(tillPanel)));
            return false;
        }
        if (number.isEmpty()) {
            main.runEntry(kind.menuEntry);
            return false;
        }
        if (!load(number)) {
            main.prompt().message(QStringLiteral("单据 %1 已不存在。").arg(number));
            return true;
        }
        if (tillPanel == Panels::Till)
            main.panel(tillPanel)->setCaption(kind.title);
        main.bringToFront(tillPanel);
        return false;
    };
}

// A payment or receipt is deleted with its amounts taken off the documents
// it settled, in one transaction.
bool removeSettlement(MainWindow& main, Database& db, DocKind kind, const QString& number, const QString& user)
{
    switch (DebtSettlement::remove(db, SettlementSides::byKind(kind), number, user)) {
    case DebtSettlement::RemoveResult::Removed:
        return true;
    case DebtSettlement::RemoveResult::NotFound:
        main.prompt().message(QStringLiteral("单据 %1 已不存在。").arg(number));
        return false;
    case DebtSettlement::RemoveResult::Failed:
        break;
    }
    main.prompt().message(QStringLiteral("删除单据 %1 失败，单据和各单据的欠款都没有改动。").arg(number));
    return false;
}

// One history panel in its work panel p, and where its documents go.
void wireHistory(MainWindow& main, Database& db, Session& session, const Tills& tills,
                 const history::HistoryKindDef& def, Panel* p)
{
    auto* panel = new HistoryPanel(def, db, session, main.prompt(), systemListOutputs(db, main.prompt()),
                                   main.clock());
    auto* layout = new QVBoxLayout(p->body());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(panel);
    // LoadCaiGouJinHuo, LoadPeiSongTJ, LoadXiaoShouDanJu, LoadFuKuan …
    main.setPanelLoader(def.panel, [panel] { panel->load(); });
    // A deleted retail document gives its member's points back.
    panel->browser().memberPoints = &MemberPoints::postingStep();
    // ... and its payments: stored value back to the card, the payment lines gone.
    if (def.entry == history::Entry::Till)
        panel->browser().takeBackAlso = counter::takeBack;
    switch (def.entry) {
    case history::Entry::Till:
        handToTill(main, session, *panel, Panels::Till, tills.retail);
        break;
    case history::Entry::DeliveryTill:
        handToTill(main, session, *panel, Panels::DeliveryTill, tills.delivery);
        break;
    case history::Entry::StockScreen: // frmCGJH, frmBaoSun, frmPanDian, frmPFXS
        panel->openDocument = [&main, &db, &session, kind = def.kind](const QString& number) {
            return openStockDocument(main, db, session, kind, number);
        };
        break;
    case history::Entry::Settlement: // frmFuKuan, frmShouKuan
        panel->openDocument = [&main, &db, &session, kind = def.kind](const QString& number) {
            return openSettlement(main, db, session, kind, number);
        };
        panel->browser().removeSettlement = [&main, &db, &session, id = def.id](const QString& number) {
            return removeSettlement(main, db, id, number, session.currentUser);
        };
        break;
    }
}

} // namespace

void wireHistories(MainWindow& main, Database& db, Session& session, const Tills& tills)
{
    // Each built when first opened.
    for (const history::HistoryKindDef& kind : history::kinds()) {
        if (!main.panel(kind.panel))
            continue;
        main.setPanelBuilder(kind.panel, [&main, &db, &session, tills, def = &kind](Panel* p) {
            wireHistory(main, db, session, tills, *def, p);
        });
    }
}

} // namespace merxa
