#pragma once
// Printing a list on the report printer chosen in the system settings.
#include <QImage>
#include <QString>
#include <QMap>
#include <QStringList>
#include <QVector>

namespace merxa {

class Database;
class ListModel;
class Prompt;

// The device names of the installed printers.
QStringList installedPrinters();

// Why a print queue refuses jobs, from the queue's own attributes
// (printer-is-accepting-jobs, printer-state, printer-state-message,
// printer-state-reasons); empty when it takes them.
QString queueRefusal(const QMap<QString, QString>& attributes);
// The attributes of the named print queue as the print server reports them
// (empty when there is no server or no such queue).
QMap<QString, QString> queueAttributes(const QString& printerName);

// Prints the list under the title (may be empty) on the printer named in
// 系统设置.报表打印机名称, matched exactly among the installed printers.
// Column widths in screen pixels as the list shows them (empty: the model's).
// True when the document went to the printer; otherwise the reason has been
// shown through prompt (for a queue that refuses the job, the print server's
// reason).
// figure: a picture (a chart) printed on a page after the list; null: none.
bool gPrintListView(Database& db, Prompt& prompt, ListModel& model, const QString& title,
                    const QVector<int>& widths = {}, const QImage& figure = {});

} // namespace merxa
