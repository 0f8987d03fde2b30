#pragma once
// Reads the first sheet of a spreadsheet file as rows of texts: .csv
// (UTF-8 or GB18030, told apart by whether the bytes are valid UTF-8, or
// as chosen), .xls (libfreexl) and .xlsx (a zip archive read with libzip,
// its shared strings and first sheet with QXmlStreamReader; only the cells
// are read: no styles, formulas give their stored result).
//
// Numbers come as plain texts ("12.5", "6901234567890"); a date cell of
// .xls comes as "yyyy-MM-dd", one of .xlsx as the day number it stores.
#include <QList>
#include <QString>
#include <QStringList>

namespace merxa {

struct SheetRow {
    int number = 0;    // the row's number in the sheet, the first row being 1
    QStringList cells; // from column A on; trailing empty cells may be missing
};

struct Sheet {
    QList<SheetRow> rows; // the rows holding anything, in order
    QString error;        // why the file could not be read; empty when read

    bool ok() const { return error.isEmpty(); }
};

namespace SheetReader {

enum class Encoding { Detect, Utf8, Gb18030 };

// The file types the readers know, for a file dialog's filter.
QString fileFilter();
// Reads by the file's suffix (.csv, .txt, .xls, .xlsx).
Sheet read(const QString& path, Encoding encoding = Encoding::Detect);

Sheet readCsv(const QString& path, Encoding encoding = Encoding::Detect);
// The same from bytes already read: the encoding actually used in *used.
Sheet parseCsv(const QByteArray& bytes, Encoding encoding, Encoding* used = nullptr);
Sheet readXls(const QString& path);
Sheet readXlsx(const QString& path);

// A number as a cell shows it: integers without a point, others with up to
// 15 significant digits ("12.5", "6901234567890").
QString numberText(double value);

} // namespace SheetReader
} // namespace merxa
