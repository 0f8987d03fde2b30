/*
 * Builds the goods work panel around a GoodsBrowser (tree, query line and list) and a row of
 * buttons, each routed to a handler. Add and modify open a GoodsForm and write the saved line back
 * into the list without a reload. Delete removes the list row only after goods::remove reports
 * success. An accepted import reloads the whole list. Category tree changes announced by
 * CategoryEvents reload the tree, and label printing turns the selected rows into LabelGoods.
 */
#include "masterdata/GoodsPanel.h"

#include "masterdata/CategoryWindow.h"
#include "core/Prompt.h"
#include "store/Database.h"
#include "ui/ErrorReport.h"
#include "masterdata/Goods.h"
#include "masterdata/GoodsBrowser.h"
#include "masterdata/GoodsForm.h"
#include "masterdata/GoodsImportDialog.h"
#include "output/LabelDialog.h"
#include "output/ListOutput.h"
#include "store/SettingsStore.h"
#include "core/ListModel.h"
#include "ui/ListView.h"
#include "ui/FileDialogChooser.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

GoodsPanel::GoodsPanel(Database& db, Prompt& prompt, FileChooser& files, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
    , m_prompt(prompt)
    , m_files(files)
{
    setObjectName(QStringLiteral("GoodsPanel"));
    m_browser = new GoodsBrowser(db,
                                 {QStringLiteral("TreeView1"), QStringLiteral("ListView1_1"),
                                  QStringLiteral("Combo1_14"), QStringLiteral("Text1_1"), QStringLiteral("Command1_9")},
                                 this);
    auto* buttons = new QHBoxLayout;
    // Names each button Command1_<index> and adds it in call order, so 导入 (index 10) sits fourth
    // in the row.
    auto button = [&](int index, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(index));
        buttons->addWidget(b);
        return b;
    };
    connect(button(1, QStringLiteral("添加")), &QPushButton::clicked, this, &GoodsPanel::addGoods);
    connect(button(2, QStringLiteral("修改")), &QPushButton::clicked, this, &GoodsPanel::modifyGoods);
    connect(button(3, QStringLiteral("删除")), &QPushButton::clicked, this, &GoodsPanel::deleteGoods);
    connect(button(10, QStringLiteral("导入")), &QPushButton::clicked, this, &GoodsPanel::importGoods);
    connect(button(4, QStringLiteral("Excel 输出")), &QPushButton::clicked, this,
            [this] {
                FileDialogChooser files(this);
                exportListInteractive(this, m_prompt, files, listView());
            });
    connect(button(6, QStringLiteral("打印")), &QPushButton::clicked, this,
            [this] {
                printListInteractive(m_prompt, m_db, listView(), QStringLiteral("商品信息"));
            });
    connect(button(7, QStringLiteral("查看或修改商品分类")), &QPushButton::clicked, this,
            [this] { CategoryWindow::open(m_db, m_prompt, this); });
    connect(button(8, QStringLiteral("打印标签")), &QPushButton::clicked, this, &GoodsPanel::printLabels);
    buttons->addStretch();

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(m_browser, 1);
    lay->addLayout(buttons);

    // Activating a list row opens the modify form, just like 修改.
    connect(listView(), &ListView::rowActivated, this, &GoodsPanel::modifyGoods);
    connect(&CategoryEvents::instance(), &CategoryEvents::treeChanged, this, &GoodsPanel::LoadFromTable);
}

void GoodsPanel::LoadShangPinXiaoShou()
{
    m_browser->reload();
}

void GoodsPanel::LoadFromTable()
{
    m_browser->reloadTree();
}

const ListQuery& GoodsPanel::sCon2() const
{
    return m_browser->condition();
}

ListView* GoodsPanel::listView() const
{
    return m_browser->view();
}

QTreeWidget* GoodsPanel::treeView() const
{
    return m_browser->tree();
}

void GoodsPanel::addGoods()
{
    GoodsForm form(m_db, m_prompt, m_files, FormMode::Add, nullptr, this);
    if (form.exec() != QDialog::Accepted)
        return;
    // Row -1 marks a new line; modifyGoods passes the index of the line it edited instead.
    listView()->putSavedRow(-1, form.savedLine());
}

void GoodsPanel::modifyGoods()
{
    ListModel* m = m_browser->model();
    const int row = listView()->currentRowIndex();
    // Nothing to edit when the list is empty or no row is current.
    if (m->rowCount() == 0 || row < 0)
        return;
    // The copy stays in scope for the whole life of the form, which gets a pointer to it.
    const ListRow line = m->rowAt(row);
    GoodsForm form(m_db, m_prompt, m_files, FormMode::Modify, &line, this);
    if (form.exec() != QDialog::Accepted)
        return;
    listView()->putSavedRow(row, form.savedLine());
}

void GoodsPanel::importGoods()
{
    const QString path = m_files.openFile(QStringLiteral("导入商品"), m_db.dataDir(), SheetReader::fileFilter());
    if (path.isEmpty())
        return;
    // When currentUser was never set, the import is logged with an empty user name.
    GoodsImportDialog dialog(m_db, m_prompt, path, currentUser ? currentUser() : QString(), this);
    // A full reload, because one import can add and change many rows.
    if (dialog.exec() == QDialog::Accepted)
        LoadShangPinXiaoShou();
}

QList<LabelGoods> GoodsPanel::selectedLabels() const
{
    const ListModel* m = m_browser->model();
    QList<LabelGoods> out;
    for (int row : listView()->selectedRowIndexes()) {
        LabelGoods g;
        // Cells are trimmed, rows with an empty code are skipped, and a retail price that does not
        // parse becomes a default Decimal.
        g.code = m->cell(row, goods::ColCode).trimmed();
        g.name = m->cell(row, goods::ColName).trimmed();
        g.unit = m->cell(row, goods::ColUnit).trimmed();
        g.price = Decimal::parse(m->cell(row, goods::ColRetail)).value_or(Decimal());
        if (!g.code.isEmpty())
            out << g;
    }
    return out;
}

void GoodsPanel::printLabels()
{
    const QList<LabelGoods> chosen = selectedLabels();
    if (chosen.isEmpty()) {
        m_prompt.message(QStringLiteral("请先在商品列表中选择要打印标签的商品。"));
        return;
    }
    QString printer;
    // If the lookup does not set printer, it stays empty and the label dialog still opens.
    guarded(this, [&] { printer = SettingsStore(m_db).value(QStringLiteral("报表打印机名称")); });
    LabelDialog dialog(m_prompt, chosen, printer, this);
    dialog.exec();
}

void GoodsPanel::deleteGoods()
{
    ListModel* m = m_browser->model();
    const int row = listView()->currentRowIndex();
    if (m->rowCount() == 0 || row < 0)
        return;
    bool removed = false;
    // The model row is removed only when goods::remove returns true, so a refused or failed
    // deletion leaves the list as it was.
    guarded(this, [&] { removed = goods::remove(m_db, m_prompt, m->cell(row, goods::ColCode)); });
    if (!removed)
        return;
    m->removeRowAt(row);
    // Moves the selection to the first row after the removal.
    listView()->selectFirstRow();
}

} // namespace merxa
