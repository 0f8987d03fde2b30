#pragma once
// Saving a list as a spreadsheet file: its visible columns under their
// headings, every row or only the selected ones.
#include "output/Workbook.h"

#include <QList>
#include <QString>
#include <QVector>

namespace merxa {

class ListModel;
class Prompt;

// The format code every list panel passes: the normal workbook (".xls").
inline constexpr int kWorkbookFormat = -4143;
// The Office Open XML workbook (".xlsx") and comma-separated text (".csv").
inline constexpr int kXlsxFormat = 51;
inline constexpr int kCsvFormat = 6;

// The file extension of a spreadsheet format code ("xls", "csv", ...).
QString extensionForFormatCode(int code);
// A column tag's cell format: "string", "text" or empty -> text; "number"
// or "money" -> number; "date" -> date; anything else -> general.
CellFormat cellFormatForTag(const QString& tag);

struct ExportTarget {
    QString path;
    SheetFileKind kind;
};
// Where and how a chosen file name is saved: a name containing a dot is kept
// and written in the format its extension names (".xls" for any other); a
// name without one gets the code's extension and format.
ExportTarget exportTarget(const QString& fileName, int formatCode);

// The visible columns (width not 0) of a list, every row or only the given
// ones, read from the model as the file is written. The model must outlive
// the table.
SheetTable exportTable(const ListModel& model, const QVector<int>& widths = {});
SheetTable exportTableOfRows(const ListModel& model, const QList<int>& rows, const QVector<int>& widths = {});

// Exports the list. currentRow < 0 (an empty list) shows "表格没有任何资料。";
// then asks whether to export only the selected rows (Yes), every row (No,
// the default) or nothing (Cancel). A failure to write is shown and gives
// false. widths: the list's column widths as shown (empty: the model's).
// chart: a chart of the exported rows, written into .xlsx files only.
bool ExportListView(Prompt& prompt, ListModel& model, int currentRow, const QList<int>& selectedRows,
                    const QString& fileName, int formatCode, const QVector<int>& widths = {},
                    const WriteProgress& progress = {}, QString* savedPath = nullptr,
                    const SheetChart& chart = {});

} // namespace merxa
