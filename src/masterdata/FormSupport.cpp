/*
 * Holds widgets and helpers shared by the master-data forms. PictureBox keeps one pixmap and
 * paints it over its contents area after the frame. The category tree helpers build items
 * recursively, each with a cached folder icon per image number and the node's key under
 * Qt::UserRole. The rest refill a combo box and make the narrow "..." button.
 */
#include "masterdata/FormSupport.h"

#include "masterdata/CategoryTree.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace merxa {

PictureBox::PictureBox(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(120, 120);
    setAutoFillBackground(true);
}

bool PictureBox::showFile(const QString& path)
{
    // An empty path yields a null pixmap without touching the file system; update() schedules the
    // repaint either way.
    m_pixmap = path.isEmpty() ? QPixmap() : QPixmap(path);
    update();
    return !m_pixmap.isNull();
}

void PictureBox::clearPicture()
{
    m_pixmap = QPixmap();
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    // The frame is painted first, so the picture lies inside it.
    QFrame::paintEvent(event);
    if (m_pixmap.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole pixmap is scaled to the contents rectangle, without keeping its aspect ratio.
    p.drawPixmap(contentsRect(), m_pixmap);
}


namespace {
// Icon 1 marks a selected node; 2, 3, 4 ... one colour per depth.
QIcon categoryIcon(int image)
{
    // Shared by all calls, so each image number is painted only once per run.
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
    // Image 1 or below uses the selection colour; from 2 on the six colours cycle, so 2 and 8
    // share one.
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
    // Repaints stay off while the view is cleared and refilled.
    view->setUpdatesEnabled(false);
    view->clear();
    for (const auto& top : tree.topLevel())
        addItems(nullptr, view, top.get());
    view->expandAll();
    view->setUpdatesEnabled(true);
    if (view->topLevelItemCount() > 0)
        view->scrollToItem(view->topLevelItem(0));
}

void loadCategoryTree(QTreeWidget* view, const Database& db)
{
    // Reads the tree from the database on every call; the loaded tree is a temporary that ends
    // with the call.
    fillCategoryTree(view, CategoryTree::load(db));
}

QString categoryKey(const QTreeWidgetItem* item)
{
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

void refillSelectLast(QComboBox* box, const QStringList& values)
{
    box->clear();
    box->addItems(values);
    // count() - 1 selects the last entry, so three values select index 2; with no values it is -1
    // and nothing is selected.
    box->setCurrentIndex(box->count() - 1);
}

QPushButton* makeMoreButton(const QString& objectName, QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(objectName);
    b->setFixedWidth(28);
    // Not auto-default, so Enter in the dialog does not press it.
    b->setAutoDefault(false);
    return b;
}

} // namespace merxa
