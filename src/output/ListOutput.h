#pragma once
// The 打印 and Excel 输出 buttons of every list panel.
#include <QString>

class QWidget;

namespace merxa {

class Database;
class ListView;

// Prints the list under the title on the report printer of 系统设置.
void printListInteractive(QWidget* parent, Database& db, ListView* view, const QString& title);
// Asks for a file name ("保存", *.xls first) and exports the list to it.
void exportListInteractive(QWidget* parent, ListView* view);

} // namespace merxa
