#pragma once
// The one record panel of every record list: an optional query line (field
// chooser, text, 查询), the list, and the buttons of its screen description
// (添加, 修改, 删除, Excel 输出, 打印, 退出). 添加 and 修改 open the record
// form; the saved line is shown in place. RecordWindow holds a panel in a
// window of its own (the brand and unit lists). The kind and the screen
// are kept by reference: describe them in static tables.
#include "core/Records.h"
#include "ui/RecordScreen.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace merxa {

class Database;
class ListModel;
class Prompt;

class RecordPanel : public QWidget {
    Q_OBJECT
public:
    RecordPanel(const RecordKind& kind, const RecordScreen& screen, Database& db, Prompt& prompt,
                ListOutputs outputs = {}, QWidget* parent = nullptr);

    // Fills the list with every row under the stored condition, first line
    // selected.
    void load();
    // Stores the condition of the chooser and text, then loads.
    void runQuery();
    // Opens the record form to add, or to change the current line.
    void add();
    void modify();
    // Asks and deletes the row of the current line.
    void removeLine();

    // A button of the caller's after the screen's own (before 退出): act
    // gets the current line, or null when the list has none.
    QPushButton* addLineButton(const QString& objectName, const QString& caption,
                               std::function<void(const ListRow* line)> act);

    // How the record form runs: QDialog::exec unless the wiring hands the
    // main window's runDialog.
    DialogRunner runDialog;

    const ListQuery& storedCondition() const { return m_condition; }
    const RecordKind& kind() const { return m_kind; }
    ListView* listView() const { return m_view; }

Q_SIGNALS:
    // 退出 was pressed.
    void closeRequested();

private:
    void openForm(bool modify);

    const RecordKind& m_kind;
    const RecordScreen& m_screen;
    Database& m_db;
    Prompt& m_prompt;
    ListOutputs m_outputs;
    ListQuery m_condition;
    QComboBox* m_chooser = nullptr;
    QLineEdit* m_text = nullptr;
    ListModel* m_model;
    ListView* m_view;
    QHBoxLayout* m_buttons = nullptr;
    int m_extraAt = 0; // where the next caller's button goes
};

// A window holding one record panel; 退出 closes it.
class RecordWindow : public QDialog {
    Q_OBJECT
public:
    RecordWindow(const RecordKind& kind, const RecordScreen& screen, Database& db, Prompt& prompt,
                 ListOutputs outputs = {}, QWidget* parent = nullptr);
    RecordPanel* panel() const { return m_panel; }

private:
    RecordPanel* m_panel;
};

} // namespace merxa
