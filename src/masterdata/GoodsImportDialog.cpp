/*
 * Lets the user map the columns of a chosen spreadsheet or text file to goods fields and import
 * them. The constructor builds the widgets and calls readFile, which rereads the file into m_sheet
 * and runs fillPreview again whenever the encoding choice changes. fillPreview rebuilds the table
 * with one field chooser per column in row 0 and up to PreviewRows data rows below it, and keeps
 * those choosers in m_fields. runImport reads the choices through columns() and requires a code
 * column. It then gets a plan and its summary from goodsimport, asks the user to confirm and
 * applies the plan, accepting the dialog only when goods were stored.
 */
#include "masterdata/GoodsImportDialog.h"

#include "core/Prompt.h"
#include "store/Database.h"
#include "ui/ErrorReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace merxa {

GoodsImportDialog::GoodsImportDialog(Database& db, Prompt& prompt, const QString& path, const QString& user,
                                     QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
    , m_path(path)
    , m_user(user)
{
    setObjectName(QStringLiteral("frmGoodsImport"));
    setWindowTitle(QStringLiteral("导入商品"));
    resize(900, 560);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("文件：") + QFileInfo(path).fileName(), this), 1);
    top->addWidget(new QLabel(QStringLiteral("编码"), this));
    m_encoding = new QComboBox(this);
    m_encoding->setObjectName(QStringLiteral("cboEncoding"));
    m_encoding->addItems({QStringLiteral("自动识别"), QStringLiteral("UTF-8"), QStringLiteral("GB18030")});
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Only .csv and .txt files are decoded by the chosen encoding, so for other files the chooser
    // stays disabled at its first item, automatic detection.
    m_encoding->setEnabled(suffix == u"csv" || suffix == u"txt");
    top->addWidget(m_encoding);

    m_update = new QCheckBox(QStringLiteral("已有的商品（商品编号相同）按表格更新，表格里空着的格子不改"), this);
    m_update->setObjectName(QStringLiteral("chkUpdate"));
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblImportInfo"));
    m_preview = new QTableWidget(this);
    m_preview->setObjectName(QStringLiteral("tblPreview"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->setDefaultSectionSize(24);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* run = buttons->addButton(QStringLiteral("导入"), QDialogButtonBox::AcceptRole);
    run->setObjectName(QStringLiteral("cmdImport"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(run, &QPushButton::clicked, this, &GoodsImportDialog::runImport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(m_update);
    lay->addWidget(m_info);
    lay->addWidget(m_preview, 1);
    lay->addWidget(buttons);

    // Connected after the items are added, so filling the chooser does not trigger a read; the
    // call below does the first read.
    connect(m_encoding, &QComboBox::currentIndexChanged, this, &GoodsImportDialog::readFile);
    readFile();
}

void GoodsImportDialog::readFile()
{
    // Same order as the chooser's items: index 0 detect, 1 UTF-8, 2 GB18030. qMax turns a current
    // index of -1 into 0.
    const SheetReader::Encoding encodings[] = {SheetReader::Encoding::Detect, SheetReader::Encoding::Utf8,
                                               SheetReader::Encoding::Gb18030};
    m_sheet = SheetReader::read(m_path, encodings[qMax(0, m_encoding->currentIndex())]);
    fillPreview();
}

void GoodsImportDialog::fillPreview()
{
    // clear() also deletes the old cell widgets, so m_fields is emptied with it and columns()
    // never reads a deleted chooser.
    m_preview->clear();
    m_fields.clear();
    if (!m_sheet.ok() || m_sheet.rows.isEmpty()) {
        m_preview->setRowCount(0);
        m_preview->setColumnCount(0);
        m_info->setText(m_sheet.ok() ? QStringLiteral("文件里没有内容。") : m_sheet.error);
        return;
    }
    // The width comes from the widest row, not from the header, so a data row longer than the
    // header gets extra columns with empty headings.
    int width = 0;
    for (const SheetRow& r : m_sheet.rows)
        width = qMax(width, int(r.cells.size()));
    const QStringList header = m_sheet.rows.first().cells;
    const QVector<int> matched = goodsimport::matchColumns(header);
    // Data rows shown, header excluded: 50 rows in the file give min(20, 49) = 20, 5 rows give 4,
    // and a file with only the header gives 0.
    const int shown = qMin(PreviewRows, int(m_sheet.rows.size()) - 1);
    m_preview->setColumnCount(width);
    m_preview->setRowCount(shown + 1);
    QStringList labels;
    for (int c = 0; c < width; ++c)
        labels << header.value(c);
    m_preview->setHorizontalHeaderLabels(labels);
    QStringList rowLabels{QStringLiteral("导入为")};
    for (int c = 0; c < width; ++c) {
        auto* box = new QComboBox(m_preview);
        box->setObjectName(QStringLiteral("cboField_%1").arg(c));
        box->addItem(QStringLiteral("（不导入）"), -1);
        for (int f = 0; f < goodsimport::FieldCount; ++f)
            box->addItem(goodsimport::fieldColumn(f), f);
        // A column that matchColumns did not recognise gets -1, which selects the "not imported"
        // item.
        box->setCurrentIndex(box->findData(matched.value(c, -1)));
        m_preview->setCellWidget(0, c, box);
        m_fields << box;
    }
    // Table row r shows sheet row r because row 0 holds the choosers; the row labels use each
    // row's own number from the file.
    for (int r = 1; r <= shown; ++r) {
        const SheetRow& row = m_sheet.rows.at(r);
        rowLabels << QString::number(row.number);
        for (int c = 0; c < row.cells.size(); ++c)
            m_preview->setItem(r, c, new QTableWidgetItem(row.cells.at(c)));
    }
    m_preview->setVerticalHeaderLabels(rowLabels);
    m_preview->resizeColumnsToContents();
    for (int c = 0; c < width; ++c)
        m_preview->setColumnWidth(c, qBound(90, m_preview->columnWidth(c), 240));
    m_info->setText(QStringLiteral("共 %1 行（不含第 1 行的标题），下面是前 %2 行。请在第一行为每一列选择它对应的商品资料。")
                        .arg(m_sheet.rows.size() - 1)
                        .arg(shown));
}

QVector<int> GoodsImportDialog::columns() const
{
    // One entry per file column, in order: a field index, or -1 for a column that is not imported.
    QVector<int> out;
    for (const QComboBox* box : m_fields)
        out << box->currentData().toInt();
    return out;
}

bool GoodsImportDialog::runImport()
{
    // Needs at least the header and one data row.
    if (!m_sheet.ok() || m_sheet.rows.size() < 2) {
        m_prompt.message(m_sheet.ok() ? QStringLiteral("文件里没有可以导入的行。") : m_sheet.error);
        return false;
    }
    const QVector<int> cols = columns();
    if (!cols.contains(goodsimport::Code)) {
        m_prompt.message(QStringLiteral("请指定哪一列是商品编号。"));
        return false;
    }
    // Becomes true only after apply returns, so an empty plan or a cancelled question leaves the
    // dialog open and the method returns false.
    bool stored = false;
    guarded(this, [&] {
        const goodsimport::Plan plan = goodsimport::check(m_db, m_sheet, cols, m_update->isChecked());
        const QString report = goodsimport::summary(plan);
        if (plan.added.isEmpty() && plan.updated.isEmpty()) {
            m_prompt.message(report + QStringLiteral("\n\n没有可以导入的行，什么也没有保存。"));
            return;
        }
        if (!m_prompt.askOkCancel(report + QStringLiteral("\n\n确定导入吗？被拒绝的行不导入。")))
            return;
        goodsimport::apply(m_db, plan, m_user);
        stored = true;
        m_prompt.message(QStringLiteral("导入完成。") + report);
    });
    if (stored)
        accept();
    return stored;
}

} // namespace merxa
