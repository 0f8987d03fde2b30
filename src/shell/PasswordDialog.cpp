/*
 * Shows the frmPass window with three masked fields: the old password, the new one, and the new
 * one repeated. accept() hands all three, together with the session's login name, to
 * users::changePassword, and the window closes only when that call reports a change.
 */
#include "shell/PasswordDialog.h"

#include "core/Session.h"
#include "shell/FixedDialog.h"
#include "shell/Users.h"
#include "ui/ErrorReport.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace merxa {

ChangePasswordDialog::ChangePasswordDialog(Database& db, const Session& session, Prompt& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_db(db)
    , m_session(session)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmPass"));
    setWindowTitle(QStringLiteral("更改用户密码"));
    auto* form = new QFormLayout;
    // Describes each box as a table row, so that one loop creates the three boxes and stores each
    // into its member through the pointer-to-pointer.
    const struct {
        QLineEdit** box;
        const char* name;
        const char* label;
    } boxes[] = {{&m_old, "Text1", "原密码："}, {&m_new, "Text2", "新密码："}, {&m_repeated, "Text3", "重复新密码："}};
    for (const auto& b : boxes) {
        *b.box = new QLineEdit(this);
        (*b.box)->setObjectName(QString::fromLatin1(b.name));
        (*b.box)->setEchoMode(QLineEdit::Password);
        (*b.box)->setMinimumWidth(200);
        // The labels are UTF-8 byte literals, so they are decoded with fromUtf8 rather than
        // fromLatin1.
        form->addRow(QString::fromUtf8(b.label), *b.box);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));
}

void ChangePasswordDialog::accept()
{
    // Becomes true only if the call inside guarded() returns true. In every other case it stays
    // false, and the window stays open for another try.
    bool changed = false;
    guarded(this, [&] {
        changed = users::changePassword(m_db, m_prompt, m_session.loginName, m_old->text(), m_new->text(),
                                        m_repeated->text());
    });
    if (changed)
        QDialog::accept();
}

} // namespace merxa
