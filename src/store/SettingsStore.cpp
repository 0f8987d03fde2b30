/*
 * Reads and changes the single settings row of 系统设置, the one with 信息编号 'NO1', through the shared
 * Database. ensureRow inserts that row from defaults when missing; update changes only columns the
 * schema knows and needs the row to exist, while load, value and receiptPaperWidth read it back.
 */
#include "store/SettingsStore.h"

#include "store/Database.h"
#include "store/Schema.h"

#include <QDir>
#include <QStringList>

namespace merxa {

QVariantMap SettingsStore::defaults()
{
    // Picture folder defaults under the user's home; the backup folder is relative instead.
    const QString base = QDir::homePath() + QStringLiteral("/Merxa/");
    return {
        {QStringLiteral("信息编号"), QStringLiteral("NO1")},
        {QStringLiteral("店铺名称"), QString()},
        {QStringLiteral("店铺联系人"), QString()},
        {QStringLiteral("店铺联系电话"), QString()},
        {QStringLiteral("店铺地址"), QString()},
        // Relative: the folder 备份 inside the data folder.
        {QStringLiteral("数据库备份地址"), QStringLiteral("备份/")},
        {QStringLiteral("数据库密码"), QString()},
        {QStringLiteral("N元积一分"), QStringLiteral("1")},
        {QStringLiteral("会员自动升级"), QStringLiteral("Y")},
        {QStringLiteral("商品图片位置"), base + QStringLiteral("商品图片/")},
        {QStringLiteral("小票打印机名称"), QString()},
        {QStringLiteral("报表打印机名称"), QString()},
        {QStringLiteral("自动发送邮件"), QStringLiteral("N")},
        {QStringLiteral("自动发送前天清单"), QStringLiteral("N")},
        {QStringLiteral("自动发送当天清单"), QStringLiteral("Y")},
        {QStringLiteral("发送时间"), QStringLiteral("20:00")},
        {QStringLiteral("邮箱收件人"), QStringLiteral("boss@example.com")},
        {QStringLiteral("邮箱发件人"), QStringLiteral("shop@example.com")},
        {QStringLiteral("邮箱用户名"), QStringLiteral("123456")},
        {QStringLiteral("邮箱密码"), QString()},
        {QStringLiteral("邮箱SMTP"), QStringLiteral("smtp.qq.com")},
        {QStringLiteral("网站地址"), QStringLiteral("https://www.example.com/merxa/")},
        {QStringLiteral("微信网站地址"), QStringLiteral("https://www.example.com/merxa/weixin/")},
        {QStringLiteral("邮箱端口"), QStringLiteral("25")},
        {QStringLiteral("邮箱加密方式"), QStringLiteral("无")},
        {QStringLiteral("小票纸宽"), 80},
        // No receipt printer is chosen yet: nothing to print.
        {QStringLiteral("打印小票"), QStringLiteral("N")},
        {QStringLiteral("登录后打开"), QStringLiteral("商品信息")},
        // A label scale's codes: "2", the price in yuan with two places.
        {QStringLiteral("条码秤前缀"), QStringLiteral("2")},
        {QStringLiteral("条码秤格式"), QStringLiteral("金额")},
        {QStringLiteral("条码秤小数位"), 2},
    };
}

bool SettingsStore::hasRow() const
{
    // Counts rather than loads the row, so it works whatever the row's columns hold.
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM 系统设置 WHERE 信息编号='NO1'")).toInt() > 0;
}

QVariantMap SettingsStore::load() const
{
    return m_db.row(QStringLiteral("SELECT * FROM 系统设置 WHERE 信息编号='NO1'"));
}

QString SettingsStore::value(const QString& column) const
{
    // A missing column or row gives an empty string, since the map lookup yields an invalid value.
    return load().value(column).toString().trimmed();
}

int SettingsStore::receiptPaperWidth() const
{
    // Any stored value other than 58 gives 80: 57, 0 or text all read as 80.
    return load().value(QStringLiteral("小票纸宽")).toInt() == 58 ? 58 : 80;
}

bool SettingsStore::update(const QVariantMap& values) const
{
    if (!hasRow())
        return false;
    QStringList sets;
    QVariantList binds;
    const TableDef* t = Schema::table(QStringLiteral("系统设置"));
    // Every key is checked against the schema before any SQL runs, so an unknown column throws
    // DbError and nothing is written.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!t->columns.contains(it.key()))
            throw DbError(QStringLiteral("系统设置没有这一项：%1").arg(it.key()));
        // Names are quoted for the Chinese column names; values are bound, and binds follow the
        // same map order as the SET items, so placeholder n gets value n.
        sets << QStringLiteral("\"%1\"=?").arg(it.key());
        binds << it.value();
    }
    // An empty map changes nothing yet counts as done when the row exists.
    if (sets.isEmpty())
        return true;
    m_db.exec(QStringLiteral("UPDATE 系统设置 SET %1 WHERE 信息编号='NO1'").arg(sets.join(u',')), binds);
    return true;
}

void SettingsStore::ensureRow() const
{
    // Inserts only when absent, so calling it again keeps a row that was already edited.
    if (!hasRow())
        m_db.insert(QStringLiteral("系统设置"), defaults());
}

} // namespace merxa
