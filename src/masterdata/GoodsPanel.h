#pragma once
// The goods work panel: category tree, query line, goods list and the
// buttons 添加, 修改, 删除, Excel 输出, 打印, 查看或修改商品分类.
#include "core/ListQuery.h"

#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace merxa {

class Database;
class GoodsBrowser;
class ListView;
class Session;

class GoodsPanel : public QWidget {
    Q_OBJECT
public:
    GoodsPanel(Database& db, Session& session, QWidget* parent = nullptr);

    // Fills the goods list with every goods row under the stored query
    // condition sCon2, first line selected.
    void LoadShangPinXiaoShou();
    // Reloads the panel's category tree (TreeView1) from the table.
    void LoadFromTable();

    // The stored query condition (empty until the first 查询).
    const ListQuery& sCon2() const;
    ListView* listView() const;
    QTreeWidget* treeView() const;

private:
    void addGoods();
    void modifyGoods();
    void deleteGoods();

    Database& m_db;
    Session& m_session;
    GoodsBrowser* m_browser;
};

} // namespace merxa
