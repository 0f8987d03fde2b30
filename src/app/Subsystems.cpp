#include "app/Subsystems.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "finance/WagePanel.h"
#include "frontdesk/RetailScreen.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/CategoryWindow.h"
#include "masterdata/GoodsPanel.h"
#include "masterdata/MasterListScreens.h"
#include "members/MemberForm.h"
#include "members/MemberPicker.h"
#include "members/MemberTypeForm.h"
#include "members/Members.h"
#include "members/TopUpDialog.h"
#include "output/ReceiptPrinter.h"
#include "output/TillReceipts.h"
#include "reports/SalesMail.h"
#include "shell/AuditLogPanel.h"
#include "shell/MainWindow.h"
#include "shell/Navigation.h"
#include "shell/SettingsDialog.h"
#include "shell/UserWindows.h"
#include "stockmon/StockPanel.h"
#include "store/Panels.h"
#include "tools/PictureEditorWindow.h"
#include "ui/Panel.h"
#include "ui/RecordPanel.h"

#include <QPushButton>

#include <QVBoxLayout>
#include <type_traits>

namespace merxa {

QList<ScreenButton> tillKeys(int panel)
{
    QList<ScreenButton> keys;
    for (const TillButton& b : Navigation::tillButtons())
        if (b.panel == panel)
            keys.append({b.index, b.action, b.caption});
    return keys;
}

namespace {

// Puts a panel's content into the body of Panel1_<number>. A record
// panel's forms run as the main window runs its windows.
template <typename W>
W* place(MainWindow& main, Panel* p, W* content)
{
    auto* layout = new QVBoxLayout(p->body());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(content);
    if constexpr (std::is_base_of_v<RecordPanel, W>)
        content->runDialog = [&main](QDialog& d) { return main.runDialog(d); };
    return content;
}

template <typename W>
W* place(MainWindow& main, int number, W* content)
{
    return place(main, main.panel(number), content);
}

// The content of a panel built the first time the panel is needed
// (MainWindow::setPanelBuilder): null until then.
template <typename W>
using Built = std::shared_ptr<W*>;

// Leaves a panel's content to be made by make() and placed when the panel
// is first needed; its loader runs load on it.
template <typename W, typename Make>
Built<W> placeWhenNeeded(MainWindow& main, int number, Make make, void (W::*load)() = nullptr)
{
    auto built = std::make_shared<W*>(nullptr);
    main.setPanelBuilder(number, [&main, number, built, make, load](Panel* p) {
        W* content = place(main, p, make());
        *built = content;
        if (load)
            main.setPanelLoader(number, [content, load] { (content->*load)(); });
    });
    return built;
}

} // namespace

void wireSubsystems(MainWindow& main, Database& db, Session& session)
{
    // Master data: goods, suppliers, customers, employees. The goods panel
    // is the front page, built at once; every other panel but the till is
    // built when it is first opened.
    Prompt& prompt = main.prompt();
    auto* goods = place(main, Panels::Goods, new GoodsPanel(db, prompt, main.fileChooser()));
    main.setPanelLoader(Panels::Goods, [goods] { goods->LoadShangPinXiaoShou(); });
    goods->currentUser = [&session] { return session.currentUser; };
    // LoadProvider, LoadCustomer, LoadWorker: each panel's load().
    auto masterList = [&](int number, MasterList list) {
        return placeWhenNeeded(main, number, [list, &db, &prompt] { return makeMasterListPanel(list, db, prompt); },
                               &RecordPanel::load);
    };
    auto suppliers = masterList(Panels::Suppliers, MasterList::Suppliers);
    auto customers = masterList(Panels::Customers, MasterList::Customers);
    auto workers = masterList(Panels::Employees, MasterList::Employees);

    // Users and their rights (LoadYongHu).
    placeWhenNeeded(main, Panels::Users, [&db, &prompt, &session] { return makeUsersPanel(db, prompt, session); },
                    &RecordPanel::load);

    // The audit log (操作日志).
    placeWhenNeeded(main, Panels::AuditLog,
                    [&main, &db, &prompt] { return new AuditLogPanel(db, main.clock(), systemListOutputs(db, prompt)); },
                    &AuditLogPanel::load);

    // Stock monitoring: the stock list, the limit alarm, the expiry list
    // (LoadKuCun, LoadKuCunBaoJing(0), LoadKuCunYouXiaoQi).
    for (const stock::StockPanelDef& def : stock::panels())
        placeWhenNeeded(main, def.panel,
                        [def = &def, &db, &prompt] { return new StockPanel(*def, db, systemListOutputs(db, prompt)); },
                        &StockPanel::load);

    // Wages: LoadGongZi.
    placeWhenNeeded(main, Panels::Wages,
                    [&db, &prompt, &session] {
                        return new WagePanel(db, prompt, session, systemListOutputs(db, prompt));
                    },
                    &WagePanel::LoadGongZi);

    wireReports(main, db, session);

    main.setMenuAction(QStringLiteral("mnuGoodBrand"),
                       [&main, &db] { openMasterListWindow(MasterList::Brands, db, main.prompt(), &main); });
    main.setMenuAction(QStringLiteral("S61"), [&main, &db] { CategoryWindow::open(db, main.prompt(), &main); });
    main.setMenuAction(QStringLiteral("S62"),
                       [&main, &db] { openMasterListWindow(MasterList::Units, db, main.prompt(), &main); });

    // Settings and the daily mail; 客显设置 opens what the till's customer
    // display wiring below hands over.
    auto openDisplaySettings = std::make_shared<std::function<void(QWidget*)>>();
    main.setMenuAction(QStringLiteral("mnuSysInfo"), [&main, &db, openDisplaySettings] {
        SettingsDialog dlg(db, main.prompt(), main.clock(), &main);
        QObject::connect(&dlg, &SettingsDialog::autoMailChanged, &main, &MainWindow::setAutoMail);
        if (*openDisplaySettings)
            dlg.setDisplaySettingsAction([openDisplaySettings, &dlg] { (*openDisplaySettings)(&dlg); });
        main.runDialog(dlg);
    });
    main.sendDailyMail = [&db] { return SendEMail(db); };

    // Tools: the product picture editor.
    main.setMenuAction(QStringLiteral("mnuToolPic"), [&main] {
        PictureEditorWindow editor(nullptr, &main);
        main.runDialog(editor);
    });

    // Members: the members panel and the member types window.
    // Receipts of the till and of top-ups: with 打印小票 否 nothing prints.
    auto receipts = std::make_shared<TillReceipts>(db, main.prompt(), session);
    auto members = placeWhenNeeded(
        main, Panels::Members,
        [&main, &db, &prompt, &session, receipts] {
            RecordPanel* panel = makeMemberPanel(db, prompt);
            // 储值充值: the chosen member's stored value, topped up with a receipt.
            panel->addLineButton(QStringLiteral("Command2_8"), QStringLiteral("储值充值"),
                                 [&main, &db, &session, receipts, panel](const ListRow* line) {
                                     if (!line) {
                                         main.prompt().message(QStringLiteral("请先选择会员。"));
                                         return;
                                     }
                                     TopUpDialog d(db, main.prompt(), line->value(members::ColCard),
                                                   session.currentUser, payments::tillId(), panel);
                                     d.printSlip = [&main, &db, receipts](const storedvalue::Movement& m,
                                                                          const QString& name) {
                                         if (receipts->mayPrint())
                                             printTopUpSlip(db, main.prompt(),
                                                            TopUpSlip{m.number, m.card, name, m.method, m.operatorName,
                                                                      m.date, m.time, m.amount, m.before, m.after,
                                                                      {}, {}});
                                     };
                                     main.runDialog(d);
                                 });
            return panel;
        },
        &RecordPanel::load);
    main.setMenuAction(QStringLiteral("mnuBaseHYType"), [&main, &db] {
        std::unique_ptr<RecordWindow> types(makeMemberTypeWindow(db, main.prompt(), &main));
        types->panel()->runDialog = [&main](QDialog& d) { return main.runDialog(d); };
        main.runDialog(*types);
    });

    // What the window shows after its first load and after the database was
    // initialised or restored (the goods list itself is reloaded by the main
    // window through its loader); a list not built yet is read when its
    // panel is first opened.
    main.onLoad = [goods, lists = QList<Built<RecordPanel>>{suppliers, customers, workers, members}] {
        goods->LoadFromTable();
        for (const Built<RecordPanel>& list : lists)
            if (*list)
                (*list)->load();
    };

    // The till: the retail sale and the retail return. The menu
    // entries S11 and S13 set the document kind, then the loader opens the
    // till for it. The function-key buttons the main window made move into
    // the till's own layout.
    Panel* tillPanel = main.panel(Panels::Till);
    QMap<int, QPushButton*> tillButtons;
    for (int i = 1; i <= 15; ++i)
        if (QPushButton* b = main.tillButton(Panels::Till, i))
            tillButtons.insert(i, b);
    auto* till = new RetailScreen(db, session, main.prompt(), tillKeys(5), tillButtons);
    delete tillPanel->body()->layout();
    place(main, Panels::Till, till);
    main.setPanelLoader(Panels::Till, [till, &session] { till->open(session.documentKind()); });
    till->pickMember = [&main, &db] { return MemberPicker::pick(db, main.prompt(), &main); };
    till->addMember = [&main, &db, &session] { return MemberForm::addMember(db, session, main.prompt(), &main); };
    till->addParty = [&main, &db, &session] {
        return addMasterRecord(MasterList::Customers, db, main.prompt(), &main);
    };
    // A posting moved stock: the goods list shows it.
    till->stockChanged = [goods] { goods->LoadShangPinXiaoShou(); };
    // The receipt prints after the commit from the posted sale's snapshot;
    // F9 opens the drawer through the same receipt printer.
    // With 打印小票 否 neither prints nor asks; a missing printer is told
    // once per login and the till's status line keeps saying it.
    till->printReceipt = [&main, &db, receipts, till](const ReceiptSnapshot& sale) {
        if (receipts->mayPrint())
            printReceipt(db, main.prompt(), sale);
        till->setPrinterNotice(receipts->notice());
    };
    till->printShiftSlip = [&main, &db, receipts](const counter::Shift& s) {
        if (!receipts->mayPrint())
            return;
        ShiftSlip slip{s.number,   s.till,     s.cashier,     s.opened,  s.closed,   s.closedBy,
                       s.cashFloat, s.cashIn,  s.change,      s.cashRefunds, s.payouts, s.expected(),
                       s.counted,  s.difference, s.takings,   {},        {}};
        printShiftSlip(db, main.prompt(), slip);
    };
    till->openDrawer = [&main, &db, receipts, till] {
        if (receipts->mayPrint())
            openCashDrawer(db, main.prompt());
        till->setPrinterNotice(receipts->notice());
    };

    *openDisplaySettings = wireCustomerDisplay(main, db, till);

    wireFinance(main, db, session);
    Tills tills;
    tills.retail = [till](const QString& number) { return till->loadDocument(number); };
    tills.delivery = wireDelivery(main, db, session, [goods] { goods->LoadShangPinXiaoShou(); });
    wireHistories(main, db, session, tills);
    wireStatistics(main, db, session);
}

} // namespace merxa
