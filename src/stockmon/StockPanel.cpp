/*
 * Builds one stock panel widget from a StockPanelDef and fills its list. The constructor creates
 * the category tree, the search line, the alarm chooser when the def has one, the buttons and the
 * list view, then wires them together. runQuery stores the search condition and refills, load
 * refills with the stored condition and no alarm, and a tree click lists the clicked category and
 * every category under it. Each fill gives the model a new lazy fetcher and selects the first row.
 */
#include "stockmon/StockPanel.h"

#include "core/ListModel.h"
#include "masterdata/CategoryTreeView.h"
#include "store/Database.h"
#include "ui/ErrorReport.h"
#include "ui/ListView.h"
#include "ui/QueryRow.h"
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

StockPanel::StockPanel(const stock::StockPanelDef& def, Database& db, ListOutputs outputs, QWidget* parent)
    : QWidget(parent)
    , m_def(def)
    , m_db(db)
    , m_outputs(std::move(outputs))
{
    // Named by the panel number, so each of the three panels has its own object name.
    setObjectName(QStringLiteral("StockPanel%1").arg(def.panel));
    m_treeView = makeCategoryTreeView(def.tree, this);
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(def.chooser);
    m_chooser->addItems(stock::queryFields());
    m_text = new QLineEdit(this);
    m_text->setObjectName(def.text);
    m_model = new ListModel(this);
    m_model->setColumns(stock::listColumns());
    m_view = new ListView(this);
    m_view->setObjectName(def.list);
    m_view->setListModel(m_model);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("查询条件"), this));
    row->addWidget(m_chooser);
    row->addWidget(m_text, 1);
    if (def.hasAlarm) {
        m_alarm = new QComboBox(this);
        m_alarm->setObjectName(def.alarmBox);
        m_alarm->addItems(stock::alarmChoices());
        // The panel starts on index 1, the lower-limit alarm.
        m_alarm->setCurrentIndex(1);
        row->addWidget(new QLabel(QStringLiteral("报警类型"), this));
        row->addWidget(m_alarm);
    }
    auto* query = addRowButton(row, this, def.queryButton, QStringLiteral("查询"));
    auto* exportList = addRowButton(row, this, def.exportButton, QStringLiteral("Excel 输出"));
    auto* print = addRowButton(row, this, def.printButton, QStringLiteral("打印"));

    layOutTreeAndList(this, m_treeView, row, m_view);

    connect(query, &QPushButton::clicked, this, &StockPanel::runQuery);
    connect(m_text, &QLineEdit::returnPressed, this, &StockPanel::runQuery);
    // Print and export use the def's title.
    connectListOutputs(this, m_outputs, m_view, print, exportList, m_def.printTitle);
    connect(m_treeView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showCategory(categoryKey(item)); });
    // The tree is reread whenever categories change elsewhere.
    connect(&CategoryEvents::instance(), &CategoryEvents::treeChanged, this, &StockPanel::reloadTree);
}

void StockPanel::fill(stock::Alarm alarm)
{
    // rows turns m_condition into SQL at this moment, so a later change to the condition needs
    // another fill.
    guarded(this, [&] { m_model->setSource(stock::rows(m_db, m_condition, alarm), 200); });
    m_view->selectFirstRow();
}

void StockPanel::load()
{
    // The tree is read only the first time. Later changes arrive through treeChanged.
    if (m_treeView->topLevelItemCount() == 0)
        reloadTree();
    fill(stock::Alarm::None);
}

void StockPanel::runQuery()
{
    m_condition = ListQuery::make(stock::queryFields(), m_chooser->currentText(), m_text->text());
    stock::Alarm alarm = stock::Alarm::None;
    // On unrecognised alarm text the list stays as it was, though the new condition is already
    // stored.
    if (m_alarm && !stock::alarmOf(m_alarm->currentText(), &alarm))
        return;
    fill(alarm);
}

void StockPanel::showCategory(const QString& key)
{
    // A key not in the loaded tree does nothing.
    if (!m_tree.find(key))
        return;
    guarded(this, [&] { m_model->setSource(stock::byCategories(m_db, m_tree.subtreeNames(key)), 200); });
    m_view->selectFirstRow();
}

void StockPanel::reloadTree()
{
    guarded(this, [&] { m_tree = CategoryTree::load(m_db); });
    fillCategoryTree(m_treeView, m_tree);
}

} // namespace merxa
