#pragma once
// The gate of every function by the user's rights (UserQuanXian): which
// menu entry each right enables comes from the rights table (UserRights).
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace merxa {

class Database;
class Prompt;
class Session;

struct RightGate {
    QString right; // column of 用户
    QString menu;  // objectName of the menu entry; empty for the hidden rights
};

namespace Rights {
// The rights in column order with the entry each enables.
const QList<RightGate>& gates();
// Menu objectName -> enabled, for a 用户 row. Only 'Y' grants a right; the
// hidden rights gate nothing.
QHash<QString, bool> menuStates(const QVariantMap& userRow);
// The same for the user with this name (letter case ignored); nothing when
// there is no such user.
std::optional<QHash<QString, bool>> menuStatesFor(const Database& db, const QString& loginName);

// --- The gate every way to a function goes through ---
// Reads the rights of the user with this name (letter case ignored) into
// the session. A name without a row gets no right at all.
void apply(Session& session, const Database& db, const QString& loginName);
// The right a menu entry (or a menu) needs itself; "" when it is not gated.
QString rightOf(const QString& objectName);
// May the session's user run this menu entry? Its own right and that of
// every menu it hangs in (系统管理 holds 系统信息, 换肤, 锁屏, 退出) must be
// granted. Toolbar buttons run their menu entry and ask the same.
bool mayRun(const Session& session, const QString& entry);
// The first right mayRun finds refused; "" when the entry may run.
QString missingRight(const Session& session, const QString& entry);
// The right that keeps a work panel from this user: "" when an entry that
// opens the panel may run (or no entry opens it), else the right the first
// such entry misses.
QString missingPanelRight(const Session& session, int panel);
// The right that opens the till for a document kind (the kind's right when
// a till serves it: "零售" 前台零售, "配送" 配送销售); "" for the other kinds.
QString tillRight(const QString& documentKind);
// May the till (or the delivery till) be used for this kind? Function keys,
// panels handing a document over to the till and the till's own entry ask this.
bool mayUseTill(const Session& session, const QString& documentKind);
// The message for a refused right.
QString refusal(const QString& right);
// mayUseTill, telling the user when it is refused; for buttons of other
// panels that open the till.
bool checkTill(const Session& session, Prompt& prompt, const QString& documentKind);
} // namespace Rights

} // namespace merxa
