/*
 * Wraps the database maintenance in Maintenance with the user's confirmation, messages and an
 * audit entry. Initialise and restore first ask with No as the default, and both return false when
 * the user declines. Backup and the silent backup share copy(), which reports a failure as a
 * warning, and differ only in the success message. The backup folder setting is read anew on every
 * use.
 */
#include "shell/MaintenanceActions.h"

#include "store/AuditLog.h"

#include "core/Clock.h"
#include "core/FileChooser.h"
#include "core/Prompt.h"
#include "store/Database.h"
#include "store/Maintenance.h"
#include "store/SettingsStore.h"

#include <QDir>

namespace merxa {

QString MaintenanceActions::setting() const
{
    return SettingsStore(m_db).value(QStringLiteral("数据库备份地址"));
}

QString MaintenanceActions::backupFolderText() const
{
    const QString folder = Maintenance::backupFolder(setting(), m_db.dataDir(), nullptr);
    // A folder resolvable here is shown as a native path with a trailing separator. Otherwise the
    // setting is shown as typed.
    return folder.isEmpty() ? setting() : QDir::toNativeSeparators(folder) + QDir::separator();
}

bool MaintenanceActions::initialise()
{
    if (!m_prompt.askYesNoDefaultNo(QStringLiteral("系统数据将全部清空，确认要初始化系统数据吗？")))
        return false;
    Maintenance(m_db).initialise(m_user);
    return true;
}

bool MaintenanceActions::copy(QString* target)
{
    QString error;
    // On failure, Maintenance's error text is shown as a warning. On success, target holds the
    // written file.
    if (!Maintenance(m_db).backup(setting(), m_clock.today(), target, &error)) {
        m_prompt.message(error, QStringLiteral("提示"), Prompt::Icon::Warning);
        return false;
    }
    return true;
}

bool MaintenanceActions::backup()
{
    QString target;
    if (!copy(&target))
        return false;
    m_prompt.message(QStringLiteral("数据已备份到") + QDir::toNativeSeparators(target) + QStringLiteral("。"));
    return true;
}

bool MaintenanceActions::backupSilently()
{
    QString target;
    return copy(&target);
}

bool MaintenanceActions::restore(FileChooser& files)
{
    if (!m_prompt.askYesNoDefaultNo(QStringLiteral("系统数据将全部丢失，确认要恢复系统数据吗？")))
        return false;
    // The dialog starts where the backups are (when that folder exists).
    const QString folder = Maintenance::backupFolder(setting(), m_db.dataDir(), nullptr);
    // The dialog opens in the backup folder when that folder exists, otherwise in the data folder.
    // The file filter follows the database type.
    const QString file = files.openFile(QStringLiteral("打开"), !folder.isEmpty() && QDir(folder).exists() ? folder : m_db.dataDir(),
                                        m_db.isServer() ? QStringLiteral("(*%1)").arg(QString::fromLatin1(Maintenance::ServerBackupSuffix))
                                                        : QStringLiteral("(*.mdb)"));
    // A cancelled dialog gives an empty name, so it is reported and nothing is restored.
    if (file.isEmpty()) {
        m_prompt.message(QStringLiteral("请选择要恢复的数据！"));
        return false;
    }
    QString kept, error;
    if (!Maintenance(m_db).restore(file, &kept, &error)) {
        m_prompt.message(error, QStringLiteral("提示"), Prompt::Icon::Warning);
        return false;
    }
    // The restored data's own log goes on with who restored it.
    AuditLog::add(m_db, m_user, AuditLog::kRestored,
                  QStringLiteral("从 %1 恢复；原有数据保留在 %2")
                      .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(kept)),
                  m_clock.now());
    m_prompt.message(QStringLiteral("数据已恢复完毕！"));
    return true;
}

} // namespace merxa
