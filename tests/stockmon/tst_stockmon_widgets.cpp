/*
 * Drives StockPanel widgets built from the stock panel definitions. Child widgets are found by
 * their object names, buttons are clicked, and the panel's ListModel is read to check which rows
 * the query filled. One test follows the alarm panel through a plain load, two alarm queries and a
 * combined search. The other test checks, for every panel, that the named widgets exist and that
 * printing passes the panel's print title to ListOutputs.printList.
 */
#include "core/ListModel.h"
#include "stockmon/StockLists.h"
#include "stockmon/StockPanel.h"
#include "support/TestSupport.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace merxa;
using merxa::test::TempShop;

class TestStockmonWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void alarmPanelOpensUntestedAndQueriesTheChosenAlarm();
    void panelsPrintUnderTheirTitles();
};

void TestStockmonWidgets::alarmPanelOpensUntestedAndQueriesTheChosenAlarm()
{
    TempShop shop;
    // Quantities are 0, 5 and 10 against an upper limit of 10 and a lower limit of 0. S0 therefore
    // reaches the lower limit, S2 reaches the upper limit, and S1 reaches neither.
    for (int i = 0; i < 3; ++i)
        shop.db().insert(QStringLiteral("库存"), {{QStringLiteral("商品编号"), QStringLiteral("S%1").arg(i)},
                                                 {QStringLiteral("商品类别"), QStringLiteral("食品")},
                                                 {QStringLiteral("库存量"), i * 5},
                                                 {QStringLiteral("库存上限"), 10},
                                                 {QStringLiteral("库存下限"), 0}});
    StockPanel panel(*stock::panelDef(31), shop.db(), {});
    auto* alarm = panel.findChild<QComboBox*>(QStringLiteral("Combo1_12"));
    QVERIFY(alarm);
    QCOMPARE(alarm->currentText(), QStringLiteral("库存下限报警"));
    QVERIFY(panel.findChild<QTreeWidget*>(QStringLiteral("TreeView3")));
    ListModel* m = panel.model();
    // load() fills all three rows with no alarm test, even though the chooser already shows the
    // lower alarm.
    panel.load(); // the menu: no limit test
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(panel.listView()->currentRowIndex(), 0);
    auto* query = panel.findChild<QPushButton*>(QStringLiteral("Command31_2"));
    query->click();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->cell(0, stock::ColCode), QStringLiteral("S0"));
    alarm->setCurrentText(QStringLiteral("库存上限报警"));
    query->click();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->cell(0, stock::ColCode), QStringLiteral("S2"));
    // The search joins the alarm and is kept for the next menu fill.
    panel.findChild<QComboBox*>(QStringLiteral("Combo1_11"))->setCurrentText(QStringLiteral("商品编号"));
    panel.findChild<QLineEdit*>(QStringLiteral("Text1_32"))->setText(QStringLiteral("S1"));
    query->click();
    QCOMPARE(m->rowCount(), 0);
    panel.load();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->cell(0, stock::ColCode), QStringLiteral("S1"));
}

void TestStockmonWidgets::panelsPrintUnderTheirTitles()
{
    TempShop shop;
    for (const stock::StockPanelDef& def : stock::panels()) {
        QString printed;
        ListOutputs out;
        // Records the title the panel passes to printList, so it can be compared with the
        // definition's print title.
        out.printList = [&printed](QWidget*, ListView*, const QString& title) { printed = title; };
        StockPanel panel(def, shop.db(), out);
        for (const QString& name : {def.tree, def.chooser, def.text, def.queryButton, def.exportButton, def.list})
            QVERIFY2(panel.findChild<QWidget*>(name), qPrintable(name));
        QCOMPARE(panel.findChild<QPushButton*>(def.exportButton)->text(), QStringLiteral("Excel 输出"));
        panel.findChild<QPushButton*>(def.printButton)->click();
        QCOMPARE(printed, def.printTitle);
    }
}

QTEST_MAIN(TestStockmonWidgets)
#include "tst_stockmon_widgets.moc"
