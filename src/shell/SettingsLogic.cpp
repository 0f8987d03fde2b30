/*
 * Turns the stored system settings into a SettingsForm and back. load starts from defaultForm and
 * overlays the stored row, if there is one, through SettingsStore. save runs its checks in a fixed
 * order and stops at the first failure, showing its message through Prompt. It then builds one
 * column-to-value map, emits autoMailChanged, and writes the map and the payment methods in one
 * transaction. sendNow and sendTime are independent helpers: the first mails the sales report for
 * the clock's current time, the second normalises a typed time of day.
 */
#include "shell/SettingsLogic.h"

#include "core/Payments.h"

#include "core/Clock.h"
#include "reports/SalesMail.h"
#include "store/Database.h"
#include "store/Maintenance.h"
#include "store/SecretBox.h"
#include "store/SettingsStore.h"
#include "core/Prompt.h"

#include <QDir>
#include <QRegularExpression>
#include <QTime>

namespace merxa {

namespace {

// Stands for "no value" in storage: orNone writes it for empty texts, and load and printerChosen
// read it as nothing chosen.
const QString kNone = QStringLiteral("无");

// The column of each text box, by index.
const char* const kTextColumns[13] = {
    nullptr,    "邮箱收件人", "邮箱发件人", "邮箱用户名", "邮箱密码", "发送时间",       "店铺名称",
    "店铺联系人", "店铺联系电话", "店铺地址", "数据库备份地址", "N元积一分", "商品图片位置",
};

QString col(const char* c)
{
    // The column names are UTF-8 literals, so they are converted explicitly rather than relying on
    // a default codec.
    return QString::fromUtf8(c);
}

QString orNone(const QString& s)
{
    // For example, an empty shop address is stored as 无, not as an empty string.
    return s.isEmpty() ? kNone : s;
}

QString yn(bool b)
{
    // Every checkbox and yes/no setting is stored as the one-letter flag Y or N.
    return b ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

// Only references are kept, so db, prompt and clock must outlive this object.
SettingsLogic::SettingsLogic(Database& db, Prompt& prompt, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_prompt(prompt)
    , m_clock(clock)
{
}

QStringList SettingsLogic::smtpPresets()
{
    return {QStringLiteral("smtp.qq.com"), QStringLiteral("smtp.163.com"), QStringLiteral("smtp.126.com"),
            QStringLiteral("smtp.sina.com")};
}

QStringList SettingsLogic::securityChoices()
{
    return {kNone, QStringLiteral("STARTTLS"), QStringLiteral("SSL")};
}

QString SettingsLogic::usualPort(const QString& security)
{
    // Any other choice, including 无 or an unknown text, falls through to 25.
    if (security == QStringLiteral("SSL"))
        return QStringLiteral("465");
    if (security == QStringLiteral("STARTTLS"))
        return QStringLiteral("587");
    return QStringLiteral("25");
}

SettingsForm SettingsLogic::defaultForm()
{
    const QVariantMap d = SettingsStore::defaults();
    SettingsForm f;
    // Starts at 1 because kTextColumns[0] is nullptr and col() must never see it.
    for (int i = 1; i <= 12; ++i)
        f.texts[i] = d.value(col(kTextColumns[i])).toString();
    // The password box starts blank even if the defaults hold a value for that column.
    f.texts[4].clear();
    f.smtp = smtpPresets().first();
    f.port = d.value(QStringLiteral("邮箱端口")).toString();
    f.security = d.value(QStringLiteral("邮箱加密方式")).toString();
    f.autoMail = false;
    f.previousDay = false;
    f.currentDay = true;
    f.autoUpgrade = true;
    return f;
}

QStringList SettingsLogic::landingChoices()
{
    return {QStringLiteral("商品信息"), QStringLiteral("前台零售")};
}

bool SettingsLogic::printerChosen(const QString& printer)
{
    // Trimmed, so a box holding only spaces counts as no printer, the same as 无.
    return !printer.trimmed().isEmpty() && printer.trimmed() != kNone;
}

SettingsForm SettingsLogic::load(const QStringList& printers) const
{
    SettingsForm f = defaultForm();
    // Prefill only; a stored row below overwrites both printer names.
    if (!printers.isEmpty())
        f.receiptPrinter = f.reportPrinter = printers.first();
    const QVariantMap r = SettingsStore(m_db).load();
    // With no stored row the result is the defaults plus the first installed printer.
    if (r.isEmpty())
        return f;
    auto v = [&r](const char* c) { return r.value(col(c)).toString(); };
    for (int i = 1; i <= 12; ++i)
        if (i != 4)
            f.texts[i] = v(kTextColumns[i]);
    const QString pw = v("邮箱密码");
    f.passwordStored = !pw.isEmpty() && pw != kNone;
    f.smtp = v("邮箱SMTP");
    f.receiptPrinter = v("小票打印机名称");
    f.reportPrinter = v("报表打印机名称");
    f.paperWidth = SettingsStore(m_db).receiptPaperWidth();
    // A stored Y is still read as false when the receipt printer is 无 or blank.
    f.printReceipt = v("打印小票") == QStringLiteral("Y") && printerChosen(f.receiptPrinter);
    // An unknown stored landing falls back to the first choice, 商品信息.
    f.landing = landingChoices().contains(v("登录后打开")) ? v("登录后打开") : landingChoices().first();
    f.autoMail = v("自动发送邮件") == QStringLiteral("Y");
    f.previousDay = v("自动发送前天清单") == QStringLiteral("Y");
    f.currentDay = v("自动发送当天清单") == QStringLiteral("Y");
    f.autoUpgrade = v("会员自动升级") == QStringLiteral("Y");
    // A missing port becomes 25 whatever the stored security choice.
    f.port = v("邮箱端口").isEmpty() ? QStringLiteral("25") : v("邮箱端口");
    f.security = securityChoices().contains(v("邮箱加密方式")) ? v("邮箱加密方式") : kNone;
    f.paymentMethods = payments::methods(m_db);
    return f;
}

bool SettingsLogic::save(const SettingsForm& in)
{
    // Shows the message and returns false, so each check below fits on one line.
    auto fail = [this](const char* text) {
        m_prompt.message(QString::fromUtf8(text));
        return false;
    };
    // The mail account fields are required only while automatic mail is on.
    if (in.autoMail) {
        if (in.texts[1].isEmpty())
            return fail("邮箱收件人不能为空。");
        if (in.texts[2].isEmpty())
            return fail("邮箱发件人不能为空。");
        if (in.texts[3].isEmpty())
            return fail("邮箱用户名不能为空。");
        // A blank password box passes when a password is already stored, because save then keeps
        // it.
        if (in.texts[4].isEmpty() && !in.passwordStored)
            return fail("邮箱密码不能为空。");
    }
    // A send time that is no time of day would never fire.
    const QString time = sendTime(in.texts[5]);
    // A blank time is rejected only when auto mail is on; a typed but invalid time such as "25:00"
    // is rejected even with auto mail off.
    if (time.isEmpty() && (in.autoMail || !in.texts[5].trimmed().isEmpty())) {
        m_prompt.message(QStringLiteral("发送时间“%1”不是一天中的时间，请按“20:00”的格式输入 0:00 到 23:59 之间的时间。")
                             .arg(in.texts[5].trimmed()));
        return false;
    }
    if (in.texts[10].isEmpty())
        return fail("数据库备份地址不能为空。");
    // A folder this computer cannot have is said now, not at the first backup.
    if (QString why; Maintenance::backupFolder(in.texts[10], m_db.dataDir(), &why).isEmpty()) {
        m_prompt.message(why);
        return false;
    }
    if (in.texts[11].isEmpty())
        return fail("积分换算规则不能为空。");
    if (in.texts[12].isEmpty())
        return fail("商品图片保存地址不能为空。");
    // A blank port takes the security choice's usual port, e.g. blank with SSL stores 465.
    const QString port = in.port.trimmed().isEmpty() ? usualPort(in.security) : in.port.trimmed();
    bool portOk = false;
    const int portNumber = port.toInt(&portOk);
    // Rejects, for example, "abc", "0" and "70000".
    if (!portOk || portNumber < 1 || portNumber > 65535)
        return fail("邮箱端口必须是 1 到 65535 之间的数字。");

    QVariantMap values;
    for (int i = 1; i <= 12; ++i)
        if (i != 4)
            values.insert(col(kTextColumns[i]), orNone(i == 5 ? time : in.texts[i]));
    QString picture = values.value(col(kTextColumns[12])).toString();
    // Always ends in a slash, e.g. "D:/pics" is stored as "D:/pics/".
    if (!picture.endsWith(u'/'))
        picture += u'/';
    values.insert(col(kTextColumns[12]), picture);
    // A typed password is sealed; a blank box with a stored password leaves the column out, so it
    // stays unchanged; a blank box with none stored writes 无.
    if (!in.texts[4].isEmpty()) {
        try {
            values.insert(QStringLiteral("邮箱密码"), SecretBox::seal(in.texts[4]));
        } catch (const SecretBox::Error& e) {
            m_prompt.message(QStringLiteral("无法保存邮箱密码：%1").arg(e.message()), QStringLiteral("提示"),
                             Prompt::Icon::Warning);
            return false;
        }
    } else if (!in.passwordStored) {
        values.insert(QStringLiteral("邮箱密码"), kNone);
    }
    values.insert(QStringLiteral("邮箱SMTP"), orNone(in.smtp.trimmed()));
    values.insert(QStringLiteral("小票打印机名称"), orNone(in.receiptPrinter));
    values.insert(QStringLiteral("报表打印机名称"), orNone(in.reportPrinter));
    // Any width other than 58 is stored as 80.
    values.insert(QStringLiteral("小票纸宽"), in.paperWidth == 58 ? 58 : 80);
    // Uses the same rule as load: without a receipt printer this is always N.
    values.insert(QStringLiteral("打印小票"), yn(in.printReceipt && printerChosen(in.receiptPrinter)));
    values.insert(QStringLiteral("登录后打开"),
                  landingChoices().contains(in.landing) ? in.landing : landingChoices().first());
    values.insert(QStringLiteral("自动发送邮件"), yn(in.autoMail));
    values.insert(QStringLiteral("自动发送前天清单"), yn(in.previousDay));
    values.insert(QStringLiteral("自动发送当天清单"), yn(in.currentDay));
    values.insert(QStringLiteral("会员自动升级"), yn(in.autoUpgrade));
    values.insert(QStringLiteral("邮箱端口"), QString::number(portNumber));
    values.insert(QStringLiteral("邮箱加密方式"), securityChoices().contains(in.security) ? in.security : kNone);

    // time is "" when auto mail is off and the time box is blank.
    Q_EMIT autoMailChanged(yn(in.autoMail), time);
    try {
        // The settings row and the payment methods are committed together, and only after both
        // writes succeed.
        Transaction tx(m_db);
        SettingsStore store(m_db);
        store.ensureRow();
        store.update(values);
        // An empty list leaves the stored payment methods untouched.
        if (!in.paymentMethods.isEmpty())
            payments::saveMethods(m_db, in.paymentMethods);
        tx.commit();
    } catch (const DbError& e) {
        m_prompt.message(QStringLiteral("系统设置没有保存：%1").arg(e.message()), QStringLiteral("提示"),
                         Prompt::Icon::Warning);
        return false;
    }
    return true;
}

bool SettingsLogic::sendNow()
{
    QString error;
    MailFailure failure = MailFailure::None;
    // The mail reports the day given by the injected clock's now().
    if (SendEMail(m_db, m_clock.now(), &error, &failure))
        return true;
    QString text = QStringLiteral("发送邮件有误，检查计算机是否联网，或账号设置是否正确。");
    // The failure detail goes on its own line, and only when mailFailureText has text for it.
    if (const QString which = mailFailureText(failure); !which.isEmpty())
        text += u'\n' + which;
    m_prompt.message(text);
    return false;
}

QString SettingsLogic::sendTime(const QString& typed)
{
    // Accepts an ASCII or full-width colon and surrounding spaces, one or two hour digits and
    // exactly two minute digits; "7:5" does not match.
    static const QRegularExpression time(QStringLiteral("^\\s*(\\d{1,2})\\s*[:：]\\s*(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = time.match(typed);
    if (!m.hasMatch())
        return {};
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    // For example, "24:00" and "7:60" match the pattern but are refused here.
    if (h > 23 || min > 59)
        return {};
    // Zero-pads the hour: "8:05" gives "08:05".
    return QTime(h, min).toString(QStringLiteral("HH:mm"));
}

} // namespace merxa
