/*
 * Connects a ListView to the list printer and the list exporter, both fed the view's model and
 * shownColumnWidths. The export wraps the caller's Prompt in an ExportPrompt and passes a progress
 * callback that creates a window-modal QProgressDialog on its first call. ExportProgress owns that
 * dialog together with the wait cursor, and every prompt call closes it first, so both are
 * released together.
 */
#include "output/ListOutput.h"

#include "output/ListExport.h"
#include "output/ListPrinter.h"
#include "core/ListModel.h"
#include "core/FileChooser.h"
#include "core/Prompt.h"
#include "ui/ListView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QProgressDialog>
#include <memory>

namespace merxa {

QVector<int> shownColumnWidths(const ListView* view)
{
    QVector<int> widths;
    // An empty result makes the printer and the exporter fall back to the model's own widths,
    // since its size no longer matches the column count.
    if (!view->listModel())
        return widths;
    for (int c = 0; c < view->listModel()->columnCount(); ++c)
        widths << (view->isColumnHidden(c) ? 0 : view->columnWidth(c));
    return widths;
}

bool printListInteractive(Prompt& prompt, Database& db, ListView* view, const QString& title)
{
    if (!view || !view->listModel())
        return false;
    return gPrintListView(db, prompt, *view->listModel(), title, shownColumnWidths(view));
}

namespace {

// The progress of a long export, with the wait cursor while it shows.
struct ExportProgress {
    std::unique_ptr<QProgressDialog> dialog;
    // The override cursor is set only when the dialog is created, so restoring it only while a
    // dialog exists keeps set and restore paired; the destructor covers every return path.
    void close()
    {
        if (dialog) {
            dialog.reset();
            QGuiApplication::restoreOverrideCursor();
        }
    }
    ~ExportProgress() { close(); }
};

// Messages of the export appear only once its progress dialog is gone.
class ExportPrompt : public Prompt {
public:
    // Each override closes the progress dialog before forwarding to the wrapped prompt, so no
    // question or error shows under the window-modal progress dialog; the export's first question
    // comes before any progress, when closing does nothing.
    ExportPrompt(Prompt& prompt, ExportProgress& progress)
        : m_box(prompt)
        , m_progress(progress)
    {
    }
    void message(const QString& text, const QString& title, Icon icon) override
    {
        close();
        m_box.message(text, title, icon);
    }
    bool askYesNo(const QString& text, const QString& title) override
    {
        close();
        return m_box.askYesNo(text, title);
    }
    bool askYesNoDefaultNo(const QString& text, const QString& title) override
    {
        close();
        return m_box.askYesNoDefaultNo(text, title);
    }
    bool askOkCancel(const QString& text, const QString& title) override
    {
        close();
        return m_box.askOkCancel(text, title);
    }
    Answer askYesNoCancel(const QString& text, const QString& title, Answer defaultAnswer) override
    {
        close();
        return m_box.askYesNoCancel(text, title, defaultAnswer);
    }

private:
    void close() { m_progress.close(); }
    Prompt& m_box;
    ExportProgress& m_progress;
};

} // namespace

bool ExportListView(QWidget* parent, Prompt& given, ListView* view, const QString& fileName, int formatCode)
{
    if (!view || !view->listModel())
        return false;
    ExportProgress progress;
    ExportPrompt prompt(given, progress);
    auto step = [&progress, parent](int done, int total) {
        if (!progress.dialog) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            // qMax keeps the range at least 0 to 1 when total is 0; the 400 ms minimum duration
            // lets a quick export finish without the dialog, and autoClose off keeps it open at
            // the maximum until close().
            auto* d = new QProgressDialog(QStringLiteral("正在输出资料……"), QStringLiteral("取消"), 0, qMax(1, total),
                                          parent);
            progress.dialog.reset(d);
            d->setWindowTitle(QStringLiteral("输出"));
            d->setWindowModality(Qt::WindowModal);
            d->setMinimumDuration(400);
            d->setAutoClose(false);
        }
        progress.dialog->setValue(done);
        // Processing events lets a Cancel click register; from then on the callback returns false.
        QCoreApplication::processEvents();
        return !progress.dialog->wasCanceled();
    };
    return ExportListView(prompt, *view->listModel(), view->currentRowIndex(), view->selectedRowIndexes(), fileName,
                          formatCode, shownColumnWidths(view), step);
}

bool exportListInteractive(QWidget* parent, Prompt& prompt, FileChooser& files, ListView* view)
{
    const QString xls = QStringLiteral("(*.xls)");
    const QString xlsx = QStringLiteral("(*.xlsx)");
    const QString csv = QStringLiteral("(*.csv)");
    QString selected = xls;
    const QString name = files.saveFile(QStringLiteral("保存"), QString(), {xls, xlsx, csv}, &selected);
    if (name.isEmpty())
        return false;
    // The filter the user left selected picks the code; "(*.xls)" is preselected, and any filter
    // other than xlsx or csv gives kWorkbookFormat.
    const int code = selected == xlsx ? kXlsxFormat : selected == csv ? kCsvFormat : kWorkbookFormat;
    return ExportListView(parent, prompt, view, name, code);
}

} // namespace merxa
