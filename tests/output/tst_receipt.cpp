// The receipt's and the delivery note's lines, their fitting to the paper,
// the ESC/POS bytes and the page painted for a queue with a driver.
#include "output/Receipt.h"
#include "ReceiptFixture.h"
#include "core/Session.h"
#include "frontdesk/RetailSale.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace merxa;

namespace {

// Runs an external tool and returns only its standard output, waiting up to 60 seconds; an
// uninstalled tool yields empty output, which the caller treats as a reason to skip.
QString pdfTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestReceipt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void receiptLinesInOrder();
    void deliveryNoteLinesInOrder();
    void receiptOfAPostedSale();
    void paymentsStoredValueAndShiftSlip();
    void fitToPaper_data();
    void fitToPaper();
    void escPosDocumentAndDrawerPulse();
    void paintedPageIsReceiptWide();
};

void TestReceipt::receiptLinesInOrder()
{
    const QStringList lines = receiptLines(test::sampleReceipt());
    const QStringList expected = {
        QStringLiteral("     欢迎光临小店"), QString(), QStringLiteral("单号：LSD00000012"), QString(),
        QStringLiteral("  商品名称\t数量\t金额"), QString(37, u'-'),
        QStringLiteral("可口可乐"), QStringLiteral("6901234567890\t2.00\t7.00"),
        QStringLiteral("康师傅红烧牛肉面五连包超值装特大份"), QStringLiteral("6920000000001\t1.00\t12.50"),
        QStringLiteral("散装大米"), QStringLiteral("A01\t2.50\t10.00"),
        QString(38, u'-'),
        QStringLiteral("数量：5.50"), QStringLiteral("合计金额：29.5"), QStringLiteral("优惠金额：0.5"),
        QStringLiteral("应收金额：29"), QStringLiteral("付款金额：50"), QStringLiteral("找回金额: 21"),
        QStringLiteral("收银员：张三"), QStringLiteral("时间：2026-12-13 09:05:07"),
        QStringLiteral("服务电话：0571-88886666"), QString(), QStringLiteral("    谢谢惠顾，欢迎再次光临！")};
    QCOMPARE(lines, expected);

    // Nothing configured, no lines: the labels stay, the rules meet.
    Receipt empty;
    empty.time = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    const QStringList bare = receiptLines(empty);
    QCOMPARE(bare.size(), 18);
    // Without a shop name the greeting keeps its indent and simply ends after 欢迎光临.
    QCOMPARE(bare[0], QStringLiteral("     欢迎光临"));
    // With no items, the closing 38-dash rule follows straight on the 37-dash heading rule at
    // index 5.
    QCOMPARE(bare[6], QString(38, u'-'));
    QCOMPARE(bare[7], QStringLiteral("数量：0.00"));
    QCOMPARE(bare[8], QStringLiteral("合计金额：0"));
    // Index 14 is the time line: greeting, blank, number, blank, heading, two rules, then the
    // seven figure and cashier lines come before it.
    QCOMPARE(bare[14], QStringLiteral("时间：2026-01-02 03:04:05"));
}

void TestReceipt::deliveryNoteLinesInOrder()
{
    DeliveryNote n;
    n.number = QStringLiteral("PSD00000003");
    n.customerName = QStringLiteral("李四");
    n.customerPhone = QStringLiteral("13800000000");
    n.address = QStringLiteral("西湖路1号");
    n.items = {{QStringLiteral("A01"), QStringLiteral("散装大米"), 10, 100}};
    n.totalQuantity = 10;
    n.goodsAmount = 100;
    n.fee = 10;
    n.deliverer = QStringLiteral("王五");
    n.issuer = QStringLiteral("张三");
    n.time = QDateTime(QDate(2026, 12, 13), QTime(18, 0, 0));
    n.shopName = QStringLiteral("小店");
    n.shopPhone = QStringLiteral("88886666");
    // Unlike the receipt, the note pads each label so values start at column 11: 客户名称： is 10
    // columns plus one space, 送货费： 8 plus three, 时间： 6 plus five. 合计金额 110 is goods 100 plus fee
    // 10.
    const QStringList expected = {
        QStringLiteral("     欢迎光临小店"), QString(), QStringLiteral("单号：PSD00000003"),
        QStringLiteral("客户名称： 李四"), QStringLiteral("客户电话： 13800000000"),
        QStringLiteral("客户地址： 西湖路1号"), QString(),
        QStringLiteral("  商品名称\t数量\t金额"), QString(37, u'-'),
        QStringLiteral("散装大米"), QStringLiteral("A01\t10.00\t100.00"), QString(38, u'-'),
        QStringLiteral("合计数量： 10.00"), QStringLiteral("商品金额： 100.00"), QStringLiteral("送货费：   10.00"),
        QStringLiteral("合计金额： 110"), QStringLiteral("送货人：   王五"), QStringLiteral("开票人：   张三"),
        QStringLiteral("时间：     2026-12-13 18:00:00"), QStringLiteral("服务电话： 88886666"), QString(),
        QStringLiteral("    谢谢惠顾，欢迎再次光临！")};
    QCOMPARE(deliveryNoteLines(n), expected);
}

void TestReceipt::receiptOfAPostedSale()
{
    test::TempShop shop;
    Session session;
    session.currentUser = QStringLiteral("张三");
    test::addGoods(shop.db(), QStringLiteral("6901"), 12.5, QStringLiteral("矿泉水"));
    test::setStock(shop.db(), QStringLiteral("6901"), 10, 100, 10);
    RetailSale sale(shop.db(), session);
    sale.open(QStringLiteral("零售"));
    test::ScriptedPrompt p;
    // Entering the same code twice gives one item row with quantity 2, so its line shows 2.00 and
    // 12.5 × 2 = 25.00.
    sale.enterGoods(p, QStringLiteral("6901"));
    sale.enterGoods(p, QStringLiteral("6901"));
    Settlement figures = sale.beginSettlement(p).figures;
    // Paying 30 against the 25 due makes the change of 5 checked below.
    figures.paid = 30;
    const RetailSale::PostOutcome posted = sale.post(p, figures);
    QCOMPARE(posted.status, RetailSale::PostOutcome::Posted);

    // 20 lines is the 18 fixed lines plus one item's two lines; the first sale in a fresh shop
    // takes number LSD00000001.
    const QStringList lines = receiptLines(receiptOfSale(posted.receipt));
    QCOMPARE(lines.size(), 20);
    QCOMPARE(lines.mid(2, 1), QStringList{QStringLiteral("单号：LSD00000001")});
    QCOMPARE(lines.mid(6, 2), (QStringList{QStringLiteral("矿泉水"), QStringLiteral("6901\t2.00\t25.00")}));
    QCOMPARE(lines.mid(9, 7), (QStringList{QStringLiteral("数量：2.00"), QStringLiteral("合计金额：25"),
                                           QStringLiteral("优惠金额：0"), QStringLiteral("应收金额：25"),
                                           QStringLiteral("付款金额：30"), QStringLiteral("找回金额: 5"),
                                           QStringLiteral("收银员：张三")}));
    // The time line is built from the posted receipt's own date and time, so it is compared
    // against those rather than a fixed value.
    QCOMPARE(lines[16], QStringLiteral("时间：") + posted.receipt.date + u' ' + posted.receipt.time);
}

void TestReceipt::paymentsStoredValueAndShiftSlip()
{
    // Paid otherwise than all in cash: what each method paid (付款金额 split),
    // then the member's balance when the sale moved it.
    Receipt r = test::sampleReceipt();
    // The bank card part carries no change and cash carries the 21; 20 + 30 equals the sample's 50
    // paid.
    r.payments = {Payment{QStringLiteral("银行卡"), Decimal(20), {}}, Payment{payments::kCash, Decimal(30), Decimal(21)}};
    r.storedBalance = Decimal(88.5);
    const QStringList lines = receiptLines(r);
    // Found by its text because the split and balance lines are inserted after it, before the
    // cashier line.
    const int change = int(lines.indexOf(QStringLiteral("找回金额: 21")));
    QVERIFY(change > 0);
    QCOMPARE(lines.mid(change + 1, 4), (QStringList{QStringLiteral("  银行卡：20.00"), QStringLiteral("  现金：30.00"),
                                                     QStringLiteral("储值余额：88.50"), QStringLiteral("收银员：张三")}));
    // All in cash prints as it always did.
    r.payments = {Payment{payments::kCash, Decimal(50), Decimal(21)}};
    r.storedBalance.reset();
    QCOMPARE(receiptLines(r), receiptLines(test::sampleReceipt()));

    ShiftSlip slip;
    slip.number = QStringLiteral("BC00000003");
    slip.cashier = QStringLiteral("张三");
    slip.cashFloat = Decimal(500);
    slip.cashIn = Decimal(320);
    slip.change = Decimal(20.5);
    // The figures agree with each other: float 500 plus 320 in, less 20.5 change, is 799.5, and
    // counting 797.5 leaves -2.
    slip.expected = Decimal(799.5);
    slip.counted = Decimal(797.5);
    slip.difference = Decimal(-2);
    slip.takings = {Payment{payments::kCash, Decimal(299.5), {}}, Payment{QStringLiteral("微信"), Decimal(66), {}}};
    const QStringList s = shiftSlipLines(slip);
    for (const QString& l : {QStringLiteral("班次：BC00000003"), QStringLiteral("应有现金：\t\t799.50"),
                             QStringLiteral("实点现金：\t\t797.50"), QStringLiteral("差额：\t\t-2.00"),
                             QStringLiteral("  现金\t\t299.50"), QStringLiteral("  微信\t\t66.00")})
        QVERIFY2(s.contains(l), qPrintable(l));
    // Takings per payment method are listed after the difference line.
    QVERIFY(s.indexOf(QStringLiteral("  现金\t\t299.50")) > s.indexOf(QStringLiteral("差额：\t\t-2.00")));
    // Every line fits a 58 mm receipt.
    for (const QString& l : merxa::fitToPaper(s, receiptColumns(58)))
        QVERIFY2(printWidth(l) <= receiptColumns(58), qPrintable(l));
}

void TestReceipt::fitToPaper_data()
{
    QTest::addColumn<int>("paperMm");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("fitted");
    // The whole sample is run through fitting and compared with the fixture's expected 58 mm
    // lines.
    QTest::newRow("58 mm receipt") << 58 << receiptLines(test::sampleReceipt()) << test::sampleReceiptOn58mm();
    // On 80 mm the tabs expand to stops at columns 24 and 36: two spaces and four wide characters
    // take 10 columns, 14 spaces reach 24, then 数量 takes 4 and 8 spaces reach 36.
    QTest::newRow("80 mm heading and item")
        << 80 << QStringList{QStringLiteral("  商品名称\t数量\t金额"), QStringLiteral("6901234567890\t2.00\t7.00")}
        << QStringList{QStringLiteral("  商品名称") + QString(14, u' ') + QStringLiteral("数量") + QString(8, u' ')
                           + QStringLiteral("金额"),
                       QStringLiteral("6901234567890") + QString(11, u' ') + QStringLiteral("2.00") + QString(8, u' ')
                           + QStringLiteral("7.00")};
    // Both rules are narrower than the 80 mm width, so they pass unchanged.
    QTest::newRow("80 mm rules fit") << 80 << QStringList{QString(37, u'-'), QString(38, u'-')}
                                     << QStringList{QString(37, u'-'), QString(38, u'-')};
    // 27 characters already pass the last tab stop on 58 mm, so the tab becomes a single space
    // rather than a jump to a stop.
    QTest::newRow("field past the last stop: one space")
        << 58 << QStringList{QStringLiteral("123456789012345678901234567\t1.00")}
        << QStringList{QStringLiteral("123456789012345678901234567 1.00")};
    // Each of these characters is two columns: abc plus 14 of them fills 31 columns and the 15th
    // would reach 33, so it moves whole onto the next line.
    QTest::newRow("wide character not split at the edge")
        << 58 << QStringList{QStringLiteral("abc") + QString(15, QChar(0x6C34)) + QStringLiteral("de")}
        << QStringList{QStringLiteral("abc") + QString(14, QChar(0x6C34)), QString(QChar(0x6C34)) + QStringLiteral("de")};
    // A surrogate pair counts as one two-column character: 15 + 2 + 15 = 32 columns fit on 58 mm,
    // and the second emoji would make 34, so it wraps.
    QTest::newRow("emoji counts two columns")
        << 58 << QStringList{QString(15, u'x') + QStringLiteral("\U0001F600") + QString(15, u'y') + QStringLiteral("\U0001F600")}
        << QStringList{QString(15, u'x') + QStringLiteral("\U0001F600") + QString(15, u'y'), QStringLiteral("\U0001F600")};
    // An empty line stays as one empty line rather than disappearing.
    QTest::newRow("empty stays") << 58 << QStringList{QString()} << QStringList{QString()};
}

void TestReceipt::fitToPaper()
{
    QFETCH(int, paperMm);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, fitted);
    const QStringList out = merxa::fitToPaper(lines, receiptColumns(paperMm));
    QCOMPARE(out, fitted);
    // Besides matching the expected text, every output line must be within the paper's column
    // count.
    for (const QString& l : out)
        QVERIFY(printWidth(l) <= receiptColumns(paperMm));
}

void TestReceipt::escPosDocumentAndDrawerPulse()
{
    // Text is encoded as GB18030, with ASCII passing through as single bytes.
    QCOMPARE(toGb18030(QStringLiteral("单号：A1")), QByteArray("\xB5\xA5\xBA\xC5\xA3\xBA" "A1"));
    // A character outside the Basic Multilingual Plane takes a four-byte GB18030 sequence.
    QCOMPARE(toGb18030(QStringLiteral("\U0001F600")), QByteArray("\x94\x39\xFC\x36"));

    const QStringList lines{QStringLiteral("     欢迎光临小店"), QString(), QString(37, u'-')};
    // At width 32 the 37-dash rule is cut to 32 dashes rather than wrapped, and the empty line
    // becomes a bare newline.
    const QByteArray doc = escPosDocument(lines, 32);
    // A fixed 4-byte prefix comes before the lines and a fixed 6-byte trailer after the last
    // newline; every line, blank ones included, ends with a newline.
    QByteArray expected("\x1B\x40\x1C\x26", 4);
    expected += QByteArray("     \xBB\xB6\xD3\xAD\xB9\xE2\xC1\xD9\xD0\xA1\xB5\xEA\n\n");
    expected += QByteArray(32, '-') + '\n';
    expected += QByteArray("\x1B\x64\x04\x1D\x56\x01", 6);
    QCOMPARE(doc, expected);

    // The drawer pulse is its own fixed byte sequence, compared via hex because it contains a zero
    // byte.
    QCOMPARE(escPosDrawerPulse(), QByteArray::fromHex("1b700019fa"));
}

void TestReceipt::paintedPageIsReceiptWide()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    // Lines are fitted to 80 mm columns first, and the same line count sets the page height so the
    // receipt fills exactly one page.
    const QStringList fitted = merxa::fitToPaper(receiptLines(test::sampleReceipt()), receiptColumns(80));
    {
        // The writer is scoped so it is destroyed and the PDF finished before pdfinfo reads the
        // file.
        QPdfWriter pdf(path);
        // ExactMatch keeps the custom size instead of letting it snap to a standard paper size.
        pdf.setPageSize(QPageSize(QSizeF(80, receiptPageHeightMm(80, int(fitted.size()))), QPageSize::Millimeter,
                                  QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(kReceiptMarginMm, kReceiptMarginMm, kReceiptMarginMm, kReceiptMarginMm),
                           QPageLayout::Millimeter);
        QVERIFY(paintReceipt(pdf, fitted, receiptColumns(80)));
    }
    const QString info = pdfTool(QStringLiteral("pdfinfo"), {path});
    if (info.isEmpty())
        QSKIP("pdfinfo is not installed");
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    QVERIFY(size.hasMatch());
    // 80 mm is 80 / 25.4 × 72 ≈ 226.8 points; the one-point tolerance allows for rounding in the
    // PDF.
    QVERIFY(qAbs(size.captured(1).toDouble() - 80 / 25.4 * 72) < 1);
    // Every line comes back in order, at its column: the widest line of 48
    // columns neither wraps nor leaves the page.
    // (A font may map a character back to its radical's compatibility code.)
    const QString text = pdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC);
    QStringList got;
    for (const QString& l : text.split(u'\n'))
        if (!l.trimmed().isEmpty())
            got << l.trimmed();
    QStringList want;
    for (const QString& l : fitted)
        if (!l.trimmed().isEmpty())
            want << l.trimmed().normalized(QString::NormalizationForm_KC);
    // Blank lines are dropped on both sides first, so the text lines are matched one to one and in
    // order.
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i)
        QCOMPARE(got[i].simplified().remove(u' '), want[i].simplified().remove(u' '));
}

QTEST_MAIN(TestReceipt)
#include "tst_receipt.moc"
