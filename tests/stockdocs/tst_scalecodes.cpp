// A label scale's EAN-13 codes read as the settings say the scale prints
// them, entered on a document by weight or by the amount printed (and a
// 12-digit code scanned with the check digit its label added), and the
// weights' third decimal kept through the line, the posting, the stock and
// a reload.
#include "core/ScaleCode.h"
#include "core/Session.h"
#include "stockdocs/Document.h"
#include "store/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using namespace merxa::test;

// Checks how a label scale's EAN-13 code is split and checked under the prefix, kind and decimals
// held in the settings, then how a purchase receipt or sale Document turns a typed code into a
// line. reading drives ScaleCode::read directly with a ScaleCodeFormat. The other tests go through
// the Shop fixture, whose setScale writes those settings to the database;
// weighedPackSameGoodsAddsUp changes them between two entries and expects the second code read the
// new way. Quantities are compared as text, so a weight's third decimal is seen through entry,
// saving, stock and reload.
class TestScaleCodes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reading_data();
    void reading();
    void entering_data();
    void entering();
    void weighedPackSameGoodsAddsUp();
    void weightsKeepThreePlacesThroughThePosting();
    void weightAboveStockIsRefused();
};

namespace {

// Price: the code's value is the amount printed, from which a weight is worked out; Weight: the
// value is the weight itself.
const auto Price = ScaleCodeFormat::Kind::Price;
const auto Weight = ScaleCodeFormat::Kind::Weight;

// A temporary shop with a user and a prompt that answers Yes to anything not scripted. Its goods
// are chosen for the rows: 00042 at 12.80 for the arithmetic, 7 to be found from a code's 00007, a
// 13-digit code that itself starts with the scale prefix, 00050 with no price, and a 12-digit
// code. The supplier 果园 lets a receipt set its party.
struct Shop {
    TempShop shop;
    Session session;
    ScriptedPrompt prompt;
    Database& db() { return shop.db(); }

    Shop()
    {
        session.currentUser = QStringLiteral("老板");
        prompt.fallback = Prompt::Answer::Yes;
        addGoods(db(), QStringLiteral("00042"), 12.80, QStringLiteral("苹果"));
        addGoods(db(), QStringLiteral("7"), 5.00, QStringLiteral("香蕉"));
        addGoods(db(), QStringLiteral("2000000000015"), 3.00, QStringLiteral("店内码商品"));
        addGoods(db(), QStringLiteral("00050"), 0, QStringLiteral("无价商品"));
        addGoods(db(), QStringLiteral("690001001000"), 8.00, QStringLiteral("酱油"));
        db().insert(QStringLiteral("供应商"), {{QStringLiteral("编号"), QStringLiteral("GYS0001")},
                                              {QStringLiteral("名称"), QStringLiteral("果园")}});
    }
    // Writes the prefix, the kind's name and the number of decimals into the shop's settings, from
    // which a document reads the scale format when a code is entered.
    void setScale(const QString& prefix, ScaleCodeFormat::Kind kind, int decimals)
    {
        SettingsStore store(db());
        store.ensureRow();
        store.update({{QStringLiteral("条码秤前缀"), prefix},
                      {QStringLiteral("条码秤格式"), ScaleCodeFormat::kindName(kind)},
                      {QStringLiteral("条码秤小数位"), decimals}});
    }
};

} // namespace

void TestScaleCodes::reading_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("value");
    // The statuses as ints, since the data columns hold ints.
    const int NotScale = int(ScaleCode::Status::NotScale), Bad = int(ScaleCode::Status::BadCheckDigit),
              Read = int(ScaleCode::Status::Read);
    // One-digit prefix: the scale's own flag digit after it is not read.
    QTest::newRow("weight, kg to 3 places") << "2" << int(Weight) << 3 << "2100042012349" << Read << "00042" << "1.234";
    // With prefix 2 the code reads as flag 0, goods 00042, value 00587 and a check digit; two
    // decimals make the value 5.87.
    QTest::newRow("price, yuan to 2 places") << "2" << int(Price) << 2 << "2000042005870" << Read << "00042" << "5.87";
    // Prefix 21 takes both leading digits, leaving no flag digit: goods 00007 and value 00500,
    // which three decimals make 0.500, shown by toText as 0.5.
    QTest::newRow("two-digit prefix") << "21" << int(Weight) << 3 << "2100007005003" << Read << "00007" << "0.5";
    // The same code as the price row, but with no decimals the value 00587 is the whole number
    // 587.
    QTest::newRow("no decimals") << "2" << int(Price) << 0 << "2000042005870" << Read << "00042" << "587";
    // Blanks around the code are trimmed before it is read.
    QTest::newRow("blanks around") << "2" << int(Weight) << 3 << " 2100042012349 " << Read << "00042" << "1.234";
    // Only the last digit differs from the first row's code, so the status is BadCheckDigit, with
    // no goods code and a value of 0.
    QTest::newRow("wrong check digit") << "2" << int(Weight) << 3 << "2100042012340" << Bad << "" << "0";
    // Only the last digit differs from the two-digit-prefix row, whose code was read; the check
    // digit is judged the same way whichever kind is set.
    QTest::newRow("check digit of another code") << "21" << int(Price) << 2 << "2100007005004" << Bad << "" << "0";
    // A code starting 22 does not match prefix 21, so it is no scale code at all.
    QTest::newRow("other prefix") << "21" << int(Weight) << 3 << "2200042012346" << NotScale << "" << "0";
    QTest::newRow("ordinary EAN-13") << "2" << int(Weight) << 3 << "6900010010003" << NotScale << "" << "0";
    // Twelve digits, or a letter anywhere, is not an EAN-13, so the status is NotScale rather than
    // a bad check digit.
    QTest::newRow("12 digits") << "2" << int(Weight) << 3 << "210004201234" << NotScale << "" << "0";
    QTest::newRow("letters") << "2" << int(Weight) << 3 << "21000420123A9" << NotScale << "" << "0";
    QTest::newRow("goods code") << "2" << int(Weight) << 3 << "A001" << NotScale << "" << "0";
}

// Every outcome, NotScale and BadCheckDigit included, is compared on status, goods code and value
// text.
void TestScaleCodes::reading()
{
    QFETCH(QString, prefix);
    QFETCH(int, kind);
    QFETCH(int, decimals);
    QFETCH(QString, code);
    ScaleCodeFormat f{prefix, ScaleCodeFormat::Kind(kind), decimals};
    const ScaleCode r = ScaleCode::read(code, f);
    QTEST(int(r.status), "status");
    QTEST(r.goodsCode, "goods");
    QTEST(r.value.toText(), "value");
}

// On a purchase receipt (no stock test) with the settings given.
void TestScaleCodes::entering_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: entered
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("quantity"); // as the line shows it
    QTest::addColumn<QString>("amount");
    // 1.234 kg at 12.80 is 15.7952, kept as the amount 15.80.
    QTest::newRow("by weight") << "2" << int(Weight) << 3 << "2100042012349" << "" << "00042" << "1.234" << "15.80";
    // 5.87 ÷ 12.80 = 0.4586: the weight to three places, the amount as printed.
    QTest::newRow("by price") << "2" << int(Price) << 2 << "2000042005870" << "" << "00042" << "0.459" << "5.87";
    // The code's goods part 00007 finds the goods 7; 0.500 at 5.00 makes 2.50, and the quantity
    // shows as 0.50.
    QTest::newRow("goods code without its zeros") << "21" << int(Weight) << 3 << "2100007005003" << ""
                                                  << "7" << "0.50" << "2.50";
    // A count and * before the code multiplies one pack: 2 × 0.459 = 0.918 and 2 × 5.87 = 11.74.
    QTest::newRow("two packs") << "2" << int(Price) << 2 << "2*2000042005870" << "" << "00042" << "0.918" << "11.74";
    QTest::newRow("wrong check digit") << "2" << int(Weight) << 3 << "2100042012340"
                                       << "条码“2100042012340”的校验位不对，请重新扫描。" << "" << "" << "";
    // No goods 99999 exists, so the message names the goods part of the code.
    QTest::newRow("unknown goods") << "2" << int(Weight) << 3 << "2999999001007"
                                   << "条码秤条码中的商品编号“99999”不存在。" << "" << "" << "";
    // 00050's retail price is 0, so a printed amount cannot be divided into a weight.
    QTest::newRow("priced goods without a price") << "2" << int(Price) << 2 << "2000050001000"
                                                  << "该商品没有零售价，不能由金额算出数量。" << "" << "" << "";
    // A weight part of 00000 is refused rather than making a line of nothing.
    QTest::newRow("weight 0") << "2" << int(Weight) << 3 << "2100042000001"
                              << "条码中的重量为0。" << "" << "" << "";
    // A goods whose own code looks like a scale code is that goods.
    QTest::newRow("own code first") << "2" << int(Weight) << 3 << "2000000000015" << ""
                                    << "2000000000015" << "1.00" << "3.00";
    // Its label printed a 12-digit code as an EAN-13 with its check digit.
    QTest::newRow("12-digit code scanned from its label") << "2" << int(Weight) << 3 << "6900010010003" << ""
                                                          << "690001001000" << "1.00" << "8.00";
    // With prefix 21 this code is not read as a scale code, so it goes to the plain goods lookup,
    // which finds nothing.
    QTest::newRow("other prefix is no scale code") << "21" << int(Weight) << 3 << "2200042012346"
                                                   << "该商品不存在。" << "" << "" << "";
}

// enterGoods returns the row of the line it filled, or -1 with exactly one message shown and no
// line added.
void TestScaleCodes::entering()
{
    QFETCH(QString, prefix);
    QFETCH(int, kind);
    QFETCH(int, decimals);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Shop s;
    s.setScale(prefix, ScaleCodeFormat::Kind(kind), decimals);
    Document doc(s.db(), s.session, QStringLiteral("采购入库"));
    const int row = doc.enterGoods(s.prompt, typed);
    QCOMPARE(s.prompt.shown, message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(row, -1);
        QVERIFY(doc.lines()->isEmpty());
        return;
    }
    QCOMPARE(row, 0);
    const DocumentLineModel& m = *doc.lines();
    QTEST(m.line(0).code, "goods");
    // The quantity column's text and the document's total quantity text must both match the same
    // expected text, so the third decimal survives both.
    QTEST(m.data(m.index(0, m.columnOf(DocumentLineModel::Quantity)), Qt::DisplayRole).toString(), "quantity");
    QTEST(m.line(0).amount.toString(), "amount");
    QTEST(doc.totalQuantityText(), "quantity");
}

void TestScaleCodes::weighedPackSameGoodsAddsUp()
{
    Shop s;
    s.setScale(QStringLiteral("2"), Price, 2);
    Document doc(s.db(), s.session, QStringLiteral("采购入库"));
    // Two packs of printed amounts: the amounts add exactly, the weights too.
    QCOMPARE(doc.enterGoods(s.prompt, QStringLiteral("2000042005870")), 0);  // 5.87 -> 0.459
    s.setScale(QStringLiteral("2"), Weight, 3);
    // The settings now say Weight, and the second code is read as a weight, so the format is
    // looked up at each entry. Both codes land on row 0: 0.459 + 1.234 = 1.693 and 5.87 + 15.80 =
    // 21.67.
    QCOMPARE(doc.enterGoods(s.prompt, QStringLiteral("2100042012349")), 0);  // 1.234 kg -> 15.80
    QCOMPARE(doc.lines()->count(), 1);
    QCOMPARE(doc.lines()->line(0).quantity.toText(), QStringLiteral("1.693"));
    QCOMPARE(doc.lines()->line(0).amount, 21.67);
}

void TestScaleCodes::weightsKeepThreePlacesThroughThePosting()
{
    Shop s;
    s.setScale(QStringLiteral("2"), Weight, 3);
    QString number;
    {
        Document doc(s.db(), s.session, QStringLiteral("采购入库"));
        doc.setParty(QStringLiteral("果园"));
        number = doc.number();
        doc.enterGoods(s.prompt, QStringLiteral("2100042012349"));  // 1.234
        doc.enterGoods(s.prompt, QStringLiteral("2100007005003"));  // 0.500 (prefix 2, flag 1)
        // 1.234 + 0.500 = 1.734, shown with all three places.
        QCOMPARE(doc.totalQuantityText(), QStringLiteral("1.734"));
        QVERIFY(doc.save(s.prompt));
    }
    // The shop had no 库存 row for 00042, so the receipt made one at exactly the scanned weight.
    QCOMPARE(stock(s.db(), QStringLiteral("00042")).quantity, 1.234);
    const QVariantMap header = s.db().row(QStringLiteral("SELECT 合计数量 FROM 采购单 WHERE 单号=?"), {number});
    // The stored 合计数量 is read through Decimal and compared as text, so all three places are
    // checked.
    QCOMPARE(Decimal::fromVariant(header.value(QStringLiteral("合计数量"))).toText(), QStringLiteral("1.734"));

    // Reloaded, the lines show the weights they were saved with; selling
    // 0.734 of it leaves 0.5 in stock.
    Document again(s.db(), s.session, QStringLiteral("采购入库"));
    QVERIFY(again.load(number));
    QCOMPARE(again.lines()->line(0).quantity.toText(), QStringLiteral("1.234"));
    const DocumentLineModel& m = *again.lines();
    QCOMPARE(m.data(m.index(0, m.columnOf(DocumentLineModel::Quantity)), Qt::DisplayRole).toString(),
             QStringLiteral("1.234"));
    Document sale(s.db(), s.session, QStringLiteral("批发销售"));
    s.db().insert(QStringLiteral("客户"), {{QStringLiteral("编号"), QStringLiteral("KH0001")},
                                          {QStringLiteral("名称"), QStringLiteral("甲方")}});
    sale.setParty(QStringLiteral("甲方"));
    QCOMPARE(sale.enterGoods(s.prompt, QStringLiteral("2100042007345")), 0); // 0.734 kg
    QVERIFY(sale.save(s.prompt));
    // 1.234 − 0.734 leaves 0.5 in stock.
    QCOMPARE(stock(s.db(), QStringLiteral("00042")).quantity, 0.5);
}

void TestScaleCodes::weightAboveStockIsRefused()
{
    Shop s;
    s.setScale(QStringLiteral("2"), Weight, 3);
    setStock(s.db(), QStringLiteral("00042"), 1.2, 15.36, 12.80);
    Document sale(s.db(), s.session, QStringLiteral("批发销售"));
    // The stock of 1.2 is below the scanned 1.234, so the sale refuses the line and the message
    // shows the stock as 1.2.
    QCOMPARE(sale.enterGoods(s.prompt, QStringLiteral("2100042012349")), -1);
    QCOMPARE(s.prompt.shown, QStringList{QStringLiteral("库存不足。现有库存量为1.2。")});
    setStock(s.db(), QStringLiteral("00042"), 1.234, 15.80, 12.80);
    // With exactly 1.234 in stock the same weight is accepted: stock equal to the weight is
    // enough.
    QCOMPARE(sale.enterGoods(s.prompt, QStringLiteral("2100042012349")), 0);
}

QTEST_GUILESS_MAIN(TestScaleCodes)
#include "tst_scalecodes.moc"
