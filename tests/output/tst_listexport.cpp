/*
 * Checks list export end to end: format codes map to file extensions, a typed name plus a code
 * resolves to a final path and file kind, and real files written by ExportListView and
 * writeSheetFile are read back by a Python reader script found through MERXA_TEST_SCRIPTS. The
 * reader returns one JSON object whose rows hold [type, value] pairs per cell, so tests compare
 * "type:text" strings. ScriptedPrompt gives the scripted answers to the selected-rows question and
 * records every message, title and default answer shown. The cases cover empty lists, cancelling,
 * failed writes, the xls row limit, a large workbook and charts in xlsx.
 */
#include "output/ListExport.h"
#include "support/ScriptedPrompt.h"
#include "core/ListModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace merxa;
using Answer = Prompt::Answer;

namespace {

// Reads a spreadsheet file back with the independent reader script.
QJsonObject readBack(const QString& path, const char* script = "read_sheet.py")
{
    // Runs the script with the file path as its only argument. The five-minute limit leaves room
    // for the 65536-row workbook.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {qEnvironmentVariable("MERXA_TEST_SCRIPTS") + u'/' + QString::fromUtf8(script), path});
    // On a timeout or a nonzero exit, stderr is logged and an empty object is returned, so the
    // caller's "rows" array is empty and its size checks fail.
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A goods list: code, name, a hidden key, amount (number), date.
void fillGoods(ListModel& m)
{
    // Each column is heading, width, alignment and type tag. The width-0 key column must not
    // appear in any export. The "string", "number" and "Date" tags decide the cell formats checked
    // in everyFormatReadsBack.
    m.setColumns({{QStringLiteral("商品编号"), 90, Qt::AlignLeft, QStringLiteral("string")},
                  {QStringLiteral("商品名称"), 160, Qt::AlignLeft, QString()},
                  {QStringLiteral("内部键"), 0, Qt::AlignLeft, QString()},
                  {QStringLiteral("金额"), 80, Qt::AlignRight, QStringLiteral("number")},
                  {QStringLiteral("过期日期"), 90, Qt::AlignLeft, QStringLiteral("Date")}});
    // The rows cover a leading-zero code, a name with a quote and a comma (CSV quoting), a
    // negative amount, an amount and a date that do not parse, and empty cells.
    m.setRows({{"0012", "可口可乐 330ml", "k1", "1234.5", "2026-05-01"},
               {"6901234567892", "康师傅\"红烧\"牛肉面,袋装", "k2", "-3.25", ""},
               {"A-3", "", "k3", "不是数字", "没有日期"}});
}

QString cellText(const QJsonArray& cell)
{
    // Cell index 1 holds the value. Numbers print with up to 15 significant digits in 'g' form, so
    // 1234.5 gives "1234.5" and -3.25 gives "-3.25", with no trailing zeros or exponent.
    return cell.at(1).isDouble() ? QString::number(cell.at(1).toDouble(), 'g', 15) : cell.at(1).toString();
}

} // namespace

class TestListExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatCodes_data();
    void formatCodes();
    void fileNames_data();
    void fileNames();
    void nothingToExportOrCancelled();
    void everyFormatReadsBack_data();
    void everyFormatReadsBack();
    void onlySelectedRowsOnYes();
    void writeFailureIsReported();
    void largeWorkbookWithLongStrings();
    void tooManyRowsForXls();
    void chartInWorkbook();
};

void TestListExport::formatCodes_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("ext");
    QTest::newRow("slk") << QList<int>{2} << "slk";
    QTest::newRow("wks") << QList<int>{4} << "wks";
    QTest::newRow("wk1") << QList<int>{5, 30, 31} << "wk1";
    QTest::newRow("csv") << QList<int>{6, 22, 23} << "csv";
    QTest::newRow("dbf") << QList<int>{7, 8, 11} << "dbf";
    QTest::newRow("txt") << QList<int>{19, 20, 42, -4158} << "txt";
    QTest::newRow("xls") << QList<int>{27, 29, 33, 35, 39, 43, -4143} << "xls";
    QTest::newRow("prn") << QList<int>{36} << "prn";
    QTest::newRow("htm") << QList<int>{44} << "htm";
    QTest::newRow("xlsx") << QList<int>{51} << "xlsx";
    // Any code not listed above, including 0, negatives and 100, falls back to the "dat"
    // extension.
    QTest::newRow("other") << QList<int>{0, 1, 3, 100, -1} << "dat";
}

void TestListExport::formatCodes()
{
    QFETCH(QList<int>, codes);
    QFETCH(QString, ext);
    for (int c : codes)
        QCOMPARE(extensionForFormatCode(c), ext);
}

void TestListExport::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    const int xls = int(SheetFileKind::Xls), xlsx = int(SheetFileKind::Xlsx), csv = int(SheetFileKind::Csv);
    // With no dot in the name, the code's extension is appended: -4143 gives ".xls".
    QTest::newRow("no dot gets .xls") << "/home/店主/库存信息" << -4143 << "/home/店主/库存信息.xls" << xls;
    QTest::newRow("dot kept") << "/home/a/库存.xls" << -4143 << "/home/a/库存.xls" << xls;
    // A dot anywhere in the path, even in a folder name, keeps the name exactly as given.
    QTest::newRow("dot in folder") << "/home/a.b/库存" << -4143 << "/home/a.b/库存" << xls;
    // An extension already in the name decides the kind over the code, and the match ignores case
    // (".CSV" gives Csv).
    QTest::newRow("xlsx by name") << "/tmp/r.xlsx" << -4143 << "/tmp/r.xlsx" << xlsx;
    QTest::newRow("csv by name") << "/tmp/r.CSV" << -4143 << "/tmp/r.CSV" << csv;
    QTest::newRow("csv code") << "/tmp/r" << 6 << "/tmp/r.csv" << csv;
    QTest::newRow("xlsx code") << "/tmp/r" << 51 << "/tmp/r.xlsx" << xlsx;
    // An unknown code gives ".dat", yet the kind written stays Xls.
    QTest::newRow("other code") << "/tmp/r" << 99 << "/tmp/r.dat" << xls;
}

void TestListExport::fileNames()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, path);
    QFETCH(int, kind);
    const ExportTarget t = exportTarget(name, code);
    QCOMPARE(t.path, path);
    QCOMPARE(int(t.kind), kind);
}

void TestListExport::nothingToExportOrCancelled()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a"));
    ListModel empty;
    empty.setColumns({{QStringLiteral("商品编号")}});
    test::ScriptedPrompt p;
    // Arguments are prompt, model, current row (-1 for none), selected rows, name and format code.
    // An empty model is refused with one message and title, and no question is asked.
    QVERIFY(!ExportListView(p, empty, -1, {}, name, kWorkbookFormat));
    QCOMPARE(p.shown, QStringList{QStringLiteral("表格没有任何资料。")});
    QCOMPARE(p.titles, QStringList{QStringLiteral("输出失败")});

    ListModel goods;
    fillGoods(goods);
    test::ScriptedPrompt cancel;
    // A Cancel answer to the selected-rows question stops the export. The question offers No as
    // its default, and the directory stays empty, so nothing is written.
    cancel.answers = {Answer::Cancel};
    QVERIFY(!ExportListView(cancel, goods, 0, {0}, name, kWorkbookFormat));
    QCOMPARE(cancel.shown, QStringList{QStringLiteral("只输出选择列数之资料？")});
    QCOMPARE(cancel.titles, QStringList{QStringLiteral("汇出选择列数")});
    QCOMPARE(cancel.defaultAnswers, QList<Answer>{Answer::No});
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestListExport::everyFormatReadsBack_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("ext");
    QTest::newRow("xls") << kWorkbookFormat << "xls";
    QTest::newRow("xlsx") << kXlsxFormat << "xlsx";
    QTest::newRow("csv") << kCsvFormat << "csv";
}

void TestListExport::everyFormatReadsBack()
{
    QFETCH(int, code);
    QFETCH(QString, ext);
    QTemporaryDir dir;
    ListModel goods;
    fillGoods(goods);
    test::ScriptedPrompt p; // answers No: every row
    QString saved;
    // The name has no dot, so the code's extension is appended, and the final path comes back
    // through the last argument.
    QVERIFY(ExportListView(p, goods, 0, {0}, dir.filePath(QStringLiteral("商品清单")), code, {}, {}, &saved));
    QCOMPARE(saved, dir.filePath(QStringLiteral("商品清单.") + ext));
    const QJsonObject sheet = readBack(saved);
    const QJsonArray rows = sheet.value("rows").toArray();
    // One heading row plus the three data rows.
    QCOMPARE(rows.size(), 4);

    // Expected cells: the hidden column is left out; in the workbooks the
    // number column holds numbers and the date column dates where they parse.
    const bool book = ext != "csv";
    const QList<QStringList> expect = {
        {"s:商品编号", "s:商品名称", "s:金额", "s:过期日期"},
        {"s:0012", "s:可口可乐 330ml", book ? "n:1234.5" : "s:1234.5", book ? "d:2026-05-01" : "s:2026-05-01"},
        {"s:6901234567892", "s:康师傅\"红烧\"牛肉面,袋装", book ? "n:-3.25" : "s:-3.25", "e:"},
        {"s:A-3", "e:", "s:不是数字", "s:没有日期"},
    };
    for (int r = 0; r < expect.size(); ++r) {
        const QJsonArray row = rows.at(r).toArray();
        QCOMPARE(row.size(), 4);
        for (int c = 0; c < 4; ++c) {
            const QJsonArray cell = row.at(c).toArray();
            QCOMPARE(cell.at(0).toString() + u':' + cellText(cell), expect[r][c]);
        }
    }
    if (book) {
        // Formats of row 1, the first data row. Column 0's "@" text format keeps "0012" from
        // losing its zeros.
        const QJsonArray fmt = sheet.value("formats").toArray().at(1).toArray();
        QCOMPARE(fmt.at(0).toString(), QStringLiteral("@"));
        // Money as the list shows it: 1234.50, no thousands separator, no
        // trailing space; codes stay text.
        QCOMPARE(fmt.at(2).toString(), QStringLiteral("0.00"));
        QCOMPARE(fmt.at(3).toString().toLower(), QStringLiteral("yyyy-mm-dd"));
        // Every entry the reader reports under "bold" must be true.
        for (const QJsonValue b : sheet.value("bold").toArray())
            QVERIFY(b.toBool());
    }
}

void TestListExport::onlySelectedRowsOnYes()
{
    QTemporaryDir dir;
    ListModel goods;
    fillGoods(goods);
    test::ScriptedPrompt p;
    // Answering Yes exports only the selected rows. Selection {1} gives the heading plus the
    // second goods row, whose code is checked below.
    p.answers = {Answer::Yes};
    QString saved;
    QVERIFY(ExportListView(p, goods, 1, {1}, dir.filePath(QStringLiteral("one.xls")), kWorkbookFormat, {}, {}, &saved));
    const QJsonArray rows = readBack(saved).value("rows").toArray();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).toArray().at(0).toArray().at(1).toString(), QStringLiteral("6901234567892"));

    // Widths as the list shows them: a column the user narrowed to 0 goes too.
    QVERIFY(ExportListView(p, goods, 0, {0}, dir.filePath(QStringLiteral("two.csv")), kWorkbookFormat,
                           {90, 0, 0, 80, 90}, {}, &saved));
    QCOMPARE(readBack(saved).value("rows").toArray().at(0).toArray().size(), 3);
}

void TestListExport::writeFailureIsReported()
{
    ListModel goods;
    fillGoods(goods);
    QTemporaryDir dir;
    // Three paths in a folder that does not exist, and the temporary directory's "." (a directory,
    // not a file), must all fail.
    for (const QString& name : {QStringLiteral("/nonexistent-merxa-folder/a.xls"),
                                QStringLiteral("/nonexistent-merxa-folder/a.xlsx"),
                                QStringLiteral("/nonexistent-merxa-folder/a.csv"), dir.path() + QStringLiteral("/.")}) {
        test::ScriptedPrompt p;
        QVERIFY2(!ExportListView(p, goods, 0, {0}, name, kWorkbookFormat), qPrintable(name));
        // The two messages are the selected-rows question, answered No by default, and then the
        // save error.
        QCOMPARE(p.shown.size(), 2);
        QVERIFY2(p.last().startsWith(QStringLiteral("无法保存文件")), qPrintable(p.last()));
        QCOMPARE(p.titles.last(), QStringLiteral("输出失败"));
        // Chinese words only, besides the names quoted.
        QString words = p.last();
        // Quoted file names are removed first; what remains must contain no Latin letters.
        words.remove(QRegularExpression(QStringLiteral("“[^”]*”")));
        QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(p.last()));
    }
}

void TestListExport::largeWorkbookWithLongStrings()
{
    // Enough distinct Chinese text to spread the string table over many
    // continuation records (one string longer than a record) and the file
    // over more than 109 allocation sectors.
    ListModel m;
    m.setColumns({{QStringLiteral("编号")}, {QStringLiteral("名称")}, {QStringLiteral("备注")}});
    QVector<ListRow> rows;
    // There are 65535 data rows plus the heading, which is 65536 rows, exactly the xls limit. Row
    // 7 carries a 5001-character remark, longer than one record.
    const int n = 65535;
    for (int i = 0; i < n; ++i)
        rows << ListRow{QStringLiteral("N%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("商品名称第%1号").arg(i),
                        i == 7 ? QString(5000, QChar(u'长')) + QStringLiteral("尾") : QStringLiteral("备注%1").arg(i)};
    m.setRows(rows);
    QTemporaryDir dir;
    test::ScriptedPrompt p;
    QString saved;
    QVERIFY(ExportListView(p, m, 0, {0}, dir.filePath(QStringLiteral("big")), kWorkbookFormat, {}, {}, &saved));
    // A 512-byte allocation sector lists 128 sectors of 512 bytes. The 109 held in the header
    // therefore cover 109 × 128 × 512 = 7,143,424 bytes, and the file must be larger than that.
    QVERIFY(QFileInfo(saved).size() > 109 * 128 * 512);
    const QJsonArray back = readBack(saved).value("rows").toArray();
    QCOMPARE(back.size(), n + 1);
    // Every cell of every data row is compared, and the test stops at the first mismatch with its
    // row and column.
    for (int i = 0; i < n; ++i) {
        const QJsonArray r = back.at(i + 1).toArray();
        for (int c = 0; c < 3; ++c)
            if (r.at(c).toArray().at(1).toString() != rows[i][c])
                QFAIL(qPrintable(QStringLiteral("row %1 column %2 differs").arg(i).arg(c)));
    }
}

void TestListExport::tooManyRowsForXls()
{
    ListModel m;
    m.setColumns({{QStringLiteral("编号")}});
    // 65536 data rows plus the heading row are one more than xls allows.
    QVector<ListRow> rows(65536, ListRow{QStringLiteral("x")});
    m.setRows(rows);
    QTemporaryDir dir;
    test::ScriptedPrompt p;
    QVERIFY(!ExportListView(p, m, 0, {0}, dir.filePath(QStringLiteral("big.xls")), kWorkbookFormat));
    QCOMPARE(p.last(), QStringLiteral("无法保存文件“big.xls”：xls 工作表最多 65536 行、256 列，资料超过上限，"
                                      "请改存为 xlsx 格式。"));
    // The refused export leaves no partial file behind.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("big.xls"))));
    // The same rows go to an .xlsx file.
    QVERIFY(ExportListView(p, m, 0, {0}, dir.filePath(QStringLiteral("big.xlsx")), kWorkbookFormat));
}

void TestListExport::chartInWorkbook()
{
    // Totals by brand: 序号, 项目, then an amount per kind; the chart shows
    // the three amount columns over the two rows, named by their headings.
    const SheetTable plain = SheetTable::fromRows(
        {QStringLiteral("序号"), QStringLiteral("项目"), QStringLiteral("零售金额"), QStringLiteral("批发金额"),
         QStringLiteral("配送金额")},
        {CellFormat::Text, CellFormat::Text, CellFormat::Number, CellFormat::Number, CellFormat::Number},
        {{"1", "清泉", "40.00", "0.00", "40.00"}, {"2", "山泉", "0.00", "20.00", "0.00"}});
    SheetTable withChart = plain;
    // The chart has a title, category column 1 (项目) and value columns 2–4, the three amounts.
    withChart.chart = {QStringLiteral("应收金额"), 1, {2, 3, 4}};
    QTemporaryDir dir;
    QString error;
    const QString xlsx = dir.filePath(QStringLiteral("s.xlsx"));
    QVERIFY2(writeSheetFile(xlsx, SheetFileKind::Xlsx, withChart, &error), qPrintable(error));
    const QJsonArray charts = readBack(xlsx, "read_chart.py").value("charts").toArray();
    QCOMPARE(charts.size(), 1);
    const QJsonObject c = charts[0].toObject();
    QCOMPARE(c.value("type").toArray().first().toString(), QStringLiteral("barChart"));
    QCOMPARE(c.value("title").toString(), QStringLiteral("应收金额"));
    const QJsonArray series = c.value("series").toArray();
    QCOMPARE(series.size(), 3);
    // Series names are heading cells (C1 for column 2), categories are column B's two data rows,
    // and the third series takes its values from column E.
    QCOMPARE(series[0].toObject().value("name").toString(), QStringLiteral("Sheet1!$C$1"));
    QCOMPARE(series[0].toObject().value("categories").toString(), QStringLiteral("Sheet1!$B$2:$B$3"));
    QCOMPARE(series[2].toObject().value("values").toString(), QStringLiteral("Sheet1!$E$2:$E$3"));
    // The table itself is unchanged by its chart.
    QCOMPARE(readBack(xlsx).value("rows"), [&] {
        const QString again = dir.filePath(QStringLiteral("plain.xlsx"));
        writeSheetFile(again, SheetFileKind::Xlsx, plain, &error);
        return readBack(again).value("rows");
    }());
    // Without a chart, or in an .xls file, there is none.
    QVERIFY(readBack(dir.filePath(QStringLiteral("plain.xlsx")), "read_chart.py").value("charts").toArray().isEmpty());
    // For xls only a successful write is checked.
    QVERIFY(writeSheetFile(dir.filePath(QStringLiteral("s.xls")), SheetFileKind::Xls, withChart, &error));

    // A chart of its own figures: they stand beside the table (one column
    // gap), the note under them, and the bars refer to them.
    SheetTable withBars = plain;
    withBars.chart.title = QStringLiteral("应收金额");
    // Bars hold categories, series names, values per category (清泉 80 and 0, 山泉 0 and 20) and a
    // note.
    withBars.chart.bars = {{QStringLiteral("清泉"), QStringLiteral("山泉")},
                           {QStringLiteral("零售"), QStringLiteral("批发")},
                           {{80, 0}, {0, 20}},
                           QStringLiteral("其他 3 项：零售 1.00，批发 0.00，合计 1.00")};
    const QString bars = dir.filePath(QStringLiteral("bars.xlsx"));
    QVERIFY2(writeSheetFile(bars, SheetFileKind::Xlsx, withBars, &error), qPrintable(error));
    const QJsonArray barCharts = readBack(bars, "read_chart.py").value("charts").toArray();
    QCOMPARE(barCharts.size(), 1);
    const QJsonArray barSeries = barCharts[0].toObject().value("series").toArray();
    QCOMPARE(barSeries.size(), 2);
    // The table fills A–E and F stays empty as the one-column gap. Categories go in G and the two
    // series in H and I, each over rows 2–3.
    QCOMPARE(barSeries[0].toObject().value("categories").toString(), QStringLiteral("Sheet1!$G$2:$G$3"));
    QCOMPARE(barSeries[1].toObject().value("values").toString(), QStringLiteral("Sheet1!$I$2:$I$3"));
    const QJsonArray rows = readBack(bars).value("rows").toArray();
    // Row 0 holds the series names from H onward, and row 1 holds 清泉 in G with 80 in H.
    QCOMPARE(rows[0].toArray()[7].toArray()[1].toString(), QStringLiteral("零售"));
    QCOMPARE(rows[1].toArray()[6].toArray()[1].toString(), QStringLiteral("清泉"));
    QCOMPARE(rows[1].toArray()[7].toArray()[1].toDouble(), 80.0);
    // The note sits in G on the fourth row, directly under the two figure rows.
    QCOMPARE(rows[3].toArray()[6].toArray()[1].toString(), withBars.chart.bars.note);
}

QTEST_GUILESS_MAIN(TestListExport)
#include "tst_listexport.moc"
