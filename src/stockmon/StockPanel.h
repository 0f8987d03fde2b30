#pragma once
// The one stock panel: category tree, search line (field, text, the alarm
// choice on the alarm panel), 查询, Excel 输出, 打印 and the stock list. Each
// of the three stock panels is this class with its StockPanelDef.
#include "core/ListQuery.h"
#include "stockmon/StockLists.h"
#include "masterdata/CategoryTree.h"
#include "ui/RecordScreen.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace merxa {

class Database;
class ListModel;
class ListView;

class StockPanel : public QWidget {
    Q_OBJECT
public:
    StockPanel(const stock::StockPanelDef& def, Database& db, ListOutputs outputs, QWidget* parent = nullptr);

    // The menu's fill: every row under the stored condition; the alarm panel
    // opened from the menu tests no limit.
    void load();
    // 查询: stores the condition of the search line and fills; the alarm
    // panel tests the chosen alarm.
    void runQuery();
    // A click on a category: the rows of the category and all below it.
    void showCategory(const QString& key);
    // Rereads the category tree.
    void reloadTree();

    const stock::StockPanelDef& def() const { return m_def; }
    const ListQuery& storedCondition() const { return m_condition; }
    ListView* listView() const { return m_view; }
    ListModel* model() const { return m_model; }

private:
    void fill(stock::Alarm alarm);

    const stock::StockPanelDef& m_def;
    Database& m_db;
    ListOutputs m_outputs;
    ListQuery m_condition;
    CategoryTree m_tree;
    QTreeWidget* m_treeView;
    QComboBox* m_chooser;
    QLineEdit* m_text;
    QComboBox* m_alarm = nullptr;
    ListModel* m_model;
    ListView* m_view;
};

} // namespace merxa
