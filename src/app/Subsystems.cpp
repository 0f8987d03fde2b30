#include "app/Subsystems.h"

#include "core/Session.h"
#include "frontdesk/RetailScreen.h"
#include "masterdata/AttributeWindows.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/CategoryWindow.h"
#include "masterdata/GoodsPanel.h"
#include "masterdata/PartnerWidgets.h"
#include "members/MemberWidgets.h"
#include "output/DailyMail.h"
#include "output/ReceiptPrinter.h"
#include "shell/MainWindow.h"
#include "shell/SettingsDialog.h"
#include "ui/Panel.h"

#include <QPushButton>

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

void wireSubsystems(MainWindow& main, Database& db, Session& session)
{
    // Master data: goods (1), suppliers (17), customers (18), employees (19).
    auto* goods = place(main, 1, new GoodsPanel(db, session));
    auto* suppliers = place(main, 17, new PartnerPanel(PartnerKind::Supplier, db, session));
    auto* customers = place(main, 18, new PartnerPanel(PartnerKind::Customer, db, session));
    auto* workers = place(main, 19, new WorkerPanel(db, session));
    main.setPanelLoader(1, [goods] { goods->LoadShangPinXiaoShou(); });
    main.setPanelLoader(17, [suppliers] { suppliers->LoadProvider(); });
    main.setPanelLoader(18, [customers] { customers->LoadCustomer(); });
    main.setPanelLoader(19, [workers] { workers->LoadWorker(); });

    main.setMenuAction(QStringLiteral("mnuGoodBrand"),
                       [&main, &db, &session] { AttributeListWindow::openBrandList(db, session, &main); });
    main.setMenuAction(QStringLiteral("S61"), [&main, &db, &session] { CategoryWindow::open(db, session, &main); });
    main.setMenuAction(QStringLiteral("S62"),
                       [&main, &db, &session] { AttributeListWindow::openUnitList(db, session, &main); });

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
        suppliers->LoadProvider();
        customers->LoadCustomer();
        workers->LoadWorker();
    };

    // Members: the members panel (2) and the member types window.
    auto* memberPanel = place(main, 2, new MemberPanel(db, session, main.prompt()));
    main.setPanelLoader(2, [memberPanel] { memberPanel->LoadHuiYuanGuanLi(); });
    main.setMenuAction(QStringLiteral("mnuBaseHYType"),
                       [&main, &db] { MemberTypeWindow::open(db, main.prompt(), &main); });
    main.onLoad = [load = main.onLoad, memberPanel] {
        load();
        memberPanel->LoadHuiYuanGuanLi();
    };

    // The till (panel 5): the retail sale and the retail return. The menu
    // entries S11 and S13 set the document kind, then the loader opens the
    // till for it. The function-key buttons the main window made move into
    // the till's own layout.
    Panel* tillPanel = main.panel(5);
    QMap<int, QPushButton*> tillButtons;
    for (int i = 1; i <= 15; ++i)
        if (QPushButton* b = main.tillButton(5, i))
            tillButtons.insert(i, b);
    auto* till = new RetailScreen(db, session, main.prompt(), tillButtons);
    delete tillPanel->body()->layout();
    place(main, 5, till);
    main.setPanelLoader(5, [till, &session] { till->open(session.documentKind()); });
    till->pickMember = [&main, &db] { return MemberPicker::pick(db, &main); };
    till->addMember = [&main, &db, &session] { return MemberForm::addMember(db, session, main.prompt(), &main); };
    till->addCustomer = [&main, &db, &session] {
        return PartnerForm::open(PartnerKind::get(PartnerKind::Customer), db, session, &main) == 0;
    };
    // A posting moved stock: the goods list shows it.
    till->stockChanged = [goods] { goods->LoadShangPinXiaoShou(); };
    // The receipt prints after the commit from the posted sale's snapshot;
    // F9 opens the drawer through the same receipt printer.
    till->printReceipt = [&main, &db](const ReceiptSnapshot& sale) { printReceipt(db, main.prompt(), sale); };
    till->openDrawer = [&main, &db] { openCashDrawer(db, main.prompt()); };
}

} // namespace merxa
