#include "output/ListOutput.h"

#include "output/ListExport.h"
#include "output/ListPrinter.h"
#include "core/ListModel.h"
#include "ui/ListView.h"
#include "ui/MessageBoxPrompt.h"

#include <QFileDialog>
#include <QCursor>
#include <QGuiApplication>
#include <QProgressDialog>
#include <memory>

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

namespace {

// The progress of a long export, with the wait cursor while it shows.
struct ExportProgress {
    std::unique_ptr<QProgressDialog> dialog;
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
    ExportPrompt(QWidget* parent, ExportProgress& progress)
        : m_box(parent)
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
    MessageBoxPrompt m_box;
    ExportProgress& m_progress;
};

} // namespace

bool ExportListView(QWidget* parent, ListView* view, const QString& fileName, int formatCode)
{
    if (!view || !view->listModel())
        return false;
    ExportProgress progress;
    ExportPrompt prompt(parent, progress);
    auto step = [&progress, parent](int done, int total) {
        if (!progress.dialog) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            auto* d = new QProgressDialog(QStringLiteral("正在输出资料……"), QStringLiteral("取消"), 0, qMax(1, total),
                                          parent);
            progress.dialog.reset(d);
            d->setWindowTitle(QStringLiteral("输出"));
            d->setWindowModality(Qt::WindowModal);
            d->setMinimumDuration(400);
            d->setAutoClose(false);
        }
        progress.dialog->setValue(done);
        QCoreApplication::processEvents();
        return !progress.dialog->wasCanceled();
    };
    return ExportListView(prompt, *view->listModel(), view->currentRowIndex(), view->selectedRowIndexes(), fileName,
                          formatCode, shownColumnWidths(view), step);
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
