#pragma once
// The category window frmType ("商品类别"): 新增, 新增子节点, 删除 and
// renaming in place; the table is rewritten after every change. Closing it
// emits CategoryEvents::treeChanged, so every copy of the tree reloads.
#include "masterdata/CategoryTree.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace merxa {

class Database;
class Prompt;

class CategoryWindow : public QDialog {
    Q_OBJECT
public:
    CategoryWindow(Database& db, Prompt& prompt, QWidget* parent = nullptr);

    // Opens the window modally (menu 商品类别, 查看或修改商品分类, the goods
    // form's "..." button). True when a category was added.
    static bool open(Database& db, Prompt& prompt, QWidget* parent);
    // Whether a category was added while the window was open.
    bool added() const { return m_added; }

    void done(int result) override;

private:
    void rebuild(const QString& selectKey = {});
    void nodeClicked(QTreeWidgetItem* item);
    void addSibling();
    void addChild();
    // Adds a node next to or below the selected one, saves and shows it.
    void addNode(QString (CategoryTree::*add)(const QString&));
    void removeNode();
    void renamed(QTreeWidgetItem* item);
    // The selected node's key; tells "请先选择一个类别。" when none.
    QString selectedKey();
    bool store();

    Database& m_db;
    Prompt& m_prompt;
    CategoryTree m_tree;
    QTreeWidget* m_view;
    QPushButton *m_add, *m_addChild, *m_delete;
    bool m_filling = false;
    bool m_added = false;
};

} // namespace merxa
