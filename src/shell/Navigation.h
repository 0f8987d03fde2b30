#pragma once
// The main window's navigation as data: menus and their entries, work
// panels, toolbar buttons, the till buttons driven by the function keys,
// and the skins.
#include "store/DocumentKinds.h"

#include <QList>
#include <QString>
#include <optional>

namespace merxa {

// A top-level menu or a submenu.
struct MenuDef {
    QString objectName;
    QString caption;
    QString parent = {}; // objectName of the menu it hangs in; "" for the menu bar
};

struct MenuEntry {
    QString objectName;
    QString caption;
    QString menu;          // objectName of the menu (or submenu) holding it
    int panel = 0;         // work panel it brings to the front, 0 for none
    QString kind = {};     // current document kind it sets, "" for none
    QString panelCaption = {}; // caption it gives its panel, "" to keep the title
    bool separatorBefore = false;
};

struct PanelDef {
    int number;
    QString title;
};

struct ToolButtonDef {
    int index;        // position in Toolbar1; the missing numbers are separators
    QString caption;
    QString menuEntry; // objectName of the menu entry whose action it runs
};

// A button of a till panel: Command5_<index> or Command34_<index>. Its
// caption, key and action come from the document kinds table.
struct TillButton {
    int panel;
    int index;
    QString caption;
    int key; // Qt::Key that presses it
    DocAction action = DocAction::None;
};

struct SkinDef {
    QString objectName;
    QString caption;
    QString file; // its palette, in the skin folder of the program
};

namespace Navigation {
const QList<MenuDef>& menus();
const QList<MenuEntry>& entries();
const MenuEntry* entry(const QString& objectName);
const QList<PanelDef>& panels();
QString panelTitle(int number);
const QList<ToolButtonDef>& toolbar();
const QList<TillButton>& tillButtons();
// The till panel serving a document kind: 5 for "零售" and "零售退货", 34
// for "配送"; 0 otherwise.
int tillPanel(const QString& documentKind);
// The till button a key presses under the current document kind: the
// kind's key map gives the action, the kind's till panel the button.
std::optional<TillButton> keyTarget(const QString& documentKind, int key);
const QList<SkinDef>& skins();
} // namespace Navigation

} // namespace merxa
