#pragma once
// The goods work panel: category tree, query line, goods list and the
// buttons 添加, 修改, 删除, 导入, Excel 输出, 打印, 查看或修改商品分类, 打印标签.
#include "core/ListQuery.h"
#include "core/FileChooser.h"
#include "output/Labels.h"

#include <QWidget>
#include <functional>

class QPushButton;
class QTreeWidget;

namespace merxa {

class Database;
class GoodsBrowser;
class ListView;
class Prompt;

class GoodsPanel : public QWidget {
    Q_OBJECT
public:
    // prompt and files: how the panel and its forms ask the user.
    GoodsPanel(Database& db, Prompt& prompt, FileChooser& files, QWidget* parent = nullptr);

    // Fills the goods list with every goods row under the stored query
    // condition sCon2, first line selected.
    void LoadShangPinXiaoShou();
    // Reloads the panel's category tree (TreeView1) from the table.
    void LoadFromTable();

    // The stored query condition (empty until the first 查询).
    const ListQuery& sCon2() const;
    ListView* listView() const;
    QTreeWidget* treeView() const;
    // Who works, named in the audit log by an import (set by the wiring).
    std::function<QString()> currentUser;

private:
    void addGoods();
    void modifyGoods();
    void deleteGoods();
    void importGoods();
    // 打印标签: the label dialog for the selected goods.
    void printLabels();
    QList<LabelGoods> selectedLabels() const;

    Database& m_db;
    Prompt& m_prompt;
    FileChooser& m_files;
    GoodsBrowser* m_browser;
};

} // namespace merxa
