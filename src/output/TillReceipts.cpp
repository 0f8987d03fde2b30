/*
 * Decides, each time a sale is about to print, whether the receipt may go to the printer. mayPrint
 * calls read() first, which refreshes m_printer, m_wanted and m_present from the settings and the
 * printer queues. notice() only reads those fields, so it reflects the latest mayPrint call. The
 * missing-printer message is shown at most once per login, by comparing m_toldAt with the
 * session's login count.
 */
#include "output/TillReceipts.h"

#include "core/Prompt.h"
#include "core/Session.h"
#include "output/ReceiptQueue.h"
#include "store/Database.h"
#include "store/SettingsStore.h"

namespace merxa {

TillReceipts::TillReceipts(Database& db, Prompt& prompt, const Session& session)
    : m_db(db)
    , m_prompt(prompt)
    , m_session(session)
{
}

QString TillReceipts::missingMessage(const QString& printer)
{
    return QStringLiteral("找不到小票打印机“%1”，小票不会打印，钱箱也打不开。请在“系统信息”中选择可用的小票打印机，"
                          "或把“打印小票”设为“否”。本次登录不再提示。")
        .arg(printer);
}

QString TillReceipts::missingNotice(const QString& printer)
{
    return QStringLiteral("找不到小票打印机“%1”，小票没有打印。").arg(printer);
}

void TillReceipts::read()
{
    const SettingsStore settings(m_db);
    m_printer = settings.value(QStringLiteral("小票打印机名称"));
    // An empty name and "无" both count as no printer, so receipts are then not wanted whatever
    // 打印小票 says.
    const bool named = !m_printer.isEmpty() && m_printer != QStringLiteral("无");
    m_wanted = named && settings.value(QStringLiteral("打印小票")) == QStringLiteral("Y");
    // The queues are searched only when receipts are wanted.
    m_present = m_wanted && findReceiptQueue(m_printer).has_value();
}

bool TillReceipts::mayPrint()
{
    try {
        read();
    } catch (const DbError&) {
        return true; // the printout reads the settings again and reports the failure
    }
    if (!m_wanted)
        return false;
    if (m_present)
        return true;
    if (m_toldAt != m_session.logins()) {
        m_toldAt = m_session.logins();
        m_prompt.message(missingMessage(m_printer));
    }
    return false;
}

QString TillReceipts::notice() const
{
    return m_wanted && !m_present ? missingNotice(m_printer) : QString();
}

} // namespace merxa
