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
    Number,  // "#,##0.00_);(#,##0.00)", right-aligned; numeric texts become numbers
    Date,    // "yyyy-mm-dd", right-aligned; "yyyy-MM-dd" texts become dates
};

struct SheetTable {
    QStringList headings;
    QVector<CellFormat> formats; // one per heading
    QVector<QStringList> rows;   // display texts, one per heading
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
