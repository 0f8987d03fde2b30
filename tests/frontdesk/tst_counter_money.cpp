// Money at the counter without widgets: split payments and their change,
// the stored value of members, and shifts with their cash count.
#include "core/Session.h"
#include "frontdesk/CounterMoney.h"
#include "frontdesk/RetailSale.h"
#include "members/StoredValue.h"
#include "stockdocs/DocumentStore.h"
#include "members/MemberPoints.h"
#include "store/Schema.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using namespace merxa::test;
using Answer = Prompt::Answer;

// Tests the money side of the counter against a fresh database per test, with no widgets: payment
// checking through counter::check, posting through RetailSale, stored value through storedvalue,
// and shifts through counter open, payout and close. The Counter fixture builds the shop, opens a
// 零售 sale on till T1, and its sell() enters an optional member card and goods, settles with the
// given payments and posts. Each test then reads back stored payment lines, stored-value movements
// or the shift and checks them against figures worked out in the test. A refused or failed posting
// must leave the row counts and stock as they were.
class TestCounterMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitRules_data();
    void splitRules();
    void splitSaleIsStoredWithItsPayments();
    void storedValueNeverBelowZeroAndEqualsItsMovements();
    void shiftExpectedCashIsTheReplay();
    void shiftOpensOnceAndClosesOnce();
    void olderShopGetsTheMethods();
};

namespace {

// The till that the sale is bound to and that shifts and top-ups name, so openShiftOf(kTill) finds
// the shift these sales were written into.
const QString kTill = QStringLiteral("T1");

// Member order matters: sale is built from shop.db() and session, so it must stay declared after
// both.
struct Counter {
    TempShop shop;
    Session session;
    RetailSale sale{shop.db(), session};
    ScriptedPrompt prompt;
    Database& db() { return shop.db(); }

    Counter()
    {
        session.currentUser = QStringLiteral("收银员");
        addGoods(db(), QStringLiteral("6901"), 12.5);
        addGoods(db(), QStringLiteral("6902"), 100);
        // 100 of each item is in stock, which is why one sold 6902 later reads as 99.
        setStock(db(), QStringLiteral("6901"), 100, 1000, 10);
        setStock(db(), QStringLiteral("6902"), 100, 6000, 60);
        // The card the stored-value test tops up; its first top-up reports a before of 0.
        addMember(db(), QStringLiteral("VIP1"), QString(), 1.0, 0);
        // Set before open so every posting carries T1 into 付款明细 and its shift.
        sale.setTill(kTill);
        sale.open(QStringLiteral("零售"));
    }

    // Sells (or returns) the goods, the member's card first when given,
    // and posts with the payments: the outcome.
    RetailSale::PostOutcome sell(const QString& kind, const QStringList& codes, const QVector<Payment>& paid,
                                 const QString& card = {})
    {
        // The sale is reopened only for a different kind, so a refused posting's lines stay and a
        // later sell() of the same kind pays for them again.
        if (sale.kind().name != kind)
            sale.open(kind);
        if (!card.isEmpty())
            sale.enterMember(prompt, card);
        for (const QString& c : codes)
            sale.enterGoods(prompt, c);
        // The settlement's figures keep their due, the given payments replace its lines, and paid
        // becomes their sum, e.g. 银行卡 100 + 现金 50 gives 150.
        Settlement f = sale.beginSettlement(prompt).figures;
        f.payments = paid;
        for (const Payment& p : paid)
            f.paid += p.amount;
        return sale.post(prompt, f);
    }

    int count(const QString& table) { return test::count(db(), table); }
};

// The remaining field of Payment is left default-constructed.
Payment pay(const char* method, double amount)
{
    return Payment{QString::fromUtf8(method), Decimal(amount), {}};
}

} // namespace

// Columns: the payments given, what is due, whether a member card was entered, the expected
// refusal (empty means accepted), the expected change, and the methods that remain in order.
void TestCounterMoney::splitRules_data()
{
    QTest::addColumn<QVector<Payment>>("given");
    QTest::addColumn<double>("due");
    QTest::addColumn<bool>("member");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("change");
    QTest::addColumn<QStringList>("methods");

    const QString nonCash = QStringLiteral("非现金付款不能超过应付金额，找零只能给现金。");
    QTest::newRow("cash with change") << QVector<Payment>{pay("现金", 200)} << 125.5 << false << QString() << 74.5
                                      << QStringList{"现金"};
    // 100 + 50 = 150 against 125.50 gives 24.50 back, which fits inside the 50 of cash.
    QTest::newRow("card and cash, change from cash")
        << QVector<Payment>{pay("银行卡", 100), pay("现金", 50)} << 125.5 << false << QString() << 24.5
        << QStringList{"银行卡", "现金"};
    QTest::newRow("card exactly due") << QVector<Payment>{pay("微信", 125.5)} << 125.5 << false << QString() << 0.0
                                      << QStringList{"微信"};
    // Change can only come from cash, so a card paying 4.50 over is refused.
    QTest::newRow("card above due") << QVector<Payment>{pay("银行卡", 130)} << 125.5 << false << nonCash << 0.0
                                    << QStringList{"银行卡"};
    QTest::newRow("two non-cash above due, cash beside")
        << QVector<Payment>{pay("微信", 100), pay("支付宝", 30), pay("现金", 10)} << 125.5 << false << nonCash
        << 0.0 << QStringList{"微信", "支付宝", "现金"};
    // The two cash lines merge to 150 and the zero card line is dropped, leaving 24.50 change.
    QTest::newRow("same method merged, zero dropped")
        << QVector<Payment>{pay("现金", 50), pay("银行卡", 0), pay("现金", 100)} << 125.5 << false << QString()
        << 24.5 << QStringList{"现金"};
    QTest::newRow("stored value needs the member") << QVector<Payment>{pay("储值卡", 10)} << 125.5 << false
                                                   << QStringLiteral("用储值卡付款，请先输入会员卡号。") << 0.0
                                                   << QStringList{};
    QTest::newRow("stored value with the member") << QVector<Payment>{pay("储值卡", 10), pay("现金", 120)} << 125.5
                                                  << true << QString() << 4.5 << QStringList{"储值卡", "现金"};
    QTest::newRow("negative refused") << QVector<Payment>{pay("现金", -5)} << 125.5 << false
                                      << QStringLiteral("付款金额不能为负数。") << 0.0 << QStringList{};
    // 100 against 125.50 is accepted with no change; the 25.50 short stays unpaid.
    QTest::newRow("below due: a debt, no change") << QVector<Payment>{pay("银行卡", 100)} << 125.5 << false
                                                  << QString() << 0.0 << QStringList{"银行卡"};
}

void TestCounterMoney::splitRules()
{
    QFETCH(QVector<Payment>, given);
    QFETCH(double, due);
    QFETCH(bool, member);
    QFETCH(QString, refusal);
    QFETCH(double, change);
    QFETCH(QStringList, methods);

    // The third argument tells check whether a member card was entered, which 储值卡 payments need.
    const counter::CheckedPayments c = counter::check(given, Decimal(due), member);
    QCOMPARE(c.refusal, refusal);
    // A refused check has nothing else to compare.
    if (!refusal.isEmpty())
        return;
    QCOMPARE(c.change, change);
    QStringList got;
    Decimal sum, cash;
    for (const Payment& p : c.lines) {
        got << p.method;
        sum += p.amount;
        // The change sits on the cash line only, and never above it.
        if (p.method == payments::kCash) {
            cash = p.amount;
            QCOMPARE(p.change, change);
        } else {
            QCOMPARE(p.change, 0.0);
        }
    }
    QCOMPARE(got, methods);
    // paid is the sum of the lines after merging, e.g. 150 in the merged row.
    QCOMPARE(c.paid, sum);
    QVERIFY(c.change <= cash);
    // What stays with the shop is what was due (or less: a debt).
    QVERIFY(sum - c.change <= Decimal(due));
}

void TestCounterMoney::splitSaleIsStoredWithItsPayments()
{
    Counter t;
    // 2 × 12.50 + 100 = 125.00: 银行卡 100, 现金 50, 25.00 back.
    const auto out = t.sell(QStringLiteral("零售"), {"6901", "6901", "6902"}, {pay("银行卡", 100), pay("现金", 50)});
    QCOMPARE(out.status, RetailSale::PostOutcome::Posted);
    QVERIFY(t.prompt.shown.isEmpty());
    // 150 paid − 125 due.
    QCOMPARE(out.receipt.change, 25.0);
    QCOMPARE(out.receipt.payments.size(), 2);
    const QVector<Payment> stored = payments::of(t.db(), out.receipt.number);
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[0].method, QStringLiteral("银行卡"));
    QCOMPARE(stored[0].amount, 100.0);
    QCOMPARE(stored[0].change, 0.0);
    QCOMPARE(stored[1].method, QStringLiteral("现金"));
    QCOMPARE(stored[1].amount, 50.0);
    QCOMPARE(stored[1].change, 25.0);
    const QVariantMap line = t.db().row(QStringLiteral("SELECT * FROM 付款明细 WHERE 单号=? ORDER BY rowid"),
                                        {out.receipt.number});
    QCOMPARE(line.value(QStringLiteral("类别")).toString(), QStringLiteral("零售"));
    QCOMPARE(line.value(QStringLiteral("收银台")).toString(), kTill);
    QCOMPARE(line.value(QStringLiteral("操作员")).toString(), QStringLiteral("收银员"));
    // No shift was opened: the sale opened one, with no float.
    const counter::Shift s = counter::openShiftOf(t.db(), kTill);
    QVERIFY(s.isOpen());
    QCOMPARE(line.value(QStringLiteral("班次")).toString(), s.number);
    QCOMPARE(s.cashFloat, 0.0);

    // A plain cash sale as the till has always posted it: paid, no lines given.
    t.sale.enterGoods(t.prompt, QStringLiteral("6901"));
    Settlement f = t.sale.beginSettlement(t.prompt).figures;
    f.paid = 20;
    const auto cash = t.sale.post(t.prompt, f);
    QCOMPARE(cash.status, RetailSale::PostOutcome::Posted);
    // With no payment lines given, the posting makes one cash line holding the change: 20 − 12.50
    // = 7.50.
    const QVector<Payment> cashLines = payments::of(t.db(), cash.receipt.number);
    QCOMPARE(cashLines.size(), 1);
    QCOMPARE(cashLines[0].method, payments::kCash);
    QCOMPARE(cashLines[0].change, 7.5);

    // A card above what is due is refused before anything is stored, and
    // the till keeps its lines for the cashier to pay again.
    const int sales = t.count(QStringLiteral("零售单")), lines = t.count(QStringLiteral("付款明细"));
    const auto refused = t.sell(QStringLiteral("零售"), {"6902"}, {pay("银行卡", 120)});
    QCOMPARE(refused.status, RetailSale::PostOutcome::BackToPayment);
    QCOMPARE(t.prompt.last(), QStringLiteral("非现金付款不能超过应付金额，找零只能给现金。"));
    QCOMPARE(t.count(QStringLiteral("零售单")), sales);
    QCOMPARE(t.count(QStringLiteral("付款明细")), lines);
    // The one 6902 line of the refused sale is still in the till and is what the next settlement
    // pays for.
    QCOMPARE(t.sale.lines()->rowCount(), 1);

    // A failure inside the posting (the payment lines refused) leaves nothing.
    refuseWrites(t.db(), QStringLiteral("付款明细"), QStringLiteral("INSERT"), QStringLiteral("磁盘已满"));
    Settlement again = t.sale.beginSettlement(t.prompt).figures;
    again.paid = 100;
    QCOMPARE(t.sale.post(t.prompt, again).status, RetailSale::PostOutcome::Failed);
    // Writes are allowed again so later checks are not affected.
    allowWrites(t.db(), QStringLiteral("付款明细"));
    QCOMPARE(t.count(QStringLiteral("零售单")), sales);
    QCOMPARE(stock(t.db(), QStringLiteral("6902")).quantity, 99.0);
}

void TestCounterMoney::storedValueNeverBelowZeroAndEqualsItsMovements()
{
    Counter t;
    const QString card = QStringLiteral("VIP1");
    storedvalue::TopUp up;
    up.card = card;
    up.amount = Decimal(150);
    up.operatorName = QStringLiteral("管理员");
    up.till = kTill;
    const storedvalue::Movement m = storedvalue::topUp(t.db(), up);
    QCOMPARE(m.before, 0.0);
    QCOMPARE(m.after, 150.0);
    // A top-up also stores one payment line under its own number.
    QVERIFY(m.number.startsWith(QStringLiteral("CZ")));
    QCOMPARE(payments::of(t.db(), m.number).size(), 1);

    // 100 from the card: 50 left.
    const auto first = t.sell(QStringLiteral("零售"), {"6902"}, {pay("储值卡", 100)}, card);
    QCOMPARE(first.status, RetailSale::PostOutcome::Posted);
    QVERIFY(first.receipt.showsStoredBalance);
    QCOMPARE(first.receipt.storedBalance, 50.0);
    QCOMPARE(storedvalue::balance(t.db(), card), 50.0);

    // 100 more would go below zero: refused whole, nothing moves.
    const int sales = t.count(QStringLiteral("零售单"));
    const auto over = t.sell(QStringLiteral("零售"), {"6902"}, {pay("储值卡", 100)}, card);
    // Unlike the card-above-due refusal, this comes back Failed, not BackToPayment.
    QCOMPARE(over.status, RetailSale::PostOutcome::Failed);
    QVERIFY2(t.prompt.last().contains(QStringLiteral("储值余额不足，当前余额 50.00。")), qPrintable(t.prompt.last()));
    QCOMPARE(t.count(QStringLiteral("零售单")), sales);
    QCOMPARE(stock(t.db(), QStringLiteral("6902")).quantity, 99.0);
    QCOMPARE(storedvalue::balance(t.db(), card), 50.0);
    // Directly too: the guard is in the database statement.
    {
        // A movement of −50.01 is one cent more than the 50 balance, and move itself throws.
        Transaction tx(t.db());
        storedvalue::Movement tooMuch;
        tooMuch.card = card;
        tooMuch.kind = storedvalue::kPay;
        tooMuch.amount = Decimal(-50.01);
        QVERIFY_THROWS_EXCEPTION(DbError, storedvalue::move(t.db(), tooMuch));
    }
    QCOMPARE(storedvalue::balance(t.db(), card), 50.0);

    // A top-up is refused with 储值卡 as its method or no amount.
    up.method = payments::kStoredValue;
    QVERIFY_THROWS_EXCEPTION(DbError, storedvalue::topUp(t.db(), up));
    up.method = payments::kCash;
    up.amount = Decimal();
    QVERIFY_THROWS_EXCEPTION(DbError, storedvalue::topUp(t.db(), up));

    // The till kept the refused sale: the card's 50 and the rest in cash;
    // then a return paid back to the card.
    QCOMPARE(t.sale.lines()->rowCount(), 1);
    // No codes: the 6902 line of the refused sale is paid now, 50 from the card and 50 in cash,
    // emptying the card.
    const auto rest = t.sell(QStringLiteral("零售"), {}, {pay("储值卡", 50), pay("现金", 50)}, card);
    QCOMPARE(rest.status, RetailSale::PostOutcome::Posted);
    QCOMPARE(storedvalue::balance(t.db(), card), 0.0);
    // The return of one 6901 pays 12.50 back onto the card.
    const auto back = t.sell(QStringLiteral("零售退货"), {"6901"}, {pay("储值卡", 12.5)}, card);
    QCOMPARE(back.status, RetailSale::PostOutcome::Posted);
    QCOMPARE(storedvalue::balance(t.db(), card), 12.5);

    // Deleting the first sale gives its 100 back to the card (冲回).
    DocumentStore store(t.db(), *DocumentKinds::byName(QStringLiteral("零售")), &MemberPoints::postingStep());
    store.takeBackAlso = counter::takeBack;
    QCOMPARE(store.remove(first.receipt.number), DocumentStore::RemoveResult::Removed);
    QCOMPARE(storedvalue::balance(t.db(), card), 112.5);
    QVERIFY(payments::of(t.db(), first.receipt.number).isEmpty());

    // Every movement starts where the last one ended, and the balance is
    // their sum.
    const QVector<storedvalue::Movement> all = storedvalue::movements(t.db(), card);
    QStringList kinds;
    Decimal running;
    for (const storedvalue::Movement& mv : all) {
        kinds << mv.kind;
        QCOMPARE(mv.before, running);
        running += mv.amount;
        QCOMPARE(mv.after, running);
        QVERIFY(mv.after >= 0);
    }
    QCOMPARE(kinds, (QStringList{"储值充值", "消费", "消费", "退款", "冲回"}));
    // replay recomputes the balance from the movements and must match the stored balance.
    QCOMPARE(storedvalue::replay(t.db(), card), storedvalue::balance(t.db(), card));
}

void TestCounterMoney::shiftExpectedCashIsTheReplay()
{
    Counter t;
    // The 200 float is the whole expected cash before anything happens.
    const counter::Shift opened = counter::open(t.db(), kTill, QStringLiteral("收银员"), Decimal(200));
    QVERIFY(opened.isOpen());
    QCOMPARE(opened.expected(), 200.0);

    // What happens at the counter, and the drawer as the cashier counts it.
    struct Step {
        const char* what;
        QStringList codes;
        QVector<Payment> paid;
    };
    const QList<Step> steps{
        {"零售", {"6902"}, {pay("现金", 120)}},                    // 100 due, 20 back
        {"零售", {"6901", "6901"}, {pay("微信", 25)}},             // no cash
        {"零售", {"6902", "6901"}, {pay("银行卡", 100), pay("现金", 20)}}, // 12.50 due in cash, 7.50 back
        {"零售退货", {"6901"}, {pay("现金", 12.5)}},               // 12.50 paid back
        {"零售退货", {"6901"}, {pay("支付宝", 12.5)}},             // paid back otherwise
    };
    // drawer follows the cash as the cashier would count it: sales add cash minus change, returns
    // take cash away; byMethod does the same for each method.
    Decimal drawer = opened.cashFloat;
    QMap<QString, Decimal> byMethod;
    for (const Step& s : steps) {
        const auto out = t.sell(QString::fromUtf8(s.what), s.codes, s.paid);
        QCOMPARE(out.status, RetailSale::PostOutcome::Posted);
        const int sign = QString::fromUtf8(s.what) == QStringLiteral("零售退货") ? -1 : 1;
        for (const Payment& p : s.paid) {
            // Change comes off the cash line only on sales: step one keeps 120 − 20 = 100, step
            // three keeps 20 − 7.50 = 12.50.
            const Decimal kept = sign > 0 && p.method == payments::kCash ? p.amount - out.receipt.change : p.amount;
            byMethod[p.method] += kept * sign;
            if (p.method == payments::kCash)
                drawer += kept * sign;
        }
    }
    storedvalue::TopUp up;
    up.card = QStringLiteral("VIP1");
    up.amount = Decimal(50);
    up.till = kTill;
    // Given no method, this top-up is taken as cash, as both the drawer and the 190 cashIn show.
    storedvalue::topUp(t.db(), up); // cash into the drawer
    drawer += 50;
    byMethod[payments::kCash] += 50;
    counter::payout(t.db(), kTill, QStringLiteral("收银员"), Decimal(30), QStringLiteral("买纸巾"));
    drawer -= 30;
    // A payout of no amount is refused.
    QVERIFY_THROWS_EXCEPTION(DbError, counter::payout(t.db(), kTill, QStringLiteral("收银员"), Decimal(), {}));

    const counter::Shift s = counter::openShiftOf(t.db(), kTill);
    QCOMPARE(s.number, opened.number);
    QCOMPARE(s.cashIn, 190.0);      // 120 + 20 + 50
    QCOMPARE(s.change, 27.5);       // 20 + 7.50
    // Only the cash return counts here; the 支付宝 return is not cash.
    QCOMPARE(s.cashRefunds, 12.5);
    QCOMPARE(s.payouts, 30.0);
    QCOMPARE(s.expected(), drawer); // 200 + 190 − 27.50 − 12.50 − 30 = 320
    QCOMPARE(drawer, 320.0);
    QCOMPARE(s.takings.size(), byMethod.size());
    for (const Payment& p : s.takings)
        QCOMPARE(p.amount, byMethod.value(p.method));
    QCOMPARE(s.takings.first().method, payments::kCash); // the owner's order

    // 318 counted against 320 expected gives a difference of −2.
    const counter::Shift closed = counter::close(t.db(), s.number, QStringLiteral("收银员"), Decimal(318));
    QVERIFY(!closed.isOpen());
    QCOMPARE(closed.counted, 318.0);
    QCOMPARE(closed.difference, -2.0);
    const QVariantMap row = t.db().row(QStringLiteral("SELECT * FROM 交班结算 WHERE 编号=?"), {s.number});
    QCOMPARE(Decimal::fromVariant(row.value(QStringLiteral("应有现金"))), 320.0);
    QCOMPARE(row.value(QStringLiteral("状态")).toString(), QStringLiteral("已交班"));
}

void TestCounterMoney::shiftOpensOnceAndClosesOnce()
{
    Counter t;
    const counter::Shift s = counter::open(t.db(), kTill, QStringLiteral("收银员"), Decimal(100));
    // A till can have only one open shift, so a second open throws.
    QVERIFY_THROWS_EXCEPTION(DbError, counter::open(t.db(), kTill, QStringLiteral("收银员"), Decimal(100)));
    // Another till has its own shift.
    QVERIFY(counter::open(t.db(), QStringLiteral("T2"), QStringLiteral("店长"), Decimal(50)).isOpen());
    // A negative float is refused.
    QVERIFY_THROWS_EXCEPTION(DbError, counter::open(t.db(), QStringLiteral("T3"), QStringLiteral("店长"), Decimal(-1)));

    counter::close(t.db(), s.number, QStringLiteral("收银员"), Decimal(100));
    // try/catch rather than QVERIFY_THROWS_EXCEPTION so that the message can be compared too.
    try {
        counter::close(t.db(), s.number, QStringLiteral("店长"), Decimal(90));
        QFAIL("a shift was closed twice");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("该班次已经交班，不能重复交班。"));
    }
    // The first close is kept as it was: the refused second one changed neither the count nor who
    // closed it.
    const counter::Shift kept = counter::shift(t.db(), s.number);
    QCOMPARE(kept.counted, 100.0);
    QCOMPARE(kept.closedBy, QStringLiteral("收银员"));

    // The next sale of the till goes to a new shift, not the closed one.
    const auto out = t.sell(QStringLiteral("零售"), {"6901"}, {pay("现金", 20)});
    QCOMPARE(out.status, RetailSale::PostOutcome::Posted);
    const QString shiftOfSale =
        t.db().scalar(QStringLiteral("SELECT 班次 FROM 付款明细 WHERE 单号=?"), {out.receipt.number}).toString();
    QVERIFY(shiftOfSale != s.number);
    QCOMPARE(counter::openShiftOf(t.db(), kTill).number, shiftOfSale);
}

void TestCounterMoney::olderShopGetsTheMethods()
{
    if (onServer())
        QSKIP("older shops are files");
    // The shop built from TempShop(9) gets a member row with only its card number, and is then
    // reopened before the checks.
    TempShop old(9);
    old.db().insert(QStringLiteral("会员"), {{QStringLiteral("会员卡号"), QStringLiteral("OLD")}});
    old.reopen();
    QCOMPARE(payments::methods(old.db()), (QStringList{"现金", "银行卡", "微信", "支付宝", "储值卡"}));
    // With no movements, balance and replay both read zero.
    QCOMPARE(storedvalue::balance(old.db(), QStringLiteral("OLD")), 0.0);
    QCOMPARE(storedvalue::replay(old.db(), QStringLiteral("OLD")), 0.0);
    // The owner's own list keeps cash first and the stored-value card.
    payments::saveMethods(old.db(), {QStringLiteral("银联"), QStringLiteral("现金"), QStringLiteral("银联"), QString()});
    QCOMPARE(payments::methods(old.db()), (QStringList{"现金", "银联", "储值卡"}));
}

QTEST_GUILESS_MAIN(TestCounterMoney)
#include "tst_counter_money.moc"
