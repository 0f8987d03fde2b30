#pragma once
// The category tree controls of the goods, stock and category screens: a
// tree control styled as the category trees are, filled from the category
// tree with one folder icon colour per depth.
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace merxa {

class CategoryTree;

// Fills a tree control from the category tree, every branch expanded, with
// the icon of each node's image number; each item holds its key. The first
// node is scrolled into view.
void fillCategoryTree(QTreeWidget* view, const CategoryTree& tree);
// The key of a tree item filled by fillCategoryTree.
QString categoryKey(const QTreeWidgetItem* item);
// A tree control styled as the category trees are (18-pixel rows).
QTreeWidget* makeCategoryTreeView(const QString& objectName, QWidget* parent);

} // namespace merxa
