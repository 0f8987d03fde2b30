// The retail sale and return as the till drives them, without widgets:
// entry, member, settlement and posting, points, holding, retrieving,
// discarding and bad input.
#include "core/Session.h"
#include "frontdesk/RetailSale.h"
#include "stockdocs/LineModel.h"
#include "store/Format.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using namespace merxa::test;
using Answer = Prompt::Answer;

// Each slot builds its own Till, and several expect the first number LSD00000001, so no document,
// member or points rule carries over from one case to the next.
class TestRetailSale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saleEndToEnd();
    void entryRefusals();
    // Qt runs typedQuantities once per row added here, and QFETCH picks up that row's columns by
    // name.
    void typedQuantities_data();
    void typedQuantities();
    void memberDiscountOutOfRangeSellsAtFullPrice_data();
    void memberDiscountOutOfRangeSellsAtFullPrice();
    void wholeOrderAmountOnZeroIsRefused();
    void settlementChecksTheDiscount();
    void paymentBelowDueAsks();
    void returnMovesStockBackAndTakesPoints();
    void pointsRule_data();
    void pointsRule();
    void automaticUpgrade();
    void holdRetrieveAndPost();
    void heldCopiesOnlyAreDeletedOrDiscarded();
    void failedPostingLeavesTheTillAsItWas();
    void oddInputIsKeptExactly();
};

namespace {

// The members are initialised in the order they are declared, and sale is built from shop.db() and
// session. Moving sale above shop or session would hand it objects that are not yet constructed.
struct Till {
    TempShop shop;
    Session session;
    RetailSale sale{shop.db(), session};
    // Takes the place of the till's questions: each message RetailSale shows lands in shown, with
    // its title in titles, and yes/no answers are taken from answers.
    ScriptedPrompt prompt;
    Database& db() { return shop.db(); }

    // Stock is set as quantity, value, cost. The figures used later follow from it: 6901 costs 10
    // and 6902 costs 60, so selling 2 × 6901 and 1 × 6902 costs 2 × 10 + 60 = 80.
    Till()
    {
        session.currentUser = QStringLiteral("收银员");
        addGoods(db(), QStringLiteral("6901"), 12.5);
        addGoods(db(), QStringLiteral("6902"), 100);
        setStock(db(), QStringLiteral("6901"), 10, 100, 10);
        setStock(db(), QStringLiteral("6902"), 3, 180, 60);
        // Opening a kind starts the till on its first number. The tests expect LSD00000001 for 零售
        // and LSTD00000001 for 零售退货.
        sale.open(QStringLiteral("零售"));
    }
};

} // namespace

// The points rule "10" gives one point per 10 of money. "N" leaves member types as they are.
// addMember takes card, type, discount and points.
void TestRetailSale::saleEndToEnd()
{
    Till t;
    setPointsRule(t.db(), QStringLiteral("10"), QStringLiteral("N"));
    addMember(t.db(), QStringLiteral("VIP1"), QStringLiteral("银卡"), 0.9, 100);
    QCOMPARE(t.session.documentKind(), QStringLiteral("零售"));
    QCOMPARE(t.sale.number(), QStringLiteral("LSD00000001"));
    QCOMPARE(t.sale.operatorName(), QStringLiteral("收银员"));
    QCOMPARE(t.sale.date(), today());
    // An empty till shows no total at all, not "0.00".
    QCOMPARE(t.sale.totalAmountText(), QString());

    // Scanning a code already on the till returns that line's row, 0, instead of adding a row.
    // Three scans therefore make two lines and a 合计数量 of 3.
    QCOMPARE(t.sale.enterGoods(t.prompt, QStringLiteral("6901")), 0);
    QCOMPARE(t.sale.enterGoods(t.prompt, QStringLiteral("6901")), 0);
    QCOMPARE(t.sale.enterGoods(t.prompt, QStringLiteral("6902")), 1);
    // 2 × 12.5 + 1 × 100 = 125.00 before any member.
    QCOMPARE(t.sale.totalAmountText(), QStringLiteral("125.00"));
    // Entering the member reprices lines already on the till at its 0.9. 100 becomes 90 and 12.5
    // becomes 11.25.
    QVERIFY(t.sale.enterMember(t.prompt, QStringLiteral("VIP1")));
    QCOMPARE(t.sale.discountText(), QStringLiteral("0.90"));
    QCOMPARE(t.sale.lines()->line(1).unitPrice, 90.0);
    QCOMPARE(t.sale.totalAmountText(), QStringLiteral("112.50")); // 2 × 11.25 + 90
    QVERIFY(t.prompt.shown.isEmpty());

    // total is the undiscounted 125 and due the member price 112.5. discount is their difference,
    // 12.5.
    const auto start = t.sale.beginSettlement(t.prompt);
    QCOMPARE(start.status, RetailSale::SettleStart::Ready);
    QCOMPARE(start.figures.total, 125.0);
    QCOMPARE(start.figures.due, 112.5);
    QCOMPARE(start.figures.discount, 12.5);
    Settlement f = start.figures;
    // Paying more than due leaves 200 − 112.5 = 87.5 as change on the receipt, not as debt.
    f.paid = 200;
    const auto out = t.sale.post(t.prompt, f);
    QCOMPARE(out.status, RetailSale::PostOutcome::Posted);
    QVERIFY(t.prompt.shown.isEmpty());

    const QVariantMap h = t.db().row(QStringLiteral("SELECT * FROM 零售单 WHERE 单号='LSD00000001'"));
    QCOMPARE(h.value(QStringLiteral("类别")).toString(), QStringLiteral("零售"));
    QCOMPARE(h.value(QStringLiteral("挂单")).toString(), QStringLiteral("N"));
    QCOMPARE(h.value(QStringLiteral("操作员")).toString(), QStringLiteral("收银员"));
    QCOMPARE(h.value(QStringLiteral("合计数量")).toDouble(), 3.0);
    QCOMPARE(h.value(QStringLiteral("合计金额")).toDouble(), 125.0);
    QCOMPARE(h.value(QStringLiteral("应付金额")).toDouble(), 112.5);
    QCOMPARE(h.value(QStringLiteral("实付金额")).toDouble(), 200.0);
    // With paid ≥ due, nothing is owed.
    QCOMPARE(h.value(QStringLiteral("欠款金额")).toDouble(), 0.0);
    QCOMPARE(h.value(QStringLiteral("成本金额")).toDouble(), 80.0); // 2 × 10 + 60
    QCOMPARE(h.value(QStringLiteral("利润额")).toDouble(), 32.5);   // the change is no profit
    // Each stored line carries the member card and the document kind in 分类, so both lines match.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 零售单明细 WHERE 会员卡号='VIP1' AND 分类='零售'")).toInt(), 2);
    QCOMPARE(stock(t.db(), QStringLiteral("6901")).quantity, 8.0);
    // Value leaves at cost: 180 − 60 = 120.
    QCOMPARE(stock(t.db(), QStringLiteral("6902")).value, 120.0);
    // 112.50 → 112 (halves to even), ÷ 10 → 11 points on top of 100.
    QCOMPARE(memberPoints(t.db(), QStringLiteral("VIP1")), 111.0);

    // The receipt is built from the posted sale, including the member's points after this sale.
    const ReceiptSnapshot& r = out.receipt;
    QCOMPARE(r.number, QStringLiteral("LSD00000001"));
    QCOMPARE(r.lines.size(), 2);
    QCOMPARE(r.change, 87.5);
    QCOMPARE(r.memberCard, QStringLiteral("VIP1"));
    QCOMPARE(r.memberPoints, 111.0);
    QCOMPARE(r.operatorName, QStringLiteral("收银员"));
    QCOMPARE(r.date, today());
    QVERIFY(!r.time.isEmpty());

    // The till moves on; member fields and 折扣 stay, the member is given points once.
    QCOMPARE(t.sale.number(), QStringLiteral("LSD00000002"));
    // After posting, the card still shows but hasMember is false, so the next sale earns this
    // member nothing unless the card is entered again.
    QVERIFY(t.sale.lines()->isEmpty());
    QCOMPARE(t.sale.member().card, QStringLiteral("VIP1"));
    QVERIFY(!t.sale.hasMember());
    QCOMPARE(t.sale.discountText(), QStringLiteral("0.90"));
}

// Refusals come through the prompt with the title 提示, and leave the till unchanged.
void TestRetailSale::entryRefusals()
{
    Till t;
    // 6902 is set to no stock, so entering it fails.
    setStock(t.db(), QStringLiteral("6902"), 0, 0, 60);
    QCOMPARE(t.sale.enterGoods(t.prompt, QStringLiteral("nope")), -1);
    QCOMPARE(t.prompt.last(), QStringLiteral("该商品不存在。"));
    QCOMPARE(t.prompt.titles.last(), QStringLiteral("提示"));
    QCOMPARE(t.sale.enterGoods(t.prompt, QStringLiteral("6902")), -1);
    QCOMPARE(t.prompt.last(), QStringLiteral("库存不足。"));
    QVERIFY(t.sale.lines()->isEmpty());
    QVERIFY(!t.sale.enterMember(t.prompt, QStringLiteral("X")));
    QCOMPARE(t.prompt.last(), QStringLiteral("该会员不存在。"));

    QCOMPARE(t.sale.enterGoods(t.prompt, QStringLiteral("6901")), 0);
    // 10.5 is more than the 10 in stock. The message cites the stock on hand and the line keeps
    // its quantity of 1.
    QVERIFY(!t.sale.changeQuantity(t.prompt, 0, 10.5));
    QCOMPARE(t.prompt.last(), QStringLiteral("库存不足。现有库存量为10。"));
    QCOMPARE(t.sale.lines()->line(0).quantity, 1.0);
    QVERIFY(t.sale.changeQuantity(t.prompt, 0, 5));
    // 5 × 12.5 = 62.5.
    QCOMPARE(t.sale.lines()->line(0).amount, 62.5);

    // F6 asks first; Cancel keeps the line.
    t.prompt.answers = {Answer::No};
    // The answer queue holds No, so the question is asked and the line stays.
    QVERIFY(!t.sale.deleteLine(t.prompt, 0));
    QCOMPARE(t.prompt.last(), QStringLiteral("确认要删除该记录吗？"));
    t.prompt.answers = {Answer::Yes};
    QVERIFY(t.sale.deleteLine(t.prompt, 0));
    QVERIFY(t.sale.lines()->isEmpty());

    // A return checks no stock.
    t.sale.open(QStringLiteral("零售退货"));
    // Returns keep their own number sequence under LSTD.
    QCOMPARE(t.sale.number(), QStringLiteral("LSTD00000001"));
    QCOMPARE(t.sale.enterGoods(t.prompt, QStringLiteral("6902")), 0);
    // 6902 has no stock (set above), yet a return of 50 is taken.
    QVERIFY(t.sale.changeQuantity(t.prompt, 0, 50));
}

// A quantity the cashier types, by F2 and before "*" in the code field:
// up to three places, shown "0.000" only when the third is used; anything
// else is told and leaves the line as it was.
void TestRetailSale::typedQuantities_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");      // the line's 数量; empty: refused
    QTest::addColumn<QString>("f2Message");  // empty: F2 cannot be handed it
    const QString bad = QStringLiteral("数量“%1”不对：请在“*”前输入大于0的数量，最多三位小数，如 3*商品编号。");
    // Whole and one-place quantities display with two places: "2" → "2.00".
    QTest::newRow("whole") << "2" << "2.00" << "";
    QTest::newRow("one place") << "2.5" << "2.50" << "";
    QTest::newRow("three places") << "0.375" << "0.375" << "";
    // Four places: the code field refuses it, and F2 refuses it with its own message.
    QTest::newRow("four places") << "1.2345" << "" << "数量最多三位小数。";
    QTest::newRow("negative") << "-1" << "" << "数量必须大于0。";
    QTest::newRow("zero") << "0" << "" << "数量必须大于0。";
    // Text cannot be parsed, so only the code-field refusal is checked for this row.
    QTest::newRow("text") << "两个" << "" << "";
}

void TestRetailSale::typedQuantities()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, f2Message);
    Till t;
    DocumentLineModel& lines = *t.sale.lines();
    // Reads the displayed text of row 0's quantity cell, so both the value and its format ("2.00"
    // or "0.375") are checked.
    const auto quantityText = [&] {
        return lines.data(lines.index(0, lines.columnOf(DocumentLineModel::Quantity)), Qt::DisplayRole).toString();
    };

    // n*code
    const int row = t.sale.enterGoods(t.prompt, typed + QStringLiteral("*6901"));
    // A refused quantity shows exactly one message, with the typed text put into it, and adds no
    // line.
    if (shown.isEmpty()) {
        QCOMPARE(row, -1);
        QCOMPARE(t.prompt.shown,
                 QStringList{QStringLiteral("数量“%1”不对：请在“*”前输入大于0的数量，最多三位小数，如 3*商品编号。")
                                 .arg(typed)});
        QVERIFY(lines.isEmpty());
    } else {
        QCOMPARE(row, 0);
        QCOMPARE(quantityText(), shown);
        QVERIFY(t.prompt.shown.isEmpty());
    }

    // F2 on a line of 1
    const std::optional<Decimal> v = Decimal::parse(typed);
    if (!v)
        return;
    // Clears the line the code field may have made, so F2 works on a fresh line of 1.
    lines.clear();
    QCOMPARE(t.sale.enterGoods(t.prompt, QStringLiteral("6901")), 0);
    t.prompt.shown.clear();
    // changeQuantity returns true exactly when no message is expected.
    QCOMPARE(t.sale.changeQuantity(t.prompt, 0, v->toDouble()), f2Message.isEmpty());
    QCOMPARE(t.prompt.shown, f2Message.isEmpty() ? QStringList() : QStringList{f2Message});
    // A refused F2 leaves the line at 1, displayed "1.00".
    QCOMPARE(quantityText(), shown.isEmpty() ? QStringLiteral("1.00") : shown);
    // The line amount is price × quantity rounded half away from zero to two places, e.g. 0.375 ×
    // 12.5 = 4.6875 → 4.69.
    QCOMPARE(lines.line(0).amount.toDouble(), roundHalfAway(12.5 * lines.line(0).quantity.toDouble(), 2));
}

// Only stored values greater than 0 and at most 1 are used. 1 itself passes, and everything else
// is treated as full price, 1.0.
void TestRetailSale::memberDiscountOutOfRangeSellsAtFullPrice_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("used");
    QTest::newRow("0.9") << QVariant(0.9) << 0.9;
    QTest::newRow("1") << QVariant(1.0) << 1.0;
    QTest::newRow("empty") << QVariant(QString()) << 1.0;
    QTest::newRow("null") << QVariant() << 1.0;
    QTest::newRow("letters") << QVariant(QStringLiteral("九折")) << 1.0;
    QTest::newRow("0") << QVariant(0.0) << 1.0;
    QTest::newRow("negative") << QVariant(-0.5) << 1.0;
    QTest::newRow("above 1") << QVariant(1.5) << 1.0;
}

void TestRetailSale::memberDiscountOutOfRangeSellsAtFullPrice()
{
    QFETCH(QVariant, stored);
    QFETCH(double, used);
    // Only the letters row is skipped there. The empty string still runs, since the skip needs a
    // non-empty text.
    if (onServer() && stored.typeId() == QMetaType::QString && !isNumeric(stored.toString()) && !stored.toString().isEmpty())
        QSKIP("a server's number column holds no letters: a shop copied there has none (tst_copy_to_server)");
    Till t;
    addMember(t.db(), QStringLiteral("C1"), QStringLiteral("无"), stored, 0);
    t.sale.enterGoods(t.prompt, QStringLiteral("6902"));
    QVERIFY(t.sale.enterMember(t.prompt, QStringLiteral("C1")));
    QCOMPARE(t.sale.member().discount, used);
    // 6902 costs 100, so the line amount equals 100 × the discount actually used.
    QCOMPARE(t.sale.lines()->line(0).amount, 100 * used);
    // Goods entered afterwards take the member's discount too.
    t.sale.enterGoods(t.prompt, QStringLiteral("6901"));
    // A line added after the member is priced with the member's discount, e.g. 12.5 × 0.9 = 11.25.
    QCOMPARE(t.sale.lines()->line(1).unitPrice, roundHalfAway(12.5 * used));
}

// An order total of 0 cannot be scaled to a target amount.
void TestRetailSale::wholeOrderAmountOnZeroIsRefused()
{
    Till t;
    addGoods(t.db(), QStringLiteral("FREE"), 0);
    setStock(t.db(), QStringLiteral("FREE"), 5, 0, 0);
    // With no lines, a whole-order discount returns false and shows nothing.
    QVERIFY(!t.sale.wholeDiscount(t.prompt, WholeDiscountType::Ratio, 0.5)); // no lines: nothing
    QVERIFY(t.prompt.shown.isEmpty());
    t.sale.enterGoods(t.prompt, QStringLiteral("FREE"));
    // With only the zero-priced FREE on the till, an amount discount is refused and the line keeps
    // its discount of 1.0.
    QVERIFY(!t.sale.wholeDiscount(t.prompt, WholeDiscountType::Amount, 10));
    QCOMPARE(t.prompt.last(), QStringLiteral("总金额为0，不能按整单金额打折。"));
    QCOMPARE(t.sale.lines()->line(0).discount, 1.0);
    t.sale.enterGoods(t.prompt, QStringLiteral("6902"));
    // The neutral amount equals the current total, 0 + 100, and would change nothing.
    QCOMPARE(t.sale.neutralWholeDiscount(WholeDiscountType::Amount), 100.0);
    // Asking for 80 on a total of 100 brings the total to 80.
    QVERIFY(t.sale.wholeDiscount(t.prompt, WholeDiscountType::Amount, 80));
    QCOMPARE(t.sale.totalAmount(), 80.0);
}

void TestRetailSale::settlementChecksTheDiscount()
{
    Till t;
    // Settling an empty till reports NoLines before any discount check.
    QCOMPARE(t.sale.beginSettlement(t.prompt).status, RetailSale::SettleStart::NoLines);
    t.sale.enterGoods(t.prompt, QStringLiteral("6901"));
    // "0" asks for a discount to be filled in. "1.2" is refused for being outside 0 to 1. "0.95"
    // passes.
    t.sale.setDiscountText(QStringLiteral("0"));
    QCOMPARE(t.sale.beginSettlement(t.prompt).status, RetailSale::SettleStart::BadDiscount);
    QCOMPARE(t.prompt.last(), QStringLiteral("请填上折扣。"));
    t.sale.setDiscountText(QStringLiteral("1.2"));
    QCOMPARE(t.sale.beginSettlement(t.prompt).status, RetailSale::SettleStart::BadDiscount);
    QCOMPARE(t.prompt.last(), QStringLiteral("折扣大小应该界于0和1之间。"));
    t.sale.setDiscountText(QStringLiteral("0.95"));
    QCOMPARE(t.sale.beginSettlement(t.prompt).status, RetailSale::SettleStart::Ready);
}

void TestRetailSale::paymentBelowDueAsks()
{
    Till t;
    t.sale.enterGoods(t.prompt, QStringLiteral("6902"));
    Settlement f = t.sale.beginSettlement(t.prompt).figures;
    // 30 against the 100 due asks whether debt is allowed.
    f.paid = 30;
    t.prompt.answers = {Answer::No};
    // No returns to payment, stores nothing and keeps the line.
    QCOMPARE(t.sale.post(t.prompt, f).status, RetailSale::PostOutcome::BackToPayment);
    QCOMPARE(t.prompt.last(), QStringLiteral("付款金额小于实付金额, 是否允许欠款？"));
    QCOMPARE(count(t.db(), QStringLiteral("零售单")), 0);
    QCOMPARE(t.sale.lines()->count(), 1);

    t.prompt.answers = {Answer::Yes};
    // Yes posts it, with 100 − 30 = 70 owed.
    QCOMPARE(t.sale.post(t.prompt, f).status, RetailSale::PostOutcome::Posted);
    const QVariantMap h = t.db().row(QStringLiteral("SELECT * FROM 零售单"));
    QCOMPARE(h.value(QStringLiteral("实付金额")).toDouble(), 30.0);
    QCOMPARE(h.value(QStringLiteral("欠款金额")).toDouble(), 70.0);
    QCOMPARE(h.value(QStringLiteral("利润额")).toDouble(), -30.0); // 30 paid − 60 cost
}

// A return at the member price takes the points it earns back, and never drives points below 0.
void TestRetailSale::returnMovesStockBackAndTakesPoints()
{
    Till t;
    // One point per unit of money, with upgrading on.
    setPointsRule(t.db(), QStringLiteral("1"), QStringLiteral("Y"));
    addMemberType(t.db(), QStringLiteral("金卡"), 0.8, 50);
    addMember(t.db(), QStringLiteral("R1"), QStringLiteral("金卡"), 0.8, 60);
    t.sale.open(QStringLiteral("零售退货"));
    t.sale.enterGoods(t.prompt, QStringLiteral("6902"));
    QVERIFY(t.sale.enterMember(t.prompt, QStringLiteral("R1")));
    Settlement f = t.sale.beginSettlement(t.prompt).figures;
    f.paid = f.due;
    QCOMPARE(t.sale.post(t.prompt, f).status, RetailSale::PostOutcome::Posted);
    const StockRow s = stock(t.db(), QStringLiteral("6902"));
    // A return puts stock back: 3 + 1 = 4, and 180 + 60 = 240.
    QCOMPARE(s.quantity, 4.0);
    QCOMPARE(s.value, 240.0); // back in at the cost, 60
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT 分类 FROM 零售单明细")).toString(), QStringLiteral("零售退货"));
    // 80 points taken back from 60: never below 0; the type stays.
    QCOMPARE(memberPoints(t.db(), QStringLiteral("R1")), 0.0);
    // Points fall below 金卡's level of 50, yet the type is not lowered.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT 会员类型 FROM 会员")).toString(), QStringLiteral("金卡"));
    // The return till moves on to its next number.
    QCOMPARE(t.sale.number(), QStringLiteral("LSTD00000002"));
}

// The sale is 124.50 with a member at full price. A rule of 0 or below, letters or empty gives no
// points and shows no message.
void TestRetailSale::pointsRule_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<double>("points");
    QTest::newRow("10 on 124.50") << "10" << 12.0; // 124.50 → 124 → 12.4 → 12
    QTest::newRow("0") << "0" << 0.0;
    QTest::newRow("negative") << "-5" << 0.0;
    QTest::newRow("letters") << "十元" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // 124.50 → 124, ÷ 0.5 = 248.
    QTest::newRow("0.5") << "0.5" << 248.0;
}

void TestRetailSale::pointsRule()
{
    QFETCH(QString, rule);
    Till t;
    setPointsRule(t.db(), rule, QStringLiteral("N"));
    addGoods(t.db(), QStringLiteral("P"), 124.5);
    setStock(t.db(), QStringLiteral("P"), 5, 500, 100);
    // Discount 1.0, so due equals the price, 124.50.
    addMember(t.db(), QStringLiteral("M"), QStringLiteral("无"), 1.0, 0);
    t.sale.enterGoods(t.prompt, QStringLiteral("P"));
    t.sale.enterMember(t.prompt, QStringLiteral("M"));
    Settlement f = t.sale.beginSettlement(t.prompt).figures;
    f.paid = f.due;
    QCOMPARE(t.sale.post(t.prompt, f).status, RetailSale::PostOutcome::Posted);
    QTEST(memberPoints(t.db(), QStringLiteral("M")), "points");
    QVERIFY(t.prompt.shown.isEmpty());
}

// Types are reached at 1, 100 and 500 points. A member whose points reach a higher type's level
// takes that type and its discount.
void TestRetailSale::automaticUpgrade()
{
    Till t;
    setPointsRule(t.db(), QStringLiteral("1"), QStringLiteral("Y"));
    addMemberType(t.db(), QStringLiteral("普通"), 1.0, 1);
    addMemberType(t.db(), QStringLiteral("银卡"), 0.9, 100);
    addMemberType(t.db(), QStringLiteral("金卡"), 0.8, 500);
    addMember(t.db(), QStringLiteral("U1"), QStringLiteral("普通"), 1.0, 95);
    // The member is entered for every sale, since posting clears it from the till.
    auto sell = [&](const QString& code) {
        t.sale.enterGoods(t.prompt, code);
        t.sale.enterMember(t.prompt, QStringLiteral("U1"));
        Settlement f = t.sale.beginSettlement(t.prompt).figures;
        f.paid = f.due;
        return t.sale.post(t.prompt, f);
    };
    // 95 + 12 = 107 reaches 银卡's 100. Its 0.9 is written onto the member and shown on the receipt.
    const auto out = sell(QStringLiteral("6901")); // 12.50 → 12 points: 107
    QCOMPARE(memberPoints(t.db(), QStringLiteral("U1")), 107.0);
    const QVariantMap m = t.db().row(QStringLiteral("SELECT 会员类型, 折扣 FROM 会员"));
    QCOMPARE(m.value(QStringLiteral("会员类型")).toString(), QStringLiteral("银卡"));
    QCOMPARE(m.value(QStringLiteral("折扣")).toDouble(), 0.9);
    QCOMPARE(out.receipt.memberType, QStringLiteral("银卡"));

    // A member above every type's level it reaches is never moved down.
    t.db().exec(QStringLiteral("UPDATE 会员 SET 会员类型='金卡', 折扣=0.8"));
    sell(QStringLiteral("6901"));
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT 会员类型 FROM 会员")).toString(), QStringLiteral("金卡"));

    // Upgrading off: points only.
    setPointsRule(t.db(), QStringLiteral("1"), QStringLiteral("N"));
    // 1000 points pass 金卡's 500, but with upgrading off the type stays 普通.
    t.db().exec(QStringLiteral("UPDATE 会员 SET 会员类型='普通', 折扣=1, 积分=1000"));
    sell(QStringLiteral("6901"));
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT 会员类型 FROM 会员")).toString(), QStringLiteral("普通"));
}

void TestRetailSale::holdRetrieveAndPost()
{
    Till t;
    // Holding an empty till does nothing and asks nothing.
    QVERIFY(!t.sale.hold(t.prompt));
    QVERIFY(t.prompt.shown.isEmpty());

    t.sale.setParty(QStringLiteral("李四"));
    t.sale.setDiscountText(QStringLiteral("0.5"));
    t.sale.enterGoods(t.prompt, QStringLiteral("6901"));
    t.sale.enterGoods(t.prompt, QStringLiteral("6902"));
    t.prompt.answers = {Answer::No};
    // No to the save question stores nothing.
    QVERIFY(!t.sale.hold(t.prompt));
    QCOMPARE(t.prompt.last(), QStringLiteral("确认要保存该信息吗？"));
    QCOMPARE(count(t.db(), QStringLiteral("零售单")), 0);
    t.prompt.answers = {Answer::Yes};
    // A held sale is stored with 挂单 Y and nothing owed. Stock is not moved and the till moves on
    // to the next number. Its due is (12.5 + 100) × 0.5 = 56.25.
    QVERIFY(t.sale.hold(t.prompt));
    QCOMPARE(t.sale.number(), QStringLiteral("LSD00000002"));
    QVERIFY(t.sale.lines()->isEmpty());
    const QVariantMap h = t.db().row(QStringLiteral("SELECT * FROM 零售单"));
    QCOMPARE(h.value(QStringLiteral("挂单")).toString(), QStringLiteral("Y"));
    QCOMPARE(h.value(QStringLiteral("应付金额")).toDouble(), 56.25);
    QCOMPARE(h.value(QStringLiteral("欠款金额")).toDouble(), 0.0);
    QCOMPARE(stock(t.db(), QStringLiteral("6901")).quantity, 10.0);
    QCOMPARE(t.sale.heldNumbers(), QStringList{QStringLiteral("LSD00000001")});

    // The return till sees no held sales.
    t.sale.open(QStringLiteral("零售退货"));
    QVERIFY(t.sale.heldNumbers().isEmpty());
    // Reopening 零售 gives 00000002, since 00000001 is taken by the held sale.
    t.sale.open(QStringLiteral("零售"));
    QCOMPARE(t.sale.number(), QStringLiteral("LSD00000002"));

    t.sale.setParty(QString());
    t.sale.setDiscountText(QStringLiteral("1.00"));
    // retrieve takes no prompt: the line just entered is dropped and the held one takes its place.
    t.sale.enterGoods(t.prompt, QStringLiteral("6901")); // replaced without asking
    QVERIFY(t.sale.retrieve(QStringLiteral("LSD00000001")));
    QCOMPARE(t.sale.number(), QStringLiteral("LSD00000001"));
    QCOMPARE(t.sale.party(), QStringLiteral("李四"));
    QCOMPARE(t.sale.discountText(), QStringLiteral("0.50"));
    QCOMPARE(t.sale.lines()->count(), 2);
    QCOMPARE(t.sale.lines()->line(1).side.upperLimit, 100.0);
    QCOMPARE(t.sale.totalAmountText(), QStringLiteral("56.25"));
    // An unknown number returns false.
    QVERIFY(!t.sale.retrieve(QStringLiteral("LSD00000099")));

    // Holding it again keeps its number and one copy.
    t.prompt.answers = {Answer::Yes};
    // Holding a retrieved sale rewrites its stored copy: still one header and two lines.
    QVERIFY(t.sale.hold(t.prompt));
    QCOMPARE(count(t.db(), QStringLiteral("零售单")), 1);
    QCOMPARE(count(t.db(), QStringLiteral("零售单明细")), 2);

    // Posting a retrieved held sale turns its stored copy into the posted one. Stock moves 10 → 9,
    // and the held list empties.
    QVERIFY(t.sale.retrieve(QStringLiteral("LSD00000001")));
    Settlement f = t.sale.beginSettlement(t.prompt).figures;
    f.paid = f.due;
    QCOMPARE(t.sale.post(t.prompt, f).status, RetailSale::PostOutcome::Posted);
    QVERIFY(t.sale.heldNumbers().isEmpty());
    QCOMPARE(count(t.db(), QStringLiteral("零售单")), 1);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT 挂单 FROM 零售单")).toString(), QStringLiteral("N"));
    QCOMPARE(stock(t.db(), QStringLiteral("6901")).quantity, 9.0);
    QCOMPARE(t.sale.number(), QStringLiteral("LSD00000002"));

    // A posted sale loaded for change cannot be held; its own quantity counts
    // as available when its lines are changed.
    QVERIFY(t.sale.load(QStringLiteral("LSD00000001")));
    setStock(t.db(), QStringLiteral("6901"), 0, 0, 10);
    QVERIFY(t.sale.changeQuantity(t.prompt, 0, 1));
    // Holding a posted sale is refused and leaves its two stored lines alone.
    QVERIFY(!t.sale.hold(t.prompt));
    QCOMPARE(t.prompt.last(), QStringLiteral("已过帐的单据不能挂单。"));
    QCOMPARE(count(t.db(), QStringLiteral("零售单明细")), 2);
}

// One posted sale (00000001) and one held sale (00000002) are set up.
void TestRetailSale::heldCopiesOnlyAreDeletedOrDiscarded()
{
    Till t;
    t.sale.enterGoods(t.prompt, QStringLiteral("6901"));
    Settlement f = t.sale.beginSettlement(t.prompt).figures;
    f.paid = f.due;
    t.sale.post(t.prompt, f); // LSD00000001 posted
    t.sale.enterGoods(t.prompt, QStringLiteral("6901"));
    t.prompt.answers = {Answer::Yes};
    t.sale.hold(t.prompt); // LSD00000002 held

    // Picker delete: asks, deletes the held copy only.
    t.prompt.answers = {Answer::No};
    // No to the question deletes nothing.
    QVERIFY(!t.sale.deleteHeld(t.prompt, QStringLiteral("LSD00000002")));
    QCOMPARE(t.prompt.last(), QStringLiteral("确认要删除该单据吗？"));
    t.prompt.answers = {Answer::Yes};
    // Even after Yes, a posted number is not deleted, so both documents stay.
    QVERIFY(!t.sale.deleteHeld(t.prompt, QStringLiteral("LSD00000001")));
    QCOMPARE(count(t.db(), QStringLiteral("零售单")), 2);

    // Discarding a retrieved held document deletes it.
    QVERIFY(t.sale.retrieve(QStringLiteral("LSD00000002")));
    t.prompt.answers = {Answer::Yes};
    QVERIFY(t.sale.discard(t.prompt));
    QCOMPARE(t.prompt.last(), QStringLiteral("确认要废弃该单吗？"));
    QCOMPARE(count(t.db(), QStringLiteral("零售单")), 1);
    QCOMPARE(t.sale.number(), QStringLiteral("LSD00000002"));

    // Discarding a posted sale loaded for change leaves it as stored.
    QVERIFY(t.sale.load(QStringLiteral("LSD00000001")));
    t.prompt.answers = {Answer::Yes};
    QVERIFY(t.sale.discard(t.prompt));
    QCOMPARE(count(t.db(), QStringLiteral("零售单")), 1);
    QCOMPARE(count(t.db(), QStringLiteral("零售单明细")), 1);
    QCOMPARE(stock(t.db(), QStringLiteral("6901")).quantity, 9.0);
    QCOMPARE(t.sale.number(), QStringLiteral("LSD00000002"));
    // No on the discard question keeps the document on the till.
    t.sale.enterGoods(t.prompt, QStringLiteral("6901"));
    t.prompt.answers = {Answer::No};
    // No keeps the entered line on the till.
    QVERIFY(!t.sale.discard(t.prompt));
    QCOMPARE(t.sale.lines()->count(), 1);
}

// Stock updates are made to fail mid-posting.
void TestRetailSale::failedPostingLeavesTheTillAsItWas()
{
    Till t;
    test::refuseWrites(t.db(), QStringLiteral("库存"), QStringLiteral("UPDATE"), QStringLiteral("disk full"));
    t.sale.enterGoods(t.prompt, QStringLiteral("6901"));
    Settlement f = t.sale.beginSettlement(t.prompt).figures;
    f.paid = f.due;
    // The post fails with a message. The number does not advance, the line stays, and neither
    // header nor lines are stored, so a failed posting leaves nothing behind.
    QCOMPARE(t.sale.post(t.prompt, f).status, RetailSale::PostOutcome::Failed);
    QVERIFY(t.prompt.last().startsWith(QStringLiteral("操作没有完成")));
    QCOMPARE(t.sale.number(), QStringLiteral("LSD00000001"));
    QCOMPARE(t.sale.lines()->count(), 1);
    QCOMPARE(count(t.db(), QStringLiteral("零售单")), 0);
    QCOMPARE(count(t.db(), QStringLiteral("零售单明细")), 0);
    test::allowWrites(t.db(), QStringLiteral("库存"));
    // Once writes are allowed again, the same figures post.
    QCOMPARE(t.sale.post(t.prompt, f).status, RetailSale::PostOutcome::Posted);
}

// A quote, the LIKE wildcards % and _, 5000 characters and emoji must match nothing while absent,
// and come back exactly once stored.
void TestRetailSale::oddInputIsKeptExactly()
{
    Till t;
    for (const QString& text : {QStringLiteral("O'Brien"), QStringLiteral("100%_"), QString(5000, u'x'),
                                QStringLiteral("🧋会员😀")}) {
        QCOMPARE(t.sale.enterGoods(t.prompt, text), -1);
        QCOMPARE(t.prompt.last(), QStringLiteral("该商品不存在。"));
        QVERIFY(!t.sale.enterMember(t.prompt, text));
        QCOMPARE(t.prompt.last(), QStringLiteral("该会员不存在。"));
        // Each text becomes a member so that it can be entered and posted. Each pass sells one
        // more 6901 from its 10.
        addMember(t.db(), text, QStringLiteral("无"), 1.0, 0);
        QVERIFY(t.sale.enterMember(t.prompt, text));
        t.sale.setParty(text);
        t.sale.enterGoods(t.prompt, QStringLiteral("6901"));
        Settlement f = t.sale.beginSettlement(t.prompt).figures;
        f.paid = f.due;
        const auto out = t.sale.post(t.prompt, f);
        QCOMPARE(out.status, RetailSale::PostOutcome::Posted);
        // Both the header's 客户 and the line's 会员卡号 read back unchanged.
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT 客户 FROM 零售单 WHERE 单号=?"), {out.receipt.number}).toString(), text);
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT 会员卡号 FROM 零售单明细 WHERE 单号=?"), {out.receipt.number}).toString(), text);
    }
    // Letters in the 折扣 field count as 0 and the settlement lets them pass, as
    // the till always did; the money boxes of the screen keep them out.
    t.sale.setDiscountText(QStringLiteral("abc"));
    t.sale.enterGoods(t.prompt, QStringLiteral("6902"));
    // The discount counts as 0, so 6902's price of 100 becomes 0.
    QCOMPARE(t.sale.lines()->line(0).unitPrice, 0.0);
}

// Runs the tests under QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestRetailSale)
#include "tst_retailsale.moc"
