#pragma once
// The goods category tree (table 商品类别): rows stored in pre-order, each
// with its key ("17_"), its parent's key ("0_" at the top), its name, and
// its icon numbers. The first node is the root: it is never deleted and
// gets no siblings, so every other category hangs below it.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace merxa {

class Database;

struct CategoryNode {
    QString key;
    QString text;
    int image = 2;
    int selectedImage = 1;
    CategoryNode* parent = nullptr; // nullptr for a top-level node
    std::vector<std::unique_ptr<CategoryNode>> children;
};

class CategoryTree {
public:
    CategoryTree() = default;
    CategoryTree(const CategoryTree&) = delete;
    CategoryTree& operator=(const CategoryTree&) = delete;
    CategoryTree(CategoryTree&&) = default;
    CategoryTree& operator=(CategoryTree&&) = default;

    // Reads the table in stored order: a row whose parent is "0_" becomes the
    // last top-level node, any other the last child of its parent. A row whose
    // parent is missing is hung below the root, so a later save keeps it.
    static CategoryTree load(const Database& db);
    // Rewrites the whole table from the tree, in pre-order, in one transaction.
    void save(Database& db) const;

    bool isEmpty() const { return m_top.empty(); }
    const std::vector<std::unique_ptr<CategoryNode>>& topLevel() const { return m_top; }
    // The first node (the root), nullptr on an empty tree.
    const CategoryNode* root() const { return m_top.empty() ? nullptr : m_top.front().get(); }
    const CategoryNode* find(const QString& key) const { return m_byKey.value(key); }
    bool isRoot(const QString& key) const { return root() && root()->key == key; }
    // 0 for a top-level node, 1 for its children, ...
    static int depth(const CategoryNode* node);

    // The greatest numeric key plus one, followed by "_"; "1_" on an empty tree.
    QString nextKey() const;

    // 新增: a sibling right after the node ("Next " + key); refused for the
    // root and unknown keys. Returns the new key or an empty text.
    QString addSibling(const QString& key);
    // 新增子节点: a last child ("子类别 " + key). Returns the new key.
    QString addChild(const QString& key);
    // 删除: the node with its whole subtree; refused for the root.
    bool remove(const QString& key);
    // Rename in place: refused when any node (the renamed one included)
    // already has the text, or the text is empty.
    enum class Rename { Done, Duplicate, Empty, Unknown };
    Rename rename(const QString& key, const QString& text);

    // The node's name and the names of all its descendants, in pre-order.
    QStringList subtreeNames(const QString& key) const;
    // Every name, in pre-order (the goods form's drop-down).
    QStringList allNames() const;

    struct Row {
        QString key, parent, text;
        int image, selectedImage;
    };
    // The rows the table holds for this tree, in pre-order.
    QList<Row> rows() const;

private:
    CategoryNode* node(const QString& key) const { return m_byKey.value(key); }
    void forget(CategoryNode* n);

    std::vector<std::unique_ptr<CategoryNode>> m_top;
    QHash<QString, CategoryNode*> m_byKey;
};

// Tells every screen that shows a copy of the tree to reload it: emitted
// when the category window closes.
class CategoryEvents : public QObject {
    Q_OBJECT
public:
    static CategoryEvents& instance();

Q_SIGNALS:
    void treeChanged();
};

} // namespace merxa
