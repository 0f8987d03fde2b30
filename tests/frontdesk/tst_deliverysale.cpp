// The delivery sale as the delivery till drives it, without widgets: the
// process 送货中 → 交易完成 / 交易取消, the stock posted once at cost, the
// finality of a completed deal, the note printed from what was stored,
// holding and retrieving, the checks and their order, and bad input.
#include "core/Session.h"
#include "frontdesk/DeliverySale.h"
#include "output/Receipt.h"
#include "store/Format.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QtTest>
#include <functional>
#include <stdexcept>

using namespace merxa;
using namespace merxa::test;
using Answer = Prompt::Answer;

// Each private slot is one QTest case, run in the order declared; a slot ending in _data supplies
// the rows that the slot of the same name reads with QFETCH.
class TestDeliverySale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deliverThenCompletePostsOnceAtCost();
    void completedDealIsFinal();
    void cancelledDealMayBeRevived();
    void checksComeInOrderAndStoreNothing_data();
    void checksComeInOrderAndStoreNothing();
    void failedNoteLeavesTheDocumentStored();
    void failedSaveLeavesTheTillAsItWas();
    void holdAndRetrieve();
    void oddInputIsKeptExactly();
};

namespace {

// Fixture for one till: a temporary shop, the session and a DeliverySale opened on them, plus a
// ScriptedPrompt that records every message and answers questions from its answers list.
struct Till {
    TempShop shop;
    Session session;
    // Members are built in declaration order, so shop and session must stay declared above sale,
    // whose initializer takes shop.db() and session.
    DeliverySale sale{shop.db(), session};
    ScriptedPrompt prompt;
    Database& db() { return shop.db(); }

    // The user set here comes back as the note's issuer. setStock takes quantity, value and cost:
    // 6901 is 10 units worth 100 at cost 10, and 6902 is 3 units worth 180 at cost 60. These
    // figures give the cost and stock results checked below.
    Till()
    {
        session.currentUser = QStringLiteral("配送员");
        addGoods(db(), QStringLiteral("6901"), 12.5, QStringLiteral("矿泉水"));
        addGoods(db(), QStringLiteral("6902"), 100, QStringLiteral("茶叶"));
        setStock(db(), QStringLiteral("6901"), 10, 100, 10);
        setStock(db(), QStringLiteral("6902"), 3, 180, 60);
        // open() must come first: it sets the session's document kind to 配送 and takes the first
        // number, PSD00000001.
        sale.open();
    }
    // Fills the five fields that every save checks, so the stored-header checks have a value for
    // each column.
    void fill()
    {
        sale.setCustomerName(QStringLiteral("王五"));
        sale.setCustomerPhone(QStringLiteral("13800000000"));
        sale.setAddress(QStringLiteral("西湖路1号"));
        sale.setDeliverer(QStringLiteral("小李"));
        sale.setFeeText(QStringLiteral("10"));
    }
    // Two 6901 and one 6902: 原价 125.00.
    void enterLines()
    {
        // The second scan of 6901 adds to the first line rather than making a new one: the note
        // and the detail table both hold two items. The total is 2 × 12.5 + 100 = 125.
        sale.enterGoods(prompt, QStringLiteral("6901"));
        sale.enterGoods(prompt, QStringLiteral("6901"));
        sale.enterGoods(prompt, QStringLiteral("6902"));
    }
    // Reads the whole stored header, so a test can compare it before and after an operation that
    // must not write.
    QVariantMap header(const QString& number)
    {
        return db().row(QStringLiteral("SELECT * FROM 配送单 WHERE 单号=?"), {number});
    }
    QString process(const QString& number) { return header(number).value(QStringLiteral("流程")).toString(); }
};

// Column names are written as UTF-8 char literals and turned into QString keys. A missing column
// yields an empty string here and 0 in number().
QString text(const QVariantMap& m, const char* column)
{
    return m.value(QString::fromUtf8(column)).toString();
}

double number(const QVariantMap& m, const char* column)
{
    return m.value(QString::fromUtf8(column)).toDouble();
}

} // namespace

void TestDeliverySale::deliverThenCompletePostsOnceAtCost()
{
    Till t;
    QCOMPARE(t.session.documentKind(), QStringLiteral("配送"));
    QCOMPARE(t.sale.number(), QStringLiteral("PSD00000001"));
    QCOMPARE(t.sale.process(), QStringLiteral("配送申请中"));
    QCOMPARE(t.sale.feeText(), QStringLiteral("0.00"));
    t.fill();
    t.enterLines();
    QCOMPARE(t.sale.totalAmountText(), QStringLiteral("125.00"));

    // F9: stored as 送货中 first; the note prints what was committed.
    QStringList seenByPrinter;
    QList<DeliveryNote> printed;
    // The printer opens a second connection to the shop's folder. Its reading of 送货中 shows the row
    // was committed before the note printed, not merely written inside the sale's own transaction.
    const auto out = t.sale.deliver(t.prompt, [&](const DeliveryNote& note) {
        Database other;
        QCOMPARE(other.open(t.shop.dir()), Database::OpenStatus::Opened);
        seenByPrinter << other.scalar(QStringLiteral("SELECT 流程 FROM 配送单 WHERE 单号=?"), {note.number}).toString();
        printed << note;
    });
    QCOMPARE(out.status, DeliverySale::SaveOutcome::Saved);
    QVERIFY2(t.prompt.shown.isEmpty(), qPrintable(t.prompt.shown.join(u'|')));
    QCOMPARE(seenByPrinter, QStringList{QStringLiteral("送货中")});
    QCOMPARE(printed.size(), 1);
    const DeliveryNote& note = printed.first();
    QCOMPARE(note.number, QStringLiteral("PSD00000001"));
    QCOMPARE(note.items.size(), 2);
    QCOMPARE(note.issuer, QStringLiteral("配送员"));
    const QStringList lines = deliveryNoteLines(note);
    QVERIFY(lines.contains(QStringLiteral("客户名称： 王五")));
    QVERIFY(lines.contains(QStringLiteral("客户地址： 西湖路1号")));
    QVERIFY(lines.contains(QStringLiteral("送货费：   10.00")));
    // The note's total adds the fee: 125 + 10 = 135. The header below keeps 合计金额 at 125 and stores
    // the fee in its own column.
    QVERIFY(lines.contains(QStringLiteral("合计金额： 135")));
    QVERIFY(lines.contains(QStringLiteral("送货人：   小李")));

    QVariantMap h = t.header(QStringLiteral("PSD00000001"));
    QCOMPARE(text(h, "类别"), QStringLiteral("配送"));
    QCOMPARE(text(h, "流程"), QStringLiteral("送货中"));
    QCOMPARE(text(h, "挂单"), QStringLiteral("N"));
    QCOMPARE(text(h, "客户"), QStringLiteral("王五"));
    QCOMPARE(text(h, "客户电话"), QStringLiteral("13800000000"));
    QCOMPARE(text(h, "客户地址"), QStringLiteral("西湖路1号"));
    QCOMPARE(text(h, "送货人"), QStringLiteral("小李"));
    QCOMPARE(number(h, "送货费"), 10.0);
    QCOMPARE(number(h, "合计金额"), 125.0);
    QCOMPARE(number(h, "应付金额"), 125.0);
    QCOMPARE(number(h, "实付金额"), 125.0);
    QCOMPARE(number(h, "欠款金额"), 0.0);
    QCOMPARE(number(h, "成本金额"), 80.0); // 2 × 10 + 60
    // Profit is 125 − 80 = 45, taken from goods at cost and not counting the fee.
    QCOMPARE(number(h, "利润额"), 45.0);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 配送单明细 WHERE 流程='送货中' AND 挂单='N'")).toInt(), 2);
    // 送货中 moves no stock.
    QCOMPARE(stock(t.db(), QStringLiteral("6901")).quantity, 10.0);
    QCOMPARE(stock(t.db(), QStringLiteral("6902")).quantity, 3.0);

    // The till moves on; the delivery fields stay for the next order.
    QCOMPARE(t.sale.number(), QStringLiteral("PSD00000002"));
    QVERIFY(t.sale.lines()->isEmpty());
    QCOMPARE(t.sale.totalAmountText(), QString());
    QCOMPARE(t.sale.customerName(), QStringLiteral("王五"));
    QCOMPARE(t.sale.deliverer(), QStringLiteral("小李"));
    QCOMPARE(t.sale.feeText(), QStringLiteral("10.00"));
    QCOMPARE(t.sale.process(), QStringLiteral("配送申请中"));

    // From the history: 送货中 → 交易完成 under the same number, stock posted once at cost.
    t.sale.setCustomerName(QString());
    QVERIFY(t.sale.load(QStringLiteral("PSD00000001")));
    QCOMPARE(t.sale.process(), QStringLiteral("送货中"));
    QCOMPARE(t.sale.customerName(), QStringLiteral("王五"));
    QCOMPARE(t.sale.lines()->count(), 2);
    // Completing a loaded document rewrites the same rows: there is still one header and two
    // lines, now both 交易完成. Stock falls by 2 and 1, and value by quantity × cost: 100 − 20 = 80
    // and 180 − 60 = 120.
    QCOMPARE(t.sale.complete(t.prompt).status, DeliverySale::SaveOutcome::Saved);
    QCOMPARE(count(t.db(), QStringLiteral("配送单")), 1);
    QCOMPARE(count(t.db(), QStringLiteral("配送单明细")), 2);
    QCOMPARE(t.process(QStringLiteral("PSD00000001")), QStringLiteral("交易完成"));
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 配送单明细 WHERE 流程='交易完成'")).toInt(), 2);
    const StockRow water = stock(t.db(), QStringLiteral("6901"));
    QCOMPARE(water.quantity, 8.0);
    QCOMPARE(water.value, 80.0); // out at cost 10, not at the sale price
    QCOMPARE(water.cost, 10.0);
    QCOMPARE(stock(t.db(), QStringLiteral("6902")).value, 120.0);
    // After completing the loaded PSD00000001, the till shows PSD00000002 again, the next number
    // not yet stored.
    QCOMPARE(t.sale.number(), QStringLiteral("PSD00000002"));

    // Goods never stocked: completing makes its stock row, as a sale does.
    addGoods(t.db(), QStringLiteral("7001"), 5, QStringLiteral("新品"));
    setStock(t.db(), QStringLiteral("7001"), 1, 3, 3);
    t.sale.enterGoods(t.prompt, QStringLiteral("7001"));
    t.db().exec(QStringLiteral("DELETE FROM 库存 WHERE 商品编号='7001'"));
    QCOMPARE(t.sale.complete(t.prompt).status, DeliverySale::SaveOutcome::Saved);
    const QVariantMap row = t.db().row(QStringLiteral("SELECT * FROM 库存 WHERE 商品编号='7001'"));
    QCOMPARE(number(row, "库存量"), -1.0);
    QCOMPARE(number(row, "成本价"), 5.0);
    QCOMPARE(text(row, "停用"), QStringLiteral("N"));
    QCOMPARE(text(row, "客户"), QString());
}

void TestDeliverySale::completedDealIsFinal()
{
    Till t;
    t.fill();
    t.enterLines();
    QCOMPARE(t.sale.complete(t.prompt).status, DeliverySale::SaveOutcome::Saved);
    const QVariantMap before = t.header(QStringLiteral("PSD00000001"));

    using Op = std::function<bool(Till&)>;
    const QList<QPair<const char*, Op>> ops{
        {"F8", [](Till& x) { return x.sale.complete(x.prompt).status == DeliverySale::SaveOutcome::Saved; }},
        {"F9", [](Till& x) { return x.sale.deliver(x.prompt, {}).status == DeliverySale::SaveOutcome::Saved; }},
        {"F10", [](Till& x) { return x.sale.cancel(x.prompt).status == DeliverySale::SaveOutcome::Saved; }},
        {"F11", [](Till& x) { return x.sale.hold(x.prompt); }},
    };
    // Every round reloads the completed document, adds a line so there is a change to save, and
    // answers Yes to any question. Only the finality check is left to refuse.
    for (const auto& [key, op] : ops) {
        QVERIFY(t.sale.load(QStringLiteral("PSD00000001")));
        QCOMPARE(t.sale.process(), QStringLiteral("交易完成"));
        t.sale.enterGoods(t.prompt, QStringLiteral("6901"));
        t.prompt.shown.clear();
        t.prompt.answers = {Answer::Yes};
        QVERIFY2(!op(t), key);
        QCOMPARE(t.prompt.shown, QStringList{QStringLiteral("该单据已交易完成，不能修改。")});
        QCOMPARE(t.sale.number(), QStringLiteral("PSD00000001"));
        // The whole header map must be unchanged, and the stock stays where the single completion
        // left it: 10 − 2 = 8 and 3 − 1 = 2.
        QCOMPARE(t.header(QStringLiteral("PSD00000001")), before);
        QCOMPARE(count(t.db(), QStringLiteral("配送单明细")), 2);
        QCOMPARE(stock(t.db(), QStringLiteral("6901")).quantity, 8.0);
        QCOMPARE(stock(t.db(), QStringLiteral("6902")).quantity, 2.0);
    }
}

// Cancelling moves no stock, and a cancelled document can be delivered again and then completed.
// Stock moves only at completion, once, and the number stays the same throughout.
void TestDeliverySale::cancelledDealMayBeRevived()
{
    Till t;
    t.fill();
    t.enterLines();
    QCOMPARE(t.sale.cancel(t.prompt).status, DeliverySale::SaveOutcome::Saved);
    QCOMPARE(t.process(QStringLiteral("PSD00000001")), QStringLiteral("交易取消"));
    QCOMPARE(stock(t.db(), QStringLiteral("6901")).quantity, 10.0);

    QVERIFY(t.sale.load(QStringLiteral("PSD00000001")));
    QCOMPARE(t.sale.process(), QStringLiteral("交易取消"));
    QCOMPARE(t.sale.deliver(t.prompt, {}).status, DeliverySale::SaveOutcome::Saved);
    QCOMPARE(t.process(QStringLiteral("PSD00000001")), QStringLiteral("送货中"));
    QCOMPARE(stock(t.db(), QStringLiteral("6901")).quantity, 10.0);

    QVERIFY(t.sale.load(QStringLiteral("PSD00000001")));
    QCOMPARE(t.sale.complete(t.prompt).status, DeliverySale::SaveOutcome::Saved);
    QCOMPARE(t.process(QStringLiteral("PSD00000001")), QStringLiteral("交易完成"));
    QCOMPARE(stock(t.db(), QStringLiteral("6901")).quantity, 8.0);
    QCOMPARE(stock(t.db(), QStringLiteral("6902")).quantity, 2.0);
    QCOMPARE(count(t.db(), QStringLiteral("配送单")), 1);
    // No message appears along the whole cancel, deliver and complete path.
    QVERIFY(t.prompt.shown.isEmpty());
}

// A row filling the first i fields in check order (送货人, 地址, 电话, 名称, 送货费) expects the i-th message.
// An empty message means every field passed and only the missing lines refuse the save.
void TestDeliverySale::checksComeInOrderAndStoreNothing_data()
{
    QTest::addColumn<int>("filled"); // how many fields are filled, in the order checked
    QTest::addColumn<bool>("withLines");
    QTest::addColumn<QString>("message");
    const QStringList messages{QStringLiteral("请输入送货人名称。"), QStringLiteral("请输入送货地址。"),
                               QStringLiteral("请输入客户电话。"), QStringLiteral("请输入客户名称。"),
                               QStringLiteral("请输入送货费。")};
    // Before the lines: an empty list still hears of the first missing field.
    QTest::newRow("nothing, no lines") << 0 << false << messages[0];
    for (int i = 0; i < messages.size(); ++i)
        QTest::newRow(qPrintable(messages[i])) << i << true << messages[i];
    // With all five fields filled and no lines, the save is refused as NoLines with no message at
    // all.
    QTest::newRow("all filled, no lines") << 5 << false << QString();
}

void TestDeliverySale::checksComeInOrderAndStoreNothing()
{
    QFETCH(int, filled);
    QFETCH(bool, withLines);
    QFETCH(QString, message);
    Till t;
    // Whitespace alone is no answer.
    const QString blank = QStringLiteral("  ");
    t.sale.setDeliverer(filled > 0 ? QStringLiteral("小李") : blank);
    t.sale.setAddress(filled > 1 ? QStringLiteral("西湖路1号") : blank);
    t.sale.setCustomerPhone(filled > 2 ? QStringLiteral("138") : blank);
    t.sale.setCustomerName(filled > 3 ? QStringLiteral("王五") : blank);
    t.sale.setFeeText(filled > 4 ? QStringLiteral("5") : blank);
    if (withLines)
        t.enterLines();
    using Save = std::function<DeliverySale::SaveOutcome(Till&)>;
    // All three saves run the same checks in the same order. The deliver printer fails the test if
    // it is ever called, because a refused save must print nothing.
    for (const Save& save : {Save([](Till& x) { return x.sale.complete(x.prompt); }),
                             Save([](Till& x) { return x.sale.deliver(x.prompt, [](const DeliveryNote&) {
                                 QFAIL("a note printed for a document not stored");
                             }); }),
                             Save([](Till& x) { return x.sale.cancel(x.prompt); })}) {
        // Messages and titles are cleared before each save, so each save is judged only by what it
        // said itself.
        t.prompt.shown.clear();
        t.prompt.titles.clear();
        const auto out = save(t);
        QVERIFY(out.status != DeliverySale::SaveOutcome::Saved);
        if (message.isEmpty()) {
            QCOMPARE(out.status, DeliverySale::SaveOutcome::NoLines);
            QVERIFY(t.prompt.shown.isEmpty());
        } else {
            QCOMPARE(t.prompt.shown, QStringList{message});
            QCOMPARE(t.prompt.titles, QStringList{QStringLiteral("Merxa")});
        }
        QCOMPARE(count(t.db(), QStringLiteral("配送单")), 0);
        QCOMPARE(count(t.db(), QStringLiteral("配送单明细")), 0);
        // A refused save keeps the number and the entered lines, so the clerk can fix the field
        // and try again.
        QCOMPARE(t.sale.number(), QStringLiteral("PSD00000001"));
        QCOMPARE(t.sale.lines()->count(), withLines ? 2 : 0);
    }
    QCOMPARE(stock(t.db(), QStringLiteral("6901")).quantity, 10.0);
}

// The printer throws after the store has committed. The save still counts as Saved, the document
// stays 送货中, the till moves on to the next number, and the only message is 打印出错。.
void TestDeliverySale::failedNoteLeavesTheDocumentStored()
{
    Till t;
    t.fill();
    t.enterLines();
    const auto out = t.sale.deliver(t.prompt, [](const DeliveryNote&) { throw std::runtime_error("paper jam"); });
    QCOMPARE(out.status, DeliverySale::SaveOutcome::Saved);
    QCOMPARE(t.prompt.shown, QStringList{QStringLiteral("打印出错。")});
    QCOMPARE(t.process(QStringLiteral("PSD00000001")), QStringLiteral("送货中"));
    QCOMPARE(t.sale.number(), QStringLiteral("PSD00000002"));
}

void TestDeliverySale::failedSaveLeavesTheTillAsItWas()
{
    Till t;
    t.fill();
    t.enterLines();
    // Stock updates are made to fail during completion. No header or detail row remains
    // afterwards, so the document rows and the stock change go in or out together.
    test::refuseWrites(t.db(), QStringLiteral("库存"), QStringLiteral("UPDATE"), QStringLiteral("disk full"));
    QCOMPARE(t.sale.complete(t.prompt).status, DeliverySale::SaveOutcome::Failed);
    QVERIFY(t.prompt.last().startsWith(QStringLiteral("操作没有完成")));
    QCOMPARE(count(t.db(), QStringLiteral("配送单")), 0);
    QCOMPARE(count(t.db(), QStringLiteral("配送单明细")), 0);
    QCOMPARE(t.sale.number(), QStringLiteral("PSD00000001"));
    QCOMPARE(t.sale.lines()->count(), 2);
    // Once writes are allowed again, the same number and lines complete normally, with stock 10 −
    // 2 = 8.
    test::allowWrites(t.db(), QStringLiteral("库存"));
    QCOMPARE(t.sale.complete(t.prompt).status, DeliverySale::SaveOutcome::Saved);
    QCOMPARE(stock(t.db(), QStringLiteral("6901")).quantity, 8.0);
}

void TestDeliverySale::holdAndRetrieve()
{
    Till t;
    // Out of stock is refused at entry.
    setStock(t.db(), QStringLiteral("6902"), 0, 0, 60);
    QCOMPARE(t.sale.enterGoods(t.prompt, QStringLiteral("6902")), -1);
    QCOMPARE(t.prompt.last(), QStringLiteral("库存不足。"));
    setStock(t.db(), QStringLiteral("6902"), 3, 180, 60);

    // The 折扣 field prices the goods entered afterwards.
    t.sale.setDiscountText(QStringLiteral("0.9"));
    t.fill();
    t.enterLines();
    QCOMPARE(t.sale.lines()->line(1).discount, 0.9);
    QCOMPARE(t.sale.lines()->line(1).unitPrice, 90.0);
    // Answering No to the confirmation holds nothing and stores no header.
    t.prompt.answers = {Answer::No};
    QVERIFY(!t.sale.hold(t.prompt));
    QCOMPARE(t.prompt.last(), QStringLiteral("确认要保存该信息吗？"));
    QCOMPARE(count(t.db(), QStringLiteral("配送单")), 0);
    t.prompt.answers = {Answer::Yes};
    // A held document is stored with 挂单 Y and an empty 流程. It moves no stock and takes up its
    // number, so the till moves on to PSD00000002 with empty lines.
    QVERIFY(t.sale.hold(t.prompt));
    QCOMPARE(t.sale.number(), QStringLiteral("PSD00000002"));
    QVERIFY(t.sale.lines()->isEmpty());
    const QVariantMap h = t.header(QStringLiteral("PSD00000001"));
    QCOMPARE(text(h, "挂单"), QStringLiteral("Y"));
    QCOMPARE(text(h, "类别"), QStringLiteral("配送"));
    QCOMPARE(text(h, "流程"), QString());
    QCOMPARE(text(h, "客户"), QStringLiteral("王五"));
    QCOMPARE(number(h, "欠款金额"), 0.0);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 配送单明细 WHERE 挂单='Y'")).toInt(), 2);
    QCOMPARE(stock(t.db(), QStringLiteral("6901")).quantity, 10.0);
    QCOMPARE(t.sale.heldNumbers(), QStringList{QStringLiteral("PSD00000001")});

    // F12 puts back what was held into the same fields; 当前流程 stays.
    t.sale.setCustomerName(QString());
    t.sale.setCustomerPhone(QString());
    t.sale.setAddress(QString());
    t.sale.setDeliverer(QString());
    t.sale.setFeeText(QStringLiteral("3"));
    t.sale.setDiscountText(QStringLiteral("1"));
    QVERIFY(t.sale.retrieve(QStringLiteral("PSD00000001")));
    QCOMPARE(t.sale.number(), QStringLiteral("PSD00000001"));
    QCOMPARE(t.sale.customerName(), QStringLiteral("王五"));
    QCOMPARE(t.sale.customerPhone(), QStringLiteral("13800000000"));
    QCOMPARE(t.sale.address(), QStringLiteral("西湖路1号"));
    QCOMPARE(t.sale.deliverer(), QStringLiteral("小李"));
    QCOMPARE(t.sale.feeText(), QStringLiteral("10.00"));
    QCOMPARE(t.sale.discountText(), QStringLiteral("0.90"));
    // The held header has no 流程, so the till stays at 配送申请中.
    QCOMPARE(t.sale.process(), QStringLiteral("配送申请中"));
    QCOMPARE(t.sale.lines()->count(), 2);
    QCOMPARE(t.sale.lines()->line(0).side.upperLimit, 100.0);

    // Completing the retrieved document leaves one posted copy.
    QCOMPARE(t.sale.complete(t.prompt).status, DeliverySale::SaveOutcome::Saved);
    QCOMPARE(count(t.db(), QStringLiteral("配送单")), 1);
    QCOMPARE(text(t.header(QStringLiteral("PSD00000001")), "挂单"), QStringLiteral("N"));
    QVERIFY(t.sale.heldNumbers().isEmpty());

    // A stored delivery on its way cannot be turned back into a held one.
    t.enterLines();
    QCOMPARE(t.sale.deliver(t.prompt, {}).status, DeliverySale::SaveOutcome::Saved);
    QVERIFY(t.sale.load(QStringLiteral("PSD00000002")));
    QVERIFY(!t.sale.hold(t.prompt));
    QCOMPARE(t.prompt.last(), QStringLiteral("已过帐的单据不能挂单。"));
    QCOMPARE(t.process(QStringLiteral("PSD00000002")), QStringLiteral("送货中"));
}

void TestDeliverySale::oddInputIsKeptExactly()
{
    Till t;
    // 送货费 is money: letters are 0.00, the value is rounded half away from zero.
    const QList<QPair<QString, QString>> fees{{QStringLiteral("abc"), QStringLiteral("0.00")},
                                              {QStringLiteral("12.345"), QStringLiteral("12.35")},
                                              {QStringLiteral(" 7 "), QStringLiteral("7.00")},
                                              {QStringLiteral("1e400"), QStringLiteral("0.00")},
                                              {QString(), QString()}};
    for (const auto& [typed, shown] : fees) {
        t.sale.setFeeText(typed);
        QCOMPARE(t.sale.feeText(), shown);
    }
    // None of these strings is a goods code: one has a quote, one the SQL pattern characters % and
    // _, one is 5000 characters long and one has characters outside the BMP. Each is refused as
    // unknown goods and then must be stored unchanged in four text columns.
    for (const QString& odd : {QStringLiteral("O'Brien"), QStringLiteral("100%_"), QString(5000, u'x'),
                               QStringLiteral("🧋客户😀")}) {
        QCOMPARE(t.sale.enterGoods(t.prompt, odd), -1);
        QCOMPARE(t.prompt.last(), QStringLiteral("该商品不存在。"));
        t.sale.setCustomerName(odd);
        t.sale.setCustomerPhone(odd);
        t.sale.setAddress(odd);
        t.sale.setDeliverer(odd);
        // The same odd text given as the fee parses to 0, so the header stores 送货费 0.
        t.sale.setFeeText(odd);
        t.sale.enterGoods(t.prompt, QStringLiteral("6901"));
        // An empty printer function prints nothing. Each round still stores a new document, so
        // four headers exist at the end, one for each string.
        const auto out = t.sale.deliver(t.prompt, {});
        QCOMPARE(out.status, DeliverySale::SaveOutcome::Saved);
        const QVariantMap h = t.header(out.number);
        for (const char* column : {"客户", "客户电话", "客户地址", "送货人"})
            QCOMPARE(text(h, column), odd);
        QCOMPARE(number(h, "送货费"), 0.0);
        QCOMPARE(out.note.customerName, odd);
    }
    QCOMPARE(count(t.db(), QStringLiteral("配送单")), 4);
}

QTEST_GUILESS_MAIN(TestDeliverySale)
#include "tst_deliverysale.moc"
