#include "shell/MaintenanceActions.h"

#include "store/Maintenance.h"
#include "store/SettingsStore.h"
#include "core/Prompt.h"

#include <QDir>

namespace merxa {

bool MaintenanceActions::initialise()
{
    if (!m_prompt.askYesNo(QStringLiteral("系统数据将全部清空，确认要初始化系统数据吗？")))
        return false;
    Maintenance(m_db).initialise();
    return true;
}

bool MaintenanceActions::copy(const QDate& day, QString* target)
{
    const QString folder = SettingsStore(m_db).value(QStringLiteral("数据库备份地址"));
    QString error;
    if (!Maintenance(m_db).backup(folder, day, target, &error)) {
        m_prompt.message(error, QStringLiteral("提示"), Prompt::Icon::Warning);
        return false;
    }
    return true;
}

bool MaintenanceActions::backup(const QDate& day)
{
    QString target;
    if (!copy(day, &target))
        return false;
    m_prompt.message(QStringLiteral("数据已备份到") + QDir::toNativeSeparators(target) + QStringLiteral("。"));
    return true;
}

bool MaintenanceActions::backupSilently(const QDate& day)
{
    QString target;
    return copy(day, &target);
}

bool MaintenanceActions::restore(const std::function<QString()>& chooseFile)
{
    if (!m_prompt.askYesNo(QStringLiteral("系统数据将全部丢失，确认要恢复系统数据吗？")))
        return false;
    const QString file = chooseFile();
    if (file.isEmpty()) {
        m_prompt.message(QStringLiteral("请选择要恢复的数据！"));
        return false;
    }
    QString kept, error;
    if (!Maintenance(m_db).restore(file, &kept, &error)) {
        m_prompt.message(error, QStringLiteral("提示"), Prompt::Icon::Warning);
        return false;
    }
    m_prompt.message(QStringLiteral("数据已恢复完毕！"));
    return true;
}

} // namespace merxa
