#pragma once
// How a record list looks on screen: the object names and captions of its
// list, query line, buttons and record form. The logic side of the same
// list is its RecordKind (core/Records.h); a subsystem pairs the two.
#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace merxa {

class Database;
class ListView;
class Prompt;

// Runs a modal window and returns its result: QDialog::exec, or what a test
// answers (the main window hands its own runner down).
using DialogRunner = std::function<int(QDialog&)>;

// A record form opens to add a row or to modify the one of a list line.
enum class FormMode { Add, Modify };

enum class RecordAction { Add, Modify, Delete, Export, Print, Close };

struct RecordButton {
    QString objectName; // "Command17_1"
    QString caption;    // "添加"
    RecordAction action;
};

// A "..." button beside a drop-down of the form: adds a row to the list the
// drop-down is filled from (true after a save); the drop-down is then
// refilled and its last entry chosen.
struct RecordMoreButton {
    QString column;     // the field beside which it stands: "名称"
    QString objectName; // "Command1"
    std::function<bool(QWidget* parent)> add;
};

struct RecordScreen {
    // The panel, or the window holding it.
    QString objectName;  // "PartnerPanel17", "frmGoodsPinPai"
    QString caption;     // the window's caption ("商品品牌"); a panel has none
    QSize windowSize;    // the window's first size
    QString listName;    // "ListView1_22"
    // The query line; no chooser name: the list has none.
    QString chooserName; // "Combo1_32"
    QString textName;    // "Text1_20"
    QString queryButton; // "Command17_7"
    // The buttons below the list, in order; a 退出 button stands apart on
    // the right.
    QList<RecordButton> buttons;
    // Double-click or Enter on a line opens it in the form.
    bool activateModifies = true;

    // The record form.
    QString formName;        // "frmProvider1"
    QString formCaption;     // "供应商信息"
    QStringList memoFields;  // columns edited in a multi-line box
    QStringList passwordFields; // columns typed unseen
    int formMinimumWidth = 0; // pixels; 0: as wide as its fields
    // A record with a form of its own (members, member types, users): runs
    // it through run on the line to change (null: add) and, after a save,
    // puts the line to show into saved and returns true. Empty: the record
    // form above.
    std::function<bool(const DialogRunner& run, QWidget* parent, Database& db, Prompt& prompt, const QStringList* line,
                       QStringList& saved)>
        editRecord;
    QList<RecordMoreButton> moreButtons;
};

// The editRecord of a record whose own form is built as
// Form(db, prompt, line, parent) and gives the saved line as savedLine().
template <class Form>
bool editInOwnForm(const DialogRunner& run, QWidget* parent, Database& db, Prompt& prompt, const QStringList* line,
                   QStringList& saved)
{
    Form form(db, prompt, line, parent);
    if (run(form) != QDialog::Accepted)
        return false;
    saved = form.savedLine();
    return true;
}

// A list with a query line: the panel (or window) holding it, the list,
// the chooser of the column and the text box of the query.
inline RecordScreen queryListScreen(const QString& objectName, const QString& listName, const QString& chooserName,
                                    const QString& textName)
{
    RecordScreen s;
    s.objectName = objectName;
    s.listName = listName;
    s.chooserName = chooserName;
    s.textName = textName;
    return s;
}

// The query button and buttons of a record work panel Panel1_<panel>:
// Command<panel>_7 查询, _1 添加, _2 修改, _3 删除, _4 Excel 输出, _6 打印.
inline void setPanelButtons(RecordScreen& s, int panel)
{
    auto name = [panel](int i) { return QStringLiteral("Command%1_%2").arg(panel).arg(i); };
    s.queryButton = name(7);
    s.buttons = {{name(1), QStringLiteral("添加"), RecordAction::Add},
                 {name(2), QStringLiteral("修改"), RecordAction::Modify},
                 {name(3), QStringLiteral("删除"), RecordAction::Delete},
                 {name(4), QStringLiteral("Excel 输出"), RecordAction::Export},
                 {name(6), QStringLiteral("打印"), RecordAction::Print}};
}

// What the list's 打印 and Excel 输出 buttons do; the caller hands in the
// system's list output.
struct ListOutputs {
    std::function<void(QWidget* parent, ListView* view)> exportList;
    std::function<void(QWidget* parent, ListView* view, const QString& title)> printList;
};

} // namespace merxa
