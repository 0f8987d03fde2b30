/*
 * Builds the exit window: the backup notice naming the backup folder, and three buttons mapped to
 * a Choice through one table. choose runs the backup callback for 备份后退出 and stores the choice only
 * as the window closes. choice() and bolExit() therefore report the button that closed it.
 */
#include "shell/ExitDialog.h"

#include "shell/FixedDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

QString ExitDialog::text(const QString& backupFolder)
{
    return QStringLiteral("        单击【备份后退出】按钮，退出前先备份数据库文件到系统指定目录。这样可以有效保护数据，"
                          "在数据库损坏时可以进行恢复。系统指定的备份地址为【") +
           backupFolder + QStringLiteral("】。");
}

ExitDialog::ExitDialog(const QString& backupFolder, std::function<bool()> backup, QWidget* parent)
    : QDialog(parent, fixedDialogFlags())
    , m_backup(std::move(backup))
{
    setObjectName(QStringLiteral("frmExit"));
    setWindowTitle(QStringLiteral("退出系统"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text(backupFolder), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(400);
    layout->addWidget(label);

    auto* row = new QHBoxLayout;
    row->addStretch();
    const struct { const char* name; const char* caption; Choice choice; } buttons[] = {
        {"cmdExit", "直接退出", Exit},
        {"cmdBackupExit", "备份后退出", BackupThenExit},
        {"cmdCancel", "取消退出", Cancel},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        const Choice c = b.choice;
        connect(button, &QPushButton::clicked, this, [this, c] { choose(c); });
        row->addWidget(button);
        // 取消退出 is the default button and holds focus, so Enter cancels; the other two never take
        // the default.
        if (c == Cancel) {
            button->setDefault(true);
            button->setFocus();
        } else {
            button->setAutoDefault(false);
        }
    }
    layout->addLayout(row);
}

void ExitDialog::choose(Choice c)
{
    // With no backup callback set, 备份后退出 closes the window the same way 直接退出 does.
    if (c == BackupThenExit && m_backup) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ok = m_backup();
        QApplication::restoreOverrideCursor();
        // A failed backup returns before m_choice is set, so the window stays open and the stored
        // choice is unchanged.
        if (!ok)
            return;
    }
    m_choice = c;
    if (c == Cancel)
        reject();
    else
        accept();
}

} // namespace merxa
