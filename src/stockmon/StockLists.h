#pragma once
// The stock lists: the 库存 rows shown by the three stock panels (库存统计,
// 库存上下限报警, 库存有效期报警). The panels differ only by their
// configuration (StockPanelDef) and the alarm test; the reading is one
// piece, lazy, so a shop with 300,000 goods opens the list at once.
#include "core/ListModel.h"
#include "core/ListQuery.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace merxa {

class Database;

namespace stock {

// The alarm test of a list: no test, stock at or below 库存下限, stock at or
// above 库存上限.
enum class Alarm { None = 0, Lower = 1, Upper = 2 };

// The fifteen columns of every stock list.
QVector<ListColumn> listColumns();
enum Column { ColCode = 0, ColName = 1, ColCategory = 2, ColStock = 8, ColUpper = 11, ColLower = 12 };
// The search field choices: 商品编号, 商品名称, 商品品牌, 供应商.
const QStringList& queryFields();
// The alarm choices of the alarm panel, in order: 库存上限报警, 库存下限报警.
const QStringList& alarmChoices();
// The alarm an alarm choice stands for; false for any other text.
bool alarmOf(const QString& choice, Alarm* alarm);

// Every stock row under the condition that passes the alarm test, in table
// order. The limits shown and tested are the goods' current 库存上限 /
// 库存下限 when the goods still exists, else the stock row's own copy.
ListModel::Fetcher rows(const Database& db, const ListQuery& condition, Alarm alarm = Alarm::None);
// The stock rows of each category name in turn: those whose 商品类别 begins
// with the name, no alarm test. A row matching two names is listed twice.
ListModel::Fetcher byCategories(const Database& db, const QStringList& names);

// One stock panel as a configuration: its number, controls and titles;
// the alarm panel has the alarm choice.
struct StockPanelDef {
    int panel;            // Panel1_<panel>
    QString tree;         // TreeView2
    QString chooser;      // Combo1_3
    QString text;         // Text1_9
    QString alarmBox;     // Combo1_12 (alarm panel only)
    QString queryButton;  // Command9_1
    QString exportButton; // Command9_2
    QString printButton;  // Command9_3
    QString list;         // ListView1_11
    QString printTitle;   // 库存信息
    bool hasAlarm = false;
};

// The three stock panels: 库存统计 (9), 库存上下限报警 (31), 库存有效期报警 (33).
const QList<StockPanelDef>& panels();
const StockPanelDef* panelDef(int panel);

} // namespace stock
} // namespace merxa
