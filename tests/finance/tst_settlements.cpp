/*
 * Tests DebtSettlement, which pays supplier debts or collects customer debts against open
 * documents, working directly on a TempShop database with no widgets. DebtFixture adds documents
 * with their due, paid and owed amounts set. A settlement is built for one side and may be
 * narrowed to a party with chooseParty; it then starts with startNew or loads a stored one by
 * number, takes amounts through setAmount, and is stored with save, which asks for confirmation,
 * or with saveNow. Saving writes a header row and one line row per settled document, moving each
 * amount from the document's 欠款金额 to its 还款金额; remove and re-saving undo or redo that move. The
 * fixed clock makes every new header date 2026-12-13.
 */
#include "core/Clock.h"
#include "finance/Settlements.h"
#include "store/Database.h"
#include "store/Format.h"
#include "store/Schema.h"
#include "DebtFixture.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using merxa::test::ScriptedPrompt;
using merxa::test::TempShop;

namespace {

// The day every test runs on.
using FixedClock = test::SettlementDay;

QString s(const char* t)
{
    return test::u8(t);
}

// Forwards unchanged to addDebt.
void addDoc(Database& db, const QString& table, const QString& kind, const QString& number, const QString& partyColumn,
            const QString& party, double due, double paid, bool held = false)
{
    test::addDebt(db, table, kind, number, partyColumn, party, due, paid, held);
}

// A purchase is a 采购入库 document in 采购单, with its party in the 供应商 column.
void addPurchase(Database& db, const QString& number, const QString& supplier, double due, double paid,
                 bool held = false)
{
    addDoc(db, s("采购单"), s("采购入库"), number, s("供应商"), supplier, due, paid, held);
}

// repaid holds 还款金额 and owed holds 欠款金额 of one document.
struct Balance {
    double repaid = 0, owed = 0;
};

Balance balance(Database& db, const QString& table, const QString& number)
{
    // The table name is placed into the SQL text with arg, while the document number is bound as a
    // parameter.
    const QVariantMap r = db.row(QStringLiteral("SELECT 还款金额, 欠款金额 FROM %1 WHERE 单号=?").arg(table), {number});
    return {r.value(s("还款金额")).toDouble(), r.value(s("欠款金额")).toDouble()};
}

// Returns the index of the line for a document number, or -1 when that document is not listed.
int rowOf(const DebtSettlement& st, const QString& number)
{
    for (int i = 0; i < st.lineCount(); ++i)
        if (st.line(i).number == number)
            return i;
    return -1;
}

QStringList numbers(const QVector<SettlementLine>& lines)
{
    QStringList out;
    for (const SettlementLine& l : lines)
        out << l.number;
    return out;
}

// Pays the amounts on the documents named, as a new payment; returns its number.
QString pay(Database& db, const FixedClock& clock, const QList<QPair<QString, QString>>& amounts,
            const QString& party = {})
{
    // Each call builds a fresh supplier settlement with 管理员 as handler.
    DebtSettlement st(db, SettlementSides::supplier(), s("管理员"), clock);
    // The default empty party does not narrow the documents, and openDocuments({}) in
    // receiptsListSalesByExactParty likewise lists every party's open documents.
    st.chooseParty(party);
    st.startNew();
    // The number is read right after startNew, before any amount is set.
    const QString number = st.number();
    ScriptedPrompt p;
    // Stops with an empty result at the first refused amount; an empty result also comes back when
    // the save does not report Saved.
    for (const auto& a : amounts)
        if (!st.setAmount(rowOf(st, a.first), a.second, p))
            return {};
    return st.saveNow(p) == DebtSettlement::SaveResult::Saved ? number : QString();
}

} // namespace

class TestSettlements : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paymentsSettleDocuments_data();
    void paymentsSettleDocuments();
    void refusedAmountsStoreNothing_data();
    void refusedAmountsStoreNothing();
    void resaveKeepsALaterPayment();
    void removeRestoresTheBalances();
    void receiptsListSalesByExactParty();
    void balanceSearchIsBoundLike_data();
    void balanceSearchIsBoundLike();
    void longRemarksAreKept();
    void schemaStepFiveUpgradesAnOlderFile();
    void smallPaymentsAddUpExactly_data();
    void smallPaymentsAddUpExactly();
};

void TestSettlements::paymentsSettleDocuments_data()
{
    // Two purchases for 张三: CGD01 owes 80 and CGD02 owes 50.
    QTest::addColumn<QString>("first");  // amount on CGD01 (due 100, paid 20)
    QTest::addColumn<QString>("second"); // amount on CGD02 (due 50, paid 0)
    QTest::addColumn<double>("total");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("owed1");
    QTest::addColumn<double>("owed2");
    QTest::addColumn<QStringList>("openAfter");

    QTest::newRow("part of one purchase") << "30" << "" << 30.0 << 1 << 50.0 << 50.0
                                          << QStringList{"CGD01", "CGD02"};
    QTest::newRow("the whole debt closes it") << "80" << "" << 80.0 << 1 << 0.0 << 50.0 << QStringList{"CGD02"};
    // 12.345 is stored as 12.35, so the total is 80 + 12.35 = 92.35 and CGD02 is left owing 50 −
    // 12.35 = 37.65.
    QTest::newRow("two documents") << "80" << "12.345" << 92.35 << 2 << 0.0 << 37.65 << QStringList{"CGD02"};
}

void TestSettlements::paymentsSettleDocuments()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(double, total);
    QFETCH(int, lines);
    QFETCH(double, owed1);
    QFETCH(double, owed2);
    QFETCH(QStringList, openAfter);

    TempShop shop;
    Database& db = shop.db();
    FixedClock clock;
    addPurchase(db, s("CGD01"), s("张三"), 100, 20);
    addPurchase(db, s("CGD02"), s("张三"), 50, 0);
    QList<QPair<QString, QString>> amounts{{s("CGD01"), first}};
    if (!second.isEmpty())
        amounts << qMakePair(s("CGD02"), second);
    const QString number = pay(db, clock, amounts, s("张三"));
    QCOMPARE(number, s("FKD00000001"));

    // The header holds the total, the fixed day, the handler, the party, and the payment method 现金
    // when none was set.
    const QVariantMap h = db.row(s("SELECT * FROM 付款单"));
    QCOMPARE(h.value(s("付款金额")).toDouble(), total);
    QCOMPARE(h.value(s("日期")).toString(), s("2026-12-13"));
    QCOMPARE(h.value(s("经手人")).toString(), s("管理员"));
    QCOMPARE(h.value(s("供应商")).toString(), s("张三"));
    QCOMPARE(h.value(s("付款方式")).toString(), s("现金"));
    QCOMPARE(test::count(db, s("付款单明细")), lines);
    // The line for CGD01 copies the document's due, paid and owed amounts as they stood before
    // this payment.
    const QVariantMap l = db.row(s("SELECT * FROM 付款单明细 WHERE 单号='CGD01'"));
    QCOMPARE(l.value(s("付款单号")).toString(), number);
    QCOMPARE(l.value(s("单据金额")).toDouble(), 100.0);
    QCOMPARE(l.value(s("已付金额")).toDouble(), 20.0);
    QCOMPARE(l.value(s("欠付金额")).toDouble(), 80.0);
    // The expected amount goes through the same money rounding, so 12.345 in the last row would
    // compare as 12.35.
    QCOMPARE(l.value(s("本次付款金额")).toDouble(), toNumber(fmtMoney(first)));

    QCOMPARE(balance(db, s("采购单"), s("CGD01")).owed, owed1);
    // Repaid is whatever of the 80 is no longer owed: with 50 left, 30 is repaid.
    QCOMPARE(balance(db, s("采购单"), s("CGD01")).repaid, 80.0 - owed1);
    QCOMPARE(balance(db, s("采购单"), s("CGD02")).owed, owed2);
    DebtSettlement st(db, SettlementSides::supplier(), s("管理员"), clock);
    // openDocuments lists only the documents that still owe money, so CGD01 drops out once it
    // reaches 0.
    QCOMPARE(numbers(st.openDocuments(s("张三"))), openAfter);
}

void TestSettlements::refusedAmountsStoreNothing_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");

    // Every refusal except the over-the-debt case shows this same message.
    const QString positive = SettlementText::positiveAmount();
    for (bool receipt : {false, true}) {
        const char* side = receipt ? "receipt" : "payment";
        const QString over = receipt ? s("本次收款金额不能大于欠款金额。") : s("本次付款金额不能大于欠款金额。");
        // 80.01 is one cent over the 80 owed.
        QTest::addRow("%s over the debt", side) << receipt << "80.01" << over;
        QTest::addRow("%s negative", side) << receipt << "-5" << positive;
        QTest::addRow("%s zero", side) << receipt << "0.00" << positive;
        QTest::addRow("%s letters", side) << receipt << "abc" << positive;
        QTest::addRow("%s empty", side) << receipt << "" << positive;
    }
}

void TestSettlements::refusedAmountsStoreNothing()
{
    QFETCH(bool, receipt);
    QFETCH(QString, amount);
    QFETCH(QString, message);

    TempShop shop;
    Database& db = shop.db();
    FixedClock clock;
    const SettlementSide& side = receipt ? SettlementSides::customer() : SettlementSides::supplier();
    const QString table = receipt ? s("零售单") : s("采购单");
    // One document, DOC1, owing 80 on the side's first source kind.
    addDoc(db, table, side.sources.first().kind, s("DOC1"), side.party, s("张三"), 100, 20);

    DebtSettlement st(db, side, s("管理员"), clock);
    // With no party chosen, the single open document is the only line.
    st.startNew();
    QCOMPARE(st.lineCount(), 1);
    ScriptedPrompt p;
    // A refused amount leaves the line's amount at 0.
    QVERIFY(!st.setAmount(0, amount, p));
    QCOMPARE(p.shown, QStringList{message});
    QCOMPARE(st.line(0).now, 0.0);
    // Nothing to settle: a message, no question, nothing stored.
    QCOMPARE(st.save(p), DebtSettlement::SaveResult::NothingToSave);
    // The side's noAmountMessage is shown and no header, line or balance changes.
    QCOMPARE(p.last(), side.noAmountMessage);
    QCOMPARE(test::count(db, side.headerTable), 0);
    QCOMPARE(test::count(db, side.lineTable), 0);
    QCOMPARE(balance(db, table, s("DOC1")).owed, 80.0);
    QCOMPARE(balance(db, table, s("DOC1")).repaid, 0.0);
}

void TestSettlements::resaveKeepsALaterPayment()
{
    TempShop shop;
    Database& db = shop.db();
    FixedClock clock;
    addPurchase(db, s("CGD01"), s("张三"), 100, 20);
    // Payments of 30 and then 20 on the 80 owed leave 30.
    const QString first = pay(db, clock, {{s("CGD01"), s("30")}});
    const QString later = pay(db, clock, {{s("CGD01"), s("20")}});
    QCOMPARE(balance(db, s("采购单"), s("CGD01")).owed, 30.0);
    // Moves the first payment to an earlier date, to check that a re-save keeps the stored date.
    db.exec(s("UPDATE 付款单 SET 日期='2026-11-02' WHERE 单号=?"), {first});

    // 修改 the first payment: its line shows the debt without its own 30.
    DebtSettlement st(db, SettlementSides::supplier(), s("店长"), clock);
    QVERIFY(st.load(first));
    QVERIFY(st.isStored());
    QCOMPARE(st.lineCount(), 1);
    QCOMPARE(st.line(0).now, 30.0);
    // The loaded line leaves out its own 30 but counts the later 20: owed is 30 + 30 = 60 and paid
    // is 20 + 20 = 40.
    QCOMPARE(st.line(0).owed, 60.0);
    QCOMPARE(st.line(0).paid, 40.0);
    ScriptedPrompt p;
    // 60.01 is over the 60 this line may take, so it is refused; 10 is accepted.
    QVERIFY(!st.setAmount(0, s("60.01"), p));
    QVERIFY(st.setAmount(0, s("10"), p));
    p.answers << Prompt::Answer::Yes;
    QCOMPARE(st.save(p), DebtSettlement::SaveResult::Saved);
    QCOMPARE(p.last(), SettlementText::confirmSave());

    // 10 + the later 20 are repaid; the first payment keeps its date.
    QCOMPARE(balance(db, s("采购单"), s("CGD01")).repaid, 30.0);
    // 100 − 20 paid − 10 − 20 leaves 50 owed.
    QCOMPARE(balance(db, s("采购单"), s("CGD01")).owed, 50.0);
    // There are still two headers and two lines, so a re-save replaces its own rows instead of
    // adding new ones.
    QCOMPARE(test::count(db, s("付款单")), 2);
    QCOMPARE(test::count(db, s("付款单明细")), 2);
    const QVariantMap h = db.row(s("SELECT * FROM 付款单 WHERE 单号=?"), {first});
    QCOMPARE(h.value(s("日期")).toString(), s("2026-11-02"));
    QCOMPARE(h.value(s("付款金额")).toDouble(), 10.0);
    // The handler becomes 店长, the user who re-saved, while the date stays.
    QCOMPARE(h.value(s("经手人")).toString(), s("店长"));
    QVERIFY(db.scalar(s("SELECT 1 FROM 付款单 WHERE 单号=?"), {later}).isValid());
    // The form is ready for the next payment.
    QCOMPARE(st.number(), s("FKD00000003"));
    QVERIFY(!st.isStored());

    // A debt changed behind the form's back: the whole save is refused.
    DebtSettlement stale(db, SettlementSides::supplier(), s("店长"), clock);
    stale.startNew();
    // stale takes the whole 50 owed on its only line; the 5 paid in between cuts the debt to 45,
    // so its save fails with the over-the-debt message and changes nothing.
    QVERIFY(stale.setAmount(0, s("50"), p));
    pay(db, clock, {{s("CGD01"), s("5")}});
    QCOMPARE(stale.saveNow(p), DebtSettlement::SaveResult::Failed);
    QVERIFY(p.last().startsWith(s("本次付款金额不能大于欠款金额。")));
    QCOMPARE(balance(db, s("采购单"), s("CGD01")).owed, 45.0);
    QCOMPARE(test::count(db, s("付款单")), 3);

    // Two new forms got the same number: the second save takes the next
    // one instead of replacing the first.
    DebtSettlement second(db, SettlementSides::supplier(), s("店长"), clock);
    // second and the pay call both start from the same proposed number; pay stores it first, and
    // second's save then takes the next free number, giving 5 headers and 45 − 2 − 1 = 42 owed.
    second.startNew();
    const QString shared = second.number();
    QVERIFY(second.setAmount(0, s("1"), p));
    QCOMPARE(pay(db, clock, {{s("CGD01"), s("2")}}), shared);
    QCOMPARE(second.saveNow(p), DebtSettlement::SaveResult::Saved);
    QVERIFY(second.lastSaved() != shared);
    QCOMPARE(test::count(db, s("付款单")), 5);
    QCOMPARE(balance(db, s("采购单"), s("CGD01")).owed, 42.0);
}

void TestSettlements::removeRestoresTheBalances()
{
    TempShop shop;
    Database& db = shop.db();
    FixedClock clock;
    addPurchase(db, s("CGD01"), s("张三"), 100, 20);
    addPurchase(db, s("CGD02"), s("李四"), 50, 0);
    const QString kept = pay(db, clock, {{s("CGD01"), s("10")}});
    // The payment to be removed pays 30 on CGD01 and closes CGD02's 50.
    const QString gone = pay(db, clock, {{s("CGD01"), s("30")}, {s("CGD02"), s("50")}});
    QCOMPARE(balance(db, s("采购单"), s("CGD02")).owed, 0.0);

    // Removing it gives the amounts back: CGD01 returns to 10 repaid and 70 owed, and CGD02 to 50
    // owed.
    QCOMPARE(DebtSettlement::remove(db, SettlementSides::supplier(), gone), DebtSettlement::RemoveResult::Removed);
    QCOMPARE(balance(db, s("采购单"), s("CGD01")).repaid, 10.0);
    QCOMPARE(balance(db, s("采购单"), s("CGD01")).owed, 70.0);
    QCOMPARE(balance(db, s("采购单"), s("CGD02")).repaid, 0.0);
    QCOMPARE(balance(db, s("采购单"), s("CGD02")).owed, 50.0);
    QCOMPARE(test::count(db, s("付款单")), 1);
    QCOMPARE(test::count(db, s("付款单明细")), 1);
    // Only the kept payment's line remains.
    QCOMPARE(db.scalar(s("SELECT 付款单号 FROM 付款单明细")).toString(), kept);
    // A second remove of the same number reports NotFound.
    QCOMPARE(DebtSettlement::remove(db, SettlementSides::supplier(), gone), DebtSettlement::RemoveResult::NotFound);
}

void TestSettlements::receiptsListSalesByExactParty()
{
    TempShop shop;
    Database& db = shop.db();
    FixedClock clock;
    addDoc(db, s("批发单"), s("批发销售"), s("PFD01"), s("客户"), s("张三"), 200, 50);
    addDoc(db, s("零售单"), s("零售"), s("LSD01"), s("客户"), s("张三"), 30, 10);
    addDoc(db, s("零售单"), s("零售"), s("LSD02"), s("客户"), s("张三丰"), 40, 0);
    addDoc(db, s("零售单"), s("零售"), s("LSD03"), s("客户"), s("张三"), 40, 0, true);  // held
    addDoc(db, s("零售单"), s("零售退货"), s("LSTD01"), s("客户"), s("张三"), 40, 0);  // a return
    addDoc(db, s("批发单"), s("批发退货"), s("PFTD01"), s("客户"), s("张三"), 40, 0); // a return
    addDoc(db, s("零售单"), s("零售"), s("LSD04"), s("客户"), s("张三"), 40, 40);    // paid

    DebtSettlement st(db, SettlementSides::customer(), s("管理员"), clock);
    // The choice list holds one empty entry: the party table has no customers, and the names on
    // the sales are not offered.
    QCOMPARE(st.partyChoices(), QStringList{QString()});
    // An exact party lists only 张三's sales that still owe money and are not held or returns; LSD02
    // belongs to 张三丰.
    QCOMPARE(numbers(st.openDocuments(s("张三"))), (QStringList{"LSD01", "PFD01"}));
    QCOMPARE(numbers(st.openDocuments({})), (QStringList{"LSD01", "LSD02", "PFD01"}));
    // Searching by part of a name also matches 张三丰, giving LSD02.
    QCOMPARE(numbers(st.searchOpenDocuments(s("张三"))), (QStringList{"LSD01", "LSD02", "PFD01"}));

    st.chooseParty(s("张三"));
    st.startNew();
    QCOMPARE(st.number(), s("SKD00000001"));
    // A receipt's remark starts empty, whereas a payment's starts as 无, as longRemarksAreKept
    // checks.
    QCOMPARE(st.remark(), QString());
    ScriptedPrompt p;
    QVERIFY(st.setAmount(rowOf(st, s("PFD01")), s("150"), p));
    QVERIFY(st.setAmount(rowOf(st, s("LSD01")), s("5"), p));
    st.setLineRemark(rowOf(st, s("LSD01")), s("  先收一部分 "));
    st.setMethod(s("转账"));
    // 150 + 5 = 155.
    QCOMPARE(st.total(), 155.0);
    QCOMPARE(st.saveNow(p), DebtSettlement::SaveResult::Saved);
    QCOMPARE(balance(db, s("批发单"), s("PFD01")).owed, 0.0);
    QCOMPARE(balance(db, s("零售单"), s("LSD01")).owed, 15.0);
    QCOMPARE(balance(db, s("零售单"), s("LSD01")).repaid, 5.0);
    QCOMPARE(db.scalar(s("SELECT 收款方式 FROM 收款单")).toString(), s("转账"));
    QCOMPARE(db.scalar(s("SELECT 备注 FROM 收款单明细 WHERE 单号='LSD01'")).toString(), s("先收一部分"));
    // The line copies the 50 already paid on the wholesale document.
    QCOMPARE(db.scalar(s("SELECT 已收金额 FROM 收款单明细 WHERE 单号='PFD01'")).toDouble(), 50.0);
    // The held, returned and paid documents were never touched.
    QCOMPARE(balance(db, s("零售单"), s("LSD03")).repaid, 0.0);
    // After the save only LSD01, which still owes 15, is listed for 张三.
    QCOMPARE(numbers(st.lines()), QStringList{"LSD01"});
}

void TestSettlements::balanceSearchIsBoundLike_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("listed");

    // Three suppliers whose names hold a quote, a percent sign, and neither.
    QTest::newRow("empty lists all") << "" << QStringList{"CGD01", "CGD02", "CGD03"};
    QTest::newRow("part of a name") << "Brien" << QStringList{"CGD01"};
    QTest::newRow("a quote") << "O'B" << QStringList{"CGD01"};
    // An unescaped % in the search text acts as a LIKE wildcard and matches every name.
    QTest::newRow("a percent is a wildcard") << "%" << QStringList{"CGD01", "CGD02", "CGD03"};
    // 50% matches only the name that contains 50.
    QTest::newRow("a percent in the name") << "50%" << QStringList{"CGD02"};
    // The statement text is bound as a value, so it matches no name and the list is empty.
    QTest::newRow("statement text stays text") << "' OR 1=1 --" << QStringList{};
}

void TestSettlements::balanceSearchIsBoundLike()
{
    QFETCH(QString, text);
    QFETCH(QStringList, listed);
    TempShop shop;
    Database& db = shop.db();
    addPurchase(db, s("CGD01"), s("O'Brien"), 10, 0);
    addPurchase(db, s("CGD02"), s("折扣50%商行"), 10, 0);
    addPurchase(db, s("CGD03"), s("张三"), 10, 0);
    // Built without a clock argument, since this test only searches.
    DebtSettlement st(db, SettlementSides::supplier(), s("管理员"));
    QCOMPARE(numbers(st.searchOpenDocuments(text)), listed);
    const QVector<SettlementLine> rows = st.searchOpenDocuments(text);
    if (!rows.isEmpty()) {
        // A search line gives one balance cell per balance column and carries the document's own
        // remark.
        QCOMPARE(st.balanceRow(rows.first()).size(), st.balanceColumns().size());
        QCOMPARE(rows.first().remark, s("单据备注"));
    }
    // The form lists one party exactly, quote or not; its line remarks start empty.
    QCOMPARE(numbers(st.openDocuments(s("O'Brien"))), QStringList{"CGD01"});
    QCOMPARE(st.openDocuments(s("O'Brien")).first().remark, QString());
}

void TestSettlements::longRemarksAreKept()
{
    TempShop shop;
    Database& db = shop.db();
    FixedClock clock;
    addPurchase(db, s("CGD01"), s("张三"), 100, 0);
    // 5000 characters, far past the 255-character limit of the wage remark.
    const QString remark = QString(5000, QChar(0x5907));
    DebtSettlement st(db, SettlementSides::supplier(), s("管理员"), clock);
    st.startNew();
    // A new payment's header remark starts as 无.
    QCOMPARE(st.remark(), s("无"));
    ScriptedPrompt p;
    // setAmount is called here with a number rather than text.
    QVERIFY(st.setAmount(0, 1.0, p));
    st.setLineRemark(0, remark);
    st.setRemark(remark);
    const QString number = st.number();
    QCOMPARE(st.saveNow(p), DebtSettlement::SaveResult::Saved);
    // reopen reads the file afresh, so the remarks are checked as stored rather than as held in
    // memory.
    shop.reopen();
    DebtSettlement again(shop.db(), SettlementSides::supplier(), s("管理员"), clock);
    QVERIFY(again.load(number));
    QCOMPARE(again.remark(), remark);
    QCOMPARE(again.line(0).remark, remark);
}

void TestSettlements::schemaStepFiveUpgradesAnOlderFile()
{
    // TempShop(4) creates the file at schema step 4, where 付款单明细 has no 备注 column.
    TempShop shop(4);
    Database& db = shop.db();
    QVERIFY(!Schema::table(s("付款单明细"))->columnsAt(4).contains(s("备注")));
    addPurchase(db, s("CGD01"), s("张三"), 100, 0);
    // Writes a payment of 40 and a receipt line in the step-4 layout directly, then sets the
    // purchase's balances to match.
    db.insert(s("付款单"), {{s("单号"), s("FKD00000001")}, {s("日期"), s("2026-10-01")}, {s("付款金额"), 40.0}});
    db.insert(s("付款单明细"), {{s("付款单号"), s("FKD00000001")}, {s("单号"), s("CGD01")}, {s("本次付款金额"), 40.0}});
    db.insert(s("收款单明细"), {{s("收款单号"), s("SKD00000001")}, {s("单号"), s("LSD01")}, {s("本次收款金额"), 5.0}});
    db.exec(s("UPDATE 采购单 SET 还款金额=40, 欠款金额=60"));
    // Reopening upgrades the file to the current version; the new 备注 columns hold empty strings on
    // the old rows, and the amounts are kept.
    shop.reopen();
    Database& up = shop.db();
    QCOMPARE(Schema::version(up), Schema::CurrentVersion);
    QCOMPARE(up.scalar(s("SELECT 备注 FROM 付款单明细")), QVariant(QString()));
    QCOMPARE(up.scalar(s("SELECT 备注 FROM 收款单明细")), QVariant(QString()));
    QCOMPARE(up.scalar(s("SELECT 本次付款金额 FROM 付款单明细")).toDouble(), 40.0);
    // The old payment can be loaded and removed as any other.
    DebtSettlement st(up, SettlementSides::supplier(), s("管理员"));
    QVERIFY(st.load(s("FKD00000001")));
    // Loading leaves out the payment's own 40, so the line shows 60 + 40 = 100 owed.
    QCOMPARE(st.line(0).owed, 100.0);
    QCOMPARE(DebtSettlement::remove(up, SettlementSides::supplier(), s("FKD00000001")), DebtSettlement::RemoveResult::Removed);
    // Removing the old payment returns its 40, so the purchase owes 100 again.
    QCOMPARE(balance(up, s("采购单"), s("CGD01")).owed, 100.0);
}

// A debt paid off in many small settlements, one after the other: every
// repayment adds exactly, so the debt ends at 0.00 (and the document is no
// longer open) or at exactly what is left, never a cent off.
void TestSettlements::smallPaymentsAddUpExactly_data()
{
    QTest::addColumn<double>("due");
    QTest::addColumn<QStringList>("payments");
    QTest::addColumn<QString>("owed");
    QTest::addColumn<bool>("open");

    QTest::newRow("0.1 + 0.2 pays 0.30") << 0.3 << QStringList{"0.1", "0.2"} << "0.00" << false;
    QTest::newRow("ten times 0.10 pays 1.00") << 1.0 << QStringList(10, "0.10") << "0.00" << false;
    QTest::newRow("143 times 0.07 pays 10.01") << 10.01 << QStringList(143, "0.07") << "0.00" << false;
    // Each 2.675 is taken as 2.68, so 10 − 3 × 2.68 = 1.96 remains and the document stays open.
    QTest::newRow("2.675 is taken as 2.68, three times") << 10.0 << QStringList(3, "2.675") << "1.96" << true;
    // 0.005 becomes 0.01 and 0.015 becomes 0.02, together paying the 0.03.
    QTest::newRow("0.005 rounds half away to 0.01") << 0.03 << QStringList{"0.005", "0.015"} << "0.00" << false;
}

void TestSettlements::smallPaymentsAddUpExactly()
{
    QFETCH(double, due);
    QFETCH(QStringList, payments);
    QFETCH(QString, owed);
    QFETCH(bool, open);

    TempShop shop;
    Database& db = shop.db();
    FixedClock clock;
    addPurchase(db, s("CGD01"), s("张三"), due, 0);
    // Each amount is its own payment with a fresh settlement; a failure message names the amount
    // that failed.
    for (const QString& amount : payments)
        QVERIFY2(!pay(db, clock, {{s("CGD01"), amount}}, s("张三")).isEmpty(), qPrintable(amount));
    QCOMPARE(fmtMoney(db.scalar(s("SELECT 欠款金额 FROM 采购单"))), owed);
    // After formatting, 还款金额 equals the sum of every stored line amount, so the rounding never
    // drifts.
    QCOMPARE(fmtMoney(db.scalar(s("SELECT 还款金额 FROM 采购单"))),
             fmtMoney(db.scalar(s("SELECT SUM(本次付款金额) FROM 付款单明细"))));
    DebtSettlement st(db, SettlementSides::supplier(), s("管理员"), clock);
    // The document is still listed as open only when money remains owed.
    QCOMPARE(st.openDocuments(s("张三")).size(), open ? 1 : 0);
}

// These tests create no widgets, so they run without a widget application.
QTEST_GUILESS_MAIN(TestSettlements)
#include "tst_settlements.moc"
