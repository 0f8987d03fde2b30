#pragma once
// How a record list looks on screen: the object names and captions of its
// list, query line, buttons and record form. The logic side of the same
// list is its RecordKind (core/Records.h); a subsystem pairs the two.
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
using ListRow = QStringList;

enum class RecordAction { Add, Modify, Delete, Export, Print, Close };

struct RecordButton {
    QString objectName; // "Command17_1"
    QString caption;    // "添加"
    RecordAction action;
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
    int formMinimumWidth = 0; // pixels; 0: as wide as its fields
    // A form of the list's own in place of the record form (the user window
    // with its rights): opened for a list line (an empty line adds), it
    // returns the saved line, or an empty one when nothing was saved.
    std::function<ListRow(Database& db, Prompt& prompt, const ListRow& line, QWidget* parent)> openForm;
};

// What the list's 打印 and Excel 输出 buttons do; the caller hands in the
// system's list output.
struct ListOutputs {
    std::function<void(QWidget* parent, ListView* view)> exportList;
    std::function<void(QWidget* parent, ListView* view, const QString& title)> printList;
};

} // namespace merxa
