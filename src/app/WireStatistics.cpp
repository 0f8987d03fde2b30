// The statistics panels: 利润统计 (11), 销售统计 (42), 单日销售统计 (43), each
// the one statistics panel with its configuration. Opening a panel only
// brings it to the front (built the first time); its lists stay as they
// were until 统计.
#include "app/Subsystems.h"

#include "core/FileChooser.h"
#include "core/ListModel.h"
#include "output/ListExport.h"
#include "output/ListOutput.h"
#include "output/ListPrint.h"
#include "output/ListPrinter.h"
#include "reports/StatisticsPanel.h"
#include "shell/MainWindow.h"
#include "ui/ListView.h"
#include "ui/Panel.h"

#include <QVBoxLayout>

namespace merxa {

namespace {

// Printing puts the chart on a page after the totals; the export writes
// the totals with a native chart, so the workbook (.xlsx) comes first in
// the save dialog (an .xls file holds the totals only).
StatisticsOutputs systemStatisticsOutputs(MainWindow& main, Database& db)
{
    StatisticsOutputs out;
    out.print = [&main, &db](QWidget*, ListView* view, const QString& title, const QImage& chart) {
        gPrintListView(db, main.prompt(), *view->listModel(), title, shownColumnWidths(view), chart);
    };
    out.exportList = [&main](QWidget*, ListView* view, const SheetChart& chart) {
        const QString xlsx = QStringLiteral("(*.xlsx)");
        const QString xls = QStringLiteral("(*.xls)");
        const QString csv = QStringLiteral("(*.csv)");
        QString selected = xlsx;
        const QString name = main.fileChooser().saveFile(QStringLiteral("保存"), QString(), {xlsx, xls, csv}, &selected);
        if (name.isEmpty())
            return;
        const int code = selected == xls ? kWorkbookFormat : selected == csv ? kCsvFormat : kXlsxFormat;
        ExportListView(main.prompt(), *view->listModel(), view->currentRowIndex(), view->selectedRowIndexes(), name,
                       code, shownColumnWidths(view), {}, nullptr, chart);
    };
    return out;
}

} // namespace

void wireStatistics(MainWindow& main, Database& db, Session&)
{
    for (const stats::StatisticsDef& def : stats::statisticsPanels())
        main.setPanelBuilder(def.panel, [&main, &db, def = &def](Panel* p) {
            auto* layout = new QVBoxLayout(p->body());
            layout->setContentsMargins(4, 4, 4, 4);
            layout->addWidget(new StatisticsPanel(*def, db, main.prompt(), systemStatisticsOutputs(main, db)));
        });
}

} // namespace merxa
