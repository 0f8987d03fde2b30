// The delivery till driven as the shop does: the function keys through the
// buttons the main window's key table presses (F4 折扣 and F5 折后单价 on
// this till), the captions, the refused saves and where the focus goes, the
// note printed after the document is stored, and the held-document picker.
// The logic's own results are the logic tests' business.
#include "core/Session.h"
#include "frontdesk/DeliveryScreen.h"
#include "docscreens/HeldDocumentPicker.h"
#include "docscreens/WholeOrderDiscountDialog.h"
#include "shell/Navigation.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"
#include "TillDriver.h"
#include "ui/MoneyBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>
#include <functional>

using namespace merxa;
using namespace merxa::test;

namespace {

class Till : public TillDriver<DeliveryScreen> {
public:
    QStringList printedAfterStore; // each note's number and the 流程 stored when it printed
    int stockRefills = 0, historyRefills = 0;

    Till()
        : TillDriver(34)
    {
        session.currentUser = QStringLiteral("配送员");
        Database& db = shop.db();
        addGoods(db, QStringLiteral("A001"), 12.5, QStringLiteral("矿泉水"));
        addGoods(db, QStringLiteral("B002"), 100.0, QStringLiteral("茶叶"));
        setStock(db, QStringLiteral("A001"), 10, 50, 5);
        setStock(db, QStringLiteral("B002"), 10, 600, 60);
        attach(std::make_unique<DeliveryScreen>(db, session, prompt, tillKeys(34)));
        screen->printNote = [this, &db](const DeliveryNote& n) {
            printedAfterStore << n.number + u' '
                    + db.scalar(QStringLiteral("SELECT 流程 FROM 配送单 WHERE 单号=?"), {n.number}).toString();
        };
        screen->stockChanged = [this] { ++stockRefills; };
        screen->documentsChanged = [this] { ++historyRefills; };
        screen->open();
    }

    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    // Types into a header box; Chinese comes from the input method as a
    // whole, not as keys.
    void type(const char* name, const QString& text)
    {
        QLineEdit* b = box(name);
        b->setFocus();
        b->selectAll();
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(b, text);
        else
            b->insert(text);
    }
    QWidget* focus() const { return screen->focusWidget(); }
};

} // namespace

class TestDeliveryScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsAndStart();
    void lineKeysFollowTheirCaptions();
    void refusedSavesPointAtTheMissingField();
    void noteAfterStoreThenComplete();
    void holdAndRetrieveThroughThePicker();
};

void TestDeliveryScreen::captionsAndStart()
{
    Till t;
    for (const TillButton& b : Navigation::tillButtons())
        if (b.panel == 34) {
            QPushButton* button = t.screen->button(b.index);
            QVERIFY2(button, qPrintable(b.caption));
            QCOMPARE(button->objectName(), QStringLiteral("Command34_%1").arg(b.index));
            QCOMPARE(button->text(), b.caption);
        }
    const QList<QPair<int, QString>> captions{
        {3, QStringLiteral("F1整单打折")}, {4, QStringLiteral("F2修改数量")}, {12, QStringLiteral("F3修改吊牌价")},
        {6, QStringLiteral("F4修改折扣")}, {5, QStringLiteral("F5修改价格")}, {7, QStringLiteral("F6 删除")},
        {8, QStringLiteral("ESC 清空")},   {2, QStringLiteral("F8交易完成")}, {11, QStringLiteral("F9打送货单")},
        {13, QStringLiteral("F10交易取消")}, {9, QStringLiteral("F11 挂单")}, {10, QStringLiteral("F12 取单")}};
    for (const auto& [index, caption] : captions)
        QCOMPARE(t.screen->button(index)->text(), caption);
    QVERIFY(t.screen->button(1) && !t.screen->button(1)->text().isEmpty());

    QCOMPARE(t.session.documentKind(), QStringLiteral("配送"));
    QCOMPARE(t.text("Text1_41"), QStringLiteral("PSD00000001"));
    QCOMPARE(t.text("Text1_42"), QStringLiteral("配送员"));
    QCOMPARE(t.text("Text1_43"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(t.text("Text1_51"), QStringLiteral("配送申请中"));
    QCOMPARE(t.text("Text1_50"), QStringLiteral("0.00"));
    QCOMPARE(t.text("Text1_47"), QStringLiteral("1.00"));
    for (const char* empty : {"Text1_46", "Text1_45", "Text1_44", "Text1_48", "Text9", "Text10"})
        QCOMPARE(t.text(empty), QString());
    QVERIFY(t.child<QTableView>("ListView1_45"));
    QCOMPARE(t.focus(), t.screen->codeBox());
    QCOMPARE(t.screen->codeBox()->objectName(), QStringLiteral("Text11"));
    // F7 does nothing here; the line keys open nothing on an empty list.
    QVERIFY(!t.key(Qt::Key_F7));
    for (int k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F11})
        QVERIFY(t.key(k));
    QVERIFY(t.opened.isEmpty());
    QVERIFY(t.prompt.shown.isEmpty());
    // Letters in 送货费 leave it at 0.00.
    t.type("Text1_50", QStringLiteral("abc"));
    QCOMPARE(t.text("Text1_50"), QStringLiteral("0.00"));
    QCOMPARE(t.screen->sale().feeText(), QStringLiteral("0.00"));
}

void TestDeliveryScreen::lineKeysFollowTheirCaptions()
{
    Till t;
    t.scan(QStringLiteral("A001"));
    QCOMPARE(t.text("Text9"), QStringLiteral("1.00"));
    QCOMPARE(t.text("Text10"), QStringLiteral("12.50"));
    // F4 is the discount here, F5 the unit price.
    t.scripts << typeThen(QStringLiteral("0.8"));
    QVERIFY(t.key(Qt::Key_F4));
    QCOMPARE(t.opened.last(), QStringLiteral("frmOut15 修改折扣"));
    QCOMPARE(t.cell(0, DocumentLineModel::UnitPrice), QStringLiteral("10.00"));
    t.scripts << typeThen(QStringLiteral("5"));
    QVERIFY(t.key(Qt::Key_F5));
    QCOMPARE(t.opened.last(), QStringLiteral("frmOut15 修改单价"));
    QCOMPARE(t.cell(0, DocumentLineModel::Discount), QStringLiteral("0.40"));
    // F2 beyond the stock on hand is refused.
    t.scripts << typeThen(QStringLiteral("11"));
    QVERIFY(t.key(Qt::Key_F2));
    QCOMPARE(t.prompt.last(), QStringLiteral("库存不足。现有库存量为10。"));
    // F1 hands the dialog this till's total.
    t.scripts << [](QDialog& d) {
        auto& z = static_cast<WholeOrderDiscountDialog&>(d);
        if (z.caller() != WholeOrderDiscountDialog::Delivery)
            qFatal("the discount dialog does not know the delivery till");
        z.amountOption()->click();
        return typeThen(QStringLiteral("4"))(d);
    };
    QVERIFY(t.key(Qt::Key_F1));
    QCOMPARE(t.text("Text10"), QStringLiteral("4.00"));
    // The 折扣 field prices the goods entered afterwards.
    t.type("Text1_47", QStringLiteral("0.9"));
    t.scan(QStringLiteral("B002"));
    QCOMPARE(t.cell(1, DocumentLineModel::UnitPrice), QStringLiteral("90.00"));
    // ESC empties the lines and the totals; the number stays.
    QVERIFY(t.key(Qt::Key_Escape));
    QCOMPARE(t.screen->sale().lines()->rowCount(), 0);
    QCOMPARE(t.text("Text10"), QString());
    QCOMPARE(t.text("Text1_41"), QStringLiteral("PSD00000001"));
    QCOMPARE(t.focus(), t.screen->codeBox());
}

void TestDeliveryScreen::refusedSavesPointAtTheMissingField()
{
    Till t;
    // Fields typed in the order a clerk fills them; each save says what is
    // still missing and puts the caret there.
    const QList<QPair<const char*, QString>> steps{
        {"Text1_48", QStringLiteral("请输入送货人名称。")}, {"Text1_44", QStringLiteral("请输入送货地址。")},
        {"Text1_45", QStringLiteral("请输入客户电话。")},   {"Text1_46", QStringLiteral("请输入客户名称。")}};
    for (const auto& [field, message] : steps) {
        QVERIFY(t.key(Qt::Key_F8));
        QCOMPARE(t.prompt.last(), message);
        QCOMPARE(t.focus(), t.box(field));
        t.type(field, QStringLiteral("x"));
    }
    // All there but no lines: nothing happens, nothing is said.
    const int said = t.prompt.shown.size();
    QVERIFY(t.key(Qt::Key_F10));
    QCOMPARE(t.prompt.shown.size(), said);
    QCOMPARE(count(t.shop.db(), QStringLiteral("配送单")), 0);
    QCOMPARE(t.historyRefills, 0);
}

void TestDeliveryScreen::noteAfterStoreThenComplete()
{
    Till t;
    t.type("Text1_46", QStringLiteral("王五"));
    t.type("Text1_45", QStringLiteral("13800000000"));
    t.type("Text1_44", QStringLiteral("西湖路1号"));
    t.type("Text1_48", QStringLiteral("小李"));
    t.type("Text1_50", QStringLiteral("10"));
    QCOMPARE(t.text("Text1_50"), QStringLiteral("10.00"));
    t.screen->codeBox()->setFocus();
    t.scan(QStringLiteral("A001"));
    QVERIFY(t.key(Qt::Key_F9));
    QVERIFY2(t.prompt.shown.isEmpty(), qPrintable(t.prompt.shown.join(u'|')));
    QCOMPARE(t.printedAfterStore, QStringList{QStringLiteral("PSD00000001 送货中")});
    QCOMPARE(t.historyRefills, 1);
    QCOMPARE(t.stockRefills, 0);
    QCOMPARE(t.text("Text1_41"), QStringLiteral("PSD00000002"));
    QCOMPARE(t.text("Text1_51"), QStringLiteral("配送申请中"));
    QCOMPARE(t.text("Text1_46"), QStringLiteral("王五"));
    QCOMPARE(t.text("Text1_50"), QStringLiteral("10.00"));
    QCOMPARE(t.text("Text10"), QString());
    QCOMPARE(t.focus(), t.screen->codeBox());

    // The history's 修改, then F8: completed under the same number; the
    // keys drive this till again whatever was in use before.
    t.session.setDocumentKind(QStringLiteral("零售"));
    QVERIFY(t.screen->loadDocument(QStringLiteral("PSD00000001")));
    QCOMPARE(t.session.documentKind(), QStringLiteral("配送"));
    QCOMPARE(t.text("Text1_41"), QStringLiteral("PSD00000001"));
    QCOMPARE(t.text("Text1_51"), QStringLiteral("送货中"));
    QCOMPARE(t.text("Text10"), QStringLiteral("12.50"));
    QCOMPARE(t.screen->selectedRow(), 0);
    QVERIFY(t.key(Qt::Key_F8));
    QCOMPARE(t.stockRefills, 1);
    QCOMPARE(stock(t.shop.db(), QStringLiteral("A001")).quantity, 9.0);
    // Completed is final.
    QVERIFY(t.screen->loadDocument(QStringLiteral("PSD00000001")));
    QCOMPARE(t.text("Text1_51"), QStringLiteral("交易完成"));
    QVERIFY(t.key(Qt::Key_F10));
    QCOMPARE(t.prompt.last(), QStringLiteral("该单据已交易完成，不能修改。"));
    QCOMPARE(t.focus(), t.screen->codeBox());
    QCOMPARE(stock(t.shop.db(), QStringLiteral("A001")).quantity, 9.0);
}

void TestDeliveryScreen::holdAndRetrieveThroughThePicker()
{
    Till t;
    t.type("Text1_46", QStringLiteral("王五"));
    t.scan(QStringLiteral("A001"));
    t.prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(t.key(Qt::Key_F11));
    QCOMPARE(t.prompt.last(), QStringLiteral("确认要保存该信息吗？"));
    QCOMPARE(t.text("Text1_41"), QStringLiteral("PSD00000002"));
    t.box("Text1_46")->clear();
    t.scripts << [](QDialog& d) {
        auto& picker = static_cast<HeldDocumentPicker&>(d);
        picker.choose();
        return d.result();
    };
    QVERIFY(t.key(Qt::Key_F12));
    QCOMPARE(t.opened.last(), QStringLiteral("frmPS14 单据选择"));
    QCOMPARE(t.text("Text1_41"), QStringLiteral("PSD00000001"));
    QCOMPARE(t.text("Text1_46"), QStringLiteral("王五"));
    QCOMPARE(t.text("Text10"), QStringLiteral("12.50"));
    QCOMPARE(t.focus(), t.screen->codeBox());
}

QTEST_MAIN(TestDeliveryScreen)
#include "tst_delivery_screen.moc"
