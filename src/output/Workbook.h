#pragma once
// Spreadsheet files written directly: an Excel 97-2003 workbook (BIFF8
// records in an OLE2 compound file), an Office Open XML workbook, and
// delimited text. One sheet of texts and numbers with a bold header row.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace merxa {

// How a column is formatted in the sheet.
enum class CellFormat {
    General, // as the spreadsheet program sees fit
    Text,    // "@": shown exactly as written
    Number,  // "0.00" as the lists show money, right-aligned; numeric texts become numbers
    Date,    // "yyyy-mm-dd", right-aligned; "yyyy-MM-dd" texts become dates
};

// Figures a chart draws that are not the table's rows (the largest groups of
// a statistic): written beside the table under their own headings, drawn as
// horizontal bars, the first category on top, each bar with its value; the
// note is a line under the figures.
struct SheetBars {
    QStringList categories;
    QStringList seriesNames;
    QVector<QVector<double>> values; // per series, one per category
    QString note;
    bool isEmpty() const { return categories.isEmpty() || seriesNames.isEmpty(); }
};

// A chart beside the table (written into .xlsx workbooks only). Without
// bars: a column chart with one series per value column, named by its
// heading, over the table's rows, the categories read from one column.
// With bars: the bars' figures and their chart.
struct SheetChart {
    QString title;
    int categoryColumn = 0;
    QVector<int> valueColumns;
    SheetBars bars;
};

// The rows are read one at a time while the file is written, straight from
// where they are kept (a list's model): no second copy of every row.
struct SheetTable {
    QStringList headings;
    QVector<CellFormat> formats; // one per heading
    int rowCount = 0;
    // The display texts of row r (0 <= r < rowCount), one per heading.
    std::function<QStringList(int r)> row;
    // A chart of the table's rows; no value columns: none.
    SheetChart chart;

    // A table over rows given at once (short lists, tests).
    static SheetTable fromRows(const QStringList& headings, const QVector<CellFormat>& formats,
                               const QVector<QStringList>& rows);
};

// Called as rows are written; returning false stops the writing.
using WriteProgress = std::function<bool(int done, int total)>;

enum class SheetFileKind { Xls, Xlsx, Csv, TabText };

// The BIFF8 workbook stream wrapped in its compound file, as bytes. At most
// 65535 rows below the header and 256 columns; *error explains otherwise.
QByteArray xlsFileBytes(const SheetTable& table, QString* error, const WriteProgress& progress = {});

// Writes the table to path in the given kind. On failure returns false with
// a Chinese reason in *error and leaves no half-written file behind.
bool writeSheetFile(const QString& path, SheetFileKind kind, const SheetTable& table, QString* error,
                    const WriteProgress& progress = {});

} // namespace merxa
