// The goods import with a supplier's whole catalogue: 50,000 rows from an
// .xlsx and from a .csv, each into a new shop (every row added) and again
// into the same shop with updating chosen (every row updated). Each figure
// is the whole import as the owner waits for it: reading the file, checking
// every row, and storing in one transaction (with the goods search index).
// The target is under 10 s for each.
//   bench_import [--rows N] [--dir DIR]
#include "Machine.h"

#include "masterdata/GoodsImport.h"
#include "output/SheetReader.h"
#include "store/Database.h"
#include "store/GoodsSearch.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <xlsxwriter.h>

using namespace merxa;

namespace {

// The nine column titles in the order rowOf fills its cells; writeXlsx writes exactly nine header
// cells, so both lists must stay the same length.
const char* const kHeader[] = {"商品编号", "商品名称", "商品类别", "规格", "单位", "品牌", "零售价", "批发价", "备注"};
const char* const kUnits[] = {"瓶", "包", "袋", "盒", "千克"};
const char* const kWords[] = {"牛肉", "米粉", "矿泉水", "薯片", "酸奶", "面包", "洗发水", "纸巾", "大米", "茶叶"};

QStringList rowOf(int i)
{
    // The goods code is "69" plus 100000000+i padded to 11 digits, so i=7 gives "6900100000007".
    // The name also carries i, so every row is distinct. The retail price for i=1000 is 1 + 3/10 =
    // "1.30". Only every fifth row gets a note.
    return {QStringLiteral("69%1").arg(100000000 + i, 11, 10, QChar(u'0')),
            QStringLiteral("%1%2号 %3g").arg(QString::fromUtf8(kWords[i % 10])).arg(i).arg(100 + i % 400),
            QStringLiteral("食品"),
            QStringLiteral("%1g").arg(100 + i % 400),
            QString::fromUtf8(kUnits[i % 5]),
            QStringLiteral("品牌%1").arg(i % 40),
            QString::number(1 + (i % 997) / 10.0, 'f', 2),
            QString::number(0.8 + (i % 997) / 12.0, 'f', 2),
            i % 5 == 0 ? QStringLiteral("进口") : QString()};
}

void writeCsv(const QString& path, int rows)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QStringList header;
    for (const char* h : kHeader)
        header << QString::fromUtf8(h);
    // Fields are joined with bare commas and no quoting, which works only because no generated
    // field contains a comma.
    f.write(header.join(u',').toUtf8() + '\n');
    for (int i = 0; i < rows; ++i)
        f.write(rowOf(i).join(u',').toUtf8() + '\n');
}

void writeXlsx(const QString& path, int rows)
{
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (int c = 0; c < 9; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), kHeader[c], nullptr);
    for (int i = 0; i < rows; ++i) {
        const QStringList r = rowOf(i);
        for (int c = 0; c < r.size(); ++c) {
            // The two price columns go in as numbers so the sheet holds numeric cells like a real
            // catalogue. Empty strings are skipped, leaving the note cell absent. Data starts at
            // sheet row 1, below the header at row 0.
            if (c == 6 || c == 7)
                worksheet_write_number(ws, lxw_row_t(i + 1), lxw_col_t(c), r.at(c).toDouble(), nullptr);
            else if (!r.at(c).isEmpty())
                worksheet_write_string(ws, lxw_row_t(i + 1), lxw_col_t(c), r.at(c).toUtf8().constData(), nullptr);
        }
    }
    // The file is produced only when the workbook is closed; without this call nothing usable is
    // on disk.
    workbook_close(wb);
}

// A new shop with the units and the category the rows name.
void openShop(Database& db, const QString& dir)
{
    // The units and the 食品 category are inserted before any import so that every generated row's
    // unit and category can be found.
    QDir().mkpath(dir);
    db.open(dir);
    for (const char* unit : kUnits)
        db.insert(QStringLiteral("基本计量单位"), {{"编号", QString::fromUtf8(unit)}, {"名称", QString::fromUtf8(unit)}});
    db.insert(QStringLiteral("商品类别"), {{"key", "1_1"}, {"parent", "1_"}, {"text", "食品"}});
}

// One whole import; the rows added and updated, the times of its parts.
double importOnce(Database& db, const QString& path, bool update, int* added, int* updated, double parts[3])
{
    // t times the whole import. part is restarted for each phase: parts[0] is reading, parts[1] is
    // checking, parts[2] is storing.
    QElapsedTimer t, part;
    t.start();
    part.start();
    const Sheet sheet = SheetReader::read(path);
    parts[0] = double(part.nsecsElapsed()) / 1e6;
    part.restart();
    // The first sheet row is taken as the header for matching columns. With update false, existing
    // codes are not counted as updated.
    const goodsimport::Plan plan =
        goodsimport::check(db, sheet, goodsimport::matchColumns(sheet.rows.value(0).cells), update);
    parts[1] = double(part.nsecsElapsed()) / 1e6;
    part.restart();
    goodsimport::apply(db, plan, QStringLiteral("bench"));
    parts[2] = double(part.nsecsElapsed()) / 1e6;
    *added = int(plan.added.size());
    *updated = int(plan.updated.size());
    // Only the count and the first reason are printed, so a refused catalogue is visible without
    // flooding the output.
    if (!plan.refused.isEmpty())
        std::printf("refused %d rows, first: %s\n", int(plan.refused.size()),
                    qPrintable(plan.refused.first().reason));
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    QCommandLineOption rowsOpt(QStringLiteral("rows"), QStringLiteral("rows of the catalogue"), QStringLiteral("N"),
                               QStringLiteral("50000"));
    QCommandLineOption dirOpt(QStringLiteral("dir"), QStringLiteral("work folder (default: a temporary one)"),
                              QStringLiteral("DIR"));
    p.addOptions({rowsOpt, dirOpt});
    p.process(app);
    // A non-numeric --rows gives 0, and the files then hold only the header.
    const int rows = p.value(rowsOpt).toInt();
    QTemporaryDir temp;
    const QString dir = p.isSet(dirOpt) ? p.value(dirOpt) : temp.path();
    // A given folder is emptied first so both shops start new and the add pass really adds every
    // row.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);

    const QString xlsx = dir + QStringLiteral("/goods.xlsx"), csv = dir + QStringLiteral("/goods.csv");
    QElapsedTimer t;
    t.start();
    writeXlsx(xlsx, rows);
    writeCsv(csv, rows);
    std::printf("files of %d rows written in %.0f ms (xlsx %lld KB, csv %lld KB)\n", rows,
                double(t.nsecsElapsed()) / 1e6, QFile(xlsx).size() / 1024, QFile(csv).size() / 1024);

    for (const QString& file : {xlsx, csv}) {
        // Each format gets its own shop folder (shop-xlsx, shop-csv), so the csv import never
        // meets goods added from the xlsx.
        const QString shopDir = dir + QStringLiteral("/shop-") + QFileInfo(file).suffix();
        Database db;
        openShop(db, shopDir);
        bench::Machine machine(QDir(shopDir).filePath(QString::fromLatin1(Database::FileName)));
        const QByteArray name = QFileInfo(file).suffix().toUtf8();
        int added = 0, updated = 0;
        double parts[3];
        // The order matters: the first pass fills the empty shop, and the second pass finds every
        // code already present and updates it.
        for (const bool update : {false, true}) {
            const double ms = importOnce(db, file, update, &added, &updated, parts);
            if (update)
                machine.figure(ms, "import %s again, updating: %d updated in %.0f ms", name.constData(), updated, ms);
            else
                machine.figure(ms, "import %s, new shop: %d added in %.0f ms", name.constData(), added, ms);
            std::printf("  of which reading %.0f ms, checking %.0f ms, storing %.0f ms\n", parts[0], parts[1], parts[2]);
        }
        QElapsedTimer index;
        index.start();
        {
            // Dropping and recreating the search index in one transaction times the index work
            // alone, apart from the import.
            Transaction tx(db);
            GoodsSearch::drop(db);
            GoodsSearch::create(db);
            tx.commit();
        }
        const double indexMs = double(index.nsecsElapsed()) / 1e6;
        machine.figure(indexMs, "  the goods search index alone made again over %d goods in %.0f ms", rows, indexMs);
    }
    return 0;
}
