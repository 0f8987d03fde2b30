/*
 * Holds the category table as an owning tree: children sit in unique_ptr vectors, parents are raw
 * back pointers, and m_byKey maps each live key to its node. load builds the tree from the table's
 * rows in stored order. The add, remove and rename methods change nodes in memory and keep m_byKey
 * in step. save rewrites the table from rows(), so edits reach the database only when save is
 * called. CategoryEvents is a single process-wide object that screens connect to for treeChanged.
 */
#include "masterdata/CategoryTree.h"

#include "store/Database.h"
#include "store/Format.h"

#include <QSqlQuery>
#include <functional>

namespace merxa {

namespace {
const QString kTop = QStringLiteral("0_");

// Pre-order: a node comes before its children, and children come in vector order.
void walk(const CategoryNode* n, const std::function<void(const CategoryNode*)>& f)
{
    f(n);
    for (const auto& c : n->children)
        walk(c.get(), f);
}
} // namespace

CategoryTree CategoryTree::load(const Database& db)
{
    CategoryTree t;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT \"key\", \"parent\", \"text\", \"image\", \"selectedimage\" FROM 商品类别 ORDER BY rowid"));
    while (q.next()) {
        auto n = std::make_unique<CategoryNode>();
        n->key = q.value(0).toString().trimmed();
        const QString parent = q.value(1).toString().trimmed();
        n->text = q.value(2).toString();
        n->image = q.value(3).toInt();
        n->selectedImage = q.value(4).toInt();
        // The first row with a given key wins; later rows with the same key, and rows with no key,
        // are dropped.
        if (n->key.isEmpty() || t.m_byKey.contains(n->key))
            continue; // a broken row: a tree node needs a key of its own
        CategoryNode* raw = n.get();
        // A row goes to the top when its parent is "0_", or when the tree is still empty and its
        // parent is unknown, so an orphan first row becomes the root. Example: first row 5_ with
        // parent 9_ becomes the top node; a later row with unknown parent 8_ is hung below 5_.
        if (parent == kTop || (t.m_top.empty() && !t.m_byKey.contains(parent))) {
            t.m_top.push_back(std::move(n));
        } else {
            CategoryNode* p = t.node(parent);
            // front() is valid here: the else branch is only reached once m_top already holds a
            // node.
            if (!p)
                p = t.m_top.front().get();
            raw->parent = p;
            p->children.push_back(std::move(n));
        }
        // The hash entry uses the pointer saved before the move, which still points at the same
        // node.
        t.m_byKey.insert(raw->key, raw);
    }
    return t;
}

QList<CategoryTree::Row> CategoryTree::rows() const
{
    QList<Row> out;
    for (const auto& top : m_top)
        walk(top.get(), [&](const CategoryNode* n) {
            // Top-level nodes are written with parent "0_", so load reads back the same shape.
            out.append({n->key, n->parent ? n->parent->key : kTop, n->text, n->image, n->selectedImage});
        });
    return out;
}

void CategoryTree::save(Database& db) const
{
    Transaction tx(db);
    // The table is emptied and refilled between the transaction's start and commit, so the table
    // never holds only part of the tree once committed.
    db.exec(QStringLiteral("DELETE FROM 商品类别"));
    for (const Row& r : rows())
        db.exec(QStringLiteral("INSERT INTO 商品类别 (\"key\",\"parent\",\"text\",\"image\",\"selectedimage\") "
                               "VALUES (?,?,?,?,?)"),
                {r.key, r.parent, r.text, r.image, r.selectedImage});
    tx.commit();
}

int CategoryTree::depth(const CategoryNode* node)
{
    int d = 0;
    // Counts the ancestors: nullptr and a top-level node both give 0.
    for (const CategoryNode* p = node ? node->parent : nullptr; p; p = p->parent)
        ++d;
    return d;
}

QString CategoryTree::nextKey() const
{
    if (m_top.empty())
        return QStringLiteral("1_");
    qint64 best = leadingNumber(m_top.front()->key);
    // Only live keys are scanned, so once the node with the highest number is removed, that number
    // can be handed out again.
    for (const CategoryNode* n : m_byKey)
        best = qMax(best, leadingNumber(n->key));
    return QString::number(best + 1) + QStringLiteral("_");
}

QString CategoryTree::addSibling(const QString& key)
{
    CategoryNode* at = node(key);
    if (!at || isRoot(key))
        return {};
    auto n = std::make_unique<CategoryNode>();
    n->key = nextKey();
    n->text = QStringLiteral("Next ") + n->key;
    // Both add methods set image to the new node's depth plus 2. Example: a sibling of a depth-1
    // node gets 3, and a child of a depth-1 node (depth 2) gets 1+3=4.
    n->image = depth(at) + 2;
    n->selectedImage = 1;
    n->parent = at->parent;
    auto& list = at->parent ? at->parent->children : m_top;
    // The position is found in the list that holds at, and the new node is inserted straight after
    // it.
    auto pos = std::find_if(list.begin(), list.end(), [at](const auto& c) { return c.get() == at; });
    const QString newKey = n->key;
    m_byKey.insert(newKey, n.get());
    list.insert(pos + 1, std::move(n));
    return newKey;
}

QString CategoryTree::addChild(const QString& key)
{
    CategoryNode* at = node(key);
    // Unlike addSibling, a child can be added under the root.
    if (!at)
        return {};
    auto n = std::make_unique<CategoryNode>();
    n->key = nextKey();
    n->text = QStringLiteral("子类别 ") + n->key;
    n->image = depth(at) + 3;
    n->selectedImage = 1;
    n->parent = at;
    const QString newKey = n->key;
    m_byKey.insert(newKey, n.get());
    at->children.push_back(std::move(n));
    return newKey;
}

void CategoryTree::forget(CategoryNode* n)
{
    walk(n, [this](const CategoryNode* c) { m_byKey.remove(c->key); });
}

bool CategoryTree::remove(const QString& key)
{
    CategoryNode* at = node(key);
    if (!at || isRoot(key))
        return false;
    // Keys are dropped from the hash before erase destroys the subtree; after erase those pointers
    // would dangle.
    forget(at);
    auto& list = at->parent ? at->parent->children : m_top;
    list.erase(std::find_if(list.begin(), list.end(), [at](const auto& c) { return c.get() == at; }));
    return true;
}

CategoryTree::Rename CategoryTree::rename(const QString& key, const QString& text)
{
    CategoryNode* at = node(key);
    if (!at)
        return Rename::Unknown;
    // Names are stored trimmed and compared trimmed: " 饮料 " is "饮料".
    const QString name = text.trimmed();
    if (name.isEmpty())
        return Rename::Empty;
    // Both sides are compared trimmed, so a stored name padded with spaces still blocks the bare
    // name.
    for (const CategoryNode* n : m_byKey)
        if (n->text.trimmed() == name)
            return Rename::Duplicate;
    at->text = name;
    return Rename::Done;
}

QStringList CategoryTree::subtreeNames(const QString& key) const
{
    QStringList names;
    // An unknown key gives an empty list. These names are returned as stored, while allNames trims
    // each one.
    if (const CategoryNode* at = node(key))
        walk(at, [&](const CategoryNode* n) { names << n->text; });
    return names;
}

QStringList CategoryTree::allNames() const
{
    QStringList names;
    for (const auto& top : m_top)
        walk(top.get(), [&](const CategoryNode* n) { names << n->text.trimmed(); });
    return names;
}

CategoryEvents& CategoryEvents::instance()
{
    // A function-local static, so every caller gets the same object, created on first use.
    static CategoryEvents e;
    return e;
}

} // namespace merxa
