#include "app/Subsystems.h"

#include "core/Session.h"
#include "frontdesk/DeliveryScreen.h"
#include "output/ReceiptPrinter.h"
#include "shell/MainWindow.h"
#include "store/Panels.h"
#include "ui/Panel.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace merxa {

TillLoad wireDelivery(MainWindow& main, Database& db, Session& session, std::function<void()> stockChanged)
{
    // The delivery till: the menu entry 配送销售 sets the document
    // kind, then the loader opens a new delivery. The function-key buttons
    // the main window made move into the till's own layout. Built when the
    // panel is first needed (a document handed over counts).
    auto built = std::make_shared<DeliveryScreen*>(nullptr);
    main.setPanelBuilder(Panels::DeliveryTill, [&main, &db, &session, built,
                                                stockChanged = std::move(stockChanged)](Panel* panel) {
        QMap<int, QPushButton*> buttons;
        for (int i = 1; i <= 13; ++i)
            if (QPushButton* b = main.tillButton(Panels::DeliveryTill, i))
                buttons.insert(i, b);
        auto* till = new DeliveryScreen(db, session, main.prompt(), tillKeys(34), buttons);
        delete panel->body()->layout();
        auto* layout = new QVBoxLayout(panel->body());
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(till);
        main.setPanelLoader(Panels::DeliveryTill, [till] { till->open(); });

        // The note prints after the document is stored, from what was stored.
        till->printNote = [&main, &db](const DeliveryNote& note) { printDeliveryNote(db, main.prompt(), note); };
        // A completed deal moved stock: the goods list shows it.
        till->stockChanged = stockChanged;
        *built = till;
    });
    return [&main, built](const QString& number) {
        main.panel(Panels::DeliveryTill);
        return (*built)->loadDocument(number);
    };
}

} // namespace merxa
