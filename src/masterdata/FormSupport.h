#pragma once
// Small pieces shared by the master-data screens: a picture drawn
// stretched over its box, the category tree controls, the "..." buttons.
#include "store/Database.h"
#include "ui/EnterChain.h"
#include "ui/ErrorReport.h"

#include <QFrame>
#include <QList>
#include <QObject>
#include <QPixmap>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace merxa {

class CategoryTree;

// A picture box: the file drawn stretched over the whole box, empty when
// there is no file.
class PictureBox : public QFrame {
public:
    explicit PictureBox(QWidget* parent = nullptr);
    // Shows the file; false (and an empty box) when it cannot be read.
    bool showFile(const QString& path);
    void clearPicture();
    bool hasPicture() const { return !m_pixmap.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
};

// Fills a tree control from the category tree, every branch expanded, with
// the icon of each node's image number; each item holds its key. The first
// node is scrolled into view.
void fillCategoryTree(QTreeWidget* view, const CategoryTree& tree);
// Reads 商品类别 and fills the tree control with it (TreeView1 ... TreeView5).
void loadCategoryTree(QTreeWidget* view, const Database& db);
// The key of a tree item filled by fillCategoryTree.
QString categoryKey(const QTreeWidgetItem* item);
// A tree control styled as the category trees are (18-pixel rows).
QTreeWidget* makeCategoryTreeView(const QString& objectName, QWidget* parent);

// Clears and refills a drop-down, then selects its last entry.
void refillSelectLast(QComboBox* box, const QStringList& values);
// A "..." button beside a drop-down.
QPushButton* makeMoreButton(const QString& objectName, QWidget* parent);

} // namespace merxa
