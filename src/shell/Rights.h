#pragma once
// Which menu entry each of the 53 user rights enables (UserQuanXian).
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace merxa {

class Database;

struct RightGate {
    QString right; // column of 用户
    QString menu;  // objectName of the menu entry; empty for the hidden rights
};

namespace Rights {
// The 53 rights in column order with the entry each enables.
const QList<RightGate>& gates();
// Menu objectName -> enabled, for a 用户 row. Only 'Y' grants a right; the
// hidden rights gate nothing.
QHash<QString, bool> menuStates(const QVariantMap& userRow);
// The same for the user with this name (letter case ignored); nothing when
// there is no such user.
std::optional<QHash<QString, bool>> menuStatesFor(const Database& db, const QString& loginName);
} // namespace Rights

} // namespace merxa
