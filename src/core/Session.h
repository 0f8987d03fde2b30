#pragma once
// Who is working and on what: kept for the life of the program.
#include <QSet>
#include <QString>

namespace merxa {

class Session {
public:
    // The logged-in user's 名称, written as 操作员 / 经手人 on every record.
    QString currentUser;
    // The name last entered in the login window.
    QString loginName;
    // True while the login window is shown as the lock screen.
    bool lockScreen = false;
    // 0 when a record form opens to add, -1 to modify the selected row: a
    // hand-off for callers that need it at their edge only. Forms take
    // their mode as a constructor argument (FormMode) and never read it.
    int bMod = 0;

    // The rights (用户 columns) of the logged-in user, set when his rights are
    // applied after the login; every way to a function asks mayUse().
    void setRights(const QSet<QString>& granted)
    {
        m_granted = granted;
        m_rightsApplied = true;
    }
    // Before any user's rights are applied (nobody has logged in, so no
    // screen of the main window is shown) nothing is refused.
    bool mayUse(const QString& right) const { return !m_rightsApplied || m_granted.contains(right); }

    QString documentKind() const { return m_documentKind; }
    void setDocumentKind(const QString& kind) { m_documentKind = kind; }

private:
    QString m_documentKind;
    QSet<QString> m_granted;
    bool m_rightsApplied = false;
};

} // namespace merxa
