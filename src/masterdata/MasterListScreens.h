#pragma once
// The screens of the master-data record lists: the work panels of the
// suppliers (17), customers (18) and employees (19), the brand and unit
// windows, and their record forms, all one RecordPanel / RecordForm each
// configured by a RecordScreen.
#include "masterdata/MasterLists.h"
#include "ui/RecordScreen.h"

class QWidget;

namespace merxa {

class Database;
class Prompt;
class RecordPanel;

const RecordScreen& masterListScreen(MasterList list);

// A work panel's list screen: PartnerPanel<panel>, ListView1_<list>, the
// query line Combo1_<combo> / Text1_<text> / Command<panel>_7, the buttons
// Command<panel>_1 添加, 2 修改, 3 删除, 4 Excel 输出, 6 打印, and its form.
RecordScreen workPanelScreen(int panel, int list, int combo, int text, const char* form, const char* caption);

// The system's list output (打印 on the report printer, Excel 输出).
ListOutputs systemListOutputs(Database& db, Prompt& prompt);

// A work panel of a list.
RecordPanel* makeMasterListPanel(MasterList list, Database& db, Prompt& prompt, QWidget* parent = nullptr);
// Opens a list in its own window, modally (menu 商品品牌 / 商品单位).
void openMasterListWindow(MasterList list, Database& db, Prompt& prompt, QWidget* parent);
// The "..." buttons of other forms: opens the record form to add a row;
// true after a save.
bool addMasterRecord(MasterList list, Database& db, Prompt& prompt, QWidget* parent);

} // namespace merxa
