// The history panels on screen: the controls of every browser by its
// object names and captions, the lines following the selected header row,
// 修改 handing over the selected number, the print title,
// and 删除 with its question.
#include "core/ListModel.h"
#include "core/Session.h"
#include "stockdocs/HistoryPanel.h"
#include "support/PostedDocument.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QtTest>

using namespace merxa;
using namespace merxa::test;

// The panel tests build real widgets and find them by object name, so they run under QTEST_MAIN
// with a widget application.
class TestHistoryWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyPanelHasItsControls();
    void linesFollowTheSelectionAndModifyHandsOverItsNumber();
    void deleteAsksThenTakesTheDocumentBack();
};

namespace {

QPushButton* button(QWidget& w, const QString& name)
{
    // Returns null when no push button carries that object name.
    return w.findChild<QPushButton*>(name);
}

} // namespace

// One supplier row gives the supplier combo an entry after its blank first item. The fixed clock
// at 6 May 2026 sets the date boxes of every panel.
void TestHistoryWidgets::everyPanelHasItsControls()
{
    TempShop shop;
    shop.db().insert(QStringLiteral("供应商"), {{QStringLiteral("名称"), QStringLiteral("东方批发")}});
    Session session;
    ScriptedPrompt prompt;
    FixedClock clock(QDateTime(QDate(2026, 5, 6), QTime(9, 0)));
    // The screen names of all panels are checked together, with empty names skipped, the same way
    // the kind table is checked.
    QSet<QString> names; // the controls of all panels are unique
    for (const history::HistoryKindDef& def : history::kinds()) {
        const HistoryScreen& w = HistoryPanel::screenOf(def.id);
        for (const QString& n : {w.chooser, w.text, w.fromDate, w.toDate, w.headerList, w.lineList, w.queryButton})
            if (!n.isEmpty()) {
                QVERIFY2(!names.contains(n), qPrintable(n));
                names << n;
            }
        QStringList printed;
        ListOutputs outputs;
        // Printing is captured as the view's object name and the title, so the test can check what
        // would be printed.
        outputs.printList = [&](QWidget*, ListView* view, const QString& title) {
            printed << view->objectName() + u' ' + title;
        };
        HistoryPanel panel(def, shop.db(), session, prompt, outputs, clock);
        const QString kind = def.kind;
        // The buttons are named buttonArray_index. Indices 1 to 4 and 6 must exist with these
        // captions; index 5 is not checked.
        for (const auto& [index, caption] : QList<QPair<int, QString>>{{1, "添加"}, {2, "修改"}, {3, "删除"},
                                                                      {4, "Excel 输出"}, {6, "打印"}}) {
            QPushButton* b = button(panel, QStringLiteral("%1_%2").arg(w.buttonArray).arg(index));
            QVERIFY2(b, qPrintable(kind));
            QCOMPARE(b->text(), caption);
        }
        QCOMPARE(button(panel, w.queryButton)->text(), QStringLiteral("查询"));
        for (const QString& d : {w.fromDate, w.toDate}) {
            auto* box = panel.findChild<QDateEdit*>(d);
            QVERIFY2(box, qPrintable(d));
            QCOMPARE(box->date(), QDate(2026, 5, 6));
        }
        QCOMPARE(panel.findChild<ListView*>(w.headerList), panel.headerView());
        QCOMPARE(panel.findChild<ListView*>(w.lineList), panel.lineView());
        // The header model takes its first heading from the def's first header column.
        QCOMPARE(panel.headerModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 def.headerColumns.first().heading);
        panel.load();
        // load sets the session's document kind only for defs with setsDocumentKind; for the
        // others the comparison with itself always passes.
        QCOMPARE(session.documentKind(), def.setsDocumentKind ? kind : session.documentKind());
        // Operator kinds have a chooser that starts on 单号 with one entry per search item, plus a
        // free text field. Settlement kinds instead pick the party in a combo that starts with a
        // blank entry.
        if (def.partyTable.isEmpty()) {
            auto* chooser = panel.findChild<QComboBox*>(w.chooser);
            QVERIFY2(chooser, qPrintable(w.chooser));
            QCOMPARE(chooser->currentIndex(), 0);
            QCOMPARE(chooser->currentText(), QStringLiteral("单号"));
            QCOMPARE(chooser->count(), def.searchItems.size());
            QVERIFY(panel.findChild<QLineEdit*>(w.text));
        } else {
            auto* party = panel.findChild<QComboBox*>(w.text);
            QVERIFY2(party, qPrintable(w.text));
            QCOMPARE(party->itemText(0), QString());
            if (def.partyTable == QStringLiteral("供应商"))
                QCOMPARE(party->itemText(1), QStringLiteral("东方批发"));
        }
        // 打印 (_6) prints the header list under the def's printTitle.
        button(panel, w.buttonArray + QStringLiteral("_6"))->click();
        QCOMPARE(printed, QStringList{w.headerList + u' ' + def.printTitle});
    }
    // Nothing to modify or delete in an empty list: no message, no question.
    QVERIFY(prompt.shown.isEmpty());
    QCOMPARE(HistoryPanel::screenOf(DocKind::Delivery).queryButton, QStringLiteral("Command19_13"));
    QCOMPARE(history::kindDef(QStringLiteral("零售退货"))->printTitle, QStringLiteral("零售退货单据"));
}

// Two purchase receipts of 2 and 5 units. load selects the first row and fills the line list with
// its one line.
void TestHistoryWidgets::linesFollowTheSelectionAndModifyHandsOverItsNumber()
{
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, QStringLiteral("A"), 15);
    const QString first = postDocument(db, QStringLiteral("采购入库"), 2);
    const QString second = postDocument(db, QStringLiteral("采购入库"), 5);
    Session session;
    ScriptedPrompt prompt;
    HistoryPanel panel(*history::kindDef(QStringLiteral("采购入库")), db, session, prompt, {}, Clock::system());
    QStringList opened;
    // Records each number that 修改 or 添加 hands over.
    panel.openDocument = [&](const QString& n) {
        opened << n;
        return true;
    };
    panel.load();
    QCOMPARE(panel.headerModel()->rowCount(), 2);
    QCOMPARE(panel.selectedNumber(), first);
    QCOMPARE(panel.lineModel()->rowCount(), 1);
    // 数量 is column 8 of the line model. Selecting row 1 refills the lines, so the quantity changes
    // from 2 to 5.
    const int quantity = 8; // 数量 after the six goods columns, 过期日期 and 图片
    QCOMPARE(panel.lineModel()->column(quantity).heading, QStringLiteral("数量"));
    QCOMPARE(panel.lineModel()->cell(0, quantity).toDouble(), 2.0);
    panel.headerView()->selectRow(1);
    QCOMPARE(panel.lineModel()->cell(0, quantity).toDouble(), 5.0);
    // Command3_2 (修改) hands over the selected number, and Command3_1 (添加) hands over an empty one.
    button(panel, QStringLiteral("Command3_2"))->click();
    button(panel, QStringLiteral("Command3_1"))->click();
    QCOMPARE(opened, (QStringList{second, QString()}));
    // Without a selected row, 修改 hands nothing over.
    panel.headerView()->clearSelection();
    button(panel, QStringLiteral("Command3_2"))->click();
    QCOMPARE(opened.size(), 2);
    QCOMPARE(prompt.last(), QStringLiteral("请先选择要修改的单据。"));
}

void TestHistoryWidgets::deleteAsksThenTakesTheDocumentBack()
{
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, QStringLiteral("A"), 15);
    setStock(db, QStringLiteral("A"), 10, 100, 10);
    const QString number = postDocument(db, QStringLiteral("采购入库"), 3);
    Session session;
    ScriptedPrompt prompt;
    // Opening stock 10 and a receipt of 3 leave 13 before any delete.
    HistoryPanel panel(*history::kindDef(QStringLiteral("采购入库")), db, session, prompt, {}, Clock::system());
    // A query that still finds it; a delete answered No resets it.
    panel.findChild<QComboBox*>(QStringLiteral("Combo1_2"))->setCurrentText(QStringLiteral("操作员"));
    panel.findChild<QLineEdit*>(QStringLiteral("Text1_5"))->setText(QStringLiteral("老板"));
    button(panel, QStringLiteral("Command3_7"))->click();
    QCOMPARE(panel.headerModel()->rowCount(), 1);
    QVERIFY(panel.browser().storedCondition().isActive());
    prompt.answers = {Prompt::Answer::No};
    // Command3_3 is 删除. The No shows exactly one question, clears the stored condition and keeps
    // the row and the stock of 13.
    button(panel, QStringLiteral("Command3_3"))->click();
    QCOMPARE(prompt.shown, QStringList{QStringLiteral("确定要删除下列历史单据吗？")});
    QVERIFY(!panel.browser().storedCondition().isActive());
    QCOMPARE(panel.headerModel()->rowCount(), 1);
    QCOMPARE(stock(db, QStringLiteral("A")).quantity, 13.0);
    prompt.answers = {Prompt::Answer::Yes};
    // After Yes both lists are empty, and the stock is back at 10.
    button(panel, QStringLiteral("Command3_3"))->click();
    QCOMPARE(panel.headerModel()->rowCount(), 0);
    QCOMPARE(panel.lineModel()->rowCount(), 0);
    QCOMPARE(stock(db, QStringLiteral("A")).quantity, 10.0);
    // An empty list: 删除 asks nothing.
    button(panel, QStringLiteral("Command3_3"))->click();
    QCOMPARE(prompt.shown.size(), 2);
}

// A widget application is needed because the panels create real controls.
QTEST_MAIN(TestHistoryWidgets)
#include "tst_history_widgets.moc"
