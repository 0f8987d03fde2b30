/*
 * Turns the 用户 table's per-column 'Y' flags into menu enabling and session rights. gates() pairs
 * each right column (Schema::rightColumns) with the menu it enables from UserRights. menuStates,
 * menuStatesFor and apply read a user row through those pairs. missingRight walks from an entry up
 * through its menus, checking each level's right against the session. The till checks use the
 * right stored on the document kind instead.
 */
#include "shell/Rights.h"

#include <QSet>

#include "core/Prompt.h"
#include "core/Session.h"
#include "shell/Navigation.h"
#include "store/Database.h"
#include "store/DocumentKinds.h"
#include "store/Schema.h"
#include "store/UserRights.h"

namespace merxa::Rights {

const QList<RightGate>& gates()
{
    static const QList<RightGate> list = [] {
        QList<RightGate> l;
        for (const QString& right : Schema::rightColumns())
            l << RightGate{right, UserRights::byColumn(right)->menu};
        return l;
    }();
    return list;
}

QHash<QString, bool> menuStates(const QVariantMap& userRow)
{
    QHash<QString, bool> states;
    for (const RightGate& g : gates())
        if (!g.menu.isEmpty())
            states.insert(g.menu, userRow.value(g.right).toString() == QLatin1String("Y"));
    return states;
}

std::optional<QHash<QString, bool>> menuStatesFor(const Database& db, const QString& loginName)
{
    // lower() on both sides makes the name match ignore letter case.
    const QVariantMap row = db.row(QStringLiteral("SELECT * FROM 用户 WHERE lower(名称)=lower(?)"), {loginName});
    if (row.isEmpty())
        return std::nullopt;
    return menuStates(row);
}

void apply(Session& session, const Database& db, const QString& loginName)
{
    // ORDER BY rowid LIMIT 1 picks the oldest row when several names differ only in case. When no
    // row matches, the row is empty and the loop grants nothing.
    const QVariantMap row =
        db.row(QStringLiteral("SELECT * FROM 用户 WHERE lower(名称)=lower(?) ORDER BY rowid LIMIT 1"), {loginName});
    QSet<QString> granted;
    for (const QString& right : Schema::rightColumns())
        if (row.value(right).toString() == QLatin1String("Y"))
            granted.insert(right);
    session.setRights(granted);
}

QString rightOf(const QString& objectName)
{
    // The reverse of gates(): menu objectName to right, built once. Rights with an empty menu are
    // left out.
    static const QHash<QString, QString> byMenu = [] {
        QHash<QString, QString> h;
        for (const RightGate& g : gates())
            if (!g.menu.isEmpty())
                h.insert(g.menu, g.right);
        return h;
    }();
    return byMenu.value(objectName);
}

bool mayRun(const Session& session, const QString& entry)
{
    return missingRight(session, entry).isEmpty();
}

QString missingRight(const Session& session, const QString& entry)
{
    // The entry, then the menus holding it up to the menu bar.
    QString name = entry;
    QString parent;
    if (const MenuEntry* e = Navigation::entry(entry))
        parent = e->menu;
    // For example, mnuSkinRed checks its own right, then mnuSysSkin, then mnuSys, whose parent is
    // empty, so the walk ends. A name that is in neither entries() nor menus() is checked only for
    // its own right.
    for (;;) {
        const QString right = rightOf(name);
        if (!right.isEmpty() && !session.mayUse(right))
            return right;
        if (parent.isEmpty())
            return {};
        name = parent;
        parent.clear();
        for (const MenuDef& m : Navigation::menus())
            if (m.objectName == name)
                parent = m.parent;
    }
}

QString missingPanelRight(const Session& session, int panel)
{
    // Remembers only the first refusal, but any one entry that may run clears the panel at once.
    QString first;
    for (const MenuEntry& e : Navigation::entries()) {
        if (e.panel != panel)
            continue;
        const QString missing = missingRight(session, e.objectName);
        if (missing.isEmpty())
            return {};
        if (first.isEmpty())
            first = missing;
    }
    return first;
}

QString tillRight(const QString& documentKind)
{
    const DocumentKindDef* k = DocumentKinds::byName(documentKind);
    // An unknown kind and any kind not shown on either till screen both give "".
    if (!k || (k->screen != DocScreen::Till && k->screen != DocScreen::DeliveryTill))
        return {};
    return k->right;
}

bool mayUseTill(const Session& session, const QString& documentKind)
{
    const QString right = tillRight(documentKind);
    // An empty right refuses: a kind that no till serves can never use the till.
    return !right.isEmpty() && session.mayUse(right);
}

QString refusal(const QString& right)
{
    return QStringLiteral("当前用户没有“%1”的权限。").arg(right);
}

bool checkTill(const Session& session, Prompt& prompt, const QString& documentKind)
{
    if (mayUseTill(session, documentKind))
        return true;
    const QString right = tillRight(documentKind);
    // Distinguishes a kind the till cannot open from a right the user lacks.
    prompt.message(right.isEmpty() ? QStringLiteral("该单据不能在前台打开。") : refusal(right));
    return false;
}

} // namespace merxa::Rights
