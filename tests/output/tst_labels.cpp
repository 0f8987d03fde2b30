// Price labels printed to PDF, rasterised by pdftoppm and read back by an
// independent barcode reader (zbarimg): each label decodes to its goods
// code (EAN-13 with its check digit, Code 128 for the others), in the
// copies asked for, on the pages each layout gives.
#include "output/LabelDialog.h"
#include "output/Labels.h"
#include "support/ScriptedPrompt.h"
#include "PdfInfo.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace merxa;
using merxa::test::pdfPages;

namespace {

// The page size in mm as pdfinfo reads it ("113.386 x 85.0394 pts").
QSizeF pdfPageMm(const QString& path)
{
    // The pattern takes the two point sizes from pdfinfo's "Page size" line. A point is 1/72 inch,
    // so 113.386 pt × 25.4 / 72 ≈ 40.0 mm and 85.0394 pt ≈ 30.0 mm.
    const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const auto m = size.match(test::pdfInfo(path));
    // Without a match the result is a default QSizeF, an invalid size that cannot come within 0.5
    // mm of any layout's page.
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

// Every barcode zbarimg reads on the PDF's pages, "EAN-13:…" or
// "CODE-128:…", sorted. Each label's place on the page is cut out and read
// alone: the reader takes one code once per picture, and a code must lie
// within its label.
QStringList decoded(const QString& pdf, const QString& dir, const LabelLayout& layout)
{
    // At 300 dpi, px = 300 / 25.4 ≈ 11.81 pixels per mm, so a 50 × 30 mm label becomes a cell of
    // about 590 × 354 pixels.
    constexpr int dpi = 300;
    QProcess raster;
    // Each page is written as a gray PNG starting with "page" in dir. The cut cells are named
    // "cell-…", so the page filter below never picks them up.
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                               QStringLiteral("-gray"), pdf, dir + QStringLiteral("/page")});
    // The exit status is not checked. If rendering fails, no page files exist, which shows up as
    // the "no page rendered" result.
    raster.waitForFinished(120000);
    const double px = dpi / 25.4;
    QStringList cells;
    for (const QString& png : QDir(dir).entryList({QStringLiteral("page*.png")})) {
        const QImage page(dir + u'/' + png);
        // Every slot of every page is cut, including slots the last page leaves blank. Those cells
        // decode to nothing.
        for (int slot = 0; slot < layout.perPage(); ++slot) {
            const int col = slot % layout.columns, row = slot / layout.columns;
            // For slot 4 on a 3-column layout, col = 1 and row = 1. The cell's left edge is then
            // margins.left + 1 × (label width + horizontal gap).
            const QRectF mm(layout.margins.left() + col * (layout.label.width() + layout.gap.width()),
                            layout.margins.top() + row * (layout.label.height() + layout.gap.height()),
                            layout.label.width(), layout.label.height());
            // int() drops the fraction of each millimetre-to-pixel value, so cell edges round
            // down.
            const QRect cell(int(mm.x() * px), int(mm.y() * px), int(mm.width() * px), int(mm.height() * px));
            // The page file name and the slot are both in the name, so cells from different pages
            // do not overwrite each other.
            const QString name = dir + QStringLiteral("/cell-%1-%2.png").arg(png).arg(slot);
            page.copy(cell).save(name);
            cells << name;
        }
    }
    if (cells.isEmpty())
        return {QStringLiteral("no page rendered")};
    QProcess zbar;
    // -q drops the summary line, so stdout holds only "SYMBOLOGY:data" lines, one per decoded
    // code, for all cells at once.
    zbar.start(QStringLiteral("zbarimg"), QStringList{QStringLiteral("-q")} + cells);
    zbar.waitForFinished(120000);
    QStringList out = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Sorting makes the comparison independent of page and slot order.
    out.sort();
    return out;
}

LabelGoods goods(const char* code, int copies = 1)
{
    // The dialog test expects this price of 128000 units to show as "12.80".
    return {QString::fromUtf8(code), QStringLiteral("红富士苹果（特级）"), QStringLiteral("千克"), Decimal::fromUnits(128000),
            copies};
}

} // namespace

class TestLabels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void symbologies_data();
    void symbologies();
    void labelsDecodeToTheirCodes_data();
    void labelsDecodeToTheirCodes();
    void copiesFillThePages();
    void dialogPrintsWhatItShows();
};

void TestLabels::initTestCase()
{
    // The whole test case fails early if any of the three command-line tools cannot be found on
    // the PATH.
    for (const char* tool : {"pdftoppm", "pdfinfo", "zbarimg"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing: scripts/deps.sh installs it").arg(QString::fromUtf8(tool))));
}

void TestLabels::symbologies_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("scanned");
    const int Ean = int(labels::Symbology::Ean13), C128 = int(labels::Symbology::Code128),
              None = int(labels::Symbology::None);
    QTest::newRow("EAN-13") << "6901234567892" << Ean << "6901234567892";
    // The check digit is appended. Odd positions 6+0+2+4+6+8 = 26 and even positions (9+1+3+5+7+9)
    // × 3 = 102 give a sum of 128, and (10 − 8) mod 10 = 2.
    QTest::newRow("12 digits gain the check digit") << "690123456789" << Ean << "6901234567892";
    // The last digit 0 does not match the computed 2, so the code falls back to Code 128
    // unchanged.
    QTest::newRow("13 digits, wrong check digit") << "6901234567890" << C128 << "6901234567890";
    QTest::newRow("short number") << "12345" << C128 << "12345";
    QTest::newRow("letters") << "SP-0001" << C128 << "SP-0001";
    // Codes neither symbology takes get no barcode and an empty scanned code.
    QTest::newRow("Chinese") << "苹果01" << None << "";
    QTest::newRow("empty") << "" << None << "";
}

void TestLabels::symbologies()
{
    QFETCH(QString, code);
    QTEST(int(labels::symbologyFor(code)), "symbology");
    QTEST(labels::scannedCode(code), "scanned");
}

void TestLabels::labelsDecodeToTheirCodes_data()
{
    QTest::addColumn<QString>("layout");
    for (const LabelLayout& l : LabelLayout::all())
        QTest::newRow(qPrintable(l.name)) << l.name;
}

// Every layout, every kind of code; the smallest labels are the hardest.
void TestLabels::labelsDecodeToTheirCodes()
{
    QFETCH(QString, layout);
    const LabelLayout* l = LabelLayout::byName(layout);
    QVERIFY(l);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    // "690123456789" scans as the completed EAN, giving two identical EAN-13 lines, and the
    // Chinese code gives none, so four lines are expected.
    const QList<LabelGoods> list{goods("6901234567892"), goods("690123456789"), goods("A001"),
                                 goods("SP-2024-0001"), goods("苹果01")};
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        QVERIFY(labels::paint(writer, *l, list));
    }
    const int perPage = l->perPage();
    // This is ceiling division: 5 goods on a layout of 3 per page gives (5 + 2) / 3 = 2 pages.
    QCOMPARE(pdfPages(pdf), int((list.size() + perPage - 1) / perPage));
    const QSizeF page = pdfPageMm(pdf);
    QVERIFY2(qAbs(page.width() - l->page.width()) < 0.5 && qAbs(page.height() - l->page.height()) < 0.5,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(page.width()).arg(page.height())));
    // The Chinese code has no barcode, only its text.
    QCOMPARE(decoded(pdf, dir.path(), *l),
             (QStringList{QStringLiteral("CODE-128:A001"), QStringLiteral("CODE-128:SP-2024-0001"),
                          QStringLiteral("EAN-13:6901234567892"), QStringLiteral("EAN-13:6901234567892")}));
}

void TestLabels::copiesFillThePages()
{
    const LabelLayout& roll = LabelLayout::all().first();
    const LabelLayout& sheet = *LabelLayout::byName(QStringLiteral("A4 不干胶 3×8（70×37 mm）"));
    const QList<LabelGoods> list{goods("A001", 20), goods("B002", 0), goods("C003", 5)};
    // 20 + 0 + 5 = 25 labels on 25 pages: the roll layout holds one label per page, and zero
    // copies add nothing.
    QCOMPARE(labels::pageCount(roll, list), 25);
    // The 3×8 sheet holds 24 labels, so 25 need 2 pages, 24 exactly fill 1, and 0 copies need
    // none.
    QCOMPARE(labels::pageCount(sheet, list), 2);
    QCOMPARE(labels::pageCount(sheet, {goods("A001", 24)}), 1);
    QCOMPARE(labels::pageCount(sheet, {goods("A001", 0)}), 0);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        QPdfWriter writer(pdf);
        QVERIFY(labels::paint(writer, sheet, list));
    }
    QCOMPARE(pdfPages(pdf), 2);
    // Already in sorted order because "A001" sorts before "C003", matching the sorted output of
    // decoded.
    QStringList expected = QStringList(20, QStringLiteral("CODE-128:A001")) + QStringList(5, QStringLiteral("CODE-128:C003"));
    QCOMPARE(decoded(pdf, dir.path(), sheet), expected);
}

// The dialog's copies, layout and printer reach the printed pages.
void TestLabels::dialogPrintsWhatItShows()
{
    test::ScriptedPrompt prompt;
    const QStringList printers{QStringLiteral("标签机"), QStringLiteral("办公室")};
    LabelDialog dialog(prompt, {goods("6901234567892"), goods("B002")}, QStringLiteral("办公室"), nullptr, &printers);
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tblLabels"));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("12.80"));
    // The named default printer is preselected even though it is second in the list.
    QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("cboLabelPrinter"))->currentText(), QStringLiteral("办公室"));
    dialog.findChild<QSpinBox*>(QStringLiteral("spnAllCopies"))->setValue(3);
    // The button copies the spin box's 3 into every row. Row 1 (B002) is then set back to 1
    // through its own spin box in column 4.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdAllCopies")), Qt::LeftButton);
    static_cast<QSpinBox*>(table->cellWidget(1, 4))->setValue(1);
    dialog.findChild<QComboBox*>(QStringLiteral("cboLabelLayout"))->setCurrentIndex(1); // 50×30
    QCOMPARE(dialog.layout().label, QSizeF(50, 30));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dialog.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QVERIFY(dialog.printTo(printer));
    // Four labels on four pages, so the 50×30 layout holds one label per page.
    QCOMPARE(pdfPages(pdf), 4);
    QCOMPARE(decoded(pdf, dir.path(), dialog.layout()), (QStringList{QStringLiteral("CODE-128:B002")}
                                        + QStringList(3, QStringLiteral("EAN-13:6901234567892"))));

    // No copies at all: nothing to print, and it says so.
    dialog.findChild<QSpinBox*>(QStringLiteral("spnAllCopies"))->setValue(0);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdAllCopies")), Qt::LeftButton);
    // With every count at 0, Print shows exactly this one message.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
    QCOMPARE(prompt.shown, QStringList{QStringLiteral("请至少为一种商品输入份数。")});
}

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
