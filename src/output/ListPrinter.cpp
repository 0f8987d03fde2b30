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

namespace merxa {

namespace {

// The number a printer failure is reported under.
constexpr int kPrinterError = 482;

class WaitCursor {
public:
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

bool gPrintListView(Database& db, Prompt& prompt, ListModel& model, const QString& title, const QVector<int>& widths)
{
    QString name;
    try {
        name = SettingsStore(db).load().value(QStringLiteral("报表打印机名称")).toString();
    } catch (const DbError& e) {
        reportFailure(prompt, kPrinterError, e.message());
        return false;
    }
    QPrinterInfo chosen;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        if (!name.isEmpty() && info.printerName() == name)
            chosen = info;
    if (chosen.isNull()) {
        prompt.message(QStringLiteral("请先单击系统设置菜单项选择可用的报表打印机，再进行打印。"));
        return false;
    }

    QString failure;
    {
        WaitCursor wait;
        model.fetchAll();
        QPrinter printer(chosen, QPrinter::HighResolution);
        printer.setDocName(title.isEmpty() ? QStringLiteral("Merxa") : title);
        if (!printer.isValid()) {
            failure = QStringLiteral("打印机“%1”无法使用。").arg(name);
        } else {
            ListPrintLayout layout(printer);
            const QList<PrintPage> pages = layout.layout(model, title, widths);
            if (!layout.paint(printer, pages) || printer.printerState() == QPrinter::Error)
                failure = QStringLiteral("无法把列表送到打印机“%1”。").arg(name);
        }
    }
    if (!failure.isEmpty()) {
        reportFailure(prompt, kPrinterError, failure);
        return false;
    }
    return true;
}

} // namespace merxa
