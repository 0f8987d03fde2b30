#pragma once
// The category tree, query line and goods list shared by the goods work
// panel and the goods picker. A click on a category lists the goods of that
// category and all categories below it; 查询 lists the goods matching the
// chosen field and keeps the condition for every later reload.
#include "masterdata/CategoryTree.h"
#include "core/ListQuery.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QHBoxLayout;

namespace merxa {

class Database;
class ListModel;
class ListView;

struct GoodsBrowserNames {
    QString tree, list, chooser, text, query;
};

class GoodsBrowser : public QWidget {
    Q_OBJECT
public:
    GoodsBrowser(Database& db, const GoodsBrowserNames& names, QWidget* parent = nullptr);

    // Reloads the list with every goods row under the stored condition.
    void reload();
    // Reloads the category tree from the table.
    void reloadTree();
    // Lists the goods of a category node and its descendants.
    void filterByCategory(const QString& key);
    // Stores the condition of the chooser and text and reloads.
    void runQuery();

    const ListQuery& condition() const { return m_condition; }
    ListModel* model() const { return m_model; }
    ListView* view() const { return m_view; }
    QTreeWidget* tree() const { return m_treeView; }
    // The row of the query line, for extra controls.
    QHBoxLayout* queryRow() const { return m_queryRow; }

private:
    Database& m_db;
    CategoryTree m_tree;
    ListQuery m_condition;
    QTreeWidget* m_treeView;
    QComboBox* m_chooser;
    QLineEdit* m_text;
    QPushButton* m_query;
    ListModel* m_model;
    ListView* m_view;
    QHBoxLayout* m_queryRow;
};

} // namespace merxa
