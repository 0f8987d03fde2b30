// The nine report panels as the program wires them: their controls and
// captions, what each menu entry fills, the delivery report filled only by
// 查询, and 打印 / Excel 输出 under the report's name.
#include "app/Subsystems.h"
#include "core/ListModel.h"
#include "core/Session.h"
#include "reports/ReportPanel.h"
#include "shell/Login.h"
#include "shell/MainWindow.h"
#include "shell/Navigation.h"
#include "support/ScriptedPrompt.h"
#include "support/WiredMainWindow.h"
#include "support/TestSupport.h"
#include "ui/ListView.h"
#include "ui/Panel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace merxa;

class TestReportPanels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuEntriesOpenTheNineReports();
    void printAndExportUnderTheReportName();
};

namespace {

// Both the fixed clock and every line addLines writes fall on this day. The date edits therefore
// default to it, and each line lies inside the default range.
const QDate kToday(2026, 3, 5);

// One posted line of every kind dated today (a delivery completed), so each
// report has something to list.
void addLines(Database& db)
{
    // Writes one line per report straight into its kind's line table, without posting.
    for (const reports::ReportDef& r : reports::all()) {
        const DocumentKindDef& k = r.kind();
        QVariantMap line{{"单号", k.prefix + "00000001"}, {"日期", "2026-03-05"}, {"经手人", "老板"},
                         {"商品编号", "A"}, {"商品名称", "矿泉水"}};
        // 分类 is set only when the kind names a value to tell its lines apart in the table.
        if (!k.lineKindValue.isEmpty())
            line.insert("分类", k.lineKindValue);
        // 挂单 N marks the line as not held, and 交易完成 lets kinds that list only completed documents
        // show it.
        if (k.holdable)
            line.insert("挂单", "N");
        if (k.onlyCompletedPosts)
            line.insert("流程", "交易完成");
        db.insert(k.lineTable, line);
    }
}

// First navigation entry for the panel, or null; the caller verifies that one exists.
const MenuEntry* menuEntryOf(int panel)
{
    for (const MenuEntry& e : Navigation::entries())
        if (e.panel == panel)
            return &e;
    return nullptr;
}

} // namespace

void TestReportPanels::menuEntriesOpenTheNineReports()
{
    test::TempShop shop;
    Database& db = shop.db();
    test::ScriptedPrompt prompt;
    QVERIFY(FirstAdmin::create(db, prompt, "老板", "boss", "boss"));
    addLines(db);
    test::FixedClock clock(QDateTime(kToday, QTime(9, 0)));
    test::WiredMainWindow wired(db, prompt, clock);
    MainWindow& main = wired.main;
    Session& session = wired.session;

    for (const reports::ReportDef& r : reports::all()) {
        // Object names of this report's controls, which the lookups below use.
        const ReportScreen& w = ReportPanel::screenOf(r.id);
        const MenuEntry* entry = menuEntryOf(r.panel);
        QVERIFY(entry);
        QCOMPARE(entry->caption, r.name);
        // Looks for the ReportPanel inside the window's page for this report.
        auto* panel = main.panel(r.panel)->findChild<ReportPanel*>();
        QVERIFY2(panel, qPrintable(r.name));
        auto* chooser = panel->findChild<QComboBox*>(w.chooser);
        QVERIFY2(chooser, qPrintable(w.chooser));
        QStringList items;
        for (int i = 0; i < chooser->count(); ++i)
            items << chooser->itemText(i);
        // The chooser offers exactly the report's search items, in order, starting on the first.
        QCOMPARE(items, r.items);
        QCOMPARE(chooser->currentIndex(), 0);
        QVERIFY(panel->findChild<QLineEdit*>(w.text));
        for (const QString& name : {w.fromDate, w.toDate}) {
            auto* date = panel->findChild<QDateEdit*>(name);
            QVERIFY2(date, qPrintable(name));
            QCOMPARE(date->date(), kToday);
        }
        const QList<std::pair<QString, QString>> buttons = {
            {w.queryButton, "查询"}, {w.printButton, "打印"}, {w.exportButton, "Excel 输出"}};
        for (const auto& [name, caption] : buttons) {
            auto* b = panel->findChild<QPushButton*>(name);
            QVERIFY2(b, qPrintable(r.name + u' ' + name));
            QCOMPARE(b->text(), caption);
        }
        auto* view = panel->findChild<ListView*>(w.list);
        QVERIFY2(view, qPrintable(w.list));
        // The list's first column is the running number 序号.
        QCOMPARE(view->listModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("序号"));

        // Clears the session's document kind, so the checks after runEntry show whether the entry
        // itself set it.
        session.setDocumentKind({});
        main.runEntry(entry->objectName);
        QCOMPARE(main.currentPanel(), main.panel(r.panel));
        // A menu-filled report loads its one line at once and selects row 0. continue skips the
        // query path below.
        if (r.filledByMenu) {
            QCOMPARE(session.documentKind(), r.loaderKind);
            QCOMPARE(view->listModel()->rowCount(), 1);
            QCOMPARE(view->currentRowIndex(), 0);
            continue;
        }
        // The delivery report's entry only brings it to the front; 查询 fills it.
        QCOMPARE(view->listModel()->rowCount(), 0);
        QCOMPARE(session.documentKind(), QString());
        // Clicking 查询 sets the document kind and fills the list. Column 4 holds the goods code A.
        panel->findChild<QPushButton*>(w.queryButton)->click();
        QCOMPARE(session.documentKind(), r.loaderKind);
        QCOMPARE(view->listModel()->rowCount(), 1);
        QCOMPARE(view->listModel()->cell(0, 4), QStringLiteral("A"));
    }
    // Every report's controls are its own: no name is used twice in the window.
    QSet<QString> names;
    for (const reports::ReportDef& r : reports::all()) {
        const ReportScreen& w = ReportPanel::screenOf(r.id);
        for (const QString& n : {w.list, w.chooser, w.text, w.fromDate, w.toDate, w.queryButton, w.printButton,
                                 w.exportButton}) {
            QVERIFY2(!names.contains(n), qPrintable(n));
            names.insert(n);
            // Each name appears exactly once in the whole window, so a named lookup cannot reach
            // another report's control.
            QCOMPARE(main.findChildren<QWidget*>(n).size(), 1);
        }
    }
}

void TestReportPanels::printAndExportUnderTheReportName()
{
    test::TempShop shop;
    // Each panel is built on its own with a bare Session. The outputs are lambdas that record what
    // print and export received.
    Session session;
    test::FixedClock clock(QDateTime(kToday, QTime(9, 0)));
    for (const reports::ReportDef& r : reports::all()) {
        const ReportScreen& w = ReportPanel::screenOf(r.id);
        QString printed;
        ListView* exported = nullptr;
        ListOutputs outputs;
        // The lambdas capture by reference, so each click overwrites the title and view for the
        // checks.
        outputs.printList = [&](QWidget*, ListView*, const QString& title) { printed = title; };
        outputs.exportList = [&](QWidget*, ListView* view) { exported = view; };
        ReportPanel panel(r, shop.db(), session, outputs, clock);
        panel.findChild<QPushButton*>(w.printButton)->click();
        QCOMPARE(printed, r.name);
        panel.findChild<QPushButton*>(w.exportButton)->click();
        QCOMPARE(exported, panel.listView());
        // 查询 keeps its condition for the next menu fill.
        panel.findChild<QComboBox*>(w.chooser)->setCurrentIndex(r.items.size() - 1);
        panel.findChild<QLineEdit*>(w.text)->setText("甲'供应");
        panel.findChild<QPushButton*>(w.queryButton)->click();
        QCOMPARE(panel.storedCondition().field, QStringLiteral("供应商"));
        QCOMPARE(panel.storedCondition().text, QStringLiteral("甲'供应"));
        QCOMPARE(panel.storedCondition().from, kToday);
        QCOMPARE(panel.storedCondition().to, kToday);
    }
}

// QTEST_MAIN creates a GUI application, which the widgets need.
QTEST_MAIN(TestReportPanels)
#include "tst_report_panels.moc"
