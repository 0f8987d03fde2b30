#include "app/Subsystems.h"

#include "finance/WagePanel.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/CategoryWindow.h"
#include "masterdata/GoodsPanel.h"
#include "masterdata/MasterListScreens.h"
#include "output/DailyMail.h"
#include "shell/MainWindow.h"
#include "shell/SettingsDialog.h"
#include "stockmon/StockPanel.h"
#include "ui/FileChooser.h"
#include "ui/Panel.h"
#include "ui/RecordPanel.h"

#include <QVBoxLayout>

namespace merxa {

namespace {

// Puts a panel's content into the body of Panel1_<number>.
template <typename W>
W* place(MainWindow& main, int number, W* content)
{
    Panel* p = main.panel(number);
    auto* layout = new QVBoxLayout(p->body());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(content);
    return content;
}

} // namespace

void wireSubsystems(MainWindow& main, Database& db, [[maybe_unused]] Session& session)
{
    // Master data: goods (1), suppliers (17), customers (18), employees (19).
    Prompt& prompt = main.prompt();
    auto* goods = place(main, 1, new GoodsPanel(db, prompt, systemFileChooser()));
    // LoadProvider, LoadCustomer, LoadWorker: each panel's load().
    auto* suppliers = place(main, 17, makeMasterListPanel(MasterList::Suppliers, db, prompt));
    auto* customers = place(main, 18, makeMasterListPanel(MasterList::Customers, db, prompt));
    auto* workers = place(main, 19, makeMasterListPanel(MasterList::Employees, db, prompt));
    main.setPanelLoader(1, [goods] { goods->LoadShangPinXiaoShou(); });
    main.setPanelLoader(17, [suppliers] { suppliers->load(); });
    main.setPanelLoader(18, [customers] { customers->load(); });
    main.setPanelLoader(19, [workers] { workers->load(); });

    // Stock monitoring: the stock list (9), the limit alarm (31), the expiry
    // list (33): LoadKuCun, LoadKuCunBaoJing(0), LoadKuCunYouXiaoQi.
    for (const stock::StockPanelDef& def : stock::panels()) {
        auto* panel = place(main, def.panel, new StockPanel(def, db, systemListOutputs(db)));
        main.setPanelLoader(def.panel, [panel] { panel->load(); });
    }

    // Wages (44): LoadGongZi.
    auto* wages = place(main, 44, new WagePanel(db, prompt, session, systemListOutputs(db)));
    main.setPanelLoader(44, [wages] { wages->LoadGongZi(); });

    main.setMenuAction(QStringLiteral("mnuGoodBrand"),
                       [&main, &db] { openMasterListWindow(MasterList::Brands, db, main.prompt(), &main); });
    main.setMenuAction(QStringLiteral("S61"), [&main, &db] { CategoryWindow::open(db, main.prompt(), &main); });
    main.setMenuAction(QStringLiteral("S62"),
                       [&main, &db] { openMasterListWindow(MasterList::Units, db, main.prompt(), &main); });

    // Settings and the daily mail.
    main.setMenuAction(QStringLiteral("mnuSysInfo"), [&main, &db] {
        SettingsDialog dlg(db, &main);
        QObject::connect(&dlg, &SettingsDialog::autoMailChanged, &main, &MainWindow::setAutoMail);
        dlg.exec();
    });
    main.sendDailyMail = [&db] { return SendEMail(db); };

    // What the window shows after its first load and after the database was
    // initialised or restored (the goods list itself is reloaded by the main
    // window through its loader).
    main.onLoad = [goods, suppliers, customers, workers] {
        goods->LoadFromTable();
        suppliers->load();
        customers->load();
        workers->load();
    };
}

} // namespace merxa
