#include "app/Subsystems.h"

#include "core/Session.h"
#include "frontdesk/DeliveryScreen.h"
#include "masterdata/GoodsPanel.h"
#include "output/ReceiptPrinter.h"
#include "shell/MainWindow.h"
#include "ui/Panel.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

void wireDelivery(MainWindow& main, Database& db, Session& session)
{
    // The delivery till (panel 34): the menu entry 配送销售 sets the document
    // kind, then the loader opens a new delivery. The function-key buttons
    // the main window made move into the till's own layout.
    Panel* panel = main.panel(34);
    QMap<int, QPushButton*> buttons;
    for (int i = 1; i <= 13; ++i)
        if (QPushButton* b = main.tillButton(34, i))
            buttons.insert(i, b);
    auto* till = new DeliveryScreen(db, session, main.prompt(), tillKeys(34), buttons);
    delete panel->body()->layout();
    auto* layout = new QVBoxLayout(panel->body());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(till);
    main.setPanelLoader(34, [till] { till->open(); });

    // The note prints after the document is stored, from what was stored.
    till->printNote = [&main, &db](const DeliveryNote& note) { printDeliveryNote(db, main.prompt(), note); };
    // A completed deal moved stock: the goods list shows it.
    till->stockChanged = [&main] {
        if (auto* goods = main.panel(1)->findChild<GoodsPanel*>())
            goods->LoadShangPinXiaoShou();
    };
}

} // namespace merxa
