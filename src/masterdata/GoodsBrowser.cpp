/*
 * Builds a category tree beside a query row and a goods list, and sends three inputs into the
 * list. The 查询 button and Enter in the text box both store a new condition and reload. A tree
 * click lists the goods of a category subtree. reload and filterByCategory both replace the list
 * model's source and then select the first row. reloadTree must have loaded m_tree before a tree
 * click can match anything, because filterByCategory ignores keys the loaded tree does not hold.
 */
#include "masterdata/GoodsBrowser.h"

#include "masterdata/CategoryTreeView.h"
#include "store/Database.h"
#include "ui/ErrorReport.h"
#include "masterdata/Goods.h"
#include "core/ListModel.h"
#include "ui/ListView.h"
#include "ui/TreeAndList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace merxa {

GoodsBrowser::GoodsBrowser(Database& db, const GoodsBrowserNames& names, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    m_treeView = makeCategoryTreeView(names.tree, this);
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(names.chooser);
    m_chooser->addItems(goods::queryFields());
    m_text = new QLineEdit(this);
    m_text->setObjectName(names.text);
    m_query = new QPushButton(QStringLiteral("查询"), this);
    m_query->setObjectName(names.query);
    m_model = new ListModel(this);
    m_model->setColumns(goods::listColumns());
    m_view = new ListView(this);
    m_view->setObjectName(names.list);
    m_view->setListModel(m_model);

    m_queryRow = new QHBoxLayout;
    m_queryRow->addWidget(new QLabel(QStringLiteral("查询条件"), this));
    m_queryRow->addWidget(m_chooser);
    m_queryRow->addWidget(m_text, 1);
    m_queryRow->addWidget(m_query);
    layOutTreeAndList(this, m_treeView, m_queryRow, m_view);

    connect(m_query, &QPushButton::clicked, this, &GoodsBrowser::runQuery);
    connect(m_text, &QLineEdit::returnPressed, this, &GoodsBrowser::runQuery);
    // categoryKey turns the clicked item into the key that filterByCategory looks up in m_tree.
    connect(m_treeView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { filterByCategory(categoryKey(item)); });
}

void GoodsBrowser::reload()
{
    // Uses the stored condition, so a reload after a category click returns to the last query
    // result rather than that category.
    guarded(this, [&] { m_model->setSource(goods::allGoods(m_db, m_condition), 200); });
    // Runs even when the guarded load fails, selecting the first row of whatever the model still
    // holds.
    m_view->selectFirstRow();
}

void GoodsBrowser::reloadTree()
{
    guarded(this, [&] { m_tree = CategoryTree::load(m_db); });
    fillCategoryTree(m_treeView, m_tree);
}

void GoodsBrowser::filterByCategory(const QString& key)
{
    // A key the loaded tree does not know leaves the list as it is.
    if (!m_tree.find(key))
        return;
    guarded(this, [&] { m_model->setSource(goods::byCategories(m_db, m_tree.subtreeNames(key)), 200); });
    m_view->selectFirstRow();
}

void GoodsBrowser::runQuery()
{
    // The condition is stored before reload, which reads it.
    m_condition = ListQuery::make(goods::queryFields(), m_chooser->currentText(), m_text->text());
    reload();
}

} // namespace merxa
