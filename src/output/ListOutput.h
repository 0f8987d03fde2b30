#pragma once
// The 打印 and Excel 输出 buttons of every list panel.
#include <QString>
#include <QVector>

class QWidget;

namespace merxa {

class Database;
class FileChooser;
class ListView;
class Prompt;

// Prints the list under the title on the report printer of 系统设置.
bool printListInteractive(Prompt& prompt, Database& db, ListView* view, const QString& title);
// Asks for a file name ("保存", *.xls first) and exports the list to it.
bool exportListInteractive(QWidget* parent, Prompt& prompt, FileChooser& files, ListView* view);

// Exports the list shown by the view to the file, asking as the export asks,
// with a progress dialog over parent while a long list is written.
bool ExportListView(QWidget* parent, Prompt& prompt, ListView* view, const QString& fileName, int formatCode);

// The column widths as the view shows them (0 for a hidden column).
QVector<int> shownColumnWidths(const ListView* view);

} // namespace merxa
