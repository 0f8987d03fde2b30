/*
 * Builds and fills the single-column category tree controls. fillCategoryTree walks the
 * CategoryTree recursively through addItems. Each item gets its node text, its key under
 * Qt::UserRole and a folder icon, painted once per image number and then kept in a static cache.
 * categoryKey reads that key back, and makeCategoryTreeView gives the control its fixed look.
 */
#include "masterdata/CategoryTreeView.h"

#include "masterdata/CategoryTree.h"

#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

namespace merxa {

namespace {
// Icon 1 marks a selected node; 2, 3, 4 ... one colour per depth.
QIcon categoryIcon(int image)
{
    // Keyed by image number and shared by every call, so each distinct number is painted only once
    // per run.
    static QHash<int, QIcon> cache;
    auto it = cache.constFind(image);
    if (it != cache.cend())
        return *it;
    static const QColor colours[] = {QColor(0xd9, 0x8c, 0x1f), QColor(0x3c, 0x8d, 0xbc), QColor(0x4c, 0xa6, 0x4c),
                                     QColor(0xb0, 0x5a, 0xc8), QColor(0xc8, 0x4b, 0x4b), QColor(0x60, 0x7d, 0x8b)};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Numbers of 1 or below, 0 included, take the selection colour; from 2 on the six colours
    // repeat, so 2 and 8 both get colours[0].
    const QColor c = image <= 1 ? QColor(0xe0, 0xa0, 0x00) : colours[(image - 2) % 6];
    p.setPen(c.darker(140));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);  // folder body
    p.drawRoundedRect(QRectF(1.5, 2.5, 6, 3), 1, 1);       // its tab
    p.end();
    QIcon icon(pm);
    cache.insert(image, icon);
    return icon;
}

void addItems(QTreeWidgetItem* parent, QTreeWidget* view, const CategoryNode* n)
{
    // A null parent makes a top-level item of the view itself.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
    item->setText(0, n->text);
    item->setData(0, Qt::UserRole, n->key);
    item->setIcon(0, categoryIcon(n->image));
    for (const auto& c : n->children)
        addItems(item, view, c.get());
}
} // namespace

void fillCategoryTree(QTreeWidget* view, const CategoryTree& tree)
{
    // Repaints stay off while the view is cleared and refilled, and come back on before the first
    // item is scrolled into view.
    view->setUpdatesEnabled(false);
    view->clear();
    for (const auto& top : tree.topLevel())
        addItems(nullptr, view, top.get());
    view->expandAll();
    view->setUpdatesEnabled(true);
    if (view->topLevelItemCount() > 0)
        view->scrollToItem(view->topLevelItem(0));
}

QString categoryKey(const QTreeWidgetItem* item)
{
    // A null item gives a null QString, which callers test with isEmpty().
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QTreeWidget* makeCategoryTreeView(const QString& objectName, QWidget* parent)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(objectName);
    view->setHeaderHidden(true);
    view->setColumnCount(1);
    view->setUniformRowHeights(true);
    view->setStyleSheet(QStringLiteral("QTreeView::item { height: 18px; }"));
    view->header()->setStretchLastSection(true);
    return view;
}

} // namespace merxa
