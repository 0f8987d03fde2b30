// The document history panels: the nine document browsers (3, 4, 6, 7, 8,
// 21, 22, 23, 24) and the payment and receipt histories (28, 29), each a
// HistoryPanel of its row of history::kinds(), and where their 添加 and 修改
// hand a document over.
#include "app/Subsystems.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "finance/Settlements.h"
#include "frontdesk/TillScreen.h"
#include "masterdata/MasterListScreens.h"
#include "members/MemberPoints.h"
#include "shell/MainWindow.h"
#include "shell/Navigation.h"
#include "stockdocs/HistoryPanel.h"
#include "store/DocumentKinds.h"
#include "ui/Panel.h"

#include <QVBoxLayout>

namespace merxa {

namespace {

// A till takes a retail or delivery document: 添加 runs the till's own
// menu entry (S11 / S13 / mnuSaleSong, with its right); 修改 loads the
// stored document onto the till (header, lines and their side data) and
// brings the till to the front.
void handToTill(MainWindow& main, HistoryPanel& panel, int tillPanel, const QString& newEntry)
{
    panel.openDocument = [&main, tillPanel, newEntry, kind = panel.def().kind](const QString& number) {
        TillScreen* till = main.panel(tillPanel) ? main.panel(tillPanel)->findChild<TillScreen*>() : nullptr;
        if (!till) {
            main.prompt().message(QStringLiteral("%1画面没有打开，不能处理该单据。").arg(Navigation::panelTitle(tillPanel)));
            return false;
        }
        if (number.isEmpty()) {
            main.runEntry(newEntry);
            return false;
        }
        if (!till->loadDocument(number)) {
            main.prompt().message(QStringLiteral("单据 %1 已不存在。").arg(number));
            return true;
        }
        if (const DocumentKindDef* k = DocumentKinds::byName(kind); k && tillPanel == 5)
            main.panel(tillPanel)->setCaption(k->title);
        main.bringToFront(tillPanel);
        return false;
    };
}

// A payment or receipt is deleted with its amounts taken off the documents
// it settled, in one transaction.
bool removeSettlement(MainWindow& main, Database& db, const QString& kind, const QString& number)
{
    const SettlementSide* side = SettlementSides::byKindName(kind);
    if (!side)
        return false;
    switch (DebtSettlement::remove(db, *side, number)) {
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

} // namespace

void wireHistories(MainWindow& main, Database& db, Session& session)
{
    for (const history::HistoryKindDef& def : history::kinds()) {
        Panel* p = main.panel(def.panel);
        if (!p)
            continue;
        auto* panel = new HistoryPanel(def, db, session, main.prompt(), systemListOutputs(db, main.prompt()),
                                       main.clock());
        auto* layout = new QVBoxLayout(p->body());
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(panel);
        // LoadCaiGouJinHuo, LoadPeiSongTJ, LoadXiaoShouDanJu, LoadFuKuan …
        main.setPanelLoader(def.panel, [panel] { panel->load(); });
        // A deleted retail document gives its member's points back.
        panel->browser().memberPoints = &MemberPoints::postingStep();
        switch (def.entry) {
        case history::Entry::Till:
            handToTill(main, *panel, 5,
                       def.kind == QStringLiteral("零售退货") ? QStringLiteral("S13") : QStringLiteral("S11"));
            break;
        case history::Entry::DeliveryTill: // Panel1_34
            handToTill(main, *panel, 34, QStringLiteral("mnuSaleSong"));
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
            panel->browser().removeSettlement = [&main, &db, kind = def.kind](const QString& number) {
                return removeSettlement(main, db, kind, number);
            };
            break;
        }
    }
}

} // namespace merxa
