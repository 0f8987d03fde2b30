// The finance entries of the main window as the program wires them: the
// balance panels 35 and 36 and the settlement form the payment histories open.
#include "DebtFixture.h"
#include "app/Subsystems.h"
#include "core/ListModel.h"
#include "core/Session.h"
#include "finance/SettlementScreens.h"
#include "shell/Login.h"
#include "shell/MainWindow.h"
#include "support/ScriptedPrompt.h"
#include "support/WiredMainWindow.h"
#include "support/TestSupport.h"
#include "ui/ListView.h"
#include "ui/Panel.h"

#include <QLineEdit>
#include <QtTest>

using namespace merxa;
using test::u8;

class TestFinanceWiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void balancePanelsAndSettlementForm();
};

// Returns the row count of the named ListView, or -1 when the view or its model is missing, so a
// missing view fails the comparison instead of crashing.
static int listRows(Panel* panel, const char* objectName)
{
    auto* view = panel->findChild<ListView*>(QString::fromLatin1(objectName));
    return view && view->model() ? view->model()->rowCount() : -1;
}

void TestFinanceWiring::balancePanelsAndSettlementForm()
{
    test::TempShop shop;
    Database& db = shop.db();
    test::ScriptedPrompt prompt;
    // Creates the admin user 老板; the settlement saved later records this name as 经手人.
    QVERIFY(FirstAdmin::create(db, prompt, "老板", "boss", "boss"));
    // One purchase for 批发站 with 100 due and 20 paid, leaving 80 owed.
    test::addDebt(db, u8("采购单"), u8("采购入库"), u8("CGD00000001"), u8("供应商"), u8("批发站"), 100, 20);
    test::SettlementDay day;
    test::WiredMainWindow wired(db, prompt, day);
    MainWindow& main = wired.main;
    Session& session = wired.session;

    // The payment entry shows panel 36, which lists the one open purchase; the debt entry shows
    // panel 35, which lists nothing because no sale owes anything.
    main.runEntry("mnuFinFuKuan");
    QCOMPARE(main.currentPanel(), main.panel(36));
    QCOMPARE(listRows(main.panel(36), "ListView1_46"), 1);
    main.runEntry("mnuFinDebt");
    QCOMPARE(main.currentPanel(), main.panel(35));
    QCOMPARE(listRows(main.panel(35), "ListView1_15"), 0);

    // A new payment: the form runs through the main window's dialog hook.
    QStringList forms;
    // Stands in for running each dialog. It records every settlement form's name and number, and
    // only for a new form that has lines does it set 30 on the first line, answer Yes and save. It
    // always returns Rejected, so what openSettlement returns depends on whether a save happened,
    // not on the dialog result.
    main.runDialog = [&](QDialog& d) -> int {
        auto* form = qobject_cast<SettlementForm*>(&d);
        if (!form)
            return QDialog::Rejected;
        forms << form->objectName() + u'|' + form->findChild<QLineEdit*>(u8("Text1_0"))->text();
        if (form->settlement().isStored() || form->settlement().lineCount() == 0)
            return QDialog::Rejected;
        form->settlement().setAmount(0, u8("30"), prompt);
        prompt.answers << Prompt::Answer::Yes;
        form->save();
        return QDialog::Rejected;
    };
    QVERIFY(openSettlement(main, db, session, u8("付款"), QString()));
    // 80 owed minus the 30 paid leaves 50.
    QCOMPARE(db.scalar(u8("SELECT 欠款金额 FROM 采购单")).toDouble(), 50.0);
    QCOMPARE(db.scalar(u8("SELECT 经手人 FROM 付款单")).toString(), u8("老板"));
    // 修改 opens the stored one; closing without a save answers false.
    QVERIFY(!openSettlement(main, db, session, u8("付款"), u8("FKD00000001")));
    // A receipt form still opens and records SKD00000001, but it has no lines to settle, so
    // nothing is saved.
    QVERIFY(!openSettlement(main, db, session, u8("收款"), QString()));
    // 工资 adds nothing to forms, since the list below holds only the three entries above.
    QVERIFY(!openSettlement(main, db, session, u8("工资"), QString()));
    QCOMPARE(forms, (QStringList{u8("frmFuKuan|FKD00000001"), u8("frmFuKuan|FKD00000001"),
                                 u8("frmShouKuan|SKD00000001")}));
    // The purchase still owes 50, so panel 36 still lists it.
    main.runEntry("mnuFinFuKuan");
    QCOMPARE(listRows(main.panel(36), "ListView1_46"), 1);
}

QTEST_MAIN(TestFinanceWiring)
#include "tst_finance_wiring.moc"
