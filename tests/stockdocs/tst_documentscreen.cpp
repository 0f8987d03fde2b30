// The four modal stock document screens driven as a clerk does: codes and
// Enter, the function keys, the money boxes, and the dialogs the keys open,
// answered by script. What the document does with it is the logic test's
// business; here: captions, keys, questions, focus and the browsers' entry.
#include "app/Subsystems.h"
#include "core/Clock.h"
#include "core/Session.h"
#include "docscreens/WholeOrderDiscountDialog.h"
#include "shell/MainWindow.h"
#include "docscreens/DocumentScreen.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"
#include "ui/MoneyBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>
#include <functional>

using namespace merxa;
using namespace merxa::test;

// Drives DocumentScreen as a clerk would through Desk. The data-driven slots run one row per kind:
// purchase receipt and return, wholesale, scrap, stocktake.
class TestDocumentScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsAndKeys_data();
    void captionsAndKeys();
    void codeEntryAndFocus();
    void saveQuestion_data();
    void saveQuestion();
    void moneyBoxes();
    void browsersOpenTheScreens();
};

namespace {

using DialogScript = std::function<int(QDialog&)>;

// One screen on a fresh shop: two goods, one supplier, one customer and the owner as current user.
// runDialog is replaced so that no dialog blocks.
struct Desk {
    TempShop shop;
    Session session;
    ScriptedPrompt prompt;
    QStringList opened; // objectName and caption of every dialog opened
    // Answers for the dialogs opened next, taken first in, first out. When empty, a dialog is
    // rejected.
    QList<DialogScript> scripts;
    std::unique_ptr<DocumentScreen> screen;

    explicit Desk(const QString& kind)
    {
        session.currentUser = QStringLiteral("老板");
        // Questions with no queued answer get Yes. In codeEntryAndFocus, the second F6 and the
        // second F8 rely on this.
        prompt.fallback = Prompt::Answer::Yes;
        Database& db = shop.db();
        // A001 at 60 and B002 at 40: two A001 scans give 120.00, and one of each gives 100 on the
        // wholesale screen.
        addGoods(db, QStringLiteral("A001"), 60.0, QStringLiteral("矿泉水"));
        addGoods(db, QStringLiteral("B002"), 40.0, QStringLiteral("茶叶"));
        setStock(db, QStringLiteral("A001"), 10, 40, 4);
        setStock(db, QStringLiteral("B002"), 10, 40, 4);
        // Same code and name in both party tables, so purchase and wholesale screens each find 甲方
        // as their only party.
        for (const char* table : {"供应商", "客户"})
            db.insert(QString::fromUtf8(table),
                      {{QStringLiteral("编号"), QStringLiteral("X0001")}, {QStringLiteral("名称"), QStringLiteral("甲方")}});
        screen = std::make_unique<DocumentScreen>(db, session, prompt, kind);
        // Logs "objectName title" for every dialog, then runs the first queued script or returns
        // Rejected.
        screen->runDialog = [this](QDialog& d) {
            opened << d.objectName() + QLatin1Char(' ') + d.windowTitle();
            return scripts.isEmpty() ? int(QDialog::Rejected) : scripts.takeFirst()(d);
        };
    }
    template <class T>
    T* child(const QString& name) const
    {
        T* c = screen->findChild<T*>(name);
        // qFatal stops the run at once on a missing name instead of crashing later on a null
        // pointer.
        if (!c)
            qFatal("no child %s", qPrintable(name));
        return c;
    }
    // Typing the code and pressing Return is how a scanner enters a line.
    void scan(const QString& code)
    {
        QTest::keyClicks(screen->codeBox(), code);
        QTest::keyClick(screen->codeBox(), Qt::Key_Return);
    }
    // Keys go to the code box, where the screen's function keys are tested from.
    void key(int k) { QTest::keyClick(screen->codeBox(), Qt::Key(k)); }
    bool codeHasFocus() const { return screen->focusWidget() == screen->codeBox(); }
};

// Types a value into a value dialog and confirms it.
DialogScript typeThen(const QString& text)
{
    // Selecting first makes the typed text replace the dialog's current value. Return confirms it,
    // and the dialog's result goes back to the screen.
    return [text](QDialog& d) {
        auto* box = d.findChild<MoneyBox*>(QStringLiteral("Text1"));
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        return d.result();
    };
}

} // namespace

void TestDocumentScreen::captionsAndKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("screen");
    // Names are compared without the "Command5_" prefix; Command5_1 is left out and checked
    // through button(1).
    QTest::addColumn<QStringList>("buttons"); // Command5_n caption, in the keys' order
    QTest::addColumn<QStringList>("dialogs"); // what F1..F5, F12 open, in that order
    // Ten buttons for purchase and wholesale. captionsAndKeys tells these screens apart by having
    // more than five.
    const QStringList trade{QStringLiteral("3 F1 整单打折"), QStringLiteral("4 F2 修改数量"),
                            QStringLiteral("12 F3 修改原价"), QStringLiteral("5 F4 修改折扣"),
                            QStringLiteral("6 F5 修改现价"), QStringLiteral("7 F6 删除"),
                            QStringLiteral("8 ESC 清空"),     QStringLiteral("2 保存 F8"),
                            QStringLiteral("9 F11 挂单"),     QStringLiteral("10 F12 取单")};
    // Five buttons for scrap and stocktake.
    const QStringList count{QStringLiteral("4 F2 修改数量"), QStringLiteral("12 F3 修改价格"),
                            QStringLiteral("7 F6 删除"), QStringLiteral("8 ESC 清空"), QStringLiteral("2 保存 F8")};
    QTest::newRow("purchase receipt")
        << QStringLiteral("采购入库") << QStringLiteral("frmCGJH 采购入库") << trade
        << QStringList{QStringLiteral("frmZDDZ 整单打折"), QStringLiteral("frmIn15 修改数量"),
                       QStringLiteral("frmIn15 修改原价"), QStringLiteral("frmIn15 修改折扣"),
                       QStringLiteral("frmIn15 修改单价"), QStringLiteral("frmIn14 单据选择")};
    QTest::newRow("purchase return")
        << QStringLiteral("入库退货") << QStringLiteral("frmCGJH 入库退货") << trade
        << QStringList{QStringLiteral("frmZDDZ 整单打折"), QStringLiteral("frmIn15 修改数量"),
                       QStringLiteral("frmIn15 修改原价"), QStringLiteral("frmIn15 修改折扣"),
                       QStringLiteral("frmIn15 修改单价"), QStringLiteral("frmIn14 单据选择")};
    QTest::newRow("wholesale sale")
        << QStringLiteral("批发销售") << QStringLiteral("frmPFXS 批发销售") << trade
        << QStringList{QStringLiteral("frmZDDZ 整单打折"), QStringLiteral("frmPFMod 修改数量"),
                       QStringLiteral("frmPFMod 修改原价"), QStringLiteral("frmPFMod 修改折扣"),
                       QStringLiteral("frmPFMod 修改单价"), QStringLiteral("frmPFQD 单据选择")};
    // Five keys are pressed on these screens but only two dialogs are expected, so F1, F4 and F5
    // open nothing here.
    QTest::newRow("scrap") << QStringLiteral("报废") << QStringLiteral("frmBaoSun 商品报废") << count
                           << QStringList{QStringLiteral("frmOther15 修改数量"), QStringLiteral("frmOther15 修改价格")};
    QTest::newRow("stocktake") << QStringLiteral("盘点") << QStringLiteral("frmPanDian 库存盘点") << count
                               << QStringList{QStringLiteral("frmCheck15 修改数量"),
                                              QStringLiteral("frmCheck15 修改单价")};
}

void TestDocumentScreen::captionsAndKeys()
{
    QFETCH(QString, kind);
    QFETCH(QString, screen);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, dialogs);
    Desk d(kind);
    QCOMPARE(d.screen->objectName() + QLatin1Char(' ') + d.screen->windowTitle(), screen);
    QStringList shown;
    for (QPushButton* b : d.screen->findChildren<QPushButton*>())
        if (b->objectName().startsWith(QStringLiteral("Command5_")) && b->objectName() != QStringLiteral("Command5_1"))
            shown << b->objectName().mid(9) + QLatin1Char(' ') + b->text();
    QCOMPARE(shown, buttons);
    QVERIFY(d.screen->button(1));
    // Trade screens have the party combo Combo1 and hide TextQtys. Count screens have no combo and
    // show it.
    const bool trade = buttons.size() > 5;
    QCOMPARE(bool(d.screen->findChild<QComboBox*>(QStringLiteral("Combo1"))), trade);
    QCOMPARE(d.child<QLineEdit>(QStringLiteral("TextQtys"))->isHidden(), trade);
    // The date is fixed to today, the operator comes from the session and the number box is
    // read-only.
    QVERIFY(d.child<QDateEdit>(QStringLiteral("DTPicker1"))->isReadOnly());
    QCOMPARE(d.child<QDateEdit>(QStringLiteral("DTPicker1"))->date(), QDate::currentDate());
    QCOMPARE(d.child<QLineEdit>(QStringLiteral("Text4"))->text(), QStringLiteral("老板"));
    QVERIFY(d.child<QLineEdit>(QStringLiteral("Text1_0"))->isReadOnly());

    // Without a selected line the edit keys open nothing.
    d.key(Qt::Key_F2);
    QVERIFY(d.opened.isEmpty());
    d.scan(QStringLiteral("A001"));
    // The first scanned line becomes the selected row 0.
    QCOMPARE(d.screen->selectedRow(), 0);
    // Kept to prove that the cancelled dialogs change nothing.
    const double amount = d.screen->document().lines()->line(0).amount;
    // Every key of the kind opens its own dialog (cancelled: nothing changes).
    const QList<int> keys = trade ? QList<int>{Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F12}
                                  : QList<int>{Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5};
    // No scripts are queued, so runDialog rejects each dialog; only the opened log grows.
    for (int k : keys)
        d.key(k);
    QCOMPARE(d.opened, dialogs);
    QCOMPARE(d.screen->document().lines()->line(0).amount, amount);
    QVERIFY(d.codeHasFocus());

    // F4 and F5 on purchase and wholesale: 折扣, then 折后单价 (the other way round on the till).
    if (trade) {
        // A001 lists at 60. F4 with 0.5 sets the discount to 0.5. F5 with 36 sets the unit price,
        // and the discount is recomputed as 36 / 60 = 0.6.
        d.scripts = {typeThen(QStringLiteral("0.5")), typeThen(QStringLiteral("36"))};
        d.key(Qt::Key_F4);
        QCOMPARE(d.screen->document().lines()->line(0).discount, 0.5);
        d.key(Qt::Key_F5);
        QCOMPARE(d.screen->document().lines()->line(0).discount, 0.6);
        QCOMPARE(d.screen->document().lines()->line(0).unitPrice, 36.0);
        // The discount dialog is told who calls it.
        int caller = 0;
        // caller() is 2 on the wholesale kinds and 3 on the purchase kinds.
        d.scripts = {[&caller](QDialog& w) {
            caller = static_cast<WholeOrderDiscountDialog&>(w).caller();
            return int(QDialog::Rejected);
        }};
        d.key(Qt::Key_F1);
        QCOMPARE(caller, kind.startsWith(QStringLiteral("批发")) ? 2 : 3);
    }
    // F3 on scrap edits 价格, on the count 原价.
    d.scripts = {typeThen(QStringLiteral("7"))};
    d.key(Qt::Key_F3);
    QCOMPARE(d.screen->document().lines()->line(0).listPrice, 7.0);

    // ESC clears the lines and leaves the screen open.
    d.screen->show();
    d.key(Qt::Key_Escape);
    QVERIFY(d.screen->document().lines()->isEmpty());
    QVERIFY(d.screen->isVisible());
    QVERIFY(d.codeHasFocus());
}

void TestDocumentScreen::codeEntryAndFocus()
{
    Desk d(QStringLiteral("入库退货"));
    d.scan(QStringLiteral("A001"));
    // The second scan of the same code adds to the existing line: one row, quantity 2, 2 × 60 =
    // 120.00.
    d.scan(QStringLiteral("A001"));
    QCOMPARE(d.screen->lineView()->model()->rowCount(), 1);
    QCOMPARE(d.screen->codeBox()->text(), QString());
    QCOMPARE(d.child<QLineEdit>(QStringLiteral("Text5"))->text(), QStringLiteral("120.00"));
    QCOMPARE(d.child<QLineEdit>(QStringLiteral("TextQtys"))->text(), QStringLiteral("2.00"));
    d.scan(QStringLiteral("NOPE"));
    QCOMPARE(d.prompt.last(), QStringLiteral("该商品不存在。"));
    // The code stays for correcting, selected, and the focus with it.
    QCOMPARE(d.screen->codeBox()->text(), QStringLiteral("NOPE"));
    QCOMPARE(d.screen->codeBox()->selectedText(), QStringLiteral("NOPE"));
    QVERIFY(d.codeHasFocus());

    // F6 asks; Cancel keeps the line.
    d.screen->codeBox()->clear();
    // The first F6 is answered No and keeps the line. The second falls back to Yes and deletes it.
    d.prompt.answers = {Prompt::Answer::No};
    d.key(Qt::Key_F6);
    QCOMPARE(d.prompt.last(), QStringLiteral("确认要删除该记录吗？"));
    QCOMPARE(d.screen->document().lines()->count(), 1);
    d.key(Qt::Key_F6);
    QVERIFY(d.screen->document().lines()->isEmpty());
    QVERIFY(d.codeHasFocus());
}

void TestDocumentScreen::saveQuestion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("question");
    QTest::newRow("purchase") << QStringLiteral("采购入库") << QStringLiteral("确认要保存该信息吗？");
    QTest::newRow("wholesale") << QStringLiteral("批发退货") << QStringLiteral("确认要保存该信息吗？");
    QTest::newRow("scrap") << QStringLiteral("报废") << QStringLiteral("确认要把这些商品报废吗？");
    QTest::newRow("stocktake") << QStringLiteral("盘点") << QStringLiteral("确认要保存该信息吗？");
}

void TestDocumentScreen::saveQuestion()
{
    QFETCH(QString, kind);
    QFETCH(QString, question);
    Desk d(kind);
    const QString number = d.child<QLineEdit>(QStringLiteral("Text1_0"))->text();
    d.scan(QStringLiteral("B002"));
    // Answering No saves nothing: the line stays and changedData stays false.
    d.prompt.answers = {Prompt::Answer::No};
    d.key(Qt::Key_F8);
    QCOMPARE(d.prompt.shown, QStringList{question});
    QCOMPARE(d.screen->document().lines()->count(), 1);
    QVERIFY(!d.screen->changedData());
    // The second F8 falls back to Yes. The document is saved, the lines are cleared, a new number
    // is shown and one header row is stored.
    d.key(Qt::Key_F8);
    QVERIFY(d.screen->changedData());
    QVERIFY(d.screen->document().lines()->isEmpty());
    QVERIFY(d.child<QLineEdit>(QStringLiteral("Text1_0"))->text() != number);
    QVERIFY(d.codeHasFocus());
    QCOMPARE(count(d.shop.db(), d.screen->document().kind().headerTable), 1);
}

void TestDocumentScreen::moneyBoxes()
{
    Desk d(QStringLiteral("批发销售"));
    // The combo starts on the only customer, 甲方.
    QCOMPARE(d.child<QComboBox>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("甲方"));
    auto* freight = d.child<MoneyBox>(QStringLiteral("Text2"));
    auto* payable = d.child<MoneyBox>(QStringLiteral("Text7"));
    auto* paid = d.child<MoneyBox>(QStringLiteral("Text9"));
    QStringList labels;
    for (QLabel* l : d.screen->findChildren<QLabel*>())
        labels << l->text();
    QVERIFY(labels.contains(QStringLiteral("应收金额")));
    QVERIFY(labels.contains(QStringLiteral("实收金额")));
    QVERIFY(labels.contains(QStringLiteral("客户")));
    // "..." adds a customer; the list is read again and the new one chosen.
    d.screen->addParty = [&d] {
        d.shop.db().insert(QStringLiteral("客户"), {{QStringLiteral("编号"), QStringLiteral("X0002")},
                                                  {QStringLiteral("名称"), QStringLiteral("乙方")}});
        return true;
    };
    d.child<QPushButton>(QStringLiteral("Command1"))->click();
    QCOMPARE(d.child<QComboBox>(QStringLiteral("Combo1"))->count(), 2);
    QCOMPARE(d.screen->document().party(), QStringLiteral("乙方"));
    QVERIFY(d.codeHasFocus());

    d.scan(QStringLiteral("A001"));
    // The lines total 60 + 40 = 100.
    d.scan(QStringLiteral("B002"));
    // Letters are no money: the box shows 0.00.
    freight->setFocus();
    freight->selectAll();
    // Letters are rejected, leaving 0.00. Typing "-3" gives 3.00, so the minus sign is dropped.
    QTest::keyClicks(freight, QStringLiteral("abc"));
    QCOMPARE(freight->text(), QStringLiteral("0.00"));
    QTest::keyClicks(freight, QStringLiteral("-3"));
    QCOMPARE(freight->text(), QStringLiteral("3.00"));
    freight->selectAll();
    QTest::keyClicks(freight, QStringLiteral("10"));
    QCOMPARE(d.screen->document().freight(), 10.0);
    // Payable = 100 in lines + 10 freight = 110.00.
    QCOMPARE(payable->text(), QStringLiteral("110.00"));
    paid->setFocus();
    paid->selectAll();
    QTest::keyClicks(paid, QStringLiteral("x50"));
    // The "x" is dropped and 50 is paid, so debt = 110 − 50 = 60.
    QCOMPARE(d.screen->document().paid(), 50.0);
    QCOMPARE(d.screen->document().debt(), 60.0);
    // Discounting the lines recomputes the equation.
    d.scripts = {[](QDialog& w) {
        auto& z = static_cast<WholeOrderDiscountDialog&>(w);
        z.amountOption()->setChecked(true);
        z.box()->selectAll();
        QTest::keyClicks(z.box(), QStringLiteral("80"));
        QTest::keyClick(z.box(), Qt::Key_Return);
        return z.result();
    }};
    d.key(Qt::Key_F1);
    QCOMPARE(d.child<QLineEdit>(QStringLiteral("Text6"))->text(), QStringLiteral("20.00"));
    QCOMPARE(payable->text(), QStringLiteral("90.00"));
    QVERIFY(d.codeHasFocus());
}

void TestDocumentScreen::browsersOpenTheScreens()
{
    TempShop shop;
    Database& db = shop.db();
    ScriptedPrompt prompt;
    prompt.fallback = Prompt::Answer::Yes;
    addGoods(db, QStringLiteral("A001"), 5.0, QStringLiteral("矿泉水"));
    // The only supplier, so the receipt's combo shows 批发站.
    db.insert(QStringLiteral("供应商"), {{QStringLiteral("编号"), QStringLiteral("GYS0001")}, {QStringLiteral("名称"), QStringLiteral("批发站")}});
    Session session;
    session.currentUser = QStringLiteral("老板");
    ScriptedFileChooser files;
    MainWindow main(db, session, prompt, files, Clock::system());

    // 添加: a new receipt, one code, F8.
    QString number;
    // Scans A001 and saves with F8 (the fallback answers Yes), then returns Rejected as a closed
    // window would.
    main.runDialog = [&](QDialog& w) {
        auto& screen = dynamic_cast<DocumentScreen&>(w);
        number = screen.document().number();
        QTest::keyClicks(screen.codeBox(), QStringLiteral("A001"));
        QTest::keyClick(screen.codeBox(), Qt::Key_Return);
        QTest::keyClick(screen.codeBox(), Qt::Key_F8);
        return int(QDialog::Rejected);
    };
    // Returns true after the save, and one saved line raises A001's stock to 1.
    QVERIFY(openStockDocument(main, db, session, QStringLiteral("采购入库"), QString()));
    QCOMPARE(stock(db, QStringLiteral("A001")).quantity, 1.0);
    QCOMPARE(session.documentKind(), QStringLiteral("采购入库"));

    // 修改 of that receipt, opened as a return's screen: the stored kind wins;
    // closed without a save, nothing changed.
    main.runDialog = [&](QDialog& w) {
        auto& screen = dynamic_cast<DocumentScreen&>(w);
        // QCOMPARE returns from the enclosing function on failure. The script must return an int,
        // so the checks run inside a void lambda called at once.
        [&] {
            QCOMPARE(screen.windowTitle(), QStringLiteral("采购入库"));
            QCOMPARE(screen.findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text(), number);
            QCOMPARE(screen.findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("批发站"));
            QCOMPARE(screen.document().lines()->count(), 1);
        }();
        return int(QDialog::Rejected);
    };
    // Returns false because the screen was closed without a save.
    QVERIFY(!openStockDocument(main, db, session, QStringLiteral("入库退货"), number));
    // A number that is gone: said so, and the browser reads its list again.
    QVERIFY(openStockDocument(main, db, session, QStringLiteral("采购入库"), QStringLiteral("CGD99999999")));
    QCOMPARE(prompt.last(), QStringLiteral("该单据不存在。"));
    // Asking for a new 零售 document this way returns false.
    QVERIFY(!openStockDocument(main, db, session, QStringLiteral("零售"), QString()));
}

QTEST_MAIN(TestDocumentScreen)
#include "tst_documentscreen.moc"
