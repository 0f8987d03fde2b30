// The receipt printer through the real print server: the printer chosen by
// its exact name, the job a network receipt printer receives (decoded and
// compared line by line), the drawer pulse, and a queue with a driver.
#include "output/ReceiptPrinter.h"
#include "store/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"
#include "PdfInfo.h"
#include "ReceiptFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <iconv.h>

using namespace merxa;
using merxa::test::pdfPages;

namespace {

// Appended after 名称为 and the configured name when a receipt cannot go to the named printer; the
// delivery note and drawer messages use other wording.
const QString kMissingForReceipt =
    QStringLiteral("的打印机不存在，请先单击系统设置菜单项选择可用的小票打印机，再进行打印。");

// Stores the printer name together with the shop name and phone, because the printed receipt takes
// those texts from the settings.
void setPrinter(test::TempShop& shop, const QString& name)
{
    SettingsStore(shop.db()).update({{QStringLiteral("小票打印机名称"), name},
                                     {QStringLiteral("店铺名称"), QStringLiteral("小店")},
                                     {QStringLiteral("店铺联系电话"), QStringLiteral("0571-88886666")}});
}

QString fromGb18030(const QByteArray& bytes)
{
    // Three output bytes per input byte is ample: a two-byte GB18030 character becomes at most
    // three UTF-8 bytes and a four-byte one at most four.
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    QByteArray out(bytes.size() * 3 + 8, '\0');
    char* src = const_cast<char*>(bytes.constData());
    size_t srcLeft = size_t(bytes.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // A failed conversion yields a marker string, so the line comparison shows it plainly instead
    // of partial text.
    if (r == size_t(-1))
        return QStringLiteral("<not GB18030>");
    out.truncate(int(dst - out.data()));
    return QString::fromUtf8(out);
}

// The raw queue whose listener keeps its jobs in a folder (set up by
// scripts/test.sh when run as root).
struct RawQueue {
    QString name = qEnvironmentVariable("MERXA_TEST_RECEIPT_PRINTER");
    QString dir = qEnvironmentVariable("MERXA_TEST_RECEIPT_DIR");
    // Ready only when a name is configured and the print server lists a queue by that exact name.
    bool ready() const { return !name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name); }
    QStringList jobs() const { return QDir(dir).entryList({QStringLiteral("job-*.bin")}, QDir::Files); }
    // The next job after those already there, or empty after a minute.
    QByteArray nextJob(const QStringList& before) const
    {
        // Polls 240 times every 250 ms, up to 60 seconds, and takes the first job file not in the
        // snapshot.
        for (int i = 0; i < 240; ++i) {
            for (const QString& f : jobs())
                if (!before.contains(f)) {
                    QFile file(QDir(dir).filePath(f));
                    file.open(QIODevice::ReadOnly);
                    return file.readAll();
                }
            QThread::msleep(250);
        }
        return {};
    }
};

} // namespace

class TestReceiptPrinter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noReceiptPrinterNothingPrinted_data();
    void noReceiptPrinterNothingPrinted();
    void unreadableSettingsSayPrintError();
    void rawQueueGetsEscPosReceiptAndDrawerPulse();
    void driverQueueGetsReceiptPage();
};

void TestReceiptPrinter::noReceiptPrinterNothingPrinted_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("not installed") << QStringLiteral("没有这台打印机");
    QTest::newRow("stored as 无") << QStringLiteral("无");
    const RawQueue raw;
    // Only added when the queue exists, so the refusal shows that printing requires the exact
    // letter case of the name.
    if (raw.ready()) // the print server itself would take this name
        QTest::newRow("other letter case") << raw.name.toLower();
}

void TestReceiptPrinter::noReceiptPrinterNothingPrinted()
{
    QFETCH(QString, name);
    test::TempShop shop;
    setPrinter(shop, name);
    const RawQueue raw;
    // The job list is snapshotted before printing so that any job sent by mistake would show up as
    // a new file.
    const QStringList before = raw.ready() ? raw.jobs() : QStringList();

    test::ScriptedPrompt p;
    QVERIFY(!printReceipt(shop.db(), p, test::sampleReceipt()));
    QVERIFY(!printDeliveryNote(shop.db(), p, DeliveryNote{}));
    QVERIFY(!openCashDrawer(shop.db(), p));
    // Prompts come in call order, one per call; the delivery note's message leaves out the printer
    // name.
    QCOMPARE(p.shown, (QStringList{QStringLiteral("名称为") + name + kMissingForReceipt,
                                   QStringLiteral("请先单击系统设置菜单项选择可用的小票打印机，再进行打印。"),
                                   QStringLiteral("名称为") + name
                                       + QStringLiteral("的打印机不存在，钱箱无法打开。请先单击系统设置菜单项选择可用的小票打印机。")}));
    QCOMPARE(p.titles, (QStringList{QStringLiteral("Merxa"), QStringLiteral("Merxa"), QStringLiteral("Merxa")}));
    if (raw.ready()) {
        // Half a second gives a wrongly sent job time to appear in the folder before the lists are
        // compared.
        QThread::msleep(500);
        QCOMPARE(raw.jobs(), before);
    }
}

void TestReceiptPrinter::unreadableSettingsSayPrintError()
{
    test::TempShop shop;
    // With the settings table gone the settings cannot be read, which gives the generic print
    // error instead of the missing-printer message.
    shop.db().exec(QStringLiteral("DROP TABLE 系统设置"));
    test::ScriptedPrompt p;
    QVERIFY(!printReceipt(shop.db(), p, test::sampleReceipt()));
    QCOMPARE(p.shown, QStringList{QStringLiteral("打印出错。")});
    QCOMPARE(p.titles, QStringList{QStringLiteral("Merxa")});
}

void TestReceiptPrinter::rawQueueGetsEscPosReceiptAndDrawerPulse()
{
    const RawQueue raw;
    if (!raw.ready())
        QSKIP("no raw receipt queue is set up (scripts/test.sh sets one up as root)");
    test::TempShop shop;
    setPrinter(shop, raw.name);
    const QStringList before = raw.jobs();
    Receipt r = test::sampleReceipt();
    r.shopName = QStringLiteral("不用这个"); // the settings' texts are printed
    test::ScriptedPrompt p;
    // Printed at 58 mm, so the decoded body must match the fixture's 58 mm lines.
    QVERIFY(printReceipt(shop.db(), p, r, 58));
    QVERIFY2(p.shown.isEmpty(), qPrintable(p.shown.join(u'\n')));

    const QByteArray job = raw.nextJob(before);
    QVERIFY2(!job.isEmpty(), "the receipt printer received nothing");
    QVERIFY(job.startsWith(QByteArray("\x1B\x40\x1C\x26", 4)));  // initialise, Chinese mode
    QVERIFY(job.endsWith(QByteArray("\n\x1B\x64\x04\x1D\x56\x01", 7))); // feed, cut
    // The body lies between the 4-byte prefix and the 7-byte end, which includes the last line's
    // newline, so splitting it leaves no trailing empty entry.
    const QByteArray body = job.mid(4, job.size() - 4 - 7);
    QCOMPARE(fromGb18030(body).split(u'\n'), test::sampleReceiptOn58mm());

    // F9: the drawer pulse alone, as its own job.
    const QStringList beforeDrawer = raw.jobs();
    QVERIFY(openCashDrawer(shop.db(), p));
    QVERIFY(p.shown.isEmpty());
    // The pulse arrives as a separate job containing only its bytes.
    QCOMPARE(raw.nextJob(beforeDrawer), QByteArray::fromHex("1b700019fa"));
}

void TestReceiptPrinter::driverQueueGetsReceiptPage()
{
    const QString queue = qEnvironmentVariable("MERXA_TEST_PRINTER");
    if (queue.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(queue))
        QSKIP("no cups-pdf queue is set up (scripts/test.sh sets one up as root)");
    const QString outDir = qEnvironmentVariable("MERXA_TEST_PDF_DIR", QDir::homePath() + QStringLiteral("/PDF"));
    test::TempShop shop;
    setPrinter(shop, queue);
    Receipt r = test::sampleReceipt();
    // A timestamped number makes the output PDF's name unique, so the poll below finds this job's
    // file and not an older one.
    r.number = QStringLiteral("LSD%1").arg(QDateTime::currentMSecsSinceEpoch());
    test::ScriptedPrompt p;
    QVERIFY(printReceipt(shop.db(), p, r));
    QVERIFY(p.shown.isEmpty());

    QString found;
    // Polls 120 times every 500 ms, up to 60 seconds, and takes a file only once it is non-empty
    // and has pages, so a half-written PDF is skipped.
    for (int i = 0; i < 120 && found.isEmpty(); ++i) {
        for (const QFileInfo& f : QDir(outDir).entryInfoList({u'*' + r.number + QStringLiteral("*.pdf")}, QDir::Files))
            if (f.size() > 0 && pdfPages(f.filePath()) > 0)
                found = f.filePath();
        if (found.isEmpty())
            QThread::msleep(500);
    }
    QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("no PDF for %1 in %2").arg(r.number, outDir)));
    // One page as wide as the paper, a text line for every line of the
    // receipt. (The PDF printer rewrites the fonts, so the characters
    // themselves cannot be read back.)
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {found});
    info.waitForFinished(60000);
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                                             .match(QString::fromUtf8(info.readAllStandardOutput()));
    QVERIFY(size.hasMatch());
    QCOMPARE(pdfPages(found), 1);
    // The page must be 80 mm wide, 80 / 25.4 × 72 ≈ 226.8 points, within one point.
    QVERIFY2(qAbs(size.captured(1).toDouble() - 80 / 25.4 * 72) < 1, qPrintable(size.captured(0)));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), found, QStringLiteral("-")});
    text.waitForFinished(60000);
    int printed = 0;
    for (const QString& l : QString::fromUtf8(text.readAllStandardOutput()).split(u'\n'))
        printed += !l.trimmed().isEmpty();
    int expected = 0;
    // The expected count uses 80 columns, matching the 80 mm page width checked above.
    for (const QString& l : fitToPaper(receiptLines(r), receiptColumns(80)))
        expected += !l.trimmed().isEmpty();
    QCOMPARE(printed, expected);
    // The PDF is removed so that repeated runs do not leave files in the output folder.
    QFile::remove(found);
}

QTEST_MAIN(TestReceiptPrinter)
#include "tst_receiptprinter.moc"
