#pragma once
// The user rights as one table. A right is a column of 用户 ('Y' grants it)
// that enables one menu entry, which may bring a work panel to the front;
// the row also says which schema version added the column. The schema
// makes 用户 from it, the main window gates its menus and panels by it and
// the user window shows one box per row, in this order.
//
// Adding a right: a row at the end with the next schema version (raise
// Schema::CurrentVersion to it), its menu entry in the navigation, and a
// data step of that version when existing users should hold it.
#include "store/Panels.h"

#include <QList>
#include <QString>

namespace merxa {

struct RightDef {
    QString column;  // column of 用户 ("前台零售")
    QString menu;    // objectName of the menu entry it enables ("S11"); empty: it gates no entry
    int panel = 0;   // the work panel that entry brings to the front (Panels::); 0 for none
    int since = 1;   // the schema version that added the column
};

namespace UserRights {
// Every right in column order.
const QList<RightDef>& all();
// The right of a column or of a menu entry, or null.
const RightDef* byColumn(const QString& column);
const RightDef* byMenu(const QString& menu);
} // namespace UserRights

} // namespace merxa
