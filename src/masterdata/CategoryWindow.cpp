/*
 * Edits the category tree in a modal dialog that keeps its own CategoryTree. Each add, remove or
 * rename changes that tree and saves it whole, then rebuilds the control from it; after an add,
 * the new node is reselected. m_filling marks item changes made by the code itself, so renamed()
 * ignores them. A failed save reloads the tree from the database, and every way of closing signals
 * treeChanged.
 */
#include "masterdata/CategoryWindow.h"

#include "masterdata/CategoryTreeView.h"
#include "store/Database.h"
#include "ui/ErrorReport.h"
#include "core/Prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace merxa {

CategoryWindow::CategoryWindow(Database& db, Prompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmType"));
    setWindowTitle(QStringLiteral("商品类别"));
    m_view = makeCategoryTreeView(QStringLiteral("TreeView1"), this);
    // Renaming starts by clicking an item that is already selected or by the edit key, as the note
    // beside the tree tells the user.
    m_view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_add = new QPushButton(QStringLiteral("新增"), this);
    m_add->setObjectName(QStringLiteral("ComAdd"));
    m_addChild = new QPushButton(QStringLiteral("新增子节点"), this);
    m_addChild->setObjectName(QStringLiteral("ComMod"));
    m_delete = new QPushButton(QStringLiteral("删除"), this);
    m_delete->setObjectName(QStringLiteral("ComDel"));
    // Not auto-default, so pressing Enter to finish a name does not also press one of these
    // buttons.
    for (QPushButton* b : {m_add, m_addChild, m_delete}) {
        b->setAutoDefault(false);
        b->setFixedWidth(150);
    }
    auto* notes = new QLabel(QStringLiteral("1. 选择类别以后，再单击它，可以更改类别名称。\n2. 类别名称必须唯一。"), this);
    notes->setWordWrap(true);
    notes->setFixedWidth(150);

    auto* side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addWidget(m_addChild);
    side->addWidget(m_delete);
    side->addSpacing(12);
    side->addWidget(notes);
    side->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(m_view, 1);
    lay->addLayout(side);
    resize(520, 460);

    connect(m_view, &QTreeWidget::itemClicked, this, &CategoryWindow::nodeClicked);
    // Keyboard moves change the current item without a click, so they update the buttons too; the
    // previous item is ignored.
    connect(m_view, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { nodeClicked(item); });
    connect(m_view, &QTreeWidget::itemChanged, this, &CategoryWindow::renamed);
    connect(m_add, &QPushButton::clicked, this, &CategoryWindow::addSibling);
    connect(m_addChild, &QPushButton::clicked, this, &CategoryWindow::addChild);
    connect(m_delete, &QPushButton::clicked, this, &CategoryWindow::removeNode);

    guarded(this, [&] { m_tree = CategoryTree::load(m_db); });
    rebuild();
}

bool CategoryWindow::open(Database& db, Prompt& prompt, QWidget* parent)
{
    CategoryWindow w(db, prompt, parent);
    w.exec();
    return w.added();
}

void CategoryWindow::done(int result)
{
    // Accepting and rejecting both pass through here, and the signal goes out only after the
    // dialog has finished.
    QDialog::done(result);
    Q_EMIT CategoryEvents::instance().treeChanged();
}

void CategoryWindow::rebuild(const QString& selectKey)
{
    // setFlags raises itemChanged for every item; m_filling keeps renamed() from taking those as
    // renames.
    m_filling = true;
    fillCategoryTree(m_view, m_tree);
    QTreeWidgetItemIterator it(m_view);
    for (; *it; ++it)
        (*it)->setFlags((*it)->flags() | Qt::ItemIsEditable);
    m_filling = false;
    // With an empty selectKey nothing stays current; otherwise the item carrying that key becomes
    // current.
    m_view->setCurrentItem(nullptr);
    for (QTreeWidgetItemIterator s(m_view); *s; ++s)
        if (!selectKey.isEmpty() && categoryKey(*s) == selectKey)
            m_view->setCurrentItem(*s);
    if (!m_view->currentItem()) {
        m_add->setEnabled(true);
        m_delete->setEnabled(true);
    }
}

void CategoryWindow::nodeClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Root nodes can get no sibling and cannot be deleted; adding a child stays enabled.
    const bool root = m_tree.isRoot(categoryKey(item));
    m_add->setEnabled(!root);
    m_delete->setEnabled(!root);
}

QString CategoryWindow::selectedKey()
{
    QTreeWidgetItem* item = m_view->currentItem();
    // A current item that is no longer selected, or whose key has left the tree, counts as no
    // selection.
    if (!item || !item->isSelected() || !m_tree.find(categoryKey(item))) {
        m_prompt.message(QStringLiteral("请先选择一个类别。"));
        return {};
    }
    return categoryKey(item);
}

bool CategoryWindow::store()
{
    try {
        m_tree.save(m_db);
        return true;
    } catch (const DbError& e) {
        m_prompt.message(QStringLiteral("商品类别没有保存：%1").arg(e.message()), QStringLiteral("提示"),
                                       Prompt::Icon::Warning);
        // After a failed save, the in-memory tree is replaced by what the database holds, so the
        // view shows the stored table again.
        guarded(this, [&] { m_tree = CategoryTree::load(m_db); });
        rebuild();
        return false;
    }
}

void CategoryWindow::addSibling()
{
    addNode(&CategoryTree::addSibling);
}

void CategoryWindow::addChild()
{
    addNode(&CategoryTree::addChild);
}

void CategoryWindow::addNode(QString (CategoryTree::*add)(const QString&))
{
    const QString key = selectedKey();
    if (key.isEmpty())
        return;
    const QString added = (m_tree.*add)(key);
    // An empty key means the tree refused the add; then nothing is saved or redrawn.
    if (added.isEmpty() || !store())
        return;
    // Set only once the save succeeded; rebuild then makes the new node current.
    m_added = true;
    rebuild(added);
}

void CategoryWindow::removeNode()
{
    const QString key = selectedKey();
    if (key.isEmpty() || !m_tree.remove(key) || !store())
        return;
    rebuild();
}

void CategoryWindow::renamed(QTreeWidgetItem* item)
{
    if (m_filling || !item)
        return;
    const QString key = categoryKey(item);
    const CategoryNode* node = m_tree.find(key);
    // An edit that leaves the text unchanged, or an item whose key is gone, changes nothing.
    if (!node || item->text(0) == node->text)
        return;
    const CategoryTree::Rename r = m_tree.rename(key, item->text(0));
    if (r != CategoryTree::Rename::Done) {
        // The refused text is put back under m_filling so this slot does not run again for it;
        // only a duplicate name is reported to the user.
        m_filling = true;
        item->setText(0, node->text);
        m_filling = false;
        if (r == CategoryTree::Rename::Duplicate)
            m_prompt.message(QStringLiteral("该名称与某个已有名称相同，请更改。"));
        return;
    }
    store();
}

} // namespace merxa
