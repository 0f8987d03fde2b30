/*
 * A dialog that lists the goods one row each, with a spin box of copies in the last column, a
 * layout box and a printer box. labels() rebuilds the goods from those spin boxes, and layout()
 * resolves the chosen layout name. printTo hands both to labels::paint, and preview and print both
 * go through it. Both first run anyLabel, so nothing opens while every count is zero. print also
 * checks the printer and its queue before painting, and it checks the print status afterwards; the
 * dialog closes only when all of these pass.
 */
#include "output/LabelDialog.h"

#include "core/Prompt.h"
#include "output/ListPrinter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cups/cups.h>

namespace merxa {

namespace {

// The spin boxes sit in column 4. Both labels() and the set-all button cast the cell widget there
// to QSpinBox, so moving the column breaks both.
constexpr int kCopiesColumn = 4;
// This is the upper bound of every spin box. The constructor clamps incoming copies with qBound,
// so 1500 starts at 999 and -2 starts at 0.
constexpr int kMaxCopies = 999;

// The range starts at 0 so that a goods can be left out: zero copies adds nothing to pageCount or
// to paint.
QSpinBox* copiesBox(QWidget* parent, int value)
{
    auto* b = new QSpinBox(parent);
    b->setRange(0, kMaxCopies);
    b->setValue(value);
    return b;
}

} // namespace

LabelDialog::LabelDialog(Prompt& prompt, const QList<LabelGoods>& goods, const QString& printer, QWidget* parent,
                         const QStringList* printers)
    : QDialog(parent)
    , m_prompt(prompt)
    , m_goods(goods)
{
    setObjectName(QStringLiteral("frmLabels"));
    setWindowTitle(QStringLiteral("打印标签"));

    // Row i stands for m_goods[i], and labels() relies on that index match. The cells are
    // read-only, so only the spin boxes can change.
    m_table = new QTableWidget(int(goods.size()), 5, this);
    m_table->setObjectName(QStringLiteral("tblLabels"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                        QStringLiteral("零售价"), QStringLiteral("份数")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    for (int i = 0; i < goods.size(); ++i) {
        const LabelGoods& g = goods[i];
        const QStringList cells{g.code, g.name, g.unit, g.price.toString()};
        for (int c = 0; c < cells.size(); ++c)
            m_table->setItem(i, c, new QTableWidgetItem(cells[c]));
        // The item at column 3 always exists here because cells always has four entries, and it
        // holds the price.
        m_table->item(i, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setCellWidget(i, kCopiesColumn, copiesBox(m_table, qBound(0, g.copies, kMaxCopies)));
    }
    // The name column takes the spare width after the other columns are sized to their contents.
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->resizeColumnsToContents();

    // One number for every goods at once.
    m_allCopies = copiesBox(this, 1);
    m_allCopies->setObjectName(QStringLiteral("spnAllCopies"));
    auto* setAll = new QPushButton(QStringLiteral("全部设为此份数"), this);
    setAll->setObjectName(QStringLiteral("cmdAllCopies"));
    // Each spin box takes the shared number, so one click sets every row to the same count.
    connect(setAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_table->rowCount(); ++i)
            static_cast<QSpinBox*>(m_table->cellWidget(i, kCopiesColumn))->setValue(m_allCopies->value());
    });

    m_layout = new QComboBox(this);
    m_layout->setObjectName(QStringLiteral("cboLabelLayout"));
    // The layout box is filled in the order of all(), and layout() later finds its entry again by
    // this text.
    for (const LabelLayout& l : LabelLayout::all())
        m_layout->addItem(l.name);
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("cboLabelPrinter"));
    m_printer->addItems(printers ? *printers : installedPrinters());
    // The given printer is selected only when it is among the choices; otherwise the first entry
    // stays selected.
    if (m_printer->findText(printer) >= 0)
        m_printer->setCurrentText(printer);

    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(m_allCopies);
    copiesRow->addWidget(setAll);
    copiesRow->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("份数:"), copiesRow);
    form->addRow(QStringLiteral("标签规格:"), m_layout);
    form->addRow(QStringLiteral("打印机:"), m_printer);

    auto* previewButton = new QPushButton(QStringLiteral("预览"), this);
    previewButton->setObjectName(QStringLiteral("cmdPreview"));
    auto* printButton = new QPushButton(QStringLiteral("打印"), this);
    printButton->setObjectName(QStringLiteral("cmdPrint"));
    printButton->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(previewButton, &QPushButton::clicked, this, &LabelDialog::preview);
    connect(printButton, &QPushButton::clicked, this, &LabelDialog::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(previewButton);
    buttons->addWidget(printButton);
    buttons->addWidget(close);

    auto* all = new QVBoxLayout(this);
    all->addWidget(m_table, 1);
    all->addLayout(form);
    all->addLayout(buttons);
    resize(640, 420);
}

// Returns a copy of the goods with each copies field replaced by row i's spin box value.
QList<LabelGoods> LabelDialog::labels() const
{
    QList<LabelGoods> out = m_goods;
    for (int i = 0; i < out.size(); ++i)
        out[i].copies = static_cast<QSpinBox*>(m_table->cellWidget(i, kCopiesColumn))->value();
    return out;
}

const LabelLayout& LabelDialog::layout() const
{
    const LabelLayout* l = LabelLayout::byName(m_layout->currentText());
    // When no layout matches the box's text, the first layout of all() is used, so callers always
    // get a layout.
    return l ? *l : LabelLayout::all().first();
}

bool LabelDialog::printTo(QPrinter& printer) const
{
    // The layout places the labels from the paper's corner.
    printer.setFullPage(true);
    return labels::paint(printer, layout(), labels());
}

bool LabelDialog::anyLabel()
{
    // pageCount is above zero exactly when at least one goods has a positive copy count.
    if (labels::pageCount(layout(), labels()) > 0)
        return true;
    m_prompt.message(QStringLiteral("请至少为一种商品输入份数。"));
    return false;
}

void LabelDialog::preview()
{
    if (!anyLabel())
        return;
    // The preview uses the chosen printer's info, so its page metrics match what printing would
    // give; paintRequested repaints on each request, and a false from printTo is not acted on.
    QPrinter printer(QPrinterInfo::printerInfo(m_printer->currentText()), QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgLabelPreview"));
    dialog.setWindowTitle(QStringLiteral("标签预览"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { printTo(*p); });
    dialog.exec();
}

void LabelDialog::print()
{
    if (!anyLabel())
        return;
    const QString name = m_printer->currentText();
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (name.isEmpty() || info.isNull()) {
        m_prompt.message(QStringLiteral("请先选择可用的打印机。"));
        return;
    }
    // The queue's attributes are checked before anything is painted; an empty text means go on.
    QString failure = queueRefusal(queueAttributes(name));
    if (failure.isEmpty()) {
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("商品标签"));
        // The CUPS status is looked at only after the painting succeeded. IPP statuses from
        // bad-request upward are error codes, so a rejected job is reported with the service's own
        // text.
        if (!printer.isValid() || !printTo(printer) || printer.printerState() == QPrinter::Error)
            failure = QStringLiteral("无法把标签送到打印机“%1”。").arg(name);
        else if (cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST)
            failure = QStringLiteral("打印服务拒绝了打印任务：%1").arg(QString::fromUtf8(cupsLastErrorString()));
    }
    // On any failure the warning is shown and the dialog stays open for another try; only a clean
    // print accepts it.
    if (!failure.isEmpty()) {
        m_prompt.message(failure, QStringLiteral("提示"), Prompt::Icon::Warning);
        return;
    }
    accept();
}

} // namespace merxa
