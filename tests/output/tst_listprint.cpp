/*
 * Checks ListPrintLayout, which turns a ListModel into pages of PrintItems (Text, Fill, Outline)
 * placed in page units, and then paints them to a QPdfWriter. The layout tests inspect the item
 * lists directly: title, header boxes, row outlines, the page number and where the pages break.
 * The PDF tests count pages with pdfPages and measure ink after rendering with pdftoppm.
 * gPrintListView reads the report printer name from SettingsStore and refuses with a message when
 * no usable printer is set. queueRefusal turns print queue attributes into that message. The last
 * test needs a real cups-pdf queue named in MERXA_TEST_PRINTER and is skipped without one.
 */
#include "output/ListPrint.h"
#include "output/ListPrinter.h"
#include "store/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"
#include "PdfInfo.h"
#include "core/ListModel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace merxa;
using merxa::test::pdfPages;
using Kind = PrintItem::Kind;

namespace {

// A stock list: a hidden key between the visible columns; the name column
// narrow enough to cut long names.
void fillStock(ListModel& m, int rows)
{
    // The width-0 key column sits between visible columns and must print nothing. The 120-wide
    // name column is too narrow for the long name. Quantity and unit test right and centre
    // alignment.
    m.setColumns({{QStringLiteral("商品编号"), 100, Qt::AlignLeft, {}},
                  {QStringLiteral("键"), 0, Qt::AlignLeft, {}},
                  {QStringLiteral("商品名称"), 120, Qt::AlignLeft, {}},
                  {QStringLiteral("数量"), 60, Qt::AlignRight, {}},
                  {QStringLiteral("单位"), 50, Qt::AlignHCenter, {}}});
    QVector<ListRow> r;
    // Codes are "690" plus the index zero-padded to 7 digits. Odd rows get the long name and even
    // rows "可乐", and the quantity is i with ".00".
    for (int i = 0; i < rows; ++i)
        r << ListRow{QStringLiteral("690%1").arg(i, 7, 10, QChar(u'0')), QStringLiteral("k"),
                     i % 2 ? QStringLiteral("康师傅红烧牛肉面五连包超值装特别加大分量版本") : QStringLiteral("可乐"),
                     QStringLiteral("%1.00").arg(i), QStringLiteral("箱")};
    m.setRows(r);
}

QList<PrintItem> texts(const PrintPage& page)
{
    QList<PrintItem> out;
    for (const PrintItem& i : page)
        if (i.kind == Kind::Text)
            out << i;
    return out;
}

int count(const PrintPage& page, Kind kind)
{
    return int(std::count_if(page.begin(), page.end(), [kind](const PrintItem& i) { return i.kind == kind; }));
}

// Share of dark pixels on a page rendered by an independent renderer.
double inkOnFirstPage(const QString& pdf, const QString& dir)
{
    QProcess p;
    // Only page 1 (-f 1 -l 1) is rendered, at 50 dpi, which is enough to measure ink.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                          QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("1"), pdf, dir + QStringLiteral("/page")});
    p.waitForFinished(60000);
    const QStringList pngs = QDir(dir).entryList({QStringLiteral("page*.png")});
    if (pngs.isEmpty())
        return 0;
    const QImage img(dir + u'/' + pngs.first());
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    return double(dark) / (img.width() * img.height());
}

} // namespace

class TestListPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fitText_data();
    void fitText();
    void emptyListPrintsTitleHeaderAndPageOne();
    void rowsOverflowOntoPagesWithoutHeader();
    void cellsPlacedByAlignmentAndCut();
    void pdfHasTheLaidOutPages();
    void noReportPrinterNoPrint();
    void refusingQueueSaysWhy_data();
    void refusingQueueSaysWhy();
    void printsThroughRealQueue();
};

void TestListPrint::fitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("space");
    QTest::addColumn<QString>("printed");
    // Every character is 10 units wide.
    QTest::newRow("fits") << "abcdef" << 61.0 << "abcdef";
    // Text must be strictly narrower than the space. "abcdef" is 60 units in 60, so it is cut.
    // "abc..." would also be 60, so the result is "ab..." at 50.
    QTest::newRow("exactly full is cut") << "abcdef" << 60.0 << "ab...";
    // The six characters are 60 units in 45. One character plus "..." is 40 and fits, while two
    // plus "..." is 50.
    QTest::newRow("prefix") << "可口可乐饮料" << 45.0 << "a...";
    // Even when "..." alone (30) is wider than the space (20), the ellipsis is still returned.
    QTest::newRow("nothing fits") << "abcdef" << 20.0 << "...";
    QTest::newRow("negative space") << "abc" << -5.0 << "...";
    // Empty text stays empty, with no ellipsis, even with no space.
    QTest::newRow("empty") << "" << 0.0 << "";
}

void TestListPrint::fitText()
{
    QFETCH(QString, text);
    QFETCH(double, space);
    QFETCH(QString, printed);
    // "a..." is a placeholder for the text's first character plus the ellipsis.
    if (printed == QStringLiteral("a..."))
        printed = text.left(1) + QStringLiteral("...");
    QCOMPARE(ListPrintLayout::fitText(text, space, [](const QString& s) { return 10.0 * s.size(); }), printed);
}

void TestListPrint::emptyListPrintsTitleHeaderAndPageOne()
{
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("a.pdf")));
    ListPrintLayout layout(pdf);
    ListModel m;
    fillStock(m, 0);
    const QList<PrintPage> pages = layout.layout(m, QStringLiteral("库存信息"));
    QCOMPARE(pages.size(), 1);
    const QList<PrintItem> t = texts(pages[0]);
    // Title, four headings (the hidden column has none), page number.
    QCOMPARE(t.size(), 6);
    QCOMPARE(t.first().text, QStringLiteral("库存信息"));
    QCOMPARE(t.first().font, PrintItem::Font::Title);
    // The title starts at the page top and is centred within one unit.
    QCOMPARE(t.first().rect.top(), 0.0);
    QVERIFY(qAbs(t.first().rect.center().x() - layout.pageWidth() / 2) < 1);
    QCOMPARE(t.last().text, QStringLiteral("Page 1"));
    // The page number sits four row heights above the page bottom, also centred.
    QCOMPARE(t.last().rect.top(), layout.pageHeight() - 4 * layout.rowHeight());
    QVERIFY(qAbs(t.last().rect.center().x() - layout.pageWidth() / 2) < 1);
    QStringList headings;
    for (int i = 1; i < 5; ++i) {
        headings << t[i].text;
        QCOMPARE(t[i].font, PrintItem::Font::Bold);
    }
    QCOMPARE(headings, (QStringList{"商品编号", "商品名称", "数量", "单位"}));
    // Four boxes per header cell; the table top is twice the title's height.
    QCOMPARE(count(pages[0], Kind::Fill), 16);
    QCOMPARE(count(pages[0], Kind::Outline), 0);
    // Item 0 is the title, so item 1 is the first header fill.
    const PrintItem& firstCell = pages[0].at(1);
    QCOMPARE(firstCell.kind, Kind::Fill);
    QCOMPARE(firstCell.rect.top(), 2 * t.first().rect.height());
    QCOMPARE(firstCell.rect.left(), 0.025 * layout.pageWidth());
    QCOMPARE(firstCell.rect.height(), layout.rowHeight());
    // The cells together are 90 % of the page wide.
    double width = 0;
    // Only fills with the first cell's colour on its top line are summed, which picks one box per
    // heading.
    for (int i = 1; i < pages[0].size(); ++i)
        if (pages[0][i].kind == Kind::Fill && pages[0][i].color == pages[0][1].color
            && pages[0][i].rect.top() == firstCell.rect.top())
            width += pages[0][i].rect.width();
    QVERIFY(qAbs(width - 0.9 * layout.pageWidth()) < 0.01);

    // Without a title the table starts at the top.
    const QList<PrintPage> plain = layout.layout(m, QString());
    // Without a title the first item starts at 0, and the texts are the four headings plus the
    // page number.
    QCOMPARE(plain[0].first().rect.top(), 0.0);
    QCOMPARE(texts(plain[0]).size(), 5);
}

void TestListPrint::rowsOverflowOntoPagesWithoutHeader()
{
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("a.pdf")));
    ListPrintLayout layout(pdf);
    ListModel m;
    fillStock(m, 150);
    const QList<PrintPage> pages = layout.layout(m, QStringLiteral("库存信息"));
    // 150 rows need at least three pages.
    QVERIFY(pages.size() >= 3);
    const double rowH = layout.rowHeight();
    const double tableTop = texts(pages[0]).first().rect.height() * 2;
    int rows = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QList<PrintItem> t = texts(pages[p]);
        QCOMPARE(t.last().text, QStringLiteral("Page %1").arg(p + 1));
        // The header fills appear on page 1 only.
        QCOMPARE(count(pages[p], Kind::Fill), p == 0 ? 16 : 0);
        // Rows run down from under the header (page 1) or the table top,
        // and none reaches past the break line.
        QList<double> tops;
        // Each data row's outlines share one top, so the distinct tops count the rows.
        for (const PrintItem& i : pages[p])
            if (i.kind == Kind::Outline && !tops.contains(i.rect.top()))
                tops << i.rect.top();
        QCOMPARE(tops.first(), p == 0 ? tableTop + rowH : tableTop);
        for (int k = 1; k < tops.size(); ++k)
            QVERIFY(qAbs(tops[k] - tops[k - 1] - rowH) < 1e-6);
        // The break line lies five row heights above the bottom, one row above the page number.
        QVERIFY(tops.last() <= layout.pageHeight() - 5 * rowH);
        if (p + 1 < pages.size()) // a page is full when the next row would break
            QVERIFY(layout.pageHeight() - 5 * rowH < tops.last() + rowH);
        rows += tops.size();
    }
    QCOMPARE(rows, 150);
}

void TestListPrint::cellsPlacedByAlignmentAndCut()
{
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("a.pdf")));
    ListPrintLayout layout(pdf);
    ListModel m;
    fillStock(m, 2);
    const PrintPage page = layout.layout(m, QString()).first();
    // Cell text is inset by 5 device pixels from its box.
    const double inset = 5 * layout.pixelX();
    // Second data row: its outlines and texts in column order.
    QList<PrintItem> boxes, cells;
    for (const PrintItem& i : page)
        if (i.kind == Kind::Outline && i.rect.top() > layout.rowHeight() * 1.5)
            boxes << i;
    for (const PrintItem& i : texts(page))
        if (i.rect.top() > layout.rowHeight() * 2 && !i.text.startsWith(QStringLiteral("Page")))
            cells << i;
    QCOMPARE(boxes.size(), 4);
    QCOMPARE(cells.size(), 4);
    QCOMPARE(cells[0].rect.left(), boxes[0].rect.left() + inset);                         // left
    QVERIFY(cells[1].text.endsWith(QStringLiteral("...")));                               // cut
    // What remains before "..." must be a prefix of the long name.
    QVERIFY(QStringLiteral("康师傅红烧牛肉面五连包超值装特别加大分量版本").startsWith(cells[1].text.chopped(3)));
    QVERIFY(cells[1].rect.width() < boxes[1].rect.width() - inset);
    QVERIFY(qAbs(cells[2].rect.right() - (boxes[2].rect.right() - inset)) < 1e-6);       // right
    QVERIFY(qAbs(cells[3].rect.center().x() - boxes[3].rect.center().x()) < 1e-6);      // centre
    QCOMPARE(cells[2].text, QStringLiteral("1.00"));
}

void TestListPrint::pdfHasTheLaidOutPages()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    ListModel m;
    fillStock(m, 150);
    int expected = 0;
    {
        QPdfWriter pdf(path);
        ListPrintLayout layout(pdf);
        const QList<PrintPage> pages = layout.layout(m, QStringLiteral("库存信息"));
        expected = pages.size();
        QVERIFY(layout.paint(pdf, pages));
    }
    QCOMPARE(pdfPages(path), expected);
    // Painted page by page as it is laid out: the same pages.
    const QString streamed = dir.filePath(QStringLiteral("streamed.pdf"));
    {
        QPdfWriter pdf(streamed);
        ListPrintLayout layout(pdf);
        int seen = 0;
        // The callback gets each page as it is laid out, and returning false stops layout, which
        // then returns false. The first call returns true (1 < 2) and the second false.
        QVERIFY(!layout.layout(m, QStringLiteral("库存信息"), {}, [&seen](const PrintPage&) { return ++seen < 2; }));
        QCOMPARE(seen, 2); // stopped when asked
        // print lays out and paints in one pass and must give the same page count as laying out
        // first.
        QVERIFY(layout.print(pdf, m, QStringLiteral("库存信息")));
    }
    QCOMPARE(pdfPages(streamed), expected);
    QVERIFY(inkOnFirstPage(path, dir.path()) > 0.005);
    // A figure (a chart) goes on a page after the list, as wide as the
    // table, its proportions kept, inside the page.
    const QString figured = dir.filePath(QStringLiteral("figure.pdf"));
    {
        QPdfWriter pdf(figured);
        ListPrintLayout layout(pdf);
        QImage chart(1200, 700, QImage::Format_RGB32);
        chart.fill(Qt::darkBlue);
        const PrintPage page = layout.figurePage(chart);
        QCOMPARE(page.size(), 1);
        const QRectF r = page.first().rect;
        // The figure is 90 % of the page wide, and the cross-multiplied check keeps the 1200:700
        // ratio.
        QCOMPARE(qRound(r.width()), qRound(layout.pageWidth() * 0.9));
        QCOMPARE(qRound(r.width() * 700), qRound(r.height() * 1200));
        QVERIFY(QRectF(0, 0, layout.pageWidth(), layout.pageHeight()).contains(r));
        // A null image gives no page at all.
        QVERIFY(layout.figurePage(QImage()).isEmpty());
        // The figure page is passed in after the list pages, so the PDF has one page more.
        QVERIFY(layout.print(pdf, m, QStringLiteral("库存信息"), {}, {page}));
    }
    QCOMPARE(pdfPages(figured), expected + 1);
}

void TestListPrint::noReportPrinterNoPrint()
{
    test::TempShop shop;
    ListModel m;
    fillStock(m, 3);
    // An empty name and the name of a printer that is not installed are both refused with the same
    // settings message.
    for (const QString& name : {QString(), QStringLiteral("没有这台打印机")}) {
        SettingsStore(shop.db()).update({{QStringLiteral("报表打印机名称"), name}});
        test::ScriptedPrompt p;
        QVERIFY(!gPrintListView(shop.db(), p, m, QStringLiteral("库存信息")));
        QCOMPARE(p.shown, QStringList{QStringLiteral("请先单击系统设置菜单项选择可用的报表打印机，再进行打印。")});
    }
}

void TestListPrint::refusingQueueSaysWhy_data()
{
    QTest::addColumn<QString>("accepting");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reasons");
    QTest::addColumn<QString>("said"); // "" when the queue takes jobs
    // These are IPP printer-state values: 3 idle, 4 processing, 5 stopped. A "none" reason counts
    // as no reason.
    QTest::newRow("idle") << "true" << "3" << "" << "none" << "";
    QTest::newRow("printing") << "true" << "4" << "" << "none" << "";
    // When the queue does not accept jobs, the message carries the queue's printer-state-message.
    QTest::newRow("rejecting") << "false" << "3" << "Rejecting Jobs" << "none"
                               << "打印队列不接受打印任务：Rejecting Jobs";
    QTest::newRow("stopped") << "true" << "5" << "" << "paused" << "打印队列已停止：paused";
    // With no reason, the stopped message ends in a full stop instead of a reason.
    QTest::newRow("stopped, no reason") << "true" << "5" << "" << "none" << "打印队列已停止。";
}

void TestListPrint::refusingQueueSaysWhy()
{
    QFETCH(QString, accepting);
    QFETCH(QString, state);
    QFETCH(QString, message);
    QFETCH(QString, reasons);
    QFETCH(QString, said);
    const QMap<QString, QString> attributes{{"printer-is-accepting-jobs", accepting},
                                            {"printer-state", state},
                                            {"printer-state-message", message},
                                            {"printer-state-reasons", reasons}};
    QCOMPARE(queueRefusal(attributes), said);
}

void TestListPrint::printsThroughRealQueue()
{
    const QString queue = qEnvironmentVariable("MERXA_TEST_PRINTER");
    if (queue.isEmpty() || !installedPrinters().contains(queue))
        QSKIP("no cups-pdf queue is set up (scripts/test.sh sets one up as root)");
    const QString outDir = qEnvironmentVariable("MERXA_TEST_PDF_DIR", QDir::homePath() + QStringLiteral("/PDF"));
    test::TempShop shop;
    SettingsStore(shop.db()).update({{QStringLiteral("报表打印机名称"), queue}});
    ListModel m;
    fillStock(m, 150);
    // The timestamp makes the title unique, and the output PDF is looked up by it as a file-name
    // prefix.
    const QString title = QStringLiteral("MerxaListTest%1").arg(QDateTime::currentMSecsSinceEpoch());
    test::ScriptedPrompt p;
    QVERIFY(gPrintListView(shop.db(), p, m, title));
    QVERIFY(p.shown.isEmpty());

    // The PDF appears when the print server has finished the job.
    QFileSystemWatcher watcher({outDir});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    QString found;
    for (int i = 0; i < 20 && found.isEmpty(); ++i) {
        for (const QFileInfo& f : QDir(outDir).entryInfoList({title + QStringLiteral("*.pdf")}, QDir::Files))
            if (f.size() > 0 && pdfPages(f.filePath()) > 0)
                found = f.filePath();
        if (found.isEmpty())
            changed.wait(30000);
    }
    QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("no PDF for %1 in %2").arg(title, outDir)));
    QVERIFY(pdfPages(found) >= 3);
    QTemporaryDir png;
    QVERIFY(inkOnFirstPage(found, png.path()) > 0.005);
    QFile::remove(found);

    // The same queue rejecting jobs, then stopped: the warning gives the
    // print server's reason and nothing is reported printed.
    const struct {
        const char* off;
        const char* on;
        const char* said;
    } refusals[] = {{"cupsreject", "cupsaccept", "打印队列不接受打印任务"}, {"cupsdisable", "cupsenable", "打印队列已停止"}};
    for (const auto& r : refusals) {
        QCOMPARE(QProcess::execute(QString::fromLatin1(r.off), {queue}), 0);
        test::ScriptedPrompt refused;
        const bool printed = gPrintListView(shop.db(), refused, m, title);
        // The queue is restored before the checks, so a failed check does not leave it refusing
        // jobs.
        QCOMPARE(QProcess::execute(QString::fromLatin1(r.on), {queue}), 0);
        QVERIFY(!printed);
        QCOMPARE(refused.shown.size(), 1);
        QVERIFY2(refused.last().contains(QString::fromUtf8(r.said)), qPrintable(refused.last()));
    }
}

QTEST_MAIN(TestListPrint)
#include "tst_listprint.moc"
