/*
 * Prints a list on the report printer named in the settings store. gPrintListView reads the name,
 * finds it among the installed printers, asks the print server through queueAttributes and
 * queueRefusal whether the queue would take a job, and only then fetches every row and prints with
 * ListPrintLayout. Every failure after a printer is found is shown by reportFailure under
 * kPrinterError.
 */
#include "output/ListPrinter.h"

#include "output/ListPrint.h"
#include "store/Database.h"
#include "store/SettingsStore.h"
#include "core/ListModel.h"
#include "core/Prompt.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace merxa {

namespace {

// The number a printer failure is reported under.
constexpr int kPrinterError = 482;

class WaitCursor {
public:
    // Restoring in the destructor undoes the cursor on every path out of the printing block.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

void reportFailure(Prompt& prompt, int number, const QString& description)
{
    prompt.message(QStringLiteral("gPrintListView() failed with the following error:-\n\nError Number: %1\n"
                                  "Description:%2")
                       .arg(number)
                       .arg(description),
                   QStringLiteral("提示"), Prompt::Icon::Warning);
}

} // namespace

QStringList installedPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QString queueRefusal(const QMap<QString, QString>& a)
{
    // A queue refuses when it rejects jobs or its printer-state is "5". Its state message says
    // why, else its reasons unless they are "none": rejecting with an empty message and reasons
    // "paused" gives "打印队列不接受打印任务：paused".
    const bool rejecting = a.value(QStringLiteral("printer-is-accepting-jobs")) == QStringLiteral("false");
    const bool stopped = a.value(QStringLiteral("printer-state")) == QStringLiteral("5");
    if (!rejecting && !stopped)
        return {};
    QString why = a.value(QStringLiteral("printer-state-message")).trimmed();
    const QString reasons = a.value(QStringLiteral("printer-state-reasons")).trimmed();
    if (why.isEmpty() && reasons != QStringLiteral("none"))
        why = reasons;
    const QString what = rejecting ? QStringLiteral("打印队列不接受打印任务") : QStringLiteral("打印队列已停止");
    return why.isEmpty() ? what + QStringLiteral("。") : what + QStringLiteral("：") + why;
}

QMap<QString, QString> queueAttributes(const QString& printerName)
{
    QMap<QString, QString> out;
    // A null destination, for no server or no such queue, leaves the map empty; otherwise the
    // options are copied before the destination is freed.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName.toUtf8().constData(), nullptr);
    if (!dest)
        return out;
    for (int i = 0; i < dest->num_options; ++i)
        out.insert(QString::fromUtf8(dest->options[i].name), QString::fromUtf8(dest->options[i].value));
    cupsFreeDests(1, dest);
    return out;
}

bool gPrintListView(Database& db, Prompt& prompt, ListModel& model, const QString& title, const QVector<int>& widths,
                    const QImage& figure)
{
    QString name;
    try {
        name = SettingsStore(db).load().value(QStringLiteral("报表打印机名称")).toString();
    } catch (const DbError& e) {
        reportFailure(prompt, kPrinterError, e.message());
        return false;
    }
    QPrinterInfo chosen;
    // An empty name never matches, and with equal names the last one listed is kept.
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        if (!name.isEmpty() && info.printerName() == name)
            chosen = info;
    if (chosen.isNull()) {
        prompt.message(QStringLiteral("请先单击系统设置菜单项选择可用的报表打印机，再进行打印。"));
        return false;
    }

    // A stopped queue or one that rejects jobs would swallow the list.
    QString failure = queueRefusal(queueAttributes(name));
    if (failure.isEmpty()) {
        WaitCursor wait;
        // The model is completed with fetchAll before the layout reads its rows.
        model.fetchAll();
        QPrinter printer(chosen, QPrinter::HighResolution);
        printer.setDocName(title.isEmpty() ? QStringLiteral("Merxa") : title);
        if (!printer.isValid()) {
            failure = QStringLiteral("打印机“%1”无法使用。").arg(name);
        } else {
            ListPrintLayout layout(printer);
            QList<PrintPage> after;
            if (!figure.isNull())
                after << layout.figurePage(figure);
            // A printer left in the Error state after painting counts as a failure even when every
            // page was painted.
            if (!layout.print(printer, model, title, widths, after) || printer.printerState() == QPrinter::Error)
                failure = QStringLiteral("无法把列表送到打印机“%1”。").arg(name);
            // The job is handed to the print server when painting ends; a
            // server that refuses it says why.
            else if (cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST)
                failure = QStringLiteral("打印服务拒绝了打印任务：%1").arg(QString::fromUtf8(cupsLastErrorString()));
        }
    }
    if (!failure.isEmpty()) {
        reportFailure(prompt, kPrinterError, failure);
        return false;
    }
    return true;
}

} // namespace merxa
