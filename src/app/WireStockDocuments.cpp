/*
 * Opens a stock document of a modal kind in a dialog over the main window, new when number is
 * empty, and returns whether the list it was opened from should be read again.
 */
#include "app/Subsystems.h"

#include "core/Prompt.h"
#include "masterdata/MasterListScreens.h"
#include "shell/MainWindow.h"
#include "docscreens/DocumentScreen.h"

namespace merxa {

bool openStockDocument(MainWindow& main, Database& db, Session& session, const QString& kindName,
                       const QString& number)
{
    // Kinds that are not modal open nothing here and return false.
    if (!DocumentScreens::isModal(kindName))
        return false;
    DocumentScreen screen(db, session, main.prompt(), kindName, &main);
    screen.runDialog = [&main](QDialog& d) { return main.runDialog ? main.runDialog(d) : d.exec(); };
    // A document whose party is labelled 客户 adds customers from its dialog; every other document
    // adds suppliers.
    const MasterList parties =
        screen.document().partyLabel() == QStringLiteral("客户") ? MasterList::Customers : MasterList::Suppliers;
    screen.addParty = [&main, &db, parties] { return addMasterRecord(parties, db, main.prompt(), &main); };
    if (!number.isEmpty() && !screen.loadDocument(number)) {
        // Deleted since the list was filled: the browser reads its list again.
        main.prompt().message(QStringLiteral("该单据不存在。"));
        return true;
    }
    // The result is whether the dialog changed stored data.
    screen.runDialog(screen);
    return screen.changedData();
}

} // namespace merxa
