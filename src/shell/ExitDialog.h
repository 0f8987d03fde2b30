#pragma once
// The window that ends the program, with or without a backup.
#include <QDialog>
#include <functional>

namespace merxa {

// frmExit: 直接退出, 备份后退出 or 取消退出.
class ExitDialog : public QDialog {
    Q_OBJECT
public:
    enum Choice { Cancel, Exit, BackupThenExit };

    // backup copies the database and says why when it fails; the window
    // then stays open.
    ExitDialog(const QString& backupFolder, std::function<bool()> backup, QWidget* parent = nullptr);
    Choice choice() const { return m_choice; }
    // True for 直接退出 and 备份后退出.
    bool bolExit() const { return m_choice != Cancel; }
    static QString text(const QString& backupFolder);

private:
    void choose(Choice c);
    std::function<bool()> m_backup;
    Choice m_choice = Cancel;
};

} // namespace merxa
