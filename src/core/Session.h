#pragma once
// Who is working and on what: kept for the life of the program.
#include <QObject>
#include <QString>

namespace merxa {

class Session : public QObject {
    Q_OBJECT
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

    QString documentKind() const { return m_documentKind; }
    void setDocumentKind(const QString& kind)
    {
        if (kind == m_documentKind)
            return;
        m_documentKind = kind;
        Q_EMIT documentKindChanged(kind);
    }

Q_SIGNALS:
    void documentKindChanged(const QString& kind);

private:
    QString m_documentKind;
};

} // namespace merxa
