#include "output/ListOutput.h"

#include "output/ListExport.h"
#include "output/ListPrinter.h"
#include "ui/ListModel.h"
#include "ui/ListView.h"
#include "ui/MessageBoxPrompt.h"

#include <QFileDialog>
#include <QCursor>
#include <QGuiApplication>
#include <QProgressDialog>

namespace merxa {

QVector<int> shownColumnWidths(const ListView* view)
{
    QVector<int> widths;
    if (!view->listModel())
        return widths;
    for (int c = 0; c < view->listModel()->columnCount(); ++c)
        widths << (view->isColumnHidden(c) ? 0 : view->columnWidth(c));
    return widths;
}

void printListInteractive(QWidget* parent, Database& db, ListView* view, const QString& title)
{
    if (!view || !view->listModel())
        return;
    MessageBoxPrompt prompt(parent);
    gPrintListView(db, prompt, *view->listModel(), title, shownColumnWidths(view));
}

bool ExportListView(QWidget* parent, ListView* view, const QString& fileName, int formatCode)
{
    if (!view || !view->listModel())
        return false;
    MessageBoxPrompt prompt(parent);
    QProgressDialog progress(QStringLiteral("正在输出资料……"), QStringLiteral("取消"), 0, 100, parent);
    progress.setWindowTitle(QStringLiteral("输出"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoClose(false);
    progress.setValue(0);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = ExportListView(
        prompt, *view->listModel(), view->currentRowIndex(), view->selectedRowIndexes(), fileName, formatCode,
        shownColumnWidths(view), [&progress](int done, int total) {
            progress.setMaximum(qMax(1, total));
            progress.setValue(done);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    QGuiApplication::restoreOverrideCursor();
    return ok;
}

void exportListInteractive(QWidget* parent, ListView* view)
{
    const QString xls = QStringLiteral("(*.xls)");
    const QString xlsx = QStringLiteral("(*.xlsx)");
    const QString csv = QStringLiteral("(*.csv)");
    QString selected = xls;
    const QString name = QFileDialog::getSaveFileName(parent, QStringLiteral("保存"), QString(),
                                                      QStringList{xls, xlsx, csv}.join(QStringLiteral(";;")),
                                                      &selected);
    if (name.isEmpty())
        return;
    const int code = selected == xlsx ? kXlsxFormat : selected == csv ? kCsvFormat : kWorkbookFormat;
    ExportListView(parent, view, name, code);
}

} // namespace merxa
