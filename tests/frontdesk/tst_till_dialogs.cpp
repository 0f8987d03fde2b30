// The till's dialogs, driven by their keys with a scripted prompt.
#include "docscreens/HeldDocumentPicker.h"
#include "frontdesk/SettlementDialog.h"
#include "docscreens/ValueDialog.h"
#include "docscreens/WholeOrderDiscountDialog.h"
#include "core/ListModel.h"
#include "support/FindChild.h"
#include "support/DecimalSupport.h"
#include "support/ScriptedPrompt.h"
#include "ui/ListView.h"
#include "ui/MoneyBox.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace merxa;
using merxa::test::child;
using merxa::test::ScriptedPrompt;

// Registers the enum with Qt's meta-type system, so `QTest::addColumn<ValueField>` and `QFETCH`
// can carry it through a `QVariant`.
Q_DECLARE_METATYPE(merxa::ValueField)

namespace {

// Types a value into a box that starts with its text selected; a negative
// value is pasted (a money box cannot start with a lone minus sign).
void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    // With the whole text selected, the first key replaces it: the box's "0.00" becomes the typed
    // digits instead of having them appended.
    box->selectAll();
    if (text.startsWith(u'-'))
        box->insert(text);
    else
        QTest::keyClicks(box, text);
}

} // namespace

// Each `_data` slot fills the rows that the slot of the same name then runs once per row. QtTest
// calls the private slots as test functions.
class TestTillDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valueDialogs_data();
    void valueDialogs();
    void quantityTakesThreePlaces_data();
    void quantityTakesThreePlaces();
    void wholeOrderDiscount_data();
    void wholeOrderDiscount();
    void heldPicker();
    void settlementPaysAndPosts();
    void settlementAsksBeforeADebt();
    void settlementBackAndDiscard();
    void settlementSplitsPayments();
};

void TestTillDialogs::valueDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<ValueField>("field");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("zeroMessage");
    // Each row carries five things: the dialog's object name, the field it edits, its window
    // title, its prompt label, and the message that a zero brings.
    const QString nonZero = QStringLiteral("请输入非零数字。");
    QTest::newRow("till F2") << "frmOut15" << ValueField::Quantity << "修改数量" << "请输入数量：" << nonZero;
    QTest::newRow("till F3") << "frmOut15" << ValueField::ListPrice << "修改吊牌价" << "请输入吊牌价：" << nonZero;
    QTest::newRow("till F4") << "frmOut15" << ValueField::UnitPrice << "修改单价" << "请输入单价：" << nonZero;
    QTest::newRow("till F5") << "frmOut15" << ValueField::Discount << "修改折扣" << "请输入折扣：" << nonZero;
    QTest::newRow("purchase 原价") << "frmIn15" << ValueField::ListPrice << "修改原价" << "请输入原价：" << nonZero;
    QTest::newRow("wholesale 折扣") << "frmPFMod" << ValueField::Discount << "修改折扣" << "请输入折扣：" << nonZero;
    QTest::newRow("scrap 价格") << "frmOther15" << ValueField::Price << "修改价格" << "请输入价格："
                              << "请输入非零数字。";
    QTest::newRow("stocktake 单价") << "frmCheck15" << ValueField::UnitPrice << "修改单价" << "请输入单价："
                                  << nonZero;
}

void TestTillDialogs::valueDialogs()
{
    QFETCH(QString, dialog);
    QFETCH(ValueField, field);
    QFETCH(QString, caption);
    QFETCH(QString, prompt);
    QFETCH(QString, zeroMessage);
    // The kind is looked up by the object name from the row. Each row's name then goes on to be
    // checked against the built dialog.
    const ValueDialogKind& kind = ValueDialogs::kind(dialog);

    // The prompt records each message and title it is asked to show in `shown` and `titles`. It is
    // shared by both blocks below and is not cleared between them.
    ScriptedPrompt p;
    {
        // The dialog opens on a current value of 12.5. That value stays in `dEdit` until a
        // non-zero entry is confirmed.
        ValueDialog d(kind, field, 12.5, p);
        QCOMPARE(d.objectName(), dialog);
        QCOMPARE(d.windowTitle(), caption);
        QCOMPARE(child<QLabel>(&d, "Label1")->text(), prompt);
        // The box starts at zero whatever the current value is.
        QCOMPARE(d.box()->text(), QStringLiteral("0.00"));
        QCOMPARE(d.focusWidget(), d.box());

        // Enter on zero: the message, the dialog stays.
        QTest::keyClick(d.box(), Qt::Key_Return);
        // Exactly one message, under the title 提示. `result()` stays 0 (not accepted), and `dEdit`
        // still holds the opening 12.5.
        QCOMPARE(p.shown, QStringList{zeroMessage});
        QCOMPARE(p.titles, QStringList{QStringLiteral("提示")});
        QCOMPARE(d.result(), 0);
        QCOMPARE(d.dEdit(), 12.5);

        // A letter is no number; the keypad's Enter confirms too.
        typeInto(d.box(), QStringLiteral("x5"));
        // The letter is dropped and the digit kept, so "x5" reads "5.00".
        QCOMPARE(d.box()->text(), QStringLiteral("5.00"));
        // The keypad's Enter arrives as `Key_Enter` with `KeypadModifier`, a different key from
        // `Key_Return`. Both have to accept.
        QTest::keyClick(d.box(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.dEdit(), 5.0);
    }
    {
        // ESC keeps the value the dialog opened with.
        ValueDialog d(kind, field, 12.5, p);
        typeInto(d.box(), QStringLiteral("7"));
        QTest::keyClick(d.box(), Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(d.dEdit(), 12.5);
    }
}

// The quantity box takes a weight's third place; a fourth and a minus are
// not taken. A price keeps its two places.
void TestTillDialogs::quantityTakesThreePlaces_data()
{
    QTest::addColumn<ValueField>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << ValueField::Quantity << "2" << "2.00";
    QTest::newRow("one place") << ValueField::Quantity << "2.5" << "2.50";
    QTest::newRow("three places") << ValueField::Quantity << "0.375" << "0.375";
    // A zero in the third place is not shown: "1.250" reads "1.25", so the box keeps at least two
    // places and drops a trailing third.
    QTest::newRow("third place zero") << ValueField::Quantity << "1.250" << "1.25";
    // The fourth decimal key is refused, so "1.2345" stops at "1.234".
    QTest::newRow("fourth place") << ValueField::Quantity << "1.2345" << "1.234";
    // Sent as keystrokes, the minus is refused, so "-1" shows "1.00".
    QTest::newRow("minus") << ValueField::Quantity << "-1" << "1.00";
    // The price box keeps two places: typing "0.375" leaves "0.38" shown and returned.
    QTest::newRow("price") << ValueField::UnitPrice << "0.375" << "0.38";
}

void TestTillDialogs::quantityTakesThreePlaces()
{
    QFETCH(ValueField, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ScriptedPrompt p;
    // Same till kind as the F2 row above, with a current value of 1. Only the field differs
    // between rows.
    ValueDialog d(ValueDialogs::kind(QStringLiteral("frmOut15")), field, 1, p);
    d.box()->setFocus();
    d.box()->selectAll();
    // Keys are clicked directly rather than through `typeInto`, so the minus row really types a
    // minus instead of pasting it.
    QTest::keyClicks(d.box(), typed);
    QCOMPARE(d.box()->text(), shown);
    QTest::keyClick(d.box(), Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The value handed back equals the displayed text read as a number, e.g. 1.234 for the
    // fourth-place row.
    QCOMPARE(d.dEdit(), shown.toDouble());
}

void TestTillDialogs::wholeOrderDiscount_data()
{
    QTest::addColumn<bool>("amountOption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("message"); // empty: the dialog closes
    QTest::addColumn<double>("value");
    // Compared as an int with `nZDDZType`: 1 after a ratio, 2 after an amount. Message rows end
    // before `value` and `type` are checked, so their 0s are unused.
    QTest::addColumn<int>("type");
    QTest::newRow("ratio") << false << "0.8" << true << "" << 0.8 << 1;
    QTest::newRow("ratio 1") << false << "1" << true << "" << 1.0 << 1;
    QTest::newRow("ratio zero") << false << "0" << true << "请输入非零数字。" << 0.0 << 0;
    QTest::newRow("ratio above 1") << false << "1.5" << true << "打折数据必须界于0和1之间。" << 0.0 << 0;
    // The leading minus makes `typeInto` paste the text, so the range check (not the box) is what
    // refuses it.
    QTest::newRow("ratio below 0") << false << "-0.5" << true << "打折数据必须界于0和1之间。" << 0.0 << 0;
    QTest::newRow("amount") << true << "90" << true << "" << 90.0 << 2;
    // No check against the order total: an amount of 150 on a total of 123.45 is accepted as
    // typed.
    QTest::newRow("amount above the total") << true << "150" << true << "" << 150.0 << 2;
    // ESC leaves the default: with the ratio option the result is 1.0 of type 1, whatever was
    // typed.
    QTest::newRow("cancel ratio") << false << "0.5" << false << "" << 1.0 << 1;
    // ESC after switching to an amount returns the order total the dialog was built with (123.45)
    // as type 2. The typed 50 is ignored.
    QTest::newRow("cancel amount") << true << "50" << false << "" << 123.45 << 2;
}

void TestTillDialogs::wholeOrderDiscount()
{
    QFETCH(bool, amountOption);
    QFETCH(QString, typed);
    QFETCH(bool, confirm);
    QFETCH(QString, message);
    QFETCH(double, value);
    QFETCH(int, type);

    ScriptedPrompt p;
    // Retail dialog on an order total of 123.45. That total is the value handed back when an
    // amount entry is cancelled.
    WholeOrderDiscountDialog d(WholeOrderDiscountDialog::Retail, 123.45, p);
    QCOMPARE(d.objectName(), QStringLiteral("frmZDDZ"));
    QCOMPARE(d.windowTitle(), QStringLiteral("整单打折"));
    // The ratio option is chosen on opening. Clicking the amount option relabels the prompt from
    // 整单打折 to 整单金额.
    QVERIFY(d.ratioOption()->isChecked());
    auto* label = child<QLabel>(&d, "Label1");
    QCOMPARE(label->text(), QStringLiteral("整单打折"));
    if (amountOption) {
        d.amountOption()->click();
        QCOMPARE(label->text(), QStringLiteral("整单金额"));
    }
    typeInto(d.box(), typed);
    QTest::keyClick(d.box(), confirm ? Qt::Key_Return : Qt::Key_Escape);
    // A rejected entry: the one message, `result()` still 0, and no value or type to check.
    if (!message.isEmpty()) {
        QCOMPARE(p.shown, QStringList{message});
        QCOMPARE(d.result(), 0);
        return;
    }
    QVERIFY(p.shown.isEmpty());
    QCOMPARE(d.result(), int(confirm ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(d.nZDDZ(), value);
    QCOMPARE(int(d.nZDDZType()), type);
}

void TestTillDialogs::heldPicker()
{
    // The trailing space on the first number is there for the check below that the list shows it
    // trimmed.
    QStringList held{QStringLiteral("LSD00000003 "), QStringLiteral("LSD00000007")};
    QStringList removed;
    // Lets the delete callback fail after a Yes, as a store that cannot delete would.
    bool storeRefuses = false;
    ScriptedPrompt p;
    // The logic behind the picker asks before it deletes.
    HeldSource source{[&] { return held; },
                      [&](const QString& n) {
                          // The question is asked before the refusal flag is read, so a refused
                          // delete still takes one queued answer. Returning false tells the picker
                          // to keep the row.
                          if (!p.askYesNo(QStringLiteral("确认要删除该单据吗？"), QStringLiteral("提示")) || storeRefuses)
                              return false;
                          removed << n;
                          held.removeAll(n);
                          return true;
                      }};
    // `forKind` maps a document kind to its picker settings. The return kind shares the retail
    // picker's object name.
    QCOMPARE(HeldPickers::forKind(QStringLiteral("零售退货")).objectName, QStringLiteral("frmOut14"));
    QCOMPARE(HeldPickers::forKind(QStringLiteral("配送")).headerTable, QStringLiteral("配送单"));
    const HeldPickerKind& kind = HeldPickers::forKind(QStringLiteral("零售"));
    QCOMPARE(kind.headerTable, QStringLiteral("零售单"));

    {
        HeldDocumentPicker d(kind, source);
        QCOMPARE(d.objectName(), QStringLiteral("frmOut14"));
        QCOMPARE(d.windowTitle(), QStringLiteral("单据选择"));
        ListModel* m = d.view()->listModel();
        QCOMPARE(m->column(0).heading, QStringLiteral("单据编号"));
        QCOMPARE(m->column(1).heading, QStringLiteral("供应商"));
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->cell(0, 0), QStringLiteral("LSD00000003")); // trimmed
        // The first row is selected on opening, so F4 and Enter act without any navigation.
        QCOMPARE(d.view()->currentRowIndex(), 0);               // first row selected

        // F4, answered No: nothing deleted.
        p.answers = {Prompt::Answer::No};
        QTest::keyClick(d.view(), Qt::Key_F4);
        QCOMPARE(p.last(), QStringLiteral("确认要删除该单据吗？"));
        QVERIFY(removed.isEmpty());
        // The store refuses: the row stays.
        storeRefuses = true;
        p.answers = {Prompt::Answer::Yes};
        QTest::keyClick(d.view(), Qt::Key_F4);
        // Refused after a Yes: the row count stays 2 and `removed` stays empty.
        QCOMPARE(m->rowCount(), 2);
        storeRefuses = false;
        // Yes deletes the selected document and its row.
        p.answers = {Prompt::Answer::Yes};
        // Yes with the store willing: the callback gets the trimmed number. The list drops from 2
        // rows to 1, and row 0 is now LSD00000007.
        QTest::keyClick(d.view(), Qt::Key_F4);
        QCOMPARE(removed, QStringList{QStringLiteral("LSD00000003")});
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(d.view()->currentRowIndex(), 0);
        // Enter hands the number back.
        QTest::keyClick(d.view(), Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // `sNum` gives the number of the row selected when Enter accepted.
        QCOMPARE(d.sNum(), QStringLiteral("LSD00000007"));
    }
    {
        // ESC: no number.
        HeldDocumentPicker d(kind, source);
        QTest::keyClick(d.view(), Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(d.sNum().isEmpty());
    }
    {
        // Nothing held: Enter and F4 do nothing.
        held.clear();
        // The number of messages shown so far. Comparing against it later proves F4 on an empty
        // list asked nothing.
        const int asked = p.shown.size();
        HeldDocumentPicker d(kind, source);
        QTest::keyClick(d.view(), Qt::Key_F4);
        QTest::keyClick(d.view(), Qt::Key_Return);
        QCOMPARE(p.shown.size(), asked);
        // Enter with no rows does not accept, and no number is set.
        QCOMPARE(d.result(), 0);
        QVERIFY(d.sNum().isEmpty());
    }
}

void TestTillDialogs::settlementPaysAndPosts()
{
    Settlement start;
    start.total = 130.0;
    start.discount = 4.5;
    // `due` is given explicitly (130 − 4.5). The dialog shows the three figures as passed.
    start.due = 125.5;
    SettlementDialog d(start);
    QList<Settlement> posted;
    // `onPost` decides how posting ends. Returning `Posted` closes the dialog with `mType` `Post`.
    d.onPost = [&](const Settlement& f) {
        posted << f;
        return SettlementDialog::PostResult::Posted;
    };
    QCOMPARE(d.objectName(), QStringLiteral("frmOut13"));
    QCOMPARE(d.windowTitle(), QStringLiteral("结算中心"));
    QCOMPARE(d.totalBox()->text(), QStringLiteral("130.00"));
    QCOMPARE(d.discountBox()->text(), QStringLiteral("4.50"));
    QCOMPARE(d.dueBox()->text(), QStringLiteral("125.50"));
    QCOMPARE(d.paidBox()->text(), QStringLiteral("0.00"));
    // With nothing paid, the change shows 0.00 rather than a negative 125.50 − 0.
    QCOMPARE(d.changeBox()->text(), QStringLiteral("0.00")); // nothing paid yet
    QCOMPARE(d.focusWidget(), d.paidBox());
    const QStringList labels{"合计金额：", "优惠金额：", "应付金额：", "付款金额：", "找回金额："};
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(child<QLabel>(&d, QStringLiteral("Label%1").arg(i + 1))->text(), labels.at(i));
    const QStringList captions{"确认过帐 Enter", "返回修改 ESC", "废弃此单 F12"};
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(child<QPushButton>(&d, QStringLiteral("Command%1").arg(i + 1))->text(), captions.at(i));

    typeInto(d.paidBox(), QStringLiteral("200"));
    // 200 paid − 125.50 due = 74.50 change.
    QCOMPARE(d.changeBox()->text(), QStringLiteral("74.50"));
    // Enter posts from any box, with the figures as they stand.
    QTest::keyClick(d.totalBox(), Qt::Key_Return);
    QCOMPARE(d.mType(), SettlementDialog::Post);
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted[0].total, 130.0);
    QCOMPARE(posted[0].discount, 4.5);
    QCOMPARE(posted[0].due, 125.5);
    QCOMPARE(posted[0].paid, 200.0);
    // `change()` and `debt()` are derived from the posted figures: 200 − 125.5 gives change 74.5
    // and debt 0.
    QCOMPARE(posted[0].change(), 74.5);
    QCOMPARE(posted[0].debt(), 0.0);
}

void TestTillDialogs::settlementAsksBeforeADebt()
{
    Settlement start;
    start.total = start.due = 100.0;
    SettlementDialog d(start);
    // Captured by reference, so each post returns whatever `result` holds at that moment: first
    // `BackToPayment`, then `Posted`.
    auto result = SettlementDialog::PostResult::BackToPayment;
    QList<Settlement> posted;
    d.onPost = [&](const Settlement& f) {
        posted << f;
        return result;
    };
    // The cashier lowers what is due: the change follows, 优惠 stays.
    typeInto(d.dueBox(), QStringLiteral("90"));
    QCOMPARE(d.changeBox()->text(), QStringLiteral("0.00")); // still nothing paid
    typeInto(d.paidBox(), QStringLiteral("50"));
    // 50 paid − 90 due = −40.00. Unlike 298, a payment is entered, so the negative change is
    // shown.
    QCOMPARE(d.changeBox()->text(), QStringLiteral("-40.00"));

    // Sent back to the amount paid: the dialog stays, focus on 付款金额.
    QTest::keyClick(d.dueBox(), Qt::Key_Return);
    QCOMPARE(d.result(), 0);
    QCOMPARE(d.focusWidget(), d.paidBox());

    // Posted with the debt.
    result = SettlementDialog::PostResult::Posted;
    QTest::keyClick(d.paidBox(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(d.mType(), SettlementDialog::Post);
    // The refused attempt also reached `onPost`, so this post is the second entry. Debt is 90 − 50
    // = 40, and the discount stays 0.
    QCOMPARE(posted.size(), 2);
    QCOMPARE(posted[1].due, 90.0);
    QCOMPARE(posted[1].discount, 0.0);
    QCOMPARE(posted[1].paid, 50.0);
    QCOMPARE(posted[1].debt(), 40.0);
}

void TestTillDialogs::settlementBackAndDiscard()
{
    const Settlement start{10, 0, 10, 0};
    {
        SettlementDialog d(start);
        // ESC with no `onPost` set returns to editing.
        QTest::keyClick(d.paidBox(), Qt::Key_Escape);
        QCOMPARE(d.mType(), SettlementDialog::BackToEditing);
    }
    {
        // A failed posting goes back to editing.
        SettlementDialog d(start);
        // A failed post ends as returning to editing, with the dialog rejected.
        d.onPost = [](const Settlement&) { return SettlementDialog::PostResult::Failed; };
        QTest::keyClick(d.paidBox(), Qt::Key_Return);
        QCOMPARE(d.mType(), SettlementDialog::BackToEditing);
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
    // F12 runs once per reply. `onDiscard` is asked exactly once each time, and only a true reply
    // gives `Discard`.
    for (const bool discarded : {false, true}) {
        SettlementDialog d(start);
        int asked = 0;
        d.onDiscard = [&] {
            ++asked;
            return discarded;
        };
        QTest::keyClick(d.dueBox(), Qt::Key_F12);
        QCOMPARE(asked, 1);
        QCOMPARE(d.mType(), discarded ? SettlementDialog::Discard : SettlementDialog::BackToEditing);
    }
    {
        // Closing the window is 返回修改.
        SettlementDialog d(start);
        // The window must be shown before `close()` can act on it. Closing counts the same as
        // 返回修改.
        d.show();
        d.close();
        QCOMPARE(d.mType(), SettlementDialog::BackToEditing);
    }
}


void TestTillDialogs::settlementSplitsPayments()
{
    Settlement start;
    start.total = 125.5;
    start.due = 125.5;
    SettlementDialog d(start);
    // The first method in the list is the current one on opening.
    d.setMethods({"现金", "银行卡", "微信", "储值卡"});
    QList<Settlement> posted;
    QList<Settlement> shown;
    d.onPost = [&](const Settlement& f) {
        posted << f;
        return SettlementDialog::PostResult::Posted;
    };
    // Collects every set of figures the dialog publishes, so the test can check what a display
    // would be sent.
    connect(&d, &SettlementDialog::figuresChanged, this, [&](const Settlement& f) { shown << f; });
    QCOMPARE(d.methodBox()->currentText(), QStringLiteral("现金"));

    // F4 to 银行卡, 100, F2: the card goes into the list, what is still due
    // waits in the box in cash.
    QTest::keyClick(d.paidBox(), Qt::Key_F4);
    QCOMPARE(d.methodBox()->currentText(), QStringLiteral("银行卡"));
    typeInto(d.paidBox(), QStringLiteral("100"));
    // F2 adds the box's amount as a line under the chosen method. The box then holds the remainder
    // 125.50 − 100 = 25.50, and the method resets to the first entry.
    QTest::keyClick(d.paidBox(), Qt::Key_F2);
    QCOMPARE(d.paymentList()->count(), 1);
    QCOMPARE(d.paymentList()->item(0)->text(), QStringLiteral("银行卡　100.00"));
    QCOMPARE(d.paidBox()->text(), QStringLiteral("25.50"));
    QCOMPARE(d.methodBox()->currentText(), QStringLiteral("现金"));
    QCOMPARE(child<QLabel>(&d, "LabelPaid")->text(), QStringLiteral("已加入 100.00　还差 25.50"));
    QCOMPARE(d.changeBox()->text(), QStringLiteral("0.00"));
    // The cash handed over: 50, 24.50 back.
    typeInto(d.paidBox(), QStringLiteral("50"));
    QCOMPARE(d.changeBox()->text(), QStringLiteral("24.50"));
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().paid, 150.0); // a display sees what the box shows
    QTest::keyClick(d.paidBox(), Qt::Key_Return);
    QCOMPARE(d.mType(), SettlementDialog::Post);
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted[0].paid, 150.0);
    QCOMPARE(posted[0].change(), 24.5);
    // Posting adds the box's amount as a last line after the listed card, so the lines keep the
    // order they were entered in.
    QCOMPARE(posted[0].payments.size(), 2);
    QCOMPARE(posted[0].payments[0].method, QStringLiteral("银行卡"));
    QCOMPARE(posted[0].payments[0].amount, 100.0);
    QCOMPARE(posted[0].payments[1].method, QStringLiteral("现金"));
    QCOMPARE(posted[0].payments[1].amount, 50.0);

    // F3 takes the last payment back out; a plain cash payment posts no
    // lines (the logic takes paid as cash).
    SettlementDialog e(start);
    e.setMethods({"现金", "微信"});
    e.onPost = d.onPost;
    QTest::keyClick(e.paidBox(), Qt::Key_F4);
    typeInto(e.paidBox(), QStringLiteral("20"));
    QTest::keyClick(e.paidBox(), Qt::Key_F2);
    QCOMPARE(e.paymentList()->count(), 1);
    // F3 removes the last listed line: 微信 20 leaves the list, and the later 130 is paid with no
    // lines.
    QTest::keyClick(e.paidBox(), Qt::Key_F3);
    QCOMPARE(e.paymentList()->count(), 0);
    typeInto(e.paidBox(), QStringLiteral("130"));
    QTest::keyClick(e.paidBox(), Qt::Key_Return);
    QCOMPARE(posted.size(), 2);
    QVERIFY(posted[1].payments.isEmpty());
    QCOMPARE(posted[1].paid, 130.0);
}

// `QTEST_MAIN` supplies `main`. The `.moc` include that follows is needed because the `Q_OBJECT`
// class is declared in this `.cpp`.
QTEST_MAIN(TestTillDialogs)
#include "tst_till_dialogs.moc"
