/*
 * Tests the settlement screens through their widgets: SettlementForm, which pays a supplier or
 * collects from a customer, and BalancePanel, which lists open debts. SettlementScreens::of(side)
 * gives each side its names, captions and dialog names, and DebtFixture adds the open documents,
 * dated before the fixed settlement day. The form opens its amount and remark editors through the
 * execDialog hook; the test replaces that hook to type into ValueDialog and RemarkDialog and press
 * Return. F2, F9, F8 and Escape edit the amount, edit the remark, save and close, and
 * ScriptedPrompt records the messages and answers the save question.
 */
#include "core/Clock.h"
#include "core/ListModel.h"
#include "finance/SettlementScreens.h"
#include "docscreens/ValueDialog.h"
#include "DebtFixture.h"
#include "support/FindChild.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"
#include "ui/ListView.h"
#include "ui/MoneyBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace merxa;
using merxa::test::child;
using merxa::test::ScriptedPrompt;
using merxa::test::TempShop;

namespace {

// The day every test runs on.
using FixedClock = test::SettlementDay;

// Short alias for UTF-8 literals in this file.
QString s(const char* t)
{
    return test::u8(t);
}

// An open document of the side's first source for the party, due 100, paid 20.
void addOpen(Database& db, const SettlementSide& side, const QString& number, const QString& party)
{
    // Uses the side's first debt source for the table and kind, and the side's own party column,
    // so one helper works for both payments and receipts.
    const DebtSource& src = side.sources.first();
    test::addDebt(db, src.table, src.kind, number, side.party, party, 100, 20);
}

} // namespace

class TestSettlementWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formKeysCaptionsAndMessages_data();
    void formKeysCaptionsAndMessages();
    void modifyShowsTheStoredLinesOnly();
    void balancePanelSearchesByPartOfTheName();
};

void TestSettlementWidgets::formKeysCaptionsAndMessages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("f2");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("over");

    // The two sides differ in names, captions and messages; a new receipt form shows empty total
    // and remark fields where a payment shows 0.00 and 无.
    QTest::newRow("payment") << s("付款") << s("frmFuKuan") << s("向供应商付款") << s("F2 修改本次付款金额")
                             << s("修改本次付款金额") << s("0.00") << s("无") << s("本次付款金额不能大于欠款金额。");
    QTest::newRow("receipt") << s("收款") << s("frmShouKuan") << s("向客户收款") << s("F2 修改本次收款金额")
                             << s("修改本次收款金额") << QString() << QString() << s("本次收款金额不能大于欠款金额。");
}

void TestSettlementWidgets::formKeysCaptionsAndMessages()
{
    QFETCH(QString, kind);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(QString, f2);
    QFETCH(QString, dialog);
    QFETCH(QString, total);
    QFETCH(QString, remark);
    QFETCH(QString, over);

    TempShop shop;
    Database& db = shop.db();
    const SettlementSide& side = *SettlementSides::byKindName(kind);
    // This party row is where the party combo box gets 张三.
    db.insert(side.partyTable, {{s("编号"), s("X0001")}, {s("名称"), s("张三")}});
    addOpen(db, side, s("DOC01"), s("张三"));
    ScriptedPrompt prompt;
    FixedClock clock;
    // No number is passed, so the form starts a new settlement with 管理员 as handler and the fixed
    // clock.
    SettlementForm f(SettlementScreens::of(side), db, prompt, s("管理员"), clock);
    QCOMPARE(f.objectName(), form);
    QCOMPARE(f.windowTitle(), caption);
    QCOMPARE(child<QPushButton>(f, "Command5_2")->text(), s("F8 保存"));
    QCOMPARE(child<QPushButton>(f, "Command5_4")->text(), f2);
    QCOMPARE(child<QPushButton>(f, "Command5_5")->text(), s("F9 修改备注"));
    QCOMPARE(child<QPushButton>(f, "Command2")->text(), s("ESC 关闭"));
    QCOMPARE(child<QLineEdit>(f, "Text2")->text(), total);
    QCOMPARE(child<QLineEdit>(f, "Text5")->text(), remark);
    QCOMPARE(child<QLineEdit>(f, "Text4")->text(), s("管理员"));
    // With no headers stored yet, the first number is the side's prefix followed by 00000001.
    QCOMPARE(child<QLineEdit>(f, "Text1_0")->text(), side.prefix + s("00000001"));
    QCOMPARE(child<QComboBox>(f, "Combo1")->currentText(), s("现金"));
    // No party is chosen, yet the model already lists the one open document.
    QCOMPARE(child<QComboBox>(f, "Combo2")->currentText(), QString());
    ListModel* model = f.listView()->listModel();
    QCOMPARE(model->rowCount(), 1);
    // Column 5 holds this time's amount, and its heading comes from side.nowColumn.
    QCOMPARE(model->column(5).heading, side.nowColumn);
    // The form is shown and exposed so that key clicks reach its widgets.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));

    // F2: the amount editor refuses more than the debt and stays open, then
    // takes 30; the line and the whole amount show it.
    QStringList dialogs;
    bool stayedOpen = false;
    // The hook types 90 first: it is more than the 80 owed, so Return does not accept and the
    // dialog stays open; then 30 is accepted. The remark dialog gets text padded with spaces. The
    // hook returns the dialog's own result, so the form sees what Return made of it.
    f.execDialog = [&](QDialog& d) -> int {
        dialogs << d.objectName() + u'|' + d.windowTitle();
        if (auto* v = qobject_cast<ValueDialog*>(&d)) {
            v->box()->setText(s("90"));
            QTest::keyClick(v->box(), Qt::Key_Return);
            stayedOpen = v->result() != QDialog::Accepted;
            v->box()->setText(s("30"));
            QTest::keyClick(v->box(), Qt::Key_Return);
        } else if (auto* r = qobject_cast<RemarkDialog*>(&d)) {
            r->box()->setText(s("  先付一部分 "));
            QTest::keyClick(r->box(), Qt::Key_Return);
        }
        return d.result();
    };
    f.listView()->selectRow(0);
    // F2 pressed while the remark line edit has focus still opens the amount editor for the
    // selected row.
    QTest::keyClick(child<QLineEdit>(f, "Text5"), Qt::Key_F2);
    QVERIFY(stayedOpen);
    // Only the over-the-debt message was shown; the accepted 30 shows nothing.
    QCOMPARE(prompt.shown, QStringList{over});
    QCOMPARE(model->cell(0, 5), s("30.00"));
    QCOMPARE(child<QLineEdit>(f, "Text2")->text(), s("30.00"));

    // F9: the remark editor, with the list focused.
    QTest::keyClick(f.listView(), Qt::Key_F9);
    // The spaces around the remark are trimmed before it reaches the line.
    QCOMPARE(model->cell(0, 6), s("先付一部分"));
    // Exactly two dialogs opened, the amount editor first, each with the side's dialog name and
    // title.
    QCOMPARE(dialogs, (QStringList{SettlementScreens::of(side).amountDialog + u'|' + dialog,
                                   SettlementScreens::of(side).remarkDialog + s("|修改备注")}));

    // F8: asked, saved, the next number shown; the debt is down by 30.
    prompt.answers << Prompt::Answer::Yes;
    // F8 asks the confirmation question, the scripted Yes saves, and the number moves on to
    // 00000002; the source document's debt drops from 80 to 50 and the line remark is stored.
    QTest::keyClick(f.listView(), Qt::Key_F8);
    QCOMPARE(prompt.last(), s("确认要保存该信息吗？"));
    QVERIFY(f.hasSaved());
    QCOMPARE(child<QLineEdit>(f, "Text1_0")->text(), side.prefix + s("00000002"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT 欠款金额 FROM %1").arg(side.sources.first().table)).toDouble(), 50.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT 备注 FROM %1").arg(side.lineTable)).toString(), s("先付一部分"));

    // Escape closes the form.
    QTest::keyClick(f.listView(), Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

// Saves a payment of 15 on the second of two open documents through DebtSettlement, then opens a
// form on that payment's number.
void TestSettlementWidgets::modifyShowsTheStoredLinesOnly()
{
    TempShop shop;
    Database& db = shop.db();
    const SettlementSide& side = SettlementSides::supplier();
    db.insert(side.partyTable, {{s("编号"), s("X0001")}, {s("名称"), s("张三")}});
    addOpen(db, side, s("CGD01"), s("张三"));
    addOpen(db, side, s("CGD02"), s("张三"));
    ScriptedPrompt prompt;
    FixedClock clock;
    DebtSettlement st(db, side, s("管理员"), clock);
    st.chooseParty(s("张三"));
    st.startNew();
    // Row 1 is CGD02, the second of the two documents.
    QVERIFY(st.setAmount(1, s("15"), prompt));
    QCOMPARE(st.saveNow(prompt), DebtSettlement::SaveResult::Saved);

    // The form is opened by 店长, yet the handler field shows 管理员, the one stored with the payment.
    SettlementForm f(SettlementScreens::of(side), db, prompt, s("店长"), clock, st.lastSaved());
    QCOMPARE(child<QLineEdit>(f, "Text1_0")->text(), st.lastSaved());
    QCOMPARE(child<QComboBox>(f, "Combo2")->currentText(), s("张三"));
    QCOMPARE(child<QLineEdit>(f, "Text4")->text(), s("管理员"));
    QCOMPARE(child<QLineEdit>(f, "Text2")->text(), s("15.00"));
    ListModel* model = f.listView()->listModel();
    // Only the stored line is listed; CGD01 is left out even though it still owes money.
    QCOMPARE(model->rowCount(), 1);
    // The cells are due 100, paid 20, owed 80 (the debt before this payment), this time 15, and an
    // empty line remark.
    QCOMPARE(model->rowAt(0), (ListRow{"CGD02", "2026-12-01", "100.00", "20.00", "80.00", "15.00", ""}));
}

void TestSettlementWidgets::balancePanelSearchesByPartOfTheName()
{
    TempShop shop;
    Database& db = shop.db();
    const SettlementSide& side = SettlementSides::customer();
    // Three customer documents, two of them for names that begin with 张三.
    addOpen(db, side, s("LSD01"), s("张三"));
    addOpen(db, side, s("LSD02"), s("张三丰"));
    addOpen(db, side, s("LSD03"), s("李四"));
    QString printed;
    ListOutputs outputs;
    // Captures the print call, so the print button can be checked without a printer.
    outputs.printList = [&](QWidget*, ListView* view, const QString& title) {
        printed = title + u'|' + view->objectName();
    };
    BalancePanel panel(SettlementScreens::of(side), db, outputs);
    panel.load();
    QCOMPARE(panel.model()->rowCount(), 3);
    // Searching on 张三 as part of a name matches 张三 and 张三丰 but not 李四.
    panel.chooser()->setEditText(s("张三"));
    child<QPushButton>(panel, "Command15_0")->click();
    QCOMPARE(panel.model()->rowCount(), 2);
    // Row 1 is LSD02 and shows the document's own remark, 单据备注.
    QCOMPARE(panel.model()->rowAt(1), (ListRow{"LSD02", "张三丰", "2026-12-01", "100.00", "20.00", "80.00", "单据备注"}));
    QCOMPARE(panel.model()->column(1).heading, s("客户"));
    // Command15_2 prints the list under the panel's title, using the view ListView1_15.
    child<QPushButton>(panel, "Command15_2")->click();
    QCOMPARE(printed, s("当前应收款查询|ListView1_15"));
}

QTEST_MAIN(TestSettlementWidgets)
#include "tst_settlement_widgets.moc"
