/*
 * Turns a list model into a SheetTable and writes it with writeSheetFile. exportTarget settles the
 * path and file kind, exportTable keeps the columns of nonzero width and reads cells only when the
 * writer asks for a row, and exportTableOfRows remaps those rows onto a list of indexes.
 * ExportListView refuses an empty list, asks which rows to export, then writes the table and shows
 * any error through the prompt.
 */
#include "output/ListExport.h"

#include "core/ListModel.h"
#include "core/Prompt.h"

#include <QFileInfo>

namespace merxa {

// Codes not listed fall through to "dat"; kXlsxFormat (51) gives "xlsx" and kCsvFormat (6) gives
// "csv".
QString extensionForFormatCode(int code)
{
    switch (code) {
    case 2: return QStringLiteral("slk");
    case 4: return QStringLiteral("wks");
    case 5: case 30: case 31: return QStringLiteral("wk1");
    case 6: case 22: case 23: return QStringLiteral("csv");
    case 7: case 8: case 11: return QStringLiteral("dbf");
    case 19: case 20: case 42: case -4158: return QStringLiteral("txt");
    case 27: case 29: case 33: case 35: case 39: case 43: case -4143: return QStringLiteral("xls");
    case 36: return QStringLiteral("prn");
    case 44: return QStringLiteral("htm");
    case kXlsxFormat: return QStringLiteral("xlsx");
    default: return QStringLiteral("dat");
    }
}

// The comparison ignores case, and "quantity" is a number too: "Money" gives Number, "Date" gives
// Date, "percent" gives General.
CellFormat cellFormatForTag(const QString& tag)
{
    const QString t = tag.toLower();
    if (t.isEmpty() || t == QStringLiteral("string") || t == QStringLiteral("text"))
        return CellFormat::Text;
    if (t == QStringLiteral("number") || t == QStringLiteral("money") || t == QStringLiteral("quantity"))
        return CellFormat::Number;
    if (t == QStringLiteral("date"))
        return CellFormat::Date;
    return CellFormat::General;
}

namespace {
SheetFileKind kindForExtension(const QString& ext)
{
    const QString e = ext.toLower();
    if (e == QStringLiteral("xlsx"))
        return SheetFileKind::Xlsx;
    if (e == QStringLiteral("csv"))
        return SheetFileKind::Csv;
    if (e == QStringLiteral("txt") || e == QStringLiteral("prn"))
        return SheetFileKind::TabText;
    return SheetFileKind::Xls;
}
} // namespace

ExportTarget exportTarget(const QString& fileName, int formatCode)
{
    // The dot may be anywhere in the name, and the kind comes from QFileInfo's suffix compared
    // without case, so "list.CSV" is kept and written as Csv.
    if (fileName.contains(u'.'))
        return {fileName, kindForExtension(QFileInfo(fileName).suffix())};
    // For "list" with code 6 the result is "list.csv" written as Csv; with an unknown code it is
    // "list.dat" written as Xls.
    const QString ext = extensionForFormatCode(formatCode);
    return {fileName + u'.' + ext, kindForExtension(ext)};
}

SheetTable exportTable(const ListModel& model, const QVector<int>& widths)
{
    SheetTable t;
    QList<int> cols;
    for (int c = 0; c < model.columnCount(); ++c) {
        // The given widths count only when there is one per model column; otherwise each column's
        // width in the model decides.
        const int w = widths.size() == model.columnCount() ? widths[c] : model.column(c).width;
        if (w == 0)
            continue;
        cols << c;
        t.headings << model.column(c).heading;
        t.formats << cellFormatForTag(model.column(c).tag);
    }
    t.rowCount = model.rowCount();
    // Cells are read only when the writer asks for row r; cols is copied into the callback, but
    // model is captured by reference.
    t.row = [&model, cols](int r) {
        QStringList line;
        line.reserve(cols.size());
        for (int c : cols)
            line << model.cell(r, c);
        return line;
    };
    return t;
}

SheetTable exportTableOfRows(const ListModel& model, const QList<int>& rows, const QVector<int>& widths)
{
    SheetTable t = exportTable(model, widths);
    t.rowCount = rows.size();
    // Row r of the table is the r-th entry of rows, so a duplicate entry is written twice and
    // every entry must be a valid model row.
    t.row = [all = t.row, rows](int r) { return all(rows.at(r)); };
    return t;
}

bool ExportListView(Prompt& prompt, ListModel& model, int currentRow, const QList<int>& selectedRows,
                    const QString& fileName, int formatCode, const QVector<int>& widths,
                    const WriteProgress& progress, QString* savedPath, const SheetChart& chart)
{
    if (currentRow < 0 || model.rowCount() == 0) {
        prompt.message(QStringLiteral("表格没有任何资料。"), QStringLiteral("输出失败"), Prompt::Icon::Information);
        return false;
    }
    const Prompt::Answer a = prompt.askYesNoCancel(QStringLiteral("只输出选择列数之资料？"),
                                                   QStringLiteral("汇出选择列数"), Prompt::Answer::No);
    if (a == Prompt::Answer::Cancel)
        return false;
    // Only an export of every row calls fetchAll; the selected rows are taken as the model holds
    // them now.
    if (a == Prompt::Answer::No)
        model.fetchAll();
    SheetTable table = a == Prompt::Answer::Yes ? exportTableOfRows(model, selectedRows, widths)
                                                : exportTable(model, widths);
    table.chart = chart;
    const ExportTarget target = exportTarget(fileName, formatCode);
    QString error;
    if (!writeSheetFile(target.path, target.kind, table, &error, progress)) {
        prompt.message(error, QStringLiteral("输出失败"), Prompt::Icon::Critical);
        return false;
    }
    if (savedPath)
        *savedPath = target.path;
    return true;
}

} // namespace merxa
